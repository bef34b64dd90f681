// The faster ways of taking runs of bytes (portable and vector) must give
// each program exactly what the plain scan loop gives: the same output, the
// same error file, the same line count and the same stop. Documents are made
// at random from each program's vocabulary and from the bytes that need care
// (NUL, CR LF, a lone CR, 0x80-0xFF), and read in blocks of many sizes, so
// that runs and tokens end at, and across, every kind of block boundary.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flatwell/run_state.h"
#include "markwell/level_table.h"
#include "markwell/run_state.h"
#include "scanner/scan.h"
#include "trimwell/run_state.h"

namespace {

using scanner::ScanPath;

struct Outcome {
    std::string output;
    std::string errors;
    long long line_number = 0;
    int fatal_status = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{status " << o.fatal_status << ", line " << o.line_number << ", " << o.output.size()
              << " output bytes, " << o.errors.size() << " error bytes}";
}

// A silent console; the overflow message goes to a scratch stream.
struct QuietConsole {
    std::FILE* scratch = std::tmpfile();
    scanner::Console console;
    QuietConsole() {
        console.out = console.err = scratch;
        console.silent = true;
    }
    ~QuietConsole() { std::fclose(scratch); }
};

// Runs `scan` on the run state's scanner with the given path and input
// blocks, and collects what it left: a fatal stop is an outcome too.
template <class Run, class Scan>
Outcome collect(Run& run, scanner::OutputFile* errors, const std::string& doc, ScanPath path, std::size_t block,
                Scan scan) {
    Outcome o;
    run.input.open_memory(doc, block);
    run.output.open_memory(&o.output);
    if (errors != nullptr) errors->open_memory(&o.errors);
    run.scanner.scan_path = path;
    try {
        scan();
    } catch (const scanner::FatalStop& stop) {
        o.fatal_status = stop.status;
    }
    run.output.flush();
    if (errors != nullptr) errors->flush();
    o.line_number = run.scanner.line_number;
    return o;
}

Outcome run_markwell(const std::string& doc, ScanPath path, std::size_t block) {
    QuietConsole quiet;
    auto run = std::make_unique<markwell::RunState>(quiet.console);
    scanner::InputFile definition;
    definition.open_memory("<LN:Book,Chapter,Section>\n");
    markwell::read_level_names(run->levels, definition, "test.def", quiet.console);
    return collect(*run, &run->errors, doc, path, block, [&run] {
        scanner::scan(run->scanner, markwell::scan_tables, *run);
        run->finish_code_cut_off_by_end_of_input();
    });
}

Outcome run_trimwell(const std::string& doc, ScanPath path, std::size_t block) {
    QuietConsole quiet;
    auto run = std::make_unique<trimwell::RunState>();
    run->console = quiet.console;
    return collect(*run, &run->errors, doc, path, block, [&run] { run->scan(); });
}

Outcome run_flatwell(const std::string& doc, ScanPath path, std::size_t block) {
    QuietConsole quiet;
    auto run = std::make_unique<flatwell::RunState>(quiet.console);
    return collect(*run, nullptr, doc, path, block, [&run] { run->scan(); });
}

// Pieces every document is made of: a program's vocabulary and the bytes
// that need care. Plain text comes in runs of random length.
const std::vector<std::string> awkward = {"\r\n", "\r", "\n", std::string(1, '\0'), "\xe9", "\x80\xff", "\t", " "};

const std::vector<std::string> flat_file_pieces = {
    "<RD:Book>", "<RD:Chapter>", "<RD>", "<HR>", "<CR>", "<BD+>", "<BD->", "<BD>", "<IT+>", "<IT>",
    "<FD:\"Author\">", "</FD:\"Author\">", "</FD:Author>", "<JU:CN>", "<PT:12>", "<PT>", "<CM>", "</CM>",
    "<<", "&", "<TB>", "<JL:\"x\",\"y\">", "</JL>", "<FT:\"Arial\",SW>", "<FT>", "<GR:\"g\">", "<PS:\"Body\">",
    "<NT>", "</NT>", "<PW:\"w\",1,2>", "</PW>", "<", ">", "\"", ",", ":", "\x7f", "\n\xe9",
};

const std::vector<std::string> sgml_pieces = {
    "<PARA>", "</PARA>", "\n<PARA>\n", "<RD>", "</RD>", "<LEVEL NAME=\"Book\">", "</LEVEL>",
    "<TITLE>", "</TITLE>", "<BD STATE=\"ON\">", "</BD>", "<IT STATE=\"off\">", "</IT>",
    "<FD FDNAME=\"Author\">", "</FD>", "<JU JUSTYLE=\"CN\">", "<PT PTSIZE=\"8\">", "</PT>",
    "<!--", "-->", "<!DOCTYPE FLATFILE>\n", "<FLATFILE>", "</FLATFILE>", "&lt;", "&amp;", "&lat233;",
    "<LT REF=\"w1\">", "</LT>", "<NT NTID=\"n1\" ", "<TSGROUP><TS ", "<TS ", "POS=\"1\" ", ">", "<", "</",
    "\"", "=", "<X>", "</X>", "<A B=\"c\"></A>",
};

std::string generate(std::mt19937& random, const std::vector<std::string>& vocabulary, std::size_t size) {
    static const char letters[] = "abcdefghij ABCDEFGHIJ .,;:-0123456789";
    std::string doc;
    while (doc.size() < size) {
        const auto pick = random() % 10;
        if (pick < 4) {
            doc += vocabulary[random() % vocabulary.size()];
        } else if (pick < 6) {
            doc += awkward[random() % awkward.size()];
        } else {
            // A run of plain text, now and then as long as a block.
            const std::size_t length = random() % 8 == 0 ? random() % 300 : random() % 20;
            for (std::size_t i = 0; i < length; ++i) doc += letters[random() % (sizeof letters - 1)];
        }
    }
    return doc;
}

// Small blocks put a boundary inside nearly every token and run; 16 and
// 17 meet the vector width; the last is the stream's own.
const std::size_t block_sizes[] = {1, 2, 7, 16, 17, 64, 1000, scanner::InputFile::capacity};

template <class Run>
void expect_all_paths_agree(Run run, const std::vector<std::string>& vocabulary, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (int doc_number = 0; doc_number < 12; ++doc_number) {
        const std::string doc = generate(random, vocabulary, 200 + random() % 4000);
        const Outcome reference = run(doc, ScanPath::plain, scanner::InputFile::capacity);
        for (std::size_t block : block_sizes) {
            for (ScanPath path : {ScanPath::plain, ScanPath::portable, ScanPath::vector}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", document " + std::to_string(doc_number) +
                             ", block " + std::to_string(block) + ", path " +
                             std::to_string(static_cast<int>(path)));
                EXPECT_EQ(run(doc, path, block), reference);
            }
        }
    }
}

TEST(FastPaths, MarkwellGivesWhatThePlainLoopGives) {
    for (std::uint32_t seed : {1u, 2u, 3u}) expect_all_paths_agree(run_markwell, flat_file_pieces, seed);
}

TEST(FastPaths, TrimwellGivesWhatThePlainLoopGives) {
    for (std::uint32_t seed : {1u, 2u, 3u}) expect_all_paths_agree(run_trimwell, sgml_pieces, seed);
}

TEST(FastPaths, FlatwellGivesWhatThePlainLoopGives) {
    for (std::uint32_t seed : {1u, 2u, 3u}) expect_all_paths_agree(run_flatwell, sgml_pieces, seed);
}

// Long runs that the vector path takes sixteen bytes at a time, ending at
// each offset around a block boundary.
TEST(FastPaths, RunsThatEndAtABlockBoundary) {
    const std::size_t block = 64;
    for (std::size_t end = block - 17; end <= block + 17; ++end) {
        const std::string text(end, 'a');
        const std::string sgml = "<A B=\"" + std::string(end, 'v') + "\">" + text + "<P>\n" + text + "</P>\n";
        const std::string flat = "<RD:Book>" + text + "<BD+>" + text + "\r\n" + text + "<CM>" + text + "</CM>";
        for (ScanPath path : {ScanPath::portable, ScanPath::vector}) {
            SCOPED_TRACE("run of " + std::to_string(end) + ", path " + std::to_string(static_cast<int>(path)));
            EXPECT_EQ(run_trimwell(sgml, path, block), run_trimwell(sgml, ScanPath::plain, block));
            EXPECT_EQ(run_flatwell(sgml, path, block), run_flatwell(sgml, ScanPath::plain, block));
            EXPECT_EQ(run_markwell(flat, path, block), run_markwell(flat, ScanPath::plain, block));
        }
    }
}

}  // namespace
