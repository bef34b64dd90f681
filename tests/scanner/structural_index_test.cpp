// The structural index against a byte-by-byte reading of the same block:
// each kind of byte, the first ">" outside quotes and the line numbers,
// on both paths, with chunks that end at every place in the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "scanner/structural_index.h"

namespace {

using scanner::ChunkMasks;
using scanner::IndexedBlock;
using scanner::StructuralIndex;

const scanner::ByteSet name_bytes = scanner::ByteSet::of([](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
});

// Blocks of the bytes that matter, and of the others.
std::string random_block(std::mt19937& random, std::size_t size) {
    static const char bytes[] = "<>\"\n\0AZ09.-az \xe9\xff";
    std::string block;
    for (std::size_t i = 0; i < size; ++i) block += bytes[random() % (sizeof bytes - 1)];
    return block;
}

std::size_t first_unquoted_gt(const std::string& b, std::size_t from, std::size_t to) {
    bool quoted = false;
    for (std::size_t i = from; i < to; ++i) {
        if (b[i] == '"') quoted = !quoted;
        if (b[i] == '>' && !quoted) return i;
    }
    return to;
}

TEST(StructuralIndex, FindsWhatAReadingByteByByteFinds) {
    std::mt19937 random(64);
    for (const scanner::ScanPath path : {scanner::ScanPath::portable, scanner::ScanPath::vector}) {
        const StructuralIndex index(name_bytes, path);
        for (int round = 0; round < 400; ++round) {
            const std::string block = random_block(random, 1 + random() % 300);
            const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
            const std::size_t n = block.size();
            std::size_t from = random() % n;
            const std::size_t to = from + random() % (n - from + 1);
            IndexedBlock indexed(index, bytes, n, 7);
            SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)) + ", round " + std::to_string(round));
            const std::size_t lt = std::min(block.find('<', from), to);
            EXPECT_EQ(indexed.next<&ChunkMasks::lt>(from, to), lt);
            std::size_t not_name = from;
            while (not_name < to && name_bytes.has(bytes[not_name])) ++not_name;
            EXPECT_EQ(indexed.next_not<&ChunkMasks::name>(from, to), not_name);
            const std::size_t gt = first_unquoted_gt(block, from, to);
            EXPECT_EQ(indexed.next_unquoted_gt(from, to), gt);
            // At the last place found, and back at the first one.
            const auto lines = [&](std::size_t at) { return 7 + std::count(block.begin(), block.begin() + at, '\n'); };
            EXPECT_EQ(indexed.line_at(gt), lines(gt));
            EXPECT_EQ(indexed.line_at(from), lines(from));
        }
    }
}

}  // namespace
