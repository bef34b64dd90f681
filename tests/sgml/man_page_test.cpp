// The manual pages, formatted by man: each renders without a warning from
// the formatter and has the sections a reader looks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Tool;
using testing_support::RunResult;

struct Page {
    const char* program;
    const char* summary;  // the NAME line, after the name
    std::vector<const char*> sections;
    // A row that stops after its sections gets these two. The flatfile-to-xml row passes {}
    // instead, which leaves the list empty, so no option is looked for on its page.
    std::vector<const char*> options = {"-h, --help", "--version"};
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Page; a
// failure then names the program.
void PrintTo(const Page& p, std::ostream* os) { *os << p.program; }

class ManPage : public testing::TestWithParam<Page> {};

TEST_P(ManPage, RendersWithItsSections) {
    Tool man = sgml_testing::find_tool("man", "man-db");
    if (!man) GTEST_SKIP() << man.reason;
    const Page& page = GetParam();
    setenv("MANWIDTH", "200", 1);  // no line breaks inside the lines looked for
    // With -l man formats the file at this path instead of searching the installed manual, and
    // --warnings turns on the formatter's warnings.
    RunResult run = testing_support::run_program(
        man.path, {"--warnings", "-l", std::string(MAN_DIR) + "/" + page.program + ".1"}, ".");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The formatter's complaints come as "<file>:<line>: warning: ...".
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(std::string(page.program) + " - " + page.summary), std::string::npos) << run.out;
    // The newlines on both sides demand a heading alone on its line from the first column, so the
    // same words within a sentence do not count.
    for (const char* section : page.sections)
        EXPECT_NE(run.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    // Options stand indented by seven spaces. No newline is asked for after them, since an
    // argument or description may follow.
    for (const char* option : page.options)
        EXPECT_NE(run.out.find(std::string("\n       ") + option), std::string::npos) << option;
}

const std::vector<const char*> common = {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "DIAGNOSTICS",
                                         "EXIT STATUS", "EXAMPLES", "THE ROUND TRIP", "SEE ALSO"};

// The list is taken by value, so adding to it leaves `common` unchanged for the other rows.
std::vector<const char*> with(std::vector<const char*> sections, const char* extra) {
    sections.push_back(extra);
    return sections;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManPage,
    testing::Values(Page{"markwell", "convert a Folio Views flat file to a FLATFILE SGML document",
                         with(common, "ERROR FILE")},
                    Page{"trimwell", "remove the elements without content from a FLATFILE SGML document",
                         with(common, "ERROR FILE")},
                    Page{"flatwell", "convert a FLATFILE SGML document back to a Folio Views flat file", common},
                    Page{"flatfile-to-xml",
                         "convert a FLATFILE SGML document to XML, validating it on the way",
                         {"SYNOPSIS", "DESCRIPTION", "FILES", "DIAGNOSTICS", "EXIT STATUS", "EXAMPLES", "SEE ALSO"},
                         {}}),
    [](const testing::TestParamInfo<Page>& c) {
        std::string name = c.param.program;
        // Test names may hold no hyphen: "flatfile-to-xml" becomes "flatfiletoxml".
        std::erase(name, '-');
        return name;
    });

}  // namespace
