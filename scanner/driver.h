// The frame of a run that the three programs share: the usage text and the
// option letters, opening the files without writing over one that the run
// reads, the start and closing lines, the summary, and the fatal stop, after
// which what was written up to it stays in the files. A program gives it
// what differs: its texts, its files and their names, and its scan. A file
// named "-" is standard input, or standard output for a written one; the
// console then moves to standard error.
#pragma once

#include <string_view>
#include <vector>

#include "scanner/byte_stream.h"
#include "scanner/file_checks.h"
#include "scanner/run.h"

namespace scanner {

// A file the run reads; no file that it writes may be this one.
struct ReadFile {
    const char* what;         // how the messages name it: "input file"
    const char* name;         // nullptr when the command line names none
    const char* cannot_open;  // the message when it cannot be opened, with the name for a "%s"
    InputFile* file;          // nullptr: read and closed before the others are opened
};

// A file the run creates or empties and writes.
struct WrittenFile {
    const char* what;
    const char* name;  // nullptr when the command line names none
    const char* cannot_open;
    OutputFile* file;
};

// The console texts and the option letters of a program's frame; the
// defaults are those that most of the programs share.
struct FrameTexts {
    std::string_view program;  // its name, for --version
    std::string_view usage;
    int usage_status = 1;                    // after the usage text
    std::string_view option_letters = "s";  // those accepted; s is the silent flag
    LetterScope letter_scope = LetterScope::every_letter;
    // The message for a letter not accepted, with it for a "%c", and for
    // a long option, with it for a "%s".
    const char* unknown_letter = "\nUnknown option -%c\n";
    const char* unknown_long = "\nUnknown option %s\n";
    std::string_view start = "\nProcessing input line 1";  // before the scan, unless silent
    std::string_view done;                                 // after a completed scan, silent or not
    // With a count that is not 0: the summary, with the count for a "%ld"
    // and the name of the last written file for a "%s"; nullptr: none.
    const char* summary = nullptr;
};

// What a program gives the frame.
class Program {
public:
    explicit Program(const FrameTexts& frame_texts) : texts(frame_texts) {}
    virtual ~Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The run's console; the frame sets its silent flag.
    virtual Console& console() = 0;
    // Fills in the files from the command line, whose file arguments begin
    // at `options.first_file`; false when it names too few to go on, and
    // the usage text is shown.
    virtual bool name_files(const OptionArgument& options, int argc, char** argv) = 0;
    // What must be read before the files of the run are opened.
    virtual void read_first() {}
    // The scan of the whole input, with all that is written before and
    // after it; after a read error nothing more is written, so that the
    // output is visibly cut.
    virtual void scan() = 0;
    // The number the summary reports.
    virtual long summary_count() const { return 0; }

    const FrameTexts& texts;
    std::vector<ReadFile> read_files;        // in the order they are opened
    std::vector<WrittenFile> written_files;  // in the order they are opened
};

// The whole run of a program; returns its exit status.
int run_program(Program& program, int argc, char** argv);

// Opens a file the run reads ("-": standard input), or stops the run.
void open_read_file(const Console& console, const ReadFile& read);

// Writes `message`, with `name` for its "%s", and on the error stream the
// name with the system's reason `error` (or that none was given), and
// stops the run.
[[noreturn]] void stop_cannot_open(const Console& console, const char* message, const char* what, const char* name,
                                   int error);

}  // namespace scanner
