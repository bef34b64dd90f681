#include "flatwell/inverse.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>

namespace flatwell {
namespace {

using vocabulary::Kind;

Kind kind_of(std::size_t element) { return vocabulary::elements[element].kind; }

constexpr std::size_t link_text = vocabulary::index_of("LT");
constexpr std::size_t popup = vocabulary::index_of("PW");
constexpr std::size_t title = vocabulary::index_of("TITLE");
constexpr std::size_t para = vocabulary::index_of("PARA");
constexpr std::size_t group = vocabulary::index_of("GR");
constexpr std::size_t cell = vocabulary::index_of("CE");

// The values a start tag shows, but a record's, which its own code gives
// whatever it shows.
bool values_compared(std::size_t element) {
    const vocabulary::Element& e = vocabulary::elements[element];
    return !e.attributes.empty() && e.kind != Kind::record && e.kind != Kind::level;
}

// The instance of `element` open in the current text; 0 instance where none
// is, which ends nothing.
Entry open_entry(const Shadow& shadow, std::size_t element) {
    const NestingModel& m = shadow.model();
    const int p = m.highest_in_current_text([&](Entry open) { return open.element == element; });
    return p > 0 ? m.at(p) : Entry{static_cast<std::uint8_t>(element), 0};
}

// The instance that the `nth` end tag of `element` in a run ends, counting
// from 0 at the top: the elements of a run end top first.
Entry open_entry(const Shadow& shadow, std::size_t element, int nth) {
    const NestingModel& m = shadow.model();
    int seen = 0;
    const int p = m.highest_in_current_text([&](Entry open) { return open.element == element && seen++ == nth; });
    return p > 0 ? m.at(p) : open_entry(shadow, element);
}

constexpr Entry header = vocabulary::entry_of("HE");
constexpr Entry footer = vocabulary::entry_of("FO");
constexpr Entry note = vocabulary::entry_of("NT");
constexpr Entry popup_window = vocabulary::entry_of("PW");

bool is_open(const Shadow& shadow, Entry e) { return shadow.model().highest_position(e) > 0; }

}  // namespace

// For each element ended by an end code, the first element with the same
// end code; the element itself for the others.
constexpr auto end_code_owner = [] {
    std::array<std::uint8_t, vocabulary::element_count> owner{};
    for (std::size_t i = 0; i < vocabulary::element_count; ++i) {
        owner[i] = static_cast<std::uint8_t>(i);
        const vocabulary::Element& e = vocabulary::elements[i];
        if (e.end_form != vocabulary::EndForm::end_code) continue;
        for (std::size_t j = 0; j < i; ++j) {
            const vocabulary::Element& o = vocabulary::elements[j];
            if (o.end_form == vocabulary::EndForm::end_code && std::string_view(o.end_code) == e.end_code) {
                owner[i] = static_cast<std::uint8_t>(j);
                break;
            }
        }
    }
    return owner;
}();

Entry Inverse::ended_by(const Shadow& shadow, Entry e) {
    if (vocabulary::elements[e.element].end_form != vocabulary::EndForm::end_code) return e;
    const std::uint8_t owner = end_code_owner[e.element];
    const NestingModel& m = shadow.model();
    const int p = m.highest_in_current_text([&](Entry open) {
        return open == e || (vocabulary::elements[open.element].end_form == vocabulary::EndForm::end_code &&
                             end_code_owner[open.element] == owner);
    });
    return p > 0 ? m.at(p) : e;
}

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
                // A pop-up window in a note ends with the note, where the
                // note's end follows.
                if (element == popup)
                    for (std::size_t i = static_cast<std::size_t>(at) + 1;
                         i < held.size() && held[i].kind == ReadTag::Kind::end; ++i)
                        if (held[i].element == note.element) code.kind = Code::Kind::nothing;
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
    code.before_group = (code.kind == Code::Kind::record || code.kind == Code::Kind::window ||
                         code.kind == Code::Kind::with_values) &&
                        static_cast<std::size_t>(at) + 1 < held.size() &&
                        held[static_cast<std::size_t>(at) + 1].kind == ReadTag::Kind::start &&
                        held[static_cast<std::size_t>(at) + 1].element == group;
    return code;
}

