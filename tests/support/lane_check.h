// A program's lane against its plain table loop: what the program gives
// (output, error file, console, line count, its own count, stop) must be
// the same on every scan path and wherever a block of input ends.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "scanner/byte_run.h"

namespace testing_support {

struct LaneOutcome {
    std::string output;
    std::string errors;
    std::string console;
    long long line_number = 0;
    long count = 0;  // markwell's diagnostics, trimwell's removed elements
    int fatal_status = 0;
    bool operator==(const LaneOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LaneOutcome& o) {
    return os << "{status " << o.fatal_status << ", line " << o.line_number << ", count " << o.count
              << ", output \"" << o.output.substr(0, 400) << "\", errors \"" << o.errors.substr(0, 300)
              << "\", console " << o.console.size() << " bytes}";
}

// The whole text written to a temporary file.
inline std::string read_back(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    return text;
}

// Every block size up to a little past a document shorter than
// `whole_below`, so that a block ends at every place in it; for a longer
// one the sizes `around` the places where its pieces end; and `capacity`,
// the input's own block.
inline std::vector<std::size_t> blocks_for(const std::string& doc, std::size_t whole_below,
                                           std::initializer_list<std::size_t> around, std::size_t capacity) {
    std::vector<std::size_t> sizes;
    if (doc.size() < whole_below) {
        for (std::size_t b = 1; b <= doc.size() + 1; ++b) sizes.push_back(b);
    } else {
        sizes.assign(around);
    }
    sizes.push_back(capacity);
    return sizes;
}

// Where the plain loop that the lane is held against reads its input: in
// blocks of the lane's size, for a program whose first block decides
// something (markwell checks the encoding on it), or in whole.
enum class Reference { same_blocks, whole_input };

// `run(doc, path, block, counter)` runs the program; the portable and
// vector paths must give what the plain loop gives, with the line counter
// and without.
template <typename Run>
void expect_lane_agrees(const std::string& doc, const std::string& what, const std::vector<std::size_t>& blocks,
                        Reference reference_reads, Run run) {
    for (const bool counter : {false, true}) {
        LaneOutcome reference;
        if (reference_reads == Reference::whole_input)
            reference = run(doc, scanner::ScanPath::plain, blocks.back(), counter);
        for (const std::size_t block : blocks) {
            if (reference_reads == Reference::same_blocks)
                reference = run(doc, scanner::ScanPath::plain, block, counter);
            for (const scanner::ScanPath path : {scanner::ScanPath::portable, scanner::ScanPath::vector}) {
                ASSERT_EQ(run(doc, path, block, counter), reference)
                    << what << ", block " << block << ", path " << static_cast<int>(path)
                    << (counter ? ", counter" : "");
            }
        }
    }
}

}  // namespace testing_support
