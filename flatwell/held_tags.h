// The tags read since the last content, each with its values and, for a
// start tag, the code its action wrote for it, until what follows shows
// which codes give them: the inverse of markwell (inverse.h), run on the
// shadow of its nesting (shadow.h), decides; the codes it gives are written,
// and the shadow is fed with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "flatwell/inverse.h"
#include "flatwell/shadow.h"
#include "scanner/byte_stream.h"
#include "vocabulary/elements.h"

namespace flatwell {

struct RunState;

struct HeldTags {
    static constexpr int capacity = 48;
    // The code text of the start tags held; more than this, and what is
    // held is written first.
    static constexpr std::size_t text_capacity = 1 << 15;

    ReadTag tags[capacity];
    int rules[capacity] = {};
    // The tag's token took the line end after it, as layout.
    bool newline_after[capacity] = {};
    // How many instances of the tag's element the document holds open
    // after it, and of each element now.
    std::uint16_t open_after[capacity] = {};
    std::uint16_t open_in_document[vocabulary::element_count] = {};
    // Each start tag's code in `text`, from `from` to `to`; the name of the
    // field a field's end tag ends, in `names`.
    std::uint32_t from[capacity] = {};
    std::uint32_t to[capacity] = {};
    std::uint32_t name_from[capacity] = {};
    std::uint32_t name_to[capacity] = {};
    int count = 0;
    // A start tag's attributes are being read: its code goes to `text`.
    bool reading = false;
    // No codes gave the tags held: each is written as read, a field's end
    // code with the name of the field the document ends.
    bool as_read = false;
    // A line end after a paragraph's or title's end: markwell's own before
    // a tag, the text's before text.
    bool line_end_after_block = false;
    // Tab stops read while tags are held, which markwell writes at a
    // paragraph's start before it opens again what the hard return closed:
    // their codes wait, so that the codes of the tags before them can be
    // chosen knowing what follows them.
    bool deferring = false;
    std::size_t deferred_from = 0;
    std::string deferred;
    // A kept code is being read, into `text` from `kept_from`: whether
    // markwell opens again what a hard return closed before it depends on
    // what it is.
    bool keeping = false;
    std::size_t kept_from = 0;
    std::string kept;
    // The shadow holds open what the document does, as far as the inverse
    // decided since the two last agreed (checked in debug and fuzz builds).
    bool in_step = true;
    // The attribute whose value is being read, and that value's print.
    int slot = 0;
    bool in_value = false;
    std::uint64_t value_print = 0;
    std::string text;
    std::string names;
    scanner::OutputFile code_text;
    scanner::OutputFile* output = nullptr;

    HeldTags();
    HeldTags(const HeldTags&) = delete;
    HeldTags& operator=(const HeldTags&) = delete;
};

// The names of the fields open in the shadow, by slot, for an end code that
// no end tag read gives.
struct FieldNames {
    static constexpr std::size_t longest = 1000;
    char text[Shadow::field_slots][longest] = {};
    std::uint16_t length[Shadow::field_slots] = {};
    bool given[Shadow::field_slots] = {};  // a field's own code named it
    std::string_view of(int slot) const { return {text[slot], length[slot]}; }
    void set(int slot, std::string_view name);
};

// Takes one token: holds a tag, or settles what is held before the token
// and converts it.
void take_token(RunState& run, int rule);

// At the end of the input: what is held is settled as at the document's end.
void finish_held_tags(RunState& run);

// At a fatal stop: what is held is written as it was read, the code text
// of a tag cut short by the stop too.
void write_held_tags_at_stop(RunState& run);

}  // namespace flatwell
