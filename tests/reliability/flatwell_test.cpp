// flatwell refuses an output file that is its input under another name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cli.h"

namespace {

using testing_support::run_program;
using testing_support::ScratchDir;

// Runs the flatwell program in a scratch directory once with a hard link and once with a symbolic
// link to its input as the output, expecting exit status 1, the refusal on the console and an
// unchanged input.
TEST(FlatwellFiles, AnOutputFileThatIsALinkToTheInputIsRefused) {
    const struct {
        const char* output;
        std::string console;
    } cases[] = {
        {"hard.sgm", "Can't write output file \"hard.sgm\": it is the input file \"in.sgm\"!\n"},
        {"soft.sgm", "Can't write output file \"soft.sgm\": it is the input file \"in.sgm\"!\n"},
    };
    const std::string input = "<RD>\n<PARA>text</PARA></RD>\n";
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("in.sgm", input);
        std::filesystem::create_hard_link(dir.file("in.sgm"), dir.file("hard.sgm"));
        // A relative target is resolved from the link's own directory, so this names the in.sgm
        // beside it.
        std::filesystem::create_symlink("in.sgm", dir.file("soft.sgm"));
        auto r = run_program(FLATWELL_PATH, {"-s", "in.sgm", c.output}, dir.path());
        EXPECT_EQ(r.exit_status, 1) << c.output;
        EXPECT_EQ(r.out, c.console) << c.output;
        // Both links lead to the input's own data, so opening either for truncation would empty
        // in.sgm.
        EXPECT_EQ(dir.read("in.sgm"), input) << c.output;
    }
}

}  // namespace
