// Reading a program's generated tables back: what a lane that takes whole
// tokens itself must know of the rules (which bytes make a name, which byte
// ends a tag) is taken from the tables or checked against them, so that a
// change of the rules cannot leave a lane behind unnoticed.
#pragma once

#include <string_view>

#include "scanner/scan.h"
#include "scanner/structural_index.h"

namespace scanner {

// What the automaton makes of the bytes of a text from a state.
template <class State>
State state_after(const ScanTables<State>& t, State from, std::string_view text) {
    for (const char c : text) from = next_state(t, from, static_cast<unsigned char>(c));
    return from;
}

template <class State>
State begin_of(const ScanTables<State>& t, int start_condition) {
    return t.begin_state[start_condition];
}

// The rule that a state accepts (the first of its accept entries, the one
// that wins), or -1.
template <class State>
int accepted_rule(const ScanTables<State>& t, State s) {
    if (!accepts(t, s)) return -1;
    return accept_action(t.accept_list[t.accept_start[s]]);
}

// The scan ends in the state: it accepts `rule` and nothing can follow.
template <class State>
bool ends_with_rule(const ScanTables<State>& t, State s, int rule) {
    return s != t.jam_state && has_no_transitions(t, s) && accepted_rule(t, s) == rule;
}

// Every begin state is the same after a newline as elsewhere: a lane need
// not know where lines start.
template <class State>
bool no_rule_at_line_start(const ScanTables<State>& t) {
    for (int c = 0; c < t.start_condition_count; ++c)
        if (t.begin_state[2 * c] != t.begin_state[2 * c + 1]) return false;
    return true;
}

}  // namespace scanner
