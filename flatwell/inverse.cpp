#include "flatwell/inverse.h"

namespace flatwell {
namespace {

using vocabulary::Kind;

Kind kind_of(std::size_t element) { return vocabulary::elements[element].kind; }

constexpr std::size_t link_text = vocabulary::index_of("LT");
constexpr std::size_t popup = vocabulary::index_of("PW");
constexpr std::size_t title = vocabulary::index_of("TITLE");

// The values a start tag shows, but a record's, which its own code gives
// whatever it shows.
bool values_compared(std::size_t element) {
    const vocabulary::Element& e = vocabulary::elements[element];
    return !e.attributes.empty() && e.kind != Kind::record && e.kind != Kind::level;
}

std::uint64_t print_of(const ReadTag& tag) { return print_of_tag_values(tag.values.prints, tag.values.count); }

// The instance of `element` open in the current text; 0 instance where none
// is, which ends nothing.
Entry open_entry(const Shadow& shadow, std::size_t element) {
    const NestingModel& m = shadow.model();
    const int p = m.highest_in_current_text([&](Entry open) { return open.element == element; });
    return p > 0 ? m.at(p) : Entry{static_cast<std::uint8_t>(element), 0};
}

bool is_open(const Shadow& shadow, const char* name) {
    return shadow.model().highest_position(vocabulary::entry_of(name)) > 0;
}

}  // namespace

Code Inverse::as_read(const Shadow& shadow, std::span<const ReadTag> held, int at) {
    const ReadTag& tag = held[static_cast<std::size_t>(at)];
    const std::size_t element = tag.element;
    Code code;
    code.tag = static_cast<std::int8_t>(at);
    if (tag.kind == ReadTag::Kind::end) {
        switch (kind_of(element)) {
            case Kind::header_footer: code.kind = Code::Kind::header_end; break;
            case Kind::window:
                code.kind = element == popup ? Code::Kind::link_text : Code::Kind::window_end;
                break;
            case Kind::text_block: code.kind = Code::Kind::nothing; break;
            case Kind::link: code.kind = Code::Kind::end_link; break;
            default: code.kind = Code::Kind::end; break;
        }
        code.entry = open_entry(shadow, element);
        return code;
    }
    switch (kind_of(element)) {
        case Kind::record:
        case Kind::level: code.kind = Code::Kind::record; break;
        case Kind::window: code.kind = Code::Kind::window; break;
        case Kind::header_footer: code.kind = Code::Kind::plain; break;
        // A paragraph begins with a hard return; a title with its record.
        case Kind::text_block: code.kind = element == title ? Code::Kind::nothing : Code::Kind::hard_return; break;
        case Kind::link: code.kind = element == link_text ? Code::Kind::link_text : Code::Kind::link; break;
        default: code.kind = tag.values.count > 0 ? Code::Kind::with_values : Code::Kind::plain; break;
    }
    code.entry = shadow.entry_for(element);
    code.values = tag.values;
    return code;
}

bool Inverse::matches(const Trimmed& t, bool whole) const {
    const PredictedTags& p = t.sink();
    if (p.overflow) return false;
    const int n = predicted_count(t);
    if (n > static_cast<int>(held_.size()) || (whole && n != static_cast<int>(held_.size()))) return false;
    for (int i = 0; i < n; ++i) {
        const ReadTag& read = held_[static_cast<std::size_t>(i)];
        const bool waiting = i >= p.count;
        const std::uint8_t element = waiting ? t.waiting_entry(i - p.count).element : p.tags[i].element;
        const bool end = !waiting && p.tags[i].end;
        if (element != read.element || end != (read.kind == ReadTag::Kind::end)) return false;
        if (end || !values_compared(element)) continue;
        const std::uint64_t values = waiting ? t.waiting_values(i - p.count) : p.tags[i].values;
        if (values != print_of(read)) return false;
    }
    return true;
}

bool Inverse::try_code(const Shadow& shadow, const Trimmed& trimmed, int depth, const Code& code) {
    if (count_ == max_codes) return false;
    Shadow s = shadow;
    Trimmed t = trimmed;
    if (!feed(s, code, t)) return false;
    // A code that gives no tag (one that takes the place of an instance a
    // hard return closed) changes what follows; two in a row go nowhere.
    const bool moved = predicted_count(t) != predicted_count(trimmed) || t.sink().count != trimmed.sink().count;
    if (!moved && count_ > 0 && !moved_[count_ - 1]) return false;
    if (!matches(t, false)) return false;
    moved_[count_] = moved;
    codes_[count_++] = code;
    if (search(s, t, depth + 1)) return true;
    --count_;
    return false;
}

bool Inverse::try_codes(const Shadow& shadow, const Trimmed& trimmed, int depth, const Code& first,
                        const Code& second) {
    if (count_ + 2 > max_codes) return false;
    Shadow s = shadow;
    Trimmed t = trimmed;
    // The first may be taken out by trimwell with the second: only the two
    // together are held against what was read.
    if (!feed(s, first, t)) return false;
    moved_[count_] = true;
    codes_[count_++] = first;
    if (try_code(s, t, depth + 1, second)) return true;
    --count_;
    return false;
}

bool Inverse::search(const Shadow& shadow, const Trimmed& trimmed, int depth) {
    if (++tries_ > max_tries) return false;
    {
        // What the prediction holds already: markwell's own doing.
        Shadow s = shadow;
        Trimmed t = trimmed;
        if (completion_ == Completion::content) {
            s.content(t);
            t.text();
        } else {
            s.end_of_document(t);
            t.finish();
        }
        if (matches(t, true)) return true;
    }
    const int at = predicted_count(trimmed);
    if (at >= static_cast<int>(held_.size())) return false;
    const ReadTag& tag = held_[static_cast<std::size_t>(at)];
    const std::size_t element = tag.element;
    if (tag.kind == ReadTag::Kind::end) {
        // markwell's closings first, which end more than the tag's own
        // element; then the element's own end code.
        for (const char* name : {"HE", "FO"}) {
            if (!is_open(shadow, name)) continue;
            Code c;
            c.kind = Code::Kind::header_end;
            c.entry = open_entry(shadow, vocabulary::index_of(name));
            if (try_code(shadow, trimmed, depth, c)) return true;
        }
        if (is_open(shadow, "NT")) {
            Code c;
            c.kind = Code::Kind::window_end;
            c.entry = vocabulary::entry_of("NT");
            if (try_code(shadow, trimmed, depth, c)) return true;
        }
        // The link text code ends a pop-up window; the link end, the link
        // or link text opened last.
        for (const Code::Kind k : {Code::Kind::link_text, Code::Kind::end_link}) {
            if (k == Code::Kind::link_text && !is_open(shadow, "PW")) continue;
            Code c;
            c.kind = k;
            if (try_code(shadow, trimmed, depth, c)) return true;
        }
        Code hard_return;
        hard_return.kind = Code::Kind::hard_return;
        if (try_code(shadow, trimmed, depth, hard_return)) return true;
        // A code that replaces an open instance closes what stands above
        // it first: the start tag after the run is its own.
        for (std::size_t i = static_cast<std::size_t>(at) + 1; i < held_.size(); ++i) {
            if (held_[i].kind != ReadTag::Kind::start) continue;
            if (kind_of(held_[i].element) != Kind::text_block &&
                try_code(shadow, trimmed, depth, as_read(shadow, held_, static_cast<int>(i))))
                return true;
            break;
        }
        if (kind_of(element) != Kind::text_block && kind_of(element) != Kind::header_footer &&
            kind_of(element) != Kind::window && kind_of(element) != Kind::link) {
            Code end;
            end.kind = Code::Kind::end;
            end.entry = open_entry(shadow, element);
            if (try_code(shadow, trimmed, depth, end)) return true;
        }
        // A header or footer that trimwell took out, empty, whose end ended
        // everything all the same.
        if (is_open(shadow, "HE") || is_open(shadow, "FO")) return false;
        Code header;
        header.kind = Code::Kind::plain;
        header.entry = vocabulary::entry_of("HE");
        Code header_end = header;
        header_end.kind = Code::Kind::header_end;
        return try_codes(shadow, trimmed, depth, header, header_end);
    }
    // A text block opens with the code before it, never by itself.
    if (kind_of(element) == Kind::text_block) return false;
    const Code code = as_read(shadow, held_, at);
    if (try_code(shadow, trimmed, depth, code)) return true;
    // The same code again changes nothing: the flat file ended the
    // element first, and trimwell took out what was left empty.
    if (code.kind != Code::Kind::with_values || shadow.model().highest_position(open_entry(shadow, element)) == 0)
        return false;
    Code end;
    end.kind = Code::Kind::end;
    end.entry = open_entry(shadow, element);
    return try_codes(shadow, trimmed, depth, end, code);
}

}  // namespace flatwell
