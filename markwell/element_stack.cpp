#include "markwell/element_stack.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "markwell/attribute_value.h"
#include "scanner/byte_run.h"
#include "scanner/run.h"

namespace markwell {
namespace {

constexpr std::size_t most_attributes = [] {
    std::size_t n = 0;
    for (const vocabulary::Element& e : vocabulary::elements) n = std::max(n, e.attributes.size());
    return n;
}();

// A fixed part of a tag, with room for one move of the output's padded
// size past its end.
struct TagText {
    char text[48] = {};
    std::size_t length = 0;

    void assign(std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts) {
            std::memcpy(text + length, part.data(), part.size());
            length += part.size();
        }
    }
    void write_to(scanner::OutputFile& out) const {
        static_assert(sizeof text >= 32 + scanner::OutputFile::padding);
        if (length <= 32) {
            out.write_padded(text, length <= 16 ? length : 16);
            if (length > 16) out.write_padded(text + 16, length - 16);
        } else {
            out.write(text, length);
        }
    }
};

// The fixed parts of the tags by place in the vocabulary, made once: "<NAME"
// before a start tag's attributes, "<NAME>" of a text block, "</NAME>", and
// each attribute's ' NAME="'.
struct TagTexts {
    TagText start[vocabulary::element_count];
    TagText text_block[vocabulary::element_count];
    TagText end[vocabulary::element_count];
    TagText attribute[vocabulary::element_count][most_attributes];

    TagTexts() {
        for (std::size_t i = 0; i < vocabulary::element_count; ++i) {
            const vocabulary::Element& e = vocabulary::elements[i];
            start[i].assign({"<", e.name});
            text_block[i].assign({"<", e.name, ">"});
            end[i].assign({"</", e.name, ">"});
            for (std::size_t a = 0; a < e.attributes.size(); ++a)
                attribute[i][a].assign({" ", e.attributes[a].name, "=\""});
        }
    }
};

const TagTexts& tag_texts() {
    static const TagTexts texts;
    return texts;
}

// The bytes among the first sixteen of `text` that need care, one bit
// each: compared sixteen at a time against the ranges of such bytes, with
// no branch on any byte.
[[gnu::always_inline]] inline unsigned care_bits(const char* text) {
#if defined(__SSE2__)
    constexpr scanner::StopRanges care =
        scanner::StopRanges::of([](int c) { return needs_care[static_cast<std::size_t>(c)]; });
    static_assert(care.usable());
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    __m128i hit = _mm_setzero_si128();
    for (int k = 0; k < care.count; ++k) {
        // x is in lo-hi when x - lo (wrapping) <= hi - lo, unsigned.
        const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(care.lo[k])));
        const __m128i span = _mm_set1_epi8(static_cast<char>(care.hi[k] - care.lo[k]));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_min_epu8(d, span), d));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
#else
    unsigned bits = 0;
    for (std::size_t i = 0; i < 16; ++i)
        bits |= static_cast<unsigned>(needs_care[static_cast<unsigned char>(text[i])]) << i;
    return bits;
#endif
}

// A value that needs no care, as most are, goes out in one move; the
// others as write_attribute_value() writes them.
void write_value(scanner::OutputFile& out, const Value& v) {
    static_assert(sizeof v.text >= scanner::OutputFile::padding && scanner::OutputFile::padding == 16);
    if (v.length <= scanner::OutputFile::padding && (care_bits(v.text) & ((1u << v.length) - 1)) == 0)
        return out.write_padded(v.text, v.length);
    write_attribute_value(out, v.view());
}

// Nearly every value stored differs from the one before it: a short one
// is copied in one move, its NUL with it.
void store_pending(Value& slot, const PendingValue& pending) {
    constexpr std::size_t move = 16;
    static_assert(sizeof slot.text >= move && sizeof pending.text >= move);
    if (pending.length >= static_cast<int>(move)) return slot.assign(pending.view());
    std::memcpy(slot.text, pending.text, move);
    slot.length = static_cast<std::uint16_t>(pending.length);
    slot.text[pending.length] = '\0';
}

}  // namespace

void PendingValue::assign(std::string_view v) {
    length = static_cast<int>(v.size());
    std::memcpy(text, v.data(), v.size());
    text[v.size()] = '\0';
}

// A start tag with the element's current values: the form used for the
// first opening and for every re-opening.
void ElementStack::start_tag(vocabulary::Entry entry) {
    ElementType& e = elements.of(entry);
    scanner::OutputFile& out = output_;
    if (line_before_table_code && (&e == &elements[Element::TA] || &e == &elements[Element::RO])) [[unlikely]] {
        line_before_table_code = false;
        out.put('\n');
    }
    const TagTexts& texts = tag_texts();
    texts.start[entry.element].write_to(out);
    // A code read by its named sub-codes leaves its positional attributes
    // empty, and out of the tag.
    const bool named = e.value_count > e.parameter_count() && e.definition->attributes[e.parameter_count()].sub_code;
    for (int i = 0; i < e.value_count; ++i) {
        if (e.value(i).length == 0 && (named || e.definition->attributes[i].omitted_when_empty)) continue;
        texts.attribute[entry.element][i].write_to(out);
        write_value(out, e.value(i));
        out.put('"');
    }
    out.put('>');
    e.cursor = 0;
    change_count_ = 0;
    attribute_index_ = 0;
}

