// The model of nesting driven by its operations: for each sequence of codes,
// the start and end tags it gives, grouped by behaviour; and a copy of the
// model that goes on exactly as the original.
#include "vocabulary/nesting_model.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vocabulary::Context;
using vocabulary::Entry;
using vocabulary::NestingModel;

// The tags as text: "<BD>" and "</BD>", a line end between paragraphs, and
// "t" where the script puts content.
class TagText final : public vocabulary::TagSink {
public:
    std::string text;
    std::vector<std::string> ended;

    void start_tag(Entry e) override { text += "<" + name(e) + ">"; }
    void end_tag(Entry e) override { text += "</" + name(e) + ">"; }
    void element_ends(Entry e) override { ended.push_back(name(e)); }
    void paragraph_break() override { text += "\n"; }
    void text_block_opens(Entry e) override { text += "<" + name(e) + ">"; }

private:
    static std::string name(Entry e) { return vocabulary::elements[e.element].name; }
};

// Runs a script of operations, one word each, as markwell's actions call
// them:
//   record, level     a record code (a level record's opens a title)
//   +XX               a code of XX whose values differ from those in force
//   =XX               a code of XX that repeats them
//   plain:XX          a code of XX without values
//   -XX               the end code of XX
//   hr                a hard return
//   t                 content
//   /HE, /FO          the end code of a header or footer
//   note, popup       a note or pop-up window opens, with its paragraph
//   /NT, /PW          a note or pop-up window ends
//   ends:XX,YY        the end codes of several elements at once
//   end               the end of the document
class Script {
public:
    NestingModel model;
    TagText tags;
    std::vector<std::string> refused;  // the words that changed nothing

    void run(const std::string& script) {
        std::istringstream words(script);
        for (std::string w; words >> w;) step(w);
    }

private:
    Context context = Context::main_text;

    Entry entry(const std::string& name) const {
        const Entry e = vocabulary::entry_of(name);
        // Paragraph formats come in a set for each text.
        if (vocabulary::elements[e.element].kind == vocabulary::Kind::paragraph_format)
            return {e.element, static_cast<std::uint8_t>(context)};
        return e;
    }
    void complete(bool differ) {
        if (model.code_changes(context, differ, true)) {
            model.open(context, tags);
        } else {
            refused.push_back("=" + std::string(vocabulary::elements[model.top().element].name));
            model.drop();
        }
        if (model.text_block_expected()) model.open_text_block(false, tags);
    }
    void window(const char* name, Context c) {
        model.content(tags);
        model.expect_text_block();
        model.push(vocabulary::entry_of(name));
        context = c;
        model.open(context, tags);
        model.open_text_block(false, tags);
    }
    void window_ended() {
        context = model.highest_position(vocabulary::entry_of("PW")) > 0   ? Context::popup
                  : model.highest_position(vocabulary::entry_of("NT")) > 0 ? Context::note
                                                                           : Context::main_text;
    }
    void step(const std::string& w) {
        if (w == "record" || w == "level") {
            model.record(vocabulary::entry_of(w == "record" ? "RD" : "LEVEL"), tags);
            context = Context::main_text;
            model.open(context, tags);
            model.open_text_block(w == "level", tags);
        } else if (w == "hr") {
            model.hard_return(context, tags);
        } else if (w == "t") {
            model.content(tags);
            tags.text += "t";
        } else if (w == "end") {
            model.end_of_document(tags);
        } else if (w == "note") {
            window("NT", Context::note);
        } else if (w == "popup") {
            window("PW", Context::popup);
        } else if (w == "/HE" || w == "/FO") {
            if (model.end_header_or_footer(entry(w.substr(1)), tags) == vocabulary::HeaderEnd::not_open)
                refused.push_back(w);
        } else if (w == "/NT" || w == "/PW") {
            if (model.end_window(entry(w.substr(1)), tags) == 0) refused.push_back(w);
            window_ended();
        } else if (w.rfind("ends:", 0) == 0) {
            std::vector<Entry> ends;
            std::istringstream names(w.substr(5));
            for (std::string n; std::getline(names, n, ',');) ends.push_back(entry(n));
            model.end_together(ends, tags);
        } else if (w.rfind("plain:", 0) == 0) {
            model.push(entry(w.substr(6)));
            model.open_plain(context, tags);
        } else if (w[0] == '+' || w[0] == '=') {
            model.push(entry(w.substr(1)));
            complete(w[0] == '+');
        } else if (w[0] == '-') {
            if (!model.end(entry(w.substr(1)), tags)) refused.push_back(w);
        } else {
            ADD_FAILURE() << "no such word in a script: " << w;
        }
    }
};

