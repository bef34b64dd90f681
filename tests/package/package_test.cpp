// The Debian package that CPack makes of this build tree: lintian finds
// nothing in it; installed with dpkg as a user would install it and purged
// again, the programs and flatfile-to-xml are on PATH, man finds the page
// of every command, onsgmls finds the FLATFILE DTD through the system's
// SGML catalog with no -c and no catalog variable, the documentation folder
// holds the licence, the change log and the example, and purging takes the
// catalog entry away with the rest. The system is left as it was found: a
// package that the install brought in goes again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Tool;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string super_catalog = "/etc/sgml/catalog";

std::string lines(const RunResult& run) { return run.out + run.err; }

// The packages dpkg holds as installed, or (with `name`) whether that one is.
std::set<std::string> installed_packages(const Tool& dpkg_query) {
    RunResult list = run_program(dpkg_query.path, {"-W", "-f=${db:Status-Abbrev} ${binary:Package}\n"}, "/");
    std::set<std::string> names;
    std::istringstream in(list.out);
    for (std::string status, name; in >> status >> name;)
        if (status == "ii") names.insert(name);
    return names;
}

bool known_to_dpkg(const Tool& dpkg_query, const std::string& name) {
    return run_program(dpkg_query.path, {"-W", name}, "/").exit_status == 0;
}

class DebianPackage : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "installs a package into the system: runs only as root";
        // The tools are found, or installed, before the lock is taken:
        // find_tool installs under the same lock.
        for (auto [tool, program, package] : {std::tuple{&dpkg_, "dpkg", "dpkg"},
                                              std::tuple{&dpkg_query_, "dpkg-query", "dpkg"},
                                              std::tuple{&dpkg_deb_, "dpkg-deb", "dpkg"},
                                              std::tuple{&apt_get_, "apt-get", "apt"},
                                              std::tuple{&shlibdeps_, "dpkg-shlibdeps", "dpkg-dev"},
                                              std::tuple{&file_, "file", "file"},
                                              std::tuple{&onsgmls_, "onsgmls", "opensp"},
                                              std::tuple{&man_, "man", "man-db"},
                                              std::tuple{&whatis_, "whatis", "man-db"},
                                              std::tuple{&lintian_, "lintian", "lintian"}}) {
            *tool = sgml_testing::find_tool(program, package);
            if (!*tool) GTEST_SKIP() << tool->reason;
        }
        lock_ = std::make_unique<sgml_testing::PackageLock>();
        setenv("DEBIAN_FRONTEND", "noninteractive", 1);

        RunResult build = run_program(CPACK_PATH, {"--config", CPACK_CONFIG, "-G", "DEB", "-B", work_.path()}, "/");
        ASSERT_EQ(build.exit_status, 0) << lines(build);
        for (const auto& entry : std::filesystem::directory_iterator(work_.path()))
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        ASSERT_FALSE(deb_.empty()) << lines(build);
        name_ = run_program(dpkg_deb_.path, {"-f", deb_, "Package"}, "/").out;
        if (!name_.empty() && name_.back() == '\n') name_.pop_back();
        ASSERT_FALSE(name_.empty());
        if (known_to_dpkg(dpkg_query_, name_))
            GTEST_SKIP() << name_ << " is installed already: the test would replace it";

        before_ = installed_packages(dpkg_query_);
        catalog_before_ = read_file(super_catalog);
    }

    void TearDown() override {
        if (!lock_ || name_.empty()) return;
        if (known_to_dpkg(dpkg_query_, name_)) run_program(dpkg_.path, {"--purge", name_}, "/");
        // What apt-get brought in for the package's dependencies (only then:
        // a package that appeared otherwise is not this test's to remove).
        if (pulled_in_dependencies_) {
            std::vector<std::string> purge = {"purge", "-y", "-q"};
            for (const std::string& name : installed_packages(dpkg_query_))
                if (before_.count(name) == 0) purge.push_back(name);
            if (purge.size() > 3) {
                RunResult removed = run_program(apt_get_.path, purge, "/");
                EXPECT_EQ(removed.exit_status, 0) << lines(removed);
            }
        }
        EXPECT_EQ(installed_packages(dpkg_query_), before_) << "the system keeps the packages it had";
        EXPECT_EQ(read_file(super_catalog), catalog_before_);
    }

    // dpkg -i, and apt-get for the dependencies that are missing (with the
    // package lists brought up to date when they cannot provide them).
    void install() {
        RunResult unpacked = run_program(dpkg_.path, {"-i", deb_}, "/");
        if (unpacked.exit_status != 0) {
            pulled_in_dependencies_ = true;
            RunResult fixed = run_program(apt_get_.path, {"-f", "install", "-y", "-q"}, "/");
            if (fixed.exit_status != 0) {
                run_program(apt_get_.path, {"update", "-q"}, "/");
                fixed = run_program(apt_get_.path, {"-f", "install", "-y", "-q"}, "/");
            }
            ASSERT_EQ(fixed.exit_status, 0) << lines(unpacked) << lines(fixed);
        }
        ASSERT_EQ(installed_packages(dpkg_query_).count(name_), 1u) << lines(unpacked);
    }

    Tool dpkg_, dpkg_query_, dpkg_deb_, apt_get_, shlibdeps_, file_, onsgmls_, man_, whatis_, lintian_;
    std::unique_ptr<sgml_testing::PackageLock> lock_;
    ScratchDir work_;
    std::string deb_;
    std::string name_;
    std::set<std::string> before_;
    bool pulled_in_dependencies_ = false;
    std::string catalog_before_;
};

