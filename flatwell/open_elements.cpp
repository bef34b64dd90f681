#include "flatwell/open_elements.h"

#include "flatwell/rule_list.h"
#include "flatwell/rule_rows.h"

namespace flatwell {

int element_of(int start_rule) {
    switch (start_rule) {
        case bold_off: return bold_on;
        case italic_off: return italic_on;
        case hidden_off: return hidden_on;
        case strikeout_off: return strikeout_on;
        case underline_off: return underline_on;
        case double_underline_on: return underline_on;
        case condensed_off: return condensed_on;
        case outline_off: return outline_on;
        case shadow_off: return shadow_on;
        case index_none: return index_as_one;
        case footer_start_in_line: return footer_start;
        case note_with_name:
        case note_without_parameters: return code_NT;
        case popup_without_parameters: return popup_with_name;
        default: return start_rule;
    }
}

std::uint64_t print_of(std::string_view text, std::uint64_t so_far) {
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    for (const char c : text) {
        so_far ^= static_cast<unsigned char>(c);
        so_far *= 1099511628211ull;
    }
    return so_far;
}

void OpenElements::push(int rule, std::uint64_t print) {
    if (depth_ < capacity) {
        rules_[depth_] = rule;
        prints_[depth_] = print;
    }
    ++depth_;
}

OpenElement OpenElements::pop() {
    if (depth_ == 0) return {};
    --depth_;
    if (depth_ >= capacity) return {};
    return {rules_[depth_], prints_[depth_]};
}

namespace {

// The start tag, as element_of gives it, of the element that a
// character-level end tag ends; a link end ends any of the four links.
bool ends(int end_rule, int start_rule) {
    const int e = element_of(start_rule);
    switch (end_rule) {
        case point_size_end: return e == code_PT;
        case back_colour_end: return e == code_BC;
        case fore_colour_end: return e == code_FC;
        case font_end: return e == code_FT;
        case link_end: return e == code_JL || e == code_OL || e == code_PL || e == code_QL;
        case note_end: return e == code_NT;
        case popup_end: return e == popup_with_name;
        case subscript_end: return e == code_SB;
        case superscript_end: return e == code_SP;
        case index_end: return e == index_as_one;
        case bold_end: return e == bold_on;
        case italic_end: return e == italic_on;
        case hidden_end: return e == hidden_on;
        case strikeout_end: return e == strikeout_on;
        case underline_end: return e == underline_on;
        case condensed_end: return e == condensed_on;
        case outline_end: return e == outline_on;
        case shadow_end: return e == shadow_on;
        case field_end: return e == field_start;
        case window_link_end: return e == window_link;
        case code_CS_end: return e == code_CS;
        case code_PN_end: return e == code_PN;
        default: return true;
    }
}

}  // namespace

bool OpenElements::holds_element_ended_by(int end_rule) const {
    if (depth_ > capacity) return true;  // not all known
    for (int i = depth_ - 1; i >= 0; --i)
        if (ends(end_rule, rules_[i])) return true;
    return false;
}

bool OpenElements::inside_window() const {
    for (int i = (depth_ < capacity ? depth_ : capacity) - 1; i >= 0; --i)
        if (starts_window(rules_[i])) return true;
    return false;
}

}  // namespace flatwell