// It has no attributes, and completes no code.
void ElementStack::text_block_opens(vocabulary::Entry e) { tag_texts().text_block[e.element].write_to(output_); }

void ElementStack::end_tag(vocabulary::Entry e) { tag_texts().end[e.element].write_to(output_); }

void ElementStack::element_ends(vocabulary::Entry e) {
    elements.of(e).clear_values();
    attribute_index_ = 0;
}

std::string_view ElementStack::top_name() const {
    const ElementType* t = top();
    return t != nullptr ? std::string_view(t->name()) : std::string_view();
}

void ElementStack::append_to_pending(char c) {
    PendingValue& p = pending;
    if (p.length == max_value_length)
        scanner::stop_at_line(diagnostics.console(), diagnostics.line_number(),
                              "attribute value longer than %d characters", max_value_length);
    p.text[p.length++] = c;
    p.text[p.length] = '\0';
}

void ElementStack::append_to_pending(std::string_view bytes) {
    PendingValue& p = pending;
    // A run that reaches the limit stops there, at the byte that passes it.
    if (bytes.size() > static_cast<std::size_t>(max_value_length - p.length)) {
        for (const char c : bytes) append_to_pending(c);
        return;
    }
    std::memcpy(p.text + p.length, bytes.data(), bytes.size());
    p.length += static_cast<int>(bytes.size());
    p.text[p.length] = '\0';
}

void ElementStack::append_to_pending(std::string_view bytes, std::size_t readable) {
    constexpr std::size_t move = 16;
    PendingValue& p = pending;
    if (bytes.size() >= move || readable < move || p.length + move > static_cast<std::size_t>(max_value_length))
        return append_to_pending(bytes);
    std::memcpy(p.text + p.length, bytes.data(), move);
    p.length += static_cast<int>(bytes.size());
    p.text[p.length] = '\0';
}

void ElementStack::push(ElementType& e) {
    if (model_.full()) diagnostics.stop_at_line("too many open elements");
    // Only an element that holds values can share them.
    if (e.value_count > 0 && !e.is_empty_element()) set_aside_values_around_window(e);
    model_.push(e.entry);
}

void ElementStack::set_aside_values_around_window(ElementType& e) {
    // Open in the current text, or nowhere: nothing is shared.
    const int window = model_.window_inside_open(e.entry);
    if (window == 0) return;
    for (int i = 0; i < set_aside_count_; ++i)
        if (set_aside_[i].element == &e && set_aside_[i].window_position == window) return;
    int length = 0;
    for (int i = 0; i < e.value_count; ++i) length += e.value(i).length;
    if (set_aside_count_ == set_aside_capacity || set_aside_text_used_ + length > set_aside_text_capacity)
        diagnostics.stop_at_line("too many elements open both inside and around windows");
    SetAsideValues& kept = set_aside_[set_aside_count_++];
    kept.element = &e;
    kept.window_position = window;
    kept.value_count = e.value_count;
    kept.text_at = set_aside_text_used_;
    for (int i = 0; i < e.value_count; ++i) {
        const Value& v = e.value(i);
        std::memcpy(set_aside_text_ + set_aside_text_used_, v.text, v.length);
        set_aside_text_used_ += v.length;
        kept.lengths[i] = v.length;
    }
}

void ElementStack::give_back_set_aside_values(int window_position) {
    while (set_aside_count_ > 0 && set_aside_[set_aside_count_ - 1].window_position >= window_position) {
        const SetAsideValues& kept = set_aside_[--set_aside_count_];
        ElementType& e = *kept.element;
        set_aside_text_used_ = kept.text_at;
        for (int i = 0; i < e.slot_count(); ++i) e.value(i).clear();
        e.value_count = 0;
        e.cursor = 0;
        // The instance the values were set aside for may have ended with the
        // window, inside an outer one: then nothing is open to take them.
        if (model_.highest_position(e.entry) == 0) continue;
        int at = kept.text_at;
        for (int i = 0; i < kept.value_count; ++i) {
            e.value(i).assign({set_aside_text_ + at, kept.lengths[i]});
            at += kept.lengths[i];
        }
        e.value_count = kept.value_count;
    }
}

void ElementStack::store_attribute_value() {
    ElementType* e = top();
    if (e == nullptr) {
        pending.clear();
        return;
    }
    if (e->cursor >= e->parameter_count()) {
        // More values than the element has attributes: they have nowhere
        // to go. Said once per code.
        if (e->cursor == e->parameter_count())
            diagnostics.report("too many attribute values in tag ", e->name(), ". Extra values ignored.\n");
        ++e->cursor;
        pending.clear();
        return;
    }
    ++attribute_index_;
    e->value_count = std::min(attribute_index_, e->parameter_count());
    Value& slot = e->value(e->cursor);
    if (slot.view() != pending.view()) {
        ++change_count_;
        store_pending(slot, pending);
    }
    ++e->cursor;
    pending.clear();
}

