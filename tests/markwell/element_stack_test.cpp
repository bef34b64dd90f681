// The element stack driven directly: out-of-order closing, replacement,
// the hard-return cases, the carried lists and the shared value buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markwell/element_stack.h"
#include "markwell/element_table.h"
#include "scanner/run.h"
#include "tests/markwell/stack_parts.h"

namespace {

using markwell::Context;
using markwell::Element;
using markwell::ElementType;
using markwell::ParagraphFormat;

using ElementStack = markwell_test::StackParts;

using Names = std::vector<std::string>;

// The bare written() takes away the output so far, so the empty string after it speaks for the
// second code alone. A value equal to the one in force leaves the stack as it was and costs one
// report.
TEST_F(ElementStack, RepeatedValueInTheSameParagraphIsDropped) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    written();
    code(Element::BD, {"ON"});
    EXPECT_EQ(written(), "");
    EXPECT_EQ(reported(), "Line 1 - starttag BD causes no change to current characteristics. Tag ignored.\n");
    EXPECT_EQ(names(), (Names{"RD", "PARA", "BD"}));
    EXPECT_EQ(diagnostics.count(), 1);
}

// IT lies above BD, so it has to close first for the tags to nest. BD then opens with OFF, and IT
// opens again with the value it had, ON, which leaves the order on the stack unchanged.
TEST_F(ElementStack, NewValueReplacesTheOpenInstanceAndReopensWhatWasAbove) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    code(Element::IT, {"ON"});
    written();
    code(Element::BD, {"OFF"});
    EXPECT_EQ(written(), "</IT></BD><BD STATE=\"OFF\"><IT STATE=\"ON\">");
    EXPECT_EQ(names(), (Names{"RD", "PARA", "BD", "IT"}));
}

// Only BD goes for good: IT is closed to reach it and comes back with its value kept, while the
// values of BD are cleared along with its place on the stack.
TEST_F(ElementStack, EndingAnElementBelowOthersClosesAndReopensThem) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    code(Element::IT, {"ON"});
    written();
    stack.close_element(e(Element::BD));
    EXPECT_EQ(written(), "</IT></BD><IT STATE=\"ON\">");
    EXPECT_EQ(names(), (Names{"RD", "PARA", "IT"}));
    EXPECT_EQ(e(Element::BD).value(0).view(), "");
    EXPECT_EQ(e(Element::BD).value_count, 0);
}

// A failed end changes neither the output nor the stack; the report is its only effect.
TEST_F(ElementStack, EndingAnElementThatIsNotOpenReports) {
    open_plain(Element::RD);
    written();
    stack.close_element(e(Element::CS));
    EXPECT_EQ(written(), "");
    EXPECT_EQ(reported(), "Line 1 - tried to end element CS when no such element open. Tag ignored.\n");
    EXPECT_EQ(names(), (Names{"RD"}));
}

TEST_F(ElementStack, HardReturnInATitleDefersTheElementsAboveIt) {
    code(Element::LEVEL, {"Book"});
    stack.open_text_block();
    code(Element::BD, {"ON"});
    EXPECT_EQ(written(), "<LEVEL NAME=\"Book\"><TITLE><BD STATE=\"ON\">");
    stack.end_text_block(Context::main_text);
    EXPECT_EQ(written(), "</BD></TITLE>\n<PARA>");
    // BD is back on the stack although its start tag is not yet written again. Until content()
    // writes it, stack and output differ, and reopen_pending() is what tells so.
    EXPECT_EQ(names(), (Names{"LEVEL", "PARA", "BD"}));
    EXPECT_TRUE(stack.reopen_pending());
    stack.content();
    EXPECT_EQ(written(), "<BD STATE=\"ON\">");
    EXPECT_FALSE(stack.reopen_pending());
}

// The new paragraph starts at the hard return itself. With no element to carry over, the content
// that follows adds no tag.
TEST_F(ElementStack, HardReturnWithNothingAboveTheTitle) {
    code(Element::LEVEL, {"Book"});
    stack.open_text_block();
    written();
    stack.end_text_block(Context::main_text);
    EXPECT_EQ(written(), "</TITLE>\n<PARA>");
    stack.content();
    EXPECT_EQ(written(), "");
}

