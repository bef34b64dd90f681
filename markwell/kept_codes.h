// Codes outside markwell's vocabulary, such as the named pop-up links, keep
// codes and shading that later exports of an infobase hold, are kept whole
// as processing instructions "<?FLATFILE ...>": they change nothing in the
// document, and the flat file written back holds them again.
#pragma once

#include <string_view>

#include "markwell/rule_list.h"

namespace markwell {

struct RunState;

// The name of the code being kept ("/" and the name for an end code), for
// the report of a ">" that never comes.
struct KeptCode {
    char name[token_limit + 2] = {};
    int length = 0;

    std::string_view view() const { return {name, static_cast<std::size_t>(length)}; }
};

// At the name of an unknown code: reports the code, once, and writes the
// start of its instruction; the rest of the code follows in KEPT.
void keep_unknown_code(RunState& run, std::string_view name);
void keep_unknown_end_code(RunState& run, std::string_view name);

// A "<" outside quotes, or the end of the input, before the code's ">":
// reported as a missing ">", and the instruction is closed.
void end_kept_code_without_close(RunState& run);

// An "<EL>" with no link to end in the current text: it may end a link
// that only the infobase knows, such as an unknown pop-up link code.
void keep_stray_end_of_link(RunState& run);

}  // namespace markwell
