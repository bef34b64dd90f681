// trimwell on fuzz input as its SGML document, on each scan path: the lane
// and the runs taken in blocks must give what the plain table loop gives,
// byte for byte, with the same error file and the same exit status.
#include <cstdlib>

#include "fuzz/fuzz_run.h"
#include "trimwell/driver.h"

namespace {

struct Result {
    int status;
    std::string output;
    std::string errors;
    bool operator==(const Result&) const = default;
};

Result run_on(const char* scan_path, const std::string& in) {
    setenv("FLATFILE_SCAN_PATH", scan_path, 1);
    const std::string out = fuzz::scratch_file("out.sgm"), err = fuzz::scratch_file("out.err");
    const int status = fuzz::run_with(trimwell::run_trimwell, {"trimwell", "-s", in, out, err});
    return {status, fuzz::read_file(out), fuzz::read_file(err)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = fuzz::scratch_file("in.sgm");
    fuzz::write_file(in, std::string_view(reinterpret_cast<const char*>(data), size));
    const Result reference = run_on("plain", in);
    if (!(run_on("portable", in) == reference) || !(run_on("vector", in) == reference)) std::abort();
    return 0;
}
