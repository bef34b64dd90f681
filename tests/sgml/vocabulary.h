// The vocabulary of the FLATFILE document type, in the form the tests of
// documents compare with what a parser reports.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "vocabulary/elements.h"

namespace sgml_testing {

// The vocabulary of the 3.0 flat file: every element and attribute but
// those of later exports.
inline const std::map<std::string, std::vector<std::string>>& flatfile_vocabulary() {
    static const std::map<std::string, std::vector<std::string>> names = [] {
        std::map<std::string, std::vector<std::string>> m;
        for (const vocabulary::Element& e : vocabulary::elements) {
            if (e.later_export) continue;
            std::vector<std::string>& attributes = m[e.name];
            for (const vocabulary::Attribute& a : e.attributes)
                if (!vocabulary::later_export_attribute(e, a)) attributes.emplace_back(a.name);
        }
        return m;
    }();
    return names;
}

// What the codes of later exports add: the record ID and custom-heading
// flag of the records, the custom heading, the level given inside a
// record, the version and the infobase information.
inline const std::map<std::string, std::vector<std::string>>& later_export_vocabulary() {
    static const std::map<std::string, std::vector<std::string>> names = [] {
        std::map<std::string, std::vector<std::string>> m;
        for (const vocabulary::Element& e : vocabulary::elements) {
            std::vector<std::string> attributes;
            for (const vocabulary::Attribute& a : e.attributes)
                if (vocabulary::later_export_attribute(e, a)) attributes.emplace_back(a.name);
            if (e.later_export || !attributes.empty()) m[e.name] = attributes;
        }
        return m;
    }();
    return names;
}

// A vocabulary in the form of `vocabulary_used`: every element name, and
// "ELEMENT ATTRIBUTE" for each of its attributes.
inline std::set<std::string> names_of(const std::map<std::string, std::vector<std::string>>& vocabulary) {
    std::set<std::string> names;
    for (const auto& [element, attributes] : vocabulary) {
        names.insert(element);
        for (const std::string& attribute : attributes) names.insert(element + " " + attribute);
    }
    return names;
}

inline std::set<std::string> flatfile_names() { return names_of(flatfile_vocabulary()); }
inline std::set<std::string> later_export_names() { return names_of(later_export_vocabulary()); }

}  // namespace sgml_testing
