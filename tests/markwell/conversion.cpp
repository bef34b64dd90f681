#include "tests/markwell/conversion.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "markwell/driver.h"
#include "tests/support/cli.h"

namespace markwell_test {
namespace {

std::string read_all(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}

}  // namespace

std::string Conversion::body() const {
    if (output.compare(0, prologue.size(), prologue) != 0) return "<no prologue>" + output;
    return output.substr(prologue.size());
}

Conversion convert(const std::string& flat_file, const std::string& definition,
                   const std::string& options) {
    testing_support::ScratchDir dir;
    dir.write("in.def", definition);
    dir.write("in.fff", flat_file);
    std::vector<std::string> args = {"markwell"};
    if (!options.empty()) args.push_back(options);
    for (const char* name : {"in.def", "in.fff", "out.sgm", "out.err"}) args.push_back(dir.file(name));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    scanner::Console console;
    console.out = std::tmpfile();
    console.err = std::tmpfile();
    Conversion result;
    result.status = markwell::run_markwell(static_cast<int>(args.size()), argv.data(), console);
    result.console = read_all(console.out);
    result.console_err = read_all(console.err);
    std::fclose(console.out);
    std::fclose(console.err);
    result.output = dir.read("out.sgm");
    result.errors = dir.read("out.err");
    return result;
}

void expect_conversion(const ConversionCase& c) {
    Conversion r = convert(c.flat_file, c.definition);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body(), c.body);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.console_err, "");
}

}  // namespace markwell_test