bool Inverse::matches(const Trimmed& t, bool whole, int from) const {
    const PredictedTags& p = t.sink();
    if (p.overflow) return false;
    // Start tags still waiting may yet be taken out with their end tags:
    // only the whole prediction holds them against what was read.
    const int n = whole ? predicted_count(t) : p.count;
    if (n > static_cast<int>(held_.size()) || (whole && n != static_cast<int>(held_.size()))) return false;
    for (int i = from; i < n; ++i) {
        const ReadTag& read = held_[static_cast<std::size_t>(i)];
        const bool waiting = i >= p.count;
        const std::uint8_t element = waiting ? t.waiting_entry(i - p.count).element : p.tags[i].element;
        const bool end = !waiting && p.tags[i].end;
        if (element != read.element || end != (read.kind == ReadTag::Kind::end)) return false;
        if (end || !values_compared(element)) continue;
        const std::uint64_t values = waiting ? t.waiting_values(i - p.count) : p.tags[i].values;
        if (values != prints_[i]) return false;
    }
    return true;
}

// How many of the tags held the prediction gives so far: those written, and
// the waiting start tags as far as they are the next ones read.
int Inverse::explained(const Trimmed& t) const {
    const PredictedTags& p = t.sink();
    int at = p.count;
    for (int j = 0; j < t.waiting() && at < static_cast<int>(held_.size()); ++j) {
        const ReadTag& read = held_[static_cast<std::size_t>(at)];
        const std::uint8_t element = t.waiting_entry(j).element;
        if (read.kind != ReadTag::Kind::start || read.element != element) break;
        if (values_compared(element) && t.waiting_values(j) != prints_[at]) break;
        ++at;
    }
    return at;
}

// Inside a window, a header's end closes the links open in it, but markwell
// still takes them for open: the next pop-up window would end them again,
// and report that it cannot. Their own end codes come first.
bool header_end_leaves_a_link(const Shadow& shadow, const Code& code) {
    if (code.kind != Code::Kind::header_end || !shadow.model().window_open()) return false;
    const NestingModel& m = shadow.model();
    const int header_at = m.open_position(code.entry);
    for (int p = m.depth(); p > header_at && header_at > 0; --p)
        if (kind_of(m.at(p).element) == Kind::link && m.at(p).element != link_text) return true;
    return false;
}

