// markwell on fuzz input: the bytes before the first NUL are the
// definition file and the rest the flat file; without a NUL, a fixed level
// list is used and everything is the flat file. On each scan path the lane
// and the runs taken in blocks must give what the plain table loop gives,
// byte for byte, with the same error file and the same exit status.
#include <cstdlib>

#include "fuzz/fuzz_run.h"
#include "markwell/driver.h"

namespace {

struct Result {
    int status;
    std::string output;
    std::string errors;
    bool operator==(const Result&) const = default;
};

Result run_on(const char* scan_path, const std::string& def, const std::string& fff) {
    setenv("FLATFILE_SCAN_PATH", scan_path, 1);
    const std::string out = fuzz::scratch_file("out.sgm"), err = fuzz::scratch_file("out.err");
    const int status = fuzz::run_with(markwell::run_markwell, {"markwell", "-s", def, fff, out, err});
    return {status, fuzz::read_file(out), fuzz::read_file(err)};
}

}  // namespace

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
    const Result reference = run_on("plain", def, fff);
    if (!(run_on("portable", def, fff) == reference) || !(run_on("vector", def, fff) == reference)) std::abort();
    return 0;
}
