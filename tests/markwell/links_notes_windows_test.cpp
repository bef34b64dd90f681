// Links, notes and pop-up windows: the link that is open, the three
// contexts and the generated window names, in whole conversions; and over
// the element stack alone, what a window hides of the text around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markwell/element_table.h"
#include "markwell/links_notes_windows.h"
#include "tests/markwell/conversion.h"
#include "tests/markwell/stack_parts.h"

namespace {

using markwell::Context;
using markwell::Element;
using markwell::ElementType;
using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::in_record;
using Names = std::vector<std::string>;

const std::string not_open = " when no such element open. Tag ignored.\n";

const ConversionCase cases[] = {
    {"link_ended_by_its_end_code_twice_in_a_record", "<RD><JL:a>x</JL> <JL:b>y</JL>",
     in_record("<JL JLSTYLE=\"a\">x</JL> <JL JLSTYLE=\"b\">y</JL>"), ""},
    {"link_ended_by_el_then_another_kind", "<RD><JL:a>x<EL><OL:b>y<EL><PL:p,cmd>z<EL><QL:q,r,1,i>w</QL>",
     in_record("<JL JLSTYLE=\"a\">x</JL><OL OLSTYLE=\"b\">y</OL><PL PLSTYLE=\"p\" COMMAND=\"cmd\">z</PL>"
               "<QL QLSTYLE=\"q\" QUERY=\"r\" RWHITS=\"1\" INFOBASE=\"i\">w</QL>"),
     ""},
    {"links_do_not_nest", "<RD><JL:a>x<OL:b>y<EL>", in_record("<JL JLSTYLE=\"a\">x</JL><OL OLSTYLE=\"b\">y</OL>"), ""},
    {"end_code_after_el_reports", "<RD><JL:a>x<EL></JL>", in_record("<JL JLSTYLE=\"a\">x</JL>"),
     "Line 1 - tried to end element JL" + not_open},
    {"popup_window_and_its_link_text", "<RD>a<PW:S,4,5>pop<BD+>b<LT>see<EL></PW>.",
     in_record("a<PW PWID=\"PW1\" PWSTYLE=\"S\" PWWIDTH=\"4\" PWHEIGHT=\"5\"><PARA>pop<BD STATE=\"ON\">b</BD>"
               "</PARA></PW><LT REF=\"PW1\">see</LT>."),
     ""},
    {"link_text_ended_by_its_end_code", "<RD><PW:S>p<LT>l</LT>m", in_record("<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>m"), ""},
    {"link_text_code_in_a_note_only_ends_the_note", "<RD>a<NT:2,3>n<LT>after",
     in_record("a<NT NTID=\"NT1\" NTWIDTH=\"2\" NTHEIGHT=\"3\"><PARA>n</PARA></NT>after"), ""},
    {"names_count_windows_and_notes_apart", "<RD><PW:a>x<LT>y<EL><NT:1,1>n</NT><PW:b>z<LT>w<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>x</PARA></PW><LT REF=\"PW1\">y</LT>"
               "<NT NTID=\"NT1\" NTWIDTH=\"1\" NTHEIGHT=\"1\"><PARA>n</PARA></NT>"
               "<PW PWID=\"PW2\" PWSTYLE=\"b\"><PARA>z</PARA></PW><LT REF=\"PW2\">w</LT>"),
     ""},
    {"link_text_outside_windows_takes_the_note_name", "<RD><NT:1,1>n</NT><LT>x<EL>",
     in_record("<NT NTID=\"NT1\" NTWIDTH=\"1\" NTHEIGHT=\"1\"><PARA>n</PARA></NT><LT REF=\"NT1\">x</LT>"), ""},
    // No link text is open, so the link end is kept for the infobase.
    {"link_text_with_no_window_name_changes_nothing", "<RD><LT>x<EL>", in_record("x<?FLATFILE EL>"),
     "Line 1 - starttag LT causes no change to current characteristics. Tag ignored.\n"},
    {"window_name_stays_held_after_its_link_text", "<RD><PW:a>p<LT>l<EL><LT>m\n<RD><LT>n",
     "\n<RD><PARA><PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"
     "<LT REF=\"PW1\">m</LT></PARA></RD>\n<RD><PARA><LT REF=\"PW1\">n</LT></PARA></RD></FLATFILE>",
     ""},
    {"jump_link_inside_link_text_leaves_it_open", "<RD><PW:a>p<LT>l<JL:j>k<EL>m</LT>n",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<JL JLSTYLE=\"j\">k</JL>m</LT>n"),
     ""},
    // Links are ended by what is open, whatever link code came last.
    {"link_text_end_code_with_a_link_open_in_it", "<RD><PW:a>p<LT>l<JL:j>k</LT>m<EL>n",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<JL JLSTYLE=\"j\">k</JL></LT>"
               "<JL JLSTYLE=\"j\">m</JL>n"),
     ""},
    {"link_code_after_a_dropped_link_text_closes_the_link", "<RD><JL:a>x<LT>y<QL:b>z<EL>",
     in_record("<JL JLSTYLE=\"a\">xy</JL><QL QLSTYLE=\"b\">z</QL>"),
     "Line 1 - starttag LT causes no change to current characteristics. Tag ignored.\n"},
    // The link end in the note ends no link there: it is kept for the
    // infobase.
    {"end_of_link_inside_a_window_ends_no_link_outside_it", "<RD><JL:a>x<NT:1>n<EL>m</NT>y<EL>z",
     in_record("<JL JLSTYLE=\"a\">x<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>n<?FLATFILE EL>m</PARA></NT>y</JL>z"), ""},
    {"link_text_end_code_with_no_link_text_open", "<RD>a</LT>b", in_record("ab"),
     "Line 1 - tried to end element LT" + not_open},
    {"popup_code_ends_the_open_link_text", "<RD><PW:a>p<LT>l<PW:b>q<LT>r<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"
               "<PW PWID=\"PW2\" PWSTYLE=\"b\"><PARA>q</PARA></PW><LT REF=\"PW2\">r</LT>"),
     ""},
    // The links inside link text end together: the header above them is
    // opened again once, and holds the new window.
    {"popup_code_ends_a_link_inside_link_text_under_a_header", "<RD><PW:a>p<LT>l<JL:j>k<HE>h<PW:b>q",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<JL JLSTYLE=\"j\">k<HE>h</HE></JL>"
               "</LT><HE><PW PWID=\"PW2\" PWSTYLE=\"b\"><PARA>q</PARA></PW></HE>"),
     ""},
    {"note_ended_twice", "<RD>a<NT:1,1>n<LT>b</NT>c",
     in_record("a<NT NTID=\"NT1\" NTWIDTH=\"1\" NTHEIGHT=\"1\"><PARA>n</PARA></NT>bc"),
     "Line 1 - tried to end element NT" + not_open},
    // Ending one window ends the other window that was opened inside it.
    {"note_ended_with_a_pop_up_window_open_in_it", "<RD><NT:1>n<PW:s>p</NT>a<LT>l<AP:1>",
     in_record("<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>n<PW PWID=\"PW1\" PWSTYLE=\"s\"><PARA>p</PARA></PW></PARA></NT>"
               "a<LT REF=\"PW1\">l<AP APVALUE=\"1\"></LT>"),
     ""},
    {"pop_up_window_ended_with_a_note_open_in_it", "<RD><PW:s>p<NT:1>n<LT>l<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"s\"><PARA>p<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>n</PARA></NT></PARA></PW>"
               "<LT REF=\"NT1\">l</LT>"),
     ""},
    // The main-text set is used again after the record code: the pop-up
    // set still holds the value.
    {"record_code_leaves_the_popup_window", "<RD><PW:a><AP:1>p\n<RD><AP:1>m",
     "\n<RD><PARA><PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA><AP APVALUE=\"1\">p</PARA></PW></PARA></RD>\n"
     "<RD><PARA><AP APVALUE=\"1\">m</PARA></RD></FLATFILE>",
     ""},
};