struct Case {
    const char* name;
    const char* script;
    const char* tags;
    const char* refused = "";  // the words that changed nothing, blank-separated
};

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct CaseName {
    std::string operator()(const testing::TestParamInfo<Case>& i) const { return i.param.name; }
};

class TagEvents : public testing::TestWithParam<Case> {};

TEST_P(TagEvents, OfTheScript) {
    Script s;
    s.run(GetParam().script);
    EXPECT_EQ(s.tags.text, GetParam().tags);
    EXPECT_EQ(joined(s.refused), GetParam().refused);
}

// An element ended out of order takes those above it down and opens them
// again, each once; an end code of an element that is not open ends nothing.
const Case out_of_order_end[] = {
    {"below_one", "record +BD +IT t -BD t end", "<RD><PARA><BD><IT>t</IT></BD><IT>t</IT></PARA></RD>"},
    {"below_two", "record +BD +IT +UN t -BD t end",
     "<RD><PARA><BD><IT><UN>t</UN></IT></BD><IT><UN>t</UN></IT></PARA></RD>"},
    {"on_top", "record +BD +IT t -IT t end", "<RD><PARA><BD><IT>t</IT>t</BD></PARA></RD>"},
    {"not_open", "record +BD -IT t end", "<RD><PARA><BD>t</BD></PARA></RD>", "-IT"},
    {"several_at_once", "record +JL +BD +LT +IT t ends:JL,LT t end",
     "<RD><PARA><JL><BD><LT><IT>t</IT></LT></BD></JL><BD><IT>t</IT></BD></PARA></RD>"},
};
INSTANTIATE_TEST_SUITE_P(OutOfOrderEnd, TagEvents, testing::ValuesIn(out_of_order_end),
                         CaseName());

// A hard return closes what is above the paragraph and opens it again
// before the next content, and only there; what ends meanwhile ends where
// the hard return closed it.
const Case hard_return[] = {
    {"reopens_before_content", "record +BD t hr t end",
     "<RD><PARA><BD>t</BD></PARA>\n<PARA><BD>t</BD></PARA></RD>"},
    {"not_before_an_empty_element", "record +BD t hr +JU t end",
     "<RD><PARA><BD>t</BD></PARA>\n<PARA><JU><BD>t</BD></PARA></RD>"},
    {"under_a_new_code", "record +BD t hr +IT t end",
     "<RD><PARA><BD>t</BD></PARA>\n<PARA><BD><IT>t</IT></BD></PARA></RD>"},
    {"ended_where_closed", "record +BD +IT t hr -BD t end",
     "<RD><PARA><BD><IT>t</IT></BD></PARA>\n<PARA><IT>t</IT></PARA></RD>"},
    {"ended_below_what_waits", "record +CS t hr +BD -CS t end",
     "<RD><PARA><CS>t</CS></PARA>\n<PARA><CS><BD></BD></CS><BD>t</BD></PARA></RD>"},
    {"at_the_end_of_the_document", "record +BD t hr end",
     "<RD><PARA><BD>t</BD></PARA>\n<PARA><BD></BD></PARA></RD>"},
    {"two_in_a_row", "record +BD t hr hr t end",
     "<RD><PARA><BD>t</BD></PARA>\n<PARA><BD></BD></PARA>\n<PARA><BD>t</BD></PARA></RD>"},
    {"in_a_title", "level +BD t hr t end", "<LEVEL><TITLE><BD>t</BD></TITLE>\n<PARA><BD>t</BD></PARA>"},
    {"without_a_paragraph", "hr +BD t end", "<BD>t</BD>"},
};
INSTANTIATE_TEST_SUITE_P(HardReturn, TagEvents, testing::ValuesIn(hard_return),
                         CaseName());

