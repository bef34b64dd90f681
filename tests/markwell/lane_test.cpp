// markwell's lane against the plain table loop: the same document, error
// file, line count, console and stop, for the pieces where a lane that
// takes whole tokens goes wrong, read in blocks that end at every place in
// them, and on random flat files.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "markwell/lane.h"
#include "markwell/run_state.h"
#include "scanner/table_builder.h"
#include "tests/support/lane_check.h"

namespace {

using scanner::ScanPath;

using Outcome = testing_support::LaneOutcome;
using testing_support::read_back;

// The conversion as the program runs it, after the level names (the
// encoding is checked on the first block, so the reference reads blocks of
// the same size); with
// `counter` the console shows the line counter, as on a terminal.
Outcome run(const std::string& doc, ScanPath path, std::size_t block, bool counter = false) {
    // Normal output and error messages share this one file, so the comparison also covers the
    // order in which they were printed.
    std::FILE* console = std::tmpfile();
    scanner::Console run_console;
    run_console.out = run_console.err = console;
    run_console.silent = !counter;
    auto run = std::make_unique<markwell::RunState>(run_console);
    Outcome o;
    scanner::InputFile definition;
    // Three level names, so that records such as <RD:"Book"> and <RD:"Chapter"> in the pieces name
    // levels that exist, while others can name none.
    const std::string levels = "<LN:\"Book\",\"Chapter\",\"Section\">\n";
    definition.open_memory(levels);
    run->input.open_memory(doc, block);
    run->output.open_memory(&o.output);
    run->errors.open_memory(&o.errors);
    // The path is the only thing that differs between a reference run and a lane run of one
    // document at one block size, so a difference in outcome comes from the lane.
    run->scanner.scan_path = path;
    // Reading the level names, the encoding check and the scan can each end in a fatal stop, so
    // all of them are inside the try.
    try {
        markwell::read_level_names(run->levels, definition, "in.def", run->console);
        run->check_encoding();
        // A negative result skips both closing steps. Otherwise a code still open at the end of
        // the input is finished first, because the document's last end tags have to come after it.
        if (scanner::scan(run->scanner, markwell::scan_tables, *run) >= 0) {
            run->finish_code_cut_off_by_end_of_input();
            run->end_of_document();
        }
    } catch (const scanner::FatalStop& stop) {
        // A fatal stop is one of the results compared and not a test failure. What was written
        // before it is still flushed and collected below, so both paths must stop at the same
        // place.
        o.fatal_status = stop.status;
    }
    // Both outputs write into strings of the outcome through a buffer, so without the flush the
    // tail of the document and of the error file would be absent from the comparison.
    run->output.flush();
    run->errors.flush();
    std::fflush(console);
    // Read back before the close, since a temporary file is deleted once it is closed.
    o.console = read_back(console);
    std::fclose(console);
    o.line_number = run->scanner.line_number;
    o.count = run->diagnostics.count();
    return o;
}

// The listed block sizes lie at and just around 64, 100 and 1000 bytes, besides a few tiny ones,
// so that block ends fall next to the lengths where the scanner changes its behaviour. The
// reference is run at the same block size as the lane it is compared with.
void expect_lane_agrees(const std::string& doc, const std::string& what) {
    testing_support::expect_lane_agrees(
        doc, what,
        testing_support::blocks_for(doc, 160, {1, 2, 3, 7, 63, 64, 65, 99, 100, 101, 102, 103, 1000, 1001, 1002, 1003},
                                    scanner::InputFile::capacity),
        testing_support::Reference::same_blocks, run);
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

TEST(MarkwellLane, GivesWhatTheTableLoopGivesOnThePiecesThatNeedCare) {
    // Two separate limits are tried below: this one on a whole token, and the lane's own shorter
    // one, after which a token is no longer settled by the short walk. Lengths are taken one
    // below, at and one above them.
    const std::size_t limit = markwell::token_limit;
    const std::size_t walk = scanner::short_token_limit;
    // Built from a count and a character, because a string made from the literal "\0" would be
    // empty.
    const std::string nul(1, '\0');
    // A literal is split after a hex escape when the next character is itself a hex digit, as in
    // "\xe9" "b", since the escape would otherwise take it in. The value across lines has 998 + 1
    // + 2 = 1001 bytes, its newline included, which puts it one over 1000.
    const std::vector<std::pair<std::string, std::string>> pieces = {
        {"text and codes", "<RD>plain <BD+>bold<BD> and <IT+>italic<IT->x<IT><HR>\n"},
        {"parameters", "<PS:\"Body Text\"><JU:CN><IN:0.25,0.25,-0.25>x<FD:\"Author\">A</FD:\"Author\"><HR>"},
        {"a quoted >", "<PS:\"a>b\">x<FT:\"A>\",SW>y<FT>"},
        {"a quoted newline", "<PS:\"a\nb\">x\n<JL:\"Jump\n\",\"T\">y<EL>"},
        {"a newline in a parameter", "<IN:0.25,\n0.5>x<JU:\nCN>"},
        {"a quote that never closes", "<PS:\"abc>x<HR>\n<BD+>y"},
        {"doubled quotes", "<PS:\"a\"\"b\">x<PS:\"\"\"c\">y<PS:\"\">z"},
        {"empty values", "<IN:,0.5,>x<IN:0.5,>y"},
        {"<<", "a << b <<<BD+> <<\n<<"},
        {"a < that begins no code", "a < b <1> <\n< >x<"},
        {"</ that begins no end code", "a </ b </1> </"},
        {"unknown codes", "<ZZ>x<ZZZ:1,\"2\">y</ZZ><BD+Q>z"},
        {"a code cut off by <", "<BD+<IT+>x<PS:\"a\"<HR>"},
        {"cut-off codes at the end", "x<BD"},
        {"cut-off parameters at the end", "x<PS:\"Body"},
        {"cut-off after <", "x\n<"},
        {"cut-off after :", "x<JU:"},
        {"a NUL in text and codes", "a" + nul + "b<BD" + nul + "+>c<PS:\"" + nul + "\">" + nul},
        {"CR LF", "<RD>a\r\nb<HR>\r\n<PS:\"x\r\ny\">z\r\n"},
        {"a lone CR", "<RD>a\rb<HR>\r<BD+>z\r\n"},
        {"bytes of 127 and more", "\x7f\xe9<PS:\"\xe9\">\xe9<BD+>\xff\n\xe9\n\x7f<BD>\x80"},
        {"UTF-8", "<RD>Tom\xc3\xa1s Ferreira \xe2\x80\x94 caf\xc3\xa9<HR>"},
        {"a hard return before and after a code", "<RD>a<HR><BD+>b<BD><HR>\n<HR>c\n<HR><PS:\"x\"><HR>"},
        {"line ends before blanks and records", "a\n b\n\n c\n<RD>\nd\n<RDX>\n\n\ne"},
        {"runs of line ends before what ends them",
         "a\n\n\n\xe9" "b\n\n\n\x7f" "c\n\n\n<HR>d\n\n\n\n<CR>e\n\n\n<RD>f\n\n\n<RDX>g\n\n\n\n h"
         "\n\n\n\r\ni\n\n\n" + nul},
        {"tabs, & and ]]>", "a\tb&c]]>d]]]>e]\n<TB>&amp;"},
        {"control characters", "a\x01" "b<PS:\"\x02\">c\x1f"},
        {"records with levels", "<RD:\"Book\">a<RD:\"Chapter\",CH>b<RD,ID:7>c<RD:ID,8>d"},
        {"a comment", "<CM>note -- x\n</CM>after"},
        {"the definition-file reference", "<DI:\"x.def\">a\n<DI:\"a&b>c\n"},
        {"tab stops", "<TS:1,2;3\"L\">a"},
        {"sub-codes", "<BR:LF:1,\"x\">a<IN:LF:0.5>b"},
        {"field end", "<FD:\"A\">x</FD:\"A\">y</FD:A\"\"B>"},
        {"later formats", "<CD+>a<CD-><UN:2+>b<UN><CH:65>c<CH:$41>d<KT>"},
        {"a name at the limit", "<" + repeated('N', limit) + ">x"},
        {"a name one byte short of the limit", "<" + repeated('N', limit - 1) + ">x"},
        {"a name one byte over the limit", "<" + repeated('N', limit + 1) + ">x"},
        {"a value at the limit", "<PS:\"" + repeated('v', limit) + "\">x"},
        {"a value of 1000 bytes", "<PS:\"" + repeated('v', 1000) + "\">x"},
        {"a value of 1001 bytes", "<PS:\"" + repeated('v', 1001) + "\">x"},
        {"a value over 1000 bytes across lines", "<PS:" + repeated('v', 998) + "\nvv>x"},
        {"names around the lane's own limit", "<" + repeated('N', walk - 1) + ">a<" + repeated('N', walk) + ">b<" +
                                                  repeated('N', walk + 1) + ">c</" + repeated('N', walk) + ">"},
        {"line ends around the lane's own limit", "a" + repeated('\n', walk - 1) + "b" + repeated('\n', walk) + "c" +
                                                      repeated('\n', walk + 1) + "d" + repeated('\n', walk) + " e"},
        {"newlines up to the limit", repeated('\n', limit - 1) + " x" + repeated('\n', limit + 1) + " y"},
    };
    for (const auto& [what, piece] : pieces) {
        expect_lane_agrees(piece, what);
        // The same piece with text before it, a format open and more input after it. This changes
        // what some pieces test: "x<BD" alone is cut off by the end of the input, but here by the
        // "<" of the "<BD>" that follows, and an unclosed quote runs on into the added text.
        expect_lane_agrees("<RD>text <BD+>" + piece + "<BD> more\n", what + " in context");
    }
}

// A code is taken whole, from its "<" to its ">": the pieces where that
// goes wrong, alone and after text, a hard return and a code.
TEST(MarkwellLane, GivesWhatTheTableLoopGivesOnWholeCodes) {
    // Names and values one byte below, at and above this length check the handover from the short
    // walk to the general way of taking a token.
    const std::size_t walk = scanner::short_token_limit;
    const std::string nul(1, '\0');
    // Unquoted values of 999, 1000 and 1001 bytes stand on both sides of the 1000 mark. The piece
    // with a second value after 999 bytes passes that mark only in total, while each of its values
    // stays below it.
    const std::vector<std::pair<std::string, std::string>> pieces = {
        {"names and values at the walk's limit",
         "<" + repeated('N', walk - 1) + ":1>a<" + repeated('N', walk) + ":1>b<" + repeated('N', walk + 1) + ":1>c"},
        {"unquoted values around 1000 bytes", "<PS:" + repeated('v', 999) + ">a<PS:" + repeated('v', 1000) + ">b"},
        {"an unquoted value of 1001 bytes", "<PS:" + repeated('v', 1001) + ">a"},
        {"a second value after 999 bytes", "<IN:" + repeated('v', 999) + ",12>a<IN:" + repeated('v', 999) + ",\"1\">"},
        {"quoted > and newlines", "<FT:\"a>b\",\"c\nd\">x<JL:\">\",\"\n\">y<EL><PS:\">\">"},
        {"what follows a closing quote", "<PS:\"a\"b>x<PS:a\"b\">y<PS:\"a\" >z<PS:\"a\",>"},
        {"values after a code that takes none", "<BD+:x>a<BD:1>b</BD:1>c<BD->d<TB:1>e"},
        {"a code before a group and a byte of 128 or more",
         "<PS:\"a\"><GR:\"g\">x<BD+><GR:y>z<PS:\"a\">\xe9<BD+>\xe9<BD>\xe9<RD>\xe9"},
        {"cut-off codes", "x<PS:\"a\",<IN:1,<BD+<BD</BD</FD:\"A\"<JL:\"J\"<TS:1,<"},
        {"codes cut off at the end: a value", "x<IN:1,"},
        {"codes cut off at the end: a quote", "x<PS:\"a\""},
        {"codes cut off at the end: an end code", "x</BD"},
        {"codes cut off at the end: a field end", "x</FD:\"A"},
        {"codes cut off at the end: tab stops", "x<TS:1,2"},
        {"codes that the content gate holds back",
         "<BD+>a<HR><TB>b<HR><PB>\n<HR><GA>c<HR><FO>d</FO><HR><NT>e</NT><HR><KT>f<HR><CH:65>g<HR></ZZ>"},
        {"codes that open nothing after a hard return",
         "<RD><BD+>a<HR><PS:\"x\"><BD>b<HR></BD><BD-><HR><JU:CN><IN:1,2>c<HR>"},
        {"a code beside a hard return", "<RD>a<BD+><HR><BD>b<HR>\n<PS:\"x\"><HR>c\n<HR></BD>d<FD:\"A\">e<HR>"},
        {"field end codes", "<FD:\"A\">a</FD:\"A\">b</FD:A>c</FD:\"A\"\"B\">d</FD:>e</FD:\"A\"x>f</FD:\"\">"},
        {"field names around the walk's limit", "<FD:\"A\">x</FD:\"" + repeated('F', walk - 1) + "\">a</FD:\"" +
                                                 repeated('F', walk) + "\">b</FD:" + repeated('F', walk + 1) + ">c"},
        {"tab stops", "<TS:1,2;3\"L\">a<TS:\"" + repeated('1', walk) + "\",\n2>b<TS:;>c<TS:>"},
        {"tab stops across lines and with control characters",
         "<TS:1,\n2,\"\nL\"\n>a<TS:1\x01,\"L\x02\",&x\">b\n\x03<TS:\"a&\",\"&b\",1\n\n,2" + nul + ">c"},
        {"sub-codes", "<BR:LF:1,\"x\">a<IN:LF:0.5,RT:1>b<OB:FI:\"a\",\"b\">c<BR:LF:1<HR>"},
        {"4.x formats and marks", "<CD+>a<CD-><OU+>b<OU><UN:2+>c<UN><SH->d<SH><HS><PP><SE><FI:\"x\"><SD:1>"},
        {"record codes", "<RD,ID:7F,CH>a<RD:ID,8>b<RD:\"Book\",ID:9>c<RD,ID:x>d<RD,ID:1:\"Chapter\">e<RD,ID:7,\"x\">"},
        {"NUL and control characters in values", "<PS:\"a" + nul + "b\x01\">x<IN:1" + nul + ",\x02>y"},
    };
    for (const auto& [what, piece] : pieces) {
        expect_lane_agrees(piece, what);
        expect_lane_agrees("<RD>text <BD+>" + piece + "<BD> more\n", what + " in context");
        // Here the piece is the first thing after a hard return, where the next content has to
        // open the paragraph again. No format is open, so pieces that need one to be reopened
        // bring their own "<BD+>".
        expect_lane_agrees("<RD>a<HR>" + piece, what + " after a hard return");
    }
}

// Random flat files of the pieces above and of codes and text, at block
// sizes that put a boundary in nearly every code.
TEST(MarkwellLane, GivesWhatTheTableLoopGivesOnRandomFlatFiles) {
    // Besides whole codes there are loose halves such as "<", "</" and a single quote. Joined at
    // random they give cut-off codes, quotes that swallow the codes after them, and names that run
    // together with text.
    const std::vector<std::string> pieces = {
        "<RD>", "<RD:\"Chapter\">", "<HR>", "<CR>", "<BD+>", "<BD>", "<BD->", "<IT+>", "<IT>", "<PS:\"Body Text\">",
        "<JU:CN>", "<IN:0.25,0.5>", "<FD:\"A\">", "</FD:\"A\">", "<JL:\"J\",\"T\">", "<EL>", "<PT:8>", "<PT>",
        "<", "</", ">", "\"", ",", ":", "\n", "\r\n", "\r", " ", std::string(1, '\0'), "\xe9", "\x7f", "&", "<<",
        "\t", "]]>", "<ZZ>", "<CM>", "</CM>", "<TB>", "text ", "x", "\n ", "<PS:\"a\"\"b\">",
        "</FD:A>", "<TS:1,\"L\">", "<FO>", "</FO>", "<NT>", "<PB>", "<IN:,>", "<BR:LF:1>",
    };
    // The seed is fixed and the numbers are reduced with a plain remainder instead of a library
    // distribution, so the same documents come up in each run and with each standard library, and
    // a failing document number can be found again.
    std::mt19937 random(32);
    for (int d = 0; d < 60; ++d) {
        std::string doc;
        // The target is 50 to 649 bytes. The last piece may overshoot it, by at most 15 bytes as
        // the longest piece has 16, so the largest block size below always holds the whole
        // document.
        const std::size_t size = 50 + random() % 600;
        while (doc.size() < size) doc += pieces[random() % pieces.size()];
        // Every fourth document, 15 of the 60, is run with the line counter shown, so that the
        // counter's console text is compared too.
        const bool counter = d % 4 == 0;
        for (const std::size_t block : {1, 2, 3, 5, 8, 13, 64, 65, 100, 101, 65536}) {
            // The reference is made anew for each block size, because the encoding check sees only
            // the first block and its answer can depend on how much that block holds.
            const Outcome reference = run(doc, ScanPath::plain, block, counter);
            for (const ScanPath path : {ScanPath::portable, ScanPath::vector}) {
                // The first difference ends the test, and the message names the document, block
                // and path needed to repeat that single run.
                ASSERT_EQ(run(doc, path, block, counter), reference)
                    << "document " << d << ", block " << block << ", path " << static_cast<int>(path);
            }
        }
    }
}

}  // namespace

namespace {

// Builds scanner tables from markwell's own rules with the pattern of one rule replaced. The rules
// are copied first, so the shared list stays as it is for the other tests. A number that no rule
// has would leave the tables equal to markwell's own, and a test using it would show nothing.
scanner::BuiltTables tables_with(int rule, const char* pattern) {
    const scanner::RuleList& list = markwell::rule_list();
    std::vector<scanner::ScanRule> rules(list.rules, list.rules + list.rule_count);
    for (scanner::ScanRule& r : rules)
        if (r.number == rule) r.pattern = pattern;
    // This list only points into the copied rules, so the vector must stay alive and unresized
    // until the tables are built.
    const scanner::RuleList changed = {"changed", list.start_condition_count, rules.data(), rules.size()};
    return scanner::build_tables(changed);
}

// Conditions are numbered in steps of two, while the model keeps one entry for each, next to one
// another: condition 4 is read from entry 2.
const markwell::LaneCondition& reading(const markwell::LaneModel& m, markwell::Condition c) {
    return m.conditions[c / 2];
}

// The lane reads its tokens from the tables: markwell's own fit it (else it
// takes nothing, and the tests above prove nothing), and a change of a rule
// moves what it takes with the rule, or shows as a misfit.
TEST(MarkwellLane, ReadsItsTokensFromTheTables) {
    using namespace markwell;
    const LaneModel& own = generated_lane_model();
    // The misfit is null when the tables fit and a text saying why when they do not. It is
    // streamed only on failure, so a null pointer is never printed. The checks below mean nothing
    // on a misfit, hence the stop.
    ASSERT_EQ(own.misfit, nullptr) << own.misfit;
    // Ordinary bytes can be taken in runs under all three conditions. Line ends, NUL and control
    // characters can be taken so under none of them, since they need handling of their own.
    for (const Condition c : {TEXT, VALUES, QUOTED}) {
        for (const unsigned char b : {'a', 'Z', '0', ' ', '.'}) EXPECT_TRUE(reading(own, c).in_bulk[b]) << c << b;
        for (const unsigned char b : {'\n', '\r', '\0', '\x01'}) EXPECT_FALSE(reading(own, c).in_bulk[b]) << c << b;
    }
    // The remaining bytes differ by condition. A ">" ends a code among the values, so it breaks a
    // run there, but inside quotes it is plain content and only the quote itself has to stop the
    // run.
    for (const unsigned char b : {'<', '&', '\t', '\x7f', '\xe9', ']'}) EXPECT_FALSE(reading(own, TEXT).in_bulk[b]) << b;
    for (const unsigned char b : {',', '"', '<', '>', ':'}) EXPECT_FALSE(reading(own, VALUES).in_bulk[b]) << b;
    EXPECT_FALSE(reading(own, QUOTED).in_bulk['"']);
    EXPECT_TRUE(reading(own, QUOTED).in_bulk['>']);

    // The replaced pattern leaves "#" out of the bytes that text takes. The model must still fit,
    // lose "#" from its runs and keep "a". The built tables are gone at the end of this statement,
    // so the model must hold for itself whatever is read from it afterwards.
    const LaneModel no_hash = lane_model(tables_with(text_byte, "[^\\n\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f#]").view());
    EXPECT_EQ(no_hash.misfit, nullptr);
    EXPECT_FALSE(reading(no_hash, TEXT).in_bulk['#']);
    EXPECT_TRUE(reading(no_hash, TEXT).in_bulk['a']);
    const LaneModel semicolons = lane_model(tables_with(value_byte, "[^\\x22,<>;]").view());
    EXPECT_FALSE(reading(semicolons, VALUES).in_bulk[';']);
    // With this pattern a quoted token is two bytes long, so a run can no longer be taken as so
    // many single bytes: "ab" would be one token and not two. That cannot be expressed by changing
    // the set of bytes, so it has to appear as a misfit.
    const LaneModel pairs = lane_model(tables_with(quoted_byte, "[^\\x22][^\\x22]").view());
    EXPECT_NE(pairs.misfit, nullptr);
}

// The packed tables and the unpacked ones settle every short token alike.
TEST(MarkwellLane, SettlesShortTokensAlikeOnPackedAndUnpackedTables) {
    // Both views come from the same built tables and differ only in their layout, so any
    // disagreement lies in how one of the layouts is read. The tables must outlive both views.
    const scanner::BuiltTables built = scanner::build_tables(markwell::rule_list());
    const auto unpacked = built.view();
    const auto packed = built.view(true);
    // Steps of two again, as only the even numbers are start conditions here.
    for (int condition = 0; condition < 2 * markwell::start_condition_count; condition += 2) {
        const scanner::ShortTokens a(unpacked, condition), b(packed, condition);
        for (int c = 0; c < 256; ++c) {
            for (int d = 0; d < 256; ++d) {
                const scanner::ShortToken x = a.at(static_cast<unsigned char>(c), static_cast<unsigned char>(d));
                const scanner::ShortToken y = b.at(static_cast<unsigned char>(c), static_cast<unsigned char>(d));
                // All 65,536 pairs of bytes are tried. Whether a pair settles the token must agree
                // even where neither does; the rule and the length are compared only once a token
                // is settled.
                ASSERT_EQ(x.settled(), y.settled()) << condition << " " << c << " " << d;
                if (x.settled()) {
                    ASSERT_TRUE(x.rule == y.rule && x.length == y.length) << condition << " " << c << " " << d;
                }
            }
        }
    }
}

// A token that three bytes settle is the one that the walk over them takes.
TEST(MarkwellLane, SettlesTokensOfThreeBytesAsTheWalkDoes) {
    const scanner::BuiltTables built = scanner::build_tables(markwell::rule_list());
    const auto tables = built.view();
    // The first byte runs through all 256 values, but the second and third only through these 27,
    // which keeps it to 186,624 triples for each condition. They are the marks that shape codes,
    // line ends, letters that begin known codes, and bytes outside printable ASCII. The NUL is
    // appended separately because a literal would end at it.
    const std::string some = std::string("<>:,\"+-/ \n\r\t&]ABDPSHRZa0\xe9\x7f") + '\0';
    for (int condition = 0; condition < 2 * markwell::start_condition_count; condition += 2) {
        const scanner::ShortTokens tokens(tables, condition);
        for (int c = 0; c < 256; ++c) {
            for (const char d : some) {
                for (const char e : some) {
                    const unsigned char three[3] = {static_cast<unsigned char>(c), static_cast<unsigned char>(d),
                                                    static_cast<unsigned char>(e)};
                    const scanner::ShortToken two = tokens.at(three[0], three[1]);
                    // The third byte matters only where two bytes leave the token open, so pairs
                    // that are already settled are passed over.
                    if (two.settled()) continue;
                    const scanner::ShortToken got = tokens.then(two, three[2]);
                    // The walk starts afresh from the condition's begin state over all three
                    // bytes, so it does not depend on the two-byte result that is being extended.
                    const scanner::ShortToken walked =
                        scanner::token_at(tables, tables.begin_state[condition], three, 3);
                    // Bytes are shown as numbers because many of them cannot be printed. Where
                    // char is signed, the second and third can come out negative: \xe9 appears as
                    // -23.
                    const std::string where = std::to_string(condition) + " " + std::to_string(c) + " " +
                                              std::to_string(int(d)) + " " + std::to_string(int(e));
                    // Checked in both directions: settling a token that a longer input could still
                    // change is as wrong as leaving open one that the walk has decided.
                    ASSERT_EQ(got.settled(), walked.settled()) << where;
                    if (got.settled()) {
                        ASSERT_TRUE(got.rule == walked.rule && got.length == walked.length) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
