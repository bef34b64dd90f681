#include "markwell/element_table.h"

#include <cstring>

namespace markwell {
namespace {

using K = ElementKind;

// Attribute lists. The three paragraph-format sets share these
// descriptions; each set has value buffers of its own.
constexpr AttributeSpec ap[] = {{"APVALUE", 9}};
constexpr AttributeSpec bk[] = {{"BKNAME", 123}};
constexpr AttributeSpec bp[] = {{"BPVALUE", 9}};
constexpr AttributeSpec br[] = {
    {"LLW", 9},  {"TLW", 9},    {"RLW", 9},   {"BLW", 9},      {"LRED", 3}, {"LGREEN", 3},
    {"LBLUE", 3}, {"LDEFAULT", 2}, {"LIS", 9},   {"TIS", 9},      {"RIS", 9},  {"BIS", 9},
    {"FRED", 3}, {"FGREEN", 3}, {"FBLUE", 3}, {"FDEFAULT", 2},
};
constexpr AttributeSpec in[] = {{"LEFT", 9}, {"RIGHT", 9}, {"FIRST", 9}};
constexpr AttributeSpec jd[] = {{"DESTIN", 123}};
constexpr AttributeSpec ju[] = {{"JUSTYLE", 2}};
constexpr AttributeSpec lh[] = {{"LEADING", 9}};
constexpr AttributeSpec ls[] = {{"SPACING", 9}};
constexpr AttributeSpec lw[] = {{"WIDTH", 9}};
constexpr AttributeSpec ob[] = {
    {"OBNAME", 123}, {"OBCLASS", 8}, {"OBWIDTH", 9}, {"OBHEIGHT", 9}, {"LLW", 9},
    {"TLW", 9},      {"RLW", 9},     {"BLW", 9},     {"RED", 3},      {"GREEN", 3},
    {"BLUE", 3},     {"DEFAULT", 2}, {"LIS", 9},     {"TIS", 9},      {"RIS", 9},
    {"BIS", 9},      {"FRED", 3},    {"FGREEN", 3},  {"FBLUE", 3},    {"FDEFAULT", 2},
};
constexpr AttributeSpec ps[] = {{"PSNAME", 123}};
constexpr AttributeSpec ts[] = {{"TSLOC", 9}, {"TSJUST", 2}, {"TSLEADER", 2}};
constexpr AttributeSpec gr[] = {{"GRNAME", 123}};

constexpr AttributeSpec colour[] = {{"RED", 3}, {"GREEN", 3}, {"BLUE", 3}, {"DEFAULT", 2}};
constexpr AttributeSpec state[] = {{"STATE", 3}};
constexpr AttributeSpec cs[] = {{"CSSTYLE", 123}};
constexpr AttributeSpec fd[] = {{"FDNAME", 123}};
constexpr AttributeSpec ft[] = {{"FTNAME", 19}, {"FTFAMILY", 2}, {"CHSET", 4}};
constexpr AttributeSpec ix[] = {{"IXTERM", 9}};
constexpr AttributeSpec jl[] = {{"JLSTYLE", 123}, {"JLDESTIN", 123}, {"INFOBASE", 123}};
constexpr AttributeSpec lt[] = {{"REF", 8}};
constexpr AttributeSpec level[] = {{"NAME", 123}};
constexpr AttributeSpec nt[] = {{"NTID", 8}, {"NTWIDTH", 9}, {"NTHEIGHT", 9}};
constexpr AttributeSpec ol[] = {
    {"OLSTYLE", 123}, {"OLNAME", 123}, {"OLCLASS", 8}, {"INFOBASE", 123}, {"OLOPTS", 2}};
constexpr AttributeSpec pn[] = {{"PNNAME", 123}};
constexpr AttributeSpec pt[] = {{"PTSIZE", 5}};
constexpr AttributeSpec pw[] = {{"PWID", 8}, {"PWSTYLE", 123}, {"PWWIDTH", 9}, {"PWHEIGHT", 9}};
constexpr AttributeSpec pl[] = {{"PLSTYLE", 123}, {"COMMAND", 512}};
constexpr AttributeSpec ql[] = {{"QLSTYLE", 123}, {"QUERY", 1000}, {"RWHITS", 3}, {"INFOBASE", 123}};
constexpr AttributeSpec rd[] = {{"LEVEL", 123}};
constexpr AttributeSpec offset[] = {{"OFFSET", 9}};

template <std::size_t N>
constexpr ElementSpec spec(const char* name, K kind, const AttributeSpec (&a)[N]) {
    return {name, kind, a, static_cast<int>(N)};
}
constexpr ElementSpec spec(const char* name, K kind) { return {name, kind, nullptr, 0}; }

#define PARAGRAPH_FORMATS                                                                        \
    spec("AP", K::empty, ap), spec("BK", K::empty, bk), spec("BP", K::empty, bp),              \
        spec("BR", K::empty, br), spec("IN", K::empty, in), spec("JD", K::empty, jd),           \
        spec("JU", K::empty, ju), spec("LH", K::empty, lh), spec("LS", K::empty, ls),           \
        spec("LW", K::empty, lw), spec("OB", K::empty, ob), spec("PS", K::empty, ps)
#define FD spec("FD", K::container, fd)
#define FD5 FD, FD, FD, FD, FD

constexpr ElementSpec specs[] = {
    PARAGRAPH_FORMATS, spec("TS", K::empty, ts),  // main text
    PARAGRAPH_FORMATS,                            // pop-up windows
    PARAGRAPH_FORMATS,                            // notes
    spec("GR", K::empty, gr),
    spec("BC", K::container, colour), spec("BD", K::container, state), spec("CS", K::container, cs),
    spec("FC", K::container, colour),
    FD5, FD5, FD5, FD5, FD5, FD5,  // the 30 field slots
    spec("FT", K::container, ft), spec("FO", K::container), spec("HD", K::container, state),
    spec("HE", K::container), spec("IT", K::container, state), spec("IX", K::container, ix),
    spec("JL", K::container, jl), spec("LT", K::container, lt), spec("LEVEL", K::container, level),
    spec("NT", K::container, nt), spec("OL", K::container, ol), spec("PARA", K::container),
    spec("PN", K::container, pn), spec("PT", K::container, pt), spec("PW", K::container, pw),
    spec("PL", K::container, pl), spec("QL", K::container, ql), spec("RD", K::container, rd),
    spec("SB", K::container, offset), spec("SO", K::container, state),
    spec("SP", K::container, offset), spec("TITLE", K::container), spec("UN", K::container, state),
};
#undef FD5
#undef FD
#undef PARAGRAPH_FORMATS

static_assert(sizeof specs / sizeof specs[0] == element_type_count);

constexpr int slot_total() {
    int n = 0;
    for (const ElementSpec& s : specs) n += s.attribute_count;
    return n;
}
// RD's one slot is LEVEL's buffer.
static_assert(slot_total() - 1 == value_buffer_count);

constexpr int rd_index = 89;
constexpr int level_index = 80;

// Table positions of the single elements, in the order of Element.
constexpr std::uint8_t element_index[] = {
    12, 37, 38, 39, 40, 41, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
    84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94,
};
static_assert(sizeof element_index == static_cast<std::size_t>(Element::UN) + 1);

constexpr bool names_match() {
    const char* names[] = {"TS", "GR", "BC", "BD", "CS", "FC", "FT", "FO", "HD", "HE",
                           "IT", "IX", "JL", "LT", "LEVEL", "NT", "OL", "PARA", "PN", "PT",
                           "PW", "PL", "QL", "RD", "SB", "SO", "SP", "TITLE", "UN"};
    for (std::size_t i = 0; i < sizeof element_index; ++i)
        if (std::string_view(specs[element_index[i]].name) != names[i]) return false;
    return std::string_view(specs[42].name) == "FD" && std::string_view(specs[71].name) == "FD" &&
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
        types_[i].spec = &specs[i];
        if (i == rd_index) {
            types_[i].values = types_[level_index].values;
            continue;
        }
        types_[i].values = next;
        next += specs[i].attribute_count;
    }
}

}  // namespace markwell
