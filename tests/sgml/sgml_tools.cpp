/*
 * Finds or installs outside programs for the tests, runs onsgmls on documents and turns what it
 * prints into results a test can compare or show. A Tool from find_tool goes into validate, which
 * keeps both the messages and the parsed document, or into validate_all, which runs parsers in
 * batches and keeps only messages. The messages then go to explain and the parsed document to
 * vocabulary_used. Processes that install or remove packages meet at one lock file, whose path
 * both PackageLock and the install script receive.
 */
#include "tests/sgml/sgml_tools.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/support/cli.h"

namespace sgml_testing {
namespace {

std::string on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry would stand for the current directory; skipping it keeps a program
        // lying there from being picked up.
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

// Processes exclude each other only if they see the same TMPDIR, since the path is the whole
// identity of the lock. An empty TMPDIR counts as unset.
std::string package_lock_path() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/flatfile-tests-install.lock";
}

// Blank lines are kept, so line n of a file is at index n - 1; a final newline adds no extra
// entry.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

Tool find_tool(const std::string& program, const std::string& package) {
    Tool tool{on_path(program), ""};
    if (tool) return tool;
    if (geteuid() != 0) {
        tool.reason = program + " not found, and the tests install the Debian package " + package +
                      " only when they run as root: install it to run this test";
        return tool;
    }
    testing_support::RunResult install =
        testing_support::run_program("/bin/sh", {INSTALL_TOOL_SCRIPT, program, package, package_lock_path()}, ".");
    // Success is judged by a second search of PATH, not by the script's exit status. The script's
    // output is printed on success and goes into the reason on failure.
    tool.path = on_path(program);
    if (tool && !install.out.empty()) std::printf("%s", install.out.c_str());
    if (!tool) tool.reason = program + " not found, and installing " + package + " failed:\n" + install.out + install.err;
    return tool;
}

// Blocks until the present holder lets go. O_CLOEXEC matters because a flock lasts while any copy
// of the descriptor is open: a program started meanwhile would otherwise keep the lock past the
// destructor.
PackageLock::PackageLock() : fd_(open(package_lock_path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
}

PackageLock::~PackageLock() {
    if (fd_ >= 0) close(fd_);
}

// markwell copies bytes 128 to 255 unchanged into attribute values and
// comments: they are read as ISO 8859-1, whatever the environment says.
void read_as_latin1() { setenv("SP_ENCODING", "ISO-8859-1", 1); }

Validation validate(const Tool& onsgmls, const std::string& catalog, const std::string& document_path) {
    read_as_latin1();
    // -E0: no limit on the number of errors reported.
    testing_support::RunResult run =
        testing_support::run_program(onsgmls.path, {"-E0", "-c", catalog, document_path}, ".");
    return {run.exit_status, run.err, run.out};
}

// Twenty documents run as batches of 8, 8 and 4, each batch waited for in full before the next
// starts. Each parser writes to its document's path plus ".messages", so the paths must differ
// from one another.
std::vector<Validation> validate_all(const Tool& onsgmls, const std::string& catalog,
                                     const std::vector<std::string>& document_paths) {
    read_as_latin1();
    constexpr std::size_t at_a_time = 8;
    std::vector<Validation> results(document_paths.size());
    for (std::size_t first = 0; first < document_paths.size(); first += at_a_time) {
        const std::size_t end = std::min(first + at_a_time, document_paths.size());
        std::vector<pid_t> parsers;
        for (std::size_t i = first; i < end; ++i) {
            const std::string messages = document_paths[i] + ".messages";
            const pid_t pid = fork();
            if (pid == 0) {
                // -s: report errors only, no parsed document.
                const int err = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                // The child leaves by _exit, so it neither flushes its copy of the parent's output
                // buffers nor runs the parent's exit handlers.
                if (err < 0) _exit(127);
                dup2(err, 2);
                execl(onsgmls.path.c_str(), "onsgmls", "-s", "-E0", "-c", catalog.c_str(),
                      document_paths[i].c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            parsers.push_back(pid);
        }
        for (std::size_t i = first; i < end; ++i) {
            int status = 0;
            // Where the fork or the wait failed, the result keeps its default status of -1 and so
            // does not count as valid.
            if (parsers[i - first] < 0 || waitpid(parsers[i - first], &status, 0) < 0) continue;
            results[i].exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            results[i].messages = testing_support::read_file(document_paths[i] + ".messages");
        }
    }
    return results;
}

std::string explain(const Validation& validation, const std::string& document_path) {
    const std::vector<std::string> document = lines_of(testing_support::read_file(document_path));
    const std::string prefix = document_path + ":";
    std::string report;
    for (const std::string& message : lines_of(validation.messages)) {
        report += message + "\n";
        // onsgmls:<file>:<line>:<column>:<kind>: <text>
        const std::size_t at = message.find(prefix);
        if (at == std::string::npos) continue;
        // For document a.sgml and message "onsgmls:a.sgml:12:5:E: ...", strtol starts after
        // "a.sgml:" and stops at the next colon, giving 12, so document[11] is shown. Text without
        // a number gives 0, which the range check turns away.
        const long line = std::strtol(message.c_str() + at + prefix.size(), nullptr, 10);
        if (line >= 1 && static_cast<std::size_t>(line) <= document.size())
            report += "    | " + document[static_cast<std::size_t>(line) - 1] + "\n";
    }
    // Covers a parser that failed silently, such as 127 when it could not be started or -1 when a
    // signal ended it.
    if (validation.exit_status != 0 && validation.messages.empty())
        report += "onsgmls ended with status " + std::to_string(validation.exit_status) + "\n";
    return report;
}

std::set<std::string> vocabulary_used(const std::string& esis) {
    // An element's attributes come before its start: "ANAME CDATA value"
    // lines, then "(GI". Attributes left out show as "ANAME IMPLIED".
    std::set<std::string> used;
    // Holds attributes until their element's start line names the owner: "ANAME CDATA x" and then
    // "(FD" give "FD" and "FD NAME". Clearing it there keeps them from passing to the next
    // element.
    std::vector<std::string> attributes;
    for (const std::string& line : lines_of(esis)) {
        if (line.empty()) continue;
        if (line[0] == 'A') {
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos && line.compare(blank + 1, 5, "CDATA") == 0)
                attributes.push_back(line.substr(1, blank - 1));
        } else if (line[0] == '(') {
            const std::string element = line.substr(1);
            used.insert(element);
            for (const std::string& attribute : attributes) used.insert(element + " " + attribute);
            attributes.clear();
        }
    }
    return used;
}

}  // namespace sgml_testing
