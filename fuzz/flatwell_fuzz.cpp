// flatwell on fuzz input as its SGML document.
#include "flatwell/driver.h"
#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = fuzz::scratch_file("in.sgm");
    fuzz::write_file(in, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::run_with(flatwell::run_flatwell, {"flatwell", "-s", in, fuzz::scratch_file("out.fff")});
    return 0;
}
