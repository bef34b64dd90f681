// One flat-file form through the real command lines: what markwell writes
// for it, that the documents validate before and after trimwell, what
// flatwell writes back, and that this converts to the same document again
// without a diagnostic that the first had not. For the programs' test
// binary, which knows where the programs are.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"

namespace sgml_testing {

struct CodeFormCase {
    const char* name;
    std::string flat_file;
    std::string sgml;         // markwell's document after the prologue
    std::string diagnostics;  // markwell's error file
    std::string back;         // what flatwell writes from the trimmed document
};
inline void PrintTo(const CodeFormCase& c, std::ostream* os) { *os << c.name; }

inline std::string name_of(const testing::TestParamInfo<CodeFormCase>& c) { return c.param.name; }

inline void expect_form_converts_and_comes_back(const CodeFormCase& c) {
    using testing_support::convert_and_back;
    using testing_support::Pass;
    using testing_support::without_newlines;
    const testing_support::Programs programs = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};
    testing_support::ScratchDir dir;
    const Pass first = convert_and_back(programs, c.flat_file, markwell_test::book_levels, dir);
    ASSERT_EQ(first.failures, "");
    EXPECT_EQ(first.sgml, markwell_test::prologue + c.sgml);
    EXPECT_EQ(first.diagnostics, c.diagnostics);
    EXPECT_EQ(first.flat_file, c.back);

    const Pass second = convert_and_back(programs, first.flat_file, markwell_test::book_levels);
    ASSERT_EQ(second.failures, "");
    EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
    EXPECT_EQ(testing_support::new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{});

    const Tool onsgmls = find_tool("onsgmls", "opensp");
    if (!onsgmls) GTEST_SKIP() << onsgmls.reason;
    for (const char* name : {"out.sgm", "trimmed.sgm"}) {
        const Validation result = validate(onsgmls, CATALOG_PATH, dir.file(name));
        EXPECT_TRUE(result.valid()) << name << ":\n" << explain(result, dir.file(name));
    }
}

}  // namespace sgml_testing
