// The codes that give the tags read: the inverse of markwell, run on the
// shadow. The tags read since the last content are held; at content (or
// the document's end) flatwell asks for the codes whose tags, as the
// shadow predicts them and trimwell leaves them, are exactly those. A tag
// that the prediction already holds (a re-opening after a hard return, the
// closing and re-opening around an end code, what a header's end closes) is
// markwell's own doing and needs no code. Each tag not yet predicted is
// answered by the first candidate code that, replayed on a copy of the
// shadow, predicts it and lets the rest be matched; the search is bounded,
// and where nothing matches, the tags are written as read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "flatwell/shadow.h"
#include "flatwell/trimmed_tags.h"
#include "vocabulary/elements.h"

namespace flatwell {

// A tag of the document read: its element and, for a start tag, its values.
struct ReadTag {
    enum class Kind : std::uint8_t { start, end };
    Kind kind = Kind::start;
    std::uint8_t element = 0;
    CodeValues values;
};

// A code of the flat file, as the shadow takes it.
struct Code {
    enum class Kind : std::uint8_t {
        with_values,    // <CS:"a">, <BD+>
        plain,          // <HE>, <FO>
        window,         // <NT>, <PW>: a note or pop-up window
        end,            // </CS>, <BD>
        hard_return,    // <HR>
        header_end,     // </HE>, </FO>
        window_end,     // </NT>, the link text that ends a pop-up window
        record,         // <RD>
        link,           // <JL:...>: ends the link before it
        end_link,       // <EL>
        link_text,      // <LT>: ends a pop-up window, opens its link text
        nothing,        // a tag that no code gives by itself: a title's, a paragraph's end
    };
    Kind kind = Kind::plain;
    Entry entry;
    CodeValues values;
    // The tag read whose code it is, -1 for a code that no tag gives by
    // itself (an end code, a hard return, a header's end).
    std::int8_t tag = -1;
    // A record or window code followed by a group code, which belongs to it.
    bool before_group = false;
};

// The tags the shadow predicts, as trimwell leaves them, in order.
// A sink for tags that no one reads.
struct Discard {
    void start_tag(Entry) {}
    void text_block_opens(Entry) {}
    void end_tag(Entry) {}
    void element_ends(Entry) {}
    void paragraph_break() {}
};

struct PredictedTags {
    static constexpr int capacity = 64;
    struct Tag {
        std::uint8_t element;
        bool end;
        std::uint64_t values;  // of a start tag with values
    };
    Tag tags[capacity];
    int count = 0;
    bool overflow = false;

    // Only the tags given are copied, and none is set before it is given.
    PredictedTags() {}
    PredictedTags(const PredictedTags& other) : count(other.count), overflow(other.overflow) {
        std::copy_n(other.tags, count, tags);
    }
    PredictedTags& operator=(const PredictedTags& other) {
        count = other.count;
        overflow = other.overflow;
        std::copy_n(other.tags, count, tags);
        return *this;
    }

    void add(Entry e, bool end, std::uint64_t values) {
        if (count == capacity) {
            overflow = true;
            return;
        }
        tags[count++] = {e.element, end, values};
    }
    void start_tag(Entry e, std::uint64_t values) { add(e, false, values); }
    void text_block_opens(Entry e) { add(e, false, 0); }
    void end_tag(Entry e) { add(e, true, 0); }
    void element_ends(Entry) {}
    void paragraph_break() {}
};

class Inverse {
public:
    static constexpr int max_codes = 64;
    // Candidates tried for one run of tags before it is written as read.
    static constexpr int max_tries = 1 << 16;
    static constexpr std::int64_t budget_per_run = 16;
    static constexpr std::int64_t max_budget = 1 << 20;

    // What ends the run: content, or the end of the document.
    // What ends the run: content, the end of the document, or text that
    // opens nothing again (a comment, a line end).
    enum class Completion : std::uint8_t { content, end_of_document, nothing };

