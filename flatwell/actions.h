// The actions of the back-conversion rules, by rule name, one function for
// each start condition.
#pragma once

#include "flatwell/run_state.h"

namespace flatwell {

// The rule's own action on the token in run.scanner: what it writes and
// the state it changes. The tags held (held_tags.h) decide when it runs.
void act(RunState& run, int rule);

}  // namespace flatwell
