// The elements that markwell opens through its element stack: one
// ElementType per entry, each an element of the vocabulary, with its
// attribute slots and their value buffers. Every stack position that holds
// an element refers to the same ElementType, so they share its stored
// values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vocabulary/elements.h"
#include "vocabulary/nesting_model.h"

namespace markwell {

// The longest value a parameter can have; every value buffer holds one
// whole, whatever the attribute's declared capacity.
constexpr int max_value_length = 1000;

// An attribute's name, declared width, and whether it is left out while
// it holds no value, as the vocabulary gives them.
using AttributeDefinition = vocabulary::Attribute;

enum class ElementKind : std::uint8_t {
    container,  // start tag, content, end tag
    empty,      // start tag only; its values live in a carried list
};

struct ElementDefinition {
    const char* name;
    ElementKind kind;
    const AttributeDefinition* attributes;
    int attribute_count;
    // The first slots, which the code's parameter list fills in order; the
    // others are set by the code's own rules (a record's ID and flag).
    int parameter_count;
};

// A stored attribute value.
struct Value {
    std::uint16_t length = 0;
    char text[max_value_length + 1] = {};

    std::string_view view() const { return {text, length}; }
    void assign(std::string_view v);
    void clear() {
        length = 0;
        text[0] = '\0';
    }
};

struct ElementType {
    const ElementDefinition* definition = nullptr;
    // The element as the model of nesting knows it.
    vocabulary::Entry entry;
    Value* values = nullptr;  // one per attribute slot
    int value_count = 0;      // slots holding the values of the current start tag
    int cursor = 0;           // slot that receives the next value

    const char* name() const { return definition->name; }
    int slot_count() const { return definition->attribute_count; }
    int parameter_count() const { return definition->parameter_count; }
    bool is_empty_element() const { return definition->kind == ElementKind::empty; }
    Value& value(int slot) const { return values[slot]; }
    // Empties the slots of the current start tag.
    void clear_values();
};

// The twelve paragraph formats that each context has a set of.
enum class ParagraphFormat : std::uint8_t { AP, BK, BP, BR, IN, JD, JU, LH, LS, LW, OB, PS };
constexpr int paragraph_format_count = 12;

// Main text, pop-up windows and notes keep separate paragraph formats and
// separate carried lists.
using Context = vocabulary::Context;
constexpr int context_count = vocabulary::context_count;

// The elements of which there is one, in table order.
enum class Element : std::uint8_t {
    TS, GR, BC, BD, CS, FC, FT, FO, HD, HE, IT, IX, JL, LT, LEVEL, NT, OL, PARA,
    PN, PT, PW, PL, QL, RD, SB, SO, SP, TITLE, UN,
    // The custom heading, the level given inside a record, the version and
    // the infobase information of later exports.
    BH, LV, VI, TT, RE, AU, AS, SU, RM,
    // Condensed, outline and shadow type, the flat file included and the
    // shade of a paragraph.
    CD, OU, SH, FI, SD,
    // A table, its rows and its cells.
    TA, RO, CE,
};

constexpr int field_slot_count = 30;
constexpr int element_type_count = 112;
// One buffer per attribute slot, except that RD and LEVEL, of which one
// stands for each record, share theirs.
constexpr int value_buffer_count = 329;
// A record's slots: the level name (RD's LEVEL, LEVEL's NAME), the record
// ID and the custom-heading flag.
enum RecordSlot : int { record_level_slot = 0, record_id_slot = 1, record_heading_slot = 2 };
constexpr int record_slot_count = 3;
// The most values a container element holds (OL's five).
constexpr int max_container_slot_count = 5;

class ElementTable {
public:
    ElementTable();
    ElementTable(const ElementTable&) = delete;
    ElementTable& operator=(const ElementTable&) = delete;

    // Asked at nearly every code: looked up where it is inlined.
    ElementType& operator[](Element e) { return *single_[static_cast<int>(e)]; }
    ElementType& paragraph_format(Context c, ParagraphFormat f) {
        return types_[first_format_of(c) + static_cast<int>(f)];
    }
    // Field slots are numbered 1 to 30.
    ElementType& field_slot(int number) { return types_[first_field + number - 1]; }
    bool is_field_slot(const ElementType& e) const {
        return &e >= &types_[first_field] && &e < &types_[first_field + field_slot_count];
    }
    // All the entries in table order.
    ElementType& entry(int index) { return types_[index]; }
    // The entry that stands for an element of the model of nesting.
    ElementType& of(vocabulary::Entry e) { return types_[index_by_entry_[e.element][e.instance]]; }

private:
    static constexpr int first_field = 42;
    static int index_of(Element e);
    static constexpr int first_format_of(Context c) {
        // The main set also holds TS, so the pop-up set starts at 13.
        return c == Context::main_text ? 0 : c == Context::popup ? 13 : 25;
    }

    static constexpr auto field_element = static_cast<std::uint8_t>(vocabulary::index_of("FD"));

    ElementType types_[element_type_count];
    Value values_[value_buffer_count];
    // By element and instance (a field's slot, a paragraph format's
    // context); rows of 32, the next power of two above the field slots.
    static constexpr int instances_per_row = 32;
    static_assert(field_slot_count <= instances_per_row);
    std::uint8_t index_by_entry_[vocabulary::element_count][instances_per_row] = {};
    ElementType* single_[static_cast<int>(Element::CE) + 1] = {};
};

}  // namespace markwell
