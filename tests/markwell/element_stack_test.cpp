// The element stack driven directly: out-of-order closing, replacement,
// the hard-return cases, the carried lists and the shared value buffers.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "markwell/element_stack.h"
#include "markwell/run_state.h"

namespace {

using markwell::Context;
using markwell::Element;
using markwell::ElementType;
using markwell::ParagraphFormat;

class ElementStack : public testing::Test {
protected:
    ElementStack() : run(std::make_unique<markwell::RunState>(console())) {
        run->output.open_memory(&out);
        run->errors.open_memory(&err);
    }
    ~ElementStack() override { std::fclose(console_out); }

    scanner::Console console() {
        scanner::Console c;
        console_out = std::tmpfile();
        c.out = console_out;
        c.err = console_out;
        return c;
    }

    ElementType& e(Element which) { return run->elements[which]; }

    // A container pushed and written as a code without parameters.
    void open_plain(Element which) {
        markwell::push_element(*run, e(which));
        e(which).value_count = 0;
        markwell::write_start_tag(*run);
    }
    // A code with parameters, completed as the rules complete it.
    void code(ElementType& element, std::initializer_list<const char*> values) {
        markwell::push_element(*run, element);
        for (const char* v : values) {
            run->stack.pending.assign(v);
            markwell::store_attribute_value(*run);
        }
        if (run->stack.change_count > 0)
            markwell::commit_start_tag(*run);
        else
            markwell::reject_unchanged_start_tag(*run);
    }
    void code(Element which, std::initializer_list<const char*> values) { code(e(which), values); }

    // What was written since the last call.
    std::string written() {
        run->output.flush();
        std::string text = out;
        out.clear();
        return text;
    }
    std::string errors() {
        run->errors.flush();
        return err;
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (int p = 1; p <= run->stack.depth; ++p) names.push_back(run->stack.positions[p]->name());
        return names;
    }

    std::FILE* console_out = nullptr;
    std::string out, err;
    std::unique_ptr<markwell::RunState> run;
};

using Names = std::vector<std::string>;

TEST_F(ElementStack, RepeatedValueInTheSameParagraphIsDropped) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    written();
    code(Element::BD, {"ON"});
    EXPECT_EQ(written(), "");
    EXPECT_EQ(errors(), "Line 1 - starttag BD causes no change to current characteristics. Tag ignored.\n");
    EXPECT_EQ(stack(), (Names{"RD", "PARA", "BD"}));
    EXPECT_EQ(run->error_count, 1);
}

TEST_F(ElementStack, NewValueReplacesTheOpenInstanceAndReopensWhatWasAbove) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    code(Element::IT, {"ON"});
    written();
    code(Element::BD, {"OFF"});
    EXPECT_EQ(written(), "</IT></BD><BD STATE=\"OFF\"><IT STATE=\"ON\">");
    EXPECT_EQ(stack(), (Names{"RD", "PARA", "BD", "IT"}));
}

TEST_F(ElementStack, EndingAnElementBelowOthersClosesAndReopensThem) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    code(Element::BD, {"ON"});
    code(Element::IT, {"ON"});
    written();
    markwell::close_element(*run, e(Element::BD));
    EXPECT_EQ(written(), "</IT></BD><IT STATE=\"ON\">");
    EXPECT_EQ(stack(), (Names{"RD", "PARA", "IT"}));
    EXPECT_EQ(e(Element::BD).value(0).view(), "");
    EXPECT_EQ(e(Element::BD).value_count, 0);
}

TEST_F(ElementStack, EndingAnElementThatIsNotOpenReports) {
    open_plain(Element::RD);
    written();
    markwell::close_element(*run, e(Element::CS));
    EXPECT_EQ(written(), "");
    EXPECT_EQ(errors(), "Line 1 - tried to end element CS when no such element open. Tag ignored.\n");
    EXPECT_EQ(stack(), (Names{"RD"}));
}