bool Inverse::try_code(const Shadow& shadow, const Trimmed& trimmed, int depth, const Code& code) {
    if (count_ >= limit_) return false;
    if (header_end_leaves_a_link(shadow, code)) return false;
    // A group code belongs to the code with values or the record code right
    // before it: after any other, markwell keeps it as a code it does not know.
    if (code.entry.element == group && code.kind == Code::Kind::with_values) {
        if (count_ == 0) return false;
        const Code& before = codes_[count_ - 1];
        const bool takes_a_group = before.kind == Code::Kind::with_values || before.kind == Code::Kind::link ||
                                   before.kind == Code::Kind::record || before.kind == Code::Kind::window ||
                                   before.kind == Code::Kind::link_text || before.kind == Code::Kind::plain;
        if (!takes_a_group || before.tag < 0) return false;
    }
    Tried tried(*this, shadow, depth);
    Shadow& s = tried.shadow();
    Trimmed t = trimmed;
    if (!feed(s, code, t)) return false;
    // A code that gives no tag (one that takes the place of an instance a
    // hard return closed) changes what follows; two in a row go nowhere.
    // Ending what waits gives no tag either, but leaves less to open again.
    const bool moved = predicted_count(t) != predicted_count(trimmed) || t.sink().count != trimmed.sink().count ||
                       s.model().depth() != shadow.model().depth();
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
    if (count_ + 2 > limit_) return false;
    Tried tried(*this, shadow, depth);
    Shadow& s = tried.shadow();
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

bool Inverse::completes(const Shadow& shadow, const Trimmed& trimmed) const {
    // Where nothing waits to open again, the tags waiting are all the
    // completion gives: no copies needed.
    if (completion_ == Completion::nothing || (completion_ == Completion::content && !shadow.model().reopen_pending()))
        return matches(trimmed, true);
    // Content opens again, and gives no end tag.
    if (completion_ == Completion::content)
        for (std::size_t i = static_cast<std::size_t>(trimmed.sink().count); i < held_.size(); ++i)
            if (held_[i].kind == ReadTag::Kind::end) return false;
    Shadow& s = completed_shadow_;
    s.assign(shadow);
    Trimmed t = trimmed;
    switch (completion_) {
        case Completion::content:
            s.content(t);
            t.text();
            break;
        case Completion::end_of_document:
            s.end_of_document(t);
            t.finish();
            break;
        case Completion::nothing: t.text(); break;
    }
    return matches(t, true);
}

bool Inverse::ends_alone(const Shadow& shadow, int at, Code& code) const {
    const ReadTag& tag = held_[static_cast<std::size_t>(at)];
    if (tag.kind != ReadTag::Kind::end) return false;
    const NestingModel& m = shadow.model();
    if (m.reopen_pending() || m.depth() == 0 || m.top().element != tag.element) return false;
    const vocabulary::Element& e = vocabulary::elements[tag.element];
    // A link's end on top: the link end ends the link opened last, which
    // is this one.
    if (e.kind == Kind::link) {
        code = as_read(shadow, held_, at);
        return code.kind == Code::Kind::end_link;
    }
    // Only a plain end code, or the code again without values: a
    // header's, a window's, a link's or a text block's end does more, and
    // a shared one may end another element.
    if (e.end_form == vocabulary::EndForm::end_code) {
        if (e.kind == Kind::header_footer || e.kind == Kind::window || e.kind == Kind::table) return false;
        if (end_code_owner[tag.element] != tag.element) return false;
        for (std::size_t i = 0; i < vocabulary::element_count; ++i)
            if (i != tag.element && end_code_owner[i] == tag.element) return false;
    } else if (e.end_form != vocabulary::EndForm::field_end && e.end_form != vocabulary::EndForm::code_again) {
        return false;
    }
    code = as_read(shadow, held_, at);
    return code.kind == Code::Kind::end;
}

bool Inverse::starts_alone(const Shadow& shadow, int at, Code& code) const {
    const ReadTag& tag = held_[static_cast<std::size_t>(at)];
    if (tag.kind != ReadTag::Kind::start) return false;
    const NestingModel& m = shadow.model();
    if (m.waits_to_reopen() || m.text_block_expected()) return false;
    const Kind k = kind_of(tag.element);
    // A link code ends the link open before it: only where none is.
    const bool link = k == Kind::link && tag.element != link_text;
    if (k != Kind::container && k != Kind::on_off_format && !link) return false;
    for (int p = m.depth(); p >= 1; --p)
        if (m.at(p).element == tag.element || (link && kind_of(m.at(p).element) == Kind::link)) return false;
    // Values that differ from none in force: markwell keeps the code, and
    // its start tag shows them all. A tag with values past its element's
    // attributes shows what no code gives.
    const int attributes = static_cast<int>(vocabulary::elements[tag.element].attributes.size());
    if (tag.values.count > attributes) return false;
    bool gives = false;
    for (int i = 0; i < tag.values.count; ++i) gives = gives || tag.values.prints[i] != 0;
    if (!gives) return false;
    code = as_read(shadow, held_, at);
    return code.kind == (link ? Code::Kind::link : Code::Kind::with_values) && !code.before_group;
}

bool Inverse::lone_end_code(const Shadow& shadow) {
    if (held_.size() != 1 || completion_ == Completion::end_of_document) return false;
    count_ = 1;
    return ends_alone(shadow, 0, codes_[0]);
}

bool Inverse::lone_start_code(const Shadow& shadow) {
    if (held_.size() != 1 || completion_ == Completion::end_of_document) return false;
    count_ = 1;
    return starts_alone(shadow, 0, codes_[0]);
}

bool Inverse::each_tag_alone(const Shadow& shadow) {
    if (completion_ == Completion::end_of_document || !nothing_to_merge(shadow)) return false;
    Shadow& s = own_shadow_;
    s.assign(shadow);
    Discard none;
    count_ = 0;
    for (int i = 0; i < static_cast<int>(held_.size()); ++i) {
        const ReadTag& tag = held_[static_cast<std::size_t>(i)];
        // A start tag right before its own end tag: trimwell took the two
        // out, unless the element is kept empty.
        if (tag.kind == ReadTag::Kind::start && i + 1 < static_cast<int>(held_.size()) &&
            held_[static_cast<std::size_t>(i) + 1].element == tag.element)
            return false;
        Code& c = codes_[count_];
        if (paragraph_ends_alone(s, i)) {
            // A hard return gives the paragraph's end and the next one's
            // start.
            c = as_read(s, held_, ++i);
        } else if (!ends_alone(s, i, c) && !starts_alone(s, i, c)) {
            return false;
        }
        if (!feed(s, c, none)) return false;
        ++count_;
    }
    return true;
}

// A paragraph's end with the next one's start after it, where nothing
// stands open above the paragraph and nothing waits to open again.
bool Inverse::paragraph_ends_alone(const Shadow& shadow, int at) const {
    const std::size_t i = static_cast<std::size_t>(at);
    if (held_[i].kind != ReadTag::Kind::end || held_[i].element != para || i + 1 >= held_.size()) return false;
    if (held_[i + 1].kind != ReadTag::Kind::start || held_[i + 1].element != para) return false;
    const NestingModel& m = shadow.model();
    return !m.waits_to_reopen() && m.depth() > 0 && m.top().element == para;
}

bool Inverse::each_tags_own_code(const Shadow& shadow) {
    Shadow& s = own_shadow_;
    s.assign(shadow);
    Trimmed t;
    count_ = 0;
    for (int i = 0; i < static_cast<int>(held_.size()); ++i) {
        if (completes(s, t)) return true;
        // Given already by the codes before it.
        if (predicted_count(t) > i) continue;
        const ReadTag& tag = held_[static_cast<std::size_t>(i)];
        if (count_ == max_codes) return false;
        Code c = as_read(s, held_, i);
        if (c.kind == Code::Kind::nothing) continue;
        if (tag.kind == ReadTag::Kind::end && s.model().open_position(c.entry) == 0 && c.kind == Code::Kind::end)
            return false;
        if (c.kind == Code::Kind::end) c.entry = ended_by(s, c.entry);
        // The tags predicted before this code matched already.
        const int matched = t.sink().count;
        if (header_end_leaves_a_link(s, c) || !feed(s, c, t) || !matches(t, false, matched)) return false;
        codes_[count_++] = c;
    }
    return completes(s, t);
}

// A start tag of an element open nowhere comes from a code of its own (the
// others' closing and opening again give only what is open, and what they
// close shows an end tag first); a paragraph or title from a hard return,
// a record's or a window's code, each of which opens one; an end tag from
// a code too.
int Inverse::fewest_codes(const Shadow& shadow, int from) const {
    if (completion_ == Completion::end_of_document) return 0;
    std::bitset<vocabulary::element_count> open;
    const NestingModel& m = shadow.model();
    for (int p = m.depth(); p >= 1; --p) open.set(m.at(p).element);
    int own = 0;
    int text_blocks = 0;
    int openers = 0;
    bool ends = false;
    for (std::size_t i = static_cast<std::size_t>(from); i < held_.size(); ++i) {
        const ReadTag& tag = held_[i];
        if (tag.kind != ReadTag::Kind::start) {
            open.set(tag.element);  // what follows may open it again
            ends = true;
            continue;
        }
        const Kind k = kind_of(tag.element);
        if (k == Kind::text_block) {
            ++text_blocks;
            continue;
        }
        if (k == Kind::record || k == Kind::level || k == Kind::window || tag.element == cell) ++openers;
        // markwell never opens a record again: each is a record code's.
        if (!open[tag.element] || k == Kind::record || k == Kind::level) ++own;
    }
    // A record or window code already read opens its text block once its
    // group is complete.
    if (m.text_block_expected()) ++openers;
    // Content only opens again: an end tag comes from a code.
    return std::max(own + std::max(0, text_blocks - openers), ends ? 1 : 0);
}

// One code gives the tags of several only by ending more than its own
// element (a header's, window's, link's or record's code, a hard return
// before what it closes starts again) or by closing an element and opening
// it again (a replacement, an end code below others, markwell's re-opening
// after a hard return). Where the tags held show none of these, each tag's
// own code is the fewest.
bool Inverse::nothing_to_merge(const Shadow& shadow) const {
    if (completion_ == Completion::end_of_document || shadow.model().reopen_pending()) return false;
    std::bitset<vocabulary::element_count> ended;
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const ReadTag& tag = held_[i];
        switch (kind_of(tag.element)) {
            case Kind::text_block:
                // A hard return: the paragraph's end and the next one's start.
                if (tag.element != para) return false;
                if (tag.kind == ReadTag::Kind::end) {
                    if (i + 1 >= held_.size() || held_[i + 1].kind != ReadTag::Kind::start || held_[i + 1].element != para)
                        return false;
                } else if (i == 0 || held_[i - 1].kind != ReadTag::Kind::end || held_[i - 1].element != para) {
                    return false;
                }
                continue;
            case Kind::header_footer:
            case Kind::window:
            case Kind::table:
            case Kind::link:
            case Kind::record:
            case Kind::level:
            case Kind::document: return false;
            default: break;
        }
        if (tag.kind == ReadTag::Kind::end)
            ended.set(tag.element);
        else if (ended[tag.element])
            return false;
    }
    return true;
}

