/*
 * Keeps a stack whose depth goes on counting past the arrays' capacity, so pushes and pops stay
 * paired though deeper elements go unrecorded.
 */
#include "flatwell/open_elements.h"

#include "flatwell/rule_list.h"
#include "flatwell/rule_rows.h"

namespace flatwell {

std::uint64_t print_of(std::string_view text, std::uint64_t so_far) {
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    for (const char c : text) {
        // FNV-1a step; without the cast a negative char would flip the high bits too.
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
    // After 257 pushes the first pop returns an empty element, the second the one at index 255.
    if (depth_ >= capacity) return {};
    return {rules_[depth_], prints_[depth_]};
}

bool OpenElements::holds_element_ended_by(int end_rule) const {
    if (depth_ > capacity) return true;  // not all known
    for (int i = depth_ - 1; i >= 0; --i)
        if (ends(end_rule, rules_[i])) return true;
    return false;
}

bool OpenElements::inside_window() const {
    // depth_ may exceed capacity; the clamp keeps the index inside rules_.
    for (int i = (depth_ < capacity ? depth_ : capacity) - 1; i >= 0; --i)
        if (starts_window(rules_[i])) return true;
    return false;
}

}  // namespace flatwell
