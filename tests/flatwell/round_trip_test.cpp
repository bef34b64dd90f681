// The round trip: a flat file through markwell, trimwell and flatwell, and
// the flat file that comes back through all three again. Each stage of the
// first pass is checked in beside its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/cli.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string fixtures = FIXTURE_DIR;

std::string without_newlines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// Runs one of the programs silently in `dir`; fails the test unless it
// completes.
void run(const char* program, const std::vector<std::string>& args, const ScratchDir& dir) {
    std::vector<std::string> all = {"-s"};
    all.insert(all.end(), args.begin(), args.end());
    RunResult result = testing_support::run_program(program, all, dir.path());
    EXPECT_EQ(result.exit_status, 0) << program << " " << result.out << result.err;
}

struct Pass {
    std::string sgml;          // markwell
    std::string diagnostics;   // markwell's error file
    std::string trimmed;       // trimwell
    std::string removed;       // trimwell's list of removed elements
    std::string flat_file;     // flatwell
};

Pass round_trip(const std::string& flat_file, const std::string& definitions) {
    ScratchDir dir;
    dir.write("in.fff", flat_file);
    dir.write("in.def", definitions);
    run(MARKWELL_PATH, {"in.def", "in.fff", "out.sgm", "out.err"}, dir);
    run(TRIMWELL_PATH, {"out.sgm", "trimmed.sgm", "removed.err"}, dir);
    run(FLATWELL_PATH, {"trimmed.sgm", "back.fff"}, dir);
    return {dir.read("out.sgm"), dir.read("out.err"), dir.read("trimmed.sgm"), dir.read("removed.err"),
            dir.read("back.fff")};
}

class RoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, ComesBackToTheSameDocument) {
    const std::string stem = fixtures + "/" + GetParam();
    const std::string definitions = read_file(stem + ".def");

    Pass first = round_trip(read_file(stem + ".fff"), definitions);
    EXPECT_EQ(first.diagnostics, "");
    EXPECT_EQ(first.sgml, read_file(stem + ".sgm"));
    EXPECT_EQ(first.trimmed, read_file(stem + ".trimmed.sgm"));
    EXPECT_EQ(first.removed, read_file(stem + ".removed"));
    EXPECT_EQ(first.flat_file, read_file(stem + ".back.fff"));

    // The flat file written back is one that markwell reads without a
    // diagnostic, into the same document but for where its newlines stand,
    // and it comes back unchanged.
    Pass second = round_trip(first.flat_file, definitions);
    EXPECT_EQ(second.diagnostics, "");
    EXPECT_EQ(second.removed, "");
    EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
    EXPECT_EQ(second.flat_file, first.flat_file);
}

// round_trip: records, levels skipped on the way down, paragraph formats,
// fields, links, notes, a pop-up window, tab stops, formats and comments.
// latin1_round_trip: Latin-1 level and field names, styles and text.
INSTANTIATE_TEST_SUITE_P(FlatFiles, RoundTrip, testing::Values("round_trip", "latin1_round_trip"));

TEST(BundledExample, ComesBackToTheSameDocument) {
    ScratchDir dir;
    dir.write("untrimmed.sgm", read_file(EXAMPLES_DIR "/untrimmed.sgm"));
    run(TRIMWELL_PATH, {"untrimmed.sgm", "trimmed.sgm", "removed.err"}, dir);
    run(FLATWELL_PATH, {"trimmed.sgm", "back.fff"}, dir);
    const std::string flat_file = dir.read("back.fff");
    EXPECT_EQ(flat_file, read_file(fixtures + "/bundled_example.fff"));

    Pass again = round_trip(flat_file, read_file(fixtures + "/bundled_example.def"));
    EXPECT_EQ(again.diagnostics, "");
    EXPECT_EQ(without_newlines(again.trimmed), without_newlines(dir.read("trimmed.sgm")));
    EXPECT_EQ(again.flat_file, flat_file);
}

}  // namespace