// With neither PARA nor TITLE open there is nothing to end, and no new paragraph is started
// either.
TEST_F(ElementStack, HardReturnWithoutAParagraphReports) {
    stack.end_text_block(Context::main_text);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(reported(), "Line 1 - tried to end PARA or TITLE when no such element open. Tag ignored.\n");
}

// JU is an empty element and never reaches the stack, so its value in force is held in the carried
// list instead. C is written, L replaces it in the list, and the second L is dropped as a repeat,
// which leaves a count of 1. Ending the paragraph empties the list, so the same L is written again
// afterwards. The single report belongs to the dropped code.
TEST_F(ElementStack, CarriedListKeepsEmptyElementValuesUntilTheParagraphEnds) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    ElementType& ju = table.paragraph_format(Context::main_text, ParagraphFormat::JU);
    code(ju, {"C"});
    code(ju, {"L"});
    code(ju, {"L"});
    EXPECT_EQ(written(), "<RD><PARA><JU JUSTYLE=\"C\"><JU JUSTYLE=\"L\">");
    EXPECT_EQ(stack.carried_count(Context::main_text), 1);
    EXPECT_EQ(names(), (Names{"RD", "PARA"}));
    stack.end_text_block(Context::main_text);
    EXPECT_EQ(stack.carried_count(Context::main_text), 0);
    written();
    code(ju, {"L"});
    EXPECT_EQ(written(), "<JU JUSTYLE=\"L\">");
    EXPECT_EQ(reported(), "Line 1 - starttag JU causes no change to current characteristics. Tag ignored.\n");
}

// PARA and RD get their end tags, top first. LEVEL leaves the stack without one: only the title's
// end tag is written, yet the depth comes to 0.
TEST_F(ElementStack, ClosingEverythingWritesNoEndTagForALevel) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    written();
    stack.close_all_elements();
    EXPECT_EQ(written(), "</PARA></RD>");
    code(Element::LEVEL, {"Book"});
    stack.open_text_block();
    written();
    stack.close_all_elements();
    EXPECT_EQ(written(), "</TITLE>");
    EXPECT_EQ(stack.depth(), 0);
}

// No code for RD is given here. Its first value reads "Book" because it is the buffer that LEVEL
// filled, so a change to either one shows in both.
TEST_F(ElementStack, LevelNameAndRecordLevelShareOneBuffer) {
    code(Element::LEVEL, {"Book"});
    EXPECT_EQ(e(Element::RD).value(0).view(), "Book");
}

// Entries of different contexts can bear the same name, so they are told apart by address. The
// lookups by number pin places in the table: inserting or moving an entry ahead of them would
// shift these names.
TEST_F(ElementStack, ParagraphFormatSetsAreSeparateEntries) {
    auto& main_ap = table.paragraph_format(Context::main_text, ParagraphFormat::AP);
    auto& popup_ap = table.paragraph_format(Context::popup, ParagraphFormat::AP);
    auto& note_ap = table.paragraph_format(Context::note, ParagraphFormat::AP);
    auto& note_ps = table.paragraph_format(Context::note, ParagraphFormat::PS);
    EXPECT_NE(&main_ap, &popup_ap);
    EXPECT_NE(&popup_ap, &note_ap);
    EXPECT_STREQ(note_ap.name(), "AP");
    EXPECT_STREQ(note_ps.name(), "PS");
    EXPECT_STREQ(table.entry(12).name(), "TS");
    EXPECT_STREQ(table.entry(37).name(), "GR");
    EXPECT_STREQ(table.entry(94).name(), "UN");
    EXPECT_TRUE(table.is_field_slot(table.field_slot(30)));
    EXPECT_FALSE(table.is_field_slot(e(Element::FT)));
}

