/*
 * Runs a program as a child process and hands back its exit status and what it wrote. The shorter
 * run_program only fills in a RunOptions for the other, which keeps the standard streams in a
 * ScratchDir of its own, apart from the program's working directory. The parent writes the input,
 * forks, drains the pseudo-terminal if there is one, waits for the child and only then reads the
 * captured files, before that directory is removed on return.
 */
#include "tests/support/cli.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ffc-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in this buffer, so path_ can be taken from
    // it only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code the removal reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string ScratchDir::read(const std::string& name) const { return read_file(file(name)); }

bool ScratchDir::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir, Console console) {
    RunOptions options;
    options.console = console;
    return run_program(program, args, dir, options);
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir, const RunOptions& options) {
    const Console console = options.console;
    ScratchDir capture;
    std::string out_path = console == Console::full ? "/dev/full" : capture.file("stdout");
    std::string err_path = capture.file("stderr");
    std::string in_path = capture.file("stdin");
    capture.write("stdin", options.standard_input);
    int terminal = -1, terminal_side = -1;
    if (console == Console::terminal) {
        termios raw {};
        cfmakeraw(&raw);
        if (openpty(&terminal, &terminal_side, nullptr, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
    }
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int out = console == Console::terminal ? terminal_side
                                               : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open(in_path.c_str(), O_RDONLY);
        // Status 127 marks a child that never became the program, here or after a failed execv.
        // _exit leaves alone the exit handlers and stdio buffers copied from the parent.
        if (out < 0 || err < 0 || in < 0 || chdir(dir.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // putenv keeps the pointer it is given, so each setting needs a copy that stays allocated.
        for (const std::string& setting : options.environment) putenv(strdup(setting.c_str()));
        if (terminal >= 0) close(terminal);
        std::vector<char*> argv;
        std::string name = std::filesystem::path(program).filename().string();
        argv.push_back(name.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    if (terminal >= 0) {
        // Read until the program's side is closed by its exit (EIO).
        close(terminal_side);
        char block[4096];
        for (ssize_t n; (n = read(terminal, block, sizeof block)) > 0;) result.out.append(block, static_cast<std::size_t>(n));
        close(terminal);
    }
    // The wait comes after the terminal is drained: a program that filled the terminal's buffer
    // would block in its write and never exit.
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (terminal < 0 && console != Console::full) result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

}  // namespace testing_support
