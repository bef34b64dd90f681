// The structural index of a block of markup. One pass over each 64-byte
// chunk gives a bitmask for each kind of byte that markup turns on: "<",
// ">", the quote, NUL, the line feed, and the bytes of a name. The next
// structural byte is then a shift and a count of trailing zeros, a line
// number the population count of the line-feed mask, and the first ">"
// outside quotes comes from the prefix-xor of the quote mask, so that a
// whole tag within one chunk is read in a few steps, whatever its length.
//
// A program's lane reads its tokens this way where the table loop would
// take them one by one (see TakesTokens in scan.h). The name bytes are the
// program's own, derived from its generated tables (see table_walk.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scanner/byte_run.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scanner {

// A set of byte values.
struct ByteSet {
    std::uint64_t bits[4] = {};

    void add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    bool empty() const { return (bits[0] | bits[1] | bits[2] | bits[3]) == 0; }
    bool operator==(const ByteSet&) const = default;

    template <class Member>
    static ByteSet of(Member member) {
        ByteSet s;
        for (int c = 0; c < 256; ++c)
            if (member(static_cast<unsigned char>(c))) s.add(static_cast<unsigned char>(c));
        return s;
    }
};

// The kinds of byte of one chunk: bit i stands for byte i of the chunk.
struct ChunkMasks {
    std::uint64_t lt = 0;
    std::uint64_t gt = 0;
    std::uint64_t quote = 0;
    std::uint64_t nul = 0;
    std::uint64_t newline = 0;
    std::uint64_t name = 0;
};

// Bit i set where an odd number of the bits 0 to i of x are set: the bytes
// inside quotes, given the quotes.
inline std::uint64_t prefix_xor(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The set bits of x, without the instruction that the baseline machine
// lacks.
inline long long count_bits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<long long>((x * 0x0101010101010101u) >> 56);
}

// The bits of x from bit k on, moved down to bit 0; 0 for k of 64.
inline std::uint64_t bits_from(std::uint64_t x, std::size_t k) { return k >= 64 ? 0 : x >> k; }
// The bits of x below bit k.
inline std::uint64_t bits_below(std::uint64_t x, std::size_t k) {
    return k >= 64 ? x : x & ((std::uint64_t{1} << k) - 1);
}

class StructuralIndex {
public:
    static constexpr std::size_t chunk = 64;
    static constexpr std::uint8_t is_lt = 1, is_gt = 2, is_quote = 4, is_nul = 8, is_newline = 16, is_name = 32;

    StructuralIndex(const ByteSet& name_bytes, ScanPath path) {
        for (int c = 0; c < 256; ++c) {
            const auto b = static_cast<unsigned char>(c);
            kind_[c] = static_cast<std::uint8_t>((b == '<' ? is_lt : 0) | (b == '>' ? is_gt : 0) |
                                                 (b == '"' ? is_quote : 0) | (b == '\0' ? is_nul : 0) |
                                                 (b == '\n' ? is_newline : 0) | (name_bytes.has(b) ? is_name : 0));
        }
        name_ranges_ = StopRanges::of([&name_bytes](int c) { return name_bytes.has(static_cast<unsigned char>(c)); });
        vector_ = has_vector_search && path == ScanPath::vector && name_ranges_.usable();
#if defined(__SSE2__)
        for (int k = 0; vector_ && k < name_ranges_.count; ++k) {
            name_lo_[k] = _mm_set1_epi8(static_cast<char>(name_ranges_.lo[k]));
            name_span_[k] = _mm_set1_epi8(static_cast<char>(name_ranges_.hi[k] - name_ranges_.lo[k]));
        }
#endif
    }

    bool vector() const { return vector_; }

    // The masks of the n bytes at p, n at most 64; bits from n on are clear.
    void classify(const unsigned char* p, std::size_t n, ChunkMasks& m) const {
#if defined(__SSE2__)
        if (vector_) {
            if (n == chunk) {
                classify_vector(p, m);
            } else {
                // A short last chunk: the bytes after it are not there to load.
                unsigned char padded[chunk] = {};
                std::memcpy(padded, p, n);
                classify_vector(padded, m);
                clear_from(m, n);
            }
            return;
        }
#endif
        classify_portable(p, n, m);
    }

