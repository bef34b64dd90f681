/*
 * Runs one conversion several times over the same scratch directory, once for each scan path, and
 * holds all runs to one result. The plain path's result is the reference, and the others must
 * equal it in status, both files and both console streams before it is returned. The runs share
 * their file names and one environment variable, so they go one after another, and each reads its
 * files back before the next begins.
 */
#include "tests/markwell/conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "markwell/driver.h"
#include "tests/support/cli.h"
#include "tests/support/scan_paths.h"

namespace markwell_test {
namespace {

// Rewinding comes first because the run leaves the stream positioned after its last write.
std::string read_all(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}

// Runs in `dir`, which holds in.def and in.fff.
Conversion convert_on(scanner::ScanPath path, const testing_support::ScratchDir& dir, const std::string& options) {
    std::vector<std::string> args = {"markwell"};
    if (!options.empty()) args.push_back(options);
    for (const char* name : {"in.def", "in.fff", "out.sgm", "out.err"}) args.push_back(dir.file(name));
    std::vector<char*> argv;
    // Taken only once args is complete, since a later push_back could move the strings and leave
    // these pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    // Ends the array as for main; argc does not count it.
    argv.push_back(nullptr);

    scanner::Console console;
    console.out = std::tmpfile();
    console.err = std::tmpfile();
    Conversion result;
    // The run's scanner takes its path from the environment.
    setenv("FLATFILE_SCAN_PATH", testing_support::name_of(path), 1);
    result.status = markwell::run_markwell(static_cast<int>(args.size()), argv.data(), console);
    unsetenv("FLATFILE_SCAN_PATH");
    result.console = read_all(console.out);
    result.console_err = read_all(console.err);
    std::fclose(console.out);
    std::fclose(console.err);
    result.output = dir.read("out.sgm");
    result.errors = dir.read("out.err");
    return result;
}

}  // namespace

std::string Conversion::body() const {
    // An output shorter than the prologue also compares unequal, so substr never starts past the
    // end.
    if (output.compare(0, prologue.size(), prologue) != 0) return "<no prologue>" + output;
    return output.substr(prologue.size());
}

Conversion convert(const std::string& flat_file, const std::string& definition,
                   const std::string& options) {
    testing_support::ScratchDir dir;
    dir.write("in.def", definition);
    dir.write("in.fff", flat_file);
    const Conversion reference = convert_on(scanner::ScanPath::plain, dir, options);
    for (const scanner::ScanPath path : testing_support::scan_paths) {
        if (path == scanner::ScanPath::plain) continue;
        EXPECT_EQ(convert_on(path, dir, options), reference) << "on the " << testing_support::name_of(path) << " path";
    }
    return reference;
}

void expect_conversion(const ConversionCase& c) {
    Conversion r = convert(c.flat_file, c.definition);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body(), c.body);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.console_err, "");
}

}  // namespace markwell_test
