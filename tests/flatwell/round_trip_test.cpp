// The round trip: a flat file through markwell, trimwell and flatwell, and
// the flat file that comes back through all three again. What each stage of
// the first pass gives is checked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/cli.h"
#include "tests/support/round_trip.h"
#include "tests/support/scan_paths.h"

namespace {

using testing_support::convert_and_back;
using testing_support::new_diagnostics;
using testing_support::Pass;
using testing_support::Programs;
using testing_support::read_file;
using testing_support::scan_paths;
using testing_support::ScratchDir;
using testing_support::without_newlines;

const std::string fixtures = FIXTURE_DIR;

const Programs programs = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};

// Runs the three programs; fails the test unless each completes.
Pass round_trip(const std::string& flat_file, const std::string& definitions) {
    Pass pass = convert_and_back(programs, flat_file, definitions);
    EXPECT_EQ(pass.failures, "");
    return pass;
}

// ... each on the scan path `path`.
Pass round_trip(const std::string& flat_file, const std::string& definitions, scanner::ScanPath path) {
    Pass pass = convert_and_back(programs, flat_file, definitions, path);
    EXPECT_EQ(pass.failures, "");
    return pass;
}

// A flat file and what each stage of the first pass gives for it.
struct Document {
    const char* name;
    std::string flat_file;
    std::string definitions;
    std::string sgml;         // markwell's document
    std::string diagnostics;  // markwell's error file
    std::string trimmed;      // trimwell's document
    std::string removed;      // trimwell's list of removed elements
    std::string back;         // flatwell's flat file
};

void PrintTo(const Document& d, std::ostream* os) { *os << d.name; }

Document fixture(const char* name, bool removes_elements) {
    const std::string stem = fixtures + "/" + name;
    return {name,          stem + ".fff",
            stem + ".def", stem + ".sgm",
            stem + ".err", removes_elements ? stem + ".trimmed.sgm" : stem + ".sgm",
            stem + ".removed", stem + ".back.fff"};
}

class RoundTrip : public testing::TestWithParam<Document> {};

TEST_P(RoundTrip, ComesBackToTheSameDocument) {
    const Document& d = GetParam();
    const std::string definitions = read_file(d.definitions);
    for (const scanner::ScanPath path : scan_paths) {
        SCOPED_TRACE(testing_support::name_of(path));
        Pass first = round_trip(read_file(d.flat_file), definitions, path);
        EXPECT_EQ(first.sgml, read_file(d.sgml));
        EXPECT_EQ(first.diagnostics, read_file(d.diagnostics));
        EXPECT_EQ(first.trimmed, read_file(d.trimmed));
        EXPECT_EQ(first.removed, read_file(d.removed));
        EXPECT_EQ(first.flat_file, read_file(d.back));

        // The flat file written back is one that markwell reads without a
        // diagnostic that the first conversion did not have (the codes it
        // keeps are reported again), into the same document but for where its
        // newlines stand, and it comes back unchanged.
        Pass second = round_trip(first.flat_file, definitions, path);
        EXPECT_EQ(new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{});
        EXPECT_EQ(second.removed, "");
        EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
        EXPECT_EQ(second.flat_file, first.flat_file);
    }
}

INSTANTIATE_TEST_SUITE_P(FlatFiles, RoundTrip, testing::Values(
    // The bundled example infobase, whose markwell stage is bundled with it.
    // It has no empty elements, so trimwell leaves its document as it is.
    Document{"sample", EXAMPLES_DIR "/sample.fff", EXAMPLES_DIR "/sample.def", EXAMPLES_DIR "/sample.sgm",
             EXAMPLES_DIR "/sample.err", EXAMPLES_DIR "/sample.sgm", fixtures + "/sample.removed",
             fixtures + "/sample.back.fff"},
    // Records, levels skipped on the way down, paragraph formats, fields,
    // links, notes, a pop-up window, tab stops, formats, comments and an
    // empty element.
    fixture("round_trip", true),
    // Latin-1 level and field names, styles and text.
    fixture("latin1_round_trip", false)));

