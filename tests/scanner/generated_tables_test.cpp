// The tables each program compiles in, as the generator wrote them: the
// unpacked rows must give the packed lookup's transitions for every state
// and byte, and the flags must say what the packed tables say.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flatwell/flatwell_tables.h"
#include "markwell/markwell_tables.h"
#include "scanner/scan.h"
#include "trimwell/trimwell_tables.h"

namespace {

template <class State>
void expect_both_forms_agree(const scanner::ScanTables<State>& t, const char* program) {
    ASSERT_NE(t.class_next, nullptr) << program;
    EXPECT_EQ(t.jam_state, t.state_count - 1) << program;
    for (int s = 0; s < t.state_count; ++s) {
        const auto state = static_cast<State>(s);
        for (int c = 0; c < 256; ++c) {
            const State packed = scanner::next_state(t, state, static_cast<unsigned char>(c));
            const State unpacked = t.class_next[s * t.class_count + t.byte_class[c]];
            ASSERT_EQ(packed, unpacked) << program << " state " << s << " byte " << c;
        }
        const bool stops = state == t.jam_state || scanner::has_no_transitions(t, state);
        EXPECT_EQ((t.state_flags[s] & scanner::state_stops) != 0, stops) << program << " state " << s;
        EXPECT_EQ((t.state_flags[s] & scanner::state_accepts) != 0, scanner::accepts(t, state))
            << program << " state " << s;
    }
}

TEST(GeneratedTables, UnpackedRowsAgreeWithThePackedLookup) {
    expect_both_forms_agree(trimwell::scan_tables, "trimwell");
    expect_both_forms_agree(markwell::scan_tables, "markwell");
    expect_both_forms_agree(flatwell::scan_tables, "flatwell");
}

// The scan loop tells a state that stops it by its number: those states
// must come after all others. Tables that are not so numbered are scanned
// by the packed lookup instead.
TEST(GeneratedTables, StatesThatStopComeLast) {
    EXPECT_GE(scanner::first_stopping_state(trimwell::scan_tables), 1);
    EXPECT_GE(scanner::first_stopping_state(markwell::scan_tables), 1);
    EXPECT_GE(scanner::first_stopping_state(flatwell::scan_tables), 1);

    scanner::ScanTables<trimwell::State> unordered = trimwell::scan_tables;
    std::vector<std::uint8_t> flags(unordered.state_flags, unordered.state_flags + unordered.state_count);
    flags[0] |= scanner::state_stops;
    unordered.state_flags = flags.data();
    EXPECT_EQ(scanner::first_stopping_state(unordered), -1);
}

TEST(GeneratedTables, StateWidthIsTheNarrowestThatFits) {
    static_assert(sizeof(trimwell::State) == 1);
    EXPECT_LE(trimwell::scan_tables.state_count, 256);
    EXPECT_GT(markwell::scan_tables.state_count, 256);
    EXPECT_EQ(sizeof(markwell::State), 2u);
    EXPECT_GT(flatwell::scan_tables.state_count, 256);
    EXPECT_EQ(sizeof(flatwell::State), 2u);
}

}  // namespace