void ElementStack::store_placed_values(std::span<const std::string_view> values) {
    ElementType* e = top();
    pending.clear();
    if (e == nullptr) return;
    const int count = std::min(static_cast<int>(values.size()), e->slot_count());
    for (int i = 0; i < count; ++i) {
        Value& slot = e->value(i);
        const std::string_view v = values[static_cast<std::size_t>(i)];
        if (slot.view() == v) continue;
        ++change_count_;
        if (v.empty())
            slot.clear();  // a slot its code does not give
        else
            slot.assign(v);
    }
    attribute_index_ = count;
    e->value_count = count;
    e->cursor = count;
}

bool ElementStack::repeat_changes(Context context) const {
    // Only an empty element's values count here, and only it is looked at.
    const ElementType* e = top();
    bool gives_values = false;
    if (e != nullptr && e->is_empty_element())
        for (int i = 0; i < e->value_count; ++i) gives_values = gives_values || e->value(i).length > 0;
    return model_.code_changes(context, false, gives_values);
}

void ElementStack::open_code(Context context) {
    const vocabulary::Entry code = model_.top();
    if (model_.open(context, *this) == vocabulary::Opening::took_a_closed_place) {
        // It opens again with the others, with the new values.
        elements.of(code).cursor = 0;
        change_count_ = 0;
        attribute_index_ = 0;
    }
}

void ElementStack::open_plain_code(Context context) { model_.open_plain(context, *this); }

void ElementStack::reject_unchanged_start_tag() {
    ElementType* e = top();
    if (e != nullptr) e->cursor = 0;
    diagnostics.report("starttag ", top_name(), " causes no change to current characteristics. Tag ignored.\n");
    if (e != nullptr) model_.drop();
    attribute_index_ = 0;
    change_count_ = 0;
}

void ElementStack::report_not_open(const ElementType& e) {
    diagnostics.report("tried to end element ", e.name(), " when no such element open. Tag ignored.\n");
    change_count_ = 0;
}

void ElementStack::close_element(ElementType& e) {
    if (!model_.end(e.entry, *this)) report_not_open(e);
}

void ElementStack::close_elements(std::span<ElementType* const> ends) {
    vocabulary::Entry entries[max_ends_at_once];
    const std::size_t count = std::min(ends.size(), max_ends_at_once);
    for (std::size_t i = 0; i < count; ++i) entries[i] = ends[i]->entry;
    model_.end_together({entries, count}, *this);
}

vocabulary::HeaderEnd ElementStack::end_header_or_footer(ElementType& e) {
    const vocabulary::HeaderEnd ended = model_.end_header_or_footer(e.entry, *this);
    if (ended == vocabulary::HeaderEnd::not_open) report_not_open(e);
    // Every window ended with everything else.
    if (ended == vocabulary::HeaderEnd::ended_everything) everything_ended();
    return ended;
}

bool ElementStack::end_window(ElementType& e) {
    const int p = model_.end_window(e.entry, *this);
    if (p == 0) {
        report_not_open(e);
        return false;
    }
    give_back_set_aside_values(p);
    attribute_index_ = 0;
    return true;
}

void ElementStack::end_table_part(int position, Context context) {
    model_.end_table_part(position, context, *this);
    give_back_set_aside_values(position);
    attribute_index_ = 0;
}

// Every window ended, and the elements around them with them: no values
// are set aside any more.
void ElementStack::everything_ended() {
    set_aside_count_ = 0;
    set_aside_text_used_ = 0;
    attribute_index_ = 0;
}

void ElementStack::close_all_elements() {
    model_.end_all(*this);
    everything_ended();
}

void ElementStack::record(ElementType& e) {
    model_.record(e.entry, *this);
    everything_ended();
}

void ElementStack::end_of_document() {
    model_.end_of_document(*this);
    everything_ended();
}

void ElementStack::open_text_block() {
    const ElementType* e = top();
    const ElementType& level = elements[Element::LEVEL];
    if (!model_.open_text_block(e == &level && level.value_count >= 1, *this))
        diagnostics.stop_at_line("too many open elements");
}

void ElementStack::end_text_block(Context context) {
    if (model_.hard_return(context, *this)) {
        attribute_index_ = 0;
        return;
    }
    // Nothing ends, so the paragraph formats in force stay in force: a
    // repeat of one after it changes nothing, as without the hard return,
    // which leaves no trace in the SGML.
    diagnostics.report("tried to end PARA or TITLE when no such element open. Tag ignored.\n");
    change_count_ = 0;
}

void ElementStack::report_missing_close() { diagnostics.report("missing \">\" from tag ", top_name(), "\n"); }

}  // namespace markwell