// What a hard return closed opens again under a code whose start tag is
// written, and only under one whose element holds text.
TEST_F(ElementStack, HardReturnReopensUnderTheCodeOnTop) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    stack.end_text_block(Context::main_text);
    written();
    code(table.paragraph_format(Context::main_text, ParagraphFormat::JU), {"C"});
    EXPECT_EQ(written(), "<JU JUSTYLE=\"C\">");
    EXPECT_TRUE(stack.reopen_pending());
    // BD lies below IT on the stack, so its start tag has to be written before IT's. In the other
    // order the end tags, written from the top down, would cross.
    code(Element::IT, {"ON"});
    EXPECT_EQ(written(), "<BD STATE=\"ON\"><IT STATE=\"ON\">");
    EXPECT_FALSE(stack.reopen_pending());
    EXPECT_EQ(names(), (Names{"RD", "PARA", "BD", "IT"}));
}

// After the hard return BD and IT are on the stack but not open in the output, so there is nothing
// to close. The new value is put into BD's entry where it stands, below IT, and ON is not written
// again: the next content opens BD with OFF.
TEST_F(ElementStack, CodeOfAClosedElementTakesItsPlaceUntilTheNextContent) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    code(Element::IT, {"ON"});
    stack.end_text_block(Context::main_text);
    written();
    code(Element::BD, {"OFF"});
    EXPECT_EQ(written(), "");
    EXPECT_EQ(names(), (Names{"RD", "PARA", "BD", "IT"}));
    stack.content();
    EXPECT_EQ(written(), "<BD STATE=\"OFF\"><IT STATE=\"ON\">");
    // With nothing closed, a code replaces the open instance in the output.
    code(Element::IT, {"OFF"});
    EXPECT_EQ(written(), "</IT><IT STATE=\"OFF\">");
}

// An element open only around a window is not open in the window's text,
// but the window's end reaches it; ending from a position closes what is
// above it, top first, and opens nothing again.
TEST_F(ElementStack, SearchesInTheCurrentTextStopAtTheInnermostWindow) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::CS, {"Quote"});
    open_plain(Element::NT);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    // Positions count from 1 at the bottom: RD 1, PARA 2, CS 3, NT 4, PARA 5, BD 6. The 0 means
    // not found, because the search for CS stops at NT, while highest_position goes on below it.
    // NT itself is still within reach.
    EXPECT_EQ(stack.open_position(e(Element::CS)), 0);
    EXPECT_EQ(stack.highest_position(e(Element::CS)), 3);
    EXPECT_EQ(stack.open_position(e(Element::NT)), 4);
    EXPECT_EQ(stack.open_position(e(Element::BD)), 6);
    written();
    // Starting from 4, this closes positions 6, 5 and 4. With NT gone, CS is in the current text
    // again and is found at 3.
    stack.close_from(stack.open_position(e(Element::NT)));
    EXPECT_EQ(written(), "</BD></PARA></NT>");
    EXPECT_EQ(names(), (Names{"RD", "PARA", "CS"}));
    EXPECT_EQ(stack.open_position(e(Element::CS)), 3);
}

// The reporter reads the line counter as each message is written.
TEST_F(ElementStack, MessagesNameTheLineTheyAreWrittenOn) {
    line_number = 4294967296;
    stack.close_element(e(Element::CS));
    line_number = 4294967297;
    stack.report_missing_close();
    EXPECT_EQ(reported(),
              "Line 4294967296 - tried to end element CS when no such element open. Tag ignored.\n"
              "Line 4294967297 - missing \">\" from tag \n");
    EXPECT_EQ(diagnostics.count(), 2);
}

// Pushing one element again and again is allowed, as push does not look for duplicates. The loop
// fills the stack exactly to its capacity, and the push after it is the first to throw.
TEST_F(ElementStack, StackHolds255Elements) {
    for (int i = 0; i < markwell::stack_capacity; ++i) stack.push(e(Element::BD));
    // One more than the largest signed 32-bit number, so a narrower signed type would not print
    // this line correctly.
    line_number = 2147483648;
    EXPECT_THROW(stack.push(e(Element::BD)), scanner::FatalStop);
    EXPECT_EQ(on_console(), "\nFatal Error - too many open elements on line 2147483648\n");
}

}  // namespace
