// The round trip: a flat file through markwell, trimwell and flatwell, and
// the flat file that comes back through all three again. What each stage of
// the first pass gives is checked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/cli.h"
#include "tests/support/round_trip.h"
#include "tests/support/scan_paths.h"

namespace {

using testing_support::convert_and_back;
using testing_support::new_diagnostics;
using testing_support::Pass;
using testing_support::Programs;
using testing_support::read_file;
using testing_support::scan_paths;
using testing_support::ScratchDir;
using testing_support::without_newlines;

const std::string fixtures = FIXTURE_DIR;

const Programs programs = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};

// Runs the three programs; fails the test unless each completes.
Pass round_trip(const std::string& flat_file, const std::string& definitions) {
    Pass pass = convert_and_back(programs, flat_file, definitions);
    EXPECT_EQ(pass.failures, "");
    return pass;
}

// ... each on the scan path `path`.
Pass round_trip(const std::string& flat_file, const std::string& definitions, scanner::ScanPath path) {
    Pass pass = convert_and_back(programs, flat_file, definitions, path);
    EXPECT_EQ(pass.failures, "");
    return pass;
}

// A flat file and what each stage of the first pass gives for it.
struct Document {
    const char* name;
    std::string flat_file;
    std::string definitions;
    std::string sgml;         // markwell's document
    std::string diagnostics;  // markwell's error file
    std::string trimmed;      // trimwell's document
    std::string removed;      // trimwell's list of removed elements
    std::string back;         // flatwell's flat file
};

void PrintTo(const Document& d, std::ostream* os) { *os << d.name; }

Document fixture(const char* name, bool removes_elements) {
    const std::string stem = fixtures + "/" + name;
    return {name,          stem + ".fff",
            stem + ".def", stem + ".sgm",
            stem + ".err", removes_elements ? stem + ".trimmed.sgm" : stem + ".sgm",
            stem + ".removed", stem + ".back.fff"};
}

class RoundTrip : public testing::TestWithParam<Document> {};

TEST_P(RoundTrip, ComesBackToTheSameDocument) {
    const Document& d = GetParam();
    const std::string definitions = read_file(d.definitions);
    for (const scanner::ScanPath path : scan_paths) {
        SCOPED_TRACE(testing_support::name_of(path));
        Pass first = round_trip(read_file(d.flat_file), definitions, path);
        EXPECT_EQ(first.sgml, read_file(d.sgml));
        EXPECT_EQ(first.diagnostics, read_file(d.diagnostics));
        EXPECT_EQ(first.trimmed, read_file(d.trimmed));
        EXPECT_EQ(first.removed, read_file(d.removed));
        EXPECT_EQ(first.flat_file, read_file(d.back));

        // The flat file written back is one that markwell reads without a
        // diagnostic that the first conversion did not have (the codes it
        // keeps are reported again), into the same document but for where its
        // newlines stand, and it comes back unchanged.
        Pass second = round_trip(first.flat_file, definitions, path);
        EXPECT_EQ(new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{});
        EXPECT_EQ(second.removed, "");
        EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
        EXPECT_EQ(second.flat_file, first.flat_file);
    }
}

INSTANTIATE_TEST_SUITE_P(FlatFiles, RoundTrip, testing::Values(
    // The bundled example infobase, whose markwell stage is bundled with it.
    // It has no empty elements, so trimwell leaves its document as it is.
    Document{"sample", EXAMPLES_DIR "/sample.fff", EXAMPLES_DIR "/sample.def", EXAMPLES_DIR "/sample.sgm",
             EXAMPLES_DIR "/sample.err", EXAMPLES_DIR "/sample.sgm", fixtures + "/sample.removed",
             fixtures + "/sample.back.fff"},
    // Records, levels skipped on the way down, paragraph formats, fields,
    // links, notes, a pop-up window, tab stops, formats, comments and an
    // empty element.
    fixture("round_trip", true),
    // Latin-1 level and field names, styles and text.
    fixture("latin1_round_trip", false)));

TEST(UntrimmedExample, ComesBackToTheSameDocument) {
    ScratchDir dir;
    dir.write("untrimmed.sgm", read_file(EXAMPLES_DIR "/untrimmed.sgm"));
    for (const auto& [program, args] :
         {std::pair{programs.trimwell, std::vector<std::string>{"-s", "untrimmed.sgm", "trimmed.sgm", "removed.err"}},
          std::pair{programs.flatwell, std::vector<std::string>{"-s", "trimmed.sgm", "back.fff"}}})
        EXPECT_EQ(testing_support::run_program(program, args, dir.path()).exit_status, 0) << program;
    const std::string flat_file = dir.read("back.fff");
    EXPECT_EQ(flat_file, read_file(fixtures + "/untrimmed_example.fff"));

    Pass again = round_trip(flat_file, read_file(fixtures + "/untrimmed_example.def"));
    EXPECT_EQ(again.diagnostics, "");
    EXPECT_EQ(without_newlines(again.trimmed), without_newlines(dir.read("trimmed.sgm")));
    EXPECT_EQ(again.flat_file, flat_file);
}

}  // namespace