TEST(UntrimmedExample, ComesBackToTheSameDocument) {
    ScratchDir dir;
    dir.write("untrimmed.sgm", read_file(EXAMPLES_DIR "/untrimmed.sgm"));
    for (const auto& [program, args] :
         {std::pair{programs.trimwell, std::vector<std::string>{"-s", "untrimmed.sgm", "trimmed.sgm", "removed.err"}},
          std::pair{programs.flatwell, std::vector<std::string>{"-s", "trimmed.sgm", "back.fff"}}})
        EXPECT_EQ(testing_support::run_program(program, args, dir.path()).exit_status, 0) << program;
    const std::string flat_file = dir.read("back.fff");
    EXPECT_EQ(flat_file, read_file(fixtures + "/untrimmed_example.fff"));

    Pass again = round_trip(flat_file, read_file(fixtures + "/untrimmed_example.def"));
    EXPECT_EQ(again.diagnostics, "");
    EXPECT_EQ(without_newlines(again.trimmed), without_newlines(dir.read("trimmed.sgm")));
    EXPECT_EQ(again.flat_file, flat_file);
}

// Flat files whose codes once came back lost or changed: what flatwell
// writes for each, and that it converts again to the same document, with
// no diagnostic that the first conversion did not have.
struct Trip {
    const char* name;
    std::string flat_file;
    std::string back;
};

void PrintTo(const Trip& t, std::ostream* os) { *os << t.name; }

class RoundTripKeeps : public testing::TestWithParam<Trip> {};

