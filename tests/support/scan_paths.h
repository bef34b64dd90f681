// The paths by which the scanner takes its bytes, the plain loop first: it
// is the reference that the others must match byte for byte. The programs
// are told which to take by FLATFILE_SCAN_PATH.
#pragma once

#include <string>

#include "scanner/byte_run.h"

namespace testing_support {

inline constexpr scanner::ScanPath scan_paths[] = {scanner::ScanPath::plain, scanner::ScanPath::portable,
                                                   scanner::ScanPath::vector};

inline const char* name_of(scanner::ScanPath path) {
    switch (path) {
        case scanner::ScanPath::plain: return "plain";
        case scanner::ScanPath::portable: return "portable";
        case scanner::ScanPath::vector: return "vector";
    }
    return "?";
}

// For a program's environment: "FLATFILE_SCAN_PATH=plain".
inline std::string scan_path_setting(scanner::ScanPath path) {
    return std::string("FLATFILE_SCAN_PATH=") + name_of(path);
}

}  // namespace testing_support
