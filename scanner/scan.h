// The scanning loop: longest match over a program's tables (their unpacked
// rows where the tables carry them, else the packed lookup), lower rule
// number on ties, trailing context through the head-end sets, backing up,
// one byte copied where nothing matches. Tokens are matched in place in the
// input's block; runs of bytes that keep one state, or that are only copied,
// are taken many bytes at a time.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scanner/byte_run.h"
#include "scanner/scan_tables.h"
#include "scanner/scanner_state.h"

namespace scanner {

template <class State>
inline State next_state(const ScanTables<State>& t, State s, unsigned char c) {
    for (;;) {
        int i = t.base[s] + c;
        if (i <= t.last_index && t.check[i] == s) return t.next[i];
        if (s == t.jam_state) return t.jam_state;
        s = t.default_state[s];
    }
}

template <class State>
inline bool has_no_transitions(const ScanTables<State>& t, State s) {
    return t.base[s] > t.last_index && t.default_state[s] == t.jam_state;
}

template <class State>
inline bool accepts(const ScanTables<State>& t, State s) {
    return t.accept_start[s] != t.accept_start[s + 1];
}

template <class State>
inline bool in_trailing_set(const ScanTables<State>& t, int set, State s) {
    return (t.trailing_sets[set * t.set_width + s / 8] >> (s % 8)) & 1;
}

// The length of a token accepted after `q` bytes by a rule with trailing
// context `trailing` (0 for none): the trailing context is given back, up to
// the last state on the way that its set holds.
template <class State>
inline int length_before_trailing_context(const ScanTables<State>& t, const State* history, int q, int trailing) {
    if (trailing == 0) return q;
    for (int r = q - 1; r >= 0; --r)
        if (in_trailing_set(t, trailing - 1, history[r])) return r;
    return q;
}

// For each start condition (up to 16) and byte: the rule whose token is
// always that byte alone (its state after the byte accepts and stops), or
// no_rule_matches when the byte is always copied, or varies.
struct SingleByteRules {
    static constexpr std::int16_t no_rule_matches = -2;
    static constexpr std::int16_t varies = -1;
    static constexpr int max_conditions = 16;
    std::int16_t rule[max_conditions][256];
    bool usable[max_conditions];
};

// What a begin state does with one byte: the rule, no_rule_matches or
// varies.
template <class State>
std::int16_t single_byte_rule(const ScanTables<State>& t, State s, bool stops_and_accepts) {
    if (s == t.jam_state) return SingleByteRules::no_rule_matches;
    if (!stops_and_accepts) return SingleByteRules::varies;
    const std::uint16_t entry = t.accept_list[t.accept_start[s]];
    return accept_trailing(entry) == 0 ? static_cast<std::int16_t>(accept_action(entry)) : SingleByteRules::varies;
}

// Made at the start of every scan, so it must cost little next to a short
// input: with the unpacked tables, once per byte class.
template <class State>
void find_single_byte_rules(const ScanTables<State>& t, SingleByteRules& out) {
    std::int16_t by_class[256];
    for (int c = 0; c < SingleByteRules::max_conditions; ++c) {
        out.usable[c] = c < t.start_condition_count && t.begin_state[2 * c] == t.begin_state[2 * c + 1];
        if (!out.usable[c]) {
            std::fill_n(out.rule[c], 256, SingleByteRules::varies);
            continue;
        }
        const State begin = t.begin_state[2 * c];
        if (t.class_next != nullptr) {
            const State* row = t.class_next + begin * t.class_count;
            for (int k = 0; k < t.class_count; ++k) {
                const bool stops_and_accepts =
                    (t.state_flags[row[k]] & (state_stops | state_accepts)) == (state_stops | state_accepts);
                by_class[k] = single_byte_rule(t, row[k], stops_and_accepts);
            }
            for (int b = 0; b < 256; ++b) out.rule[c][b] = by_class[t.byte_class[b]];
        } else {
            for (int b = 0; b < 256; ++b) {
                const State s = next_state(t, begin, static_cast<unsigned char>(b));
                out.rule[c][b] = single_byte_rule(t, s, has_no_transitions(t, s) && accepts(t, s));
            }
        }
    }
}

// A program may offer a fast path: fast_copy_rule() names a rule whose
// action, for a one-byte token, at this moment only writes the byte
// unchanged (or returns -1). Runs of such bytes, and of bytes that no rule
// matches, are then copied in blocks without running actions. A NUL byte
// (which the actions write as an empty text) always takes the normal path.
template <class Program>
concept OffersFastCopy = requires(Program& p) {
    { p.fast_copy_rule() } -> std::convertible_to<int>;
};

// A program may let a look-ahead that reaches the token limit end there,
// when a shorter match has been found, instead of overflowing: the bytes
// examined so far tell it whether that shorter match is the token it wants
// (a run of line ends that a rule with trailing context reads ahead over,
// say). Otherwise the limit is a token buffer overflow.
template <class Program>
concept MayStopAtLimit = requires(const Program& p, const unsigned char* bytes, int count) {
    { p.stops_look_ahead_at_limit(bytes, count) } -> std::convertible_to<bool>;
};

// A program may take whole tokens itself, at the start of a token, where
// the table loop would take them one by one: take_tokens() reads the bytes
// at hand in the scanner's input, leaves the input position, the line
// number, the previous byte and the start condition exactly as the rules
// would have left them, and hands back at the first token it does not take
// (one that reaches past the bytes at hand, or that it leaves to the rules).
// It never reads on, and it is not asked on the plain path, which stays the
// reference that it must match.
template <class Program>
concept TakesTokens = requires(Program& p) { p.take_tokens(); };

// What the fast path does with each byte while a given rule only copies:
// copy it, copy it and count a line, or stop and leave it to the scanner.
struct CopyKinds {
    static constexpr std::uint8_t copy = 0, stop = 1, copy_newline = 2;
    int built_for = -3;  // the copy rule these kinds were made for (-1: none)
    bool copies_newlines = false;
    bool copies_carriage_returns = false;
    std::uint8_t kind[256];
    StopRanges stops;