bool Inverse::search(const Shadow& shadow, const Trimmed& trimmed, int depth) {
    if (++tries_ > tries_limit_) return false;
    // What the prediction holds already: markwell's own doing.
    if (completes(shadow, trimmed)) return true;
    const int at = explained(trimmed);
    // Too few codes left for what the rest needs at least.
    if (count_ + fewest_codes(shadow, at) > limit_) return false;
    // Every tag held is given, but content would open again what a hard
    // return closed and the document does not hold.
    if (at >= static_cast<int>(held_.size())) return try_ending_what_waits(shadow, trimmed, depth);
    const ReadTag& tag = held_[static_cast<std::size_t>(at)];
    const std::size_t element = tag.element;
    if (tag.kind == ReadTag::Kind::end) {
        // markwell's closings first, which end more than the tag's own
        // element; then the element's own end code.
        for (const Entry e : {header, footer}) {
            if (!is_open(shadow, e)) continue;
            Code c;
            c.kind = Code::Kind::header_end;
            c.tag = static_cast<std::int8_t>(at);
            c.entry = open_entry(shadow, e.element);
            if (try_code(shadow, trimmed, depth, c)) return true;
        }
        if (is_open(shadow, note)) {
            Code c;
            c.kind = Code::Kind::window_end;
            c.tag = static_cast<std::int8_t>(at);
            c.entry = note;
            if (try_code(shadow, trimmed, depth, c)) return true;
        }
        // The link text code ends a pop-up window; the link end, the link
        // or link text opened last.
        for (const Code::Kind k : {Code::Kind::link_text, Code::Kind::end_link}) {
            if (k == Code::Kind::link_text && !is_open(shadow, popup_window)) continue;
            Code c;
            c.kind = k;
            c.tag = static_cast<std::int8_t>(at);
            if (try_code(shadow, trimmed, depth, c)) return true;
        }
        if (is_open(shadow, popup_window)) {
            // A pop-up window whose link text was empty, which trimwell
            // took out: the link text code and the link end.
            Code link_text_code;
            link_text_code.kind = Code::Kind::link_text;
            Code link_end = link_text_code;
            link_end.kind = Code::Kind::end_link;
            if (try_codes(shadow, trimmed, depth, link_text_code, link_end)) return true;
        }
        // A code that replaces an open instance closes what stands above
        // it first: the start tag after the run is its own.
        for (std::size_t i = static_cast<std::size_t>(at) + 1; i < held_.size(); ++i) {
            if (held_[i].kind != ReadTag::Kind::start) continue;
            if (kind_of(held_[i].element) != Kind::text_block &&
                try_start_tag(shadow, trimmed, depth, static_cast<int>(i)))
                return true;
            break;
        }
        // An element's end code closes what stands above it and opens it
        // again: the end tags of the run from here to its own.
        for (std::size_t i = static_cast<std::size_t>(at); i < held_.size(); ++i) {
            if (held_[i].kind != ReadTag::Kind::end) break;
            const std::size_t ended = held_[i].element;
            const Kind k = kind_of(ended);
            if (k == Kind::text_block || k == Kind::header_footer || k == Kind::window) continue;
            if (k == Kind::link && i == static_cast<std::size_t>(at)) continue;
            int nth = 0;
            for (std::size_t j = static_cast<std::size_t>(at); j < i; ++j) nth += held_[j].element == ended ? 1 : 0;
            Code end;
            end.kind = Code::Kind::end;
            end.tag = static_cast<std::int8_t>(i);
            end.entry = open_entry(shadow, ended, nth);
            if (try_code(shadow, trimmed, depth, end)) return true;
        }
        // A hard return, after the end codes that stand where the document
        // has their end tags.
        Code hard_return;
        hard_return.kind = Code::Kind::hard_return;
        hard_return.tag = static_cast<std::int8_t>(at);
        if (try_code(shadow, trimmed, depth, hard_return)) return true;
        // A header or footer that trimwell took out, empty, whose end ended
        // everything all the same.
        if (is_open(shadow, header) || is_open(shadow, footer)) return false;
        Code header_code;
        header_code.kind = Code::Kind::plain;
        header_code.entry = header;
        Code header_end = header_code;
        header_end.kind = Code::Kind::header_end;
        return try_codes(shadow, trimmed, depth, header_code, header_end);
    }
    // A text block opens with the code before it, never by itself.
    if (kind_of(element) == Kind::text_block) return false;
    if (try_start_tag(shadow, trimmed, depth, at)) return true;
    // A code opens again what a hard return closed before its own start
    // tag: the start tags before it are re-openings.
    if (shadow.model().reopen_pending())
        for (std::size_t i = static_cast<std::size_t>(at) + 1; i < held_.size(); ++i) {
            if (held_[i].kind != ReadTag::Kind::start) break;
            if (kind_of(held_[i].element) == Kind::text_block) continue;
            if (try_start_tag(shadow, trimmed, depth, static_cast<int>(i))) return true;
        }
    return try_ending_what_waits(shadow, trimmed, depth);
}

