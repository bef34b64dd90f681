// A flat file of a later export, full of codes that markwell does not know,
// through the real command lines: its documents validate, each such code
// is reported once, and the round trip gives back its codes where they
// stood, which convert to the same document again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Tool;
using sgml_testing::Validation;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string fixtures = FIXTURE_DIR;

// The codes of the fixture that are outside the vocabulary, in order.
const std::vector<std::string> unknown_codes = {
    "<KN>", "<LV:2>", "<PX:\"Glossary\",\"prov-1\">", "<EL>", "<KT>", "<SD:\"Grey 10%\",0,0,0,\"a>b\">",
    "<CD+>", "<CD>", "<OU+>", "<OU>", "<SH+>", "<SH>", "<KN>", "<KX:\"Caf\xe9, \xfc" "ber\",\"<1>\">",
    "<ZQ:1,\"x,y\">", "<KT>", "<CD+>", "<CD>", "<SD:1>", "</SD>", "<PX:\"Notes\",\"50_1\">", "<EL>", "<KT>"};

std::string without(char c, std::string text) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

// The error file's messages without their line numbers.
std::string messages(const std::string& errors) {
    std::string out;
    for (std::size_t at = 0; at < errors.size();) {
        std::size_t end = errors.find('\n', at);
        if (end == std::string::npos) end = errors.size();
        const std::string line = errors.substr(at, end - at);
        const std::size_t dash = line.find(" - ");
        out += (dash == std::string::npos ? line : line.substr(dash + 3)) + "\n";
        at = end + 1;
    }
    return out;
}

// Whether `codes` stand in `flat_file` in this order.
bool in_order(const std::string& flat_file, const std::vector<std::string>& codes) {
    std::size_t at = 0;
    for (const std::string& code : codes) {
        at = flat_file.find(code, at);
        if (at == std::string::npos) return false;
        at += code.size();
    }
    return true;
}

class KeptCodes : public testing::Test {
protected:
    void SetUp() override {
        onsgmls_ = sgml_testing::find_tool("onsgmls", "opensp");
        if (!onsgmls_) GTEST_SKIP() << onsgmls_.reason;
        dir_.write("in.def", read_file(fixtures + "/later_export.def"));
    }

    void run(const char* program, const std::vector<std::string>& args) {
        std::vector<std::string> all = {"-s"};
        all.insert(all.end(), args.begin(), args.end());
        RunResult result = testing_support::run_program(program, all, dir_.path());
        ASSERT_EQ(result.exit_status, 0) << program << " " << result.out << result.err;
    }

    // One trip of `stem`.fff: stem.sgm, stem.err, stem.trimmed.sgm and
    // stem.back.fff, both documents validated.
    void trip(const std::string& stem) {
        run(MARKWELL_PATH, {"in.def", stem + ".fff", stem + ".sgm", stem + ".err"});
        run(TRIMWELL_PATH, {stem + ".sgm", stem + ".trimmed.sgm", stem + ".removed"});
        run(FLATWELL_PATH, {stem + ".trimmed.sgm", stem + ".back.fff"});
        for (const std::string& name : {stem + ".sgm", stem + ".trimmed.sgm"}) {
            Validation result = sgml_testing::validate(onsgmls_, CATALOG_PATH, dir_.file(name));
            EXPECT_TRUE(result.valid()) << name << ":\n" << sgml_testing::explain(result, dir_.file(name));
        }
    }

    Tool onsgmls_;
    ScratchDir dir_;
};

TEST_F(KeptCodes, LaterExportSurvivesTheRoundTrip) {
    const std::string original = read_file(fixtures + "/later_export.fff");
    ASSERT_TRUE(in_order(original, unknown_codes));
    dir_.write("first.fff", original);
    trip("first");
    EXPECT_EQ(dir_.read("first.err"), read_file(fixtures + "/later_export.err"));
    EXPECT_EQ(dir_.read("first.removed"), "");
    const std::string back = dir_.read("first.back.fff");
    EXPECT_TRUE(in_order(back, unknown_codes)) << back;

    dir_.write("second.fff", back);
    trip("second");
    EXPECT_EQ(messages(dir_.read("second.err")), messages(dir_.read("first.err")));
    EXPECT_EQ(without('\n', dir_.read("second.trimmed.sgm")), without('\n', dir_.read("first.trimmed.sgm")));
    EXPECT_EQ(dir_.read("second.back.fff"), back);
}

}  // namespace
