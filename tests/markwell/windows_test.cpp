// Links and windows over the element stack alone: what a window hides of
// the text around it, and the generated names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markwell/element_table.h"
#include "markwell/links_notes_windows.h"
#include "tests/markwell/stack_parts.h"

namespace {

using markwell::Context;
using markwell::Element;
using Names = std::vector<std::string>;

// Drives the window code directly on an element stack, with no flat file to parse. Tests open
// elements and windows through the helpers, then compare the text written, the open elements and
// the reports. Each call of written() gives only what came since the last one, so where it is
// called matters.
class Windows : public markwell_test::StackParts {
protected:
    // The window is opened between the push and the commit, so that its generated name is part of
    // the start tag.
    void open_window(Element which) {
        stack.push(e(which));
        if (which == Element::NT)
            windows.open_note();
        else
            windows.open_popup();
        stack.commit_start_tag(Context::main_text);
    }

    // The type is qualified because plain Windows means the fixture in here. The stack belongs to
    // the base class, so it exists before this member is built.
    markwell::Windows windows{stack};
};

TEST_F(Windows, ANoteHidesTheLinkBelowItUntilItEnds) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::JL, {"a"});
    open_window(Element::NT);
    EXPECT_EQ(written(), "<RD><PARA><JL JLSTYLE=\"a\"><NT NTID=\"NT1\">");
    EXPECT_TRUE(windows.in_note);
    // The link is still on the stack; it only stops counting while the note is open.
    EXPECT_FALSE(windows.link_open_in_current_text());

    windows.end_note();
    EXPECT_FALSE(windows.in_note);
    EXPECT_TRUE(windows.link_open_in_current_text());
    windows.end_link();
    EXPECT_EQ(written(), "</NT></JL>");
    EXPECT_EQ(names(), (Names{"RD", "PARA"}));
    EXPECT_EQ(reported(), "");
}

TEST_F(Windows, EndingAWindowThatIsNotOpenReportsAndClosesNothing) {
    open_plain(Element::RD);
    // Drops the record's start tag, so the next check sees only what end_popup writes.
    written();
    line_number = 7;
    windows.end_popup();
    EXPECT_EQ(written(), "");
    EXPECT_EQ(reported(), "Line 7 - tried to end element PW when no such element open. Tag ignored.\n");
    EXPECT_EQ(names(), (Names{"RD"}));
}

// Pop-up windows and notes are counted apart, and link text refers to the
// window opened last.
TEST_F(Windows, GeneratedNamesGrowPerKind) {
    open_plain(Element::RD);
    open_window(Element::PW);
    windows.end_popup();
    open_window(Element::NT);
    windows.end_note();
    open_window(Element::PW);
    windows.end_popup();
    EXPECT_EQ(written(), "<RD><PW PWID=\"PW1\"></PW><NT NTID=\"NT1\"></NT><PW PWID=\"PW2\"></PW>");
    // Every window has ended by now, yet the last name can still be taken.
    windows.take_window_name();
    EXPECT_EQ(stack.pending.view(), "PW2");
}

}  // namespace
