/*
 * Tells files apart by device and inode instead of by spelling, so links and different paths to
 * one file compare equal. identify() resolves a name to that identity, and the checks made before
 * writing compare identities or match one against the console's streams. cannot_write_error() only
 * queries the file system and creates nothing. check_read() and close_written() work on files
 * already in use and turn a stored error into messages.
 */
#include "scanner/file_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace scanner {
namespace {

bool is_standard_stream(const char* name) { return std::strcmp(name, "-") == 0; }

// Where a name leads: the file, or for one still to be created its folder
// and its last component.
struct FileIdentity {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string leaf;  // empty for a file that exists
    bool character_device = false;
};

// Cuts the name at its last slash: "a.txt" gives ".", "/a" gives "/", and "d/a" gives "d".
std::string folder_of(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

FileIdentity identify(const char* name, int standard_stream) {
    FileIdentity id;
    struct stat status {};
    // Both calls follow to the file itself: "-" is resolved through the descriptor, so a
    // redirected stream gets the identity of the file behind it.
    const bool found = is_standard_stream(name) ? ::fstat(standard_stream, &status) == 0 : ::stat(name, &status) == 0;
    if (found) {
        id.found = true;
        id.device = status.st_dev;
        id.inode = status.st_ino;
        id.character_device = S_ISCHR(status.st_mode);
        return id;
    }
    // A standard stream that can't be queried has no folder to fall back on, so it stays not found
    // and matches nothing.
    if (is_standard_stream(name)) return id;
    const std::string path = name;
    if (::stat(folder_of(path).c_str(), &status) != 0) return id;
    id.found = true;
    id.device = status.st_dev;
    id.inode = status.st_ino;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name becomes
    // the leaf.
    id.leaf = path.substr(path.find_last_of('/') + 1);
    return id;
}

// A device such as a terminal or /dev/null is no file that a run could
// empty or read back.
bool same(const FileIdentity& a, const FileIdentity& b) {
    // The leaf keeps an existing folder "d" apart from a new file "d/x", which carries the same
    // device and inode. Testing only `a` for a device is enough, since equal identities mean `b`
    // is the same one.
    return a.found && !a.character_device && b.found && a.device == b.device && a.inode == b.inode && a.leaf == b.leaf;
}

}  // namespace

bool same_file(const char* a, const char* b, bool read_b) {
    return same(identify(a, STDOUT_FILENO), identify(b, read_b ? STDIN_FILENO : STDOUT_FILENO));
}

bool check_not_an_input(const Console& console, const char* what, const char* name, const char* input_what,
                        const char* input_name, bool input_is_read) {
    if (!same_file(name, input_name, input_is_read)) return true;
    console.print("Can't write %s \"%s\": it is the %s \"%s\"!\n", what, name, input_what, input_name);
    console.tell(name, "the %s is the %s \"%s\"", what, input_what, input_name);
    return false;
}

bool check_not_the_console(const Console& console, const char* what, const char* name) {
    const FileIdentity file = identify(name, STDOUT_FILENO);
    if (!file.found || !file.leaf.empty() || file.character_device) return true;
    const bool written_as_stream = is_standard_stream(name);
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        // "-" was resolved through standard output itself, so this comparison would always match.
        if (written_as_stream && stream == STDOUT_FILENO) continue;
        struct stat status {};
        if (::fstat(stream, &status) != 0 || status.st_dev != file.device || status.st_ino != file.inode) continue;
        const char* const stream_name = stream == STDOUT_FILENO ? "standard output" : "standard error";
        console.print("Can't write %s \"%s\": it is the %s!\n", what, name, stream_name);
        console.tell(name, "the %s is the %s", what, stream_name);
        return false;
    }
    return true;
}

int cannot_write_error(const char* name) {
    if (is_standard_stream(name)) return 0;
    struct stat status {};
    if (::stat(name, &status) == 0) {
        if (S_ISDIR(status.st_mode)) return EISDIR;
        return ::access(name, W_OK) == 0 ? 0 : errno;
    }
    // Only a missing name can still be created; other errors, such as a path through a plain file,
    // are the answer already.
    if (errno != ENOENT) return errno;
    // A name that ends in "/" names a folder, which no file can be.
    const std::string path = name;
    if (!path.empty() && path.back() == '/') return EISDIR;
    const std::string folder = folder_of(path);
    if (::stat(folder.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    // Creating an entry takes both write and search permission on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool check_read(const Console& console, const InputFile& file, const char* what, const char* name) {
    if (!file.read_failed()) return true;
    console.print("\nCan't read %s \"%s\"!\n", what, name);
    console.tell(name, "%s", std::strerror(file.read_error()));
    return false;
}

bool close_written(const Console& console, OutputFile& file, const char* what, const char* name) {
    // Buffered data may fail to reach the file only at the close, so its result counts as part of
    // the writing.
    if (file.close()) return true;
    console.print("\nCan't write %s \"%s\"!\n", what, name);
    console.tell(name, "%s", std::strerror(file.write_error()));
    return false;
}

}  // namespace scanner
