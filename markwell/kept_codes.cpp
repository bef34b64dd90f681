#include "markwell/kept_codes.h"

#include <cstring>

#include "markwell/run_state.h"

namespace markwell {
namespace {

constexpr std::string_view instruction_open = "<?FLATFILE ";

void keep(RunState& run, bool end_code, std::string_view name) {
    KeptCode& code = run.kept_code;
    code.length = 0;
    if (end_code) code.name[code.length++] = '/';
    std::memcpy(code.name + code.length, name.data(), name.size());
    code.length += static_cast<int>(name.size());
    run.report("unknown code ", code.view(), " kept as a processing instruction.\n");
    run.output.write(instruction_open);
    run.output.write(code.view());
    run.set_condition(KEPT);
}

}  // namespace

void keep_unknown_code(RunState& run, std::string_view name) { keep(run, false, name); }

void keep_unknown_end_code(RunState& run, std::string_view name) { keep(run, true, name); }

void end_kept_code_without_close(RunState& run) {
    run.report("missing \">\" from tag ", run.kept_code.view(), "\n");
    run.output.put('>');
    run.set_condition(TEXT);
}

void keep_stray_end_of_link(RunState& run) {
    run.output.write(instruction_open);
    run.output.write("EL>");
}

}  // namespace markwell