// A code of an element that is open takes its place: in the output at once
// in the same paragraph, or, closed by a hard return, with the others
// before the next content.
const Case replacement[] = {
    {"in_the_paragraph", "record +BD +IT t +BD t end",
     "<RD><PARA><BD><IT>t</IT></BD><BD><IT>t</IT></BD></PARA></RD>"},
    {"of_a_closed_instance", "record +BD +IT t hr +BD t end",
     "<RD><PARA><BD><IT>t</IT></BD></PARA>\n<PARA><BD><IT>t</IT></BD></PARA></RD>"},
    {"once_opened_again", "record +CS t hr t +CS t end",
     "<RD><PARA><CS>t</CS></PARA>\n<PARA><CS>t</CS><CS>t</CS></PARA></RD>"},
};
INSTANTIATE_TEST_SUITE_P(Replacement, TagEvents, testing::ValuesIn(replacement),
                         CaseName());

// A header's or footer's end code ends everything open with it, but inside
// a window only what stands above it; one not open ends nothing.
const Case header_footer_end[] = {
    {"ends_everything", "record +BD plain:HE t /HE t", "<RD><PARA><BD><HE>t</HE></BD></PARA></RD>t"},
    {"opens_what_waits_first", "record plain:FO +BD t hr /FO",
     "<RD><PARA><FO><BD>t</BD></FO></PARA>\n<PARA><FO><BD></BD></FO></PARA></RD>"},
    {"inside_a_window", "record popup plain:HE +BD t /HE t end",
     "<RD><PARA><PW><PARA><HE><BD>t</BD></HE>t</PARA></PW></PARA></RD>"},
    {"not_open", "record t /HE t end", "<RD><PARA>tt</PARA></RD>", "/HE"},
};
INSTANTIATE_TEST_SUITE_P(HeaderFooterEnd, TagEvents, testing::ValuesIn(header_footer_end),
                         CaseName());

// A window is a text of its own: an element open around it is not open in
// it. Its end ends what is open inside it, and the link text after a
// pop-up window opens in the text around it.
const Case window_end[] = {
    {"with_its_link_text", "record +CS t popup +BD t /PW +LT t -LT end",
     "<RD><PARA><CS>t<PW><PARA><BD>t</BD></PARA></PW><LT>t</LT></CS></PARA></RD>"},
    {"end_code_around_it_ends_nothing", "record +CS note -CS t /NT t end",
     "<RD><PARA><CS><NT><PARA>t</PARA></NT>t</CS></PARA></RD>", "-CS"},
    {"opens_what_waits_first", "record note +BD t hr /NT t end",
     "<RD><PARA><NT><PARA><BD>t</BD></PARA>\n<PARA><BD></BD></PARA></NT>t</PARA></RD>"},
    {"inner_window_with_it", "record note popup t /NT t end",
     "<RD><PARA><NT><PARA><PW><PARA>t</PARA></PW></PARA></NT>t</PARA></RD>"},
    {"not_open", "record /PW t end", "<RD><PARA>t</PARA></RD>", "/PW"},
};
INSTANTIATE_TEST_SUITE_P(WindowEnd, TagEvents, testing::ValuesIn(window_end),
                         CaseName());

// A record ends everything, windows too, and opens its own text.
const Case record[] = {
    {"ends_everything", "record +BD note +IT t record t end",
     "<RD><PARA><BD><NT><PARA><IT>t</IT></PARA></NT></BD></PARA></RD><RD><PARA>t</PARA></RD>"},
    {"after_a_hard_return", "record +BD t hr record t end",
     "<RD><PARA><BD>t</BD></PARA>\n<PARA><BD></BD></PARA></RD><RD><PARA>t</PARA></RD>"},
    {"level_record_opens_a_title", "level t end", "<LEVEL><TITLE>t</TITLE>"},
};
INSTANTIATE_TEST_SUITE_P(Record, TagEvents, testing::ValuesIn(record),
                         CaseName());

