#include "markwell/lane.h"

#include <string_view>

#include "markwell/control_characters.h"
#include "markwell/run_state.h"
#include "scanner/table_walk.h"

namespace markwell {
namespace {

// The conditions the lane reads, with the rule whose one-byte tokens it
// takes as a run, and what such a run does: the bytes of running text that
// the copy rule copies, and the bytes of a parameter, quoted or not.
struct Reading {
    Condition condition;
    int bulk_rule;
    BulkKind bulk;
    bool walks_runs = false;
};
constexpr Reading readings[] = {
    {TEXT, text_byte, BulkKind::copied},
    {CODE, -1, BulkKind::none},
    {ENDCODE, -1, BulkKind::none},
    {VALUES, value_byte, BulkKind::value},
    {QUOTED, quoted_byte, BulkKind::value},
    {FIELDEND, -1, BulkKind::none, true},
    {TABSTOPS, -1, BulkKind::none, true},
};

// A byte that a run may hold: one token of the run's rule, whose action
// for it only copies it or adds it to the value: no line end (its line is
// counted), no NUL (text that writes nothing), no control character (it is
// reported).
bool runs_in_bulk(const scanner::ShortToken& token, int rule, unsigned char c) {
    return token.settled() && token.rule == rule && token.length == 1 && c != '\n' && c != '\r' && c != '\0' &&
           !is_control_character(c);
}

// The rules whose actions the lane runs in place, where the table loop
// would ask the content gate first: none may write content first, and
// those of CODE are pieces of the frame, which complete no code that they
// cut off. The line ends of running text are taken so between codes.
constexpr int rules_taken_in_place[] = {
    code_open,       end_code_open,   parameter_list_open,  plain_code_close,   end_code_close,
    value_separator, quote_open,      quote_close,          parameter_code_close,
    field_end_quote, field_end_close, tab_stop_value,       tab_stop_separator, tab_stops_close,
    newline,         newlines_before_blank};

const char* misfit_of_rules() {
    for (const int rule : rules_taken_in_place) {
        if (content_gate(rule) == ContentGate::first) return "a rule taken in place inside a code writes content first";
        if (code_tokens[static_cast<std::size_t>(rule)] == CodeToken::code_name)
            return "a rule taken in place inside a code is a code's name";
    }
    return nullptr;
}

// One step of the automaton, on the packed tables or the unpacked ones.
template <class State>
State step(const scanner::ScanTables<State>& t, State s, unsigned char c) {
    if (t.class_next != nullptr) return t.class_next[s * t.class_count + t.byte_class[c]];
    return scanner::next_state(t, s, c);
}

template <class State>
const char* misfit_of(const scanner::ScanTables<State>& t, const LaneModel& model) {
    if (!scanner::no_rule_at_line_start(t)) return "a rule is tied to the start of a line";
    if (const char* misfit = misfit_of_rules()) return misfit;
    for (const Reading& r : readings) {
        const LaneCondition& c = model.conditions[r.condition / 2];
        bool any = false;
        for (const bool b : c.in_bulk) any = any || b;
        if (r.bulk != BulkKind::none && !any) return "no byte is a token of the rule that the lane takes as a run";
        if (any && !c.bulk_stops.usable() && scanner::has_vector_search)
            return "the bytes that end a run are too many ranges";
    }
    return nullptr;
}

}  // namespace

template <class TableState>
LaneModel lane_model(const scanner::ScanTables<TableState>& tables) {
    LaneModel model;
    for (const Reading& r : readings) {
        LaneCondition& c = model.conditions[r.condition / 2];
        c.tokens = std::make_unique<scanner::ShortTokens>(tables, r.condition);
        c.bulk = r.bulk;
        c.bulk_rule = r.bulk_rule;
        c.walks_runs = r.walks_runs;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            c.in_bulk[b] = r.bulk != BulkKind::none && runs_in_bulk(c.tokens->first(byte), r.bulk_rule, byte);
        }
        c.bulk_stops = scanner::StopRanges::of([&c](int b) { return !c.in_bulk[b]; });
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const scanner::ShortToken two = c.tokens->at(byte, byte);
            c.repeats_state[b] = !two.settled() && two.state != tables.jam_state &&
                                 step(tables, static_cast<TableState>(two.state), byte) == two.state;
        }
    }
    for (int i = 0; i < tables.accept_start[tables.state_count]; ++i) {
        const std::uint16_t entry = tables.accept_list[i];
        const auto rule = static_cast<std::size_t>(scanner::accept_action(entry));
        if (model.has_trailing_context.size() <= rule) model.has_trailing_context.resize(rule + 1);
        if (scanner::accept_trailing(entry) != 0) model.has_trailing_context[rule] = true;
    }
    model.misfit = misfit_of(tables, model);
    return model;
}

