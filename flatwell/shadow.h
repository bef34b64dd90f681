// The shadow of markwell's nesting: the model of nesting, fed with the
// codes that flatwell writes, as markwell's element stack feeds it when it
// reads them. It holds what markwell will have open after those codes and
// answers each with the tags markwell will write for it, so that flatwell
// can tell the tags that markwell writes by itself (the closing and
// re-opening around an end code or a hard return, the closing of
// everything at a header's end) from those that a code of the flat file
// must give.
//
// markwell keeps values; the shadow keeps a print of each, enough for the
// change test that drops a code repeating the values in force. Like the
// model, it is a few fixed arrays of small numbers: a copy is a plain copy,
// so that candidates can be tried on copies.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "vocabulary/elements.h"
#include "vocabulary/nesting_model.h"
#include "vocabulary/window_names.h"

namespace flatwell {

using vocabulary::Context;
using vocabulary::Entry;
using vocabulary::HeaderEnd;
using vocabulary::NestingModel;

// A print of one value, the same for the same text; 0 for an empty value,
// which is what a slot holds that no code has filled.
constexpr std::uint64_t print_of_value(std::string_view value) {
    if (value.empty()) return 0;
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : value) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h == 0 ? 1 : h;
}

// The values a code gives, slot by slot from the first.
struct CodeValues {
    static constexpr int capacity = [] {
        std::size_t most = 0;
        for (const vocabulary::Element& e : vocabulary::elements) most = std::max(most, e.attributes.size());
        return static_cast<int>(most);
    }();
    // Only the first `count` are ever read: the others are neither set nor
    // copied, as codes are made and copied for every tag tried.
    std::uint64_t prints[capacity];
    int count = 0;

    CodeValues() {}
    CodeValues(const CodeValues& other) : count(other.count) { std::copy_n(other.prints, count, prints); }
    CodeValues& operator=(const CodeValues& other) {
        count = other.count;
        std::copy_n(other.prints, count, prints);
        return *this;
    }

    void add(std::string_view value) {
        if (count < capacity) prints[count++] = print_of_value(value);
    }
    // The value of one slot; the slots before it that none gave are empty.
    void set(int slot, std::uint64_t print) {
        if (slot < 0 || slot >= capacity) return;
        const auto at = static_cast<std::size_t>(slot);
        if (count < slot) std::fill(prints + std::max(count, 0), prints + at, 0);
        prints[at] = print;
        count = std::max(count, slot + 1);
    }
};

// One print of the values a start tag shows: those that are not empty, by
// their slots.
constexpr std::uint64_t print_of_tag_values(const std::uint64_t* prints, int count) {
    std::uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < count; ++i) {
        if (prints[i] == 0) continue;
        h = (h ^ static_cast<std::uint64_t>(i + 1)) * 1099511628211ull;
        h = (h ^ prints[i]) * 1099511628211ull;
    }
    return h;
}

namespace shadow_detail {
inline constexpr int field_slots = 32;
inline constexpr std::size_t field_element = vocabulary::index_of("FD");
// Where the values of each element's instances begin: a field has one per
// slot, a paragraph format one per text.
constexpr int instances_of(std::size_t element) {
    if (element == field_element) return field_slots;
    return vocabulary::elements[element].kind == vocabulary::Kind::paragraph_format ? vocabulary::context_count : 1;
}
// How many values each element's instances hold: one per attribute.
constexpr int widths_of(std::size_t element) { return static_cast<int>(vocabulary::elements[element].attributes.size()); }
inline constexpr auto first_instance = [] {
    std::array<std::uint16_t, vocabulary::element_count + 1> first{};
    for (std::size_t i = 0; i < vocabulary::element_count; ++i)
        first[i + 1] = static_cast<std::uint16_t>(first[i] + instances_of(i));
    return first;
}();
inline constexpr int entry_count = first_instance[vocabulary::element_count];
// Where each entry's values begin among all of them.
inline constexpr auto first_print = [] {
    std::array<std::uint16_t, entry_count + 1> first{};
    int at = 0;
    for (std::size_t e = 0; e < vocabulary::element_count; ++e)
        for (int i = 0; i < instances_of(e); ++i) {
            first[static_cast<std::size_t>(first_instance[e] + i)] = static_cast<std::uint16_t>(at);
            at += widths_of(e);
        }
    first[entry_count] = static_cast<std::uint16_t>(at);
    return first;
}();
// The values a container can hold, which are set aside around a window.
inline constexpr int container_width = 6;
}  // namespace shadow_detail

