// The packed rule tables of one program. State is std::uint8_t when the
// state count allows, std::uint16_t otherwise.
#pragma once

#include <cstdint>

#include "scanner/byte_run.h"

namespace scanner {

template <class State>
struct ScanTables {
    const State* begin_state;           // 2 per start condition
    const std::int16_t* base;           // one per state
    const State* next;                  // last_index + 1
    const State* check;                 // last_index + 1
    const State* default_state;         // one per state
    const std::uint16_t* accept_start;  // one per state, plus one
    const std::uint16_t* accept_list;   // action in bits 0-8, trailing set in 9-15
    const std::uint8_t* trailing_sets;  // set_width bytes per trailing rule
    int state_count;
    State jam_state;
    int last_index;
    int set_width;
    int start_condition_count;

    // The same transitions unpacked, for speed: bytes that no transition
    // tells apart share a class, and each state has one row of class_count
    // targets. state_flags: bit 0 the state accepts, bit 1 scanning stops
    // in it (the jam state or a state without transitions). Derived from
    // the packed tables above by the table builder; nullptr when absent.
    const std::uint8_t* byte_class = nullptr;
    const State* class_next = nullptr;
    const std::uint8_t* state_flags = nullptr;
    int class_count = 0;
    // Per state of the unpacked form: the bytes that end a run of bytes
    // leading from the state back to itself (a name, an attribute value),
    // so that the run is found many bytes at a time; too_many where the
    // state has no such run. nullptr when absent.
    const StopRanges* run_stops = nullptr;
};

constexpr std::uint8_t state_accepts = 1;
constexpr std::uint8_t state_stops = 2;

constexpr std::uint16_t accept_action(std::uint16_t entry) { return entry & 0x1FFu; }
constexpr std::uint16_t accept_trailing(std::uint16_t entry) { return entry >> 9; }

}  // namespace scanner
