// The round trip: a flat file through markwell, trimwell and flatwell, and
// the flat file that comes back through all three again. What each stage of
// the first pass gives is checked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/cli.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string fixtures = FIXTURE_DIR;

// The diagnostics other than the reports of codes kept for the infobase,
// which every conversion of the flat file gives again.
std::string without_kept_codes(const std::string& diagnostics) {
    std::string out;
    for (std::size_t at = 0; at < diagnostics.size();) {
        std::size_t end = std::min(diagnostics.find('\n', at), diagnostics.size());
        const std::string line = diagnostics.substr(at, end + 1 - at);
        if (line.find(" kept as a processing instruction.") == std::string::npos) out += line;
        at = end + 1;
    }
    return out;
}

std::ptrdiff_t kept_code_count(const std::string& diagnostics) {
    const std::string others = without_kept_codes(diagnostics);
    return std::count(diagnostics.begin(), diagnostics.end(), '\n') - std::count(others.begin(), others.end(), '\n');
}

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

    Pass first = round_trip(read_file(d.flat_file), definitions);
    EXPECT_EQ(first.sgml, read_file(d.sgml));
    EXPECT_EQ(first.diagnostics, read_file(d.diagnostics));
    EXPECT_EQ(first.trimmed, read_file(d.trimmed));
    EXPECT_EQ(first.removed, read_file(d.removed));
    EXPECT_EQ(first.flat_file, read_file(d.back));

    // The flat file written back is one that markwell reads without a
    // diagnostic but the codes it keeps again, into the same document but
    // for where its newlines stand, and it comes back unchanged.
    Pass second = round_trip(first.flat_file, definitions);
    EXPECT_EQ(without_kept_codes(second.diagnostics), "");
    EXPECT_EQ(kept_code_count(second.diagnostics), kept_code_count(first.diagnostics));
    EXPECT_EQ(second.removed, "");
    EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
    EXPECT_EQ(second.flat_file, first.flat_file);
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
    run(TRIMWELL_PATH, {"untrimmed.sgm", "trimmed.sgm", "removed.err"}, dir);
    run(FLATWELL_PATH, {"trimmed.sgm", "back.fff"}, dir);
    const std::string flat_file = dir.read("back.fff");
    EXPECT_EQ(flat_file, read_file(fixtures + "/untrimmed_example.fff"));

    Pass again = round_trip(flat_file, read_file(fixtures + "/untrimmed_example.def"));
    EXPECT_EQ(again.diagnostics, "");
    EXPECT_EQ(without_newlines(again.trimmed), without_newlines(dir.read("trimmed.sgm")));
    EXPECT_EQ(again.flat_file, flat_file);
}

}  // namespace
