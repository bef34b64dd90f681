// A flat file of a later export, full of codes that markwell does not know,
// through the real command lines: its documents validate, each such code
// is reported once, and the round trip gives back its codes where they
// stood, which convert to the same document again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"

namespace {

using sgml_testing::Tool;
using sgml_testing::Validation;
using testing_support::new_diagnostics;
using testing_support::Pass;
using testing_support::Programs;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::without_newlines;

const std::string fixtures = FIXTURE_DIR;

// The codes of the fixture that are outside the vocabulary, in order.
const std::vector<std::string> unknown_codes = {
    "<ZN>", "<UX:2>", "<PX:\"Glossary\",\"prov-1\">", "<EL>", "<ZT>", "<ZD:\"Grey 10%\",0,0,0,\"a>b\">",
    "<ZC+>", "<ZC>", "<ZO+>", "<ZO>", "<ZH+>", "<ZH>", "<ZN>", "<KX:\"Caf\xe9, \xfc" "ber\",\"<1>\">",
    "<ZQ:1,\"x,y\">", "<ZT>", "<ZC+>", "<ZC>", "<ZD:1>", "</ZD>", "<PX:\"Notes\",\"50_1\">", "<EL>", "<ZT>"};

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
    }

    // One trip through the three programs, both documents validated.
    Pass trip(const std::string& flat_file) {
        ScratchDir dir;
        Pass pass = testing_support::convert_and_back(programs_, flat_file, definitions_, dir);
        EXPECT_EQ(pass.failures, "");
        for (const char* name : {"out.sgm", "trimmed.sgm"}) {
            Validation result = sgml_testing::validate(onsgmls_, CATALOG_PATH, dir.file(name));
            EXPECT_TRUE(result.valid()) << name << ":\n" << sgml_testing::explain(result, dir.file(name));
        }
        return pass;
    }

    Tool onsgmls_;
    const Programs programs_ = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};
    const std::string definitions_ = read_file(fixtures + "/later_export.def");
};

// The one code that gives no valid document: an instruction longer than
// the declaration allows.
TEST_F(KeptCodes, InstructionOverTheDeclaredLengthIsRejected) {
    ScratchDir dir;
    Pass pass = testing_support::convert_and_back(
        programs_, "<RD>a<ZD:\"" + std::string(24000, 'x') + "\">b\n", definitions_, dir);
    EXPECT_EQ(pass.failures, "");
    Validation result = sgml_testing::validate(onsgmls_, CATALOG_PATH, dir.file("out.sgm"));
    EXPECT_FALSE(result.valid());
    EXPECT_NE(result.messages.find("PILEN"), std::string::npos) << result.messages;
}

TEST_F(KeptCodes, LaterExportSurvivesTheRoundTrip) {
    const std::string original = read_file(fixtures + "/later_export.fff");
    ASSERT_TRUE(in_order(original, unknown_codes));
    Pass first = trip(original);
    EXPECT_EQ(first.diagnostics, read_file(fixtures + "/later_export.err"));
    EXPECT_EQ(first.removed, "");
    EXPECT_TRUE(in_order(first.flat_file, unknown_codes)) << first.flat_file;

    Pass second = trip(first.flat_file);
    EXPECT_EQ(new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{});
    EXPECT_EQ(new_diagnostics(second.diagnostics, first.diagnostics), std::vector<std::string>{});
    EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
    EXPECT_EQ(second.flat_file, first.flat_file);
}

}  // namespace
