// markwell on fuzz input: the bytes before the first NUL are the
// definition file and the rest the flat file; without a NUL, a fixed level
// list is used and everything is the flat file. On each scan path the lane
// and the runs taken in blocks must give what the plain table loop gives,
// byte for byte, with the same error file and the same exit status.
#include "fuzz/fuzz_run.h"
#include "markwell/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view definition = "<LN:Book,Chapter,Section>\n";
    std::string_view flat = bytes;
    if (std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        definition = bytes.substr(0, nul);
        flat = bytes.substr(nul + 1);
    }
    const std::string def = fuzz::scratch_file("in.def");
    const std::string fff = fuzz::scratch_file("in.fff");
    fuzz::write_file(def, definition);
    fuzz::write_file(fff, flat);
    fuzz::abort_unless_every_scan_path_agrees(
        markwell::run_markwell,
        {"markwell", "-s", def, fff, fuzz::scratch_file("out.sgm"), fuzz::scratch_file("out.err")});
    return 0;
}
