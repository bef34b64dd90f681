// Builds a program's packed ScanTables from its rule list: the patterns
// become one automaton, made deterministic and minimal, and its transitions
// are packed into base/next/check with default chains.
#pragma once

#include <cstdint>
#include <vector>

#include "scanner/scan_rule.h"
#include "scanner/scan_tables.h"

namespace scanner {

// The tables in memory, every state number stored 16 bits wide;
// state_width says how wide the generated constant data will be.
struct BuiltTables {
    int state_width = 1;  // bytes per state number: 1 or 2
    int state_count = 0;
    int jam_state = 0;
    int last_index = 0;
    int set_width = 0;
    int start_condition_count = 0;
    std::vector<std::uint16_t> begin_state;
    std::vector<std::int16_t> base;
    std::vector<std::uint16_t> next;
    std::vector<std::uint16_t> check;
    std::vector<std::uint16_t> default_state;
    std::vector<std::uint16_t> accept_start;
    std::vector<std::uint16_t> accept_list;
    std::vector<std::uint8_t> trailing_sets;
    // The unpacked form: byte classes, one row of targets per state, flags.
    int class_count = 0;
    std::vector<std::uint8_t> byte_class;
    std::vector<std::uint16_t> class_next;
    std::vector<std::uint8_t> state_flags;
    std::vector<StopRanges> run_stops;

    // A view for running the scanner on these tables directly (tests);
    // with packed_only, without the unpacked form.
    ScanTables<std::uint16_t> view(bool packed_only = false) const;
};

// The narrowest state width, in bytes, for a number of states.
int state_width_for(int state_count);

// Throws std::runtime_error (PatternError for a bad pattern) when the rule
// list cannot be built: a bad pattern, a duplicate or out-of-range rule
// number, too many trailing-context rules, or tables too large to pack.
BuiltTables build_tables(const RuleList& rules);

}  // namespace scanner
