// Patterns of the rule lists, parsed into a Thompson automaton over bytes.
//
// Notation: a character stands for itself; \n \t \r \xNN are escapes, and a
// backslash before any other character makes it literal; [...] and [^...]
// are byte sets with ranges; . is any byte but newline; X* X+ X? repeat;
// ( ) groups; | separates alternatives.
#pragma once

#include <bitset>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scanner {

using ByteSet = std::bitset<256>;

struct PatternError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A nondeterministic automaton: each state has empty moves and at most one
// move on a set of bytes.
struct Nfa {
    struct State {
        std::vector<int> empty_moves;
        ByteSet on;
        int to = -1;  // target of the move on `on`, or -1
    };
    std::vector<State> states;

    int add_state() {
        states.emplace_back();
        return static_cast<int>(states.size()) - 1;
    }
};

struct Fragment {
    int start;
    int end;
};

// Adds the automaton of `pattern` to `nfa`; throws PatternError with the
// position of a fault in the pattern.
Fragment add_pattern(Nfa& nfa, std::string_view pattern);

}  // namespace scanner
