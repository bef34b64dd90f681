// The bundled example infobase converts to the checked-in document and
// error file.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/cli.h"

namespace {

using testing_support::read_file;
using testing_support::run_program;
using testing_support::ScratchDir;

TEST(MarkwellExample, ConvertsToTheCheckedInDocumentAndErrorFile) {
    // Both inputs are named under the examples directory and both outputs by bare name, so the
    // files land in the scratch directory that the program runs in.
    const std::string examples = EXAMPLES_DIR;
    ScratchDir dir;
    auto r = run_program(PROGRAM_PATH,
                         {"-s", examples + "/sample.def", examples + "/sample.fff", "sample.sgm", "sample.err"},
                         dir.path());
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.err, "");
    const std::string expected_errors = read_file(examples + "/sample.err");
    // Without this, an empty checked-in document would agree with a conversion that wrote nothing.
    ASSERT_FALSE(read_file(examples + "/sample.sgm").empty());
    EXPECT_EQ(dir.read("sample.sgm"), read_file(examples + "/sample.sgm"));
    EXPECT_EQ(dir.read("sample.err"), expected_errors);
}

}  // namespace
