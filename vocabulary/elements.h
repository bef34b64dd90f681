// The vocabulary of the FLATFILE document type, written down once: every
// element with its kind, its attributes in output order, the flat-file
// codes that open it and the form of the code that ends it. markwell builds
// its element table from it, flatwell its tag rules and end codes, trimwell
// its rule for elements kept when empty; a test holds it against the DTD.
// Adding a code means one entry here, plus the code's own actions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace vocabulary {

struct Attribute {
    const char* name;
    int capacity;  // declared width of the value
    // Left out of the start tag while it holds no value: the record's ID
    // and custom-heading flag, which most record codes do not give.
    bool omitted_when_empty = false;
    // The values it takes from the form of the code rather than from a
    // parameter: an on/off format's, on first (<BD+>), then off (<BD->);
    // and the justify styles, the only ones a justify code knows.
    std::span<const std::string_view> values = {};
    // Filled from a sub-code that names what it sets (a border's side, an
    // indent's, an object's type and size) rather than from a place in the
    // parameter list. A code read in that form leaves its positional
    // attributes out.
    bool sub_code = false;
};

enum class Kind : std::uint8_t {
    document,          // FLATFILE, around everything
    level,             // LEVEL: a record of a named level, the levels below nest in it
    record,            // RD: a record without a level name
    text_block,        // TITLE and PARA: a record's title, a paragraph
    header_footer,     // HE, FO
    container,         // start tag, content, end tag: fonts, fields, colours, ...
    on_off_format,     // BD, HD, IT, SO, UN and IX: a state switched on and off
    link,              // JL, OL, PL, QL, and LT, the link text of a window
    window,            // NT, PW: a note or pop-up window with paragraphs of its own
    table,             // TA, RO, CE: a table, its rows and its cells; a cell holds
                       // paragraphs of its own, as a window does
    paragraph_format,  // start tag only, carried to the paragraphs that follow
    empty,             // start tag only, written where the code stands
};

// Whether the element has an end tag in the document.
constexpr bool has_end_tag(Kind k) { return k != Kind::paragraph_format && k != Kind::empty; }

// How the flat file ends what the element holds.
enum class EndForm : std::uint8_t {
    none,         // nothing: a record code, a hard return or the document's end does
    code_again,   // the opening code without parameters: <BD>, <PT>, <IX>
    end_code,     // an end code of its own: </SS>, </NT>, </CS>, </AU>, <EH>
    link_end,     // <EL>, which ends the innermost link; a link's own end
                  // code, </JL>, ends that link alone
    window_end,   // <LT><EL>: a pop-up window ends at its link text
    field_end,    // </FD:"name">, naming the field
};

struct Element {
    const char* name;
    Kind kind;
    std::span<const Attribute> attributes;
    // The first attributes, which the code's parameter list fills in
    // order; the others a record code sets itself (its ID and flag).
    int parameter_count;
    // The flat-file codes that open it, blank-separated; empty where
    // markwell opens it itself (TITLE, after a level record code).
    const char* codes;
    EndForm end_form;
    // The end code as the flat file writes it; for a field, its part before
    // the name.
    const char* end_code;
    // An empty one is no mistake of the conversion, so trimwell keeps it: an
    // empty paragraph is a hard return, an empty title a level record
    // without title text.
    bool kept_when_empty = false;
    // A code of later exports, unknown to the 3.0 flat file.
    bool later_export = false;
    // A generated code, filled in when the infobase is printed (page, time,
    // date, title, ...): its tag is the code as it stands.
    bool generated = false;
};

// The form of a flat-file code: "<", its name, then ":" and its parameters
// separated by "," (or, for an on/off format, "+" or "-"), then ">"; an end
// code begins with "</".
namespace code_form {
inline constexpr char open = '<';
inline constexpr std::string_view end_open = "</";
inline constexpr char parameters = ':';
inline constexpr char separator = ',';
inline constexpr char close = '>';
inline constexpr char switched_on = '+';
inline constexpr char switched_off = '-';
// Underline switched on double, in later exports: <UN:2+>.
inline constexpr std::string_view doubled = ":2";
// A record code of a later export gives the record's ID as its first
// parameter, after ",ID:": <RD,ID:1A:Chapter>.
inline constexpr std::string_view record_id = "ID";
}  // namespace code_form

