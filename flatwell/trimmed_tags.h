// The tags that markwell writes, as trimwell leaves them: a start tag waits
// until what follows it shows whether its element is empty; an end tag
// right after it removes the two, unless its element is kept when empty;
// anything else, text or another end tag, lets the waiting ones go. The
// document flatwell reads may have been trimmed, so that what the shadow
// predicts is compared after this rule.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vocabulary/elements.h"
#include "vocabulary/nesting_model.h"

namespace flatwell {

// Passes the model's tags to its own `Sink` as trimwell would leave them.
// Text between tags is the user's to announce (`text`): it is content. A
// plain value, so that a copy goes on as the original would.
template <typename Sink>
class TrimmedTags {
public:
    // The search copies these often: only the start tags waiting are
    // copied, and none is set before it is held.
    TrimmedTags() {}
    TrimmedTags(const TrimmedTags& other) : sink_(other.sink_), count_(other.count_) {
        std::copy_n(other.held_, count_, held_);
    }
    TrimmedTags& operator=(const TrimmedTags& other) {
        sink_ = other.sink_;
        count_ = other.count_;
        std::copy_n(other.held_, count_, held_);
        return *this;
    }

    Sink& sink() { return sink_; }
    const Sink& sink() const { return sink_; }

    void start_tag(vocabulary::Entry e) { hold({e, false, false, 0}); }
    void start_tag(vocabulary::Entry e, std::uint64_t values) { hold({e, false, true, values}); }
    void text_block_opens(vocabulary::Entry e) { hold({e, true, false, 0}); }
    void end_tag(vocabulary::Entry e) {
        if (count_ > 0 && held_[count_ - 1].entry.element == e.element &&
            !vocabulary::elements[e.element].kept_when_empty) {
            --count_;
            return;
        }
        let_go();
        sink_.end_tag(e);
    }
    void element_ends(vocabulary::Entry e) { sink_.element_ends(e); }
    // The line end between two paragraphs is text to trimwell.
    void paragraph_break() {
        let_go();
        sink_.paragraph_break();
    }
    void text() { let_go(); }
    // At the end of the document, what waits has no end tag and stays.
    void finish() { let_go(); }
    int waiting() const { return count_; }
    vocabulary::Entry waiting_entry(int i) const { return held_[i].entry; }
    // The print of the values a waiting start tag shows; 0 for a text block.
    std::uint64_t waiting_values(int i) const { return held_[i].values; }

private:
    struct Held {
        vocabulary::Entry entry;
        bool text_block;
        bool with_values;
        std::uint64_t values;
    };
    void hold(Held h) {
        if (count_ == capacity) let_go();
        held_[count_++] = h;
    }
    void let_go() {
        for (int i = 0; i < count_; ++i) {
            if (held_[i].text_block)
                sink_.text_block_opens(held_[i].entry);
            else if constexpr (requires { sink_.start_tag(held_[i].entry, held_[i].values); })
                sink_.start_tag(held_[i].entry, held_[i].values);
            else
                sink_.start_tag(held_[i].entry);
        }
        count_ = 0;
    }

    static constexpr int capacity = 64;
    Sink sink_;
    Held held_[capacity];
    int count_ = 0;
};

}  // namespace flatwell