class Shadow {
public:
    // Fields by their slot, as markwell numbers them.
    static constexpr int field_slots = shadow_detail::field_slots;

    const NestingModel& model() const { return model_; }
    // Takes what `other` holds, as a copy would, in time that grows with
    // what is in use rather than with all that could be: for a shadow kept
    // to try codes on, again and again.
    void assign(const Shadow& other);
    // The text the codes stand in: a pop-up window's, a note's, the main
    // text's.
    Context context() const {
        if (model_.highest_position(popup) > 0) return Context::popup;
        if (model_.highest_position(note) > 0) return Context::note;
        return Context::main_text;
    }
    // The entry a code of `element` opens: a paragraph format of the set of
    // the current text, a field in the first free slot.
    Entry entry_for(std::size_t element) const;

    // A code with values, complete. markwell compares them with those in
    // force and drops a code that changes nothing: false then, and no tags.
    template <typename Sink>
    // A group code right after it belongs to it too (`before_group`).
    bool code(Entry e, const CodeValues& values, Sink& sink, bool before_group = false);
    // A code without values (<NT>, <FO>, <HE>).
    template <typename Sink>
    void plain_code(Entry e, Sink& sink);
    // A note or pop-up window: its generated name is its first value, so
    // that a code with values always changes something; its first
    // paragraph opens with it. A pop-up window first ends the links open
    // in the current text, together.
    template <typename Sink>
    void window(Entry e, const CodeValues& values, Sink& sink, bool before_group = false);
    // The name markwell gives the window of a kind opened `number`th.
    static std::uint64_t window_name(std::string_view kind, std::uint32_t number) {
        char text[vocabulary::window_name_capacity];
        const std::size_t n = vocabulary::write_window_name(text, kind, number);
        return print_of_value({text, n});
    }
    // A link code ends the link open before it in the current text.
    template <typename Sink>
    bool link(Entry e, const CodeValues& values, Sink& sink);
    // The link end ends the link or link text opened last in the current
    // text; false when none is open.
    template <typename Sink>
    bool end_link(Sink& sink);
    // The link text code: it ends a pop-up window (the link text that
    // names it follows) or a note (the note has none), else opens link
    // text naming the window opened last.
    template <typename Sink>
    void link_text(Sink& sink);
    // An end code; false when its element is not open in the current text
    // (markwell reports it and nothing ends).
    template <typename Sink>
    bool end(Entry e, Sink& sink);
    template <typename Sink>
    bool hard_return(Sink& sink) {
        Forward<Sink> f{*this, sink};
        return model_.hard_return(context(), f);
    }
    template <typename Sink>
    void content(Sink& sink) {
        Forward<Sink> f{*this, sink};
        model_.content(f);
    }
    // A table's, row's or cell's code, with its values or none, as
    // markwell reads it: a row or cell first ends what is open in the
    // table or row, a cell opens its first paragraph. False for a row or
    // cell with no table open (markwell keeps it as it stands).
    template <typename Sink>
    bool table_code(Entry e, const CodeValues& values, Sink& sink, bool before_group = false);
    // The end code of a table, row or cell: what stands from it up ends.
    // False when none is open in the innermost table.
    template <typename Sink>
    bool end_table_part(Entry e, Sink& sink);
    // Where the innermost table's row and its cell stand, 0 where none is
    // open.
    int open_row() const {
        const int t = model_.table_position();
        return t > 0 && t < model_.depth() && model_.at(t + 1) == row_entry ? t + 1 : 0;
    }
    int open_cell() const {
        const int r = open_row();
        return r > 0 && r < model_.depth() && model_.at(r + 1) == cell_entry ? r + 1 : 0;
    }
    template <typename Sink>
    HeaderEnd end_header_or_footer(Entry e, Sink& sink);
    template <typename Sink>
    bool end_window(Entry e, Sink& sink);
    // A record code: everything ends, the record opens with its first text
    // block. A level record that names its level opens a title.
    // A group code right after it belongs to it: its text block opens once
    // the group is complete (`before_group`).
    template <typename Sink>
    void record(Entry e, bool names_its_level, Sink& sink, bool before_group = false);
    template <typename Sink>
    void end_of_document(Sink& sink) {
        Forward<Sink> f{*this, sink};
        model_.end_of_document(f);
        set_aside_count_ = 0;
    }

