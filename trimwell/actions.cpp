#include <cstring>
#include <new>
#include <string_view>

#include "scanner/scan.h"
#include "trimwell/trimwell_run.h"

namespace trimwell {

void TrimwellRun::scan() { scanner::scan(scanner, scan_tables, *this); }

// Tokens are written as C strings: a NUL byte ends what is written.
void TrimwellRun::write_token() {
    output.write_text(scanner.token_text, static_cast<std::size_t>(scanner.token_length));
}

namespace {

// An empty paragraph is a hard return of the flat file, and an empty title
// is a level record that has no title text: both are content.
bool kept_when_empty(std::string_view name) { return name == "PARA" || name == "TITLE"; }

}  // namespace

void TrimwellRun::end_element() {
    std::string_view name(scanner.token_text, static_cast<std::size_t>(scanner.token_length));
    if (!pending.empty() && pending.newest().name == name && !kept_when_empty(name)) {
        const PendingTag& tag = pending.newest();
        ++removed_count;
        errors.write("Line ");
        errors.write_decimal(scanner.line_number);
        errors.write(" - <");
        errors.write(tag.name);
        errors.write(tag.attributes);
        errors.write("</");
        errors.write_text(scanner.token_text);
        errors.write(">\n");
        pending.drop_newest();
        return;
    }
    pending.write_all(output);
    output.write("</");
    write_token();
    output.put('>');
}

// Start tags still held when the input ends have no end tag: they are not
// empty elements, so they are written rather than lost.
int TrimwellRun::end_of_input() {
    pending.write_all(output);
    return 1;
}

// In TAGREST every rule but the start tag's rest means that the input ended
// before the tag's ">": what was read of the tag is written back.
void TrimwellRun::write_unfinished_start_tag() {
    pending.write_all(output);
    output.put('<');
    output.write(held_name);
    scanner.start_condition = OUTSIDE;
}

void TrimwellRun::run_action(int rule) {
    if (scanner.start_condition == TAGREST && rule != start_tag_rest) write_unfinished_start_tag();
    switch (static_cast<Rule>(rule)) {
        case declaration_open:
            pending.write_all(output);
            write_token();
            break;
        case tag_open:
            scanner.start_condition = TAGNAME;
            break;
        case end_tag_open:
            scanner.start_condition = ENDNAME;
            break;
        case start_tag_name:
            held_name.assign(scanner.token_text, static_cast<std::size_t>(scanner.token_length));  // a name holds no NUL
            scanner.start_condition = TAGREST;
            break;
        case start_tag_rest:
            try {
                pending.push(held_name, std::string_view(scanner.token_text), output);
            } catch (const std::bad_alloc&) {
                console.write("\nNo memory left.");
                console.tell_at_line(scanner.line_number, "no memory left");
                scanner::stop_run(1);
            }
            scanner.start_condition = OUTSIDE;
            break;
        case end_tag_name:
            end_element();
            break;
        case end_tag_close:
            scanner.start_condition = OUTSIDE;
            break;
        case content_byte:
            pending.write_all(output);
            write_token();
            scanner.start_condition = OUTSIDE;
            break;
        case newline:
            if (!console.silent) scanner::show_progress(console, scanner.line_number);
            pending.write_all(output);
            output.put('\n');
            scanner.start_condition = OUTSIDE;
            break;
        // A processing instruction is content, like a declaration.
        case processing_open:
            pending.write_all(output);
            write_token();
            scanner.start_condition = PROCESSING;
            break;
        case processing_byte:
            write_token();
            if (scanner.token_text[0] == '\n' && !console.silent)
                scanner::show_progress(console, scanner.line_number);
            break;
        case processing_close:
            write_token();
            scanner.start_condition = OUTSIDE;
            break;
    }
}

}  // namespace trimwell
