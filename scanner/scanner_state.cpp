#include "scanner/scanner_state.h"

#include <cstdlib>
#include <cstring>

namespace scanner {

ScanPath chosen_scan_path() {
    const ScanPath fastest = has_vector_search ? ScanPath::vector : ScanPath::portable;
    const char* name = std::getenv("FLATFILE_SCAN_PATH");
    if (name == nullptr) return fastest;
    if (std::strcmp(name, "plain") == 0) return ScanPath::plain;
    if (std::strcmp(name, "portable") == 0) return ScanPath::portable;
    // The vector path where the machine has none is the portable one.
    return fastest;
}

}  // namespace scanner
