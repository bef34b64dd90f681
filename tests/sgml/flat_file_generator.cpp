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
    // A level record without title text, directly followed by a deeper one.
    "\n<RD:\"Book\">\n<RD:\"Chapter\">", "\n<RD:\"Chapter\">\n<RD:\"Section\">t",
};

constexpr std::string_view words[] = {
    "gull", "tern ", " nests", "on the cliff", "a", "  ", ">", "x,y", "(1)", "\"quoted\"", "caf\xe9",
    "cr\xe8me br\xfb" "l\xe9" "e", "R&D", "a -- b", "x:y", "]",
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
    // Values that need quotes or escaping on the way back.
    "<JL:Jump,\"a,b\">", "<JL:Jump,\"x:y z\">", "<JL:Jump,\"a>b\">", "<JL:\"AT&T\",\"Q&A\">",
    "<QL:Query,\"a<b\",Y>", "<QL:Query,\"gull & tern\",Y>", "<PS:\"R&D\">", "<CS:\"a,b\">",
    "<OL:Object,map,Bitmap,birds.nfo,Z>", "</OL>", "<PL:Run,\"notepad a.txt\">", "</PL>",
    "<QL:Query,\"gull and tern\",Y>", "</QL>",
    "<NT:2,3>", "<NT>", "</NT>", "<PW:Popup,4,5>", "<PW>", "<LT>", "<LT>", "</LT>", "</PW>",
    "<TB>", "\t", "<PB>",
    "<GA>", "<GD>", "<GF>", "<GI>", "<GM>", "<GP>", "<GQ>", "<GT>",
    "<HE>", "</HE>", "<FO>", "</FO>",
    "<CM>a note to self</CM>", "<CM>two\nlines</CM>", "<CM>a < b & c \xe9</CM>",
    "<CM>x--y - z---</CM>", "<CM>-</CM>", "<CM>see 3 -- revised</CM>",
    "<<", "&", "<HR>", "<HR>", "<HR>", "<HR>", "<CR>", "\n", "\n ",
    "</FD:Author>", "</FD:\"Place name\">", "</FD:Caf\xe9>", "</FD:Nobody>",
    "<AP:1,>", "<JL:\"\">",
};

// Codes that markwell does not know, as later exports hold them: it keeps
// them as processing instructions, and they come back as they stood. With
// them, the input that is no code at all.
constexpr std::string_view unknown_codes[] = {
    "<PX:\"Notes\",\"50_1\">", "<PX:\"Glossary\",\"prov-1\">", "<ZT>", "<ZN>",
    "<ZD:\"Grey 10%\",0,0,0>", "<ZD:1>", "</ZD>", "<ZC+>", "<ZC>", "<ZO+>", "<ZO>", "<ZH+>", "<ZH>",
    "<UX:2>", "<ZQ:1,\"x,y\">", "<KX:\"a>b\",\"Caf\xe9, \xfc" "ber\">", "<ZZ>", "<bd+>", "</XX>", "</B>",
    "<BDX>", "<ZD:1,\"<\",2<BD+>", "<3>", "<BD+<IT+>",
};

// Unknown codes in the places that later exports put them: named pop-up
// links with their link end, and codes inside fields, links, notes,
// pop-up windows and headers, and right after a hard return.
constexpr std::string_view unknown_in_place[] = {
    "<PX:\"Notes\",\"50_1\">50_1<EL>", "<PX:\"Glossary\",\"a,b>c\">note<EL>.",
    "<FD:Author>a<ZT>b</FD:Author>", "<JL:Jump,x>a<ZC+>b<ZC>c<EL>", "<NT:1,2>n<ZN>m</NT>",
    "<PW:S,1,2>p<ZH+>q<ZH><LT>l<EL>", "<HE>h<ZT>i</HE>", "<HR><ZN>", "<BD+>a<HR><ZD:1>b",
};