// What a hard return closed and the flat file ended before the next
// content: it ends where the hard return closed it, and opens no more.
bool Inverse::try_ending_what_waits(const Shadow& shadow, const Trimmed& trimmed, int depth) {
    const NestingModel& m = shadow.model();
    if (!m.reopen_pending()) return false;
    for (int p = m.depth(); p >= 1; --p) {
        const Entry e = m.at(p);
        if (kind_of(e.element) == Kind::text_block) break;
        if (NestingModel::is_window(e)) break;
        Code end;
        end.kind = kind_of(e.element) == Kind::header_footer ? Code::Kind::header_end : Code::Kind::end;
        end.entry = e;
        if (try_code(shadow, trimmed, depth, end)) return true;
    }
    return false;
}

bool Inverse::try_start_tag(const Shadow& shadow, const Trimmed& trimmed, int depth, int at) {
    const std::size_t element = held_[static_cast<std::size_t>(at)].element;
    const Code code = as_read(shadow, held_, at);
    if (try_code(shadow, trimmed, depth, code)) return true;
    // A paragraph format or empty element whose values are in force changes
    // nothing again, unless an empty header that trimwell took out ended
    // everything before it.
    const Kind k = kind_of(element);
    if (code.kind == Code::Kind::with_values && (k == Kind::paragraph_format || k == Kind::empty) &&
        !is_open(shadow, header) && !is_open(shadow, footer) && count_ + 3 <= limit_) {
        Code header_code;
        header_code.kind = Code::Kind::plain;
        header_code.entry = header;
        Code header_end = header_code;
        header_end.kind = Code::Kind::header_end;
        Tried tried(*this, shadow, depth);
        Shadow& s = tried.shadow();
        Trimmed t = trimmed;
        feed(s, header_code, t);
        codes_[count_] = header_code;
        moved_[count_++] = true;
        if (try_codes(s, t, depth + 1, header_end, code)) return true;
        --count_;
    }
    if (code.kind != Code::Kind::with_values || shadow.model().highest_position(open_entry(shadow, element)) == 0)
        return false;
    // The same code again changes nothing: an on/off format was switched
    // the other way first, and trimwell took out what that left empty.
    if (kind_of(element) == Kind::on_off_format) {
        for (const std::string_view value : vocabulary::elements[element].attributes[0].values) {
            Code other = code;
            other.tag = -1;
            other.values.prints[0] = print_of_value(value);
            if (other.values.prints[0] == code.values.prints[0]) continue;
            if (try_codes(shadow, trimmed, depth, other, code)) return true;
        }
    }
    // Or the flat file ended the element first.
    Code end;
    end.kind = Code::Kind::end;
    end.entry = open_entry(shadow, element);
    return try_codes(shadow, trimmed, depth, end, code);
}

}  // namespace flatwell
