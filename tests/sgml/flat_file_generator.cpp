#include "tests/sgml/flat_file_generator.h"

#include <random>
#include <string_view>

namespace sgml_testing {

const char generated_definition_file[] = "<LN:\"Book\",\"Chapter\",\"Section\">\n";

namespace {

// Records: each closes everything but the levels, which nest by name.
constexpr std::string_view records[] = {
    "\n<RD>", "\n<RD:\"Book\">", "\n<RD:\"Chapter\">", "\n<RD:\"Section\">",
    "\n<RD><GR:Group>", "\n<RD:\"Chapter\"><GR:Group>",
};

constexpr std::string_view words[] = {
    "gull", "tern ", " nests", "on the cliff", "a", "  ", ">", "x,y", "(1)", "\"quoted\"", "caf\xe9",
};

// Everything else: formats and their ends, paragraph formats, links,
// windows, tab stops, tags copied as they stand, comments, paragraph ends,
// and the input that markwell reports and converts all the same.
constexpr std::string_view codes[] = {
    "<BD+>", "<BD->", "<BD>", "<IT+>", "<IT->", "<IT>", "<HD+>", "<HD>", "<SO+>", "<SO>",
    "<UN+>", "<UN->", "<UN>", "<IX+>", "<IX->", "<IX>",
    "<BC:1,2,3,N>", "<BC>", "</BC>", "<FC:4,5,6,Y>", "<FC>", "</FC>", "<FT:Arial,SW,ANSI>", "<FT>",
    "</FT>", "<CS:Quote>", "</CS>", "<PN:page>", "</PN>", "<PT:12>", "<PT:10>", "<PT>", "</PT>",
    "<SB:3>", "<SP:2>", "</SS>",
    "<AP:1>", "<AP:2>", "<BK:mark>", "<BP:3>", "<BR:1,2,3,4,5,6,7,N,8,9,10,11,12,13,14,Y>",
    "<IN:1,2,3>", "<JD:here>", "<JU:CN>", "<JU:LF>", "<LH:1>", "<LS:2>", "<LW:3>",
    "<OB:pic,Bitmap,1,2>", "<PS:Body>", "<PS:Body><GR:Group>", "<PS:\xc9t\xe9>",
    "<JL:Jump,Terns>", "<JL:Jump,\"Part 2\",birds.nfo>", "</JL>", "<EL>", "<EL>",
    "<OL:Object,map,Bitmap,birds.nfo,Z>", "</OL>", "<PL:Run,\"notepad a.txt\">", "</PL>",
    "<QL:Query,\"gull and tern\",Y>", "</QL>",
    "<NT:2,3>", "</NT>", "<PW:Popup,4,5>", "<LT>", "<LT>", "</LT>", "</PW>",
    "<TS:1.5,L,\".\">", "<TS:1,L>", "<TS:2,R,\"-\",3,C,\".\">", "<TB>", "\t", "<PB>",
    "<GA>", "<GD>", "<GF>", "<GI>", "<GM>", "<GP>", "<GQ>", "<GT>",
    "<HE>", "</HE>", "<FO>", "</FO>",
    "<CM>a note to self</CM>", "<CM>two\nlines</CM>", "<CM>a < b & c \xe9</CM>",
    "<<", "&", "<HR>", "<HR>", "<HR>", "<HR>", "<CR>", "\n", "\n ",
    "</FD:Author>", "</FD:\"Place name\">", "</FD:Caf\xe9>", "</FD:Nobody>",
    "<ZZ>", "<bd+>", "</XX>", "</B>", "<AP:1,>", "<JL:\"\">", "<ZZ:1>", "<BD+<IT+>",
};

constexpr std::string_view field_starts[] = {"<FD:Author>", "<FD:\"Place name\">", "<FD:Caf\xe9>"};

// Thirty fields open at once stop markwell; records free them all.
constexpr int field_limit = 25;

// A run of 100 newlines overflows markwell's token buffer.
constexpr int newline_limit = 3;

int trailing_newlines(const std::string& text) {
    int n = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '\n'; ++it) ++n;
    return n;
}

template <std::size_t N>
std::string_view pick(std::mt19937& random, const std::string_view (&from)[N]) {
    return from[random() % N];
}

}  // namespace

std::string generate_flat_file(std::uint32_t seed, int codes_wanted) {
    std::mt19937 random(seed);
    std::string flat_file;
    if (random() % 2 == 0) flat_file += "<DI:\"generated.def\">\n";
    int open_fields = 0;
    for (int i = 0; i < codes_wanted; ++i) {
        const auto kind = static_cast<unsigned>(random() % 100);
        std::string_view piece;
        if (kind < 3) {
            piece = pick(random, records);
            open_fields = 0;
        } else if (kind < 6) {
            if (open_fields == field_limit) continue;
            piece = pick(random, field_starts);
            ++open_fields;
        } else if (kind < 28) {
            piece = pick(random, words);
        } else if (kind < 31) {
            flat_file += static_cast<char>(127 + random() % 129);  // a byte from 127 to 255
            continue;
        } else {
            piece = pick(random, codes);
        }
        if (piece.front() == '\n' && trailing_newlines(flat_file) >= newline_limit) continue;
        flat_file += piece;
    }
    return flat_file;
}

}  // namespace sgml_testing
