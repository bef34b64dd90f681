#include "flatwell/reopening.h"

#include <string_view>

#include "flatwell/actions.h"
#include "flatwell/rule_rows.h"
#include "flatwell/run_state.h"
#include "flatwell/write_code.h"
#include "vocabulary/escapes.h"

namespace flatwell {
namespace {

// Tags that close everything open before them.
bool ends_everything(int rule) { return facts_of(rule).ends_everything; }

// End tags that write nothing: they neither end nor break a run of held
// end tags.
bool writes_nothing_at_an_end(int rule) { return facts_of(rule).ends_text_block; }

// An end tag of an element that the flat file never ended writes nothing;
// the state that it ends still ends.
void end_silently(RunState& run, int rule) {
    if (rule == field_end && !run.field_names.empty()) run.field_names.pop();
    if (rule == window_link_end) run.popup_open = false;
}

bool ends_header_or_footer(int rule) { return facts_of(rule).ends_header_or_footer; }

// A header's or footer's end code ends everything open: the end tags after
// it are markwell's closing of the rest. In a window it ends only what
// stands above the header, and the end tags after it are the flat file's.
void write_held_end_tag(RunState& run, int rule, bool in_window, bool last) {
    if (run.closing_after_header) {
        end_silently(run, rule);
    } else if (ends_header_or_footer(rule)) {
        run.write(codes_of(rule).end);
        run.closing_after_header = !in_window;
        run.header_end_written = true;
    } else {
        write_end_tag(run, rule, last);
    }
}

void write_held_end_tags(RunState& run) {
    HeldEndTags& held = run.held_end_tags;
    for (int i = 0; i < held.count; ++i)
        write_held_end_tag(run, held.rules[i], held.in_window[i], i == held.count - 1);
    held.count = 0;
    held.paragraph_ended = false;
}

// Whether the run ends a header or footer that the flat file can end there:
// one that no pop-up window was opened in (its end would write link text).
// A note ended in it ends with its own code.
bool holds_a_header_end_outside_windows(const HeldEndTags& held) {
    for (int i = 0; i < held.count; ++i) {
        if (held.rules[i] == popup_end) return false;
        if (ends_header_or_footer(held.rules[i]) && !held.in_window[i]) return true;
    }
    return false;
}

// The first end tags of the run, which nothing opens again.
void write_first_held_end_tags(RunState& run, int written) {
    HeldEndTags& held = run.held_end_tags;
    for (int i = 0; i < written; ++i) write_held_end_tag(run, held.rules[i], held.in_window[i], false);
    for (int i = written; i < held.count; ++i) {
        held.rules[i - written] = held.rules[i];
        held.closed[i - written] = held.closed[i];
        held.without_end_code[i - written] = held.without_end_code[i];
        held.in_window[i - written] = held.in_window[i];
    }
    held.count -= written;
}

void write_held_end_tags_through_the_last_note_end(RunState& run) {
    const HeldEndTags& held = run.held_end_tags;
    int written = 0;
    for (int i = 0; i < held.count; ++i)
        if (held.rules[i] == note_end) written = i + 1;
    write_first_held_end_tags(run, written);
}

// What was open in a pop-up window ends with it; the window's end itself
// may be link text that markwell opens again.
void write_held_end_tags_before_the_last_popup_end(RunState& run) {
    const HeldEndTags& held = run.held_end_tags;
    int written = 0;
    for (int i = 0; i < held.count; ++i)
        if (held.rules[i] == popup_end) written = i;
    write_first_held_end_tags(run, written);
}

// The custom heading and the infobase information end where their end
// codes stand, as the exporter writes them, not at the record code after
// them. A pop-up window's end among them would write link text.
bool holds_an_end_written_before_records(const HeldEndTags& held) {
    bool found = false;
    for (int i = 0; i < held.count; ++i) {
        if (held.rules[i] == popup_end) return false;
        found = found || facts_of(held.rules[i]).traits.written_before_records;
    }
    return found;
}

void drop_held_end_tags(RunState& run) {
    HeldEndTags& held = run.held_end_tags;
    // A header's end code before a record ends what the record code would,
    // and keeps its line break; inside a window it would end nothing.
    if (holds_a_header_end_outside_windows(held) || holds_an_end_written_before_records(held))
        return write_held_end_tags(run);
    for (int i = 0; i < held.count; ++i) end_silently(run, held.rules[i]);
    held.count = 0;
    held.paragraph_ended = false;
}

bool holds(int rule) { return ends_a_character_element(rule) || ends_header_or_footer(rule); }

// End tags wait for what follows them: before a record, a level or the
// document's end they are markwell's closing of everything, and the flat
// file needs no end code for it (in a window, such a code would end an
// element outside the window); before the start tags that open again what
// they closed, they may be markwell's closing and re-opening.
void hold_end_tag(RunState& run, int rule, OpenElement closed) {
    HeldEndTags& held = run.held_end_tags;
    // A note's end code ends everything open in the note, a pop-up window
    // opened in it included: the end tags before it need no codes, and a
    // code there would end nothing in an unended window.
    // The end of a note inside it ended that note only, and is written.
    if (rule == note_end) {
        write_held_end_tags_through_the_last_note_end(run);
        drop_held_end_tags(run);
    }
    // The paragraphs of a pop-up window end with it.
    if (rule == popup_end) held.paragraph_ended = false;
    if (held.count == HeldEndTags::capacity) write_held_end_tags(run);
    held.rules[held.count] = rule;
    held.closed[held.count] = closed;
    // A link text code names the window opened last: link text of another
    // window cannot be opened again in the flat file.
    const bool names_an_earlier_window =
        closed.print != 0 && run.window_link_print != 0 && closed.print != run.window_link_print;
    // Only a header's or footer's end asks: the search runs down the stack.
    held.in_window[held.count] = ends_header_or_footer(rule) && run.open_elements.inside_window();
    // A pop-up window's end in another window is its link text, which
    // trimwell took out when it was empty: a link text code again there
    // would end the outer window.
    held.without_end_code[held.count] =
        ends_header_or_footer(rule) ||
        (rule == window_link_end && (run.open_elements.inside_window() || names_an_earlier_window)) ||
        (rule == popup_end && run.open_elements.inside_window());
    ++held.count;
}

// What a token does to the elements open: the print of the start tag it
// completes, or of the one that it ends.
struct TagEvent {
    bool in_start_tag = false;   // the token is a start tag or part of one
    bool completes = false;      // ... and it ends that tag
    bool container = false;      // ... of an element with an end tag
    std::uint64_t print = 0;     // that tag's print
    int rule = 0;                // ... and the rule of its start
    OpenElement closed;          // what an end tag closes
    bool ends_nothing = false;   // an end tag with no element open to end
};

TagEvent track_open_elements(RunState& run, int rule) {
    TagInProgress& tag = run.tag;
    TagEvent event;
    if (tag.reading) {
        event.in_start_tag = true;
        tag.print = print_of(run.token(), tag.print);
        if (rule == attribute_list_end) {
            tag.reading = false;
            event.completes = true;
            event.container = tag.container;
            event.print = tag.print;
            event.rule = tag.rule;
            if (tag.container) run.open_elements.push(tag.rule, tag.print);
        }
        if (facts_of(rule).traits.continues_start_tag) return event;
        tag.reading = false;  // a tag cut short
        run.sub_codes.end();
        event = {};
    }
    if (facts_of(rule).starts_record) {
        run.open_elements.clear();
        run.text_blocks = 0;
        run.record_text_ended = false;
        run.in_record = true;
        run.in_level_record = rule != record_start;
    }
    // Text after a record's own end tag stands outside the record.
    if (rule == record_end && run.in_record) run.record_text_ended = true;
    // A window's paragraphs are a text of their own: text after the window
    // stands where it stood before it.
    const bool text_block = facts_of(rule).text_block && !run.open_elements.inside_window();
    if (text_block && (rule == paragraph_start || rule == title_start)) {
        ++run.text_blocks;
        run.header_end_written = false;
    }
    if (text_block && (rule == paragraph_end || rule == title_end) && run.text_blocks > 0 && --run.text_blocks == 0)
        run.record_text_ended = run.in_record && run.in_level_record;
    switch (tag_kind(rule)) {
        case TagKind::container_start:
            event = {true, true, true, print_of(run.token()), rule, {}};
            run.open_elements.push(rule, event.print);
            break;
        case TagKind::container_attributes:
        case TagKind::empty_attributes:
            tag = {true, tag_kind(rule) == TagKind::container_attributes, rule, print_of(run.token())};
            event.in_start_tag = true;
            break;
        case TagKind::empty_start: event = {true, true, false, print_of(run.token()), rule, {}}; break;
        case TagKind::end:
            event.ends_nothing = ends_a_character_element(rule) && !run.open_elements.holds_element_ended_by(rule);
            event.closed = run.open_elements.pop();
            break;
        case TagKind::other: break;
    }
    return event;
}

// The re-opening of what a run closed: its start tags, bottom first. After
// a paragraph end all of them come; after an element that the flat file
// ended (the run's last), the ones above it.
int reopenings_expected(const Reopening& r) { return r.paragraph ? r.closed : r.closed - 1; }

void stop_capturing(RunState& run) {
    Reopening& r = run.reopening;
    r.capture.flush();
    run.scanner.scan_output = r.output;
    r.matching = false;
}

void start_reopening(RunState& run, bool paragraph) {
    Reopening& r = run.reopening;
    HeldEndTags& held = run.held_end_tags;
    r.paragraph = paragraph;
    r.hard_returns_owed = paragraph && !run.first_para_pending ? 1 : 0;
    r.paragraph_ended = false;
    r.header_ended = false;
    if (paragraph) run.first_para_pending = false;
    r.closed = held.count;
    r.link_text_left_open = false;
    r.line_break_in_header = false;
    for (int i = 0; i < held.count; ++i) {
        r.elements[i] = held.closed[i];
        if (held.rules[i] == popup_end && (paragraph || i < held.count - 1)) {
            // The window ends at its link text: what opens again is that.
            // (Below the others it is the element that the flat file ended.)
            r.elements[i] = {window_link, run.window_link_print};
            r.link_text_left_open = true;
        }
    }
    r.matched = 0;
    r.replaced = false;
    r.replaced_by_itself = false;
    r.formats.clear();
    r.kept_until = -1;
    r.output = run.scanner.scan_output;
    r.captured.clear();
    r.capture.open_memory(&r.captured);
    run.scanner.scan_output = &r.capture;
    // Each end code on its own, in case the flat file must end an element
    // itself, and all of them as they would be written, in case the start
    // tags turn out not to re-open what the run closed.
    r.ends.clear();
    r.end_codes.clear();
    bool after_header = run.closing_after_header;
    bool link_text_above = false;
    bool link_above = false;
    for (int i = 0; i < held.count; ++i) {
        const int rule = held.rules[i];
        r.without_end_code[i] = held.without_end_code[i] || (paragraph && rule == popup_end);
        r.header_or_footer[i] = ends_header_or_footer(rule);
        r.end_from[i] = r.end_codes.size();
        if (ends_header_or_footer(rule)) {
            if (!after_header) r.ends += codes_of(rule).end;
            after_header = after_header || !held.in_window[i];
            r.header_ended = r.header_ended || !held.in_window[i];
        } else {
            r.capture.flush();
            const std::size_t mark = r.captured.size();
            write_end_tag(run, rule);
            r.capture.flush();
            // The end-of-link code ends the link text above the link, which
            // markwell may open again: the link's own end code ends the link.
            // Likewise the link text's own end code ends it below a link.
            const std::string_view own_end = rule == link_end && link_text_above
                                                 ? codes_of(held.closed[i].rule).own_end.view()
                                             : rule == window_link_end && link_above ? codes_of(rule).own_end.view()
                                                                                     : std::string_view();
            if (!own_end.empty())
                r.end_codes += own_end;
            else
                r.end_codes.append(r.captured, mark);
            link_text_above = link_text_above || rule == window_link_end;
            link_above = link_above || rule == link_end;
            if (!after_header) r.ends.append(r.captured, mark);
            r.captured.resize(mark);
        }
        r.end_to[i] = r.end_codes.size();
    }
    held.count = 0;
    held.paragraph_ended = false;
    r.captured.clear();
    r.tag_from = 0;  // a start tag that begins the re-opening is captured first
    run.closing_after_header = false;
    r.matching = true;
}

std::string_view end_code(const Reopening& r, int i) {
    return std::string_view(r.end_codes).substr(r.end_from[i], r.end_to[i] - r.end_from[i]);
}

// The start tag that replaced the element the flat file ended. The same
// code again comes after the element's end, or, for an on or off format,
// after its opposite, as markwell closes and opens again the elements above
// it only at a change of state.
void write_replacement(RunState& run) {
    const Reopening& r = run.reopening;
    const std::string_view replacement = std::string_view(r.captured).substr(0, r.replacement_end);
    if (r.replaced_by_itself) {
        using namespace vocabulary::code_form;
        const bool on_or_off =
            replacement.size() == 5 && (replacement[3] == switched_on || replacement[3] == switched_off);
        if (on_or_off) {
            const char opposite[5] = {open, replacement[1], replacement[2],
                                      replacement[3] == switched_on ? switched_off : switched_on, close};
            run.out().write(opposite, sizeof opposite);
        } else {
            run.write(end_code(r, r.closed - 1));
        }
    }
    run.write(replacement);
}

// After a hard return markwell opened again what the paragraph end closed
// from the bottom up, and stopped below elements that the flat file ended
// itself just before the hard return: their end codes come first, then
// the hard return.
bool write_partial_paragraph_reopening(RunState& run, bool after_a_start_tag) {
    Reopening& r = run.reopening;
    const int next = r.closed - 1 - r.matched;
    for (int i = 0; i <= next; ++i)
        if (r.without_end_code[i]) return false;
    stop_capturing(run);
    for (int i = 0; i <= next; ++i) run.write(end_code(r, i));
    for (int i = 0; i < r.hard_returns_owed; ++i) write_hard_return(run);
    run.write(r.formats);
    if (after_a_start_tag) run.write(std::string_view(r.captured).substr(r.tag_from));
    return true;
}

// Where an element was ended and markwell opened again only some of the
// elements above it, the others were ended by the codes before: their end
// codes come first, then the ended element's. A start tag that came instead
// of a re-opening follows them.
bool write_partial_reopening(RunState& run, bool after_a_start_tag) {
    Reopening& r = run.reopening;
    if (r.matched == 0) return false;
    if (r.paragraph) return write_partial_paragraph_reopening(run, after_a_start_tag);
    const int next = r.closed - 2 - r.matched;
    for (int i = 0; i <= next; ++i)
        if (r.without_end_code[i]) return false;
    stop_capturing(run);
    for (int i = 0; i <= next; ++i) run.write(end_code(r, i));
    run.write(r.formats);
    if (r.replaced)
        write_replacement(run);
    else
        run.write(end_code(r, r.closed - 1));
    if (after_a_start_tag) run.write(std::string_view(r.captured).substr(r.tag_from));
    return true;
}

// Not a re-opening after all: everything is written as it came.
void write_reopening_as_read(RunState& run, bool after_a_start_tag = false) {
    Reopening& r = run.reopening;
    if (write_partial_reopening(run, after_a_start_tag)) return;
    stop_capturing(run);
    run.write(r.ends);
    for (int i = 0; i < r.hard_returns_owed; ++i) write_hard_return(run);
    run.write(r.captured);
}

// markwell closes and opens again by itself what the run closed: only the
// hard return, or the end code of the element that the flat file ended,
// is written.
void write_reopening_as_markwell_does(RunState& run) {
    Reopening& r = run.reopening;
    stop_capturing(run);
    if (r.link_text_left_open) run.write(codes_of(window_link).alone.view());
    if (r.paragraph) {
        for (int i = 0; i < r.hard_returns_owed; ++i) write_hard_return(run);
        run.write(r.formats);
    } else if (r.replaced) {
        run.write(r.formats);
        write_replacement(run);
    } else {
        run.write(r.formats);
        run.write(end_code(r, r.closed - 1));
    }
    if (r.line_break_in_header) run.write(vocabulary::line_break.flat_file);
    r.line_break_reopened = r.paragraph && !r.line_break_in_header;
}

// What markwell writes at the start of a paragraph before it opens again
// what the paragraph end closed (comments, processing instructions, tab
// stops, entities, tabs, line breaks and the generated codes) the flat
// file keeps after its hard return.
bool keeps_before_reopening(RunState& run, int rule) {
    Reopening& r = run.reopening;
    if (r.kept_until >= 0) return true;
    const rule_rows::RuleTraits& traits = facts_of(rule).traits;
    if (!traits.kept_before_reopening) return false;
    r.capture.flush();
    r.kept_from = r.captured.size();
    r.kept_until = traits.construct_end;
    return true;
}

void keep_written_before_reopening(RunState& run, int rule) {
    Reopening& r = run.reopening;
    if (r.kept_until >= 0 && rule != r.kept_until) return;
    r.kept_until = -1;
    r.capture.flush();
    r.formats.append(r.captured, r.kept_from, std::string::npos);
}

// A start tag while the re-opening is being read: it re-opens the next
// element that the run closed, or ends the re-opening.
void compare_reopening(RunState& run, const TagEvent& event) {
    Reopening& r = run.reopening;
    if (!event.container && r.paragraph && r.matched == 0) {
        // A paragraph format comes before the re-opening, as markwell
        // writes it: it stays, whatever follows.
        r.capture.flush();
        r.formats.append(r.captured, r.tag_from, std::string::npos);
        return;
    }
    const int next = r.paragraph ? r.closed - 1 - r.matched : r.closed - 2 - r.matched;
    // Link text left open for a window without a name: markwell gave it
    // the name that the link text start tag now shows.
    if (r.link_text_left_open && event.rule == window_link && r.elements[next].rule == window_link &&
        r.elements[next].print == unnamed_window)
        r.elements[next].print = event.print;
    const OpenElement& bottom = r.elements[r.closed - 1];
    // A window's link text code ends the link text and starts it again with
    // the same reference. A field code opens a field of its own, and
    // replaces none. The same code with the same values stands where
    // trimwell took out an empty element between the two.
    if (!r.paragraph && r.matched == 0 && !r.replaced && event.container && bottom.print != 0 &&
        same_element(event.rule, bottom.rule) && event.rule != field_start) {
        r.replaced = true;
        r.replaced_by_itself = event.print == bottom.print && event.rule != window_link;
        r.capture.flush();
        r.replacement_end = r.captured.size();
        return;
    }
    if (r.paragraph && event.container && event.print != 0 && r.elements[next].print != 0 &&
        event.print != r.elements[next].print && same_element(event.rule, r.elements[next].rule) &&
        event.rule != field_start) {
        // The same code with other values after the hard return: markwell
        // opened the element again and replaced it. A field is never
        // replaced: another field's code opens one more.
        r.capture.flush();
        r.formats.append(r.captured, r.tag_from, std::string::npos);
        if (++r.matched == reopenings_expected(r)) write_reopening_as_markwell_does(run);
        return;
    }
    if (!r.paragraph && event.container && event.print != 0 && r.elements[next].print != 0 &&
        event.print != r.elements[next].print && same_element(event.rule, r.elements[next].rule) &&
        event.rule != field_start && event.rule != window_link) {
        // The same code with other values: the flat file replaced the
        // element before it ended the one below.
        r.capture.flush();
        r.formats.append(r.captured, r.tag_from, std::string::npos);
        if (++r.matched == reopenings_expected(r)) write_reopening_as_markwell_does(run);
        return;
    }
    int reopened = next;
    if (event.container && event.print != 0) {
        // Elements at the bottom that do not open again were ended at once
        // by the code after the hard return, or by the codes that ended
        // the element below them: the flat file ends them there.
        while (reopened >= 0 && event.print != r.elements[reopened].print && !r.header_or_footer[reopened])
            --reopened;
        if (reopened >= 0 && event.print == r.elements[reopened].print)
            for (int i = next; i > reopened; --i) r.formats += end_code(r, i);
        else
            reopened = next;
    }
    if (!event.container || event.print == 0 || event.print != r.elements[reopened].print)
        return write_reopening_as_read(run, true);
    r.matched += next - reopened + 1;
    if (r.matched == reopenings_expected(r)) write_reopening_as_markwell_does(run);
}

// A run that closed a header, a footer or a window's link text.
bool may_be_reopened(const HeldEndTags& held) {
    for (int i = 0; i < held.count; ++i)
        if (held.without_end_code[i]) return true;
    return false;
}

// A pop-up window's end alone: its link text, which trimwell took out when
// it was empty, markwell opens again after a hard return.
bool ends_a_popup_alone(const HeldEndTags& held) { return held.count == 1 && held.rules[0] == popup_end; }

bool is_content(int rule) { return facts_of(rule).content; }

void convert_token(RunState& run, int rule, const TagEvent& event);

}  // namespace

void take_token(RunState& run, int rule) {
    // Text that is only copied: exactly what the fast copy does with it.
    if (rule == other_character && text_is_only_copied(run)) return run.out().put(run.scanner.token_text[0]);
    if (run.reopening.line_break_reopened) {
        run.reopening.line_break_reopened = false;
        if (rule == newline && !run.tag.reading) {
            run.write(vocabulary::line_break.flat_file);
            return run.show_progress();
        }
    }
    // A line end with nothing held or being compared goes straight to its
    // action.
    if (rule == newline && text_is_only_copied(run)) {
        run.breaking_rule = rule;
        run.out().put('\n');
        return run.show_progress();
    }
    const TagEvent event = track_open_elements(run, rule);
    // An end tag with nothing open to end, which markwell never writes,
    // ends nothing in the flat file either.
    if (event.ends_nothing && ends_a_character_element(rule)) return;
    Reopening& reopening = run.reopening;
    if (reopening.matching && reopening.paragraph && reopening.matched == 0 && keeps_before_reopening(run, rule)) {
        convert_token(run, rule, event);
        return keep_written_before_reopening(run, rule);
    }
    if (reopening.matching && reopening.paragraph && reopening.matched == 0 && reopening.paragraph_ended &&
        reopening.header_ended && is_content(rule)) {
        // Text or codes after the paragraph, outside it: the header's or
        // footer's end code stood right after the hard return.
        write_reopening_as_markwell_does(run);
        reopening.line_break_reopened = false;
        run.write(reopening.ends);
        run.header_end_written = true;
        return convert_token(run, rule, event);
    }
    if (reopening.matching && reopening.paragraph && reopening.matched == 0 &&
        (!event.in_start_tag || rule == paragraph_start || ends_everything(rule))) {
        // A paragraph that ends before anything in it is empty: markwell
        // opened what the run closed and closed it again at once, and
        // trimwell took it out; it opens again in the next paragraph, or a
        // record closes it.
        if (writes_nothing_at_an_end(rule)) {
            reopening.paragraph_ended = true;
            return;
        }
        if (rule == paragraph_start && reopening.paragraph_ended) {
            // What the empty paragraph held, such as a paragraph format,
            // stays before its end.
            reopening.paragraph_ended = false;
            reopening.capture.flush();
            const std::size_t hard_return = reopening.captured.size();
            write_hard_return(run);
            reopening.capture.flush();
            reopening.formats.append(reopening.captured, hard_return);
            return;
        }
        if (ends_everything(rule) && reopening.paragraph_ended) {
            write_reopening_as_markwell_does(run);
            reopening.line_break_reopened = false;
            return convert_token(run, rule, event);
        }
    }
    if (reopening.matching && !event.in_start_tag) write_reopening_as_read(run);
    if (reopening.matching && event.in_start_tag && tag_kind(rule) != TagKind::other) {
        reopening.capture.flush();
        reopening.tag_from = reopening.captured.size();
    }
    const bool matching_before = reopening.matching;
    convert_token(run, rule, event);
    // The paragraph start that begins a re-opening is not one of its tags.
    if (reopening.matching && event.completes && (matching_before || !reopening.paragraph))
        compare_reopening(run, event);
}

void finish_reopening(RunState& run) {
    if (run.reopening.matching) write_reopening_as_read(run);
    write_held_end_tags(run);
}

namespace {

void convert_token(RunState& run, int rule, const TagEvent& event) {
    run.breaking_rule = rule;
    // Only the next byte number, right after this one's end, can follow a
    // byte by its number with nothing between them. While one waits, no
    // token takes the fast lanes, so every one comes here.
    if (run.lead_byte != 0 && rule != byte_number_end && rule != byte_number_start && rule != byte_number)
        run.lead_byte = 0;
    if (run.closing_after_header) {
        // At a header's or footer's end every element ends at once.
        if (facts_of(rule).ends_block || ends_a_character_element(rule)) return end_silently(run, rule);
        run.closing_after_header = false;
    }
    HeldEndTags& held = run.held_end_tags;
    if (holds(rule) && !run.reopening.matching) return hold_end_tag(run, rule, event.closed);
    if (held.count > 0 && writes_nothing_at_an_end(rule)) held.paragraph_ended = true;
    if (held.count > 0 && !writes_nothing_at_an_end(rule)) {
        if (ends_everything(rule)) {
            drop_held_end_tags(run);
            // A record or level end after a header's end is part of it.
            run.closing_after_header = run.closing_after_header && (rule == record_end || rule == level_end);
        } else {
            // markwell opens no note again: a note's end in the run, and
            // what it ended, the flat file ended itself.
            write_held_end_tags_through_the_last_note_end(run);
            // Nothing that ended in a pop-up window opens again after the
            // hard return: the window ended with it.
            if (rule == paragraph_start && held.paragraph_ended) write_held_end_tags_before_the_last_popup_end(run);
            if ((may_be_reopened(held) || ends_a_popup_alone(held)) && rule == paragraph_start &&
                held.paragraph_ended)
                return start_reopening(run, true);
            const auto reopens_above = [&] {
                return may_be_reopened(held) && event.in_start_tag && held.count >= 2 &&
                       !ends_header_or_footer(held.rules[held.count - 1]) && !held.paragraph_ended &&
                       (tag_kind(rule) == TagKind::container_start ||
                        tag_kind(rule) == TagKind::container_attributes);
            };
            if (reopens_above()) write_held_end_tags_before_the_last_popup_end(run);
            if (reopens_above()) {
                start_reopening(run, false);
            } else {
                write_held_end_tags(run);
                run.closing_after_header = false;
            }
        }
    }
    // A carriage return is the line end of a document with lone-CR line
    // ends, as a line feed is of others: no text.
    if (outside_text_after_a_record(run) && is_content(rule) &&
        !(rule == other_character && run.scanner.token_text[0] == '\r')) {
        // Only a header's or footer's end puts text after a record's end;
        // trimwell took out the header, which was empty, and not what its
        // end did.
        run.write(codes_of(header_start).alone.view());
        run.write(codes_of(header_start).end);
        run.header_end_written = true;
    }
    act(run, rule);
}

}  // namespace

}  // namespace flatwell