template LaneModel lane_model(const scanner::ScanTables<std::uint8_t>&);
template LaneModel lane_model(const scanner::ScanTables<std::uint16_t>&);

const LaneModel& generated_lane_model() {
    static const LaneModel model = lane_model(scan_tables);
    return model;
}

namespace {

// What the third byte at bytes[pos] settles, after the first two gave
// `two`.
[[gnu::always_inline]] inline scanner::ShortToken later(const LaneCondition& reading, const scanner::ShortToken& two,
                                                       const unsigned char* bytes, std::size_t pos, std::size_t n) {
    return pos + 2 == n ? two : reading.tokens->then(two, bytes[pos + 2]);
}

// The token at bytes[pos] in `reading`, settled or not; at least two bytes
// are at hand.
[[gnu::always_inline]] inline scanner::ShortToken token_at(const LaneCondition& reading, const unsigned char* bytes,
                                                          std::size_t pos, std::size_t n) {
    const scanner::ShortToken two = reading.tokens->at(bytes[pos], bytes[pos + 1]);
    if (two.settled()) return two;
    if (const scanner::ShortToken token = later(reading, two, bytes, pos, n); token.settled()) return token;
    const std::size_t room = n - pos < scanner::short_token_limit ? n - pos : scanner::short_token_limit;
    return reading.tokens->longer(scan_tables, two, bytes + pos, static_cast<int>(room), reading.walks_runs);
}

// The end of the run of bytes that `reading` takes in bulk from bytes[pos],
// which is one of them. Most runs are short (a value, a word between
// codes): their first bytes one by one, the rest of a long one many at a
// time.
[[gnu::always_inline]] inline std::size_t run_end(const scanner::ScannerState& st, const LaneCondition& reading,
                                                  const unsigned char* bytes, std::size_t pos, std::size_t n) {
    const std::size_t first_end = n - pos < 16 ? n : pos + 16;
    std::size_t end = pos + 1;
    while (end < first_end && reading.in_bulk[bytes[end]]) ++end;
    if (end == first_end && end < n)
        end += scanner::find_stop(st.scan_path, bytes + end, n - end, reading.bulk_stops,
                                  [&reading](unsigned char b) { return !reading.in_bulk[b]; });
    return end;
}

// A settled token's action, as the table loop runs it: on the token NUL
// terminated in place, its line ends counted after it. The position after
// the token.
template <class Action>
[[gnu::always_inline]] inline std::size_t act_on_token(RunState& run, const scanner::ShortToken& token,
                                                      unsigned char* bytes, std::size_t pos, std::size_t n,
                                                      Action act) {
    scanner::ScannerState& st = run.scanner;
    const std::size_t length = token.length;
    if (token.rule == scanner::ShortToken::no_rule_matches) {
        st.scan_output->put(static_cast<char>(bytes[pos]));
    } else {
        st.token_length = static_cast<int>(length);
        const unsigned char held = bytes[pos + length];
        bytes[pos + length] = '\0';
        st.token_text = reinterpret_cast<const char*>(bytes + pos);
        // The scanner holds the bytes at hand: the token does not reach
        // the end of the input, which a field end code's name asks.
        const int buffered = st.buffered_count;
        st.buffered_count = static_cast<int>(n - pos);
        act(token.rule);
        st.buffered_count = buffered;
        bytes[pos + length] = held;
        st.token_length = 0;
    }
    st.line_number += scanner::count_newlines(bytes + pos, length);
    st.previous_char = bytes[pos + length - 1];
    return pos + length;
}

[[gnu::noinline]] std::size_t act_on_token(RunState& run, const scanner::ShortToken& token, unsigned char* bytes,
                                           std::size_t pos, std::size_t n) {
    return act_on_token(run, token, bytes, pos, n, [&run](int rule) { run.run_action(rule); });
}

// A run of a parameter's bytes, added to its value in one call; the
// position after it.
[[gnu::always_inline]] inline std::size_t append_run(RunState& run, const LaneCondition& reading,
                                                    const unsigned char* bytes, std::size_t pos, std::size_t n) {
    const std::size_t end = run_end(run.scanner, reading, bytes, pos, n);
    run.stack.append_to_pending(std::string_view(reinterpret_cast<const char*>(bytes + pos), end - pos), n - pos);
    run.scanner.previous_char = bytes[end - 1];
    return end;
}

// The pieces of a tab stop code after its name, up to its ">": its values,
// separators and quotes in place, anything else through its rule's action.
// The position after what it took.
std::size_t take_tab_stops(RunState& run, const LaneCondition& tabs, unsigned char* bytes, std::size_t p,
                           std::size_t n) {
    scanner::ScannerState& st = run.scanner;
    while (p + 1 < n && st.start_condition == TABSTOPS) {
        const unsigned char c = bytes[p];
        const scanner::ShortToken token = token_at(tabs, bytes, p, n);
        if (!token.settled()) break;
        if (token.rule == tab_stop_value) {
            // A value, its line ends counted after it, as the table loop
            // counts a token's.
            const std::size_t length = token.length;
            run.take_tab_stop_value(std::string_view(reinterpret_cast<const char*>(bytes + p), length));
            st.line_number += scanner::count_newlines(bytes + p, length);
            p += length;
            st.previous_char = bytes[p - 1];
            continue;
        }
        if (token.length == 1 && c != '\n') {
            if (token.rule == tab_stop_separator) {
                run.separate_tab_stops(c);
                st.previous_char = c;
                ++p;
                continue;
            }
            if (token.rule == tab_stops_close) {
                run.close_tab_stops();
                st.previous_char = c;
                ++p;
                break;
            }
        }
        p = act_on_token(run, token, bytes, p, n);
    }
    return p;
}

}  // namespace