// A code that repeats the values in force is dropped; the values of an
// element open only around a window are not in force in it, and an empty
// element's only in its own text's paragraph.
const Case change_test[] = {
    {"repeat_dropped", "record +BD =BD t end", "<RD><PARA><BD>t</BD></PARA></RD>", "=BD"},
    {"repeat_inside_a_window_of_one_around_it", "record +CS note =CS t end",
     "<RD><PARA><CS><NT><PARA><CS>t</CS></PARA></NT></CS></PARA></RD>"},
    {"empty_element_repeated", "record +JU =JU t end", "<RD><PARA><JU>t</PARA></RD>", "=JU"},
    {"empty_element_after_its_paragraph", "record +GR t hr =GR t end",
     "<RD><PARA><GR>t</PARA>\n<PARA><GR>t</PARA></RD>"},
    {"empty_element_in_another_text", "record +GR note =GR t end",
     "<RD><PARA><GR><NT><PARA><GR>t</PARA></NT></PARA></RD>"},
    {"paragraph_formats_per_text", "record +JU note =JU t end",
     "<RD><PARA><JU><NT><PARA><JU>t</PARA></NT></PARA></RD>"},
};
INSTANTIATE_TEST_SUITE_P(ChangeTest, TagEvents, testing::ValuesIn(change_test),
                         CaseName());

// The model holds 255 open elements: a push beyond them, or a text block
// beyond them, is refused and writes nothing.
TEST(NestingModelLimits, HoldsAFixedNumberOfOpenElements) {
    NestingModel model;
    TagText tags;
    for (int i = 0; i < NestingModel::capacity; ++i) ASSERT_TRUE(model.push(vocabulary::entry_of("BD")));
    EXPECT_TRUE(model.full());
    EXPECT_FALSE(model.push(vocabulary::entry_of("IT")));
    model.expect_text_block();
    EXPECT_FALSE(model.open_text_block(false, tags));
    EXPECT_EQ(model.depth(), NestingModel::capacity);
    EXPECT_EQ(model.push_count(), static_cast<unsigned>(NestingModel::capacity));
    EXPECT_EQ(tags.text, "");
    model.end_all(tags);
    EXPECT_EQ(model.depth(), 0);
    EXPECT_EQ(tags.ended.size(), static_cast<std::size_t>(NestingModel::capacity));
}

// Ends given at once beyond the bound are left open.
TEST(NestingModelLimits, EndsAtOnceAreBounded) {
    Script s;
    s.run("record");
    const char* names[] = {"BC", "BD", "CS", "FC", "FT", "HD", "IT", "PN", "PT", "SO"};
    std::vector<Entry> ends;
    for (const char* n : names) {
        s.run(std::string("+") + n);
        ends.push_back(vocabulary::entry_of(n));
    }
    s.model.end_together(ends, s.tags);
    EXPECT_EQ(s.model.depth(), 2 + 10 - NestingModel::max_ends_at_once);
    EXPECT_EQ(s.model.top(), vocabulary::entry_of("SO"));
}

// A copy is a plain copy: it goes on as the original would, and what it
// does leaves the original as it was. Taken here with elements waiting to
// open again, a window open and empty elements in force.
TEST(NestingModelCopy, GoesOnAsTheOriginal) {
    const std::string before = "record +JU +CS +BD t popup +GR +IT t hr";
    const std::string after = "=GR +IT -BD t /PW +LT t -CS t hr =JU t end";
    Script original;
    original.run(before);
    Script copy = original;
    copy.tags = {};
    copy.refused.clear();
    const std::string so_far = original.tags.text;
    const std::size_t refused_so_far = original.refused.size();
    original.run(after);
    copy.run(after);
    EXPECT_EQ(so_far + copy.tags.text, original.tags.text);
    const std::vector<std::string> refused_after(original.refused.begin() + refused_so_far, original.refused.end());
    EXPECT_EQ(copy.refused, refused_after);

    // A candidate tried on a copy changes nothing in the model it came from.
    Script tried;
    tried.run(before);
    NestingModel candidate = tried.model;
    TagText ignored;
    candidate.end(vocabulary::entry_of("CS"), ignored);
    candidate.end_of_document(ignored);
    EXPECT_EQ(candidate.depth(), 0);
    tried.run(after);
    EXPECT_EQ(tried.tags.text, original.tags.text);
}

}  // namespace