TEST_F(ElementStack, HardReturnInATitleDefersTheElementsAboveIt) {
    code(Element::LEVEL, {"Book"});
    markwell::open_text_block(*run);
    code(Element::BD, {"ON"});
    EXPECT_EQ(written(), "<LEVEL NAME=\"Book\"><TITLE><BD STATE=\"ON\">");
    markwell::end_text_block(*run);
    EXPECT_EQ(written(), "</BD></TITLE>\n<PARA>");
    EXPECT_EQ(stack(), (Names{"LEVEL", "PARA", "BD"}));
    EXPECT_TRUE(run->stack.reopen_pending);
    markwell::reopen_deferred_elements(*run);
    EXPECT_EQ(written(), "<BD STATE=\"ON\">");
    EXPECT_FALSE(run->stack.reopen_pending);
}

TEST_F(ElementStack, HardReturnWithNothingAboveTheTitle) {
    code(Element::LEVEL, {"Book"});
    markwell::open_text_block(*run);
    written();
    markwell::end_text_block(*run);
    EXPECT_EQ(written(), "</TITLE>\n<PARA>");
    markwell::reopen_deferred_elements(*run);
    EXPECT_EQ(written(), "");
}

TEST_F(ElementStack, HardReturnWithoutAParagraphReports) {
    markwell::end_text_block(*run);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(errors(), "Line 1 - tried to end PARA or TITLE when no such element open. Tag ignored.\n");
}

TEST_F(ElementStack, CarriedListKeepsEmptyElementValuesUntilTheParagraphEnds) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    ElementType& ju = run->elements.paragraph_format(Context::main_text, ParagraphFormat::JU);
    code(ju, {"C"});
    code(ju, {"L"});
    code(ju, {"L"});
    EXPECT_EQ(written(), "<RD><PARA><JU JUSTYLE=\"C\"><JU JUSTYLE=\"L\">");
    EXPECT_EQ(run->stack.carried[0].count, 1);
    EXPECT_EQ(stack(), (Names{"RD", "PARA"}));
    markwell::end_text_block(*run);
    EXPECT_EQ(run->stack.carried[0].count, 0);
    written();
    code(ju, {"L"});
    EXPECT_EQ(written(), "<JU JUSTYLE=\"L\">");
    EXPECT_EQ(errors(), "Line 1 - starttag JU causes no change to current characteristics. Tag ignored.\n");
}

TEST_F(ElementStack, ClosingEverythingWritesNoEndTagForALevel) {
    open_plain(Element::RD);
    open_plain(Element::PARA);
    written();
    markwell::close_all_elements(*run);
    EXPECT_EQ(written(), "</PARA></RD>");
    code(Element::LEVEL, {"Book"});
    markwell::open_text_block(*run);
    written();
    markwell::close_all_elements(*run);
    EXPECT_EQ(written(), "</TITLE>");
    EXPECT_EQ(run->stack.depth, 0);
}

TEST_F(ElementStack, LevelNameAndRecordLevelShareOneBuffer) {
    code(Element::LEVEL, {"Book"});
    EXPECT_EQ(e(Element::RD).value(0).view(), "Book");
}

TEST_F(ElementStack, ParagraphFormatSetsAreSeparateEntries) {
    auto& main_ap = run->elements.paragraph_format(Context::main_text, ParagraphFormat::AP);
    auto& popup_ap = run->elements.paragraph_format(Context::popup, ParagraphFormat::AP);
    auto& note_ap = run->elements.paragraph_format(Context::note, ParagraphFormat::AP);
    auto& note_ps = run->elements.paragraph_format(Context::note, ParagraphFormat::PS);
    EXPECT_NE(&main_ap, &popup_ap);
    EXPECT_NE(&popup_ap, &note_ap);
    EXPECT_STREQ(note_ap.name(), "AP");
    EXPECT_STREQ(note_ps.name(), "PS");
    EXPECT_STREQ(run->elements.entry(12).name(), "TS");
    EXPECT_STREQ(run->elements.entry(37).name(), "GR");
    EXPECT_STREQ(run->elements.entry(94).name(), "UN");
    EXPECT_TRUE(run->elements.is_field_slot(run->elements.field_slot(30)));
    EXPECT_FALSE(run->elements.is_field_slot(e(Element::FT)));
}

TEST_F(ElementStack, StackHolds255Elements) {
    for (int i = 0; i < markwell::stack_capacity; ++i) markwell::push_element(*run, e(Element::BD));
    EXPECT_THROW(markwell::push_element(*run, e(Element::BD)), scanner::FatalStop);
}

}  // namespace
