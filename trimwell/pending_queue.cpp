/*
 * Keeps start tags in a ring buffer, adding at the tail and writing from the head.
 */
#include "trimwell/pending_queue.h"

namespace trimwell {

void PendingQueue::push(std::string_view name, std::string_view attributes, scanner::OutputFile& out) {
    // At count_ 99, index(99) is head_ itself, so pushing first would overwrite the oldest tag
    // unwritten.
    if (count_ == capacity) write_oldest(out);
    PendingTag& tag = tags_[index(count_)];
    // assign keeps the strings' storage, so a long run reuses it.
    tag.name.assign(name);
    tag.attributes.assign(attributes);
    ++count_;
}

void PendingQueue::write_oldest(scanner::OutputFile& out) {
    const PendingTag& tag = tags_[head_];
    out.put('<');
    out.write(tag.name);
    out.write(tag.attributes);
    // From slot 98, index(1) wraps to 0.
    head_ = index(1);
    --count_;
}

void PendingQueue::write_all(scanner::OutputFile& out) {
    while (count_ > 0) write_oldest(out);
    head_ = 0;
}

}  // namespace trimwell
