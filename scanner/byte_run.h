// Finding the end of a run of bytes that all lead the scanner the same way:
// running text that is only copied, or the bytes that keep the automaton in
// one state (names, attribute values, comment text). Such a run ends at the
// first byte of a small set, given as ranges, which the vector path tests
// sixteen bytes at a time; the portable path tests byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scanner {

// How the scanner takes its bytes: the plain loop, one byte and one
// transition at a time; or with runs found in blocks, byte by byte
// (portable) or with vector instructions where the machine has them.
enum class ScanPath : std::uint8_t { plain, portable, vector };

constexpr bool has_vector_search =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

// The bytes that end a run, as at most max_ranges ranges lo-hi. count is
// too_many when they need more (the portable test then serves, or, in a
// state's table entry, when the state keeps no run worth finding).
struct StopRanges {
    static constexpr int max_ranges = 8;
    static constexpr std::uint8_t too_many = 0xFF;
    std::uint8_t count = too_many;
    std::uint8_t lo[max_ranges] = {};
    std::uint8_t hi[max_ranges] = {};

    constexpr bool usable() const { return count != too_many; }

    // From a predicate over the 256 byte values: true for a byte that stops.
    template <class Stops>
    static constexpr StopRanges of(Stops stops) {
        StopRanges r;
        r.count = 0;
        for (int b = 0; b < 256;) {
            if (!stops(b)) {
                ++b;
                continue;
            }
            int e = b;
            while (e + 1 < 256 && stops(e + 1)) ++e;
            if (r.count == max_ranges) return StopRanges{};
            r.lo[r.count] = static_cast<std::uint8_t>(b);
            r.hi[r.count] = static_cast<std::uint8_t>(e);
            ++r.count;
            b = e + 1;
        }
        return r;
    }

    bool stops(unsigned char c) const {
        for (int i = 0; i < count; ++i)
            if (c >= lo[i] && c <= hi[i]) return true;
        return false;
    }
};

// The first position in [0, n) whose byte stops the run, or n.
template <class Stops>
std::size_t find_stop_portable(const unsigned char* p, std::size_t n, Stops stops) {
    std::size_t i = 0;
    while (i < n && !stops(p[i])) ++i;
    return i;
}

#if defined(__SSE2__)
// With the number of ranges fixed, their vectors stay in registers.
template <int Count>
std::size_t find_stop_vector(const unsigned char* p, std::size_t n, const StopRanges& r) {
    // A byte x is in lo-hi when x - lo (wrapping) <= hi - lo, unsigned.
    __m128i lo[Count > 0 ? Count : 1];
    __m128i span[Count > 0 ? Count : 1];
    for (int k = 0; k < Count; ++k) {
        lo[k] = _mm_set1_epi8(static_cast<char>(r.lo[k]));
        span[k] = _mm_set1_epi8(static_cast<char>(r.hi[k] - r.lo[k]));
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i hit = _mm_setzero_si128();
        for (int k = 0; k < Count; ++k) {
            const __m128i d = _mm_sub_epi8(x, lo[k]);
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_min_epu8(d, span[k]), d));
        }
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return i + find_stop_portable(p + i, n - i, [&r](unsigned char c) { return r.stops(c); });
}

inline std::size_t find_stop_vector(const unsigned char* p, std::size_t n, const StopRanges& r) {
    static_assert(StopRanges::max_ranges == 8);
    switch (r.count) {
        case 0: return n;
        case 1: return find_stop_vector<1>(p, n, r);
        case 2: return find_stop_vector<2>(p, n, r);
        case 3: return find_stop_vector<3>(p, n, r);
        case 4: return find_stop_vector<4>(p, n, r);
        case 5: return find_stop_vector<5>(p, n, r);
        case 6: return find_stop_vector<6>(p, n, r);
        case 7: return find_stop_vector<7>(p, n, r);
        default: return find_stop_vector<8>(p, n, r);
    }
}
#endif

// The run's end by the path chosen: the ranges where they serve and the
// machine has vector instructions, otherwise the byte test.
template <class Stops>
std::size_t find_stop(ScanPath path, const unsigned char* p, std::size_t n, const StopRanges& r, Stops stops) {
#if defined(__SSE2__)
    if (path == ScanPath::vector && r.usable()) return find_stop_vector(p, n, r);
#else
    (void)path;
    (void)r;
#endif
    return find_stop_portable(p, n, stops);
}

// A line end as line numbers count it: a newline, or a carriage return,
// which stands alone once the input has folded its CR LF pairs (the line
// ends of files from old Macintosh systems). Such files are rare: the
// scanner counts newlines alone (count_newlines) until the input has shown
// it a carriage return.
inline bool is_line_end(unsigned char c) { return c == '\n' || c == '\r'; }

// The newlines of a token, and with carriage_returns its carriage returns
// too: one loop for both counts, chosen at compile time.
template <bool carriage_returns>
inline long long count_line_bytes(const unsigned char* p, std::size_t n) {
    const auto counts = [](unsigned char c) { return c == '\n' || (carriage_returns && c == '\r'); };
    // Most tokens are a byte or two: no vector loop to set up for them.
    if (n <= 2) return counts(p[0]) + (n == 2 && counts(p[1]));
    long long count = 0;
    // Long runs: the compiler's vector loop.
    if (n >= 32) {
        for (std::size_t i = 0; i < n; ++i) count += counts(p[i]);
        return count;
    }
    std::size_t i = 0;
    // Names and values of a few bytes: eight at a time, the bytes counted
    // being those that are zero after an exclusive or (exact: no carry
    // crosses a byte, since no byte's low seven bits overflow).
    constexpr std::uint64_t ones = 0x0101010101010101u, low7 = 0x7F7F7F7F7F7F7F7Fu;
    const auto zero_bytes = [](std::uint64_t w) { return ~(((w & low7) + low7) | w | low7); };
    const auto counted_in = [zero_bytes](const unsigned char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        const std::uint64_t newlines = zero_bytes(w ^ (ones * '\n'));  // the high bit of each
        if constexpr (carriage_returns) return newlines | zero_bytes(w ^ (ones * '\r'));
        return newlines;
    };
    if (n < 8) {
        for (; i < n; ++i) count += counts(p[i]);
        return count;
    }
    for (; i + 8 <= n; i += 8) count += static_cast<long long>(((counted_in(p + i) >> 7) * ones) >> 56);
    // The last bytes within the token's final eight, those not yet counted.
    if (i < n) {
        const std::uint64_t fresh = ~std::uint64_t{0} << (8 * (8 - (n - i)));
        count += static_cast<long long>((((counted_in(p + n - 8) & fresh) >> 7) * ones) >> 56);
    }
    return count;
}

inline long long count_newlines(const unsigned char* p, std::size_t n) { return count_line_bytes<false>(p, n); }
inline long long count_line_ends(const unsigned char* p, std::size_t n) { return count_line_bytes<true>(p, n); }

}  // namespace scanner