    // The field of this name open in the current text, the highest; a
    // field's instance with no name (which ends nothing) where none is.
    Entry field_named(std::uint64_t name) const {
        const int p = model_.highest_in_current_text([&](Entry open) {
            return open.element == field_element && values(slot_of(open))[0] == name;
        });
        return p > 0 ? model_.at(p) : Entry{static_cast<std::uint8_t>(field_element), 0};
    }

    // The values in force of an entry, as prints.
    std::uint64_t value(Entry e, int slot) const { return slot < width(slot_of(e)) ? values(slot_of(e))[slot] : 0; }

private:
    static constexpr Entry note = vocabulary::entry_of("NT");
    static constexpr Entry popup = vocabulary::entry_of("PW");
    static constexpr Entry link_text_entry = vocabulary::entry_of("LT");
    static constexpr Entry table_entry = vocabulary::entry_of("TA");
    static constexpr Entry row_entry = vocabulary::entry_of("RO");
    static constexpr Entry cell_entry = vocabulary::entry_of("CE");
    static constexpr Entry links[] = {vocabulary::entry_of("JL"), vocabulary::entry_of("OL"),
                                      vocabulary::entry_of("PL"), vocabulary::entry_of("QL"), link_text_entry};
    // The position of the link (or, with `with_link_text`, link text)
    // opened last in the current text; 0 when none is.
    int topmost_link(bool with_link_text) const {
        return model_.highest_in_current_text([&](Entry open) {
            for (const Entry l : links)
                if (open == l && (with_link_text || !(l == link_text_entry))) return true;
            return false;
        });
    }
    static constexpr std::size_t field_element = shadow_detail::field_element;

    static constexpr int entry_count = shadow_detail::entry_count;
    // The values of a slot, to be written: the slot is marked in use.
    std::uint64_t* values_to_set(int s) {
        in_use_[s / 64] |= std::uint64_t{1} << (s % 64);
        return prints_ + shadow_detail::first_print[static_cast<std::size_t>(s)];
    }
    const std::uint64_t* values(int s) const { return prints_ + shadow_detail::first_print[static_cast<std::size_t>(s)]; }
    static int width(int s) {
        return shadow_detail::first_print[static_cast<std::size_t>(s) + 1] - shadow_detail::first_print[static_cast<std::size_t>(s)];
    }
    static int slot_of(Entry e) {
        return shadow_detail::first_instance[e.element] +
               std::min<int>(e.instance, shadow_detail::instances_of(e.element) - 1);
    }

    // The tags go on to the user's sink; an instance that ends takes its
    // values with it, as markwell's do.
    template <typename Sink>
    struct Forward {
        Shadow& shadow;
        Sink& sink;
        // A sink that compares values is told those the tag shows.
        void start_tag(Entry e) {
            if constexpr (requires { sink.start_tag(e, std::uint64_t{}); }) {
                const int s = slot_of(e);
                sink.start_tag(e, print_of_tag_values(shadow.values(s), shadow.value_counts_[s]));
            } else {
                sink.start_tag(e);
            }
        }
        void end_tag(Entry e) { sink.end_tag(e); }
        void element_ends(Entry e) {
            shadow.clear_values(e);
            sink.element_ends(e);
        }
        void paragraph_break() { sink.paragraph_break(); }
        void text_block_opens(Entry e) { sink.text_block_opens(e); }
    };