// Every error, warning and informational tag is mended, or overridden in
// the package with its reason.
TEST_F(DebianPackage, LintianFindsNothing) {
    std::vector<std::string> args = {"--display-info", "--fail-on", "error,warning,info"};
#if !FORTIFIED_BUILD
    // The checked buffer functions need the optimiser, which this build
    // leaves off; the package of a release build has them.
    args.insert(args.end(), {"--suppress-tags", "hardening-no-fortify-functions"});
#endif
    args.push_back(deb_);
    RunResult lint = run_program(lintian_.path, args, "/");
    EXPECT_EQ(lint.exit_status, 0) << lines(lint);
    EXPECT_EQ(lint.out, "");
}

// The commands the package puts on PATH, as dpkg lists them once installed.
std::vector<std::string> commands(const Tool& dpkg_query, const std::string& package) {
    RunResult list = run_program(dpkg_query.path, {"-L", package}, "/");
    std::vector<std::string> names;
    std::istringstream in(list.out);
    for (std::string path; std::getline(in, path);)
        if (path.rfind("/usr/bin/", 0) == 0) names.push_back(path.substr(9));
    return names;
}

TEST_F(DebianPackage, InstallsRegistersTheCatalogAndPurgesWithoutTrace) {
    install();
    const std::string centralized = "/etc/sgml/" + name_ + ".cat";
    EXPECT_NE(read_file(super_catalog).find("CATALOG " + centralized + "\n"), std::string::npos)
        << read_file(super_catalog);

    for (const char* program : {"markwell", "trimwell", "flatwell"}) {
        RunResult version = run_program(std::string("/usr/bin/") + program, {"--version"}, "/");
        EXPECT_EQ(version.exit_status, 0) << program;
        EXPECT_EQ(version.out, std::string(program) + " " RELEASE_VERSION "\n");
    }

    // The bundled example, converted by the installed markwell, is valid
    // against the DTD that the system catalog names.
    ScratchDir doc;
    RunResult converted = run_program("/usr/bin/markwell",
                                      {"-s", EXAMPLES_DIR "/sample.def", EXAMPLES_DIR "/sample.fff", "sample.sgm",
                                       "sample.err"},
                                      doc.path());
    ASSERT_EQ(converted.exit_status, 0) << lines(converted);
    unsetenv("SGML_CATALOG_FILES");
    unsetenv("SGML_SEARCH_PATH");
    RunResult valid = run_program(onsgmls_.path, {"-s", "sample.sgm"}, doc.path());
    EXPECT_EQ(valid.exit_status, 0) << lines(valid);
    EXPECT_EQ(valid.err, "");

    const std::vector<std::string> on_path = commands(dpkg_query_, name_);
    for (const char* command : {"markwell", "trimwell", "flatwell", "flatfile-to-xml"})
        EXPECT_NE(std::find(on_path.begin(), on_path.end(), command), on_path.end()) << command;
    for (const std::string& command : on_path) {
        RunResult where = run_program(man_.path, {"-w", command}, "/");
        EXPECT_EQ(where.exit_status, 0) << command << ": " << where.err;
        EXPECT_EQ(where.out, "/usr/share/man/man1/" + command + ".1.gz\n") << command;
        // apropos and whatis know it too, where the system lets man-db
        // index new pages as they are installed.
        if (std::filesystem::exists("/var/lib/man-db/auto-update")) {
            RunResult what = run_program(whatis_.path, {command}, "/");
            EXPECT_EQ(what.exit_status, 0) << command << ": " << lines(what);
        }
    }
    setenv("MANWIDTH", "200", 1);
    RunResult page = run_program(man_.path, {"markwell"}, "/");
    EXPECT_EQ(page.exit_status, 0) << page.err;
    EXPECT_NE(page.out.find("markwell - convert a Folio Views flat file"), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("onsgmls -s -c /usr/share/sgml/flatfile/catalog guide.sgm"), std::string::npos)
        << page.out;

    // From any folder by its name on PATH, and by the script's own path.
    for (const char* recipe : {"flatfile-to-xml", "/usr/share/sgml/flatfile/to-xml"}) {
        RunResult xml = run_program("/usr/bin/env", {recipe, "sample.sgm", "sample.xml"}, doc.path());
        EXPECT_EQ(xml.exit_status, 0) << recipe << ": " << lines(xml);
        EXPECT_EQ(doc.read("sample.xml").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLATFILE>", 0), 0u)
            << recipe;
        doc.write("sample.xml", "");
    }

    const std::string share_doc = "/usr/share/doc/" + name_;
    EXPECT_EQ(read_file(share_doc + "/copyright")
                  .rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
              0u);
    for (const char* file : {"/changelog.Debian.gz", "/README.md.gz"})
        EXPECT_TRUE(std::filesystem::exists(share_doc + file)) << file;
    for (const char* file : {"sample.def", "sample.fff"})
        EXPECT_EQ(read_file(share_doc + "/examples/" + file), read_file(std::string(EXAMPLES_DIR "/") + file))
            << file;

    RunResult purged = run_program(dpkg_.path, {"--purge", name_}, "/");
    ASSERT_EQ(purged.exit_status, 0) << lines(purged);
    EXPECT_FALSE(known_to_dpkg(dpkg_query_, name_));
    EXPECT_EQ(read_file(super_catalog).find(centralized), std::string::npos) << read_file(super_catalog);
    for (const std::string& path : {std::string("/usr/bin/markwell"), std::string("/usr/bin/flatfile-to-xml"),
                                     std::string("/usr/share/sgml/flatfile"),
                                     std::string("/usr/share/man/man1/markwell.1.gz"), share_doc})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;  // links too
    EXPECT_FALSE(std::filesystem::exists(centralized));
}

}  // namespace
