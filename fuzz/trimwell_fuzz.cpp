// trimwell on fuzz input as its SGML document.
#include "fuzz/fuzz_run.h"
#include "trimwell/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = fuzz::scratch_file("in.sgm");
    fuzz::write_file(in, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::run_with(trimwell::run_trimwell,
                   {"trimwell", "-s", in, fuzz::scratch_file("out.sgm"), fuzz::scratch_file("out.err")});
    return 0;
}
