// Runs the back-conversion in process on a text and collects what it wrote
// to the flat file and to the console, on every scan path.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "flatwell/run_state.h"
#include "tests/support/scan_paths.h"

namespace flatwell_testing {

struct Converted {
    std::string flat_file;
    std::string console;   // standard output
    std::string errors;    // standard error
    int fatal_status = 0;  // status of a fatal stop, 0 when the scan completed
    bool operator==(const Converted&) const = default;
};

inline void PrintTo(const Converted& c, std::ostream* os) {
    *os << "{status " << c.fatal_status << ", flat file \"" << c.flat_file << "\", console \"" << c.console
        << "\", errors \"" << c.errors << "\"}";
}

// A console whose messages land in memory.
class CapturedStream {
public:
    CapturedStream() : file_(open_memstream(&data_, &size_)) {}
    ~CapturedStream() {
        std::fclose(file_);
        std::free(data_);
    }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;
    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

struct Conversion {
    explicit Conversion(std::string_view sgml, bool silent = true) {
        console.out = out.file();
        console.err = err.file();
        console.silent = silent;
        run = std::make_unique<flatwell::RunState>(console);
        run->input.open_memory(sgml);
        run->output.open_memory(&sink);
    }

    Converted finish() {
        Converted result;
        try {
            run->scan();
        } catch (const scanner::FatalStop& stop) {
            result.fatal_status = stop.status;
        }
        run->output.close();
        result.flat_file = sink;
        result.console = out.text();
        result.errors = err.text();
        return result;
    }

    CapturedStream out;
    CapturedStream err;
    scanner::Console console;
    std::string sink;
    std::unique_ptr<flatwell::RunState> run;
};

inline Converted convert_on(scanner::ScanPath path, std::string_view sgml, bool silent = true) {
    auto conversion = std::make_unique<Conversion>(sgml, silent);
    conversion->run->scanner.scan_path = path;
    return conversion->finish();
}

// The conversion of the plain scan loop; the faster paths must give the
// same, byte for byte.
inline Converted convert(std::string_view sgml, bool silent = true) {
    const Converted reference = convert_on(scanner::ScanPath::plain, sgml, silent);
    for (const scanner::ScanPath path : testing_support::scan_paths) {
        if (path == scanner::ScanPath::plain) continue;
        EXPECT_EQ(convert_on(path, sgml, silent), reference) << "on the " << testing_support::name_of(path) << " path";
    }
    return reference;
}

}  // namespace flatwell_testing
