// Running a program through its real command line in a scratch directory,
// and reading back what it wrote.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exit_status = -1;  // -1 when the program did not exit normally
    std::string out;       // standard output
    std::string err;       // standard error
};

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;  // "" when missing
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// Where the program's standard output goes: a file, a terminal (a
// pseudo-terminal in raw mode, so that its bytes come back unchanged), or
// a full disk (/dev/full), where every write fails.
enum class Console { file, terminal, full };

struct RunOptions {
    Console console = Console::file;
    std::string standard_input;       // the bytes the program reads from standard input
    std::vector<std::string> environment;  // "NAME=value", added to the test's own
};

// Runs `program` with `args` (argv[0] is the program's base name), with
// `dir` as the working directory.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir, const RunOptions& options);
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir, Console console = Console::file);

std::string read_file(const std::string& path);

}  // namespace testing_support
