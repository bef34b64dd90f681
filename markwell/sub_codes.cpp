#include "markwell/sub_codes.h"

#include <array>
#include <cstring>

namespace markwell {
namespace {

// One item of the list: its text as written, what separated it from the
// one before (',' or ';', 0 for the first) and, for a sub-code, its name
// and the value after its colon.
struct Item {
    std::string_view text;
    char separator = 0;
    std::string_view name;   // two capitals, empty for a plain value
    std::string_view value;  // after the name's colon, or the whole text
};

// A list of max_value_length characters has at most one item more than
// separators.
constexpr int max_items = max_value_length / 2 + 1;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
    return t;
}

// Splits at commas and semicolons outside quotes; blanks around an item
// are layout between sub-codes.
int split(std::string_view list, Item* items) {
    int count = 0;
    bool quoted = false;
    std::size_t from = 0;
    char separator = 0;
    for (std::size_t at = 0; at <= list.size(); ++at) {
        const bool end = at == list.size();
        if (!end && list[at] == '"') quoted = !quoted;
        if (!end && (quoted || (list[at] != ',' && list[at] != ';'))) continue;
        Item& item = items[count++];
        item.text = trimmed(list.substr(from, at - from));
        item.separator = separator;
        item.value = item.text;
        if (item.text.size() >= 3 && is_capital(item.text[0]) && is_capital(item.text[1]) && item.text[2] == ':') {
            item.name = item.text.substr(0, 2);
            item.value = item.text.substr(3);
        }
        if (!end) separator = list[at];
        from = at + 1;
    }
    return count;
}

// The placed values, one for each attribute slot, and the text they are
// cut from: a value taken out of its quotes, with its doubled quotes made
// single, is written into `own`.
struct Placement {
    std::array<std::string_view, 64> values{};
    int slot_count = 0;
    char own[max_value_length + 1] = {};
    std::size_t own_used = 0;
    // The items that found no place, in their order, each after the
    // separator that stood before it but the first: flatwell writes them
    // after a semicolon, where none of them attaches to what it writes
    // before them.
    char rest[max_value_length + 1] = {};
    std::size_t rest_used = 0;

    void keep(const Item& item) {
        if (rest_used > 0 && item.separator != 0) rest[rest_used++] = item.separator;
        std::memcpy(rest + rest_used, item.text.data(), item.text.size());
        rest_used += item.text.size();
    }

    std::string_view unquoted(std::string_view v) {
        if (v.size() < 2 || v.front() != '"' || v.back() != '"') return v;
        v = v.substr(1, v.size() - 2);
        char* const start = own + own_used;
        for (std::size_t i = 0; i < v.size(); ++i) {
            own[own_used++] = v[i];
            if (v[i] == '"' && i + 1 < v.size() && v[i + 1] == '"') ++i;
        }
        return {start, static_cast<std::size_t>(own + own_used - start)};
    }

