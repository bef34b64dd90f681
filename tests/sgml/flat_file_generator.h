// Random flat files of the kind that real infobases hold: codes of every
// kind in random order, so that they overlap, outlive their paragraphs and
// records, end without having started, and meet the constructs around them;
// parameters with the characters that need quoting or escaping; windows,
// fields, tab stops, comments, headers and footers; and the record IDs,
// custom headings, infobase information, values and formats of later
// exports, and their tables.
#pragma once

#include <cstdint>
#include <string>

namespace sgml_testing {

// The definition file that goes with every generated flat file.
extern const char generated_definition_file[];

// Whether the flat file holds codes that markwell does not know.
enum class Unknown { included, left_out };

// The same seed gives the same flat file of about `codes` codes and words,
// on any machine. Nothing in it leads markwell to a stop (an unknown level,
// 31 open fields, a token of 100 bytes).
std::string generate_flat_file(std::uint32_t seed, int codes, Unknown unknown = Unknown::included);

}  // namespace sgml_testing