namespace detail {

using A = Attribute;
using K = Kind;
using E = EndForm;

inline constexpr A ap[] = {{"APVALUE", 9}};
inline constexpr A bk[] = {{"BKNAME", 123}};
inline constexpr A bp[] = {{"BPVALUE", 9}};
// An attribute that a named sub-code fills, left out while empty.
constexpr A named(const char* name, int capacity) { return {name, capacity, true, {}, true}; }
inline constexpr A br[] = {
    {"LLW", 9},  {"TLW", 9},    {"RLW", 9},   {"BLW", 9},      {"LRED", 3}, {"LGREEN", 3},
    {"LBLUE", 3}, {"LDEFAULT", 2}, {"LIS", 9},   {"TIS", 9},      {"RIS", 9},  {"BIS", 9},
    {"FRED", 3}, {"FGREEN", 3}, {"FBLUE", 3}, {"FDEFAULT", 2},
    // Each side of a border by its name: width, space to the text, and the
    // line's colour as the code gives it ("0,0,128", "0,0,128,DC"); what the
    // code holds besides, as it stands.
    named("LFWIDTH", 9), named("LFSPACE", 9), named("LFCOLOR", 18),
    named("RTWIDTH", 9), named("RTSPACE", 9), named("RTCOLOR", 18),
    named("TPWIDTH", 9), named("TPSPACE", 9), named("TPCOLOR", 18),
    named("BTWIDTH", 9), named("BTSPACE", 9), named("BTCOLOR", 18),
    named("ALWIDTH", 9), named("ALSPACE", 9), named("ALCOLOR", 18),
    named("BRMORE", 1000),
};
inline constexpr A in[] = {
    {"LEFT", 9}, {"RIGHT", 9}, {"FIRST", 9},
    // The indents by their names, and what the code holds besides.
    named("LFINDENT", 9), named("RTINDENT", 9), named("FIINDENT", 9), named("INMORE", 1000),
};
inline constexpr A jd[] = {{"DESTIN", 123}};
inline constexpr std::string_view justify_styles[] = {"LF", "CN", "RT", "FL"};
inline constexpr A ju[] = {{"JUSTYLE", 2, false, justify_styles}};
inline constexpr A lh[] = {{"LEADING", 9}};
inline constexpr A ls[] = {{"SPACING", 9}};
inline constexpr A lw[] = {{"WIDTH", 9}};
inline constexpr A ob[] = {
    {"OBNAME", 123}, {"OBCLASS", 8}, {"OBWIDTH", 9}, {"OBHEIGHT", 9}, {"LLW", 9},
    {"TLW", 9},      {"RLW", 9},     {"BLW", 9},     {"RED", 3},      {"GREEN", 3},
    {"BLUE", 3},     {"DEFAULT", 2}, {"LIS", 9},     {"TIS", 9},      {"RIS", 9},
    {"BIS", 9},      {"FRED", 3},    {"FGREEN", 3},  {"FBLUE", 3},    {"FDEFAULT", 2},
    // An object as later exports place it: its type (FO, OL), name and
    // size, its border and its shade as their sub-codes give them, and what
    // the code holds besides.
    named("OBTYPE", 2), named("OBJECT", 123), named("OBJWIDTH", 9), named("OBJHEIGHT", 9),
    named("OBBORDER", 1000), named("OBSHADE", 18), named("OBMORE", 1000),
};
inline constexpr A ps[] = {{"PSNAME", 123}};
inline constexpr A ts[] = {{"TSLOC", 9}, {"TSJUST", 2}, {"TSLEADER", 2}};
inline constexpr A gr[] = {{"GRNAME", 123}};
inline constexpr A di[] = {{"DEFFILE", 123}};

inline constexpr A colour[] = {{"RED", 3}, {"GREEN", 3}, {"BLUE", 3}, {"DEFAULT", 2}};
inline constexpr std::string_view on_off[] = {"ON", "OFF"};
inline constexpr A state[] = {{"STATE", 3, false, on_off}};
// Underline is on, off or on double.
inline constexpr std::string_view underline_states[] = {"ON", "OFF", "DOUBLE"};
inline constexpr A underline_state[] = {{"STATE", 3, false, underline_states}};
inline constexpr A cs[] = {{"CSSTYLE", 123}};
inline constexpr A fd[] = {{"FDNAME", 123}};
inline constexpr A ft[] = {{"FTNAME", 19}, {"FTFAMILY", 2}, {"CHSET", 4}};
inline constexpr std::string_view as_one_or_none[] = {"AS-ONE", "NONE"};
inline constexpr A ix[] = {{"IXTERM", 9, false, as_one_or_none}};
inline constexpr A jl[] = {{"JLSTYLE", 123}, {"JLDESTIN", 123}, {"INFOBASE", 123}};
inline constexpr A lt[] = {{"REF", 8}};
inline constexpr A level[] = {{"NAME", 123}, {"RECID", 8, true}, {"HEADING", 2, true}};
inline constexpr A nt[] = {{"NTID", 8}, {"NTWIDTH", 9}, {"NTHEIGHT", 9}};
inline constexpr A ol[] = {
    {"OLSTYLE", 123}, {"OLNAME", 123}, {"OLCLASS", 8}, {"INFOBASE", 123}, {"OLOPTS", 2}};
inline constexpr A pn[] = {{"PNNAME", 123}};
inline constexpr A pt[] = {{"PTSIZE", 5}};
inline constexpr A pw[] = {{"PWID", 8}, {"PWSTYLE", 123}, {"PWWIDTH", 9}, {"PWHEIGHT", 9}};
inline constexpr A pl[] = {{"PLSTYLE", 123}, {"COMMAND", 512}};
inline constexpr A ql[] = {{"QLSTYLE", 123}, {"QUERY", 1000}, {"RWHITS", 3}, {"INFOBASE", 123}};
inline constexpr A rd[] = {{"LEVEL", 123, true}, {"RECID", 8, true}, {"HEADING", 2, true}};
inline constexpr A offset[] = {{"OFFSET", 9}};
inline constexpr A lv[] = {{"LVNAME", 127}};
inline constexpr A vi[] = {{"VIPRODUCT", 127}, {"VIFILE", 3}, {"VIVERSION", 127}};
inline constexpr A tt[] = {{"TTTEXT", 127}};
inline constexpr A re[] = {{"RETEXT", 45}};
inline constexpr A fi[] = {{"FIFILE", 127}};

// A table: its column count and the widths of its columns as the code
// gives them ("30%,70%"), and its other attributes (borders, gaps, shade,
// ...) as they stand. A row's header flag; a cell's merges down and right,
// its vertical alignment, its header flag, and what it holds besides.
inline constexpr A ta[] = {named("COLUMNS", 9), named("WIDTHS", 1000), named("TAMORE", 1000)};
inline constexpr A ro[] = {named("HEADROW", 2)};
inline constexpr A ce[] = {named("MERGEDOWN", 9), named("MERGERIGHT", 9), named("VALIGN", 2), named("HEADCELL", 2),
                           named("CEMORE", 1000)};

inline constexpr std::span<const A> none;

// The attributes of later exports, which the record codes set themselves.
inline constexpr int record_parameter_count = 1;

}  // namespace detail

