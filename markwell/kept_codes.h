// Codes outside markwell's vocabulary, such as the named pop-up links, keep
// codes and shading that later exports of an infobase hold, are kept whole
// as processing instructions "<?FLATFILE ...>": they change nothing in the
// document, and the flat file written back holds them again.
#pragma once

#include <string_view>

#include "markwell/diagnostics.h"
#include "markwell/rule_list.h"
#include "scanner/byte_stream.h"

namespace markwell {

// The name of the code being kept ("/" and the name for an end code), for
// the report of a ">" that never comes. The rest of a kept code is copied
// by its rules as it stands.
struct KeptCode {
    KeptCode(scanner::OutputFile& out, Diagnostics& reporter) : output(out), diagnostics(reporter) {}
    KeptCode(const KeptCode&) = delete;
    KeptCode& operator=(const KeptCode&) = delete;

    scanner::OutputFile& output;
    Diagnostics& diagnostics;
    char name[token_limit + 2] = {};
    int length = 0;

    std::string_view view() const { return {name, static_cast<std::size_t>(length)}; }

    // At the name of an unknown code: reports the code, once, and writes
    // the start of its instruction.
    void keep(std::string_view code_name, bool end_code);
    // The same for a row or cell code, or an end code of a table, with no
    // table open to take it.
    void keep_outside_table(std::string_view code_name, bool end_code);
    // A "<" outside quotes, or the end of the input, before the code's ">":
    // reported as a missing ">", and the instruction is closed.
    void end_without_close();
    // An "<EL>" with no link to end in the current text: it may end a link
    // that only the infobase knows, such as an unknown pop-up link code.
    void keep_stray_end_of_link();

private:
    void start(std::string_view code_name, bool end_code);
};

}  // namespace markwell