// A whole code from its "<" or "</": its name through the name's action,
// the one dispatch of the code, and the pieces of its frame and its
// parameters in place. Stops where the code is complete, back in running
// text, at a token that the bytes at hand do not settle, and in a
// condition that the code's name opened and the lane leaves to the rules.
[[gnu::always_inline]] inline std::size_t Lane::take_code(RunState& run, unsigned char* bytes, std::size_t pos,
                                                          std::size_t n,
                            const scanner::ShortToken& opening) const {
    scanner::ScannerState& st = run.scanner;
    std::size_t p = pos + opening.length;
    st.previous_char = bytes[p - 1];
    const bool end_code = opening.rule == end_code_open;
    if (end_code)
        run.open_end_code_frame();
    else
        run.open_code_frame();
    if (p + 1 >= n) return p;
    {
        const LaneCondition& names = model_.conditions[(end_code ? ENDCODE : CODE) / 2];
        const scanner::ShortToken name = token_at(names, bytes, p, n);
        if (!name.settled()) return p;
        p = act_on_token(run, name, bytes, p, n, [&run, end_code](int rule) {
            if (end_code)
                run.act_at_end_code_name(rule);
            else
                run.act_at_code_name(rule);
        });
    }
    // A tab stop code is read in a loop of its own, so that the loop over
    // the other codes' pieces keeps its few tests.
    if (st.start_condition == TABSTOPS) return take_tab_stops(run, model_.conditions[TABSTOPS / 2], bytes, p, n);
    return take_pieces(run, bytes, p, n);
}

