// Tokens that the tables settle within their first two bytes: for one start
// condition, what the table loop would take at a token's start, read back
// from the generated tables once, so that a lane can take such tokens by a
// look-up and run their actions itself. Longest match, the lower rule on a
// tie and trailing context are those of the tables, as the scan loop reads
// them; where two bytes do not settle the token (the automaton could still
// go on), the lane hands back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "scanner/scan.h"

namespace scanner {

// What the table loop does at a token's start: run `rule` on the first
// `length` bytes, or copy one byte where no rule matches (rule
// no_rule_matches). A length of 0 is a token that the bytes looked at do
// not settle; `state` is then the automaton's state after them, from which
// the walk goes on.
struct ShortToken {
    static constexpr std::int16_t no_rule_matches = SingleByteRules::no_rule_matches;
    std::int16_t rule = 0;
    std::uint8_t length = 0;
    std::uint16_t state = 0;
    // Of a token that its first bytes do not settle: the row of what the
    // next byte settles, -1 for none.
    std::int16_t next = -1;
    bool settled() const { return length != 0; }
};

// At most this many bytes: a lane takes only short tokens.
constexpr int short_token_limit = 24;

// The rest of the table loop's walk, from the states of the first p bytes
// (history[0] the begin state) over bytes[p] to bytes[n - 1]: the token it
// takes, or an unsettled one where the automaton is still going at the
// last of them. The loop's own steps, state by state, with its backing up
// and trailing context.
template <class State>
[[gnu::always_inline]] inline ShortToken finish_token(const ScanTables<State>& t, State* history, int p,
                                                     const unsigned char* bytes, int n) {
    State s = history[p];
    const bool unpacked = t.class_next != nullptr;
    for (;;) {
        if (p == n || p == short_token_limit) return {0, 0, static_cast<std::uint16_t>(s)};
        if (unpacked) {
            s = t.class_next[s * t.class_count + t.byte_class[bytes[p]]];
            history[++p] = s;
            if (t.state_flags[s] & state_stops) break;
        } else {
            s = next_state(t, s, bytes[p]);
            history[++p] = s;
            if (s == t.jam_state || has_no_transitions(t, s)) break;
        }
    }
    int q = history[p] == t.jam_state ? p - 1 : p;
    while (q >= 1 && !accepts(t, history[q])) --q;
    if (q < 1) return {ShortToken::no_rule_matches, 1};
    const std::uint16_t entry = t.accept_list[t.accept_start[history[q]]];
    const int length = length_before_trailing_context(t, history, q, accept_trailing(entry));
    if (length < 1) return {};  // the scan loop would not take an empty token either
    return {static_cast<std::int16_t>(accept_action(entry)), static_cast<std::uint8_t>(length)};
}

// The token the table loop takes at the start of `bytes` (n of them) in the
// begin state.
template <class State>
ShortToken token_at(const ScanTables<State>& t, State begin, const unsigned char* bytes, int n) {
    State history[short_token_limit + 1];
    history[0] = begin;
    return finish_token(t, history, 0, bytes, n);
}

// The short tokens of one start condition, by their first byte and, where
// that does not settle them, their second; past those, the walk goes on
// from the state after the two.
class ShortTokens {
public:
    template <class State>
    ShortTokens(const ScanTables<State>& t, int start_condition) : begin_(t.begin_state[start_condition]) {
        static_assert(sizeof(State) <= sizeof(std::uint16_t));
        const State begin = t.begin_state[start_condition];
        // The second byte by its class: bytes that no transition tells
        // apart settle every token alike, and the rows stay small.
        int classes = 256;
        unsigned char example[256];
        for (int b = 0; b < 256; ++b) {
            class_of_[b] = t.byte_class != nullptr ? t.byte_class[b] : static_cast<std::uint8_t>(b);
            example[class_of_[b]] = static_cast<unsigned char>(b);
        }
        if (t.byte_class != nullptr) classes = t.class_count;
        // One look-up for every token: a row for each first byte, by the
        // class of the second; a byte that settles the token alone has it
        // in every column. Rows that are alike are kept once, so that they
        // stay few and in the cache.
        const auto width = static_cast<std::size_t>(classes);
        std::vector<ShortToken> row(width);
        Kept kept_rows, kept_later;
        // A byte's row is that of every byte that leaves the automaton in
        // the same state, or that settles the same token alone; the row of
        // what a third byte settles, that of every pair of bytes that
        // leaves it in the same two states.
        std::unordered_map<std::uint64_t, std::uint32_t> row_of_first;
        std::unordered_map<std::uint64_t, std::int16_t> later_of_states;
        for (int c = 0; c < 256; ++c) {
            const unsigned char one[1] = {static_cast<unsigned char>(c)};
            first_[c] = token_at(t, begin, one, 1);
            const ShortToken& f = first_[c];
            const std::uint64_t first_key =
                f.settled() ? std::uint64_t{1} << 40 | std::uint64_t(std::uint16_t(f.rule)) << 8 | f.length : f.state;
            if (const auto known = row_of_first.find(first_key); known != row_of_first.end()) {
                row_of_[c] = known->second;
                continue;
            }
            for (std::size_t k = 0; k < width; ++k) {
                const unsigned char two[2] = {static_cast<unsigned char>(c), example[k]};
                row[k] = first_[c].settled() ? first_[c] : token_at(t, begin, two, 2);
                if (row[k].settled()) continue;
                const std::uint64_t states = std::uint64_t{first_[c].state} << 16 | row[k].state;
                const auto known = later_of_states.find(states);
                if (known != later_of_states.end()) {
                    row[k].next = known->second;
                    continue;
                }
                std::vector<ShortToken> third(width);
                for (std::size_t m = 0; m < width; ++m) {
                    const unsigned char three[3] = {two[0], two[1], example[m]};
                    third[m] = token_at(t, begin, three, 3);
                }
                row[k].next = later_of_states[states] = index_of(later_rows_, third, kept_later);
            }
            row_of_[c] = row_of_first[first_key] = static_cast<std::uint32_t>(index_of(rows_, row, kept_rows) * width);
        }
    }

