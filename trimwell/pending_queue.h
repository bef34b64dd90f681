// Start tags read but not yet written, oldest first. Each keeps its name
// and its attribute text (everything after the name up to and including
// the ">"); a tag is written as "<" name attributes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scanner/byte_stream.h"

namespace trimwell {

struct PendingTag {
    std::string name;
    std::string attributes;
};

class PendingQueue {
public:
    static constexpr int capacity = 99;

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const PendingTag& newest() const { return tags_[index(count_ - 1)]; }
    const PendingTag& oldest() const { return tags_[head_]; }
    bool full() const { return count_ == capacity; }

    // Adds a tag at the end; when the queue is full, the oldest tag is
    // written out first, since it can no longer be dropped anyway.
    void push(std::string_view name, std::string_view attributes, scanner::OutputFile& out);
    void drop_newest() { --count_; }
    void write_all(scanner::OutputFile& out);

private:
    int index(int i) const { return (head_ + i) % capacity; }
    void write_oldest(scanner::OutputFile& out);

    std::array<PendingTag, capacity> tags_;
    int head_ = 0;
    int count_ = 0;
};

}  // namespace trimwell