    // The text from the value of `first` to the end of `last`, as written.
    static std::string_view span_of(const Item& first, const Item& last) {
        return {first.value.data(), static_cast<std::size_t>(last.text.data() + last.text.size() - first.value.data())};
    }
};

// Where a named attribute is among the element's slots.
int slot_of(const ElementType& e, std::string_view name) {
    for (int i = e.parameter_count(); i < e.slot_count(); ++i)
        if (name == e.definition->attributes[i].name) return i;
    return -1;
}

bool is_side(std::string_view n) { return n == "LF" || n == "RT" || n == "TP" || n == "BT" || n == "AL"; }

// A colour "FC:r,g,b[,DC]": its first value and the plain values after
// commas that complete it; the index of its last item.
int colour_end(const Item* items, int count, int at) {
    int last = at;
    while (last + 1 < count && last - at < 3 && items[last + 1].name.empty() && items[last + 1].separator == ',') ++last;
    return last;
}

void place_border(const ElementType& e, const Item* items, int count, Placement& p) {
    int side = -1;   // slot of the width of the side being read
    int taken = 0;   // values of that side placed: width, space, colour
    for (int i = 0; i < count; ++i) {
        const Item& item = items[i];
        const bool attached = item.separator == ',';
        if (!item.name.empty() && is_side(item.name)) {
            char width[8] = {item.name[0], item.name[1]};
            std::memcpy(width + 2, "WIDTH", 5);
            const int slot = slot_of(e, {width, 7});
            if (slot >= 0 && p.values[slot].data() == nullptr && p.values[slot + 2].data() == nullptr &&
                p.values[slot + 1].data() == nullptr) {
                side = slot;
                taken = 1;
                p.values[slot] = p.unquoted(item.value);
                continue;
            }
        } else if (item.name == "FC" && attached && side >= 0 && taken < 3) {
            const int last = colour_end(items, count, i);
            p.values[side + 2] = Placement::span_of(item, items[last]);
            taken = 3;
            i = last;
            continue;
        } else if (item.name.empty() && attached && side >= 0 && taken == 1) {
            p.values[side + 1] = p.unquoted(item.value);
            taken = 2;
            continue;
        }
        side = -1;
        p.keep(item);
    }
}

void place_indents(const ElementType& e, const Item* items, int count, Placement& p) {
    for (int i = 0; i < count; ++i) {
        const Item& item = items[i];
        if (item.name == "LF" || item.name == "RT" || item.name == "FI") {
            char indent[9] = {item.name[0], item.name[1]};
            std::memcpy(indent + 2, "INDENT", 6);
            const int slot = slot_of(e, {indent, 8});
            if (slot >= 0 && p.values[slot].data() == nullptr) {
                p.values[slot] = p.unquoted(item.value);
                continue;
            }
        }
        p.keep(item);
    }
}

// The sub-codes a border takes after a comma.
bool belongs_to_border(const Item& item) {
    return item.separator == ',' && (item.name.empty() || is_side(item.name) || item.name == "FC");
}

void place_object(const ElementType& e, const Item* items, int count, Placement& p) {
    const int type = slot_of(e, "OBTYPE");
    const int border = slot_of(e, "OBBORDER");
    const int shade = slot_of(e, "OBSHADE");
    int i = 0;
    if (count > 0 && (items[0].name == "FO" || items[0].name == "OL")) {
        p.values[type] = items[0].name;
        p.values[type + 1] = p.unquoted(items[0].value);
        i = 1;
        // The width and the height follow the name.
        for (int size = type + 2; size <= type + 3 && i < count && items[i].name.empty() && items[i].separator == ',';
             ++size, ++i)
            p.values[size] = p.unquoted(items[i].value);
    }
    for (; i < count; ++i) {
        const Item& item = items[i];
        if (item.name == "BR" && p.values[border].data() == nullptr) {
            int last = i;
            while (last + 1 < count && belongs_to_border(items[last + 1])) ++last;
            p.values[border] = Placement::span_of(item, items[last]);
            i = last;
            continue;
        }
        if (item.name == "SD" && p.values[shade].data() == nullptr) {
            int last = i;
            while (last + 1 < count && items[last + 1].name.empty() && items[last + 1].separator == ',') ++last;
            p.values[shade] = Placement::span_of(item, items[last]);
            i = last;
            continue;
        }
        p.keep(item);
    }
}

// A table's column count and the widths after it, where the list begins
// with them; what follows are its attributes, kept as they stand.
void place_table(const ElementType& e, const Item* items, int count, Placement& p) {
    int i = 0;
    if (count > 0 && items[0].name.empty()) {
        if (!items[0].text.empty()) p.values[slot_of(e, "COLUMNS")] = items[0].text;
        i = 1;
        int last = 0;
        while (last + 1 < count && items[last + 1].name.empty() && items[last + 1].separator == ',') ++last;
        if (last > 0) p.values[slot_of(e, "WIDTHS")] = Placement::span_of(items[1], items[last]);
        i = last + 1;
    }
    for (; i < count; ++i) p.keep(items[i]);
}

// A cell's merges, vertical alignment and header flag by their names;
// what else it holds as it stands.
void place_cell(const ElementType& e, const Item* items, int count, Placement& p) {
    for (int i = 0; i < count; ++i) {
        const Item& item = items[i];
        const std::string_view name = item.name.empty() && item.text == "HC" ? "HC" : item.name;
        const int slot = name == "MD"   ? slot_of(e, "MERGEDOWN")
                         : name == "MR" ? slot_of(e, "MERGERIGHT")
                         : name == "VA" ? slot_of(e, "VALIGN")
                         : name == "HC" ? slot_of(e, "HEADCELL")
                                        : -1;
        if (slot >= 0 && p.values[slot].data() == nullptr) {
            p.values[slot] = name == "HC" ? item.text : p.unquoted(item.value);
            continue;
        }
        p.keep(item);
    }
}

}  // namespace

void place_sub_codes(ElementStack& stack) {
    ElementType* e = stack.top();
    if (e == nullptr) return;
    // The pending value is where the list was collected; the values are
    // cut from a copy, so that the stack can reuse it.
    char list_text[max_value_length + 1];
    const std::size_t length = stack.pending.view().size();
    std::memcpy(list_text, stack.pending.text, length);
    const std::string_view list(list_text, length);

    Item items[max_items];
    const int count = split(list, items);
    Placement p;
    p.slot_count = e->slot_count();
    const std::string_view name = e->name();
    if (name == "BR")
        place_border(*e, items, count, p);
    else if (name == "IN")
        place_indents(*e, items, count, p);
    else if (name == "TA")
        place_table(*e, items, count, p);
    else if (name == "CE")
        place_cell(*e, items, count, p);
    else
        place_object(*e, items, count, p);
    if (p.rest_used > 0) p.values[p.slot_count - 1] = {p.rest, p.rest_used};
    stack.store_placed_values({p.values.data(), static_cast<std::size_t>(p.slot_count)});
}

void place_zoom_flag(ElementType& object_link) {
    constexpr int options_slot = 4;
    const int last = object_link.value_count - 1;
    if (last < 2 || last >= options_slot || object_link.value(last).view() != "ZM") return;
    object_link.value(options_slot).assign("ZM");
    object_link.value(last).clear();
    object_link.value_count = options_slot + 1;
}

}  // namespace markwell
