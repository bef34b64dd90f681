// The XML recipe: to-xml runs osx with the FLATFILE catalog and writes
// well-formed UTF-8 XML, or fails with osx's errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markwell/document_type.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Tool;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string fixtures = FIXTURE_DIR;

const std::string prologue = std::string(markwell::doctype_line) + "<FLATFILE>\n";

class ToXml : public testing::Test {
protected:
    void SetUp() override {
        osx_ = sgml_testing::find_tool("osx", "opensp");
        if (!osx_) GTEST_SKIP() << osx_.reason;
    }

    RunResult to_xml(const std::vector<std::string>& args) {
        return testing_support::run_program(TO_XML_PATH, args, dir_.path());
    }

    // The XML checker is needed only by the tests that call this.
    void expect_well_formed(const std::string& name) {
        Tool xmllint = sgml_testing::find_tool("xmllint", "libxml2-utils");
        if (!xmllint) GTEST_SKIP() << xmllint.reason;
        RunResult check = testing_support::run_program(xmllint.path, {"--noout", name}, dir_.path());
        EXPECT_EQ(check.exit_status, 0) << check.err;
    }

    Tool osx_;
    ScratchDir dir_;
};

TEST_F(ToXml, WritesEntitiesEmptyElementsAndCommentsAsXml) {
    // A byte of 233 stands as the entity in text, and unchanged in an
    // attribute value; both become the same UTF-8 character.
    dir_.write("in.sgm", prologue +
                             "<RD><PARA>caf&lat233; &lt;&amp; <FD FDNAME=\"Caf\xe9\">x</FD><TB>y<!--note--></PARA>\n"
                             "<PARA><BD STATE=\"ON\">b\n</BD></PARA></RD></FLATFILE>");
    RunResult run = to_xml({"in.sgm", "out.xml"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir_.read("out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<FLATFILE><RD><PARA>caf\xc3\xa9 &lt;&amp; <FD FDNAME=\"Caf\xc3\xa9\">x</FD><TB/>y<!--note--></PARA>\n"
              "<PARA><BD STATE=\"ON\">b</BD></PARA></RD></FLATFILE>\n");
    expect_well_formed("out.xml");
}

// The codes that markwell kept stay processing instructions, their text
// as markwell wrote it, but for the Latin-1 byte.
TEST_F(ToXml, KeepsProcessingInstructions) {
    dir_.write("in.sgm", prologue +
                             "<RD><PARA>a<?FLATFILE KT>b<?FLATFILE SD:\"x&gt;y&amp;\xe9\nz\"><?FLATFILE /XX></PARA>"
                             "</RD></FLATFILE>");
    RunResult run = to_xml({"in.sgm", "out.xml"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir_.read("out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<FLATFILE><RD><PARA>a<?FLATFILE KT?>b<?FLATFILE SD:\"x&gt;y&amp;\xc3\xa9\nz\"?><?FLATFILE /XX?></PARA>"
              "</RD></FLATFILE>\n");
    expect_well_formed("out.xml");
}

TEST_F(ToXml, WholeVocabularyGivesWellFormedXml) {
    RunResult run = to_xml({fixtures + "/every_element.sgm", "out.xml"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // Every byte entity has become a character.
    EXPECT_EQ(dir_.read("out.xml").find("&lat"), std::string::npos);
    expect_well_formed("out.xml");
}

TEST_F(ToXml, WithoutAnOutputFileWritesToStandardOutput) {
    dir_.write("in.sgm", prologue + "<RD><PARA>a</PARA></RD></FLATFILE>");
    RunResult run = to_xml({"in.sgm"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLATFILE><RD><PARA>a</PARA></RD></FLATFILE>\n");
}

TEST_F(ToXml, InvalidDocumentFailsWithTheParsersErrors) {
    dir_.write("in.sgm", prologue + "<RD><PARA><XX>a</XX></PARA></RD></FLATFILE>");
    RunResult run = to_xml({"in.sgm", "out.xml"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("element \"XX\" undefined"), std::string::npos) << run.err;
}

TEST_F(ToXml, AnOutputFileThatIsTheDocumentIsRefusedAndTheDocumentKept) {
    const std::string document = prologue + "<RD><PARA>a</PARA></RD></FLATFILE>";
    dir_.write("in.sgm", document);
    RunResult run = to_xml({"in.sgm", "./in.sgm"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "to-xml: can't write the XML \"./in.sgm\": it is the document \"in.sgm\"\n");
    EXPECT_EQ(dir_.read("in.sgm"), document);
}

TEST_F(ToXml, WrongArgumentsShowTheUsage) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a", "b", "c"}}) {
        RunResult run = to_xml(args);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, "Usage : to-xml [--] infile [outfile]\n");
    }
    RunResult missing = to_xml({"missing.sgm", "x.xml"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err, "to-xml: missing.sgm: no readable document there\n");
    EXPECT_FALSE(dir_.exists("x.xml"));
    for (const char* help : {"--help", "-h"}) {
        RunResult run = to_xml({help, "x.xml"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, "Usage : to-xml [--] infile [outfile]\n");
        EXPECT_FALSE(dir_.exists("x.xml"));
    }
}

// A name that begins with "-" is no option of osx's: refused before --,
// converted after it, and the document it would have named for osx's error
// file is kept.
TEST_F(ToXml, ANameThatBeginsWithAHyphenIsAFileAfterTwoHyphens) {
    const std::string document = prologue + "<RD><PARA>a</PARA></RD></FLATFILE>";
    dir_.write("important.sgm", document);
    dir_.write("-fimportant.sgm", document);
    RunResult run = to_xml({"-fimportant.sgm", "x.xml"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "to-xml: unknown option -fimportant.sgm (a file name that begins with - follows --)\n"
              "Usage : to-xml [--] infile [outfile]\n");
    EXPECT_FALSE(dir_.exists("x.xml"));
    run = to_xml({"--", "-fimportant.sgm", "-x.xml"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir_.read("-x.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLATFILE><RD><PARA>a</PARA></RD></FLATFILE>\n");
    EXPECT_EQ(dir_.read("important.sgm"), document);
}

// osx would read any file a declaration names into the XML: a document
// with an internal subset or another external identifier is refused
// before osx reads it.
TEST_F(ToXml, ADocumentThatNamesOtherFilesIsRefused) {
    dir_.write("secret", "the secret");
    const std::string fpi = "\"-//Quorvane//DTD Folio Views 3.0 Flatfile 301093//EN\"";
    const std::string body = "\n<FLATFILE>\n<RD><PARA>&sec;</PARA></RD></FLATFILE>";
    const std::string documents[] = {
        "<!DOCTYPE FLATFILE PUBLIC " + fpi + " [<!ENTITY sec SYSTEM \"" + dir_.file("secret") + "\">]>" + body,
        "<!DOCTYPE FLATFILE PUBLIC " + fpi + " \"" + dir_.file("secret") + "\">" + body,
        "<!DOCTYPE FLATFILE SYSTEM \"" + dir_.file("secret") + "\">" + body,
        "<!-- a comment first -->" + std::string(markwell::doctype_line) + body,
    };
    for (const std::string& document : documents) {
        dir_.write("in.sgm", document);
        RunResult run = to_xml({"in.sgm", "out.xml"});
        EXPECT_EQ(run.exit_status, 1) << document;
        EXPECT_EQ(run.err, "to-xml: in.sgm: refused: a FLATFILE document begins with <!DOCTYPE FLATFILE PUBLIC " + fpi +
                               ">, with no internal subset and no external entity\n")
            << document;
        EXPECT_FALSE(dir_.exists("out.xml")) << document;
    }
    // Blanks and line ends within the declaration, and keywords in any case,
    // are the declaration still.
    dir_.write("in.sgm", "\n<!doctype  flatfile\r\npublic " + fpi + ">\n<FLATFILE></FLATFILE>");
    RunResult run = to_xml({"in.sgm", "-"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLATFILE></FLATFILE>\n");
}

}  // namespace
