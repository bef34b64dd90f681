// The names of the fields open at a point of the document, innermost last:
// a field's end tag carries no name, but its flat-file end code must.
#pragma once

#include <cstddef>
#include <string_view>

#include "flatwell/rule_list.h"

namespace flatwell {

class FieldNameStack {
public:
    static constexpr int max_depth = 32;
    // A name is an attribute value token, so it is never longer than this;
    // it is kept whole, however long.
    static constexpr std::size_t max_name_length = token_limit;

    int depth() const { return depth_; }
    bool empty() const { return depth_ == 0; }
    bool full() const { return depth_ == max_depth; }

    // The caller makes sure the stack is not full.
    void push(std::string_view name);
    std::string_view top() const;
    void pop() { --depth_; }

private:
    int depth_ = 0;
    std::size_t ends_[max_depth] = {};  // end of each name in names_
    char names_[max_depth * max_name_length];
};

}  // namespace flatwell
