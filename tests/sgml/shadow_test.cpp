// flatwell's shadow of markwell's nesting, held against markwell and
// trimwell themselves: each case is a short run of codes, written as a flat
// file and converted and trimmed in process, and fed to the shadow code by
// code; the tags the shadow predicts, after trimwell's rule, are the tags
// of the trimmed document.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "flatwell/inverse.h"
#include "flatwell/shadow.h"
#include "flatwell/trimmed_tags.h"
#include "tests/markwell/conversion.h"
#include "tests/sgml/trip_in_process.h"
#include "tests/support/cli.h"
#include "vocabulary/elements.h"

namespace {

using flatwell::Code;
using flatwell::CodeValues;
using flatwell::Inverse;
using flatwell::ReadTag;
using flatwell::Shadow;
using flatwell::TrimmedTags;
using vocabulary::Entry;

// The tags as names, "/NAME" for an end tag.
struct TagNames {
    std::vector<std::string> names;
    void start_tag(Entry e) {
        if (e != vocabulary::entry_of("LEVEL")) names.emplace_back(vocabulary::elements[e.element].name);
    }
    void text_block_opens(Entry e) { start_tag(e); }
    void end_tag(Entry e) { names.push_back(std::string("/") + vocabulary::elements[e.element].name); }
    void element_ends(Entry) {}
    void paragraph_break() {}
};

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : " ") + n;
    return all;
}

// The tags of a document after its prologue, by name.
std::string tags_of(const std::string& document) {
    std::vector<std::string> names;
    for (std::size_t at = document.find('<'); at != std::string::npos; at = document.find('<', at + 1)) {
        std::size_t end = at + 1;
        const bool closing = end < document.size() && document[end] == '/';
        if (closing) ++end;
        std::size_t name_end = end;
        while (name_end < document.size() && document[name_end] >= 'A' && document[name_end] <= 'Z') ++name_end;
        const std::string name = document.substr(end, name_end - end);
        // The level nesting is markwell's own, outside the model.
        if (name.empty() || name == "FLATFILE" || name == "LEVEL") continue;
        names.push_back((closing ? "/" : "") + name);
    }
    return joined(names);
}

std::size_t element_of(const std::string& name) { return vocabulary::index_of(name); }

// One step of a case: "t" text; "HR" a hard return; "BD+" and "BD-" an
// on/off format; "CS:a,b" a code with values; "FO" a code without; "/CS"
// the element's end code ("/FO" a footer's end); "RD" a record.
struct Fed {
    std::string flat_file;
    std::string tags;
};

// The instance of `element` open in the current text, the one a code of it
// would open where none is.
Entry open_entry(const Shadow& shadow, std::size_t element) {
    const int p = shadow.model().highest_in_current_text([&](Entry open) { return open.element == element; });
    return p > 0 ? shadow.model().at(p) : shadow.entry_for(element);
}