TEST_P(RoundTripKeeps, TheCodesAndTheDocument) {
    const std::string levels = "<LN:Book,Chapter,Section>\n";
    const Trip& t = GetParam();
    for (const scanner::ScanPath path : scan_paths) {
        SCOPED_TRACE(testing_support::name_of(path));
        Pass first = round_trip(t.flat_file, levels, path);
        EXPECT_EQ(first.flat_file, t.back);
        Pass second = round_trip(first.flat_file, levels, path);
        EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
        EXPECT_EQ(new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{});
        EXPECT_EQ(second.flat_file, first.flat_file);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTripKeeps, testing::Values(
    Trip{"ValuesWithCommasAndAngleBrackets", "<RD><JL:Jump,\"a,b\">x<EL><QL:Query,\"x<y\",Y>q</QL>.",
         "\n<RD><JL:Jump,\"a,b\">x<EL><QL:Query,\"x<y\",Y>q<EL>."},
    Trip{"ValueHoldingAGreaterThanSign", "<RD><JL:Jump,\"a>b\">x<EL>.", "\n<RD><JL:Jump,\"a>b\">x<EL>."},
    Trip{"NoteAndPopupWithoutParameters", "<RD>a <NT>n</NT> b<PW>p<HR>q<LT>l<EL>.",
         "\n<RD>a <NT>n</NT> b<PW>p\n<HR>q<LT>l<EL>."},
    Trip{"HeaderInsideFormattedText", "<RD><BD+>b\n<HE>h</HE>c", "\n<RD><BD+>b\n<HE>h</HE>c"},
    Trip{"FooterInsideAFieldAndACharacterStyle", "<RD><FD:F><CS:Quote>a\n<FO>f</FO>b",
         "\n<RD><FD:F><CS:Quote>a\n<FO>f</FO>b"},
    Trip{"LevelRecordWithoutTitle", "<RD:Book>t\n<RD:Book>\n<RD:Chapter>c",
         "\n<RD:Book>t\n<RD:Book>\n<RD:Chapter>c"},
    // A header, a footer or a window's link text that markwell closes and
    // opens again (at a paragraph end, or where an element below it ends
    // or is replaced) has no code for either in the flat file: markwell
    // does both again by itself.
    Trip{"FooterAcrossAParagraphEndAtTheRecordEnd", "<RD:Chapter><FO>f<HR>", "\n<RD:Chapter><FO>f\n<HR>"},
    Trip{"FooterAcrossEmptyParagraphs", "<RD><FO>f<HR><HR>g</FO>h", "\n<RD><FO>f\n<HR>\n<HR>g</FO>h"},
    Trip{"HeaderAcrossAParagraphEndInsideAndAroundFormats", "<RD><BD+>b<HE>h<IT+>i<HR>x",
         "\n<RD><BD+>b\n<HE>h<IT+>i\n<HR>x<IT></HE>"},
    Trip{"HeaderAboveAFormatThatEnds", "<RD><BD+>b<HE>h<BD>c</HE>d", "\n<RD><BD+>b\n<HE>h<BD>c</HE>d"},
    Trip{"HeaderAboveAFieldThatEnds", "<RD><PN:page><FD:A><HE>h</FD:A>x", "\n<RD><PN:page><FD:A>\n<HE>h</FD:\"A\">x</HE>"},
    Trip{"HeaderAboveAFormatThatIsReplaced", "<RD><BD+><HE>h<BD->i", "\n<RD><BD+>\n<HE>h<BD->i</HE>"},
    Trip{"HeaderAcrossAParagraphEndThenAFormatReplaced", "<RD><HE>a<HR>b<BD->c",
         "\n<RD>\n<HE>a\n<HR>b<BD->c<BD></HE>"},
    Trip{"FooterAndFieldAcrossAParagraphEnd", "<RD><FO><FD:A>c<HR>d", "\n<RD><FO><FD:A>c\n<HR>d</FD:\"A\"></FO>"},
    // A header open below a window is not ended from inside it.
    Trip{"WindowInsideAHeaderAtTheEnd", "<HE>h<PW>p", "\n<HE>h<PW>p"},
    // A format that the flat file ended just before the hard return is not
    // opened again with the header.
    Trip{"HeaderAcrossAParagraphEndAfterAFormatEnded", "<RD><HE><IX+><IN:1,2,3><IX><HR>x",
         "\n<RD>\n<HE><IX+><IN:1,2,3><IX>\n<HR>x</HE>"},
    Trip{"FooterAcrossAParagraphEndBeforeAParagraphFormat", "<RD:Book><FO>f<HR><JU:LF>",
         "\n<RD:Book><FO>f\n<HR><JU:LF>"},
    Trip{"HeaderAcrossAParagraphEndBeforeAnUnknownCode", "<RD><HE>h<HR><KN>x", "\n<RD>\n<HE>h\n<HR><KN>x</HE>"},
    Trip{"HeaderAcrossAParagraphEndBeforeACommentTabStopsAndText", "<RD><HE>h<HR><CM>c</CM><TS:3>&x",
         "\n<RD>\n<HE>h\n<HR><CM>c</CM><TS:3,,>&x</HE>"},
    Trip{"FooterAcrossAParagraphEndBeforeACommentAtTheRecordEnd", "<RD:Book><FO>f<HR><CM>b</CM>",
         "\n<RD:Book><FO>f\n<HR><CM>b</CM>"},
    Trip{"FooterAcrossAParagraphEndBeforeAGroupTag", "<RD:Book><FO>f<HR><GF>", "\n<RD:Book><FO>f\n<HR><GF></FO>"},
    Trip{"FooterAcrossAParagraphEndBeforeARecord", "<RD:Book><FO>f<HR>\n<RD>", "\n<RD:Book><FO>f\n<HR>\n<RD>"},
    // A link below the header that the next code ends at once is ended
    // by the flat file right after the hard return.
    Trip{"HeaderAcrossAParagraphEndWhereTheLinkBelowEnds", "<RD><QL:Q,x,Y><HE>h<HR><JL:J,d>j",
         "\n<RD><QL:Q,x,Y>\n<HE>h\n<HR><EL><JL:J,d>j<EL></HE>"},
    Trip{"FooterAcrossAParagraphEndThenTheFormatBelowReplaced", "<RD:Book><BD-><FO>f<HR><BD+>b",
         "\n<RD:Book><BD-><FO>f\n<HR><BD+>b</FO>"},
    // A link of the text around a note is not the note's to end.
    Trip{"PopupWindowInANoteInsideALink", "<RD><JL:J,x><NT:2,3><JL:J,t><PW:P>", "\n<RD><JL:J,x><NT:2,3><PW:P>"},
    // A link ended just before a format below the header ends.
    Trip{"HeaderAboveAFormatThatEndsAfterALinkEnded", "<RD><HD+><HE><JL:J,x>l<EL><HD>m",
         "\n<RD><HD+>\n<HE><JL:J,x>l<EL><HD>m</HE>"},
    Trip{"HeaderAboveAFormatReplacedAfterAFieldEnded", "<RD><IX-><HE><FD:A>a</FD:A><IX+>x",
         "\n<RD><IX->\n<HE><FD:A>a</FD:\"A\"><IX+>x</HE>"},
    // An empty footer that trimwell took out still ended the record.
    Trip{"EmptyFooterBeforeText", "<RD:Book><FO></FO>q", "\n<RD:Book>\n<HE></HE>q"},
    // A header's end right after a hard return ends the new paragraph, and
    // the text after it stands outside the paragraph.
    Trip{"HeaderEndRightAfterAHardReturn", "<RD:Book><HE>h<HR></HE>x", "\n<RD:Book>\n<HE>h\n<HR></HE>x"},
    Trip{"FooterEndRightAfterAHardReturnBeforeALink", "<RD:Book><FO>h<HR></FO><JL:J,x>y",
         "\n<RD:Book><FO>h\n<HR></FO><JL:J,x>y"},
    Trip{"FooterEndAfterAHardReturnAndAParagraphFormat", "<RD:Book><FO>h<HR><PS:Body></FO>x",
         "\n<RD:Book><FO>h\n<HR><PS:Body></FO>x"},
    Trip{"EmptyHeaderBeforeACodeThatMarkwellKept", "<RD:Book><HE></HE><PX:a>", "\n<RD:Book>\n<HE></HE><PX:a>"},
    // ... and a note in the text after it leaves that text where it was.
    Trip{"NoteAfterAnEmptyFooterInsideAFormat", "<RD:Book><FO></FO><BD+><NT:1,2>n</NT>x",
         "\n<RD:Book>\n<HE></HE><BD+><NT:1,2>n</NT>x"},
    // Link text that trimwell took out as empty still ended its window.
    Trip{"PopupWindowWithEmptyLinkText", "<RD><PW:a>p<LT><EL>x", "\n<RD><PW:a>p<LT><EL>x"},
    Trip{"NestedPopupWindowWithEmptyLinkText", "<RD><PW><PW><LT><HR>", "\n<RD><PW><PW><LT><EL>\n<HR>"},
    Trip{"NestedPopupWindowWithEmptyLinkTextBeforeTheOuterOnesLinkText", "<RD><PW:P><PW:Q><LT><LT>x",
         "\n<RD><PW:P><PW:Q><LT><EL><LT>x"},
    // A note's end ends everything in it, an unended pop-up window too.
    Trip{"PopupWindowEndedWithItsNote", "<RD><NT:2,3><IT+>a<PW:P>p</NT>b", "\n<RD><NT:2,3><IT+>a<PW:P>p</NT>b"},
    // ... but the end of a note in it is written.
    Trip{"NoteInANoteEndedWithIt", "<RD><NT><BD+>b<NT:1,2>n<BD>m</NT></NT>x",
         "\n<RD><NT><BD+>b<NT:1,2>nm</NT></NT>x"},
    Trip{"PopupWindowInANoteEndedByLinkText", "<RD><IT-><NT><IT+>a<PW:S>p<LT>l<IT>m",
         "\n<RD><IT-><NT><IT+>a<PW:S>p</NT>l<IT>m"},
    Trip{"LinkTextAroundAHeaderStartedAgain", "<RD><PW:S,1,2><LT><HE>p<LT>l",
         "\n<RD><PW:S,1,2><LT>\n<HE>p<LT>l</HE>"},
    Trip{"LinkTextOfANestedWindowAcrossAParagraphEnd", "<RD><PW:a><PW:b>p<LT>l<HR>m<EL>",
         "\n<RD><PW:a><PW:b>p<LT>l\n<HR>m"},
    Trip{"LinkTextOfANestedWindowAboveAFormatThatEnds", "<RD><PW:a><BD+>b<PW:S>p<LT>l<BD>m<EL>",
         "\n<RD><PW:a><BD+>b<PW:S>p<LT>l<BD>m"},
    // A paragraph format stays in the paragraph that held it, where the
    // header it stands in opens again only after the paragraph's end.
    Trip{"ParagraphFormatInAHeaderBeforeAnEmptyParagraph", "<RD:Chapter>t<HE><AP:1><HR><PS:Body><HR>",
         "\n<RD:Chapter>t\n<HE><AP:1>\n<HR><PS:Body>\n<HR>"},
    // A field ended in a footer, and then the link below both: the footer
    // opens again, the field does not, and the flat file ends both.
    Trip{"FieldEndedInAFooterThenTheLinkBelow", "<RD><JL:J,q><FD:A><FO>u</FD:A><JL:J,r>l",
         "\n<RD><JL:J,q><FD:A><FO>u</FD:\"A\"><EL><JL:J,r>l<EL></FO>"},
    // Link text of a window goes on across a paragraph end after a later
    // window, which a link text code would name.
    Trip{"LinkTextAcrossAParagraphEndAfterANoteWithAWindow", "<RD><PW:a>p<LT>x<NT:2>n<PW:b>q</NT>l<HR>m<EL>",
         "\n<RD><PW:a>p<LT>x<NT:2>n<PW:b>q</NT>l\n<HR>m"},
    // Link text in a window has an end code, though no code opens it
    // again there: the header above it goes on.
    Trip{"HeaderInLinkTextOfANestedWindowGoesOnAfterTheLinkEnds", "<RD><PW:a><PW:b><LT><HE>t<EL>c",
         "\n<RD><PW:a><PW:b><LT>\n<HE>t<EL>c"},
    // In a window a header's end ends only what stands above the header:
    // the end tags after it are the flat file's own.
    Trip{"HeaderEndInAWindowAfterTheCodeBelowItEnded", "<RD><PW:a><PN:p><HE>n</PN></HE>x",
         "\n<RD><PW:a><PN:p>\n<HE>n</HE></PN>\nx"},
    Trip{"LinkTextAcrossAParagraphEndAfterWindowsWithoutParameters", "<RD><PW:a>p<LT>x<NT>n<PW>q</NT>l<HR>m<EL>",
         "\n<RD><PW:a>p<LT>x<NT>n<PW>q</NT>l\n<HR>m"},
    // A tab after a hard return is in the footer that markwell opens again.
    Trip{"TabCharacterInAFooterAfterAHardReturn", "<RD>t<FO>f<HR>\t", "\n<RD>t<FO>f\n<HR><TB></FO>"},
    // Link text of an earlier window ended with the format below it: only
    // the footer above both opens again.
    Trip{"LinkTextOfAnEarlierWindowEndedWithTheFormatBelowIt", "<RD><NT>n</NT><BD-><LT><FO>f</LT><BD>g",
         "\n<RD><NT>n</NT><BD-><LT><FO>f</LT><BD>g</FO>"},
    // A field opened again above the field that ended is another field,
    // not the ended one with another name.
    Trip{"OuterFieldEndedUnderAHeaderInAnInnerField", "<RD><FD:A><FD:B><HE>x</FD:A>y",
         "\n<RD><FD:A><FD:B>\n<HE>x</FD:\"A\">y</HE>"},
    // A code replaced under a header just before the code below it ended.
    Trip{"FormatReplacedUnderAHeaderBeforeTheStyleBelowEnds", "<RD><CS:a><IX+><HE>h<IX-></CS>x",
         "\n<RD><CS:a><IX+>\n<HE>h<IX-></CS>x</HE>"},
    Trip{"SubscriptReplacedUnderAHeaderAfterTheFieldBelowEnded", "<RD><FD:A><SB:3><HE>h</FD:A><SB:2>x",
         "\n<RD><FD:A><SB:3>\n<HE>h<SB:2></FD:\"A\">x</HE>"},
    // A link ended below link text that opens again: the end-of-link code
    // would end the link text.
    Trip{"LinkEndedBelowLinkTextInAFooter", "<RD><PW:S>p<LT>l<EL><QL:Q,q,Y><LT><FO>x<JL:J,r>y",
         "\n<RD><PW:S>p<LT>l<EL><QL:Q,q,Y><LT><FO>x</QL><JL:J,r>y<EL></FO>"},
    // ... and link text ended below a link gets its own end code too.
    Trip{"LinkTextEndedBelowALinkOpenedInIt", "<RD><PW><LT><JL:J,x>a</LT>b",
         "\n<RD><PW><LT><JL:J,x>a</LT>b"},
    // A format switched off and on again in a footer: trimwell took out the
    // empty off part, and the format starts again with the same values.
    Trip{"FormatOffAndOnAgainInAFooter", "<RD><BD+><IT+><FO><AP:1><IT-><IT+>a",
         "\n<RD><BD+><IT+><FO><AP:1><IT-><IT+>a</FO>"},
    Trip{"IndexTermOnAndOffAgainInAFooter", "<RD><BD+><IX-><FO><AP:1><IX+><IX->a",
         "\n<RD><BD+><IX-><FO><AP:1><IX+><IX->a</FO>"},
    // A footer's end puts the text after it outside the record; a note
    // ended in the footer does not keep the footer's end from being written.
    Trip{"FooterEndedAfterANoteInIt", "<RD><FO><NT:2,3>n</NT></FO>b", "\n<RD><FO><NT:2,3>n</NT></FO>b"},
    // A note ended in a footer just before a paragraph that leaves the
    // footer empty: markwell opens the footer again, never the note.
    Trip{"NoteEndedInAFooterBeforeAnEmptyParagraph", "<RD>a<FO><NT>n</NT><HR>", "\n<RD>a<FO><NT>n</NT>\n<HR>"},
    // Link text empty before a hard return, which trimwell took out: it
    // stays open across the hard return, also for a window without a name
    // inside another, where a second link text code would end the outer one.
    Trip{"EmptyLinkTextAcrossAParagraphEnd", "<RD><PW:S,1,2>p<LT><HR>x<EL>", "\n<RD><PW:S,1,2>p<LT>\n<HR>x"},
    Trip{"EmptyLinkTextOfAnUnnamedWindowInAWindowAcrossAParagraphEnd", "<RD><PW:P><PW><LT><HR><IT+>i<FO>f</FO>j",
         "\n<RD><PW:P><PW><LT>\n<HR><IT+>i<FO>f</FO>j"},
    // A field ended under a header, the field in it opened again after the
    // hard return: the other field's code there replaces nothing.
    Trip{"FieldEndedUnderAHeaderBeforeTheFieldInItAfterAHardReturn", "<RD><HE><FD:A>a<FD:B><HR></FD:A>b",
         "\n<RD>\n<HE><FD:A>a</FD:\"A\">\n<HR><FD:B>b</FD:\"B\"></HE>"},
    // A header opened in a link in a pop-up window's link text goes on
    // around the next window, which ends both links.
    Trip{"HeaderInALinkInLinkTextAroundTheNextWindow", "<RD><PW:S,1,2><LT><JL:Jump,x><HE>b<PW:S,1,2>",
         "\n<RD><PW:S,1,2><LT><JL:Jump,x>\n<HE>b<EL></LT><PW:S,1,2>"},
    // A format changed under a header right after a pop-up window's end:
    // the window's link text, which trimwell took out when it was empty,
    // opens again after the change, or stays empty before it.
    Trip{"FormatChangedUnderAHeaderInTheLinkTextOfANestedWindow",
         "<RD><IT-><HE><PW:P,4,5><PW:S,1,2>p<LT>l<EL><LT><IT+>g",
         "\n<RD><IT->\n<HE><PW:P,4,5><PW:S,1,2>p<LT>l<EL><LT><IT+>g</LT></HE>"},
    Trip{"FormatChangedUnderAHeaderAfterEmptyLinkText", "<RD><IT-><HE><PW:P,4,5><LT><IT+><EL>g",
         "\n<RD><IT->\n<HE><PW:P,4,5><LT><EL><IT+>g</HE>"},
    // A link text code again in the outer window would end that window.
    Trip{"FormatEndedAfterEmptyLinkTextInAWindow", "<RD><PW:P,4,5><BC:1,2,3,N><PW:S,1,2><LT></BC>t",
         "\n<RD><PW:P,4,5><BC:1,2,3,N><PW:S,1,2><LT><BC>t"},
    // markwell opens the header again for the line break code, not for a
    // kept code.
    Trip{"LineBreakFirstInAHeaderOpenedAgain", "<RD><PW><HE>a<HR><CR><GT>", "\n<RD><PW>\n<HE>a\n<HR><CR><GT>"},
    Trip{"LineBreakFirstInAFormatOpenedAgain", "<RD><PW><HE><BD+>a<HR><CR>", "\n<RD><PW>\n<HE><BD+>a\n<HR><CR>"},
    Trip{"LineBreakAfterTextInAFooterOpenedAgain", "<RD><FO>a<HR>xyz\nc", "\n<RD><FO>a\n<HR>xyz\nc</FO>"},
    // The format ends with the inner window, whose link text goes on.
    Trip{"FormatInAWindowBeforeEmptyLinkTextUnderAHeader", "<RD><PW:P,4,5><HE><PW:S,1,2><BD+>c<LT><HR>t",
         "\n<RD><PW:P,4,5>\n<HE><PW:S,1,2><BD+>c<BD><LT>\n<HR>t"}),
    [](const testing::TestParamInfo<Trip>& trip) { return std::string(trip.param.name); });

}  // namespace