    void classify_portable(const unsigned char* p, std::size_t n, ChunkMasks& m) const {
        m = ChunkMasks{};
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t k = kind_[p[i]];
            if (k == 0) continue;
            m.lt |= (k & 1) << i;
            m.gt |= ((k >> 1) & 1) << i;
            m.quote |= ((k >> 2) & 1) << i;
            m.nul |= ((k >> 3) & 1) << i;
            m.newline |= ((k >> 4) & 1) << i;
            m.name |= ((k >> 5) & 1) << i;
        }
    }

private:
    static void clear_from(ChunkMasks& m, std::size_t n) {
        m.lt = bits_below(m.lt, n);
        m.gt = bits_below(m.gt, n);
        m.quote = bits_below(m.quote, n);
        m.nul = bits_below(m.nul, n);
        m.newline = bits_below(m.newline, n);
        m.name = bits_below(m.name, n);
    }

#if defined(__SSE2__)
    void classify_vector(const unsigned char* p, ChunkMasks& m) const {
        switch (name_ranges_.count) {
            case 0: return classify_chunk<0>(p, m);
            case 1: return classify_chunk<1>(p, m);
            case 2: return classify_chunk<2>(p, m);
            case 3: return classify_chunk<3>(p, m);
            case 4: return classify_chunk<4>(p, m);
            case 5: return classify_chunk<5>(p, m);
            case 6: return classify_chunk<6>(p, m);
            case 7: return classify_chunk<7>(p, m);
            default: return classify_chunk<8>(p, m);
        }
    }

    // With the number of name ranges fixed, the whole chunk is one run of
    // vector instructions, its constants in registers.
    template <int Ranges>
    void classify_chunk(const unsigned char* p, ChunkMasks& m) const {
        const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), quote = _mm_set1_epi8('"');
        const __m128i zero = _mm_setzero_si128(), newline = _mm_set1_epi8('\n');
        __m128i lo[Ranges > 0 ? Ranges : 1], span[Ranges > 0 ? Ranges : 1];
        for (int k = 0; k < Ranges; ++k) {
            lo[k] = name_lo_[k];
            span[k] = name_span_[k];
        }
        std::uint64_t m_lt = 0, m_gt = 0, m_quote = 0, m_nul = 0, m_newline = 0, m_name = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
            const auto bits = [part](__m128i hit) {
                return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * part);
            };
            m_lt |= bits(_mm_cmpeq_epi8(x, lt));
            m_gt |= bits(_mm_cmpeq_epi8(x, gt));
            m_quote |= bits(_mm_cmpeq_epi8(x, quote));
            m_nul |= bits(_mm_cmpeq_epi8(x, zero));
            m_newline |= bits(_mm_cmpeq_epi8(x, newline));
            // A byte x is in lo-hi when x - lo (wrapping) <= hi - lo, unsigned.
            __m128i name = zero;
            for (int k = 0; k < Ranges; ++k) {
                const __m128i d = _mm_sub_epi8(x, lo[k]);
                name = _mm_or_si128(name, _mm_cmpeq_epi8(_mm_min_epu8(d, span[k]), d));
            }
            m_name |= bits(name);
        }
        m = {m_lt, m_gt, m_quote, m_nul, m_newline, m_name};
    }
#endif

#if defined(__SSE2__)
    __m128i name_lo_[StopRanges::max_ranges];
    __m128i name_span_[StopRanges::max_ranges];
#endif
    std::uint8_t kind_[256];
    StopRanges name_ranges_;
    bool vector_ = false;
};

// A block of bytes read through its index, one chunk at a time, with the
// line number at the chunk's start. Made for reading forward: a search
// that begins before the chunk reads the earlier chunk again.
class IndexedBlock {
public:
    IndexedBlock(const StructuralIndex& index, const unsigned char* bytes, std::size_t size, long long line)
        : index_(index), bytes_(bytes), size_(size), line_(line) {
        load();
    }

    std::size_t size() const { return size_; }

