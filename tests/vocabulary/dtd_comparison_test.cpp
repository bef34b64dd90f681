// The vocabulary and the DTD describe the same document type: every element
// and attribute of one is in the other, the elements without end tags are
// the DTD's EMPTY ones, and every entity the escapes write is declared.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vocabulary/elements.h"
#include "vocabulary/escapes.h"

namespace {

// The declarations of a DTD that name elements, attributes and entities,
// read as far as this DTD needs: name groups, parameter entities in them,
// and comments between declarations.
struct Dtd {
    std::set<std::string> names;  // "ELEMENT" and "ELEMENT ATTRIBUTE"
    // Also in names; these are the ones whose declaration ends in the word EMPTY.
    std::set<std::string> empty_elements;
    // Bare names, without the "&" and ";" of a reference. Parameter entities are not kept here, as
    // they serve only while reading.
    std::set<std::string> general_entities;
};

// Splits a declaration at blanks, with "(", ")" and "|" as tokens of their own even where no blank
// surrounds them: "(A|B) X" gives "(", "A", "|", "B", ")" and "X".
std::vector<std::string> tokens_of(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // The cast matters for bytes above 127: where char is signed they would be negative, which
        // isspace does not accept.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            // A quoted value stays one token, blanks included, and keeps both quotes; read_dtd
            // strips them where it needs the value.
            tokens.push_back(text.substr(i, end + 1 - i));
            i = end + 1;
        } else if (c == '(' || c == ')' || c == '|') {
            tokens.emplace_back(1, c);
            ++i;
        } else {
            std::size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '(' &&
                   text[end] != ')' && text[end] != '|')
                ++end;
            tokens.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return tokens;
}

Dtd read_dtd(const std::string& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // An EXPECT, since ASSERT can't be used in a function that returns a value. An unreadable file
    // gives an empty Dtd, which the size check in the first test then stops at.
    EXPECT_FALSE(text.empty()) << path;

    // Filled as the declarations go by, so a parameter entity has to be declared before the group
    // that uses it, as in a DTD itself.
    std::map<std::string, std::string> parameter_entities;
    // A name group, or one name, with its parameter entities expanded.
    auto names_in = [&](const std::string& group) {
        std::vector<std::string> names;
        // Texts still to be split. The value of an entity goes back on this list, so references
        // inside values are expanded too. Names may come out in another order than written, which
        // is harmless as they end up in sets.
        std::vector<std::string> pending = {group};
        while (!pending.empty()) {
            const std::string part = pending.back();
            pending.pop_back();
            for (const std::string& token : tokens_of(part)) {
                if (token == "(" || token == ")" || token == "|") continue;
                if (token.front() == '%') {
                    // Drops the "%" and the ";" around the name: "%abc;" has 5 characters, and the
                    // 3 from position 1 are "abc".
                    const std::string name = token.substr(1, token.size() - 2);
                    EXPECT_TRUE(parameter_entities.count(name)) << token;
                    pending.push_back(parameter_entities[name]);
                } else {
                    names.push_back(token);
                }
            }
        }
        return names;
    };

    Dtd dtd;
    // The loop has no step of its own: each pass moves at beyond the comment or declaration it has
    // read.
    for (std::size_t at = text.find("<!"); at != std::string::npos; at = text.find("<!", at)) {
        // Comments are skipped whole, before any ">" is looked for, because their text may contain
        // "<!" or ">" that belongs to no declaration.
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at) + 3;
            continue;
        }
        const std::size_t end = text.find('>', at);
        // The text between "<!" and ">", so the first token is the keyword.
        const std::vector<std::string> tokens = tokens_of(text.substr(at + 2, end - at - 2));
        at = end + 1;
        // The element or attribute list's subject: a name or a group.
        auto subject = [&](std::size_t& i) {
            // Takes i by reference and leaves it on the token after the name or group, where the
            // attributes of an ATTLIST begin. The group is put together again with blanks so that
            // names_in can split it.
            std::string group = tokens[i++];
            if (group == "(") {
                while (tokens[i] != ")") group += " " + tokens[i++];
                group += " " + tokens[i++];
            }
            return names_in(group);
        };
        // Tested before the general entities, which start with the same keyword; otherwise "%"
        // would be recorded as an entity's name.
        if (tokens[0] == "ENTITY" && tokens[1] == "%") {
            parameter_entities[tokens[2]] = tokens[3].substr(1, tokens[3].size() - 2);
        } else if (tokens[0] == "ENTITY") {
            dtd.general_entities.insert(tokens[1]);
        } else if (tokens[0] == "ELEMENT") {
            std::size_t i = 1;
            const std::vector<std::string> elements = subject(i);
            // Only the last token is looked at, so anything between the name and the content model
            // makes no difference.
            const bool empty = tokens.back() == "EMPTY";
            for (const std::string& e : elements) {
                dtd.names.insert(e);
                if (empty) dtd.empty_elements.insert(e);
            }
        } else if (tokens[0] == "ATTLIST") {
            std::size_t i = 1;
            const std::vector<std::string> elements = subject(i);
            // name, declared value, default value
            for (; i + 2 < tokens.size(); i += 3)
                for (const std::string& e : elements) dtd.names.insert(e + " " + tokens[i]);
        } else {
            // Reports a kind of declaration this reader does not know instead of passing over it,
            // so that a change to the DTD can't slip out of the comparison.
            ADD_FAILURE() << "declaration not read: " << tokens[0];
        }
    }
    return dtd;
}