Fed feed(const std::string& steps) {
    Shadow shadow;
    TrimmedTags<TagNames> trimmed;
    std::string flat;
    std::istringstream in(steps);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    for (std::size_t n = 0; n < all.size(); ++n) {
        const std::string& step = all[n];
        // A group code right after a record code belongs to it.
        const bool before_group = n + 1 < all.size() && all[n + 1].rfind("GR:", 0) == 0;
        if (step == "t") {
            shadow.content(trimmed);
            trimmed.text();
            flat += "x";
        } else if (step == "HR") {
            shadow.hard_return(trimmed);
            flat += "<HR>";
        } else if (step == "RD") {
            shadow.record(vocabulary::entry_of("RD"), false, trimmed, before_group);
            flat += "\n<RD>";
        } else if (step.rfind("RD:", 0) == 0) {
            shadow.record(vocabulary::entry_of("LEVEL"), true, trimmed, before_group);
            flat += "\n<RD:\"" + step.substr(3) + "\">";
        } else if (step.rfind("/FD:", 0) == 0) {
            shadow.end(shadow.field_named(flatwell::print_of_value(step.substr(4))), trimmed);
            flat += "</FD:\"" + step.substr(4) + "\">";
        } else if (step[0] == '/') {
            const std::string name = step.substr(1);
            const vocabulary::Element& e = vocabulary::elements[element_of(name)];
            const Entry entry = open_entry(shadow, element_of(name));
            if (e.kind == vocabulary::Kind::header_footer)
                shadow.end_header_or_footer(entry, trimmed);
            else if (e.kind == vocabulary::Kind::window)
                shadow.end_window(entry, trimmed);
            else
                shadow.end(entry, trimmed);
            flat += e.end_code;
        } else if (step.back() == '+' || step.back() == '-') {
            const std::string name = step.substr(0, step.size() - 1);
            CodeValues v;
            v.add(step.back() == '+' ? "ON" : "OFF");
            shadow.code(shadow.entry_for(element_of(name)), v, trimmed);
            flat += "<" + step + ">";
        } else if (const std::size_t colon = step.find(':'); colon != std::string::npos) {
            const std::string name = step.substr(0, colon);
            CodeValues v;
            std::string code = "<" + name + ":";
            std::istringstream values(step.substr(colon + 1));
            std::string value;
            bool first = true;
            while (std::getline(values, value, ',')) {
                v.add(value);
                code += (first ? "\"" : ",\"") + value + "\"";
                first = false;
            }
            const vocabulary::Element& e = vocabulary::elements[element_of(name)];
            if (e.kind == vocabulary::Kind::link)
                shadow.link(shadow.entry_for(element_of(name)), v, trimmed);
            else if (e.kind == vocabulary::Kind::window)
                {
                CodeValues named;
                named.add("");
                for (int i = 0; i < v.count; ++i) named.prints[named.count++] = v.prints[i];
                shadow.window(shadow.entry_for(element_of(name)), named, trimmed);
            }
            else
                shadow.code(shadow.entry_for(element_of(name)), v, trimmed);
            flat += code + ">";
        } else {
            const vocabulary::Element& e = vocabulary::elements[element_of(step)];
            if (step == "EL")
                shadow.end_link(trimmed);
            else if (step == "LT")
                shadow.link_text(trimmed);
            else if (e.end_form == vocabulary::EndForm::code_again)
                shadow.end(open_entry(shadow, element_of(step)), trimmed);
            else if (e.kind == vocabulary::Kind::window)
                shadow.window(shadow.entry_for(element_of(step)), CodeValues{}, trimmed);
            else
                shadow.plain_code(shadow.entry_for(element_of(step)), trimmed);
            flat += "<" + step + ">";
        }
    }
    shadow.end_of_document(trimmed);
    trimmed.finish();
    return {flat + "\n", joined(trimmed.sink().names)};
}

