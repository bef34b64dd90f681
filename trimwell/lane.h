// trimwell's lane: between tags, with the structural index, it takes whole
// tags and runs of text at once where the table loop takes a token for
// each piece of a tag and each byte of text. Its output is its input minus
// the removed elements, so it writes spans of the input block: start tags
// are held as offsets into the block, and bytes are written only where a
// removal leaves a gap, or when it hands back to the table loop, which then
// holds what it still holds in the pending queue.
#pragma once

#include <cstdint>

#include "scanner/structural_index.h"
#include "trimwell/pending_queue.h"
#include "trimwell/trimwell_tables.h"

namespace trimwell {

struct RunState;

// What the lane takes from trimwell's tables: the bytes of a start tag's
// name, and whether the rules still have the shape that it reads them by.
struct LaneModel {
    scanner::ByteSet name_bytes;
    // The first way in which the rules differ from what the lane reads, or
    // nullptr; with a misfit the lane takes nothing.
    const char* misfit = nullptr;
};

// From trimwell's tables, or from tables built from another rule list (the
// tests check that a change of the rules shows as a misfit).
template <class TableState>
LaneModel lane_model(const scanner::ScanTables<TableState>& tables);

class Lane {
public:
    Lane();

    // The scanner's hook (TakesTokens): takes whole tokens from the bytes at
    // hand, between tags only, and hands back at the first it leaves to the
    // rules.
    void take_tokens(RunState& run);

    // A start tag held back: its "<", the end of its name, and the end of
    // the tag after its ">", as offsets into the bytes at hand.
    struct HeldTag {
        std::uint32_t start, name_end, end;
    };

private:
    const LaneModel& model_;
    scanner::StructuralIndex portable_;
    scanner::StructuralIndex vector_;
    HeldTag held_[PendingQueue::capacity];
};

}  // namespace trimwell
