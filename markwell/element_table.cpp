#include "markwell/element_table.h"

#include <cstring>

namespace markwell {
namespace {

using K = ElementKind;

// Attribute lists. The three paragraph-format sets share these
// descriptions; each set has value buffers of its own.
constexpr AttributeDefinition ap[] = {{"APVALUE", 9}};
constexpr AttributeDefinition bk[] = {{"BKNAME", 123}};
constexpr AttributeDefinition bp[] = {{"BPVALUE", 9}};
constexpr AttributeDefinition br[] = {
    {"LLW", 9},  {"TLW", 9},    {"RLW", 9},   {"BLW", 9},      {"LRED", 3}, {"LGREEN", 3},
    {"LBLUE", 3}, {"LDEFAULT", 2}, {"LIS", 9},   {"TIS", 9},      {"RIS", 9},  {"BIS", 9},
    {"FRED", 3}, {"FGREEN", 3}, {"FBLUE", 3}, {"FDEFAULT", 2},
};
constexpr AttributeDefinition in[] = {{"LEFT", 9}, {"RIGHT", 9}, {"FIRST", 9}};
constexpr AttributeDefinition jd[] = {{"DESTIN", 123}};
constexpr AttributeDefinition ju[] = {{"JUSTYLE", 2}};
constexpr AttributeDefinition lh[] = {{"LEADING", 9}};
constexpr AttributeDefinition ls[] = {{"SPACING", 9}};
constexpr AttributeDefinition lw[] = {{"WIDTH", 9}};
constexpr AttributeDefinition ob[] = {
    {"OBNAME", 123}, {"OBCLASS", 8}, {"OBWIDTH", 9}, {"OBHEIGHT", 9}, {"LLW", 9},
    {"TLW", 9},      {"RLW", 9},     {"BLW", 9},     {"RED", 3},      {"GREEN", 3},
    {"BLUE", 3},     {"DEFAULT", 2}, {"LIS", 9},     {"TIS", 9},      {"RIS", 9},
    {"BIS", 9},      {"FRED", 3},    {"FGREEN", 3},  {"FBLUE", 3},    {"FDEFAULT", 2},
};
constexpr AttributeDefinition ps[] = {{"PSNAME", 123}};
constexpr AttributeDefinition ts[] = {{"TSLOC", 9}, {"TSJUST", 2}, {"TSLEADER", 2}};
constexpr AttributeDefinition gr[] = {{"GRNAME", 123}};

constexpr AttributeDefinition colour[] = {{"RED", 3}, {"GREEN", 3}, {"BLUE", 3}, {"DEFAULT", 2}};
constexpr AttributeDefinition state[] = {{"STATE", 3}};
constexpr AttributeDefinition cs[] = {{"CSSTYLE", 123}};
constexpr AttributeDefinition fd[] = {{"FDNAME", 123}};
constexpr AttributeDefinition ft[] = {{"FTNAME", 19}, {"FTFAMILY", 2}, {"CHSET", 4}};
constexpr AttributeDefinition ix[] = {{"IXTERM", 9}};
constexpr AttributeDefinition jl[] = {{"JLSTYLE", 123}, {"JLDESTIN", 123}, {"INFOBASE", 123}};
constexpr AttributeDefinition lt[] = {{"REF", 8}};
constexpr AttributeDefinition level[] = {{"NAME", 123}, {"RECID", 8, true}, {"HEADING", 2, true}};
constexpr AttributeDefinition nt[] = {{"NTID", 8}, {"NTWIDTH", 9}, {"NTHEIGHT", 9}};
constexpr AttributeDefinition ol[] = {
    {"OLSTYLE", 123}, {"OLNAME", 123}, {"OLCLASS", 8}, {"INFOBASE", 123}, {"OLOPTS", 2}};
constexpr AttributeDefinition pn[] = {{"PNNAME", 123}};
constexpr AttributeDefinition pt[] = {{"PTSIZE", 5}};
constexpr AttributeDefinition pw[] = {{"PWID", 8}, {"PWSTYLE", 123}, {"PWWIDTH", 9}, {"PWHEIGHT", 9}};
constexpr AttributeDefinition pl[] = {{"PLSTYLE", 123}, {"COMMAND", 512}};
constexpr AttributeDefinition ql[] = {{"QLSTYLE", 123}, {"QUERY", 1000}, {"RWHITS", 3}, {"INFOBASE", 123}};
constexpr AttributeDefinition rd[] = {{"LEVEL", 123, true}, {"RECID", 8, true}, {"HEADING", 2, true}};
constexpr AttributeDefinition offset[] = {{"OFFSET", 9}};
constexpr AttributeDefinition lv[] = {{"LVNAME", 127}};
constexpr AttributeDefinition vi[] = {{"VIPRODUCT", 127}, {"VIFILE", 3}, {"VIVERSION", 127}};
constexpr AttributeDefinition tt[] = {{"TTTEXT", 127}};
constexpr AttributeDefinition re[] = {{"RETEXT", 45}};

template <std::size_t N>
constexpr ElementDefinition define(const char* name, K kind, const AttributeDefinition (&a)[N]) {
    return {name, kind, a, static_cast<int>(N), static_cast<int>(N)};
}
constexpr ElementDefinition define(const char* name, K kind) { return {name, kind, nullptr, 0, 0}; }
// A record's parameter list gives its level name only.
template <std::size_t N>
constexpr ElementDefinition define_record(const char* name, const AttributeDefinition (&a)[N]) {
    static_assert(N == record_slot_count);
    return {name, K::container, a, static_cast<int>(N), 1};
}

#define PARAGRAPH_FORMATS                                                                        \
    define("AP", K::empty, ap), define("BK", K::empty, bk), define("BP", K::empty, bp),              \
        define("BR", K::empty, br), define("IN", K::empty, in), define("JD", K::empty, jd),           \
        define("JU", K::empty, ju), define("LH", K::empty, lh), define("LS", K::empty, ls),           \
        define("LW", K::empty, lw), define("OB", K::empty, ob), define("PS", K::empty, ps)
#define FD define("FD", K::container, fd)
#define FD5 FD, FD, FD, FD, FD

constexpr ElementDefinition definitions[] = {
    PARAGRAPH_FORMATS, define("TS", K::empty, ts),  // main text
    PARAGRAPH_FORMATS,                            // pop-up windows
    PARAGRAPH_FORMATS,                            // notes
    define("GR", K::empty, gr),
    define("BC", K::container, colour), define("BD", K::container, state), define("CS", K::container, cs),
    define("FC", K::container, colour),
    FD5, FD5, FD5, FD5, FD5, FD5,  // the 30 field slots
    define("FT", K::container, ft), define("FO", K::container), define("HD", K::container, state),
    define("HE", K::container), define("IT", K::container, state), define("IX", K::container, ix),
    define("JL", K::container, jl), define("LT", K::container, lt), define_record("LEVEL", level),
    define("NT", K::container, nt), define("OL", K::container, ol), define("PARA", K::container),
    define("PN", K::container, pn), define("PT", K::container, pt), define("PW", K::container, pw),
    define("PL", K::container, pl), define("QL", K::container, ql), define_record("RD", rd),
    define("SB", K::container, offset), define("SO", K::container, state),
    define("SP", K::container, offset), define("TITLE", K::container), define("UN", K::container, state),
    define("BH", K::container), define("LV", K::empty, lv), define("VI", K::empty, vi), define("TT", K::empty, tt),
    define("RE", K::empty, re), define("AU", K::container), define("AS", K::container),
    define("SU", K::container), define("RM", K::container),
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

constexpr int rd_index = 89;
constexpr int level_index = 80;

// Table positions of the single elements, in the order of Element.
constexpr std::uint8_t element_index[] = {
    12, 37, 38, 39, 40, 41, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
    84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94,
    95, 96, 97, 98, 99, 100, 101, 102, 103,
};
static_assert(sizeof element_index == static_cast<std::size_t>(Element::RM) + 1);

constexpr bool names_match() {
    const char* names[] = {"TS", "GR", "BC", "BD", "CS", "FC", "FT", "FO", "HD", "HE",
                           "IT", "IX", "JL", "LT", "LEVEL", "NT", "OL", "PARA", "PN", "PT",
                           "PW", "PL", "QL", "RD", "SB", "SO", "SP", "TITLE", "UN",
                           "BH", "LV", "VI", "TT", "RE", "AU", "AS", "SU", "RM"};
    for (std::size_t i = 0; i < sizeof element_index; ++i)
        if (std::string_view(definitions[element_index[i]].name) != names[i]) return false;
    return std::string_view(definitions[42].name) == "FD" && std::string_view(definitions[71].name) == "FD" &&
           element_index[static_cast<int>(Element::RD)] == rd_index &&
           element_index[static_cast<int>(Element::LEVEL)] == level_index;
}
static_assert(names_match());

}  // namespace

void Value::assign(std::string_view v) {
    length = static_cast<std::uint16_t>(v.size());
    std::memcpy(text, v.data(), v.size());
    text[v.size()] = '\0';
}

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
        if (i == rd_index) {
            types_[i].values = types_[level_index].values;
            continue;
        }
        types_[i].values = next;
        next += definitions[i].attribute_count;
    }
}

}  // namespace markwell
