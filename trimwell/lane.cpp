#include "trimwell/lane.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "scanner/table_walk.h"
#include "trimwell/rule_list.h"
#include "trimwell/run_state.h"
#include "vocabulary/elements.h"

namespace trimwell {
namespace {

using scanner::ChunkMasks;
using scanner::ends_with_rule;
using scanner::next_state;

// The rules as the lane reads them, checked state by state on the tables:
// between tags every byte but "<" is a token of text; "<" opens a tag, a
// declaration, an end tag or an instruction; a start tag's name is a run
// of name bytes, its rest runs to the first ">" outside quotes; an end
// tag's name text that does not begin with "<" runs to the next ">". The
// name bytes come out of the check.
template <class State>
const char* misfit_of(const scanner::ScanTables<State>& t, scanner::ByteSet& names) {
    if (!scanner::no_rule_at_line_start(t)) return "a rule is tied to the start of a line";
    const State jam = t.jam_state;
    const State outside = scanner::begin_of(t, OUTSIDE);
    for (int c = 0; c < 256; ++c) {
        if (c == '<') continue;
        if (!ends_with_rule(t, next_state(t, outside, static_cast<unsigned char>(c)), c == '\n' ? newline : content_byte))
            return "a byte between tags is not a token of text of its own";
    }
    const State open = next_state(t, outside, '<');
    if (scanner::accepted_rule(t, open) != tag_open) return "\"<\" alone does not open a tag";
    for (int c = 0; c < 256; ++c) {
        const State s = next_state(t, open, static_cast<unsigned char>(c));
        const bool ends = c == '!'   ? ends_with_rule(t, s, declaration_open)
                          : c == '/' ? ends_with_rule(t, s, end_tag_open)
                          : c == '?' ? ends_with_rule(t, s, processing_open)
                                     : s == jam;
        if (!ends) return "\"<\" and the byte after it are not the tokens the lane takes";
    }

    // A name is a run of the bytes that begin one, and ends before any other
    // byte.
    const State tag_name = scanner::begin_of(t, TAGNAME);
    names = scanner::ByteSet::of([&](unsigned char c) {
        return scanner::accepted_rule(t, next_state(t, tag_name, c)) == start_tag_name;
    });
    if (names.empty()) return "no byte begins a start tag's name";
    std::vector<bool> in_name(static_cast<std::size_t>(t.state_count), false);
    std::vector<State> name_states;
    for (int c = 0; c < 256; ++c) {
        const State s = next_state(t, tag_name, static_cast<unsigned char>(c));
        if (names.has(static_cast<unsigned char>(c)) && !in_name[s]) {
            in_name[s] = true;
            name_states.push_back(s);
        }
    }
    while (!name_states.empty()) {
        const State s = name_states.back();
        name_states.pop_back();
        if (scanner::accepted_rule(t, s) != start_tag_name) return "a run of name bytes is not a name";
        for (int c = 0; c < 256; ++c) {
            const auto b = static_cast<unsigned char>(c);
            const State to = next_state(t, s, b);
            if (!names.has(b)) {
                if (to != jam) return "a name goes on past its last name byte";
            } else if (!in_name[to]) {
                in_name[to] = true;
                name_states.push_back(to);
            }
        }
    }
    for (const unsigned char b : {'<', '>', '"', '!', '/', '?', '\n'})
        if (names.has(b)) return "a byte of markup is a name byte";

    // The rest of a start tag: the states it passes through, outside quotes
    // and inside them, up to its ">".
    const auto stops = [&](State s) { return s == jam || scanner::has_no_transitions(t, s); };
    std::vector<bool> seen(2 * static_cast<std::size_t>(t.state_count), false);
    std::vector<std::pair<bool, State>> todo = {{false, scanner::begin_of(t, TAGREST)}};
    while (!todo.empty()) {
        const auto [quoted, s] = todo.back();
        todo.pop_back();
        for (int c = 0; c < 256; ++c) {
            const State to = next_state(t, s, static_cast<unsigned char>(c));
            if (!quoted && c == '>') {
                if (!ends_with_rule(t, to, start_tag_rest)) return "a start tag does not end at its first \">\" outside quotes";
                continue;
            }
            if (stops(to)) return "a start tag ends before its first \">\" outside quotes";
            const bool now_quoted = c == '"' ? !quoted : quoted;
            const std::size_t key = 2 * static_cast<std::size_t>(to) + (now_quoted ? 1 : 0);
            if (!seen[key]) {
                seen[key] = true;
                todo.push_back({now_quoted, to});
            }
        }
    }

    // An end tag's name text, where it does not begin with "<", is one
    // token up to the next ">", which closes the tag.
    const State end_name = scanner::begin_of(t, ENDNAME);
    if (!ends_with_rule(t, next_state(t, end_name, '>'), end_tag_close)) return "\">\" does not close an end tag";
    std::vector<bool> reached(static_cast<std::size_t>(t.state_count), false);
    std::vector<State> states;
    for (int c = 0; c < 256; ++c) {
        if (c == '<' || c == '>') continue;
        const State s = next_state(t, end_name, static_cast<unsigned char>(c));
        if (!reached[s]) {
            reached[s] = true;
            states.push_back(s);
        }
    }
    while (!states.empty()) {
        const State s = states.back();
        states.pop_back();
        if (stops(s) || scanner::accepted_rule(t, s) != end_tag_name || next_state(t, s, '>') != jam)
            return "an end tag's name text is not one token up to its \">\"";
        for (int c = 0; c < 256; ++c) {
            const State to = next_state(t, s, static_cast<unsigned char>(c));
            if (c != '>' && !reached[to]) {
                reached[to] = true;
                states.push_back(to);
            }
        }
    }

    // An instruction is a token for each byte up to its ">".
    const State instruction = scanner::begin_of(t, PROCESSING);
    for (int c = 0; c < 256; ++c) {
        if (!ends_with_rule(t, next_state(t, instruction, static_cast<unsigned char>(c)),
                            c == '>' ? processing_close : processing_byte))
            return "an instruction is not a token for each byte";
    }
    return nullptr;
}

const LaneModel& generated_model() {
    static const LaneModel model = lane_model(scan_tables);
    return model;
}

}  // namespace

template <class TableState>
LaneModel lane_model(const scanner::ScanTables<TableState>& tables) {
    LaneModel model;
    model.misfit = misfit_of(tables, model.name_bytes);
    if (model.misfit != nullptr) model.name_bytes = {};
    return model;
}

template LaneModel lane_model(const scanner::ScanTables<std::uint8_t>&);
template LaneModel lane_model(const scanner::ScanTables<std::uint16_t>&);

Lane::Lane()
    : model_(generated_model()),
      portable_(model_.name_bytes, scanner::ScanPath::portable),
      vector_(model_.name_bytes, scanner::ScanPath::vector) {}

// One pass of the lane over the bytes at hand. What it has taken and not
// yet written is a run of text (kept_from_ to kept_end_), then the start
// tags it holds; between and after those only removed elements stand. The
// pending queue is not empty only until the first text: text writes it
// first, and the lane adds to it only when it hands back.
class LanePass {
public:
    LanePass(RunState& run, scanner::IndexedBlock& block, const unsigned char* bytes, Lane::HeldTag* held)
        : run_(run), block_(block), bytes_(bytes), held_(held) {}

