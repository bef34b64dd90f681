// The FLATFILE DTD and its catalog as OpenSP's parser reads them: a document
// that uses every element and attribute validates, and one that steps
// outside the vocabulary does not.
#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>

#include "markwell/document_type.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/sgml/vocabulary.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::explain;
using sgml_testing::Tool;
using sgml_testing::validate;
using sgml_testing::Validation;
using testing_support::ScratchDir;

const std::string catalog = CATALOG_PATH;
const std::string fixtures = FIXTURE_DIR;

// A std::string, so the tests can build whole documents from it with +.
const std::string prologue(markwell::doctype_line);

// Gives "" when `used` holds all of `wanted`; names found only in `used` are ignored. With BD used
// and BD and IT wanted, the result is " [IT]", so a failed comparison with "" names what is
// absent.
std::string missing_from(const std::set<std::string>& used, const std::set<std::string>& wanted) {
    std::string missing;
    for (const std::string& name : wanted)
        if (used.count(name) == 0) missing += " [" + name + "]";
    return missing;
}

class Dtd : public testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests can use onsgmls_ without
    // checking it again.
    void SetUp() override {
        onsgmls_ = sgml_testing::find_tool("onsgmls", "opensp");
        if (!onsgmls_) GTEST_SKIP() << onsgmls_.reason;
    }

    // Each call overwrites the same doc.sgm in the scratch directory.
    Validation validate_text(const std::string& document) {
        dir_.write("doc.sgm", document);
        return validate(onsgmls_, catalog, dir_.file("doc.sgm"));
    }

    Tool onsgmls_;
    ScratchDir dir_;
};

TEST_F(Dtd, AcceptsEveryElementAndAttribute) {
    const std::string path = fixtures + "/every_element.sgm";
    Validation result = validate(onsgmls_, catalog, path);
    // Fatal, since the vocabulary below is taken from the parser's output for this same run.
    ASSERT_TRUE(result.valid()) << explain(result, path);
    // The fixture must really use the whole vocabulary for this to mean
    // anything.
    EXPECT_EQ(missing_from(sgml_testing::vocabulary_used(result.esis), sgml_testing::flatfile_names()), "");
}

TEST_F(Dtd, DocumentTypeNameFindsTheDtdWithoutAPublicIdentifier) {
    // SYSTEM with no identifier after it leaves only the name FLATFILE to look the DTD up by, so
    // the shared prologue is not used here.
    Validation result = validate_text("<!DOCTYPE FLATFILE SYSTEM>\n<FLATFILE><RD><PARA>a</PARA></RD></FLATFILE>");
    EXPECT_TRUE(result.valid()) << result.messages;
}

TEST_F(Dtd, AcceptsTheBytesFrom127To255WhereverMarkwellWritesThem) {
    // As entities in text; unchanged in attribute values and comments.
    std::string entities, bytes;
    // The counter is an int because an 8-bit one could not pass 255 to end the loop. Byte 233 adds
    // "&lat233;" to one string and the single byte 0xE9 to the other.
    for (int byte = 127; byte <= 255; ++byte) {
        entities += "&lat" + std::to_string(byte) + ";";
        bytes += static_cast<char>(byte);
    }
    // No byte from 127 up is a quote or a hyphen, so the raw bytes cannot end the attribute value
    // or the comment early.
    Validation result = validate_text(prologue + "<FLATFILE><RD><PARA>" + entities + "<FD FDNAME=\"" + bytes +
                                      "\">x</FD><!--" + bytes + "--></PARA></RD></FLATFILE>");
    EXPECT_TRUE(result.valid()) << result.messages;
}

struct Rejected {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    const char* body;     // between <FLATFILE> and </FLATFILE>
    const char* message;  // part of what onsgmls reports
};
// GoogleTest finds this by argument type and shows the case by name; otherwise it would dump the
// struct's bytes.
void PrintTo(const Rejected& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time beside the one from Dtd.
class DtdRejects : public Dtd, public testing::WithParamInterface<Rejected> {};

TEST_P(DtdRejects, DocumentOutsideTheVocabulary) {
    const Rejected& c = GetParam();
    Validation result = validate_text(prologue + "<FLATFILE>" + c.body + "</FLATFILE>");
    EXPECT_FALSE(result.valid());
    // Ties the rejection to the intended error, as any other error would also make the document
    // invalid.
    EXPECT_NE(result.messages.find(c.message), std::string::npos) << result.messages;
}

// The entity cases, 126 and 256, sit just outside the accepted range of 127 to 255. TB is closed
// as soon as it opens, so the error falls on its end tag and not on the text before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DtdRejects,
    testing::Values(
        Rejected{"UnknownElement", "<RD><PARA><XX>a</XX></PARA></RD>", "element \"XX\" undefined"},
        Rejected{"UnknownAttribute", "<RD><PARA><BD STAT=\"ON\">a</BD></PARA></RD>",
                 "there is no attribute \"STAT\""},
        // NAME belongs to LEVEL.
        Rejected{"AttributeOfAnotherElement", "<RD NAME=\"Book\"><PARA>a</PARA></RD>",
                 "there is no attribute \"NAME\""},
        Rejected{"ContentInAnEmptyElement", "<RD><PARA><TB>a</TB></PARA></RD>",
                 "end tag for element \"TB\" which is not open"},
        Rejected{"EndTagOfAnElementNotOpen", "<RD><PARA>a</BD></PARA></RD>",
                 "end tag for element \"BD\" which is not open"},
        Rejected{"EntityBelowTheByteRange", "<RD><PARA>&lat126;</PARA></RD>",
                 "general entity \"lat126\" not defined"},
        Rejected{"EntityAboveTheByteRange", "<RD><PARA>&lat256;</PARA></RD>",
                 "general entity \"lat256\" not defined"}),
    [](const testing::TestParamInfo<Rejected>& c) { return std::string(c.param.name); });

}  // namespace