    // The first position in [from, to) whose byte is of the kind (a member
    // of ChunkMasks), or `to`.
    template <std::uint64_t ChunkMasks::*Kind>
    std::size_t next(std::size_t from, std::size_t to) {
        if (const std::size_t at = in_chunk(masks_.*Kind, from, to); at != none) return at;
        return find(from, to, [](const ChunkMasks& m, std::uint64_t) { return m.*Kind; });
    }
    // The first position in [from, to) whose byte is not of the kind, or `to`.
    template <std::uint64_t ChunkMasks::*Kind>
    std::size_t next_not(std::size_t from, std::size_t to) {
        if (const std::size_t at = in_chunk(~(masks_.*Kind), from, to); at != none) return at;
        return find(from, to, [](const ChunkMasks& m, std::uint64_t) { return ~(m.*Kind); });
    }
    // The first ">" in [from, to) outside quotes, quotes counted from `from`
    // on, or `to`.
    std::size_t next_unquoted_gt(std::size_t from, std::size_t to) {
        // Mostly the tag ends in the chunk at hand: no test of whether its
        // values are quoted, which varies from tag to tag.
        if (from >= base_ && from < base_ + StructuralIndex::chunk) {
            const std::uint64_t unquoted =
                (masks_.gt >> (from - base_)) & ~prefix_xor(masks_.quote >> (from - base_));
            if (unquoted != 0) {
                const std::size_t at = from + static_cast<std::size_t>(__builtin_ctzll(unquoted));
                return at < to ? at : to;
            }
        }
        std::uint64_t inside = 0;  // all ones while a quote is open at a chunk's start
        return find(from, to, [&inside](const ChunkMasks& m, std::uint64_t region) {
            const std::uint64_t quotes = m.quote & region;
            const std::uint64_t quoted = prefix_xor(quotes) ^ inside;
            inside = 0 - (quoted >> 63);
            return m.gt & ~quoted;
        });
    }

    static constexpr std::size_t none = ~std::size_t{0};

    // The masks of the chunk at hand.
    const ChunkMasks& masks() const { return masks_; }

    // The common case: a hit in the chunk at hand, after `from` (or none
    // found there: then `none`). A hit at or past `to` is `to`.
    std::size_t in_chunk(std::uint64_t hits, std::size_t from, std::size_t to) const {
        if (from < base_ || from >= base_ + StructuralIndex::chunk) return none;
        const std::uint64_t after = hits >> (from - base_);
        if (after == 0) return none;
        // Past the bytes of a short last chunk a negated mask has bits set:
        // none of them is before the end.
        if (to > size_) to = size_;
        const std::size_t at = from + static_cast<std::size_t>(__builtin_ctzll(after));
        return at < to ? at : to;
    }

    // The first position in [from, to) with a bit in `hits(masks, region)`,
    // the region being the chunk's bits within [from, to), or `to`; the
    // chunks are taken in order, so that `hits` may carry a state across.
    template <class Hits>
    std::size_t find(std::size_t from, std::size_t to, Hits hits) {
        if (to > size_) to = size_;
        if (from >= to) return to;
        if (from < base_) back_to(from);
        while (from >= base_ + StructuralIndex::chunk) advance();
        for (;;) {
            const std::size_t lo = from > base_ ? from - base_ : 0;
            const std::size_t hi = to - base_;  // may pass the chunk
            const std::uint64_t region = bits_below(~std::uint64_t{0} << lo, hi);
            const std::uint64_t found = hits(masks_, region) & region;
            if (found != 0) return base_ + static_cast<std::size_t>(__builtin_ctzll(found));
            if (hi <= StructuralIndex::chunk) return to;
            advance();
        }
    }

    // The line number at `pos`, that of its byte's line: from the line-feed
    // masks within the chunk, counted back over the bytes for a position
    // before it (once, where the lane hands back).
    long long line_at(std::size_t pos) {
        while (pos > base_ + StructuralIndex::chunk) advance();
        if (pos >= base_) return line_ + count_bits(bits_below(masks_.newline, pos - base_));
        return line_ - count_newlines(bytes_ + pos, base_ - pos);
    }

private:
    void load() {
        const std::size_t n = size_ - base_ < StructuralIndex::chunk ? size_ - base_ : StructuralIndex::chunk;
        index_.classify(bytes_ + base_, n, masks_);
    }
    void advance() {
        line_ += count_bits(masks_.newline);
        base_ += StructuralIndex::chunk;
        load();
    }
    // Rare: the chunk of an earlier position, its line counted back.
    void back_to(std::size_t pos) {
        const std::size_t base = pos - pos % StructuralIndex::chunk;
        line_ -= count_newlines(bytes_ + base, base_ - base);
        base_ = base;
        load();
    }

    const StructuralIndex& index_;
    const unsigned char* const bytes_;
    const std::size_t size_;
    std::size_t base_ = 0;      // the chunk read: bytes base_ to base_ + 64
    ChunkMasks masks_;
    long long line_;  // at base_
};

}  // namespace scanner
