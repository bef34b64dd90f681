/*
 * Scans the buffer byte by byte and reports at most one finding, the first sequence that is
 * well-formed UTF-8 beyond ASCII, with the line it stands on.
 */
#include "markwell/encoding_check.h"

namespace markwell {
namespace {

constexpr char what_to_do[] =
    ": flat files are Windows-1252; convert the file with iconv -f UTF-8 -t WINDOWS-1252 first.\n";

bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xbf) {
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 character of two to four bytes at
// `at`, 0 if none stands there.
std::size_t utf8_character(const unsigned char* bytes, std::size_t at, std::size_t count) {
    const unsigned char lead = bytes[at];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
    else return 0;
    // The second byte's range is narrowed to exclude overlong forms after e0 and f0, surrogates
    // after ed, and values above U+10FFFF after f4.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
    // The length test comes first, so a character cut off by the buffer's end counts as none and
    // nothing past it is read.
    if (at + length > count || !continuation(bytes[at + 1], low, high)) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(bytes[at + i])) return 0;
    return length;
}

}  // namespace

void check_encoding(const unsigned char* bytes, std::size_t count, Diagnostics& diagnostics) {
    // Tested before the scan, which would otherwise report these three bytes as an ordinary
    // character.
    if (count >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf) {
        diagnostics.report_on_line(1, "UTF-8 byte order mark", what_to_do);
        return;
    }
    long long line = 1;
    for (std::size_t at = 0; at < count && line <= encoding_check_lines; ++at) {
        if (bytes[at] == '\n') ++line;
        if (bytes[at] < 0x80) continue;
        // A lone high byte, such as e9 before a space, gives 0 and the scan goes on; c3 a9 gives 2
        // and ends it.
        if (utf8_character(bytes, at, count) > 0) {
            diagnostics.report_on_line(line, "UTF-8 character", what_to_do);
            return;
        }
    }
}

}  // namespace markwell
