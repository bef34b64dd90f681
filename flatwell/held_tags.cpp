#include "flatwell/held_tags.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "flatwell/actions.h"
#include "flatwell/rule_rows.h"
#include "flatwell/run_state.h"
#include "flatwell/write_code.h"
#include "flatwell/write_parameter.h"
#include "vocabulary/escapes.h"

namespace flatwell {

HeldTags::HeldTags() {
    text.reserve(text_capacity + 2 * token_limit);
    names.reserve(text_capacity);
    kept.reserve(text_capacity);
    code_text.open_memory(&text);
}

void FieldNames::set(int slot, std::string_view name) {
    const std::size_t n = std::min(name.size(), longest);
    std::memcpy(text[slot], name.data(), n);
    length[slot] = static_cast<std::uint16_t>(n);
    given[slot] = name.size() < longest;  // one cut to this is named by its end tag read
}

namespace {

using vocabulary::Kind;

Kind kind_of(std::size_t element) { return vocabulary::elements[element].kind; }

// What a token of running text is to the tags held before it.
enum class Role : std::uint8_t {
    tag,           // a tag of an element that markwell nests: held
    content,       // text, or a code that markwell writes as text: what a hard return closed opens before it
    transparent,   // written where it stands, before any re-opening: comments, kept codes, tab stops
    line_end,      // a line end, or a line break code after a re-opening
    frame,         // the document's frame and the level nesting, which no code gives
    document_end,  // the document's end: markwell ends everything
};

constexpr bool nested_empty(std::string_view name) {
    for (const std::string_view n : {"GR", "LV", "VI", "TT", "RE", "FI", "SD"})
        if (name == n) return true;
    return false;
}

// The elements that markwell opens through its model of nesting.
constexpr bool nested(const vocabulary::Element& e) {
    switch (e.kind) {
        case Kind::document: return false;
        case Kind::empty: return nested_empty(e.name);
        case Kind::container: return std::string_view(e.name) != "TSGROUP";
        default: return true;
    }
}

constexpr Role role_of_content_rule(int rule) {
    switch (rule) {
        case other_character:
        case tab_character:
        case less_than_entity:
        case ampersand_entity:
        case byte_number_start:
        case control_character:
        case group_tag:
        case mark_tag: return Role::content;
        case newline: return Role::line_end;
        case document_end: return Role::document_end;
        case doctype_line:
        case document_start:
        case level_end:
        case level_start_collapsed:
        case record_start_with_attributes: return Role::frame;
        default: break;
    }
    for (const rule_rows::Row& row : rule_rows::rows)
        if (row.rule.number.number == rule && row.reads_tag && nested(*row.element)) return Role::tag;
    return Role::transparent;
}

constexpr auto content_roles = [] {
    std::array<Role, rule_count> roles{};
    for (int r = 0; r < rule_count; ++r) roles[static_cast<std::size_t>(r)] = role_of_content_rule(r);
    return roles;
}();

// The value a rule's tag stands for, where its row names one.
constexpr auto fixed_values = [] {
    std::array<std::string_view, rule_count> values{};
    for (const rule_rows::Row& row : rule_rows::rows)
        if (row.reads_tag) values[static_cast<std::size_t>(row.rule.number.number)] = row.value;
    return values;
}();

// The element a tag names: of a rule that reads the end tags of a group
// (the links'), the one it read.
// Most elements have names of two letters: those found by one look-up.
constexpr auto by_two_letters = [] {
    std::array<std::uint8_t, 26 * 26> table{};
    table.fill(static_cast<std::uint8_t>(vocabulary::element_count));
    for (std::size_t i = 0; i < vocabulary::element_count; ++i) {
        const std::string_view name = vocabulary::elements[i].name;
        if (name.size() == 2) table[static_cast<std::size_t>((name[0] - 'A') * 26 + (name[1] - 'A'))] = static_cast<std::uint8_t>(i);
    }
    return table;
}();

// The names of the elements and of their attributes, their lengths known.
constexpr auto element_names = [] {
    std::array<std::string_view, vocabulary::element_count> names{};
    for (std::size_t i = 0; i < vocabulary::element_count; ++i) names[i] = vocabulary::elements[i].name;
    return names;
}();
constexpr auto attribute_names = [] {
    std::array<std::array<std::string_view, CodeValues::capacity>, vocabulary::element_count> names{};
    for (std::size_t i = 0; i < vocabulary::element_count; ++i)
        for (std::size_t a = 0; a < vocabulary::elements[i].attributes.size(); ++a)
            names[i][a] = vocabulary::elements[i].attributes[a].name;
    return names;
}();

std::size_t element_named(std::string_view name) {
    if (name.size() == 2) return by_two_letters[static_cast<std::size_t>((name[0] - 'A') * 26 + (name[1] - 'A'))];
    for (std::size_t i = 0; i < vocabulary::element_count; ++i)
        if (element_names[i] == name) return i;
    return vocabulary::element_count;
}

std::uint8_t element_of_tag(std::string_view token, std::uint8_t of_rule) {
    std::size_t at = token.find('<');
    if (at == std::string_view::npos) return of_rule;
    at += token.substr(at + 1, 1) == "/" ? 2 : 1;
    std::size_t end = at;
    while (end < token.size() && token[end] >= 'A' && token[end] <= 'Z') ++end;
    const std::string_view name = token.substr(at, end - at);
    const std::size_t e = element_named(name);
    return e < vocabulary::element_count ? static_cast<std::uint8_t>(e) : of_rule;
}

bool starts_with_attributes(int rule) {
    const TagKind k = tag_kind(rule);
    return k == TagKind::container_attributes || k == TagKind::empty_attributes || rule == level_start;
}

// The slot of an attribute of `element` by its name; -1 for none. The
// attributes of a start tag come in their order: the one after the last
// is looked at first.
int slot_of_attribute(std::size_t element, std::string_view name, int next = 0) {
    const auto& names = attribute_names[element];
    const int count = static_cast<int>(vocabulary::elements[element].attributes.size());
    if (next >= 0 && next < count && names[static_cast<std::size_t>(next)] == name) return next;
    for (int i = 0; i < count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void put_value(ReadTag& tag, int slot, std::uint64_t print) { tag.values.set(slot, print); }

// The attributes that stand whole in a tag's token: NAME="value".
void read_attributes(ReadTag& tag, std::string_view token) {
    std::size_t at = 0;
    while (true) {
        const std::size_t equals = token.find("=\"", at);
        if (equals == std::string_view::npos) return;
        const std::size_t close = token.find('"', equals + 2);
        if (close == std::string_view::npos) return;
        std::size_t name_start = equals;
        while (name_start > 0 && token[name_start - 1] >= 'A' && token[name_start - 1] <= 'Z') --name_start;
        put_value(tag, slot_of_attribute(tag.element, token.substr(name_start, equals - name_start)),
                  print_of_value(token.substr(equals + 2, close - equals - 2)));
        at = close + 1;
    }
}

// A print grown byte by byte, as print_of_value gives it whole.
std::uint64_t grow_print(std::uint64_t h, std::string_view bytes) {
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}
constexpr std::uint64_t print_start = 14695981039346656037ull;

void begin_value(HeldTags& held, std::string_view bytes) {
    held.in_value = true;
    held.value_print = grow_print(print_start, bytes);
}

void end_value(HeldTags& held) {
    if (!held.in_value) return;
    held.in_value = false;
    std::uint64_t p = held.value_print;
    if (p == print_start) p = 0;  // empty
    else if (p == 0) p = 1;
    put_value(held.tags[held.count - 1], held.slot, p);
    ++held.slot;
}

constexpr std::size_t field = vocabulary::index_of("FD");
constexpr Entry cell_entry = vocabulary::entry_of("CE");
constexpr Entry table_entry = vocabulary::entry_of("TA");

// No field was open for the end tag to end.
constexpr std::uint32_t no_name = 0xffffffff;

void finish_tag(RunState& run) {
    HeldTags& held = run.held;
    if (!held.reading && run.scanner.scan_output != &held.code_text) return;
    end_value(held);
    held.reading = false;
    held.code_text.flush();
    held.to[held.count - 1] = static_cast<std::uint32_t>(held.text.size());
    run.scanner.scan_output = held.output;
}

std::string_view code_text_of(const HeldTags& held, int i) {
    return std::string_view(held.text).substr(held.from[i], held.to[i] - held.from[i]);
}

// The end code of an element open in the shadow; a field's names the field
// that the end tag `tag` read ended.
void write_end_code(RunState& run, Entry e, int tag) {
    const vocabulary::Element& element = vocabulary::elements[e.element];
    if (element.end_form == vocabulary::EndForm::field_end) {
        const HeldTags& held = run.held;
        // An end tag with no field open has no name to give: kept as it is.
        // The field the code ends is named by its own code, where the
        // flat file has one; else by the end tag read.
        const bool named_by_tag = held.as_read && tag >= 0 && held.rules[tag] == field_end && held.name_from[tag] != no_name;
        if (!named_by_tag && e.instance < Shadow::field_slots && run.names_by_slot.given[e.instance]) {
            run.write(element.end_code);
            write_parameter(run.out(), run.names_by_slot.of(e.instance), Quoting::always);
            return run.out().put(vocabulary::code_form::close);
        }
        const bool read = tag >= 0 && held.rules[tag] == field_end;
        if (read && held.name_from[tag] == no_name) return run.write(codes_of(field_end).end_tag.view());
        const std::string_view name =
            read ? std::string_view(held.names).substr(held.name_from[tag], held.name_to[tag] - held.name_from[tag])
                 : run.names_by_slot.of(e.instance);
        run.write(element.end_code);
        write_parameter(run.out(), name, Quoting::always);
        return run.out().put(vocabulary::code_form::close);
    }
    if (element.end_form == vocabulary::EndForm::link_end) {
        // A link's own end code ends that link alone.
        run.write(vocabulary::code_form::end_open);
        run.write(rule_rows::code_of(element));
        return run.out().put(vocabulary::code_form::close);
    }
    run.write(element.end_code);
}

// An on/off format switched to a value that no tag read gives: <IT->.
void write_switched_code(RunState& run, const Code& code) {
    using namespace vocabulary::code_form;
    const vocabulary::Element& e = vocabulary::elements[code.entry.element];
    if (e.kind != Kind::on_off_format) return;
    const auto& values = e.attributes[0].values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (print_of_value(values[i]) != code.values.prints[0]) continue;
        run.out().put(open);
        run.write(rule_rows::code_of(e));
        if (i == 2) run.write(doubled);
        run.out().put(i == 1 ? switched_off : switched_on);
        return run.out().put(close);
    }
}

// markwell reports a table left open at a record code or at the end of the
// document: its end code comes first, one for each table open, and the end
// code of each window open in a table, which a table's end cannot reach
// past. Each ends the innermost and what stands in it, as the record or
// the end would have, in the same order.
void end_tables_left_open(RunState& run) {
    // Ended by a code written since the shadow last took the codes in.
    if (run.tables_written == 0) return;
    const NestingModel& m = run.shadow.model();
    int lowest = 0;
    for (int p = m.depth(); p >= 1; --p)
        if (m.at(p) == table_entry) lowest = p;
    for (int p = m.depth(); p >= lowest && lowest > 0; --p) {
        const vocabulary::Element& e = vocabulary::elements[m.at(p).element];
        if (m.at(p) == table_entry || NestingModel::is_window(m.at(p))) run.write(e.end_code);
    }
    run.tables_written = 0;
}

// The exporter ends every cell but a row's last with its end code, though
// the next cell's code ends it too: the codes written tell where a cell's
// code follows another's in the same row.
void note_table_code(RunState& run, const Code& code, bool own_text) {
    if (code.kind == Code::Kind::record) run.tables_written = 0;
    if (!NestingModel::is_table_part(code.entry)) return;
    const bool start = own_text && (code.kind == Code::Kind::with_values || code.kind == Code::Kind::plain);
    const bool end = !own_text && code.kind == Code::Kind::end;
    int& n = run.tables_written;
    if (code.entry == table_entry) {
        if (start && n < RunState::tables_written_capacity) run.cell_written[n++] = false;
        if (end && n > 0) --n;
        return;
    }
    if (n == 0 || !(start || end)) return;
    bool& cell = run.cell_written[n - 1];
    if (start && code.entry == cell_entry && cell) run.write(vocabulary::element("CE").end_code);
    cell = start && code.entry == cell_entry;
}

// The code's text alone; the shadow is fed apart.
void write_code_text(RunState& run, const Code& code) {
    HeldTags& held = run.held;
    const bool own_text = code.tag >= 0 && held.tags[code.tag].kind == ReadTag::Kind::start &&
                          code.kind != Code::Kind::hard_return && code.kind != Code::Kind::nothing;
    if (code.kind == Code::Kind::record) end_tables_left_open(run);
    note_table_code(run, code, own_text);
    if (own_text) {
        run.write(code_text_of(held, code.tag));
        if (code.entry.element == field && code.entry.instance < Shadow::field_slots)
            run.names_by_slot.set(code.entry.instance, std::string_view(held.names).substr(
                                                           held.name_from[code.tag],
                                                           held.name_to[code.tag] - held.name_from[code.tag]));
    } else {
        switch (code.kind) {
            case Code::Kind::end:
                write_end_code(run, code.entry, code.tag);
                // The paragraph after a table begins a line.
                if (code.entry == table_entry) run.write("\n");
                break;
            case Code::Kind::hard_return: write_hard_return(run); break;
            case Code::Kind::header_end:
            case Code::Kind::window_end: run.write(vocabulary::elements[code.entry.element].end_code); break;
            case Code::Kind::end_link: run.write(codes_of(window_link_end).end); break;
            case Code::Kind::link_text: run.write(codes_of(window_link).alone.view()); break;
            case Code::Kind::plain: run.write(codes_of(header_start).alone.view()); break;
            case Code::Kind::with_values: write_switched_code(run, code); break;
            case Code::Kind::window:
            case Code::Kind::record:
            case Code::Kind::link:
            case Code::Kind::nothing: break;
        }
    }
}

// False where markwell would drop the code or it ends nothing.
template <typename Sink>
bool write_code(RunState& run, const Code& code, Sink& sink) {
    write_code_text(run, code);
    return Inverse::feed(run.shadow, code, sink);
}

void write_code(RunState& run, const Code& code) {
    Discard discard;
    write_code(run, code, discard);
}

// Settles what is held before a token that follows it: the codes the
// inverse gives, or where it gives none, each tag's own code but for those
// that markwell's own doing already gives.
// Before everything ends (a record's start, the document's end), the end
// tags are markwell's closing of everything, but for a header's or footer's
// end: its end code stands where the flat file had it, with the end codes
// before it. The tags up to it, where there is one.
int written_before_everything_ends(const RunState& run, Inverse::Completion completion) {
    const HeldTags& held = run.held;
    int ends_at = completion == Inverse::Completion::end_of_document ? held.count : -1;
    for (int i = 0; i < held.count && ends_at < 0; ++i)
        if (held.tags[i].kind == ReadTag::Kind::start && facts_of(held.rules[i]).starts_record) ends_at = i;
    if (ends_at < 0 || run.shadow.model().window_open()) return 0;
    int through = 0;
    for (int i = 0; i < ends_at; ++i) {
        if (held.tags[i].kind == ReadTag::Kind::start) return 0;
        // A table's end too: markwell would report a table left open.
        if (facts_of(held.rules[i]).ends_header_or_footer || held.rules[i] == table_end) through = i + 1;
    }
    return through;
}

int end_tags_before_everything_ends(const RunState& run, Inverse::Completion completion) {
    const HeldTags& held = run.held;
    if (completion == Inverse::Completion::end_of_document) return held.count;
    for (int i = 0; i < held.count; ++i)
        if (held.tags[i].kind == ReadTag::Kind::start) return i;
    return held.count;
}

// Where `tag` stands among the tags predicted from `from` on, written or
// waiting; -1 where it does not.
int predicted_tag(const TrimmedTags<PredictedTags>& predicted, int from, const ReadTag& tag) {
    const PredictedTags& p = predicted.sink();
    const bool end = tag.kind == ReadTag::Kind::end;
    for (int j = from; j < p.count + predicted.waiting(); ++j) {
        const bool waiting = j >= p.count;
        const std::uint8_t element = waiting ? predicted.waiting_entry(j - p.count).element : p.tags[j].element;
        if (element == tag.element && end == (!waiting && p.tags[j].end)) return j;
    }
    return -1;
}

// `solved`: the inverse's last solve was of these tags before this
// completion, on the shadow as it stands.
void settle(RunState& run, Inverse::Completion completion, bool solved_already = false) {
    HeldTags& held = run.held;
    finish_tag(run);
    // Tables that ended with what held them (a window, a header) leave no
    // codes to count.
    if (run.shadow.model().highest_position(table_entry) == 0) run.tables_written = 0;
    // What a hard return closed may wait to open again with nothing held:
    // the flat file ended it before this content.
    if (held.count == 0 && !(completion == Inverse::Completion::content && run.shadow.model().reopen_pending()))
        return;
    const std::span<const ReadTag> all(held.tags, static_cast<std::size_t>(held.count));
    const int through = written_before_everything_ends(run, completion);
    if (through > 0) held.in_step = false;
    for (int i = 0; i < through; ++i) {
        const Code c = Inverse::as_read(run.shadow, all, i);
        // The table's end ends its last row and cell.
        if (NestingModel::is_table_part(c.entry) && !(c.entry == table_entry)) continue;
        if (c.entry == table_entry ? run.shadow.model().table_position() > 0
                                   : run.shadow.model().open_position(c.entry) > 0)
            write_code(run, c);
    }
    // The end tags after it close what its end code ended already.
    const int first = through > 0 ? end_tags_before_everything_ends(run, completion) : 0;
    const std::span<const ReadTag> tags = all.subspan(static_cast<std::size_t>(first));
    const bool solved = solved_already && through == 0 ? run.inverse.solved() : run.inverse.solve(run.shadow, tags, completion);
    if (solved) {
        // Where the inverse fed a shadow of its own with the codes, that
        // one is taken, instead of feeding them again.
        const Shadow* fed = run.inverse.shadow_after_codes();
        for (Code c : run.inverse.codes()) {
            if (c.tag >= 0) c.tag = static_cast<std::int8_t>(c.tag + first);
            if (fed != nullptr)
                write_code_text(run, c);
            else
                write_code(run, c);
        }
        if (fed != nullptr) run.shadow.assign(*fed);
        // A start tag that markwell opened again itself, with a line end
        // after it that its layout took: that line end is content, and
        // what opened it again a line break code.
        const int last = held.count - 1;
        if (completion == Inverse::Completion::content && last >= first && held.newline_after[last] &&
            held.tags[last].kind == ReadTag::Kind::start) {
            bool own = false;
            for (const Code& c : run.inverse.codes()) own = own || c.tag + first == last;
            if (!own) run.write(vocabulary::line_break.flat_file);
        }
    } else {
        // Each tag's own code, but for the tags that the codes before it
        // give already.
        TrimmedTags<PredictedTags> predicted;
        int given = 0;  // the predicted tags that stand for tags read
        // The end tags right before a record's start tag are the record
        // code's ending of everything.
        // The end tags right before a record's start tag, or before the end
        // tag of the record open, are the record code's ending of everything.
        bool ended_by_record[HeldTags::capacity] = {};
        const bool record_open = run.shadow.model().depth() > 0 &&
                                 (kind_of(run.shadow.model().at(1).element) == Kind::record ||
                                  kind_of(run.shadow.model().at(1).element) == Kind::level);
        for (int i = held.count - 1, ends = 0; i >= first; --i) {
            const ReadTag& tag = all[static_cast<std::size_t>(i)];
            const Kind k = kind_of(tag.element);
            if (tag.kind == ReadTag::Kind::start) {
                ends = facts_of(held.rules[i]).starts_record ? 1 : 0;
            } else if (k == Kind::record && record_open) {
                ends = 1;
            } else if (ends > 0 && k != Kind::header_footer) {
                ended_by_record[i] = true;
            } else {
                ends = 0;
            }
        }
        held.as_read = true;
        held.in_step = false;
        for (int i = first; i < held.count; ++i) {
            const ReadTag& tag = all[static_cast<std::size_t>(i)];
            if (ended_by_record[i]) continue;
            if (const int at = predicted_tag(predicted, given, tag); at >= 0) {
                given = at + 1;
                continue;
            }
            const Code c = Inverse::as_read(run.shadow, all, i);
            // An end code of what markwell has not open would end nothing;
            // and where markwell holds no more instances open than the
            // document still does after the tag (it opens a format that is
            // on once), it would end one that the document keeps.
            if (tag.kind == ReadTag::Kind::end) {
                const NestingModel& m = run.shadow.model();
                int open = 0;
                for (int p = m.depth(); p >= 1; --p) open += m.at(p).element == tag.element ? 1 : 0;
                if (!m.highest_in_current_text([&](Entry e) { return e.element == tag.element; }) ||
                    open <= held.open_after[i])
                    continue;
            }
            write_code(run, c, predicted);
            // The tag its code gave.
            if (const int at = predicted_tag(predicted, given, tag); at >= 0) given = at + 1;
        }
        held.as_read = false;
    }
    held.count = 0;
    held.text.clear();
    held.names.clear();
}

void hold(RunState& run, int rule) {
    HeldTags& held = run.held;
    if (held.count == HeldTags::capacity || held.text.size() > HeldTags::text_capacity)
        settle(run, Inverse::Completion::nothing);
    const int i = held.count++;
    ReadTag& tag = held.tags[i];
    tag = {};
    tag.element = element_of_tag(run.token(), facts_of(rule).element);
    tag.kind = tag_kind(rule) == TagKind::end || facts_of(rule).ends_text_block ? ReadTag::Kind::end
                                                                               : ReadTag::Kind::start;
    held.rules[i] = rule;
    held.newline_after[i] = run.token().ends_with('\n');
    // The instances of the element the document holds open after the tag.
    std::uint16_t& open = held.open_in_document[tag.element];
    if (tag.kind == ReadTag::Kind::start && vocabulary::has_end_tag(kind_of(tag.element)) && open < 0xffff)
        ++open;
    else if (tag.kind == ReadTag::Kind::end && open > 0)
        --open;
    held.open_after[i] = open;
    held.slot = 0;
    held.in_value = false;
    held.name_from[i] = held.name_to[i] = static_cast<std::uint32_t>(held.names.size());
    if (tag.kind == ReadTag::Kind::end) {
        held.from[i] = held.to[i] = 0;
        // The name of the field it ends, as the document nests them.
        if (rule == field_end && !run.field_names.empty()) {
            held.names.append(run.field_names.top());
            held.name_to[i] = static_cast<std::uint32_t>(held.names.size());
            run.field_names.pop();
        } else {
            held.name_from[i] = no_name;
        }
        return;
    }
    if (const std::string_view fixed = fixed_values[static_cast<std::size_t>(rule)]; !fixed.empty())
        put_value(tag, 0, print_of_value(fixed));
    else
        read_attributes(tag, run.token());
    // The code its action writes waits with it.
    held.code_text.flush();
    held.from[i] = static_cast<std::uint32_t>(held.text.size());
    held.output = run.scanner.scan_output;
    run.scanner.scan_output = &held.code_text;
    held.reading = starts_with_attributes(rule) || tag_kind(rule) == TagKind::container_attributes;
    act(run, rule);
    if (!held.reading) finish_tag(run);
}

// What the actions write goes to the text held, from where it stands now.
std::size_t hold_output(RunState& run) {
    HeldTags& held = run.held;
    held.code_text.flush();
    held.output = run.scanner.scan_output;
    run.scanner.scan_output = &held.code_text;
    return held.text.size();
}

// The text held from `from` on is taken out, into `into`; the actions
// write where they wrote before.
void release_output(RunState& run, std::size_t from, std::string& into) {
    HeldTags& held = run.held;
    held.code_text.flush();
    run.scanner.scan_output = held.output;
    into.append(held.text, from);
    held.text.resize(from);
}

// A kept code waits for its end with the tags held.
void begin_kept_code(RunState& run) {
    HeldTags& held = run.held;
    held.keeping = true;
    held.kept_from = hold_output(run);
    act(run, kept_code_start);
}

void end_kept_code(RunState& run) {
    HeldTags& held = run.held;
    held.keeping = false;
    held.kept.clear();
    release_output(run, held.kept_from, held.kept);
}

// markwell opens again what a hard return closed before a kept end code
// and a link end that ended nothing, as before content; before a code it
// does not know, not.
void finish_kept_code(RunState& run) {
    HeldTags& held = run.held;
    end_kept_code(run);
    const std::string_view code = std::string_view(held.kept).substr(1);
    const bool opens_again = code.starts_with("/") || code == "EL";
    settle(run, opens_again ? Inverse::Completion::content : Inverse::Completion::nothing);
    if (opens_again) {
        Discard discard;
        run.shadow.content(discard);
    }
    run.write(held.kept);
}

// A token of a start tag's attribute list.
void read_attribute_token(RunState& run, int rule) {
    HeldTags& held = run.held;
    const std::string_view token = run.token();
    switch (rule) {
        case attribute_name:
            end_value(held);
            held.slot = slot_of_attribute(held.tags[held.count - 1].element, token.substr(0, token.size() - 1),
                                          held.slot);
            break;
        case quoted_value: begin_value(held, token.substr(1)); break;
        case attribute_value:
            if (held.in_value)
                held.value_print = grow_print(held.value_print, token);
            else
                begin_value(held, token);
            break;
        case value_close:
        case value_separator: end_value(held); break;
        default: break;
    }
    act(run, rule);
    if (rule == attribute_list_end) finish_tag(run);
}

void begin_deferring(RunState& run) {
    HeldTags& held = run.held;
    held.deferring = true;
    held.deferred_from = hold_output(run);
}

void end_deferring(RunState& run) {
    HeldTags& held = run.held;
    held.deferring = false;
    release_output(run, held.deferred_from, held.deferred);
}

void write_deferred(RunState& run) {
    HeldTags& held = run.held;
    if (held.deferring) end_deferring(run);
    if (held.deferred.empty()) return;
    run.write(held.deferred);
    held.deferred.clear();
}

#if !defined(NDEBUG) || defined(FLATWELL_CHECK_INVERSE)
constexpr bool checks_inverse = true;
#else
constexpr bool checks_inverse = false;
#endif

// The elements that both the shadow and the tags read hold open, counted
// alike: those markwell nests, but for the record's and the level's frame.
constexpr auto compared_elements = [] {
    std::array<bool, vocabulary::element_count> compared{};
    for (std::size_t i = 0; i < vocabulary::element_count; ++i) {
        const vocabulary::Element& e = vocabulary::elements[i];
        compared[i] = nested(e) && vocabulary::has_end_tag(e.kind) && e.kind != Kind::record && e.kind != Kind::level;
    }
    return compared;
}();

// The first element that the shadow holds open a different number of
// times than the document does; element_count where there is none.
std::size_t first_parted_element(const RunState& run, int& in_shadow) {
    std::uint16_t open[vocabulary::element_count] = {};
    const NestingModel& m = run.shadow.model();
    for (int p = m.depth(); p >= 1; --p) ++open[m.at(p).element];
    for (std::size_t i = 0; i < vocabulary::element_count; ++i)
        if (compared_elements[i] && open[i] != run.held.open_in_document[i]) {
            in_shadow = open[i];
            return i;
        }
    return vocabulary::element_count;
}

// At content, what the inverse gave is what markwell will have written:
// the elements open in the shadow are those the document holds open. Where
// tags were written as read, the two may part; they are held to it again
// once they agree.
void check_inverse_at_content(RunState& run) {
    if constexpr (checks_inverse) {
        int in_shadow = 0;
        const std::size_t parted = first_parted_element(run, in_shadow);
        const bool agree = parted == vocabulary::element_count;
        if (run.held.in_step && !agree) {
            std::fprintf(stderr,
                         "flatwell: the shadow of markwell's nesting parted from the document at line %lld: "
                         "%s open %d times, in the document %d\n",
                         run.scanner.line_number, vocabulary::elements[parted].name, in_shadow,
                         run.held.open_in_document[parted]);
            std::abort();
        }
        run.held.in_step = agree;
    }
}

void write_line_end_after_block(RunState& run) {
    if (!run.held.line_end_after_block) return;
    run.held.line_end_after_block = false;
    run.write("\n");
}

}  // namespace

void take_token(RunState& run, int rule) {
    HeldTags& held = run.held;
    // Only the next byte number, right after this one's end, can follow a
    // byte by its number with nothing between them. While one waits, no
    // token takes the fast lanes, so every one comes here.
    if (run.lead_byte != 0 && rule != byte_number_end && rule != byte_number_start && rule != byte_number)
        run.lead_byte = 0;
    if (run.scanner.start_condition != CONTENT) {
        if (held.reading) return read_attribute_token(run, rule);
        if (held.keeping && rule == processing_end) {
            finish_kept_code(run);
            return act(run, rule);
        }
        return act(run, rule);
    }
    // Text that is only copied: exactly what the fast copy does with it.
    if (rule == other_character && text_is_only_copied(run)) return run.out().put(run.scanner.token_text[0]);
    // A tag cut short: what was read of it is its code.
    if (held.reading) finish_tag(run);
    // Tab stops while tags are held wait with them.
    if (held.deferring) {
        if (rule == tab_stop || rule == tab_group_end) {
            act(run, rule);
            if (rule == tab_group_end) end_deferring(run);
            return;
        }
        // Anything else among them: what waits is settled first.
        end_deferring(run);
        settle(run, Inverse::Completion::nothing);
        write_deferred(run);
    }
    if (rule == tab_group_start && held.count > 0) {
        begin_deferring(run);
        return act(run, rule);
    }
    if (!held.deferred.empty()) {
        const Role r = content_roles[static_cast<std::size_t>(rule)];
        Discard none;
        if (r == Role::content) {
            settle(run, Inverse::Completion::content);
            run.shadow.content(none);
            check_inverse_at_content(run);
            write_deferred(run);
            return act(run, rule);
        }
        if (r == Role::document_end) {
            settle(run, Inverse::Completion::end_of_document);
            end_tables_left_open(run);
        } else {
            settle(run, Inverse::Completion::nothing);
        }
        write_deferred(run);
    }
    // A lone carriage return between tags is the line end of a document
    // that ends its lines so, layout as a line feed there would be: it
    // stays where it stands, and the tags held wait for what follows.
    if (rule == other_character && run.scanner.token_text[0] == '\r' && held.count > 0)
        return run.out().put('\r');
    Discard discard;
    const Role role = content_roles[static_cast<std::size_t>(rule)];
    if (role == Role::tag || role == Role::frame || role == Role::document_end) held.line_end_after_block = false;
    switch (role) {
        case Role::tag: return hold(run, rule);
        case Role::frame: return act(run, rule);
        case Role::transparent:
            if (rule == kept_code_start) return begin_kept_code(run);
            settle(run, Inverse::Completion::nothing);
            write_line_end_after_block(run);
            return act(run, rule);
        case Role::content:
            settle(run, Inverse::Completion::content);
            run.shadow.content(discard);
            check_inverse_at_content(run);
            write_line_end_after_block(run);
            return act(run, rule);
        case Role::document_end:
            settle(run, Inverse::Completion::end_of_document);
            end_tables_left_open(run);
            run.shadow.end_of_document(discard);
            // Everything has ended in the shadow; in the document, only
            // where its end tags stood. Text after the end parts them.
            held.in_step = false;
            return act(run, rule);
        case Role::line_end: {
            // The line end after a paragraph's or title's end is markwell's
            // own; after one that no code opened, the text's where text
            // follows.
            if (held.count > 0 && held.tags[held.count - 1].kind == ReadTag::Kind::end &&
                facts_of(held.rules[held.count - 1]).text_block) {
                const NestingModel& m = run.shadow.model();
                bool opened = false;
                for (int p = m.depth(); p >= 1 && !opened; --p)
                    opened = vocabulary::elements[m.at(p).element].kind == Kind::text_block;
                for (int i = 0; i < held.count && !opened; ++i)
                    opened = held.tags[i].kind == ReadTag::Kind::start &&
                             vocabulary::elements[held.tags[i].element].kind == Kind::text_block;
                held.line_end_after_block = !opened;
                return run.show_progress();
            }
            // A bare line end opens nothing again; a line break code does.
            if (held.count > 0) {
                // Whichever needs fewer codes: a line break code opens again
                // what a hard return closed, a bare line end does not.
                // Where the bare line end needs no more codes than the
                // line break code could at least, the line break is not
                // tried.
                const std::span<const ReadTag> tags(held.tags, static_cast<std::size_t>(held.count));
                const bool bare = run.inverse.solve(run.shadow, tags, Inverse::Completion::nothing);
                const std::size_t bare_codes = run.inverse.codes().size();
                if (bare && static_cast<int>(bare_codes) <= run.inverse.fewest_codes(run.shadow, tags)) {
                    settle(run, Inverse::Completion::nothing, true);
                    return act(run, rule);
                }
                if (run.inverse.solve(run.shadow, tags, Inverse::Completion::content) &&
                    (!bare || run.inverse.codes().size() < bare_codes)) {
                    settle(run, Inverse::Completion::content, true);
                    run.shadow.content(discard);
                    run.write(vocabulary::line_break.flat_file);
                    return run.show_progress();
                }
                settle(run, Inverse::Completion::nothing);
            }
            return act(run, rule);
        }
    }
}

// Input cut short, or a document that markwell did not write: the end tags
// still held are the flat file's own.
void finish_held_tags(RunState& run) {
    HeldTags& held = run.held;
    if (held.keeping) {
        // A kept code cut short: what was read of it stands after the tags.
        end_kept_code(run);
        settle(run, Inverse::Completion::nothing);
        return run.write(held.kept);
    }
    if (held.deferring) end_deferring(run);
    if (!held.deferred.empty()) {
        settle(run, Inverse::Completion::nothing);
        return write_deferred(run);
    }
    // The end tags are the flat file's own, unless only an empty header
    // that ends everything would give them: then markwell's ending of
    // everything at the end of the flat file does.
    finish_tag(run);
    bool ends_everything = false;
    if (held.count > 0 && run.inverse.solve(run.shadow, std::span<const ReadTag>(held.tags, static_cast<std::size_t>(held.count)),
                                            Inverse::Completion::nothing))
        for (const Code& c : run.inverse.codes())
            if (c.kind == Code::Kind::plain && c.tag < 0) ends_everything = true;
    settle(run, ends_everything ? Inverse::Completion::end_of_document : Inverse::Completion::nothing);
}

void write_held_tags_at_stop(RunState& run) {
    HeldTags& held = run.held;
    if (run.scanner.scan_output == &held.code_text) {
        held.code_text.flush();
        run.scanner.scan_output = held.output;
        if (held.count > 0 && !held.keeping && !held.deferring)
            held.to[held.count - 1] = static_cast<std::uint32_t>(held.text.size());
    }
    held.reading = false;
    const std::span<const ReadTag> all(held.tags, static_cast<std::size_t>(held.count));
    for (int i = 0; i < held.count; ++i) {
        if (held.tags[i].kind == ReadTag::Kind::start) {
            run.write(code_text_of(held, i));
            continue;
        }
        const Code c = Inverse::as_read(run.shadow, all, i);
        if (run.shadow.model().highest_in_current_text([&](Entry open) { return open.element == c.entry.element; }))
            write_code(run, c);
    }
    if (held.keeping) run.write(std::string_view(held.text).substr(held.kept_from));
    held.keeping = false;
    if (held.deferring) {
        run.write(std::string_view(held.text).substr(held.deferred_from));
        held.deferring = false;
    }
    run.write(held.deferred);
    held.deferred.clear();
    held.count = 0;
    held.text.clear();
    held.names.clear();
}

}  // namespace flatwell