// Every element of the document type. The order is that of the DTD's
// groups; markwell's element table takes its own order from it by name.
inline constexpr Element elements[] = {
    // clang-format off
    {"FLATFILE", detail::K::document, detail::none, 0, "", detail::E::none, ""},
    {"LEVEL", detail::K::level, detail::level, detail::record_parameter_count, "RD", detail::E::none, ""},
    {"RD", detail::K::record, detail::rd, detail::record_parameter_count, "RD", detail::E::none, ""},
    {"TITLE", detail::K::text_block, detail::none, 0, "", detail::E::none, "", true},
    {"PARA", detail::K::text_block, detail::none, 0, "HR", detail::E::none, "", true},
    {"HE", detail::K::header_footer, detail::none, 0, "HE", detail::E::end_code, "</HE>"},
    {"FO", detail::K::header_footer, detail::none, 0, "FO", detail::E::end_code, "</FO>"},

    {"AP", detail::K::paragraph_format, detail::ap, 1, "AP", detail::E::none, ""},
    {"BK", detail::K::paragraph_format, detail::bk, 1, "BK", detail::E::none, ""},
    {"BP", detail::K::paragraph_format, detail::bp, 1, "BP", detail::E::none, ""},
    {"BR", detail::K::paragraph_format, detail::br, 16, "BR", detail::E::none, ""},
    {"IN", detail::K::paragraph_format, detail::in, 3, "IN", detail::E::none, ""},
    {"JD", detail::K::paragraph_format, detail::jd, 1, "JD", detail::E::none, ""},
    {"JU", detail::K::paragraph_format, detail::ju, 1, "JU", detail::E::none, ""},
    {"LH", detail::K::paragraph_format, detail::lh, 1, "LH", detail::E::none, ""},
    {"LS", detail::K::paragraph_format, detail::ls, 1, "LS", detail::E::none, ""},
    {"LW", detail::K::paragraph_format, detail::lw, 1, "LW", detail::E::none, ""},
    {"OB", detail::K::paragraph_format, detail::ob, 20, "OB", detail::E::none, ""},
    {"PS", detail::K::paragraph_format, detail::ps, 1, "PS", detail::E::none, ""},

    {"BC", detail::K::container, detail::colour, 4, "BC", detail::E::code_again, "<BC>"},
    {"BD", detail::K::on_off_format, detail::state, 1, "BD", detail::E::code_again, "<BD>"},
    {"CS", detail::K::container, detail::cs, 1, "CS", detail::E::end_code, "</CS>"},
    {"FC", detail::K::container, detail::colour, 4, "FC", detail::E::code_again, "<FC>"},
    {"FD", detail::K::container, detail::fd, 1, "FD", detail::E::field_end, "</FD:"},
    {"FT", detail::K::container, detail::ft, 3, "FT", detail::E::code_again, "<FT>"},
    {"HD", detail::K::on_off_format, detail::state, 1, "HD", detail::E::code_again, "<HD>"},
    {"IT", detail::K::on_off_format, detail::state, 1, "IT", detail::E::code_again, "<IT>"},
    {"IX", detail::K::on_off_format, detail::ix, 1, "IX", detail::E::code_again, "<IX>"},
    {"PN", detail::K::container, detail::pn, 1, "PN", detail::E::end_code, "</PN>"},
    {"PT", detail::K::container, detail::pt, 1, "PT", detail::E::code_again, "<PT>"},
    {"SB", detail::K::container, detail::offset, 1, "SB", detail::E::end_code, "</SS>"},
    {"SO", detail::K::on_off_format, detail::state, 1, "SO", detail::E::code_again, "<SO>"},
    {"SP", detail::K::container, detail::offset, 1, "SP", detail::E::end_code, "</SS>"},
    {"UN", detail::K::on_off_format, detail::underline_state, 1, "UN", detail::E::code_again, "<UN>"},

    {"JL", detail::K::link, detail::jl, 3, "JL", detail::E::link_end, "<EL>"},
    {"LT", detail::K::link, detail::lt, 1, "LT", detail::E::link_end, "<EL>"},
    {"OL", detail::K::link, detail::ol, 5, "OL", detail::E::link_end, "<EL>"},
    {"PL", detail::K::link, detail::pl, 2, "PL", detail::E::link_end, "<EL>"},
    {"QL", detail::K::link, detail::ql, 4, "QL", detail::E::link_end, "<EL>"},
    {"NT", detail::K::window, detail::nt, 3, "NT", detail::E::end_code, "</NT>"},
    {"PW", detail::K::window, detail::pw, 4, "PW", detail::E::window_end, "<LT><EL>"},

    {"DI", detail::K::empty, detail::di, 1, "DI", detail::E::none, ""},
    {"TB", detail::K::empty, detail::none, 0, "TB", detail::E::none, ""},
    {"PB", detail::K::empty, detail::none, 0, "PB", detail::E::none, ""},
    {"GA", detail::K::empty, detail::none, 0, "GA", detail::E::none, "", false, false, true},
    {"GD", detail::K::empty, detail::none, 0, "GD", detail::E::none, "", false, false, true},
    {"GF", detail::K::empty, detail::none, 0, "GF", detail::E::none, "", false, false, true},
    {"GI", detail::K::empty, detail::none, 0, "GI", detail::E::none, "", false, false, true},
    {"GM", detail::K::empty, detail::none, 0, "GM", detail::E::none, "", false, false, true},
    {"GP", detail::K::empty, detail::none, 0, "GP", detail::E::none, "", false, false, true},
    {"GQ", detail::K::empty, detail::none, 0, "GQ", detail::E::none, "", false, false, true},
    {"GT", detail::K::empty, detail::none, 0, "GT", detail::E::none, "", false, false, true},
    // A tab-stop code is a group of TS elements, one for each stop.
    {"TSGROUP", detail::K::container, detail::none, 0, "TS", detail::E::none, ""},
    {"TS", detail::K::empty, detail::ts, 3, "TS", detail::E::none, ""},
    // The group name given right after the ">" of another code.
    {"GR", detail::K::empty, detail::gr, 1, "GR", detail::E::none, ""},

    {"BH", detail::K::container, detail::none, 0, "BH", detail::E::end_code, "<EH>", false, true},
    {"LV", detail::K::empty, detail::lv, 1, "LV", detail::E::none, "", false, true},
    {"VI", detail::K::empty, detail::vi, 3, "VI", detail::E::none, "", false, true},
    {"TT", detail::K::empty, detail::tt, 1, "TT", detail::E::none, "", false, true},
    {"RE", detail::K::empty, detail::re, 1, "RE", detail::E::none, "", false, true},
    {"AU", detail::K::container, detail::none, 0, "AU", detail::E::end_code, "</AU>", false, true},
    {"AS", detail::K::container, detail::none, 0, "AS", detail::E::end_code, "</AS>", false, true},
    {"SU", detail::K::container, detail::none, 0, "SU", detail::E::end_code, "</SU>", false, true},
    {"RM", detail::K::container, detail::none, 0, "RM", detail::E::end_code, "</RM>", false, true},
    // Condensed, outline and shadow type, switched on and off as bold is.
    {"CD", detail::K::on_off_format, detail::state, 1, "CD", detail::E::code_again, "<CD>", false, true},
    {"OU", detail::K::on_off_format, detail::state, 1, "OU", detail::E::code_again, "<OU>", false, true},
    {"SH", detail::K::on_off_format, detail::state, 1, "SH", detail::E::code_again, "<SH>", false, true},
    // Keep together, keep with the next paragraph, the hard space, and the
    // bounds of paragraph and sentence proximity: written where they stand.
    {"KT", detail::K::empty, detail::none, 0, "KT", detail::E::none, "", false, true},
    {"KN", detail::K::empty, detail::none, 0, "KN", detail::E::none, "", false, true},
    {"HS", detail::K::empty, detail::none, 0, "HS", detail::E::none, "", false, true},
    {"PP", detail::K::empty, detail::none, 0, "PP", detail::E::none, "", false, true},
    {"SE", detail::K::empty, detail::none, 0, "SE", detail::E::none, "", false, true},
    // The flat file included where it stands, and the shade of the
    // paragraph: a colour, or NO or DC as the code gives them.
    {"FI", detail::K::empty, detail::fi, 1, "FI", detail::E::none, "", false, true},
    {"SD", detail::K::empty, detail::colour, 4, "SD", detail::E::none, "", false, true},
    // A table, its rows and its cells. An empty cell is kept: the table's
    // shape depends on it.
    {"TA", detail::K::table, detail::ta, 0, "TA", detail::E::end_code, "</TA>", false, true},
    {"RO", detail::K::table, detail::ro, 0, "RO", detail::E::end_code, "</RO>", false, true},
    {"CE", detail::K::table, detail::ce, 0, "CE", detail::E::end_code, "</CE>", true, true},
    // clang-format on
};

