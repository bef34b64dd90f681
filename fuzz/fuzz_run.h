// Shared by the fuzz harnesses: each fuzz input becomes the files of one
// whole run of a program through its real command line, in a scratch
// directory, with the console thrown away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scanner/run.h"

namespace fuzz {

// Made on first use and removed with its files when the fuzzer exits (a
// crash leaves it, with the files of the run that failed).
class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base != nullptr ? base : "/tmp") + "/fuzz-run-XXXXXX";
        if (mkdtemp(path_.data()) == nullptr) std::abort();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline const std::string& scratch_dir() {
    static const ScratchDir dir;
    return dir.path();
}

inline std::string scratch_file(const char* name) { return scratch_dir() + "/" + name; }

inline void write_file(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The whole file, or nothing where there is none.
inline std::string read_file(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
    return bytes;
}

inline const scanner::Console& quiet_console() {
    static const scanner::Console console = [] {
        scanner::Console c;
        c.out = std::fopen("/dev/null", "w");
        c.err = c.out;
        return c;
    }();
    return console;
}

// Calls run(argc, argv, console) with the arguments given.
template <class Run>
int run_with(Run run, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return run(static_cast<int>(args.size()), argv.data(), quiet_console());
}

// What a run leaves behind: its exit status, its output and its error file.
struct Outcome {
    int status;
    std::string output;
    std::string errors;
    bool operator==(const Outcome&) const = default;
};

// Runs the program on the scan path named; its output and its error file
// are the last two arguments.
template <class Run>
Outcome outcome_on(const char* scan_path, Run run, std::vector<std::string> args) {
    setenv("FLATFILE_SCAN_PATH", scan_path, 1);
    const std::string out = args[args.size() - 2], err = args.back();
    const int status = run_with(run, std::move(args));
    return {status, read_file(out), read_file(err)};
}

// The lanes and the runs taken in blocks must give what the plain table
// loop gives, byte for byte, with the same error file and exit status.
template <class Run>
void abort_unless_every_scan_path_agrees(Run run, const std::vector<std::string>& args) {
    const Outcome reference = outcome_on("plain", run, args);
    if (!(outcome_on("portable", run, args) == reference) || !(outcome_on("vector", run, args) == reference))
        std::abort();
}

}  // namespace fuzz
