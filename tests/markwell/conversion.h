// Runs markwell in process on a definition file and a flat file written to
// a scratch directory, and reads back the output file, the error file and
// the console.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "markwell/document_type.h"

namespace markwell_test {

// The levels of the examples.
inline const std::string book_levels = "<LN:\"Book\",\"Chapter\",\"Section\">\n";

inline const std::string prologue = std::string(markwell::doctype_line) + "<FLATFILE>\n";

// The console's closing line of a completed conversion.
inline const std::string done = "\rDone! Conversion completed.                             \n";

struct Conversion {
    int status = -1;
    std::string output;  // the output file, prologue included
    std::string errors;  // the error file
    std::string console;
    std::string console_err;
    bool operator==(const Conversion&) const = default;

    // The output after the prologue; a marker when the prologue is wrong.
    std::string body() const;
};

inline void PrintTo(const Conversion& c, std::ostream* os) {
    *os << "{status " << c.status << ", output \"" << c.output << "\", errors \"" << c.errors << "\", console \""
        << c.console << "\", standard error \"" << c.console_err << "\"}";
}

// `options` is the option argument ("-s" by default), or "" for none. The
// conversion is that of the plain scan loop; the faster paths must give the
// same, byte for byte.
Conversion convert(const std::string& flat_file, const std::string& definition = book_levels,
                   const std::string& options = "-s");

// One conversion that completes: the flat file, and what the output file
// holds after the prologue and what the error file holds.
struct ConversionCase {
    const char* name;
    std::string flat_file;
    std::string body;
    std::string errors;
    std::string definition = book_levels;
};

// Checks a completed run of `c` with -s.
void expect_conversion(const ConversionCase& c);

// The output of a flat file that is one record "<RD>" followed by `text`:
// the record and its paragraph around `converted`.
inline std::string in_record(const std::string& converted) {
    return "\n<RD><PARA>" + converted + "</PARA></RD></FLATFILE>";
}

// For parameterised tests: the case's name.
// Parameterised cases show by their names, not as bytes.
inline void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace markwell_test
