// Fields over the element stack alone, and tab stops over an output alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markwell/element_table.h"
#include "markwell/fields_tab_stops_formats.h"
#include "scanner/run.h"
#include "tests/markwell/stack_parts.h"

namespace {

using markwell::Element;
using Names = std::vector<std::string>;

class Fields : public markwell_test::StackParts {
protected:
    void named_field(const std::string& name) {
        markwell::open_field(stack);
        stack.pending.assign(name);
        stack.store_attribute_value();
        stack.commit_start_tag(markwell::Context::main_text);
    }
};

// Fields overlap: ending one takes the fields opened after it down and
// opens them again, and its slot is free for the next field.
TEST_F(Fields, EndingAFieldBelowOthersReopensThemAndFreesItsSlot) {
    open_plain(Element::RD);
    named_field("A");
    named_field("B");
    written();
    markwell::end_field_by_name(stack, "A");
    EXPECT_EQ(written(), "</FD></FD><FD FDNAME=\"B\">");
    named_field("C");
    EXPECT_EQ(stack.top(), &table.field_slot(1));
    markwell::end_field_by_name(stack, "A");
    EXPECT_EQ(reported(), "Line 1 - tried to end field \"A\" when field not open. Tag ignored.\n");
}

TEST_F(Fields, ThirtyFieldsAreOpenAtMost) {
    open_plain(Element::RD);
    for (int i = 1; i <= markwell::field_slot_count; ++i) named_field("F" + std::to_string(i));
    line_number = 4294967296;
    EXPECT_THROW(markwell::open_field(stack), scanner::FatalStop);
    EXPECT_EQ(on_console(), "\nFatal Error - Out of memory. No space for field name on line 4294967296\n");
}

class TabStops : public testing::Test {
protected:
    TabStops() { output.open_memory(&out); }
    std::string written() {
        output.flush();
        return out;
    }

    std::string out;
    scanner::OutputFile output;
    markwell::TabStops tab_stops{output};
};

// <TS:1,,x&"#y"> with its last triple cut short: empty parameters keep
// their places, and an "&" before a quoted part that starts a reference is
// escaped.
TEST_F(TabStops, TriplesAreCompletedAndQuotedPartsJoin) {
    tab_stops.open();
    tab_stops.write_attribute("1");
    tab_stops.end_parameter();
    tab_stops.end_parameter();
    tab_stops.write_attribute("x&");
    tab_stops.quote();
    tab_stops.write_attribute("#y");
    tab_stops.quote();
    tab_stops.end_parameter();
    tab_stops.write_attribute("2");
    tab_stops.close();
    EXPECT_EQ(written(),
              "<TSGROUP><TS TSLOC=\"1\" TSJUST=\"\" TSLEADER=\"x&amp;#y\">"
              "<TS TSLOC=\"2\" TSJUST=\"\" TSLEADER=\"\"></TSGROUP>");
}

}  // namespace
