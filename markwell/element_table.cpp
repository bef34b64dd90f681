/*
 * Builds the compile-time list of element definitions and, at run time, the entries that use it.
 * The list's order is the base of everything else: fixed positions lead from an enumerator, a
 * field slot or a context's format to an entry, and static assertions stop the build when counts
 * or the checked positions disagree. The constructor then deals the value buffers out along the
 * same order and fills the lookup from model entries back to positions.
 */
#include "markwell/element_table.h"

#include <cstring>

#include "vocabulary/elements.h"

namespace markwell {
namespace {

using K = ElementKind;

// An entry of the table as the vocabulary describes its element.
constexpr ElementDefinition define(std::string_view name) {
    // The attributes pointer refers to the vocabulary's own array; nothing is copied, so all
    // entries of one element share one attribute list.
    const vocabulary::Element& e = vocabulary::element(name);
    return {e.name, vocabulary::has_end_tag(e.kind) ? K::container : K::empty, e.attributes.data(),
            static_cast<int>(e.attributes.size()), e.parameter_count};
}

// The three paragraph-format sets are entries of their own, with value
// buffers of their own, of the same elements.
#define PARAGRAPH_FORMATS                                                                                  \
    define("AP"), define("BK"), define("BP"), define("BR"), define("IN"), define("JD"), define("JU"),      \
        define("LH"), define("LS"), define("LW"), define("OB"), define("PS")
#define FD define("FD")
#define FD5 FD, FD, FD, FD, FD

// Inserting or moving an entry shifts every position after it, so element_index, rd_index,
// level_index, first_field and first_format_of have to move with it. The sets start at 0, 13 and
// 25, the field slots fill 42 to 71, and CE ends the list at 111.
constexpr ElementDefinition definitions[] = {
    PARAGRAPH_FORMATS, define("TS"),  // main text
    PARAGRAPH_FORMATS,                // pop-up windows
    PARAGRAPH_FORMATS,                // notes
    define("GR"),
    define("BC"), define("BD"), define("CS"), define("FC"),
    FD5, FD5, FD5, FD5, FD5, FD5,  // the 30 field slots
    define("FT"), define("FO"), define("HD"), define("HE"), define("IT"), define("IX"), define("JL"),
    define("LT"), define("LEVEL"), define("NT"), define("OL"), define("PARA"), define("PN"), define("PT"),
    define("PW"), define("PL"), define("QL"), define("RD"), define("SB"), define("SO"), define("SP"),
    define("TITLE"), define("UN"),
    define("BH"), define("LV"), define("VI"), define("TT"), define("RE"), define("AU"), define("AS"),
    define("SU"), define("RM"),
    define("CD"), define("OU"), define("SH"), define("FI"), define("SD"),
    define("TA"), define("RO"), define("CE"),
};
#undef FD5
#undef FD
#undef PARAGRAPH_FORMATS

static_assert(sizeof definitions / sizeof definitions[0] == element_type_count);

constexpr int slot_total() {
    int n = 0;
    for (const ElementDefinition& s : definitions) n += s.attribute_count;
    return n;
}
// RD's slots are LEVEL's buffers.
static_assert(slot_total() - record_slot_count == value_buffer_count);

constexpr int most_container_slots() {
    int n = 0;
    for (const ElementDefinition& s : definitions)
        if (s.kind == ElementKind::container && s.attribute_count > n) n = s.attribute_count;
    return n;
}
static_assert(most_container_slots() == max_container_slot_count);

// Must stay above level_index: the constructor copies LEVEL's buffer pointer when it reaches RD,
// and that pointer has to be set by then.
constexpr int rd_index = 89;
constexpr int level_index = 80;

// Table positions of the single elements, in the order of Element.
constexpr std::uint8_t element_index[] = {
    12, 37, 38, 39, 40, 41, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
    84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94,
    95, 96, 97, 98, 99, 100, 101, 102, 103,
    104, 105, 106, 107, 108,
    109, 110, 111,
};
// CE is the last enumerator and each index takes one byte, so the size in bytes equals the number
// of enumerators.
static_assert(sizeof element_index == static_cast<std::size_t>(Element::CE) + 1);

// Compares names at the indexed positions with the enumerators' order, which a count alone would
// not catch, and checks that both ends of the field range, 42 and 71, are FD.
constexpr bool names_match() {
    const char* names[] = {"TS", "GR", "BC", "BD", "CS", "FC", "FT", "FO", "HD", "HE",
                           "IT", "IX", "JL", "LT", "LEVEL", "NT", "OL", "PARA", "PN", "PT",
                           "PW", "PL", "QL", "RD", "SB", "SO", "SP", "TITLE", "UN",
                           "BH", "LV", "VI", "TT", "RE", "AU", "AS", "SU", "RM",
                           "CD", "OU", "SH", "FI", "SD", "TA", "RO", "CE"};
    for (std::size_t i = 0; i < sizeof element_index; ++i)
        if (std::string_view(definitions[element_index[i]].name) != names[i]) return false;
    return std::string_view(definitions[42].name) == "FD" && std::string_view(definitions[71].name) == "FD" &&
           element_index[static_cast<int>(Element::RD)] == rd_index &&
           element_index[static_cast<int>(Element::LEVEL)] == level_index;
}
static_assert(names_match());

}  // namespace

// The caller keeps v within max_value_length: at 1000 bytes the terminator takes the last place of
// the buffer. As memcpy does the copying, v must not overlap this value's own text.
void Value::assign(std::string_view v) {
    length = static_cast<std::uint16_t>(v.size());
    std::memcpy(text, v.data(), v.size());
    text[v.size()] = '\0';
}

// Only the first value_count slots are emptied. For RD and LEVEL the text goes for both, since
// they share buffers, while each keeps its own count and cursor.
void ElementType::clear_values() {
    for (int i = 0; i < value_count; ++i) values[i].clear();
    value_count = 0;
    cursor = 0;
}

int ElementTable::index_of(Element e) { return element_index[static_cast<int>(e)]; }

ElementTable::ElementTable() {
    Value* next = values_;
    for (int i = 0; i < element_type_count; ++i) {
        types_[i].definition = &definitions[i];
        // A field by its slot, a paragraph format by the set of its context.
        const auto element = static_cast<std::uint8_t>(vocabulary::index_of(definitions[i].name));
        // Stays 0 for the main set and for single elements. Position 45 is FD with instance 3, and
        // TS at 12 lies just before the pop-up range.
        int instance = 0;
        if (element == field_element)
            instance = i - first_field;
        else if (i >= first_format_of(Context::popup) && i < first_format_of(Context::note))
            instance = static_cast<int>(Context::popup);
        else if (i >= first_format_of(Context::note) && i < first_format_of(Context::note) + paragraph_format_count)
            instance = static_cast<int>(Context::note);
        types_[i].entry = {element, static_cast<std::uint8_t>(instance)};
        index_by_entry_[element][instance] = static_cast<std::uint8_t>(i);
        // Skipping the advance of next keeps RD from using up three buffers, which is why the
        // total is the slot sum less record_slot_count.
        if (i == rd_index) {
            types_[i].values = types_[level_index].values;
            continue;
        }
        types_[i].values = next;
        next += definitions[i].attribute_count;
    }
    // These pointers, like the values pointers, lead into this very object, so a copied table
    // would still refer to the first one.
    for (int e = 0; e <= static_cast<int>(Element::CE); ++e) single_[e] = &types_[index_of(static_cast<Element>(e))];
}

}  // namespace markwell