    int held() const { return held_count_; }

    // Text, or a tag that is kept as it stands: what is held is content now.
    void text(std::size_t from, std::size_t to) {
        if (held_count_ > 0 || !run_.pending.empty()) write_held();
        keep(from, to);
    }

    void start_tag(std::size_t start, std::size_t name_end, std::size_t end) {
        // Only the outermost element's name is counted: a name of another
        // length is none of its kind, and needs no call.
        const std::string_view name = view(start + 1, name_end);
        if (run_.outermost_open == 0 || name.size() == run_.outermost_name.size()) run_.count_start_tag(name);
        held_[held_count_++] = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(name_end),
                                static_cast<std::uint32_t>(end)};
        held_bytes_ += end - start;
    }

    // The end tag from `start` to its ">" at `close`.
    void end_tag(std::size_t start, std::size_t close) {
        const std::string_view name = view(start + 2, close);
        run_.end_name_read = true;
        // The end of the outermost element begins with its name.
        if (run_.outermost_open > 0 && name.size() >= run_.outermost_name.size() && run_.ends_outermost(name))
            --run_.outermost_open;
        if (held_count_ > 0) {
            const Lane::HeldTag& tag = held_[held_count_ - 1];
            if (view(tag.start + 1, tag.name_end) == name && !vocabulary::kept_when_empty(name)) {
                report_removal(start, view(tag.start + 1, tag.end), {}, name);
                held_bytes_ -= tag.end - tag.start;
                --held_count_;
                return;
            }
        } else if (!run_.pending.empty()) {
            const PendingTag& tag = run_.pending.newest();
            if (tag.name == name && !vocabulary::kept_when_empty(name)) {
                report_removal(start, tag.name, tag.attributes, name);
                run_.pending.drop_newest();
                return;
            }
        }
        text(start, close + 1);
    }

    // Hands back on `line`: the text is written, and the start tags still
    // held go to the pending queue, where the table loop's actions hold theirs.
    void finish(long long line) {
        write_kept();
        for (int i = 0; i < held_count_; ++i) {
            const Lane::HeldTag& tag = held_[i];
            try {
                run_.pending.push(view(tag.start + 1, tag.name_end), view(tag.name_end, tag.end), run_.output);
            } catch (const std::bad_alloc&) {
                run_.console.write("\nNo memory left.");
                run_.console.tell_at_line(line, "no memory left");
                scanner::stop_run(1);
            }
        }
        held_count_ = 0;
    }

private:
    std::string_view view(std::size_t from, std::size_t to) const {
        return {reinterpret_cast<const char*>(bytes_) + from, to - from};
    }

