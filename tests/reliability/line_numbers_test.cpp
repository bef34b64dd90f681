// Line numbers past 2^31 and 2^32: whole collections run to billions of
// lines, and every diagnostic, fatal message and the counter must still name
// the right line. Each program is driven in process with its counter started
// just below the boundary, as if that many lines had gone before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "flatwell/run_state.h"
#include "markwell/run_state.h"
#include "scanner/run.h"
#include "scanner/scan.h"
#include "trimwell/run_state.h"

namespace {

// A console stream whose text lands in memory.
class Captured {
public:
    Captured() : file_(open_memstream(&data_, &size_)) {}
    ~Captured() {
        std::fclose(file_);
        std::free(data_);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        return {data_, size_};
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// What the counter writes when the scanner has reached `line_number`:
// backspaces for the digits of the number shown before, then the next one.
std::string counter(long long line_number) {
    const std::string before = std::to_string(line_number);
    return std::string(before.size(), '\b') + std::to_string(line_number + 1);
}

class LineNumbersPast : public testing::TestWithParam<long long> {
protected:
    // Two lines before the interesting one: the boundary falls between.
    long long first_line() const { return GetParam() - 1; }
    std::string line(int offset) const { return std::to_string(first_line() + offset); }
};

TEST_P(LineNumbersPast, TrimwellListsAndCounts) {
    Captured console_out;
    trimwell::RunState run;
    run.console.out = console_out.file();
    const std::string input = "\n\n<IT STATE=\"ON\"></IT>";
    std::string output, errors;
    run.input.open_memory(input);
    run.output.open_memory(&output);
    run.errors.open_memory(&errors);
    run.scanner.line_number = first_line();
    run.scan();
    run.output.close();
    run.errors.close();

    EXPECT_EQ(errors, "Line " + line(2) + " - <IT STATE=\"ON\"></IT>\n");
    EXPECT_EQ(console_out.text(), counter(first_line()) + counter(first_line() + 1));
}

TEST_P(LineNumbersPast, MarkwellReportsAndCounts) {
    Captured console_out;
    scanner::Console console;
    console.out = console_out.file();
    markwell::RunState run(console);
    const std::string input = "<RD>a\n\nb<BD>";
    std::string output, errors;
    run.input.open_memory(input);
    run.output.open_memory(&output);
    run.errors.open_memory(&errors);
    run.scanner.line_number = first_line();
    scanner::scan(run.scanner, markwell::scan_tables, run);
    run.output.close();
    run.errors.close();

    EXPECT_EQ(errors, "Line " + line(2) + " - tried to end element BD when no such element open. Tag ignored.\n");
    // The record code shows the counter too.
    EXPECT_EQ(console_out.text(), counter(first_line()) + counter(first_line()) + counter(first_line() + 1));
}

TEST_P(LineNumbersPast, FatalStopsNameTheLine) {
    {
        Captured console_out;
        scanner::Console console;
        console.out = console_out.file();
        console.silent = true;
        // The sinks outlive the run, whose files flush into them as they close.
        std::string output, errors;
        markwell::RunState run(console);
        std::string input = "<RD>\n\n";
        for (int i = 1; i <= 31; ++i) input += "<FD:f" + std::to_string(i) + ">";
        run.input.open_memory(input);
        run.output.open_memory(&output);
        run.errors.open_memory(&errors);
        run.scanner.line_number = first_line();
        EXPECT_THROW(scanner::scan(run.scanner, markwell::scan_tables, run), scanner::FatalStop);
        EXPECT_EQ(console_out.text(), "\nFatal Error - Out of memory. No space for field name on line " + line(2) + "\n");
    }
    {
        Captured console_out;
        scanner::Console console;
        console.out = console_out.file();
        console.silent = true;
        std::string input = "\n\n";
        for (int i = 0; i < 33; ++i) input += "<FD FDNAME=\"F" + std::to_string(i) + "\">";
        std::string output;
        auto run = std::make_unique<flatwell::RunState>(console);
        run->input.open_memory(input);
        run->output.open_memory(&output);
        run->scanner.line_number = first_line();
        EXPECT_THROW(run->scan(), scanner::FatalStop);
        EXPECT_EQ(console_out.text(), "\nFatal Error - more than 32 fields open at once on line " + line(2) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, LineNumbersPast, testing::Values(1LL << 31, 1LL << 32),
                         [](const testing::TestParamInfo<long long>& boundary) {
                             return boundary.param == (1LL << 31) ? std::string("TwoToThe31")
                                                                  : std::string("TwoToThe32");
                         });

}  // namespace
