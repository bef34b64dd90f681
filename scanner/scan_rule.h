// A program's scanner rules as data: the table builder turns a RuleList into
// ScanTables at build time, and the program's actions switch over the same
// rule numbers by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scanner {

// Start conditions are even numbers; bit (number / 2) of a mask selects one.
constexpr std::uint32_t condition_bit(int start_condition) {
    return std::uint32_t{1} << (start_condition / 2);
}
constexpr std::uint32_t all_conditions = 0xFFFFFFFFu;

struct ScanRule {
    int number;                 // action number and priority: lower wins ties
    std::uint32_t conditions;   // mask of condition_bit() values
    const char* pattern;        // head, in the pattern notation
    const char* trailing;       // trailing context, or nullptr
    const char* name;           // the action's name, for listings
};

// A rule list whose rule names come in one enumeration for each start
// condition, or group of conditions, that one action function serves;
// `action_conditions(name)`, beside the enumeration, gives those conditions.
struct GroupedName {
    template <typename Name>
    constexpr GroupedName(Name name) : number(name), conditions(action_conditions(name)) {}
    int number;
    std::uint32_t conditions;  // those of the action function
};

struct GroupedRule {
    GroupedName number;
    std::uint32_t conditions;
    const char* pattern;
    const char* trailing;
    const char* name;
};

// The rules as the table builder takes them. A rule listed in a condition
// outside its name's group would match there and never reach its action:
// such a list is no constant, and does not build.
template <std::size_t count>
constexpr std::array<ScanRule, count> checked_rules(const GroupedRule (&rows)[count]) {
    std::array<ScanRule, count> rules{};
    for (std::size_t i = 0; i < count; ++i) {
        const GroupedRule& row = rows[i];
        if ((row.conditions & ~row.number.conditions) != 0) throw "rule listed outside the conditions of its name";
        rules[i] = {row.number.number, row.conditions, row.pattern, row.trailing, row.name};
    }
    return rules;
}

struct RuleList {
    const char* program;           // used to name the generated tables
    int start_condition_count;     // start conditions 0, 2, ..., 2 * (count - 1)
    const ScanRule* rules;
    std::size_t rule_count;
};

}  // namespace scanner
