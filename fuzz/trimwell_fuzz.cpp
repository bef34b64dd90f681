// trimwell on fuzz input as its SGML document, on each scan path: the lane
// and the runs taken in blocks must give what the plain table loop gives,
// byte for byte, with the same error file and the same exit status.
#include "fuzz/fuzz_run.h"
#include "trimwell/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = fuzz::scratch_file("in.sgm");
    fuzz::write_file(in, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::abort_unless_every_scan_path_agrees(
        trimwell::run_trimwell,
        {"trimwell", "-s", in, fuzz::scratch_file("out.sgm"), fuzz::scratch_file("out.err")});
    return 0;
}