    void clear_values(Entry e) {
        const int s = slot_of(e);
        std::fill(values_to_set(s), values_to_set(s) + width(s), 0);
        value_counts_[s] = 0;
        in_use_[s / 64] &= ~(std::uint64_t{1} << (s % 64));
    }
    // An element open around a window that opens again inside it keeps the
    // values of the outer instance aside until the window ends.
    void set_aside_around_window(Entry e);
    void give_back_set_aside(int window_position);
    template <typename Forwarding>
    void end_table_part_at(int position, Forwarding& f) {
        model_.end_table_part(position, context(), f);
        give_back_set_aside(position);
    }
    template <typename Sink>
    void open_expected_text_block(Sink& sink) {
        if (!model_.text_block_expected()) return;
        // A title for a level record that names its level.
        static constexpr Entry level = vocabulary::entry_of("LEVEL");
        const bool titled = model_.depth() > 0 && model_.top() == level && value_counts_[slot_of(level)] > 0;
        model_.open_text_block(titled, sink);
    }

    NestingModel model_;
    // The windows opened, each kind counted, and the name of the last.
    std::uint32_t notes_ = 0;
    std::uint32_t popups_ = 0;
    std::uint64_t window_name_ = 0;
    std::uint64_t prints_[shadow_detail::first_print[shadow_detail::entry_count]] = {};
    // The slots whose values may not all be empty; the others' are.
    std::uint64_t in_use_[(entry_count + 63) / 64] = {};
    std::uint8_t value_counts_[entry_count] = {};

    struct SetAside {
        Entry entry;
        std::int16_t window_position = 0;
        std::uint8_t count = 0;
        std::uint64_t prints[shadow_detail::container_width] = {};
    };
    static constexpr int set_aside_capacity = 32;
    SetAside set_aside_[set_aside_capacity] = {};
    int set_aside_count_ = 0;
};

static_assert(std::is_trivially_copyable_v<Shadow>);

inline void Shadow::assign(const Shadow& other) {
    constexpr int words = (entry_count + 63) / 64;
    for (int w = 0; w < words; ++w)
        for (std::uint64_t bits = in_use_[w]; bits != 0; bits &= bits - 1) {
            const int s = w * 64 + std::countr_zero(bits);
            std::fill_n(prints_ + shadow_detail::first_print[static_cast<std::size_t>(s)], width(s), 0);
        }
    for (int w = 0; w < words; ++w) {
        for (std::uint64_t bits = other.in_use_[w]; bits != 0; bits &= bits - 1) {
            const int s = w * 64 + std::countr_zero(bits);
            std::copy_n(other.values(s), width(s), prints_ + shadow_detail::first_print[static_cast<std::size_t>(s)]);
        }
        in_use_[w] = other.in_use_[w];
    }
    model_.assign(other.model_);
    notes_ = other.notes_;
    popups_ = other.popups_;
    window_name_ = other.window_name_;
    std::copy_n(other.value_counts_, entry_count, value_counts_);
    set_aside_count_ = other.set_aside_count_;
    std::copy_n(other.set_aside_, set_aside_count_, set_aside_);
}

inline Entry Shadow::entry_for(std::size_t element) const {
    const auto e = static_cast<std::uint8_t>(element);
    if (element == field_element) {
        // A slot is free while it holds no field name.
        for (int i = 0; i < field_slots; ++i)
            if (values(shadow_detail::first_instance[element] + i)[0] == 0) return {e, static_cast<std::uint8_t>(i)};
        return {e, 0};
    }
    if (shadow_detail::instances_of(element) == 1) return {e, 0};
    return {e, static_cast<std::uint8_t>(context())};
}