    // The codes, into `codes`, that give `held` on `shadow` before the
    // completion; false when none found within the bound. The shadow is
    // left as it is.
    // The fewest codes are taken: markwell's own doing before codes that
    // give again what it would have written anyway.
    bool solve(const Shadow& shadow, std::span<const ReadTag> held, Completion completion) {
        solved_ = solve_within_budget(shadow, held, completion);
        budget_ -= tries_;
        return solved_;
    }
    bool solve_within_budget(const Shadow& shadow, std::span<const ReadTag> held, Completion completion) {
        held_ = held;
        completion_ = completion;
        tries_ = 0;
        shadow_after_ = nullptr;
        if (held.size() > static_cast<std::size_t>(max_held)) return false;
        for (std::size_t i = 0; i < held.size(); ++i)
            prints_[i] = print_of_tag_values(held[i].values.prints, held[i].values.count);
        // A document that markwell did not write may hold run after run
        // that no codes give: the tries of the whole run are bounded too,
        // a few for each run of tags settled, so that such a document
        // takes time in proportion to its size.
        budget_ = std::min(budget_ + budget_per_run, max_budget);
        tries_limit_ = static_cast<int>(std::min<std::int64_t>(max_tries, budget_));
        // Each tag's own code, where it gives them, bounds the search: only
        // fewer codes are looked for (a code that ends several, one that
        // replaces an instance, markwell's own doing).
        if (lone_end_code(shadow) || lone_start_code(shadow)) return true;
        if (each_tag_alone(shadow)) {
            shadow_after_ = &own_shadow_;
            return true;
        }
        int most = max_codes;
        const bool own = each_tags_own_code(shadow);
        if (own) {
            // None fewer can give them: taken without a search.
            if (count_ <= fewest_codes(shadow, 0) || nothing_to_merge(shadow)) {
                shadow_after_ = &own_shadow_;
                return true;
            }
            most = count_ - 1;
            std::copy(codes_, codes_ + count_, own_codes_);
            own_count_ = count_;
        }
        for (limit_ = 0; limit_ <= most; ++limit_) {
            count_ = 0;
            if (search(shadow, Trimmed{}, 0)) return true;
            if (tries_ > tries_limit_) break;
        }
        if (!own) return false;
        std::copy(own_codes_, own_codes_ + own_count_, codes_);
        count_ = own_count_;
        shadow_after_ = &own_shadow_;
        return true;
    }
    // What the last solve gave.
    bool solved() const { return solved_; }
    // The shadow as the codes it gave leave it, where the solve fed one
    // with them; null where it did not.
    const Shadow* shadow_after_codes() const { return solved_ ? shadow_after_ : nullptr; }
    std::span<const Code> codes() const { return {codes_, static_cast<std::size_t>(count_)}; }
    // How many codes `held` needs at least on `shadow`, before content.
    int fewest_codes(const Shadow& shadow, std::span<const ReadTag> held) {
        held_ = held;
        completion_ = Completion::content;
        return fewest_codes(shadow, 0);
    }
    int tries() const { return tries_; }

    // The code a start tag gives on its own, and the end code of an end
    // tag: what is written where nothing else matches.
    static Code as_read(const Shadow& shadow, std::span<const ReadTag> held, int tag);

    // What the end code of `e` ends: where two elements share one (</SS>
    // of subscript and superscript), the higher of them open.
    static Entry ended_by(const Shadow& shadow, Entry e);

    // Feeds a code to the shadow and a sink, as markwell would read it;
    // false when markwell would drop it or it ends nothing.
    template <typename Sink>
    static bool feed(Shadow& shadow, const Code& code, Sink& sink);

private:
    using Trimmed = TrimmedTags<PredictedTags>;