// Builds the same strings as read_dtd, an element alone or element, one blank and attribute, so
// that the two sets can be compared directly.
std::set<std::string> vocabulary_names() {
    std::set<std::string> names;
    for (const vocabulary::Element& e : vocabulary::elements) {
        names.insert(e.name);
        for (const vocabulary::Attribute& a : e.attributes) names.insert(std::string(e.name) + " " + a.name);
    }
    return names;
}

// Returns text rather than a bool, so a failed comparison with "" prints the names: have {A} and
// wanted {A, B} give " [B]". It looks one way only, so equality takes two calls with the arguments
// swapped.
std::string missing_from(const std::set<std::string>& have, const std::set<std::string>& wanted) {
    std::string missing;
    for (const std::string& name : wanted)
        if (have.count(name) == 0) missing += " [" + name + "]";
    return missing;
}

class VocabularyAndDtd : public testing::Test {
protected:
    // Reads the DTD once for all tests of the suite, which only read it through dtd().
    static void SetUpTestSuite() { dtd_ = new Dtd(read_dtd(DTD_PATH)); }
    static void TearDownTestSuite() { delete dtd_; }
    static const Dtd& dtd() { return *dtd_; }

private:
    static const Dtd* dtd_;
};
const Dtd* VocabularyAndDtd::dtd_ = nullptr;

TEST_F(VocabularyAndDtd, NameTheSameElementsAndAttributes) {
    ASSERT_GT(dtd().names.size(), 60u);  // the reading found the declarations
    const std::set<std::string> names = vocabulary_names();
    EXPECT_EQ(missing_from(names, dtd().names), "") << "declared in the DTD, not in the vocabulary";
    EXPECT_EQ(missing_from(dtd().names, names), "") << "in the vocabulary, not declared in the DTD";
}

TEST_F(VocabularyAndDtd, AgreeWhichElementsHaveNoEndTag) {
    std::set<std::string> without_end_tag;
    for (const vocabulary::Element& e : vocabulary::elements)
        if (!vocabulary::has_end_tag(e.kind)) without_end_tag.insert(e.name);
    // Compares whole sets, so an element that is EMPTY on one side only fails the test in either
    // direction.
    EXPECT_EQ(without_end_tag, dtd().empty_elements);
}

TEST_F(VocabularyAndDtd, DeclareEveryEntityTheEscapesWrite) {
    // Cuts the "&" and ";" off a reference: "&gt;" gives "gt", the form in which general_entities
    // holds it.
    auto entity_of = [](std::string_view reference) {
        return std::string(reference.substr(1, reference.size() - 2));
    };
    std::set<std::string> written = {entity_of(vocabulary::ampersand.document),
                                     entity_of(vocabulary::less_than.document)};
    // One entity for each byte up to 255, named by the opening text without its "&" and the byte's
    // decimal number. The counter is an int, since an 8-bit one could never pass 255 to end the
    // loop.
    for (int byte = vocabulary::first_byte_entity; byte <= 255; ++byte)
        written.insert(std::string(vocabulary::byte_entity_open.substr(1)) + std::to_string(byte));
    EXPECT_EQ(missing_from(dtd().general_entities, written), "");
    // "&gt;" stands only in processing instructions, which no parser
    // expands; the DTD declares it nowhere.
    EXPECT_EQ(dtd().general_entities.count(entity_of(vocabulary::greater_than.document)), 0u);
}

}  // namespace
