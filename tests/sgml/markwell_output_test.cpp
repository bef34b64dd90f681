// markwell's output, and trimwell's clean copy of it, validated against the
// FLATFILE DTD by OpenSP's parser: the bundled example, a flat file with
// every code, a table of the constructs that strain the nesting, and
// generated flat files. Every error the parser reports is shown, with the
// line it points at.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/sgml/flat_file_generator.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/sgml/vocabulary.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::explain;
using sgml_testing::Tool;
using sgml_testing::validate;
using sgml_testing::Validation;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string catalog = CATALOG_PATH;
const std::string fixtures = FIXTURE_DIR;
const std::string examples = EXAMPLES_DIR;

// The level list of the constructs below.
const std::string levels = "<LN:\"Book\",\"Chapter\",\"Section\">\n";

class MarkwellOutput : public testing::Test {
protected:
    void SetUp() override {
        onsgmls_ = sgml_testing::find_tool("onsgmls", "opensp");
        if (!onsgmls_) GTEST_SKIP() << onsgmls_.reason;
    }

    // Converts the flat file with markwell and cleans the result with
    // trimwell, in the scratch directory: out.sgm and trimmed.sgm.
    void convert(const std::string& flat_file, const std::string& definitions) {
        dir_.write("in.fff", flat_file);
        dir_.write("in.def", definitions);
        RunResult marked =
            testing_support::run_program(MARKWELL_PATH, {"-s", "in.def", "in.fff", "out.sgm", "out.err"}, dir_.path());
        ASSERT_EQ(marked.exit_status, 0) << marked.out << marked.err;
        RunResult trimmed =
            testing_support::run_program(TRIMWELL_PATH, {"-s", "out.sgm", "trimmed.sgm", "removed.err"}, dir_.path());
        ASSERT_EQ(trimmed.exit_status, 0) << trimmed.out << trimmed.err;
    }

    // Both documents validate; the flat file is shown with the errors.
    void expect_both_valid(const std::string& flat_file) {
        for (const char* name : {"out.sgm", "trimmed.sgm"}) {
            Validation result = validate(onsgmls_, catalog, dir_.file(name));
            EXPECT_TRUE(result.valid()) << name << ":\n"
                                        << explain(result, dir_.file(name)) << "from the flat file:\n"
                                        << flat_file;
        }
    }

    Tool onsgmls_;
    ScratchDir dir_;
};

TEST_F(MarkwellOutput, BundledExampleValidates) {
    const std::string flat_file = read_file(examples + "/sample.fff");
    ASSERT_FALSE(flat_file.empty()) << "no bundled example sample.fff in " << examples;
    convert(flat_file, read_file(examples + "/sample.def"));
    expect_both_valid(flat_file);
}

TEST_F(MarkwellOutput, EveryCodeValidatesAndGivesTheWholeVocabulary) {
    const std::string flat_file = read_file(fixtures + "/every_code.fff");
    convert(flat_file, read_file(fixtures + "/every_code.def"));
    EXPECT_EQ(dir_.read("out.err"), "");
    expect_both_valid(flat_file);

    // The flat file reaches every element and attribute; a record's LEVEL
    // attribute is written only after an unknown code, so it is left to the
    // table below.
    std::set<std::string> wanted = sgml_testing::flatfile_names();
    wanted.erase("RD LEVEL");
    const std::set<std::string> used =
        sgml_testing::vocabulary_used(validate(onsgmls_, catalog, dir_.file("out.sgm")).esis);
    std::string missing;
    for (const std::string& name : wanted)
        if (used.count(name) == 0) missing += " [" + name + "]";
    EXPECT_EQ(missing, "");
}

struct Construct {
    const char* name;
    const char* flat_file;
};
void PrintTo(const Construct& c, std::ostream* os) { *os << c.name; }

class MarkwellConstruct : public MarkwellOutput, public testing::WithParamInterface<Construct> {};