struct ShadowCase {
    const char* name;
    const char* steps;
    // Why no flat file of the codes read gives the document back, where
    // none does.
    const char* lost = nullptr;
    // The codes the inverse gives where they are not the case's own: a
    // repeat that changes nothing left out, an empty footer given as an
    // empty header, which ends everything alike.
    const char* back = nullptr;
};
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class ShadowPredicts : public testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowPredicts, TheTagsOfTheTrimmedDocument) {
    const Fed fed = feed(GetParam().steps);
    testing_support::ScratchDir dir;
    const testing_support::Pass pass =
        sgml_testing::trip_in_process(fed.flat_file, markwell_test::book_levels, scanner::ScanPath::plain, dir);
    ASSERT_EQ(pass.failures, "");
    SCOPED_TRACE(fed.flat_file);
    EXPECT_EQ(fed.tags, tags_of(pass.trimmed));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ShadowPredicts,
    testing::Values(
        // Out-of-order end: what stands above the ended element closes and
        // opens again.
        ShadowCase{"out_of_order_end", "RD t BD+ t CS:a t BD t /CS t"},
        ShadowCase{"end_below_two", "RD t CS:a t BD+ t IT+ t /CS t"},
        // Hard return: the character-level elements close with the
        // paragraph and open again before the next content.
        ShadowCase{"hard_return_reopens", "RD t BD+ t CS:a t HR t"},
        // The end of the format below ends the style above it and opens it
        // again: before the hard return, where the document ends it, it
        // gives the same tags.
        ShadowCase{"hard_return_then_end", "RD t BD+ t CS:a t HR BD t /CS t", nullptr,
                   "\n<RD>x<BD+>x<CS:\"a\">x<BD><HR>x</CS>x\n"},
        ShadowCase{"two_hard_returns", "RD t BD+ t HR HR t"},
        // Replacement: the same element with other values.
        ShadowCase{"replaced", "RD t CS:a t BD+ t CS:b t"},
        ShadowCase{"replaced_after_hard_return", "RD t CS:a t HR CS:b t"},
        // The change test: a repeat changes nothing and is dropped.
        ShadowCase{"repeat_dropped", "RD t BD+ t BD+ t", nullptr, "\n<RD>x<BD+>xx\n"},
        ShadowCase{"repeat_of_fewer_values", "RD t CS:a,b t CS:a t", nullptr, "\n<RD>x<CS:\"a\">xx\n"},
        ShadowCase{"paragraph_format_repeat", "RD AP:2 t AP:2 t HR AP:2 t", nullptr,
                   "\n<RD><AP:\"2\">xx<HR><AP:\"2\">x\n"},
        // Header and footer ends close everything.
        ShadowCase{"header_end", "RD t HE t BD+ t /HE t"},
        ShadowCase{"footer_trimmed", "RD AP:2 FO /FO AP:2 t", nullptr, "\n<RD><AP:\"2\"><HE></HE><AP:\"2\">x\n"},
        // Windows: a note and a pop-up window with their paragraphs.
        ShadowCase{"note", "RD t BD+ t NT t /NT t"},
        ShadowCase{"note_with_format", "RD t BD+ t NT BD+ t /NT t"},
        // Empty elements, removed by trimwell.
        ShadowCase{"empty_pair_removed", "RD t BD+ BD t", nullptr, "\n<RD>xx\n"},
        // Ended after a hard return, where it opened again empty: its end
        // code goes where the document ends it, before the hard returns.
        ShadowCase{"reopened_then_ended", "RD t BD+ t HR BD HR t", nullptr, "\n<RD>x<BD+>x<BD><HR><HR>x\n"},
        // The shapes that the inference of today's flatwell loses.
        ShadowCase{"style_repeated_after_a_footer", "RD CS:a,b FO t CS:Quote CS:a,b t",
                   "the style between the two, which trimwell took out with what it held, is the only code that "
                   "replaces the open one with the same values; the document no longer holds it"},
        ShadowCase{"format_repeated_after_a_trimmed_footer", "RD AP:2 FO /FO AP:2 t", nullptr,
                   "\n<RD><AP:\"2\"><HE></HE><AP:\"2\">x\n"},
        ShadowCase{"hard_return_in_a_header", "RD HE t HR /HE t"},
        // A format switched off and on again in a footer: the first switch
        // left only an empty pair, which trimwell took out.
        ShadowCase{"format_off_and_on_again_in_a_footer", "RD BD+ IT+ FO AP:1 IT- IT+ t"},
        // A link ended after a hard return closed it, before the next code
        // opens what is left again.
        ShadowCase{"link_ended_after_a_hard_return", "RD HE JL:J,x t HR EL t", nullptr,
                   "\n<RD><HE><JL:\"J\",\"x\">x<EL><HR>x\n"},
        ShadowCase{"hard_return_in_a_header_in_a_title", "RD:Chapter HE t HR /HE t"},
        ShadowCase{"title_then_paragraph", "RD:Chapter t BD+ t HR t"},
        // A group code belongs to the record code before it: the record's
        // text block opens once the group is complete.
        ShadowCase{"group_of_a_level_record", "RD:Chapter GR:g t HR t"},
        ShadowCase{"group_of_a_record", "RD GR:g t"},
        // Fields by their slots; paragraph formats of a note's own set.
        ShadowCase{"note_keeps_its_own_formats", "RD AP:2 t NT AP:2 t /NT AP:2 t", nullptr,
                   "\n<RD><AP:\"2\">x<NT><AP:\"2\">x</NT>x\n"},
        ShadowCase{"end_in_a_note_of_an_outer_element", "RD t CS:a t NT t /CS t /NT t", nullptr,
                   "\n<RD>x<CS:\"a\">x<NT>xx</NT>x\n"},
        // Fields, each in a slot of its own, ended by name.
        ShadowCase{"field", "RD t FD:a t /FD:a t"},
        ShadowCase{"fields_ended_out_of_order", "RD t FD:a t FD:b t /FD:a t /FD:b t"},
        ShadowCase{"field_over_a_hard_return", "RD t FD:a t BD+ t HR t /FD:a t"},
        // A header in a note ends only what stands above it.
        ShadowCase{"header_after_a_hard_return", "RD t BD+ t HR HE t /HE t"},
        ShadowCase{"note_after_a_hard_return", "RD t BD+ t HR NT t /NT t"},
        ShadowCase{"popup_after_a_hard_return", "RD t BD+ t HR PW:S t LT t EL t"},
        ShadowCase{"header_in_a_note", "RD t NT t HE t BD+ t /HE t /NT t"},
        // Links: a link code ends the one before it; the link end, the
        // link opened last; a pop-up window ends at its link text.
        ShadowCase{"link", "RD t JL:a,b t EL t"},
        ShadowCase{"link_after_link", "RD t JL:a,b t JL:c,d t EL t"},
        ShadowCase{"link_around_a_format", "RD t BD+ t JL:a,b t BD t EL t"},
        ShadowCase{"popup_and_its_link_text", "RD t BD+ t PW:S t LT t EL t"},
        ShadowCase{"popup_ends_a_link", "RD t JL:a,b t PW:S t LT t EL t"},
        ShadowCase{"popup_over_a_hard_return", "RD t BD+ t HR PW:S t HR t LT t EL t"},
        ShadowCase{"link_text_ends_a_note", "RD t NT t LT t", nullptr, "\n<RD>x<NT>x</NT>x\n"},
        // Subscript and superscript share their end code, which ends the
        // higher of them: a subscript's end goes before a superscript.
        ShadowCase{"subscript_ended_before_a_superscript", "RD t SB:2 t /SB SP:2 JD:h t"},
        // A group code follows the code it belongs to, here a field's that
        // markwell opened again by itself: the field's end and code stand.
        ShadowCase{"group_after_a_format_ended_below_a_field", "RD PS:B UN+ FD:a t UN PS:B GR:g t", nullptr,
                   "\n<RD><PS:\"B\"><UN+><FD:\"a\">x</FD:\"a\"><UN><FD:\"a\"><GR:\"g\">x\n"}));

