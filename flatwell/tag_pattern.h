// The patterns of the rules that read a tag, made at compile time from the
// vocabulary: a rule names its element and the form of its tag, and the
// element's name and attribute names come from the one description of the
// document type, so that a rule cannot read a tag that the vocabulary does
// not have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vocabulary/elements.h"

namespace flatwell {

enum class TagForm : std::uint8_t {
    open,             // "<RD": the name, whatever follows
    start,            // "<BH>"
    with_attributes,  // "<AP ": the attributes are read one by one
    end,              // "</BH>"; of each element of a group, "</JL>|</OL>"
    with_value,       // "<BD STATE=\x22(ON|on)\x22>": the first attribute with a value
    with_value_open,  // "<NT NTID=\x22[^\x22]+\x22 ": the same, more attributes follow
};

// Line breaks beside the tag that belong to it: markup layout, not text of
// the flat file.
enum TagLayout : std::uint8_t {
    in_line = 0,
    newline_before = 1,   // "\n?" in front
    newline_first = 2,    // "\n" in front: the tag only where a line begins
    newline_after = 4,    // "\n?" behind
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
    char value[24] = {};  // the pattern of the value, for the forms with one
};

// A rule's pattern, the element whose tag it reads (the first of a group)
// and the form of that tag.
struct TagPattern {
    const char* text;
    const vocabulary::Element* element;
    TagForm form;
};

// A tag that needs more than one of the forms above says: the pattern is
// written out, the element and form are still the vocabulary's.
constexpr TagPattern written_tag(std::string_view element, TagForm form, const char* pattern) {
    return {pattern, &vocabulary::element(element), form};
}

namespace detail {

struct PatternText {
    char text[80] = {};
    const vocabulary::Element* element = nullptr;
};

struct Builder {
    PatternText p;
    std::size_t length = 0;
    constexpr void add(std::string_view s) {
        if (length + s.size() >= sizeof p.text) throw "tag pattern too long";
        for (const char c : s) p.text[length++] = c;
    }
};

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
        const vocabulary::Element& e = vocabulary::element(std::string_view(t.element + from, to - from));
        from = to < sizeof t.element && t.element[to] == '|' ? to + 1 : to;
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
            case TagForm::with_value:
            case TagForm::with_value_open:
                if (e.attributes.empty()) throw "a tag with a value needs an attribute";
                b.add(" ");
                b.add(e.attributes[0].name);
                b.add("=\\x22");
                b.add(t.value);
                b.add(t.form == TagForm::with_value ? "\\x22>" : "\\x22 ");
                break;
        }
    }
    if (t.layout & newline_after) b.add("\\n?");
    return b.p;
}

template <Tag t>
inline constexpr PatternText tag_pattern = make_tag_pattern(t);

}  // namespace detail

// The pattern of a tag, its element and its form, for a rule row.
template <Tag t>
constexpr TagPattern tag() {
    return {detail::tag_pattern<t>.text, detail::tag_pattern<t>.element, t.form};
}

}  // namespace flatwell
