/*
 * Keeps the open names end to end in one character array and finds each by the ends stored, so
 * popping only lowers the depth.
 */
#include "flatwell/field_name_stack.h"

#include <cstring>

namespace flatwell {

void FieldNameStack::push(std::string_view name) {
    const std::size_t begin = depth_ == 0 ? 0 : ends_[depth_ - 1];
    const std::size_t length = name.size() < max_name_length ? name.size() : max_name_length;
    if (length > 0) std::memcpy(names_ + begin, name.data(), length);
    ends_[depth_++] = begin + length;
}

// The stack must not be empty.
std::string_view FieldNameStack::top() const {
    const std::size_t begin = depth_ == 1 ? 0 : ends_[depth_ - 2];
    return {names_ + begin, ends_[depth_ - 1] - begin};
}

}  // namespace flatwell
