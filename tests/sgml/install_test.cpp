// cmake --install into a temporary prefix: the programs and the XML
// command under bin, the manual pages under share/man/man1, naming the
// paths under that prefix, the DTD, catalog and XML recipe under
// share/sgml/flatfile; and what is installed there works on its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Tool;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string fixtures = FIXTURE_DIR;

const std::vector<std::string> installed_files = {
    "bin/markwell",
    "bin/trimwell",
    "bin/flatwell",
    "bin/flatfile-to-xml",
    "share/man/man1/markwell.1",
    "share/man/man1/trimwell.1",
    "share/man/man1/flatwell.1",
    "share/man/man1/flatfile-to-xml.1",
    "share/sgml/flatfile/flatfile.dcl",
    "share/sgml/flatfile/flatfile.dtd",
    "share/sgml/flatfile/catalog",
    "share/sgml/flatfile/to-xml",
};

bool executable(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && (s.st_mode & S_IXUSR) != 0;
}

class Installed : public testing::Test {
protected:
    void SetUp() override {
        RunResult install =
            testing_support::run_program(CMAKE_PATH, {"--install", BUILD_DIR, "--prefix", prefix_.path()}, ".");
        ASSERT_EQ(install.exit_status, 0) << install.out << install.err;
    }

    std::string path(const std::string& relative) const { return prefix_.file(relative); }

    // Runs an installed program in the work directory.
    RunResult run(const std::string& program, const std::vector<std::string>& args) {
        return testing_support::run_program(path("bin/" + program), args, work_.path());
    }

    ScratchDir prefix_;
    ScratchDir work_;
};

TEST_F(Installed, EverythingStandsInItsPlace) {
    for (const std::string& file : installed_files) EXPECT_TRUE(prefix_.exists(file)) << file;
    for (const char* file :
         {"bin/markwell", "bin/trimwell", "bin/flatwell", "bin/flatfile-to-xml", "share/sgml/flatfile/to-xml"})
        EXPECT_TRUE(executable(path(file))) << file;
    EXPECT_EQ(read_file(path("share/sgml/flatfile/flatfile.dtd")), read_file(DTD_PATH));
    EXPECT_EQ(read_file(path("share/sgml/flatfile/catalog")), read_file(CATALOG_PATH));
    EXPECT_EQ(read_file(path("share/sgml/flatfile/flatfile.dcl")), read_file(DECLARATION_PATH));
}

TEST_F(Installed, ProgramsShowTheirUsage) {
    struct Usage {
        const char* program;
        int status;
        const char* line;
    };
    for (const Usage& u : {Usage{"markwell", 1, "Usage : markwell (-s) deffile infile outfile (errfile)"},
                           Usage{"trimwell", 0, "Usage : trimwell (-s) infile outfile (errfile)"},
                           Usage{"flatwell", 1, "Usage : flatwell (-s) infile outfile"}}) {
        RunResult result = run(u.program, {});
        EXPECT_EQ(result.exit_status, u.status) << u.program;
        EXPECT_NE(result.out.find(u.line), std::string::npos) << result.out;
    }
}

// markwell, trimwell and flatwell in turn on the flat file with every code,
// in `dir`; each must complete.
void round_trip(const ScratchDir& dir, const std::string& markwell, const std::string& trimwell,
                const std::string& flatwell) {
    dir.write("in.fff", read_file(fixtures + "/every_code.fff"));
    dir.write("in.def", read_file(fixtures + "/every_code.def"));
    const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
        {markwell, {"-s", "in.def", "in.fff", "out.sgm", "out.err"}},
        {trimwell, {"-s", "out.sgm", "trimmed.sgm", "removed.err"}},
        {flatwell, {"-s", "trimmed.sgm", "back.fff"}},
    };
    for (const auto& [program, args] : steps) {
        RunResult result = testing_support::run_program(program, args, dir.path());
        EXPECT_EQ(result.exit_status, 0) << program << ": " << result.out << result.err;
    }
}

// The installed programs give, byte for byte, what the built ones give.
TEST_F(Installed, ProgramsRunTheRoundTrip) {
    round_trip(work_, path("bin/markwell"), path("bin/trimwell"), path("bin/flatwell"));
    ScratchDir built;
    round_trip(built, MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH);
    EXPECT_NE(work_.read("back.fff"), "");
    for (const char* file : {"out.sgm", "out.err", "trimmed.sgm", "removed.err", "back.fff"})
        EXPECT_EQ(work_.read(file), built.read(file)) << file;
}

TEST_F(Installed, CatalogAndRecipeWorkFromThePrefix) {
    Tool onsgmls = sgml_testing::find_tool("onsgmls", "opensp");
    if (!onsgmls) GTEST_SKIP() << onsgmls.reason;
    work_.write("in.fff", read_file(fixtures + "/every_code.fff"));
    work_.write("in.def", read_file(fixtures + "/every_code.def"));
    ASSERT_EQ(run("markwell", {"-s", "in.def", "in.fff", "out.sgm", "out.err"}).exit_status, 0);

    sgml_testing::Validation result =
        sgml_testing::validate(onsgmls, path("share/sgml/flatfile/catalog"), work_.file("out.sgm"));
    EXPECT_TRUE(result.valid()) << sgml_testing::explain(result, work_.file("out.sgm"));

    // The command in bin is a link that the script follows back to the
    // catalog beside it; the script's own path works as before.
    for (const char* recipe : {"bin/flatfile-to-xml", "share/sgml/flatfile/to-xml"}) {
        RunResult xml = testing_support::run_program(path(recipe), {"out.sgm", "out.xml"}, work_.path());
        EXPECT_EQ(xml.exit_status, 0) << recipe << ": " << xml.err;
        EXPECT_EQ(work_.read("out.xml").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLATFILE>", 0), 0u)
            << recipe;
        work_.write("out.xml", "");
    }
}

TEST_F(Installed, ManFindsThePagesUnderThePrefix) {
    Tool man = sgml_testing::find_tool("man", "man-db");
    if (!man) GTEST_SKIP() << man.reason;
    for (const char* program : {"markwell", "trimwell", "flatwell", "flatfile-to-xml"}) {
        RunResult page = testing_support::run_program(man.path, {"-M", path("share/man"), program}, ".");
        EXPECT_EQ(page.exit_status, 0) << program << ": " << page.err;
        EXPECT_NE(page.out.find("SYNOPSIS"), std::string::npos) << program;
    }
}

// The paths a page names are those of this prefix, which the build was not
// configured with, written with the minus sign that a hyphen is in a path.
TEST_F(Installed, PagesNameThePathsUnderThePrefix) {
    auto roff = [](std::string text) {
        for (size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2) text.insert(at, "\\");
        return text;
    };
    const std::string catalog = roff(path("share/sgml/flatfile/catalog"));
    const std::string markwell = read_file(path("share/man/man1/markwell.1"));
    EXPECT_NE(markwell.find("\n.I " + catalog + "\n"), std::string::npos);
    EXPECT_NE(markwell.find("onsgmls \\-s \\-c " + catalog + " guide.sgm\n"), std::string::npos);
    const std::string to_xml = read_file(path("share/man/man1/flatfile-to-xml.1"));
    EXPECT_NE(to_xml.find("\n.I " + roff(path("bin/flatfile-to-xml")) + "\n"), std::string::npos);
    for (const char* page : {"markwell.1", "trimwell.1", "flatwell.1", "flatfile-to-xml.1"})
        EXPECT_EQ(read_file(path(std::string("share/man/man1/") + page)).find("@"), std::string::npos) << page;
}

}  // namespace