// The flat file that the inverse gives for a trimmed document: its tags
// are held until text or the end, and answered with the codes that the
// shadow says give them, or with each tag's own code where none does.
class Inverting {
public:
    std::string flat_file;
    int runs_as_read = 0;

    void read(const std::string& document) {
        std::size_t at = document.find("<FLATFILE>");
        at = at == std::string::npos ? 0 : at + 10;
        while (at < document.size()) {
            const char c = document[at];
            if (c == '<') {
                const std::size_t close = document.find('>', at);
                tag(document.substr(at + 1, close - at - 1));
                at = close + 1;
            } else {
                if (c != '\n' && c != ' ') {
                    resolve(Inverse::Completion::content);
                    shadow_.content(ignored_);
                }
                if (c != '\n') flat_file += c;
                ++at;
            }
        }
        resolve(Inverse::Completion::end_of_document);
        flat_file += "\n";
    }

private:
    struct Ignored {
        void start_tag(Entry) {}
        void text_block_opens(Entry) {}
        void end_tag(Entry) {}
        void element_ends(Entry) {}
        void paragraph_break() {}
    };

    void tag(const std::string& text) {
        ReadTag t;
        const bool end = text[0] == '/';
        std::size_t name_end = end ? 1 : 0;
        while (name_end < text.size() && text[name_end] != ' ') ++name_end;
        const std::string name = text.substr(end ? 1 : 0, name_end - (end ? 1 : 0));
        // A level ends where the level nesting says, not by a code.
        if (name == "FLATFILE" || (end && name == "LEVEL")) return;
        t.kind = end ? ReadTag::Kind::end : ReadTag::Kind::start;
        t.element = static_cast<std::uint8_t>(vocabulary::index_of(name));
        for (std::size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 1)) {
            const std::size_t q2 = text.find('"', q + 1);
            const std::string value = text.substr(q + 1, q2 - q - 1);
            t.values.add(value);
            texts_[t.values.prints[t.values.count - 1]] = value;
            q = q2;
        }
        held_.push_back(t);
    }

    void resolve(Inverse::Completion completion) {
        if (held_.empty()) return;
        std::vector<Code> codes;
        if (inverse_.solve(shadow_, held_, completion)) {
            codes.assign(inverse_.codes().begin(), inverse_.codes().end());
            for (const Code& c : codes) write(c);
        } else {
            ++runs_as_read;
            for (int i = 0; i < static_cast<int>(held_.size()); ++i) write(Inverse::as_read(shadow_, held_, i));
        }
        held_.clear();
    }

    void write(const Code& c) {
        const vocabulary::Element& e = vocabulary::elements[c.entry.element];
        const std::string name = e.name;
        switch (c.kind) {
            case Code::Kind::with_values:
                if (e.kind == vocabulary::Kind::on_off_format) {
                    flat_file += "<" + name + (texts_[c.values.prints[0]] == "ON" ? "+>" : "->");
                } else {
                    flat_file += "<" + name + ":";
                    for (int i = 0; i < c.values.count; ++i)
                        flat_file += (i > 0 ? ",\"" : "\"") + texts_[c.values.prints[i]] + "\"";
                    flat_file += ">";
                }
                break;
            case Code::Kind::plain: flat_file += "<" + name + ">"; break;
            case Code::Kind::window:
                // Its first value is the name markwell gives it.
                flat_file += "<" + name;
                for (int i = 1; i < c.values.count; ++i)
                    flat_file += (i > 1 ? ",\"" : ":\"") + texts_[c.values.prints[i]] + "\"";
                flat_file += ">";
                break;
            case Code::Kind::end:
                if (name == "FD") {
                    flat_file += "</FD:\"" + texts_[shadow_.value(c.entry, 0)] + "\">";
                    break;
                }
                [[fallthrough]];
            case Code::Kind::header_end:
            case Code::Kind::window_end: flat_file += e.end_code; break;
            case Code::Kind::hard_return: flat_file += "<HR>"; break;
            case Code::Kind::link:
                flat_file += "<" + name + ":";
                for (int i = 0; i < c.values.count; ++i)
                    flat_file += (i > 0 ? ",\"" : "\"") + texts_[c.values.prints[i]] + "\"";
                flat_file += ">";
                break;
            case Code::Kind::end_link: flat_file += "<EL>"; break;
            case Code::Kind::link_text: flat_file += "<LT>"; break;
            case Code::Kind::nothing: break;
            case Code::Kind::record:
                flat_file += c.values.count > 0 ? "\n<RD:\"" + texts_[c.values.prints[0]] + "\">" : "\n<RD>";
                break;
        }
        Inverse::feed(shadow_, c, ignored_);
    }

    Shadow shadow_;
    Inverse inverse_;
    Ignored ignored_;
    std::vector<ReadTag> held_;
    std::map<std::uint64_t, std::string> texts_;
};

TEST_P(ShadowPredicts, AndItsInverseGivesTheCodesBack) {
    if (GetParam().lost != nullptr) GTEST_SKIP() << GetParam().lost;
    const Fed fed = feed(GetParam().steps);
    testing_support::ScratchDir dir;
    const testing_support::Pass first =
        sgml_testing::trip_in_process(fed.flat_file, markwell_test::book_levels, scanner::ScanPath::plain, dir);
    ASSERT_EQ(first.failures, "");
    Inverting inverting;
    inverting.read(first.trimmed);
    SCOPED_TRACE(fed.flat_file + " came back as " + inverting.flat_file);
    EXPECT_EQ(inverting.runs_as_read, 0);
    testing_support::ScratchDir again;
    const testing_support::Pass second = sgml_testing::trip_in_process(inverting.flat_file, markwell_test::book_levels,
                                                                      scanner::ScanPath::plain, again);
    EXPECT_EQ(second.trimmed, first.trimmed);
    // The fewest codes that give the document: mostly those it came from.
    EXPECT_EQ(inverting.flat_file, GetParam().back != nullptr ? GetParam().back : fed.flat_file);
}

}  // namespace