TEST_P(MarkwellConstruct, ValidatesBeforeAndAfterTrimwell) {
    convert(GetParam().flat_file, levels);
    expect_both_valid(GetParam().flat_file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkwellConstruct,
    testing::Values(
        Construct{"OverlappingFormats", "<RD>a <BD+>b <IT+>c<BD>d<IT>e <UN+>f<HD+>g<UN>h\n"},
        Construct{"FormatReplacedUnderAnother", "<RD>a<BD+>b<IT+>c<BD->d<FT:Arial,SW>e<BD+>f<FT:Times>g\n"},
        Construct{"FormatsAcrossParagraphEnds", "<RD><BD+>a<IT+>b<HR>c<HR><HR>\n<HR>d<BD>e<HR>\n"},
        Construct{"ParagraphEndAtTheEndOfTheInput", "<RD><BD+>a<FD:F>b<HR>"},
        Construct{"OverlappingFields", "<RD><FD:A>a<FD:B>b</FD:A>c<FD:A>d</FD:B>e</FD:A>f\n"},
        Construct{"ThirtyFields",
                  "<RD><FD:1><FD:2><FD:3><FD:4><FD:5><FD:6><FD:7><FD:8><FD:9><FD:10><FD:11><FD:12>"
                  "<FD:13><FD:14><FD:15><FD:16><FD:17><FD:18><FD:19><FD:20><FD:21><FD:22><FD:23>"
                  "<FD:24><FD:25><FD:26><FD:27><FD:28><FD:29><FD:30>x</FD:1>y<HR>z\n"},
        Construct{"LinksEndedInTheNextParagraph", "<RD><JL:J,x>a<BD+>b<HR><EL>c<OL:O,n>d<HR></OL>e\n"},
        Construct{"LinksReplacingLinks", "<RD><JL:J,x>a<PL:P,c>b<QL:Q,q>c<JL:J,y>d</JL>e</QL>\n"},
        Construct{"NoteAndWindow",
                  "<RD>a<BD+>b<NT:1,2>n<IT+>o<HR>p</NT>q<PW:S,1,2>r<UN+>s<HR>t<LT>u<EL>v<LT>w\n"},
        Construct{"NoteEndedByLinkText", "<RD>a<NT:1,2>b<BD+>c<LT>d</NT>e<LT>f</LT>\n"},
        Construct{"WindowOpenAtTheNextRecord", "<RD>a<PW:S,1,2>b<BD+>c\n<RD>d</PW><LT>e\n"},
        Construct{"LevelsSkippedAndClosed",
                  "<RD:\"Book\">a\n<RD:\"Section\">b\n<RD>c\n<RD:\"Chapter\">d<HR>e\n<RD:\"Book\">f\n"},
        Construct{"FirstLevelNotTheOutermost", "<RD:\"Section\">a\n<RD:\"Book\">b\n<RD:\"Section\">c\n"},
        Construct{"HeaderAndFooterInsideARecord", "<RD>a<BD+>b<HE>h<IT+>i</HE>c<FO>f</FO>d<HR>e\n"},
        Construct{"TextAndCodesBeforeTheFirstRecord",
                  "<DI:\"in.def\">\nsome <BD+>text<HR>more<TB><PB><GA>\n<RD>d\n"},
        Construct{"TabStopTriplesCutShort", "<RD>a<TS:1,L>b<TS:2,R,.,3>c<TS:4>d<TS:>e\n"},
        Construct{"GroupNamesAfterCodes", "<RD><GR:g>a<AP:1><GR:h>b\n<RD:\"Book\"><GR:i>c\n"},
        Construct{"ParagraphFormatsRepeated", "<RD><AP:1>a<AP:1>b<AP:2><HR><AP:1><JU:CN><JU:CN>c\n"},
        Construct{"BytesFrom127To255",
                  "<RD:\"B\xe9k\">\x7f\x80\x9f\xa0\xe9\xff\n\xe9<FD:Caf\xe9>x</FD:Caf\xe9><CM>\xe9\xff</CM>\n"},
        Construct{"EmptyAndMissingValues", "<RD><JL:\"\">a<EL><AP:1,>b<BD+<IT+>c<FD:>d\n"},
        Construct{"EndCodesWithoutStarts", "<RD>a</CS></FD:x><BD><EL></NT></SS></PW></LT><PT>b\n"},
        Construct{"UnknownCodes", "<RD>a<ZZ>b<bd+>c</XX></B><BD+>d<ZZ:1>e<ZZ>\n<RD:\"Book\"<ZZ>f\n<RD<ZZ:x>g\n"},
        Construct{"CommentsWithDashes", "<RD>a<CM>x -- y</CM>b<CM>-</CM>c<CM>--x-\n-</CM>d<CM>x-</CM>\n"},
        Construct{"AmpersandsInValues",
                  "<DI:\"R&D&(x).def\">\n<RD><FD:R&D>x</FD:R&D><JL:Q&A,\"&#38; &lt; &(a)\">y<EL><TS:1,L,&amp;>z\n"},
        Construct{"CommentsAndEntities", "<RD>a<CM>x < y & z\n</CM>b << c & d > e\tf\n  g\n"},
        // The end of the input cutting off a code.
        Construct{"FieldCutOffAfterAParagraphEnd", "<RD>a<BD+>b<HR><FD:x"},
        Construct{"EmptyElementCutOff", "<RD>a<AP:1"},
        Construct{"CommentCutOff", "<RD>a<CM>x"},
        Construct{"CodesAfterTheDefinitionFileReference", "<DI:\"in.def\"> <BD+>a & b\n<RD>c\n"},
        Construct{"DefinitionFileReferenceCutOff", "<DI:\""},
        // Control characters, kept as their numbers.
        Construct{"ControlCharacters",
                  "<DI:\"a\x01.def\">\n<RD>a\x1a\x0c\x1b<CM>\x1a-\x1a</CM><FT:\"\x02\",\x03><ZZ:\x04\"\x05\">"
                  "<TS:1\x06>\n\x1a"},
        // A code cut off by the "<" of the next: a record so cut off is
        // written before what follows it.
        Construct{"RecordCodesCutOffByAnotherCode", "<RD<FT\n<RD<JL\n<RD<UN\n<RD:Book<BD+>x</BD<IT+>y</</ab>"},
        // A code name after characters that begin none.
        Construct{"CodeNamesAfterStrayCharacters", "<RD FD\n<LH\xfeLS>a<LS]PW>b<NT*LT>c\n<RD\nEL>d"},
        Construct{"TextAfterAnEndCodeName", "<RD>a</NT&D</BD\tb & c>\n"},
        Construct{"MarkedSectionEndInText", "<RD>a ]]> b]]]>\n"}),
    [](const testing::TestParamInfo<Construct>& c) { return std::string(c.param.name); });

// Generated flat files, a block of seeds per test so that they run in
// parallel.
constexpr int seeds_per_block = 12;
constexpr int codes_per_file = 400;

class MarkwellGenerated : public MarkwellOutput, public testing::WithParamInterface<int> {};

TEST_P(MarkwellGenerated, ValidatesBeforeAndAfterTrimwell) {
    for (int i = 0; i < seeds_per_block; ++i) {
        const auto seed = static_cast<std::uint32_t>(GetParam() * seeds_per_block + i);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string flat_file = sgml_testing::generate_flat_file(seed, codes_per_file);
        convert(flat_file, sgml_testing::generated_definition_file);
        expect_both_valid(flat_file);
        if (HasFailure()) return;  // one flat file's errors are enough to read
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MarkwellGenerated, testing::Range(0, 8));

}  // namespace
