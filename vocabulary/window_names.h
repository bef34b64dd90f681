// The names given to windows: a link text refers to its window by this name,
// so markwell, which gives it, and flatwell's shadow, which predicts it, must
// make the same one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vocabulary {

// A two-letter kind and the decimal digits of a 64-bit counter.
inline constexpr std::size_t window_name_capacity = 22;

// Writes the name of the `number`th window of `kind` ("NT" or "PW"), such as
// "PW12", into `out` and gives its length.
inline std::size_t write_window_name(char (&out)[window_name_capacity], std::string_view kind,
                                     std::uint64_t number) {
    out[0] = kind[0];
    out[1] = kind[1];
    char digits[20];
    std::size_t d = 0;
    do {
        digits[d++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    std::size_t n = 2;
    while (d > 0) out[n++] = digits[--d];
    return n;
}

}  // namespace vocabulary