// The pieces of a code after its name, up to its end, each condition's
// commonest first. One byte of the frame and no line end: its action
// itself, the same as the rule's, with nothing to set up.
[[gnu::always_inline]] inline std::size_t Lane::take_pieces(RunState& run, unsigned char* bytes, std::size_t p,
                                                            std::size_t n) const {
    scanner::ScannerState& st = run.scanner;
    const LaneCondition& values = model_.conditions[VALUES / 2];
    const LaneCondition& quoted = model_.conditions[QUOTED / 2];
    while (p + 1 < n) {
        const int condition = st.start_condition;
        const unsigned char c = bytes[p];
        if (condition == VALUES) {
            if (values.in_bulk[c] && !run.code_name_next) {
                p = append_run(run, values, bytes, p, n);
                continue;
            }
            const scanner::ShortToken token = token_at(values, bytes, p, n);
            if (!token.settled()) break;
            if (token.length == 1 && c != '\n' && !run.code_name_next) {
                if (token.rule == value_separator) {
                    run.separate_values();
                    st.previous_char = c;
                    ++p;
                    continue;
                }
                if (token.rule == quote_open) {
                    run.open_quote();
                    st.previous_char = c;
                    ++p;
                    continue;
                }
                if (token.rule == parameter_code_close) {
                    run.close_parameter_code();
                    st.previous_char = c;
                    ++p;
                    break;
                }
            }
            p = act_on_token(run, token, bytes, p, n);
        } else if (condition == QUOTED) {
            if (quoted.in_bulk[c] && !run.code_name_next) {
                p = append_run(run, quoted, bytes, p, n);
                continue;
            }
            const scanner::ShortToken token = token_at(quoted, bytes, p, n);
            if (!token.settled()) break;
            if (token.length == 1 && c != '\n' && !run.code_name_next && token.rule == quote_close) {
                run.close_quote();
                st.previous_char = c;
                ++p;
                continue;
            }
            p = act_on_token(run, token, bytes, p, n);
        } else if (condition == CODE || condition == ENDCODE) {
            const scanner::ShortToken token = token_at(model_.conditions[condition / 2], bytes, p, n);
            if (!token.settled()) break;
            if (token.length == 1 && c != '\n' && !run.code_name_next) {
                if (token.rule == parameter_list_open) {
                    run.open_parameter_list();
                    st.previous_char = c;
                    ++p;
                    continue;
                }
                if (token.rule == plain_code_close || token.rule == end_code_close) {
                    if (token.rule == plain_code_close)
                        run.close_plain_code();
                    else
                        run.close_end_code();
                    st.previous_char = c;
                    ++p;
                    break;
                }
            }
            p = act_on_token(run, token, bytes, p, n);
        } else if (condition == FIELDEND) {
            const scanner::ShortToken token = token_at(model_.conditions[FIELDEND / 2], bytes, p, n);
            if (!token.settled()) break;
            if (token.length == 1 && c != '\n' && !run.code_name_next) {
                if (token.rule == field_end_quote) {
                    st.previous_char = c;
                    ++p;
                    continue;
                }
                if (token.rule == field_end_close) {
                    run.close_field_end();
                    st.previous_char = c;
                    ++p;
                    break;
                }
            }
            p = act_on_token(run, token, bytes, p, n);
        } else {
            break;
        }
        if (st.start_condition == TEXT) break;
    }
    return p;
}