class LinksAndWindows : public testing::TestWithParam<ConversionCase> {};
TEST_P(LinksAndWindows, Convert) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, LinksAndWindows, testing::ValuesIn(cases), CaseName{});

class Windows : public markwell_test::StackParts {
protected:
    void open_window(Element which) {
        stack.push(e(which));
        if (which == Element::NT)
            windows.open_note();
        else
            windows.open_popup();
        stack.open_code(Context::main_text);
    }

    markwell::Windows windows{stack};
};

TEST_F(Windows, ANoteHidesTheLinkBelowItUntilItEnds) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::JL, {"a"});
    open_window(Element::NT);
    EXPECT_EQ(written(), "<RD><PARA><JL JLSTYLE=\"a\"><NT NTID=\"NT1\">");
    EXPECT_TRUE(windows.in_note);
    EXPECT_FALSE(windows.link_open_in_current_text());

    windows.end_note();
    EXPECT_FALSE(windows.in_note);
    EXPECT_TRUE(windows.link_open_in_current_text());
    windows.end_link();
    EXPECT_EQ(written(), "</NT></JL>");
    EXPECT_EQ(names(), (Names{"RD", "PARA"}));
    EXPECT_EQ(reported(), "");
}

// The values of an element open around a note are set aside while the
// note has its own, and come back whole, each in its slot, when it ends.
TEST_F(Windows, ValuesAroundANoteComeBackWhenItEnds) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    const std::string query(1000, 'q');
    code(Element::QL, {"q", query.c_str(), "Y"});
    open_window(Element::NT);
    open_plain(Element::PARA);
    code(Element::QL, {"s", "t", "N"});
    windows.end_note();
    const ElementType& link = e(Element::QL);
    ASSERT_EQ(link.value_count, 3);
    EXPECT_EQ(link.value(0).view(), "q");
    EXPECT_EQ(link.value(1).view(), query);
    EXPECT_EQ(link.value(2).view(), "Y");
}

TEST_F(Windows, EndingAWindowThatIsNotOpenReportsAndClosesNothing) {
    open_plain(Element::RD);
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
    windows.take_window_name();
    EXPECT_EQ(stack.pending.view(), "PW2");
}

}  // namespace
