// markwell's lane: in running text and in codes it takes the tokens that
// the tables settle within a few bytes (text, the bytes written as
// entities, "&", "<<", tabs and line ends; a code's name, its ":", quotes,
// separators and ">"; a field end code's name, tab stops), and runs their
// actions itself where the table loop would set up a scan for each. A code
// is taken whole from its "<": its name through the name's action, its
// frame and parameters in place. Runs of text that are only copied go to
// the output as spans of the input block, and runs of a parameter's bytes
// go to its value in one call. At anything else (a comment, a kept code, a
// token longer than a few bytes, or one that reaches past the bytes at
// hand) it hands back to the table loop.
#pragma once

#include <memory>
#include <vector>

#include "markwell/markwell_tables.h"
#include "markwell/rule_list.h"
#include "scanner/short_tokens.h"

namespace markwell {

struct RunState;

// What a run of bytes of one start condition does where the lane takes it
// in one step: copied to the output, or added to the parameter value.
enum class BulkKind : std::uint8_t { none, copied, value };

// The lane's reading of one start condition.
struct LaneCondition {
    std::unique_ptr<scanner::ShortTokens> tokens;  // nullptr: not taken
    BulkKind bulk = BulkKind::none;
    int bulk_rule = -1;
    bool in_bulk[256] = {};
    scanner::StopRanges bulk_stops;
    // Its tokens include runs of one state that are short (a field's name,
    // a tab stop), which the walk goes on through.
    bool walks_runs = false;
    // Bytes that, repeated, keep the automaton in one state from the second
    // on (line ends that look ahead for a blank): along such a run, a
    // one-byte token that the walk found is the token at every byte of the
    // run but the last two.
    bool repeats_state[256] = {};
};

// What the lane takes from markwell's tables, and whether the rules still
// have the shape the lane reads them by.
struct LaneModel {
    LaneCondition conditions[start_condition_count];  // by condition / 2
    // The rules with trailing context, whose length the walk along a run
    // does not carry over.
    std::vector<bool> has_trailing_context;
    // The first way in which the rules differ from what the lane reads, or
    // nullptr; with a misfit the lane takes nothing.
    const char* misfit = nullptr;
};

// From markwell's tables, or from tables built from another rule list (the
// tests check that a change of the rules shows as a misfit).
template <class TableState>
LaneModel lane_model(const scanner::ScanTables<TableState>& tables);

// The model of markwell's own tables, made once.
const LaneModel& generated_lane_model();

class Lane {
public:
    Lane() : model_(generated_lane_model()) {}

    // The scanner's hook (TakesTokens): takes short tokens from the bytes at
    // hand, and hands back at the first it leaves to the rules.
    void take_tokens(RunState& run);

private:
    // From the "<" or "</" that `opening` is, at bytes[pos]: the position
    // after what it took.
    std::size_t take_code(RunState& run, unsigned char* bytes, std::size_t pos, std::size_t n,
                          const scanner::ShortToken& opening) const;
    // A code's pieces after its name, from bytes[pos]: the position after
    // what it took.
    std::size_t take_pieces(RunState& run, unsigned char* bytes, std::size_t pos, std::size_t n) const;

    const LaneModel& model_;
};

}  // namespace markwell