    // Whether what is predicted so far, waiting start tags included, is the
    // first of the tags held; `whole` asks for all of them. Those before
    // `from` are known to match.
    bool matches(const Trimmed& t, bool whole, int from = 0) const;
    bool search(const Shadow& shadow, const Trimmed& trimmed, int depth);
    // Whether the completion on copies of these gives exactly the tags held.
    bool completes(const Shadow& shadow, const Trimmed& trimmed) const;
    bool each_tags_own_code(const Shadow& shadow);
    // The commonest run, the end tag of the element on top, whose end code
    // gives it and nothing else: found without a copy.
    bool lone_end_code(const Shadow& shadow);
    // And the start tag of a format or container open nowhere, whose code
    // gives values.
    bool lone_start_code(const Shadow& shadow);
    // The code of the tag held at `at` where it gives that tag alone, on
    // `shadow`: the end code of the element on top, a start tag's code as
    // above.
    bool ends_alone(const Shadow& shadow, int at, Code& code) const;
    bool starts_alone(const Shadow& shadow, int at, Code& code) const;
    // A run of such tags with nothing to merge: each tag's code in turn,
    // fed to a shadow of its own, with no prediction to hold them against.
    bool each_tag_alone(const Shadow& shadow);
    bool paragraph_ends_alone(const Shadow& shadow, int at) const;
    // How many codes the tags held need at least.
    int fewest_codes(const Shadow& shadow, int from) const;
    // Whether no code can give the tags of two of the codes that each
    // tag's own code gave.
    bool nothing_to_merge(const Shadow& shadow) const;
    bool try_code(const Shadow& shadow, const Trimmed& trimmed, int depth, const Code& code);
    bool try_codes(const Shadow& shadow, const Trimmed& trimmed, int depth, const Code& first, const Code& second);
    // The code of the start tag held at `at`, or what lets it change
    // something.
    bool try_start_tag(const Shadow& shadow, const Trimmed& trimmed, int depth, int at);
    bool try_ending_what_waits(const Shadow& shadow, const Trimmed& trimmed, int depth);
    int predicted_count(const Trimmed& t) const { return t.sink().count + t.waiting(); }
    int explained(const Trimmed& t) const;

    std::span<const ReadTag> held_;
    // The print of the values each tag held shows.
    static constexpr int max_held = 64;
    std::uint64_t prints_[max_held] = {};
    Completion completion_ = Completion::content;
    int tries_ = 0;
    int tries_limit_ = max_tries;
    std::int64_t budget_ = max_tries;
    int limit_ = 0;
    Code codes_[max_codes];
    Code own_codes_[max_codes];
    int own_count_ = 0;
    bool moved_[max_codes] = {};
    int count_ = 0;
    bool solved_ = false;
    // Shadows kept to try codes on: each_tags_own_code's, completes'.
    Shadow own_shadow_;
    mutable Shadow completed_shadow_;
    // The shadows that the search tries codes on, one for each depth: a
    // code tried at one depth is tried on a shadow of its own while the
    // search goes deeper from it. Deeper than these, on copies.
    static constexpr int kept_depths = 12;
    Shadow tried_[kept_depths];
    class Tried {
    public:
        Tried(Inverse& inverse, const Shadow& from, int depth) {
            if (depth >= 0 && depth < kept_depths) {
                shadow_ = &inverse.tried_[depth];
                shadow_->assign(from);
            } else {
                shadow_ = &copy_.emplace(from);
            }
        }
        Tried(const Tried&) = delete;
        Tried& operator=(const Tried&) = delete;
        Shadow& shadow() { return *shadow_; }

    private:
        Shadow* shadow_;
        std::optional<Shadow> copy_;
    };
    const Shadow* shadow_after_ = nullptr;
};

template <typename Sink>
bool Inverse::feed(Shadow& shadow, const Code& code, Sink& sink) {
    switch (code.kind) {
        case Code::Kind::with_values:
        case Code::Kind::plain:
            if (NestingModel::is_table_part(code.entry))
                return shadow.table_code(code.entry, code.values, sink, code.before_group);
            if (code.kind == Code::Kind::plain) {
                shadow.plain_code(code.entry, sink);
                return true;
            }
            return shadow.code(code.entry, code.values, sink, code.before_group);
        case Code::Kind::window: shadow.window(code.entry, code.values, sink, code.before_group); return true;
        case Code::Kind::link: return shadow.link(code.entry, code.values, sink);
        case Code::Kind::end_link: return shadow.end_link(sink);
        case Code::Kind::link_text: shadow.link_text(sink); return true;
        case Code::Kind::nothing: return true;
        case Code::Kind::end:
            if (NestingModel::is_table_part(code.entry)) return shadow.end_table_part(code.entry, sink);
            return shadow.end(ended_by(shadow, code.entry), sink);
        case Code::Kind::hard_return: return shadow.hard_return(sink);
        case Code::Kind::header_end: return shadow.end_header_or_footer(code.entry, sink) != HeaderEnd::not_open;
        case Code::Kind::window_end: return shadow.end_window(code.entry, sink);
        case Code::Kind::record:
            shadow.record(code.entry, code.entry == vocabulary::entry_of("LEVEL") && code.values.count > 0, sink,
                          code.before_group);
            return true;
    }
    return false;
}

}  // namespace flatwell
