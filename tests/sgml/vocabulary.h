// Every element of the FLATFILE document type with the attributes that
// markwell can give it: the kind-1 paragraph formats and the group name,
// the containers, and the tags written as they stand in the flat file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sgml_testing {

inline const std::map<std::string, std::vector<std::string>>& flatfile_vocabulary() {
    static const std::map<std::string, std::vector<std::string>> vocabulary = {
        {"FLATFILE", {}},
        {"LEVEL", {"NAME"}},
        {"RD", {"LEVEL"}},
        {"TITLE", {}},
        {"PARA", {}},
        {"HE", {}},
        {"FO", {}},
        {"AP", {"APVALUE"}},
        {"BK", {"BKNAME"}},
        {"BP", {"BPVALUE"}},
        {"BR", {"LLW", "TLW", "RLW", "BLW", "LRED", "LGREEN", "LBLUE", "LDEFAULT", "LIS", "TIS", "RIS",
                "BIS", "FRED", "FGREEN", "FBLUE", "FDEFAULT"}},
        {"IN", {"LEFT", "RIGHT", "FIRST"}},
        {"JD", {"DESTIN"}},
        {"JU", {"JUSTYLE"}},
        {"LH", {"LEADING"}},
        {"LS", {"SPACING"}},
        {"LW", {"WIDTH"}},
        {"OB", {"OBNAME", "OBCLASS", "OBWIDTH", "OBHEIGHT", "LLW", "TLW", "RLW", "BLW", "RED", "GREEN",
                "BLUE", "DEFAULT", "LIS", "TIS", "RIS", "BIS", "FRED", "FGREEN", "FBLUE", "FDEFAULT"}},
        {"PS", {"PSNAME"}},
        {"GR", {"GRNAME"}},
        {"BC", {"RED", "GREEN", "BLUE", "DEFAULT"}},
        {"FC", {"RED", "GREEN", "BLUE", "DEFAULT"}},
        {"BD", {"STATE"}},
        {"HD", {"STATE"}},
        {"IT", {"STATE"}},
        {"SO", {"STATE"}},
        {"UN", {"STATE"}},
        {"IX", {"IXTERM"}},
        {"CS", {"CSSTYLE"}},
        {"FD", {"FDNAME"}},
        {"FT", {"FTNAME", "FTFAMILY", "CHSET"}},
        {"PN", {"PNNAME"}},
        {"PT", {"PTSIZE"}},
        {"SB", {"OFFSET"}},
        {"SP", {"OFFSET"}},
        {"JL", {"JLSTYLE", "JLDESTIN", "INFOBASE"}},
        {"OL", {"OLSTYLE", "OLNAME", "OLCLASS", "INFOBASE", "OLOPTS"}},
        {"PL", {"PLSTYLE", "COMMAND"}},
        {"QL", {"QLSTYLE", "QUERY", "RWHITS", "INFOBASE"}},
        {"LT", {"REF"}},
        {"NT", {"NTID", "NTWIDTH", "NTHEIGHT"}},
        {"PW", {"PWID", "PWSTYLE", "PWWIDTH", "PWHEIGHT"}},
        {"DI", {"DEFFILE"}},
        {"TB", {}},
        {"PB", {}},
        {"GA", {}},
        {"GD", {}},
        {"GF", {}},
        {"GI", {}},
        {"GM", {}},
        {"GP", {}},
        {"GQ", {}},
        {"GT", {}},
        {"TSGROUP", {}},
        {"TS", {"TSLOC", "TSJUST", "TSLEADER"}},
    };
    return vocabulary;
}

// What the codes of later exports add: the record ID and custom-heading
// flag of the records, the custom heading, the level given inside a
// record, the version and the infobase information.
inline const std::map<std::string, std::vector<std::string>>& later_export_vocabulary() {
    static const std::map<std::string, std::vector<std::string>> vocabulary = {
        {"LEVEL", {"RECID", "HEADING"}},
        {"RD", {"RECID", "HEADING"}},
        {"BH", {}},
        {"LV", {"LVNAME"}},
        {"VI", {"VIPRODUCT", "VIFILE", "VIVERSION"}},
        {"TT", {"TTTEXT"}},
        {"RE", {"RETEXT"}},
        {"AU", {}},
        {"AS", {}},
        {"SU", {}},
        {"RM", {}},
    };
    return vocabulary;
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