// Formatting that overlaps links, fields, windows and headers.
constexpr std::string_view overlaps[] = {
    "<BD+>a<JL:Jump,x>b<BD>c<EL>", "<IT+>a<PW:S,1,2>p<LT>l<IT>m<EL>", "<UN+><FD:Author>a<UN>b</FD:Author>",
    "<BD+>b<HE>h</HE>c", "<IT+>i\n<FO>f</FO>j", "<SB:2>a<SP:1>b<HR>c</SS></SS>", "<BD+>b<NT:1,2>n<BD>m</NT>",
    "<PW:S,1,2>p<LT>l<HR>m<EL>", "<BD+>b<PW:S,1,2>p<LT>l<BD>m<EL>",
};

// The codes of later exports: records with IDs, levels and custom-heading
// flags in each form, an ID that is none, the custom heading, the level
// given inside a record, the version and the infobase information.
constexpr std::string_view later_records[] = {
    "\n<RD,ID:1A>", "\n<RD,ID:2B:Book>", "\n<RD,ID:3C:\"Chapter\",CH>", "\n<RD:Section,CH>", "\n<RD,CH>",
    "\n<RD,ID:4D,CH><GR:Group>", "\n<RD:ID,45BD:Chapter>", "\n<RD,ID:12G:Book>", "\n<RD,ID:5E:Section><GR:Group>",
    "\n<RD,ID:6F:Book>\n<RD,ID:70:Chapter>",
};

constexpr std::string_view later_codes[] = {
    "<BH>", "<EH>", "<BH>", "<EH>", "<BH>Moorings<EH>", "<LV:Chapter>", "<LV:\"Two Words\">",
    "<VI:Folio,FFF,4.7.1.4>", "<TT:\"Harbour By-laws\">", "<RE:\"3/1/2001 9:00:00 AM\">", "<AU>", "</AU>",
    "<AS>", "</AS>", "<SU>", "</SU>", "<RM>", "</RM>", "<AU>Harbour<CR>office</AU>",
};

// The values and formats of later exports: doubled quotes and separators
// inside quotes, borders, indents and objects by their named sub-codes,
// the zoom flag of an object link, the shade, keep codes and marks, the
// formats switched on and off, double underline, characters by number and
// tab stops with semicolons between them. The characters are below 128: one
// above comes back as its byte, which with the bytes around it may read as
// UTF-8, and the file that comes back is then reported as one.
constexpr std::string_view later_values[] = {
    "<QL:Query,\"\"\"exemption certificate\"\"\",RH>q<EL>", "<CS:\"The \"\"Golden\"\" Rule\">g</CS>",
    "<JD:\"a,\"\";<b>\"\"\">", "<PS:\"\"\"\">",
    "<BR:LF:0.0125,0,FC:0,0,128,TP:0.02,0.03,BT:0.0131944,0,FC:0,0,128>", "<BR:AL:0.02,0.03>",
    "<BR:BT:0.03,0.03, FC:0,0,255; FC:121,121,121>", "<BR:LF:1,2,3,LF:4;\"a;b\">", "<IN:LF:0.5,FI:-0.25>",
    "<IN:RT:1440t,LF:2.54c>", "<OB:FO:\"Pump curve\",3,0;BR:AL:0.01,0.03; SD:255,255,255>",
    "<OB:OL:\"The \"\"Red\"\" Pump\",1,2,3>", "<OB:FO:Chart>", "<OL:Object,\"Valve diagram\",ZM>view<EL>",
    "<SD:192,192,192>", "<SD:NO>", "<SD:DC>", "<KT>", "<KN>", "<HS>", "<PP>", "<SE>", "<FI:\"part2.fff\">",
    "<CD+>", "<CD>", "<OU+>", "<OU->", "<OU>", "<SH+>", "<SH>", "<UN:2+>", "<UN>", "<CH:65>", "<CH:$7E>",
    "<CH:38>", "<CH:60>", "<CH:5>", "<TS:1,NM,NO;Right,RT,DO>",
};