void Lane::take_tokens(RunState& run) {
    if (model_.misfit != nullptr) return;
    scanner::ScannerState& st = run.scanner;
    scanner::InputFile& in = *st.scan_input;
    const std::size_t n = in.ahead_count();
    // A lone carriage return is a line end that the counts here miss.
    if (n == 0 || in.lone_carriage_returns()) return;
    unsigned char* const bytes = in.ahead();
    scanner::OutputFile& out = *st.scan_output;

    std::size_t pos = 0;
    std::size_t copied_from = 0;  // text copied and not yet written
    // Along a run of one byte that keeps the state, the one-byte token
    // that the walk found at its start stands at every byte up to here.
    scanner::ShortToken along_run;
    std::size_t run_last = 0;
    int run_condition = -1;
    unsigned char run_byte = 0;
    for (;;) {
        const auto condition = static_cast<unsigned>(st.start_condition);
        if (condition / 2 >= start_condition_count || pos == n) break;
        const LaneCondition& reading = model_.conditions[condition / 2];
        if (reading.tokens == nullptr) break;
        const unsigned char c = bytes[pos];
        // A run: in running text only while the copy rule copies (a hard
        // return may have left elements that text opens again first), and
        // never for the token right after "<", which the actions read as a
        // code's name.
        if (reading.in_bulk[c] && !run.code_name_next &&
            (reading.bulk != BulkKind::copied || run.fast_copy_rule() == reading.bulk_rule)) {
            const std::size_t end = run_end(st, reading, bytes, pos, n);
            if (reading.bulk == BulkKind::value) {
                run.stack.append_to_pending(std::string_view(reinterpret_cast<const char*>(bytes + pos), end - pos),
                                            n - pos);
                copied_from = end;
            }
            st.previous_char = bytes[end - 1];
            pos = end;
            continue;
        }
        if (pos + 1 == n) break;  // every token the lane takes has a byte after it at hand
        scanner::ShortToken token = reading.tokens->at(c, bytes[pos + 1]);
        if (!token.settled()) {
            if (pos <= run_last && c == run_byte && st.start_condition == run_condition) {
                token = along_run;
            } else if (const scanner::ShortToken more = later(reading, token, bytes, pos, n); more.settled()) {
                token = more;
            } else {
                const std::size_t room = n - pos < scanner::short_token_limit ? n - pos : scanner::short_token_limit;
                token = reading.tokens->longer(scan_tables, token, bytes + pos, static_cast<int>(room),
                                               reading.walks_runs);
                if (!token.settled()) break;
                // The walk from the next byte on is this one's with one
                // repeat fewer: it backs up to the same first byte while at
                // least two of the run are left.
                if (token.length == 1 && reading.repeats_state[c] && bytes[pos + 1] == c && token.rule >= 0 &&
                    static_cast<std::size_t>(token.rule) < model_.has_trailing_context.size() &&
                    !model_.has_trailing_context[static_cast<std::size_t>(token.rule)]) {
                    std::size_t end = pos + 2;
                    while (end < n && bytes[end] == c) ++end;
                    if (end - pos >= 3) {
                        along_run = token;
                        run_last = end - 2;
                        run_condition = st.start_condition;
                        run_byte = c;
                    }
                }
            }
        }
        if (copied_from < pos) out.write(reinterpret_cast<const char*>(bytes + copied_from), pos - copied_from);
        if (condition == TEXT && (token.rule == code_open || token.rule == end_code_open)) {
            pos = take_code(run, bytes, pos, n, token);
        } else if (condition == TEXT && token.length == 1 && c == '\n' &&
                   (token.rule == newline || token.rule == newlines_before_blank)) {
            // A line end between codes: its action, with nothing to set up.
            run.code_name_next = false;
            if (token.rule == newline)
                run.end_line();
            else
                run.join_lines();
            ++st.line_number;
            st.previous_char = c;
            ++pos;
        } else {
            pos = act_on_token(run, token, bytes, pos, n, [&run, condition](int rule) {
                if (condition == TEXT)
                    run.act_in_text(rule);
                else
                    run.run_action(rule);
            });
            // A record code's parameter list, which its rule in running
            // text opens, is read as a code's.
            if (condition == TEXT && st.start_condition == VALUES) pos = take_pieces(run, bytes, pos, n);
        }
        copied_from = pos;
    }
    if (copied_from < pos) out.write(reinterpret_cast<const char*>(bytes + copied_from), pos - copied_from);
    in.skip(pos);
}

}  // namespace markwell
