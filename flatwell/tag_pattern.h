// The patterns of the rules that read a tag, made at compile time from the
// vocabulary: a rule names its element and the form of its tag, and the
// element's name, attribute names and values come from the one description
// of the document type, so that a rule cannot read a tag that the
// vocabulary does not have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vocabulary/elements.h"
#include "vocabulary/escapes.h"

namespace flatwell {

enum class TagForm : std::uint8_t {
    open,             // "<RD": the name, whatever follows
    start,            // "<BH>"
    with_attributes,  // "<AP ": the attributes are read one by one
    end,              // "</BH>"; of each element of a group, "</JL>|</OL>"
    // The first attribute with a value: one the vocabulary names for it,
    // in the case markwell writes, and for an on/off format in lower case
    // too ("<BD STATE=\x22(ON|on)\x22>"); with no value named, any value.
    with_value,
    with_value_open,  // the same, more attributes follow: "<NT NTID=\x22[^\x22]+\x22 "
    whole,            // "<LEVEL [^>]+>": the whole start tag, whatever its attributes
    // A record's start tag whole: the level name where its element has one,
    // then the attributes that only later exports give, at least one.
    with_record_id,
};

// Line breaks beside the tag that belong to it: markup layout, not text of
// the flat file.
enum TagLayout : std::uint8_t {
    in_line = 0,
    newline_before = 1,   // "\n?" in front
    newline_first = 2,    // "\n" in front: the tag only where a line begins
    newline_after = 4,    // "\n?" behind
    newline_last = 8,     // "\n" behind: the tag only where a line ends
    on_its_own_line = newline_before | newline_after,
};

// A tag as a rule reads it; a template argument, so each has a pattern of
// its own in static storage.
struct Tag {
    template <std::size_t N, std::size_t M = 1>
    constexpr Tag(const char (&name)[N], TagForm f, std::uint8_t l = in_line, const char (&v)[M] = "")
        : form(f), layout(l) {
        static_assert(N <= sizeof element && M <= sizeof value);
        for (std::size_t i = 0; i < N; ++i) element[i] = name[i];
        for (std::size_t i = 0; i < M; ++i) value[i] = v[i];
    }
    char element[16] = {};  // an element name, or several, "|" between them
    TagForm form;
    std::uint8_t layout;
    char value[24] = {};  // the value, for the forms with one
};

// The elements of a group of end tags, by their place in the vocabulary.
struct ElementGroup {
    static_assert(vocabulary::element_count < 255);
    std::uint8_t index[6] = {};
    std::uint8_t size = 0;
    constexpr bool holds(std::size_t element) const {
        for (std::size_t i = 0; i < size; ++i)
            if (index[i] == element) return true;
        return false;
    }
};

// A rule's pattern, the element whose tag it reads (the first of a group,
// and the group), the form of that tag and the value it reads, if one.
struct TagPattern {
    const char* text;
    const vocabulary::Element* element;
    TagForm form;
    std::string_view value = {};
    ElementGroup group = {};
};

namespace detail {

struct PatternText {
    char text[160] = {};
    const vocabulary::Element* element = nullptr;
    char value[24] = {};
    ElementGroup group;
};

struct Builder {
    PatternText p;
    std::size_t length = 0;
    constexpr void add(std::string_view s) {
        if (length + s.size() >= sizeof p.text) throw "tag pattern too long";
        for (const char c : s) p.text[length++] = c;
    }
    // Text of the vocabulary, each byte standing for itself.
    constexpr void add_literal(std::string_view s) {
        constexpr char special[] = "\\[]().*+?|^$";
        for (const char c : s) {
            for (const char m : special)
                if (c == m && m != '\0') add("\\");
            add(std::string_view(&c, 1));
        }
    }
    constexpr void add_any_value() { add("=\\x22[^\\x22]*\\x22"); }
};

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view value_of(const Tag& t) {
    std::size_t n = 0;
    while (n < sizeof t.value && t.value[n] != '\0') ++n;
    return {t.value, n};
}

// The value a tag reads, as the vocabulary gives it for the element's
// first attribute.
constexpr void add_value_of(Builder& b, const vocabulary::Element& e, std::string_view value) {
    if (value.empty()) return b.add("=\\x22[^\\x22]+\\x22");
    bool known = false;
    for (const std::string_view v : e.attributes[0].values) known = known || v == value;
    if (!known) throw "a value that the vocabulary does not give the attribute";
    b.add("=\\x22");
    if (e.kind == vocabulary::Kind::on_off_format) {
        b.add("(");
        b.add_literal(value);
        b.add("|");
        for (const char c : value) {
            const char l = lower(c);
            b.add_literal(std::string_view(&l, 1));
        }
        b.add(")");
    } else {
        b.add_literal(value);
    }
    b.add("\\x22");
}

// The attributes of a record's start tag, as markwell writes them: the
// level name where it is no attribute left out when empty, then the record
// ID and custom-heading flag, each of them or both in order.
constexpr void add_record_attributes(Builder& b, const vocabulary::Element& e) {
    for (int i = 0; i < e.parameter_count; ++i) {
        if (e.attributes[static_cast<std::size_t>(i)].omitted_when_empty) continue;
        b.add(" ");
        b.add(e.attributes[static_cast<std::size_t>(i)].name);
        b.add_any_value();
    }
    const std::size_t first = static_cast<std::size_t>(e.parameter_count);
    if (e.attributes.size() != first + 2) throw "a record has an ID and a custom-heading flag";
    const std::string_view id = e.attributes[first].name;
    const std::string_view heading = e.attributes[first + 1].name;
    b.add("( ");
    b.add(id);
    b.add_any_value();
    b.add("( ");
    b.add(heading);
    b.add_any_value();
    b.add(")?| ");
    b.add(heading);
    b.add_any_value();
    b.add(")");
}

constexpr PatternText make_tag_pattern(const Tag& t) {
    Builder b;
    if (t.layout & newline_first)
        b.add("\\n");
    else if (t.layout & newline_before)
        b.add("\\n?");
    // Indices, not string_view::find: the sanitizer build cannot take the
    // latter's pointer tests in a constant expression.
    std::size_t from = 0;
    bool first = true;
    while (from < sizeof t.element && t.element[from] != '\0') {
        std::size_t to = from;
        while (to < sizeof t.element && t.element[to] != '\0' && t.element[to] != '|') ++to;
        const std::string_view name(t.element + from, to - from);
        const vocabulary::Element& e = vocabulary::element(name);
        from = to < sizeof t.element && t.element[to] == '|' ? to + 1 : to;
        if (b.p.group.size == std::size(b.p.group.index)) throw "too many elements in a group";
        b.p.group.index[b.p.group.size++] = static_cast<std::uint8_t>(vocabulary::index_of(name));
        if (first) b.p.element = &e;
        if (!first) {
            if (t.form != TagForm::end) throw "only end tags come in groups";
            b.add("|");
        }
        first = false;
        b.add(t.form == TagForm::end ? "</" : "<");
        b.add(e.name);
        switch (t.form) {
            case TagForm::open: break;
            case TagForm::start:
            case TagForm::end: b.add(">"); break;
            case TagForm::with_attributes: b.add(" "); break;
            case TagForm::whole: b.add(" [^>]+>"); break;
            case TagForm::with_record_id:
                add_record_attributes(b, e);
                b.add(">");
                break;
            case TagForm::with_value:
            case TagForm::with_value_open:
                if (e.attributes.empty()) throw "a tag with a value needs an attribute";
                b.add(" ");
                b.add(e.attributes[0].name);
                add_value_of(b, e, value_of(t));
                b.add(t.form == TagForm::with_value ? ">" : " ");
                break;
        }
    }
    if (t.layout & newline_last)
        b.add("\\n");
    else if (t.layout & newline_after)
        b.add("\\n?");
    for (std::size_t i = 0; i < sizeof t.value; ++i) b.p.value[i] = t.value[i];
    return b.p;
}

template <Tag t>
inline constexpr PatternText tag_pattern = make_tag_pattern(t);

template <Tag first, Tag then>
inline constexpr PatternText tag_sequence = [] {
    Builder b;
    b.p = tag_pattern<first>;
    while (b.p.text[b.length] != '\0') ++b.length;
    b.add(tag_pattern<then>.text);
    return b.p;
}();

// The start tags of the generated codes, which the flat file has as they
// stand: "<(GA|GD|...)>".
constexpr PatternText make_generated_code_tags() {
    Builder b;
    b.add("<(");
    bool first = true;
    for (const vocabulary::Element& e : vocabulary::elements) {
        if (!e.generated) continue;
        if (!first) b.add("|");
        first = false;
        b.add(e.name);
    }
    b.add(")>");
    return b.p;
}

}  // namespace detail

// The pattern of a tag, its element and its form, for a rule row.
template <Tag t>
constexpr TagPattern tag() {
    const detail::PatternText& p = detail::tag_pattern<t>;
    return {p.text, p.element, t.form, detail::value_of(t), p.group};
}

// A start tag followed at once by another, as one token: the element and
// the value are the first tag's, the form is the second's.
template <Tag first, Tag then>
constexpr TagPattern tags() {
    const detail::PatternText& p = detail::tag_sequence<first, then>;
    return {p.text, p.element, then.form, detail::value_of(first), p.group};
}

inline constexpr detail::PatternText generated_code_tags = detail::make_generated_code_tags();

// A part of a pattern made of the vocabulary's fixed texts: the text, each
// byte standing for itself, or a pattern of its own.
struct PatternPart {
    constexpr PatternPart(std::string_view t, bool is_pattern = false) : text(t), pattern(is_pattern) {}
    std::string_view text;
    bool pattern;
};

// The number of a control character in its character reference.
inline constexpr PatternPart control_character_number = {"[0-9][0-9]?", true};

template <std::size_t N>
constexpr detail::PatternText pattern_of(const PatternPart (&parts)[N]) {
    detail::Builder b;
    for (const PatternPart& part : parts) {
        if (part.pattern)
            b.add(part.text);
        else
            b.add_literal(part.text);
    }
    return b.p;
}

}  // namespace flatwell