// Tables in the forms of later exports: the table's code, its rows' and
// its cells', with what a cell holds, and the end codes that may be left
// out. A table is written whole, in whatever it lands in.
constexpr std::string_view table_starts[] = {
    "\n<TA:2,30%,70%; BR:AL:0.02,0,HZ:0.01,0,VT:0.01,0>", "\n<TA:; JU:CN>", "<TA>", "\n<TA:3,1.5,2,1>",
};
constexpr std::string_view row_starts[] = {"\n<RO,HE>", "\n<RO>", "\n<RO>", "<RO:HE>"};
constexpr std::string_view cell_starts[] = {
    "<CE>", "<CE>", "<CE: VA:TO>", "<CE:MD:2;MR:2;HC;SD:1,2,3>", "<CE><PS:Cell>", "<CE><PS:Cell>",
};
constexpr std::string_view in_cells[] = {
    "gull", "tern ", "<BD+>b", "<BD>", "<HR>", "<PS:Body>p", "<JL:Jump,Terns>j<EL>", "<FD:Author>a", "<IT+>i",
    "<NT>n</NT>", "<CR>", "<TB>",
};

constexpr std::string_view field_starts[] = {"<FD:Author>", "<FD:\"Place name\">", "<FD:Caf\xe9>",
                                             "<FD:\"R&D\">"};

// Tab-stop parameters by their place in a triple: location, justification,
// leader; any of them may be empty, or given as "".
constexpr std::string_view tab_stop_values[3][4] = {
    {"1.5", "3", "", "\"\""},
    {"L", "R", "", "\"\""},
    {"\".\"", "N", "", "\"\""},
};

// What may follow a definition-file reference on its line.
constexpr std::string_view after_reference[] = {"", "", " some <BD+>text<BD> & more", " a < b"};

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

// A tab-stop code with 1 to 6 values.
std::string tab_stop(std::mt19937& random) {
    std::string code = "<TS:";
    const auto count = static_cast<int>(1 + random() % 6);
    for (int i = 0; i < count; ++i) {
        if (i > 0) code += ',';
        code += pick(random, tab_stop_values[i % 3]);
    }
    return code + '>';
}

// A table of one to three rows of one to three cells.
std::string table(std::mt19937& random) {
    std::string code(pick(random, table_starts));
    const auto rows = 1 + random() % 3;
    for (unsigned r = 0; r < rows; ++r) {
        code += pick(random, row_starts);
        const auto cells = 1 + random() % 3;
        for (unsigned c = 0; c < cells; ++c) {
            code += pick(random, cell_starts);
            for (auto n = random() % 3; n > 0; --n) code += pick(random, in_cells);
            if (random() % 2 == 0 && c + 1 < cells) code += "</CE>";
        }
        if (random() % 4 == 0) code += "</RO>";
    }
    return code + "</TA>";
}

}  // namespace

std::string generate_flat_file(std::uint32_t seed, int codes_wanted, Unknown unknown) {
    std::mt19937 random(seed);
    // The codes of later exports come from a stream of their own, so that
    // the rest of the flat file is the one that the seed gave before them.
    std::mt19937 later(seed ^ 0x4c415445u);
    std::mt19937 values(seed ^ 0x56414c55u);
    std::mt19937 tables(seed ^ 0x54414255u);
    std::string flat_file;
    if (random() % 2 == 0) {
        flat_file += "<DI:\"generated.def\">";
        flat_file += pick(random, after_reference);
        flat_file += '\n';
    }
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
        } else if (kind < 33) {
            flat_file += tab_stop(random);
            continue;
        } else if (kind < 35) {
            piece = pick(random, overlaps);  // its fields end in it
        } else if (kind < 37) {
            if (unknown == Unknown::left_out) continue;
            piece = pick(random, unknown_codes);
        } else if (kind < 39) {
            if (unknown == Unknown::left_out) continue;
            piece = pick(random, unknown_in_place);
        } else {
            piece = pick(random, codes);
        }
        if (kind < 3 && later() % 2 == 0) piece = pick(later, later_records);
        if (later() % 100 < 4) flat_file += pick(later, later_codes);
        if (values() % 100 < 4) flat_file += pick(values, later_values);
        if (tables() % 100 < 2) flat_file += table(tables);
        if (piece.front() == '\n' && trailing_newlines(flat_file) >= newline_limit) continue;
        flat_file += piece;
    }
    return flat_file;
}

}  // namespace sgml_testing