    void keep(std::size_t from, std::size_t to) {
        if (from == kept_end_) {
            kept_end_ = to;
            return;
        }
        write_kept();
        kept_from_ = from;
        kept_end_ = to;
    }
    void write_kept() {
        if (kept_end_ > kept_from_)
            run_.output.write(reinterpret_cast<const char*>(bytes_) + kept_from_, kept_end_ - kept_from_);
        kept_from_ = kept_end_;
    }
    void write_held() {
        if (!run_.pending.empty()) run_.pending.write_all(run_.output);
        if (held_count_ > 0) {
            // Mostly the tags follow the text and one another: their bytes
            // fill the span from the first to the last.
            const Lane::HeldTag& first = held_[0];
            const Lane::HeldTag& last = held_[held_count_ - 1];
            if (first.start == kept_end_ && last.end - first.start == held_bytes_) {
                kept_end_ = last.end;
            } else {
                for (int i = 0; i < held_count_; ++i) keep(held_[i].start, held_[i].end);
            }
        }
        held_count_ = 0;
        held_bytes_ = 0;
    }

    // The line is that of the end tag's name, which begins on the line of
    // its "<".
    void report_removal(std::size_t end_tag, std::string_view tag, std::string_view attributes,
                        std::string_view name) {
        ++run_.removed_count;
        scanner::OutputFile& errors = run_.errors;
        errors.write("Line ");
        errors.write_decimal(block_.line_at(end_tag));
        errors.write(" - <");
        errors.write(tag);
        errors.write(attributes);
        errors.write("</");
        errors.write(name);
        errors.write(">\n");
    }

    RunState& run_;
    scanner::IndexedBlock& block_;
    const unsigned char* const bytes_;
    Lane::HeldTag* const held_;
    int held_count_ = 0;
    std::size_t held_bytes_ = 0;  // of the tags held
    std::size_t kept_from_ = 0;
    std::size_t kept_end_ = 0;
};

void Lane::take_tokens(RunState& run) {
    scanner::ScannerState& st = run.scanner;
    if (st.start_condition != OUTSIDE || model_.misfit != nullptr) return;
    scanner::InputFile& in = *st.scan_input;
    const std::size_t n = in.ahead_count();
    // A lone carriage return is a line end that the line-feed masks miss.
    if (n == 0 || in.lone_carriage_returns()) return;
    const unsigned char* const bytes = in.ahead();
    scanner::IndexedBlock block(st.scan_path == scanner::ScanPath::vector ? vector_ : portable_, bytes, n,
                                st.line_number);
    LanePass pass(run, block, bytes, held_);
    // With the counter shown, each line feed of the text is a stop of its own.
    const bool counter = !run.console.silent;
    const auto limit = static_cast<std::size_t>(st.token_limit);
    std::size_t pos = 0;  // where the next token begins
    for (;;) {
        const auto stops = [counter](const ChunkMasks& m, std::uint64_t) {
            return counter ? m.lt | m.newline : m.lt;
        };
        std::size_t i = block.in_chunk(stops(block.masks(), 0), pos, n);
        if (i == scanner::IndexedBlock::none) i = block.find(pos, n, stops);
        if (i > pos) pass.text(pos, i);
        pos = i;
        if (i == n) break;
        if (bytes[i] == '\n') {
            scanner::show_progress(run.console, block.line_at(i));
            pass.text(i, i + 1);
            pos = i + 1;
            continue;
        }
        if (i + 1 == n) break;
        const unsigned char after = bytes[i + 1];
        if (after == '!') {
            pass.text(i, i + 2);
            pos = i + 2;
            continue;
        }
        if (after == '?') {
            // Its line feeds would each show on the counter.
            if (counter) break;
            const std::size_t close = block.next<&ChunkMasks::gt>(i + 2, n);
            if (close == n) break;
            pass.text(i, close + 1);
            pos = close + 1;
            continue;
        }
        if (after == '/') {
            // "</>", and a name text that begins with "<", are the rules' to
            // read; a name text of `limit` bytes or more overflows.
            const std::size_t from = i + 2;
            if (from == n || bytes[from] == '<' || bytes[from] == '>') break;
            const std::size_t to = std::min(n, from + limit);
            const std::size_t close = block.next<&ChunkMasks::gt>(from, to);
            if (close == to) break;
            pass.end_tag(i, close);
            pos = close + 1;
            continue;
        }
        // A start tag: a name shorter than the limit, the rest up to and
        // including its ">" no longer than it.
        const std::size_t name_to = std::min(n, i + 1 + limit);
        const std::size_t name_end = block.next_not<&ChunkMasks::name>(i + 1, name_to);
        if (name_end == i + 1 || name_end == name_to) break;
        const std::size_t rest_to = std::min(n, name_end + limit);
        const std::size_t close = block.next_unquoted_gt(name_end, rest_to);
        if (close == rest_to) break;
        // A full queue writes its oldest tag, with a diagnostic: the rules'.
        if (run.pending.size() + pass.held() == PendingQueue::capacity) break;
        pass.start_tag(i, name_end, close + 1);
        pos = close + 1;
    }
    const long long line = block.line_at(pos);
    pass.finish(line);
    if (pos == 0) return;
    st.line_number = line;
    st.previous_char = bytes[pos - 1];
    in.skip(pos);
}

}  // namespace trimwell