    // The token of the first byte alone, where it settles it.
    const ShortToken& first(unsigned char c) const { return first_[c]; }
    // The token that begins with c then b, where two bytes settle it.
    ShortToken at(unsigned char c, unsigned char b) const { return rows_[row_of_[c] + class_of_[b]]; }
    // The token whose first two bytes gave `two`, then b, where three bytes
    // settle it.
    ShortToken then(const ShortToken& before, unsigned char b) const {
        if (before.next < 0) return before;
        return later_rows_[static_cast<std::size_t>(before.next) * width_ + class_of_[b]];
    }
    // The token at `bytes` (n of them, at least two), with `two` what the
    // first two settled: unsettled where the walk is still going after n
    // bytes or the short-token limit, or, unless `through_runs`, where the
    // second byte keeps the state of the first.
    template <class State>
    [[gnu::always_inline]] inline ShortToken longer(const ScanTables<State>& t, const ShortToken& two,
                                                    const unsigned char* bytes, int n,
                                                    bool through_runs = false) const {
        // A run of bytes that keep the state (line ends that look ahead
        // for a blank) may go on to the token limit: the table loop takes
        // it, many bytes at a time. Where such runs are short (names), the
        // walk goes on through them.
        if (!through_runs && two.state == first_[bytes[0]].state) return two;
        State history[short_token_limit + 1] = {static_cast<State>(begin_), static_cast<State>(first_[bytes[0]].state),
                                                static_cast<State>(two.state)};
        return finish_token(t, history, 2, bytes, n);
    }

private:
    static bool same(const ShortToken& a, const ShortToken& b) {
        return a.rule == b.rule && a.length == b.length && a.state == b.state && a.next == b.next;
    }
    // The rows kept so far, by a hash of their tokens.
    using Kept = std::unordered_multimap<std::uint64_t, std::size_t>;
    // The number of the row alike to `row` in `rows`, added at the end
    // where there is none.
    std::int16_t index_of(std::vector<ShortToken>& rows, const std::vector<ShortToken>& row, Kept& kept) {
        width_ = row.size();
        std::uint64_t hash = 14695981039346656037u;
        for (const ShortToken& token : row)
            for (const std::uint64_t part : {std::uint64_t(std::uint16_t(token.rule)), std::uint64_t{token.length},
                                             std::uint64_t{token.state}, std::uint64_t(std::uint16_t(token.next))})
                hash = (hash ^ part) * 1099511628211u;
        const auto [from, to] = kept.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            const auto at = rows.begin() + static_cast<std::ptrdiff_t>(it->second * width_);
            if (std::equal(row.begin(), row.end(), at, same)) return static_cast<std::int16_t>(it->second);
        }
        const std::size_t number = rows.size() / width_;
        if (number >= 0x7FFF) return -1;  // more than a lane needs: walked
        rows.insert(rows.end(), row.begin(), row.end());
        kept.emplace(hash, number);
        return static_cast<std::int16_t>(number);
    }

    std::uint16_t begin_;
    ShortToken first_[256];
    std::uint8_t class_of_[256];
    std::vector<ShortToken> rows_;
    std::vector<ShortToken> later_rows_;
    std::size_t width_ = 0;
    std::uint32_t row_of_[256];  // where the row of each first byte begins in rows_
};

}  // namespace scanner