// Every code's parameters fill its attributes in order, but for a
// record's, which give the level name only, and the attributes that named
// sub-codes fill, which follow the positional ones.
constexpr bool parameters_fill_the_attributes() {
    for (const Element& e : elements) {
        const bool record = e.kind == Kind::level || e.kind == Kind::record;
        int positional = 0;
        while (positional < static_cast<int>(e.attributes.size()) && !e.attributes[positional].sub_code)
            ++positional;
        for (std::size_t i = positional; i < e.attributes.size(); ++i)
            if (!e.attributes[i].sub_code || !e.attributes[i].omitted_when_empty) return false;
        const auto wanted = record ? detail::record_parameter_count : positional;
        if (e.parameter_count != wanted) return false;
    }
    return true;
}
static_assert(parameters_fill_the_attributes());

// An element without an end tag has no end code either, and a code that
// ends as it began is the opening code again, without parameters.
constexpr bool end_codes_fit_their_form() {
    for (const Element& e : elements) {
        const std::string_view end(e.end_code);
        if (!has_end_tag(e.kind) && e.end_form != EndForm::none) return false;
        if ((e.end_form == EndForm::none) != end.empty()) return false;
        if (e.end_form != EndForm::code_again) continue;
        const std::string_view code(e.codes);
        if (end.size() != code.size() + 2 || end.front() != '<' || end.back() != '>' ||
            end.substr(1, code.size()) != code)
            return false;
    }
    return true;
}
static_assert(end_codes_fit_their_form());

