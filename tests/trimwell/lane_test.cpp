// trimwell's lane against the plain table loop: the same output, the same
// error file, the same line count, the same counter on the console and the
// same stop, for the pieces where a lane that reads whole tags goes wrong,
// read in blocks that end at every place in them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scanner/table_builder.h"
#include "tests/support/lane_check.h"
#include "trimwell/lane.h"
#include "trimwell/rule_list.h"
#include "trimwell/run_state.h"

namespace {

using scanner::ScanPath;

using Outcome = testing_support::LaneOutcome;
using testing_support::read_back;

// With `counter`, the console shows the line counter, as on a terminal.
Outcome run(const std::string& doc, ScanPath path, std::size_t block, bool counter = false) {
    std::FILE* console = std::tmpfile();
    auto run = std::make_unique<trimwell::RunState>();
    run->console.out = run->console.err = console;
    run->console.silent = !counter;
    Outcome o;
    run->input.open_memory(doc, block);
    run->output.open_memory(&o.output);
    run->errors.open_memory(&o.errors);
    run->scanner.scan_path = path;
    try {
        run->scan();
    } catch (const scanner::FatalStop& stop) {
        o.fatal_status = stop.status;
    }
    run->output.flush();
    run->errors.flush();
    std::fflush(console);
    o.console = read_back(console);
    std::fclose(console);
    o.line_number = run->scanner.line_number;
    o.count = run->removed_count;
    return o;
}

void expect_lane_agrees(const std::string& doc, const std::string& what) {
    testing_support::expect_lane_agrees(
        doc, what,
        testing_support::blocks_for(doc, 200, {1, 2, 3, 7, 63, 64, 65, 4999, 5000, 5001, 5002, 5003, 5004, 5005},
                                    scanner::InputFile::capacity),
        testing_support::Reference::whole_input, run);
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// A start tag whose rest, from the end of its name through its ">", is n
// bytes; an end tag whose name text is n bytes.
std::string start_tag_with_rest(std::size_t n) { return "<B" + repeated(' ', n - 1) + ">"; }
std::string end_tag_with_name(std::size_t n) { return "</B" + repeated(' ', n - 1) + ">"; }

TEST(TrimwellLane, GivesWhatTheTableLoopGivesOnThePiecesThatNeedCare) {
    const std::size_t limit = trimwell::token_limit;
    const std::string nul(1, '\0');
    const std::vector<std::pair<std::string, std::string>> pieces = {
        {"nested empties", "<A><B></B></A>\n"},
        {"content keeps the outer element", "<A><B></B>x</A>"},
        {"empties side by side", "<A><B></B><C X=\"1\"></C></A><D><E></E>y</D>"},
        {"PARA and TITLE are kept", "<PARA></PARA><T><TITLE></TITLE></T>"},
        {"an end tag that is not the newest", "<A><B></A></B>"},
        {"an end tag with a blank", "<B></B >"},
        {"a quoted >", "<B A=\">\"></B>x<C A=\"a>b\">y</C>"},
        {"a quoted newline", "<B A=\"a\nb\"></B>\n<C A=\"\n\">\n</C>"},
        {"a quote that never closes", "x<B A=\"1></B>y"},
        {"two quotes, then the end", "<B A=\"\"\"\"></B>"},
        {"tags across lines", "<B\nX=1\n></B\n>\n<C\nX=1></C>"},
        {"<<!NAME", "<<!NAME x"},
        {"</<>", "<A></<></A>"},
        {"</<!>", "<A></<!></A>"},
        {"</</>", "<A></</></A>"},
        {"</>", "<A></></A>x</>"},
        {"</<A>", "<A></<A></A>"},
        {"a < that starts no tag", "a < b <b> <\n<<A></A><"},
        {"a NUL inside a start tag", "<B A=\"" + nul + "\"></B><C" + nul + "></C>x"},
        {"a NUL inside an end tag", "<B></B" + nul + "></B>"},
        {"a NUL in text", "<B>" + nul + "</B>" + nul},
        {"a NUL after <", "<" + nul + "<A>" + nul + "</A>"},
        {"a NUL in an instruction", "<A><?x" + nul + "y></A><B></B>"},
        {"an instruction with tags and a newline", "<A><?FLATFILE SD:\"<E></E>\n\"></A><B></B>"},
        {"an instruction that never closes", "<A></A><?x <B></B>\n"},
        {"a declaration and a comment", "<!DOCTYPE X><B></B><!--<C></C>-->"},
        {"high bytes", "<B>\xe9</B><X A=\"\xff\"></X></B\xe9>"},
        {"CR LF", "<A>\r\n<B></B></A>\r\n"},
        {"a lone CR", "<A>\r<B></B></A>\r\n<C></C>"},
        {"the document ends in a tag", "x<A><B"},
        {"the document ends after an end tag's name", "<A>x</A"},
        {"the document ends in a start tag's rest", "<A>\n<B y=\n1"},
        {"the document ends after </", "<A>x</"},
        {"the document ends inside the outermost element", "<F>\n<L><L></L>\n"},
        {"a name at the limit", "<" + repeated('N', limit) + ">x"},
        {"a name one byte short of the limit", "<" + repeated('N', limit - 1) + ">x"},
        {"a start tag's rest at the limit", "<A>" + start_tag_with_rest(limit) + "</B></A>"},
        {"a start tag's rest one byte short", "<A>" + start_tag_with_rest(limit - 1) + "</B></A>"},
        {"a start tag's rest one byte over", "<A>" + start_tag_with_rest(limit + 1) + "</B></A>"},
        {"a quoted > past the limit", "<B A=\"" + repeated('v', limit) + ">\">"},
        {"an end tag's name text one byte short of the limit", "<B>" + end_tag_with_name(limit - 1) + "x"},
        {"an end tag's name text at the limit", "<B>" + end_tag_with_name(limit) + "x"},
        {"an end tag's name text one byte over", "<B>" + end_tag_with_name(limit + 1) + "x"},
    };
    for (const auto& [what, piece] : pieces) {
        expect_lane_agrees(piece, what);
        expect_lane_agrees("text <P>" + piece + "</P>\n", what + " in context");
    }
}

// The pending queue holds 99 start tags: the lane hands the ones it holds
// to it, and the full queue's diagnostic is the rules'.
TEST(TrimwellLane, GivesWhatTheTableLoopGivesWithAFullQueue) {
    std::string doc;
    for (int i = 0; i < 101; ++i) doc += "<T" + std::to_string(i) + ">";
    for (int i = 100; i > 90; --i) doc += "</T" + std::to_string(i) + ">";
    doc += "x\n";
    for (int i = 0; i < 99; ++i) doc += "<U>";
    doc += "</U></U>";
    expect_lane_agrees(doc, "100 start tags and more");
}

// Random documents of the pieces above and of tags and text, at block sizes
// that put a boundary in nearly every tag.
TEST(TrimwellLane, GivesWhatTheTableLoopGivesOnRandomDocuments) {
    const std::vector<std::string> pieces = {
        "<PARA>", "</PARA>", "<B>", "</B>", "<B A=\"1\">", "<B A=\">\">", "<B A=\"\n\">", "</B >", "<!--", "-->",
        "<?x>", "<?", "<", "</", ">", "\"", "\n", "\r\n", std::string(1, '\0'), "\xe9", "<<!A", "</<>",
        "</<!>", "</</>", "</>", "<LONGNAME1>", "</LONGNAME1>", "<A B=\"c\"></A>", "text ", "x",
    };
    std::mt19937 random(32);
    for (int d = 0; d < 60; ++d) {
        std::string doc;
        const std::size_t size = 50 + random() % 600;
        while (doc.size() < size) doc += pieces[random() % pieces.size()];
        const bool counter = d % 4 == 0;
        const Outcome reference = run(doc, ScanPath::plain, scanner::InputFile::capacity, counter);
        for (const std::size_t block : {1, 2, 3, 5, 8, 13, 64, 65, 100, 65536}) {
            for (const ScanPath path : {ScanPath::portable, ScanPath::vector}) {
                ASSERT_EQ(run(doc, path, block, counter), reference)
                    << "document " << d << ", block " << block << ", path " << static_cast<int>(path);
            }
        }
    }
}

// The lane reads the rules by their shape, which it checks on the tables:
// trimwell's rules fit, and a change to a rule it reads shows as a misfit
// (the lane then takes nothing, and this test fails).
TEST(TrimwellLane, ReadsTheRulesAsTheTablesHaveThem) {
    const trimwell::LaneModel model = trimwell::lane_model(trimwell::scan_tables);
    EXPECT_EQ(model.misfit, nullptr) << model.misfit;
    for (const unsigned char c : {'A', 'Z', '0', '9', '.', '-'}) EXPECT_TRUE(model.name_bytes.has(c)) << c;
    for (const unsigned char c : {'a', ' ', '>', '<', '_', '\0', '\xe9'}) EXPECT_FALSE(model.name_bytes.has(c)) << c;

    const scanner::RuleList& list = trimwell::rule_list();
    const struct {
        trimwell::Rule rule;
        const char* pattern;
    } changes[] = {
        {trimwell::start_tag_rest, "[^>]*>"},                 // a quoted ">" ends the tag
        {trimwell::start_tag_rest, R"(([^>"]|"[^"\n]*")*>)"},  // a quoted newline ends the value
        {trimwell::start_tag_name, "[A-Za-z]+"},              // other name bytes: derived, fits
        {trimwell::end_tag_name, "[^>\\n]+"},                 // a newline ends an end tag's name
        {trimwell::content_byte, "[^\\n>]"},                  // ">" between tags no longer text
    };
    for (const auto& change : changes) {
        std::vector<scanner::ScanRule> rules(list.rules, list.rules + list.rule_count);
        for (scanner::ScanRule& r : rules)
            if (r.number == change.rule) r.pattern = change.pattern;
        const scanner::RuleList changed = {"changed", list.start_condition_count, rules.data(), rules.size()};
        const scanner::BuiltTables built = scanner::build_tables(changed);
        const trimwell::LaneModel m = trimwell::lane_model(built.view());
        if (change.rule == trimwell::start_tag_name) {
            EXPECT_EQ(m.misfit, nullptr) << change.pattern;
            EXPECT_TRUE(m.name_bytes.has('a') && !m.name_bytes.has('0')) << change.pattern;
        } else {
            EXPECT_NE(m.misfit, nullptr) << change.pattern;
        }
    }
}

}  // namespace