inline void Shadow::set_aside_around_window(Entry e) {
    const int window = model_.window_inside_open(e);
    if (window == 0) return;
    for (int i = 0; i < set_aside_count_; ++i)
        if (set_aside_[i].entry == e && set_aside_[i].window_position == window) return;
    if (set_aside_count_ == set_aside_capacity) return;
    SetAside& kept = set_aside_[set_aside_count_++];
    const int s = slot_of(e);
    kept.entry = e;
    kept.window_position = static_cast<std::int16_t>(window);
    const int n = std::min(width(s), shadow_detail::container_width);
    kept.count = static_cast<std::uint8_t>(std::min<int>(value_counts_[s], n));
    std::copy(values(s), values(s) + n, kept.prints);
}

inline void Shadow::give_back_set_aside(int window_position) {
    while (set_aside_count_ > 0 && set_aside_[set_aside_count_ - 1].window_position >= window_position) {
        const SetAside& kept = set_aside_[--set_aside_count_];
        clear_values(kept.entry);
        // The instance may have ended with the window, inside an outer one.
        if (model_.highest_position(kept.entry) == 0) continue;
        const int s = slot_of(kept.entry);
        std::copy(kept.prints, kept.prints + std::min(width(s), shadow_detail::container_width), values_to_set(s));
        value_counts_[s] = kept.count;
    }
}

template <typename Sink>
bool Shadow::code(Entry e, const CodeValues& given, Sink& sink, bool before_group) {
    Forward<Sink> f{*this, sink};
    const Context c = context();
    const int s = slot_of(e);
    const bool empty = NestingModel::is_empty(e);
    if (value_counts_[s] > 0 && !empty) set_aside_around_window(e);
    if (!model_.push(e)) return false;
    // The slots the code gives take its values; the others keep theirs.
    // Values past the element's parameters have nowhere to go.
    const int given_count = std::min(given.count, width(s));
    bool differ = false;
    for (int i = 0; i < given_count; ++i) {
        differ = differ || values(s)[i] != given.prints[i];
        values_to_set(s)[i] = given.prints[i];
    }
    value_counts_[s] = static_cast<std::uint8_t>(given_count);
    bool gives_values = false;
    if (empty)
        for (int i = 0; i < given_count; ++i) gives_values = gives_values || given.prints[i] != 0;
    if (!model_.code_changes(c, differ, gives_values)) {
        model_.drop();
        return false;
    }
    model_.open(c, f);
    if (!before_group) open_expected_text_block(f);
    return true;
}

template <typename Sink>
void Shadow::plain_code(Entry e, Sink& sink) {
    Forward<Sink> f{*this, sink};
    // A header or footer is content of the paragraph: what a hard return
    // closed opens first.
    if (vocabulary::elements[e.element].kind == vocabulary::Kind::header_footer) model_.content(f);
    const int s = slot_of(e);
    if (value_counts_[s] > 0 && !NestingModel::is_empty(e)) set_aside_around_window(e);
    if (!model_.push(e)) return;
    value_counts_[s] = 0;
    model_.open_plain(context(), f);
    open_expected_text_block(f);
}

template <typename Sink>
void Shadow::window(Entry e, const CodeValues& given, Sink& sink, bool before_group) {
    Forward<Sink> f{*this, sink};
    // A note is content of the paragraph around it, as a header is.
    if (e == note) model_.content(f);
    if (e == popup && topmost_link(true) > 0) model_.end_together(links, f);
    model_.expect_text_block();
    const int s = slot_of(e);
    if (value_counts_[s] > 0) set_aside_around_window(e);
    if (!model_.push(e)) return;
    window_name_ = window_name(e == popup ? "PW" : "NT", e == popup ? ++popups_ : ++notes_);
    const Context c = context();
    if (given.count == 0) {
        // Without values of its own: its start tag names nothing.
        value_counts_[s] = 0;
        model_.open_plain(c, f);
    } else {
        // Its name is its first value, the code's parameters the others.
        const int count = std::min(given.count, width(s));
        std::uint64_t* v = values_to_set(s);
        std::copy(given.prints, given.prints + count, v);
        v[0] = window_name_;
        value_counts_[s] = static_cast<std::uint8_t>(count);
        model_.open(c, f);
    }
    if (!before_group) open_expected_text_block(f);
}