inline constexpr std::size_t element_count = std::size(elements);

// The place of an element in `elements` by its name, element_count for a
// name outside the vocabulary. Usable in constant expressions, so that the
// programs' tables take their entries at compile time (by place, not by
// pointer, which the sanitizer build cannot compare there).
constexpr std::size_t index_of(std::string_view name) {
    std::size_t i = 0;
    while (i < element_count && name != elements[i].name) ++i;
    return i;
}

// The entry of a name that is known to be in the vocabulary; a name outside
// it stops the compile where it is used in a constant expression.
constexpr const Element& element(std::string_view name) {
    const std::size_t i = index_of(name);
    if (i == element_count) throw "no such element in the vocabulary";
    return elements[i];
}

namespace detail {
inline constexpr std::size_t kept_count = [] {
    std::size_t n = 0;
    for (const Element& e : elements) n += e.kept_when_empty ? 1 : 0;
    return n;
}();
inline constexpr auto kept_names = [] {
    std::array<std::string_view, kept_count> names{};
    std::size_t i = 0;
    for (const Element& e : elements)
        if (e.kept_when_empty) names[i++] = e.name;
    return names;
}();
}  // namespace detail

// Whether an element of this name stays in the document when it is empty;
// a name outside the vocabulary does not. Cheap enough for every end tag.
constexpr bool kept_when_empty(std::string_view name) {
    for (const std::string_view kept : detail::kept_names)
        if (name == kept) return true;
    return false;
}

// Whether an attribute belongs to the codes of later exports: the record
// ID and custom-heading flag of the records, which the 3.0 records lack.
constexpr bool later_export_attribute(const Element& e, const Attribute& a) {
    return e.later_export || &a - e.attributes.data() >= e.parameter_count;
}

}  // namespace vocabulary
