#include <cstring>
#include <new>
#include <string_view>

#include "scanner/scan.h"
#include "trimwell/run_state.h"
#include "vocabulary/elements.h"

namespace trimwell {

void RunState::scan() { scanner::scan(scanner, scan_tables, *this); }

// Every byte of a token is written, a NUL byte too: the document is copied,
// not read as text.
void RunState::write_token() {
    output.write(scanner.token_text, static_cast<std::size_t>(scanner.token_length));
}

void RunState::report(std::string_view message, std::string_view name, std::string_view rest) {
    errors.write("Line ");
    errors.write_decimal(scanner.line_number);
    errors.write(" - ");
    errors.write(message);
    errors.write(name);
    errors.write(rest);
}

// Blanks may follow the name ("</B\n>").
bool RunState::ends_outermost(std::string_view end_name) const {
    const std::size_t n = outermost_name.size();
    if (end_name.size() < n || end_name.compare(0, n, outermost_name) != 0) return false;
    if (end_name.size() == n) return true;
    const char after = end_name[n];
    return after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

void RunState::count_start_tag(std::string_view name) {
    if (outermost_open == 0) {
        outermost_name = name;
        outermost_open = 1;
    } else if (name == outermost_name) {
        ++outermost_open;
    }
}

void RunState::report_cut_document() {
    if (outermost_open > 0) report("document ends inside element ", outermost_name, ".\n");
}

void RunState::end_element() {
    std::string_view name(scanner.token_text, static_cast<std::size_t>(scanner.token_length));
    end_name_read = true;
    if (outermost_open > 0 && ends_outermost(name)) --outermost_open;
    if (!pending.empty() && pending.newest().name == name && !vocabulary::kept_when_empty(name)) {
        const PendingTag& tag = pending.newest();
        ++removed_count;
        errors.write("Line ");
        errors.write_decimal(scanner.line_number);
        errors.write(" - <");
        errors.write(tag.name);
        errors.write(tag.attributes);
        errors.write("</");
        errors.write(name);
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
// empty elements, so they are written rather than lost, and so is what was
// read of a tag that the end of the input cut off.
int RunState::end_of_input() {
    pending.write_all(output);
    switch (static_cast<Condition>(scanner.start_condition)) {
        case TAGNAME: output.put('<'); break;
        case TAGREST:
            output.put('<');
            output.write(held_name);
            break;
        case ENDNAME:
            if (!end_name_read) output.write("</");
            break;
        // A processing instruction's bytes are written as they are read.
        case OUTSIDE:
        case PROCESSING: break;
    }
    scanner.start_condition = OUTSIDE;
    report_cut_document();
    return 1;
}

// In TAGREST every rule but the start tag's rest means that the input ended
// before the tag's ">": what was read of the tag is written back.
void RunState::write_unfinished_start_tag() {
    pending.write_all(output);
    output.put('<');
    output.write(held_name);
    scanner.start_condition = OUTSIDE;
}

void RunState::run_action(int rule) {
    if (scanner.start_condition == TAGREST && rule != start_tag_rest) write_unfinished_start_tag();
    if (scanner.start_condition == TAGNAME && rule != start_tag_name) {
        // A "<" that starts no tag is text.
        pending.write_all(output);
        output.put('<');
        scanner.start_condition = OUTSIDE;
    }
    switch (static_cast<Rule>(rule)) {
        case declaration_open:
            pending.write_all(output);
            write_token();
            break;
        case tag_open:
            scanner.start_condition = TAGNAME;
            break;
        case end_tag_open:
            end_name_read = false;
            scanner.start_condition = ENDNAME;
            break;
        case start_tag_name:
            held_name.assign(scanner.token_text, static_cast<std::size_t>(scanner.token_length));  // a name holds no NUL
            scanner.start_condition = TAGREST;
            break;
        case start_tag_rest:
            count_start_tag(held_name);
            if (pending.full())
                report("more than 99 start tags held back at once: ", pending.oldest().name,
                       " kept without being examined.\n");
            try {
                pending.push(held_name, std::string_view(scanner.token_text, static_cast<std::size_t>(scanner.token_length)), output);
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
            // "</>" is written as it stands.
            if (!end_name_read) {
                pending.write_all(output);
                output.write("</>");
            }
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
