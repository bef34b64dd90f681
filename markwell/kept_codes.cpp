/*
 * Writes the opening of an instruction and stores the code's name, which a later missing ">"
 * report reads back, so a keep call must come before end_without_close().
 */
#include "markwell/kept_codes.h"

#include <cstring>

#include "vocabulary/escapes.h"

namespace markwell {
namespace {

constexpr std::string_view instruction_open = vocabulary::kept_code_open;

}  // namespace

void KeptCode::keep(std::string_view code_name, bool end_code) {
    start(code_name, end_code);
    diagnostics.report("unknown code ", view(), " kept as a processing instruction.\n");
    output.write(instruction_open);
    output.write(view());
}

void KeptCode::keep_outside_table(std::string_view code_name, bool end_code) {
    start(code_name, end_code);
    diagnostics.report("table code ", view(), " outside a table kept as a processing instruction.\n");
    output.write(instruction_open);
    output.write(view());
}

void KeptCode::start(std::string_view code_name, bool end_code) {
    length = 0;
    // An end code "XY" is stored as "/XY", length 3, with no terminating NUL; code_name may hold
    // at most token_limit + 1 bytes here.
    if (end_code) name[length++] = '/';
    std::memcpy(name + length, code_name.data(), code_name.size());
    length += static_cast<int>(code_name.size());
}

void KeptCode::end_without_close() {
    diagnostics.report("missing \">\" from tag ", view(), "\n");
    // Without this, the text that follows would become part of the instruction.
    output.put('>');
}

// Complete in itself, ">" included, so it leaves the stored name alone.
void KeptCode::keep_stray_end_of_link() {
    output.write(instruction_open);
    output.write("EL>");
}

}  // namespace markwell