    void build(const std::int16_t* rule_of, int program_rule) {
        const int copy_rule = program_rule < 0 ? SingleByteRules::no_rule_matches : program_rule;
        for (int c = 0; c < 256; ++c) {
            const std::int16_t r = rule_of[c];
            const bool plain = (r == copy_rule || r == SingleByteRules::no_rule_matches) && c != '\0';
            kind[c] = !plain ? stop : is_line_end(static_cast<unsigned char>(c)) ? copy_newline : copy;
        }
        copies_newlines = kind[static_cast<unsigned char>('\n')] == copy_newline;
        copies_carriage_returns = kind[static_cast<unsigned char>('\r')] == copy_newline;
        stops = StopRanges::of([this](int c) { return kind[c] == stop; });
        built_for = program_rule;
    }
};

// Copies a run of bytes that need no action from the input straight to the
// output, at the start of a token. Out of line: the scan loop keeps its
// registers for the automaton.
[[gnu::noinline]] inline void copy_plain_run(ScannerState& st, InputFile& in, const CopyKinds& kinds, bool may_read) {
    for (;;) {
        std::size_t n = in.ahead_count();
        if (n == 0) {
            if (!may_read || !in.read_more()) return;
            n = in.ahead_count();
        }
        const unsigned char* p = in.ahead();
        // Most tokens begin no run: one look at the table settles them.
        if (kinds.kind[p[0]] == CopyKinds::stop) return;
        const std::size_t i =
            find_stop(st.scan_path, p, n, kinds.stops, [&kinds](unsigned char c) { return kinds.kind[c] == CopyKinds::stop; });
        if (i == 0) return;
        st.scan_output->write(reinterpret_cast<const char*>(p), i);
        if (in.lone_carriage_returns()) {
            if (kinds.copies_newlines || kinds.copies_carriage_returns) st.line_number += count_line_ends(p, i);
        } else if (kinds.copies_newlines) {
            st.line_number += count_newlines(p, i);
        }
        st.previous_char = p[i - 1];
        st.buffered_count = i < static_cast<std::size_t>(st.buffered_count) ? st.buffered_count - static_cast<int>(i) : 0;
        in.skip(i);
        if (i < n) return;
    }
}

template <bool KeepsHistory, bool Unpacked, class State, class Program>
int scan_with(ScannerState& st, const ScanTables<State>& t, Program& program, int stop_from);

// The first state of the unpacked tables from which every state stops the
// scan, where the table builder numbered them so (all that stop after all
// that do not); -1 where they are not.
template <class State>
int first_stopping_state(const ScanTables<State>& t) {
    int from = t.state_count;
    while (from > 0 && (t.state_flags[from - 1] & state_stops)) --from;
    for (int s = 0; s < from; ++s)
        if (t.state_flags[s] & state_stops) return -1;
    return from;
}

// Program supplies run_action(int), end_of_input() -> int, and
// token_buffer_overflow(), called when a token would outgrow the limit: the
// program stops the run there. Should the hook return, the scan ends, with
// the result 1, since the token cannot grow further. The result is -1 when
// the input could not be read on: neither the token read up to the error
// nor end_of_input() is acted on.
template <class State, class Program>
int scan(ScannerState& st, const ScanTables<State>& t, Program& program) {
    // The unpacked loop keeps its last accepting position as it goes: the
    // states along the way are only needed to find where the head of a
    // trailing-context rule ends.
    const int stop_from = t.class_next == nullptr ? -1 : first_stopping_state(t);
    if (stop_from < 0) return scan_with<true, false>(st, t, program, stop_from);
    bool keeps_history = false;
    for (int i = 0; i < t.accept_start[t.state_count] && !keeps_history; ++i)
        keeps_history = accept_trailing(t.accept_list[i]) != 0;
    return keeps_history ? scan_with<true, true>(st, t, program, stop_from)
                         : scan_with<false, true>(st, t, program, stop_from);
}

template <bool KeepsHistory, bool Unpacked, class State, class Program>
int scan_with(ScannerState& st, const ScanTables<State>& t, Program& program, int stop_from) {
    State* const history = static_cast<State*>(st.state_history);
    const int limit = st.token_limit;
    const bool fast = st.scan_path != ScanPath::plain;
    bool end_seen = false;
    st.token_length = 0;
    st.buffered_count = 0;

    // With the unpacked tables, a byte whose token is always that byte alone
    // skips the automaton; with the packed ones every byte goes through it.
    SingleByteRules single;
    if (fast && (Unpacked || OffersFastCopy<Program>)) find_single_byte_rules(t, single);
    // Per start condition: the kinds for the program's copy rule, and for
    // none (only bytes that no rule matches).
    CopyKinds copy_kinds[OffersFastCopy<Program> ? SingleByteRules::max_conditions : 1][2];
    const std::int16_t* single_rows[SingleByteRules::max_conditions];
    bool copies[SingleByteRules::max_conditions];  // the fast copy serves in the condition
    for (int c = 0; c < SingleByteRules::max_conditions; ++c) {
        single_rows[c] = fast && Unpacked && single.usable[c] ? single.rule[c] : nullptr;
        copies[c] = fast && OffersFastCopy<Program> && single.usable[c];
    }
    const State* const begin_state = t.begin_state;
    const State jam_state = t.jam_state;
    const std::uint16_t* const accept_start = t.accept_start;
    const std::uint16_t* const accept_list = t.accept_list;
    // Local copies: the actions write through pointers, and the compiler
    // would otherwise reload every table address for each byte.
    const State* const class_next = t.class_next;
    const std::uint8_t* const byte_class = t.byte_class;
    const std::uint8_t* const state_flags = t.state_flags;
    const int class_count = t.class_count;
    const StopRanges* const run_stops = fast && Unpacked ? t.run_stops : nullptr;
    const ScanPath path = st.scan_path;

    for (;;) {
        // end_of_input() may have set another input.
        InputFile& in = *st.scan_input;

        // 1. Consume the previous token.
        if (st.token_length > 0) {
            const int n = st.token_length;
            const unsigned char* token = in.ahead();
            st.line_number += in.lone_carriage_returns() ? count_line_ends(token, static_cast<std::size_t>(n))
                                                         : count_newlines(token, static_cast<std::size_t>(n));
            st.previous_char = token[n - 1];
            st.buffered_count -= n;
            in.skip(static_cast<std::size_t>(n));
            st.token_length = 0;
        }

        if constexpr (TakesTokens<Program>) {
            if (fast) {
                const std::size_t before = in.ahead_count();
                program.take_tokens();
                const auto taken = static_cast<int>(before - in.ahead_count());
                st.buffered_count = taken < st.buffered_count ? st.buffered_count - taken : 0;
            }
        }

        const int start_condition = st.start_condition;
        const unsigned condition = static_cast<unsigned>(start_condition) / 2;
        const bool tabled = condition < SingleByteRules::max_conditions;
        if constexpr (OffersFastCopy<Program>) {
            // After a token that looked ahead, the next byte is mostly
            // markup (a tag after a newline), not the start of a run.
            // A byte whose token varies (markup) begins no run, whatever
            // the program's copy rule: it is not asked.
            if (st.buffered_count == 0 && tabled && copies[condition] &&
                (in.ahead_count() == 0 || single.rule[condition][in.ahead()[0]] != SingleByteRules::varies)) {
                const int rule = program.fast_copy_rule();
                CopyKinds& kinds = copy_kinds[condition][rule < 0 ? 1 : 0];
                if (kinds.built_for != rule) kinds.build(single.rule[condition], rule);
                if (in.ahead_count() == 0 || kinds.kind[in.ahead()[0]] != CopyKinds::stop)
                    copy_plain_run(st, in, kinds, !end_seen);
            }
        }

        // 2. Begin.
        State state = begin_state[start_condition + (st.previous_char == '\n' ? 1 : 0)];
        int p = 0;
        history[0] = state;
        const std::int16_t* const single_row = tabled ? single_rows[condition] : nullptr;

        // 3. Examine bytes, where they stand in the input's block.
        const unsigned char* bytes = in.ahead();
        int available = static_cast<int>(in.ahead_count());
        // Where the bytes at hand or the token's room end, whichever comes
        // first: one test per byte for both.
        int end = available < limit ? available : limit;
        enum { automaton, copy_first, single_byte, resume } outcome = automaton;
        int single_action = -1;
        // Without the history, the last position whose state accepts is
        // kept as the bytes are examined; with it, backing up jumps over the
        // last run taken at once.
        int last_accept = 0;
        State accepting_state = jam_state;
        int run_from = 0, run_to = -1;
        for (;;) {
            if (p == end) {
                if (p >= limit) {
                    if constexpr (MayStopAtLimit<Program>) {
                        if (program.stops_look_ahead_at_limit(bytes, p)) break;  // back up to that match
                    }
                    program.token_buffer_overflow();
                    return 1;
                }
                if (end_seen || !in.read_more()) {
                    // A read error is no end of the input: the scan stops
                    // where it is, and no action writes more.
                    if (in.read_failed()) return -1;
                    if (p == 0) {
                        end_seen = false;
                        if (program.end_of_input() != 0) return 0;
                        outcome = resume;
                        break;
                    }
                    end_seen = true;
                    break;
                }
                bytes = in.ahead();
                available = static_cast<int>(in.ahead_count());
                end = available < limit ? available : limit;
            }
            const unsigned char c = bytes[p];
            if (p == 0 && single_row != nullptr) {
                const std::int16_t r = single_row[c];
                if (r >= 0) {
                    single_action = r;  // the automaton would stop and accept at once
                    outcome = single_byte;
                    break;
                }
                if (r == SingleByteRules::no_rule_matches) {
                    outcome = copy_first;
                    break;
                }
            }
            if constexpr (Unpacked) {
                const State from = state;
                state = class_next[state * class_count + byte_class[c]];
                ++p;
                if constexpr (KeepsHistory) history[p] = state;
                const std::uint8_t flags = KeepsHistory ? 0 : state_flags[state];
                if constexpr (!KeepsHistory) {
                    if (flags & state_accepts) {
                        last_accept = p;
                        accepting_state = state;
                    }
                }
                // With the history kept, the flags are not needed here: the
                // states that stop are the last ones.
                if (KeepsHistory ? state >= stop_from : (flags & state_stops) != 0) break;
                // A second byte that keeps the state, as in names, values
                // and runs of newlines: the rest of the run is taken here,
                // its first bytes one by one (most runs are short), the
                // rest of a long one many bytes at a time.
                if (state == from && run_stops != nullptr && run_stops[state].usable()) {
                    const int room = end - p;
                    const State* const row = class_next + state * class_count;
                    const int first = room < 16 ? room : 16;
                    int k = 0;
                    while (k < first && row[byte_class[bytes[p + k]]] == state) {
                        if constexpr (KeepsHistory) history[p + 1 + k] = state;
                        ++k;
                    }
                    if (k == 16) {
                        const auto more = static_cast<int>(find_stop(
                            path, bytes + p + k, static_cast<std::size_t>(room - k), run_stops[state],
                            [row, byte_class, state](unsigned char b) { return row[byte_class[b]] != state; }));
                        if constexpr (KeepsHistory) std::fill_n(history + p + 1 + k, more, state);
                        k += more;
                    }
                    if (k > 0) {
                        if constexpr (KeepsHistory) {
                            run_from = p + 1;
                            run_to = p + k;
                        } else if (flags & state_accepts) {
                            last_accept = p + k;
                        }
                        p += k;
                    }
                }
            } else {
                state = next_state(t, state, c);
                history[++p] = state;
                if (state == t.jam_state || has_no_transitions(t, state)) break;
            }
        }
        if (outcome == resume) continue;  // end_of_input() asked to go on
        unsigned char* const token = in.ahead();
        if (st.buffered_count < (p > 0 ? p : 1)) st.buffered_count = p > 0 ? p : 1;
        if (outcome == copy_first) {
            st.scan_output->put(static_cast<char>(token[0]));
            st.token_length = 1;
            continue;
        }
        if (outcome == single_byte) {
            // Tokens of one byte each, as the bytes of a parameter value
            // are, follow one another here while the start condition stays.
            const int begun_in = st.start_condition;
            for (int rule = single_action;;) {
                unsigned char* const one = in.ahead();
                const unsigned char byte = one[0];
                if (st.buffered_count < 1) st.buffered_count = 1;
                st.token_length = 1;
                const unsigned char held = one[1];
                one[1] = '\0';
                st.token_text = reinterpret_cast<const char*>(one);
                program.run_action(rule);
                one[1] = held;
                st.line_number += is_line_end(byte);
                st.previous_char = byte;
                st.buffered_count -= 1;
                st.token_length = 0;
                in.skip(1);
                if (st.start_condition != begun_in || in.ahead_count() == 0) break;
                rule = single_row[in.ahead()[0]];
                if (rule < 0) break;
                if constexpr (OffersFastCopy<Program>) {
                    if (rule == program.fast_copy_rule()) break;  // a run to copy
                }
            }
            continue;
        }

        // 4. Back up to the last accepting position.
        int q = last_accept;  // the jam state accepts nothing
        if constexpr (KeepsHistory) {
            q = history[p] == jam_state ? p - 1 : p;
            if constexpr (Unpacked) {
                while (q >= 1 && !(state_flags[history[q]] & state_accepts))
                    q = q >= run_from && q <= run_to ? run_from - 1 : q - 1;
            } else {
                while (q >= 1 && !accepts(t, history[q])) --q;
            }
            accepting_state = history[q];
        }
        if (q < 1) {
            st.scan_output->put(static_cast<char>(token[0]));
            st.token_length = 1;
            continue;
        }

        // 5. Accept.
        const std::uint16_t entry = accept_list[accept_start[accepting_state]];
        const int action = accept_action(entry);
        const int length = length_before_trailing_context(t, history, q, accept_trailing(entry));

        // 6. Run the action on the NUL-terminated token.
        st.token_length = length;
        const unsigned char held_char = token[length];
        token[length] = '\0';
        st.token_text = reinterpret_cast<const char*>(token);
        program.run_action(action);
        token[length] = held_char;
    }
}

}  // namespace scanner
