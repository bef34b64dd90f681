// A flat file made on Windows, through markwell and to-xml: the bytes 128 to
// 159 of its ANSI code page are the characters of Windows-1252 in the XML,
// whether markwell wrote them as entities or copied them unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Tool;
using testing_support::RunResult;
using testing_support::ScratchDir;

// The character of each byte 128 to 159 in Windows-1252; the five bytes that
// it leaves unassigned keep the C1 control character of the same number.
constexpr char32_t windows_1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Every byte 128 to 159, then three of ISO 8859-1, which Windows-1252 shares.
std::string infobase_bytes() {
    std::string bytes;
    for (int byte = 0x80; byte <= 0x9F; ++byte) bytes += static_cast<char>(byte);
    return bytes + "\xa0\xe9\xff";
}

std::string expected_characters() {
    std::string characters;
    for (char32_t c : windows_1252) characters += utf8(c);
    return characters + utf8(0xA0) + utf8(0xE9) + utf8(0xFF);
}

class MarkwellXml : public testing::Test {
protected:
    void SetUp() override {
        Tool osx = sgml_testing::find_tool("osx", "opensp");
        if (!osx) GTEST_SKIP() << osx.reason;
        xmllint_ = sgml_testing::find_tool("xmllint", "libxml2-utils");
        if (!xmllint_) GTEST_SKIP() << xmllint_.reason;
    }

    // What an XML parser reads at `xpath` in out.xml.
    std::string xml_string(const std::string& xpath) {
        RunResult run =
            testing_support::run_program(xmllint_.path, {"--xpath", "string(" + xpath + ")", "out.xml"}, dir_.path());
        EXPECT_EQ(run.exit_status, 0) << xpath << ": " << run.err;
        if (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
        return run.out;
    }

    Tool xmllint_;
    ScratchDir dir_;
};

TEST_F(MarkwellXml, BytesOfTheWindowsCodePageBecomeItsCharacters) {
    // In running text markwell writes &lat128; and so on; in a parameter
    // value and a comment it copies the bytes unchanged.
    const std::string bytes = infobase_bytes();
    dir_.write("in.def", "<LN:\"Book\">\n");
    dir_.write("in.fff", "<RD>a<BD+>" + bytes + "<BD> <CS:" + bytes + ">b</CS><CM>" + bytes + "</CM>\n");
    RunResult marked =
        testing_support::run_program(MARKWELL_PATH, {"-s", "in.def", "in.fff", "out.sgm", "out.err"}, dir_.path());
    ASSERT_EQ(marked.exit_status, 0) << marked.out << marked.err;
    ASSERT_NE(dir_.read("out.sgm").find("&lat147;"), std::string::npos);

    RunResult xml = testing_support::run_program(TO_XML_PATH, {"out.sgm", "out.xml"}, dir_.path());
    ASSERT_EQ(xml.exit_status, 0) << xml.err;
    RunResult check = testing_support::run_program(xmllint_.path, {"--noout", "out.xml"}, dir_.path());
    EXPECT_EQ(check.exit_status, 0) << check.err;

    const std::string characters = expected_characters();
    EXPECT_EQ(xml_string("//BD"), characters) << "in text";
    EXPECT_EQ(xml_string("//CS/@CSSTYLE"), characters) << "in an attribute value";
    EXPECT_EQ(xml_string("//comment()"), characters) << "in a comment";
}

}  // namespace