template <typename Sink>
bool Shadow::link(Entry e, const CodeValues& values, Sink& sink) {
    if (const int p = topmost_link(false); p > 0) {
        Forward<Sink> f{*this, sink};
        model_.end(model_.at(p), f);
    }
    return code(e, values, sink);
}

template <typename Sink>
bool Shadow::end_link(Sink& sink) {
    const int p = topmost_link(true);
    if (p == 0) return false;
    Forward<Sink> f{*this, sink};
    return model_.end(model_.at(p), f);
}

template <typename Sink>
void Shadow::link_text(Sink& sink) {
    if (model_.highest_position(popup) > 0) end_window(popup, sink);
    if (model_.highest_position(note) > 0) {
        end_window(note, sink);
        return;
    }
    // Emptied first, so that the name counts as a change.
    clear_values(link_text_entry);
    CodeValues name;
    name.prints[0] = window_name_;
    name.count = 1;
    code(link_text_entry, name, sink);
}

template <typename Sink>
bool Shadow::end(Entry e, Sink& sink) {
    Forward<Sink> f{*this, sink};
    return model_.end(e, f);
}

template <typename Sink>
bool Shadow::table_code(Entry e, const CodeValues& given, Sink& sink, bool before_group) {
    Forward<Sink> f{*this, sink};
    const Context c = context();
    const int table = model_.table_position();
    if (e == table_entry) {
        model_.clear_carried(c, f);
    } else if (table == 0) {
        return false;
    } else {
        const int row = open_row();
        // What the row or cell ends, and the paragraph formats in force
        // whatever it ends.
        if (e == row_entry || row == 0) {
            if (model_.depth() > table)
                end_table_part_at(table + 1, f);
            else
                model_.clear_carried(c, f);
            // A cell with no row open begins one.
            if (e == cell_entry) plain_code(row_entry, sink);
        } else if (model_.depth() > row) {
            end_table_part_at(row + 1, f);
        } else {
            model_.clear_carried(c, f);
        }
        if (e == cell_entry) model_.expect_text_block();
    }
    if (given.count > 0) return code(e, given, sink, before_group);
    plain_code(e, sink);
    return true;
}

template <typename Sink>
bool Shadow::end_table_part(Entry e, Sink& sink) {
    const int position = e == table_entry ? model_.table_position() : e == row_entry ? open_row() : open_cell();
    if (position == 0) return false;
    Forward<Sink> f{*this, sink};
    end_table_part_at(position, f);
    return true;
}

template <typename Sink>
HeaderEnd Shadow::end_header_or_footer(Entry e, Sink& sink) {
    Forward<Sink> f{*this, sink};
    const HeaderEnd ended = model_.end_header_or_footer(e, f);
    if (ended == HeaderEnd::ended_everything) set_aside_count_ = 0;
    return ended;
}

template <typename Sink>
bool Shadow::end_window(Entry e, Sink& sink) {
    Forward<Sink> f{*this, sink};
    const int p = model_.end_window(e, f);
    if (p == 0) return false;
    give_back_set_aside(p);
    return true;
}

template <typename Sink>
void Shadow::record(Entry e, bool names_its_level, Sink& sink, bool before_group) {
    Forward<Sink> f{*this, sink};
    model_.record(e, f);
    set_aside_count_ = 0;
    value_counts_[slot_of(e)] = names_its_level ? 1 : 0;
    // Its level name is a value, which changes what the plain record
    // code left empty.
    if (names_its_level)
        model_.open(context(), f);
    else
        model_.open_plain(context(), f);
    if (!before_group) model_.open_text_block(names_its_level, f);
}

}  // namespace flatwell
