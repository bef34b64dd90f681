/*
 * Builds the scanner's rule list from the rows at compile time, stops the build if their numbering
 * is off, and marks by rule number which are character-level end tags.
 */
#include "flatwell/rule_list.h"

#include <iterator>
#include <utility>

#include "flatwell/rule_rows.h"

namespace flatwell {
namespace {

using rule_rows::Row;
using rule_rows::rows;

template <typename Indices>
struct Grouped;
template <std::size_t... index>
struct Grouped<std::index_sequence<index...>> {
    // Takes just the rule out of each row, in row order.
    static constexpr scanner::GroupedRule rules[] = {rows[index].rule...};
};

constexpr auto rules = scanner::checked_rules(Grouped<std::make_index_sequence<std::size(rows)>>::rules);

// Actions switch over the rule names, so the list must hold every name once,
// at the index its number gives.
constexpr bool numbered_in_order() {
    for (std::size_t i = 0; i < std::size(rules); ++i)
        if (rules[i].number != static_cast<int>(i)) return false;
    return true;
}
static_assert(numbered_in_order());
// Order alone misses rows lacking at the end: without cell_end (153), indexes 0 to 152 still
// match.
static_assert(std::size(rules) == rule_count);

constexpr scanner::RuleList list = {"flatwell", start_condition_count, rules.data(), rules.size()};

}  // namespace

const scanner::RuleList& rule_list() { return list; }

// The header's extern declaration gives this constexpr array external linkage.
constexpr std::array<bool, rule_count> character_end_rules = [] {
    std::array<bool, rule_count> ends{};
    for (const Row& row : rows) ends[static_cast<std::size_t>(row.rule.number.number)] = row.ends_character_element;
    return ends;
}();

}  // namespace flatwell
