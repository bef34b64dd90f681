// The checks a driver makes on the names of a run's files before it opens
// any file for writing, so that a run never empties a file it reads, a file
// it writes twice, or the console, and never passes for complete when it
// was not. "-" is the standard stream: input for a file the run reads,
// output for one it writes.
#pragma once

#include "scanner/byte_stream.h"
#include "scanner/run.h"

namespace scanner {

// Whether two names lead to one file, through links or other spellings; a
// file still to be created is known by its folder and its name in it.
// `a` is written, `b` read (read_b) or written.
bool same_file(const char* a, const char* b, bool read_b = true);

// Each check writes one message on the console and its line on the error
// stream, and returns false.
//   "Can't write <what> "<name>": it is the <input what> "<input name>"!"
//   (also for an error file that is the output file)
bool check_not_an_input(const Console& console, const char* what, const char* name, const char* input_what,
                        const char* input_name, bool input_is_read = true);
//   "Can't write <what> "<name>": it is the standard output!" (or error):
//   the console would write over the file. A terminal or a device such as
//   /dev/null takes both without harm; the standard output written as "-"
//   is the file itself, and only the error stream is the console then.
bool check_not_the_console(const Console& console, const char* what, const char* name);
// The errno with which a file of this name could not be created or
// emptied (its folder missing or closed, a folder in its place), or 0.
int cannot_write_error(const char* name);
//   "Can't read <what> "<name>"!"  (a read error is not the end of the input)
bool check_read(const Console& console, const InputFile& file, const char* what, const char* name);
//   "Can't write <what> "<name>"!"  (a failed write, flush or close)
bool close_written(const Console& console, OutputFile& file, const char* what, const char* name);

}  // namespace scanner
