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
};
constexpr Reading readings[] = {
    {TEXT, text_byte, BulkKind::copied},
    {CODE, -1, BulkKind::none},
    {ENDCODE, -1, BulkKind::none},
    {VALUES, value_byte, BulkKind::value},
    {QUOTED, quoted_byte, BulkKind::value},
};

// A byte that a run may hold: one token of the run's rule, whose action
// for it only copies it or adds it to the value: no line end (its line is
// counted), no NUL (text that writes nothing), no control character (it is
// reported).
bool runs_in_bulk(const scanner::ShortToken& token, int rule, unsigned char c) {
    return token.settled() && token.rule == rule && token.length == 1 && c != '\n' && c != '\r' && c != '\0' &&
           !is_control_character(c);
}

template <class State>
const char* misfit_of(const scanner::ScanTables<State>& t, const LaneModel& model) {
    if (!scanner::no_rule_at_line_start(t)) return "a rule is tied to the start of a line";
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
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            c.in_bulk[b] = r.bulk != BulkKind::none && runs_in_bulk(c.tokens->first(byte), r.bulk_rule, byte);
        }
        c.bulk_stops = scanner::StopRanges::of([&c](int b) { return !c.in_bulk[b]; });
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
            // Most runs are short (a value, a word between codes): their
            // first bytes one by one, the rest of a long one many at a time.
            const std::size_t first_end = n - pos < 16 ? n : pos + 16;
            std::size_t end = pos + 1;
            while (end < first_end && reading.in_bulk[bytes[end]]) ++end;
            if (end == first_end && end < n)
                end += scanner::find_stop(st.scan_path, bytes + end, n - end, reading.bulk_stops,
                                          [&reading](unsigned char b) { return !reading.in_bulk[b]; });
            if (reading.bulk == BulkKind::value) {
                run.stack.append_to_pending(std::string_view(reinterpret_cast<const char*>(bytes + pos), end - pos));
                copied_from = end;
            }
            st.previous_char = bytes[end - 1];
            pos = end;
            continue;
        }
        if (pos + 1 == n) break;  // every token the lane takes has a byte after it at hand
        scanner::ShortToken token = reading.tokens->at(c, bytes[pos + 1]);
        if (!token.settled()) {
            const std::size_t room = n - pos < scanner::short_token_limit ? n - pos : scanner::short_token_limit;
            token = reading.tokens->longer(scan_tables, token, bytes + pos, static_cast<int>(room));
            if (!token.settled()) break;
        }
        if (copied_from < pos) out.write(reinterpret_cast<const char*>(bytes + copied_from), pos - copied_from);
        const std::size_t length = token.length;
        if (token.rule == scanner::ShortToken::no_rule_matches) {
            out.put(static_cast<char>(c));
        } else {
            // The action sees the token as the table loop gives it: NUL
            // terminated in place.
            st.token_length = static_cast<int>(length);
            const unsigned char held = bytes[pos + length];
            bytes[pos + length] = '\0';
            st.token_text = reinterpret_cast<const char*>(bytes + pos);
            run.run_action(token.rule);
            bytes[pos + length] = held;
            st.token_length = 0;
        }
        st.line_number += scanner::count_newlines(bytes + pos, length);
        st.previous_char = bytes[pos + length - 1];
        pos += length;
        copied_from = pos;
    }
    if (copied_from < pos) out.write(reinterpret_cast<const char*>(bytes + copied_from), pos - copied_from);
    in.skip(pos);
}

}  // namespace markwell
