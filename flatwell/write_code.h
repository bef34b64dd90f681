// The flat-file codes that more than one rule writes, or that a rule
// writes once the tags after it have shown which code it stands for.
#pragma once

#include "flatwell/run_state.h"

namespace flatwell {

// A start tag with attributes opens its element's code, whose parameters
// its values are: "<AP:".
void start_code(RunState& run, int rule);

// "\n<HR>": a hard return starts the line that follows it.
void write_hard_return(RunState& run);

// A record code as a later export writes it, from a record's or level's
// whole start tag.
void write_record_code(RunState& run, int rule);

// A table's, row's or cell's code as the exporter writes it, from its start
// tag, whole: <TA:2,30%,70%;BR:AL:0.02,0>, <RO,HE>, <CE:MR:2;VA:TO>. The
// table's and each row's begin a line.
void write_table_code(RunState& run, int rule);

}  // namespace flatwell
