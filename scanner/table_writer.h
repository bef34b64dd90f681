// Writes built tables as C++ constant data: a header that declares them and
// a source file that defines them, in the namespace named by the program.
#pragma once

#include <string>

#include "scanner/scan_rule.h"
#include "scanner/table_builder.h"

namespace scanner {

std::string table_header_text(const RuleList& rules, const BuiltTables& tables);
std::string table_source_text(const RuleList& rules, const BuiltTables& tables);

// Builds the tables of `rules` and writes both files; throws on failure.
void write_table_files(const RuleList& rules, const std::string& header_path,
                       const std::string& source_path);

}  // namespace scanner
