// A program's scanner rules as data: the table builder turns a RuleList into
// ScanTables at build time, and the program's actions switch over the same
// rule numbers by name.
#pragma once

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

// A row of a rule list whose rule names come in one enumeration for each
// start condition, or group of conditions, that one action function serves;
// `action_conditions(name)`, beside the enumeration, gives those conditions.
// A rule listed in a condition outside its name's group would match there
// and never reach its action: in a constexpr list, such a row does not build.
template <typename Name>
constexpr ScanRule rule(Name number, std::uint32_t conditions, const char* pattern, const char* trailing,
                        const char* name) {
    if ((conditions & ~action_conditions(number)) != 0) throw "rule listed outside the start conditions of its name";
    return {number, conditions, pattern, trailing, name};
}

struct RuleList {
    const char* program;           // used to name the generated tables
    int start_condition_count;     // start conditions 0, 2, ..., 2 * (count - 1)
    const ScanRule* rules;
    std::size_t rule_count;
};

}  // namespace scanner
