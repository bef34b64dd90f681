#include "markwell/definition_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "scanner/file_checks.h"

namespace markwell {
namespace {

constexpr std::string_view list_marker = "<LN:";
// The longest path of an included file, and of one parameter kept whole.
constexpr std::size_t path_room = 4096;
constexpr std::size_t item_room = 4096;

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The body level has a style of its own but no place in the hierarchy; the
// export names it "Normal Level", the reference once "Normal Text".
bool is_normal_level(std::string_view name) { return name == "Normal Level" || name == "Normal Text"; }

// A level list as the first converters took it: the rest of the piece after
// "<LN:", every double quote left out, split at commas, ">" and newlines;
// empty fields give no name.
void take_plain_level_list(Levels& levels, std::string_view rest) {
    levels.clear_names();
    char name[definition_piece_length];
    std::size_t length = 0;
    for (char c : rest) {
        if (c == '"') continue;
        if (c == ',' || c == '>' || c == '\n') {
            if (length > 0) levels.add({name, length});
            length = 0;
            continue;
        }
        name[length++] = c;
    }
    if (length > 0) levels.add({name, length});
}

// The search for "<LN:" as plain text, in pieces that are a line with its
// newline or the first 999 characters of a longer line; a NUL ends the text
// of its piece. A marker across the end of a piece is in neither.
struct PlainListSearch {
    int piece_length = 0;
    std::size_t matched = 0;
    bool after_nul = false;
    bool piece_ended = false;  // by the character taken last

    // True when `c` completes the first marker of its piece.
    bool take(int c) {
        bool found = false;
        if (c == 0) {
            after_nul = true;
        } else if (!after_nul) {
            if (c != list_marker[matched]) {
                matched = c == list_marker[0] ? 1 : 0;
            } else if (++matched == list_marker.size()) {
                found = true;
                matched = 0;
            }
        }
        piece_ended = c == '\n' || ++piece_length == definition_piece_length;
        if (piece_ended) {
            piece_length = 0;
            matched = 0;
            after_nul = false;
        }
        return found;
    }
};

// A file being read, and the files that include it above it.
struct OpenDefinition {
    scanner::InputFile* file = nullptr;
    const char* path = nullptr;
    bool identified = false;  // device and inode known
    dev_t device = 0;
    ino_t inode = 0;
    int c = -1;  // the byte at hand
};

// The files and paths of included definition files, set aside at the first
// include: most definition files include none.
struct IncludedFiles {
    scanner::InputFile files[max_include_depth];
    // One more path: that of a file refused for its depth.
    char paths[max_include_depth + 1][path_room];
};

class DefinitionReader {
public:
    DefinitionReader(Levels& levels, const scanner::Console& console, std::span<const WrittenName> written)
        : levels_(levels), console_(console), written_(written) {}

    LevelSource read(scanner::InputFile& definition, const char* name) {
        OpenDefinition& top = chain_[0];
        top.file = &definition;
        top.path = name;
        identify(top);
        // A definition file named on the command line is searched as the
        // first converters searched it until it shows itself a 4.x file;
        // files it includes are 4.x files.
        plain_search_ = true;
        read_records();
        if (list_found_) return LevelSource::level_list;
        check_read_to_the_end(top);
        return styles_found_ ? LevelSource::level_styles : LevelSource::none;
    }

private:
    OpenDefinition& current() { return chain_[depth_]; }

    static void identify(OpenDefinition& d) {
        struct stat s {};
        d.identified = ::stat(d.path, &s) == 0;
        d.device = s.st_dev;
        d.inode = s.st_ino;
    }

    void check_read_to_the_end(const OpenDefinition& d) {
        if (!scanner::check_read(console_, *d.file, "def file", d.path)) scanner::stop_run(1);
    }

    // The next byte of the file at hand; -1 at its end, and once the level
    // list is read, which ends the reading of every file.
    void next() {
        OpenDefinition& d = current();
        if (list_found_) {
            d.c = -1;
            return;
        }
        d.c = d.file->get();
        if (searching_plainly() && d.c >= 0 && search_.take(d.c)) take_rest_of_piece();
    }
    bool searching_plainly() const { return plain_search_ && depth_ == 0; }
    int at() { return current().c; }

    void take_rest_of_piece() {
        char rest[definition_piece_length];
        std::size_t length = 0;
        bool after_nul = false;
        while (!search_.piece_ended) {
            const int c = current().file->get();
            if (c < 0) break;
            search_.take(c);
            if (c == 0) after_nul = true;
            if (!after_nul) rest[length++] = static_cast<char>(c);
        }
        take_plain_level_list(levels_, {rest, length});
        list_found_ = true;
        current().c = -1;
    }

    // Codes are read as the 4.x importer reads them: quotes hold anything
    // but a quote, "<<" is a "<" of text, a comment runs to "</CM>". A "<"
    // that starts no code is text.
    void read_records() {
        next();
        while (past_code_open()) {
            if (at() == '/') {
                skip_code(false);
                continue;
            }
            if (!is_letter(at())) continue;
            char id[2] = {};
            int letters = 0;
            for (; is_letter(at()); next()) {
                if (letters < 2) id[letters] = static_cast<char>(at());
                if (letters < 3) ++letters;
            }
            const std::string_view code = letters == 2 ? std::string_view(id, 2) : std::string_view();
            if (code == "CM" && at() == '>') {
                skip_comment();
                continue;
            }
            if (at() == ':') {
                if (code == "VI") {
                    // The version record stands first in a 4.x file.
                    if (depth_ == 0) plain_search_ = false;
                } else if (code == "LN" && !searching_plainly()) {
                    next();
                    read_level_list();
                    continue;
                } else if (code == "LE") {
                    next();
                    read_level_style();
                    continue;
                } else if (code == "DI") {
                    next();
                    read_include();
                    continue;
                }
            }
            // User extension data may hold codes of its own, their brackets
            // paired.
            skip_code(code == "UX" || code == "UL");
        }
    }

    // Past the next "<" that opens a code, "<<" being a "<" of text; false
    // at the end of the file.
    bool past_code_open() {
        while (at() >= 0) {
            const bool open = at() == '<';
            next();
            if (!open) continue;
            if (at() != '<') return true;
            next();
        }
        return false;
    }

    // From the byte at hand to the ">" that ends the code, outside quotes.
    void skip_code(bool paired_brackets) {
        bool quoted = false;
        int open = 0;
        for (; at() >= 0; next()) {
            if (at() == '"') {
                quoted = !quoted;
            } else if (!quoted && at() == '>') {
                if (open-- == 0) {
                    next();
                    return;
                }
            } else if (!quoted && paired_brackets && at() == '<') {
                ++open;
            }
        }
    }

    // From the ">" of "<CM>" past the "</CM>" that ends the comment.
    void skip_comment() {
        next();
        while (past_code_open()) {
            bool ended = true;
            for (char c : std::string_view("/CM>")) {
                if (at() != c) {
                    ended = false;
                    break;
                }
                next();
            }
            if (ended) return;
        }
    }

    // One parameter, up to the comma, semicolon or ">" after it outside
    // quotes, which stays at hand. Line ends and other control characters
    // in it are not part of it; blanks around it are left out.
    std::string_view read_item() {
        std::size_t length = 0;
        bool quoted = false;
        for (; at() >= 0; next()) {
            const int c = at();
            if (c == '"') quoted = !quoted;
            if (!quoted && (c == ',' || c == ';' || c == '>')) break;
            if (c < ' ') continue;
            if (length < item_room) item_[length++] = static_cast<char>(c);
        }
        std::string_view item(item_, length);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        return item;
    }

    // A name as a record code's parameter reads: without its quotes, and a
    // doubled quote inside them as one, so that the level records of the
    // flat file find it.
    std::string_view level_name(std::string_view item) {
        std::size_t length = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < item.size(); ++i) {
            if (item[i] != '"') {
                name_[length++] = item[i];
            } else if (quoted && i + 1 < item.size() && item[i + 1] == '"') {
                name_[length++] = '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        }
        return {name_, length};
    }

    // The quotes around a name taken off, doubled quotes in it made single.
    std::string_view unquoted(std::string_view item) {
        if (item.size() < 2 || item.front() != '"' || item.back() != '"') return item;
        item = item.substr(1, item.size() - 2);
        std::size_t length = 0;
        for (std::size_t i = 0; i < item.size(); ++i) {
            name_[length++] = item[i];
            if (item[i] == '"' && i + 1 < item.size() && item[i + 1] == '"') ++i;
        }
        return {name_, length};
    }

    // The first level list rules; nothing after it is read.
    void read_level_list() {
        levels_.clear_names();
        for (;;) {
            const std::string_view name = level_name(read_item());
            if (!name.empty()) levels_.add(name);
            if (at() != ',' && at() != ';') break;
            next();
        }
        list_found_ = true;
    }

    // Without a level list, the level styles give the levels in their
    // order; a second style of a level does not move it.
    void read_level_style() {
        styles_found_ = true;
        const std::string_view name = level_name(read_item());
        skip_code(false);
        // A level list found as text in the style's own name ended it.
        if (list_found_) return;
        if (!name.empty() && !is_normal_level(name) && levels_.find(name) == 0) levels_.add(name);
    }

    void read_include() {
        const std::string_view name = unquoted(read_item());
        skip_code(false);
        if (name.empty() || list_found_) return;
        if (!included_) included_ = std::make_unique<IncludedFiles>();

        const OpenDefinition& from = current();
        const int depth = depth_ + 1;
        char* const path = included_->paths[depth - 1];
        if (!resolve(path, from.path, name)) stop_cannot_open(name, from.path);

        OpenDefinition file;
        file.path = path;
        identify(file);
        for (int i = 0; i <= depth_ && file.identified; ++i) {
            const OpenDefinition& above = chain_[i];
            if (!above.identified || above.device != file.device || above.inode != file.inode) continue;
            if (i == depth_) scanner::stop_with_fatal_error(in(from), "def file \"%s\" includes itself", above.path);
            scanner::stop_with_fatal_error(in(from), "def file \"%s\" includes itself through \"%s\"", above.path,
                                           from.path);
        }
        if (depth > max_include_depth)
            scanner::stop_with_fatal_error(in(from), "def file \"%s\" is nested more than %d includes deep", path,
                                           max_include_depth);
        // Refused before anything is written, as the files named on the
        // command line are.
        for (const WrittenName& w : written_)
            if (!scanner::check_not_an_input(console_, w.what, w.name, "def file", path)) scanner::stop_run(1);
        // Only a plain file: a device or a pipe named by a definition file
        // could be read for ever.
        struct stat s {};
        file.file = &included_->files[depth - 1];
        errno = 0;
        if (::stat(path, &s) != 0 || !S_ISREG(s.st_mode) || !file.file->open(path))
            stop_cannot_open(path, from.path);

        chain_[depth] = file;
        depth_ = depth;
        read_records();
        if (!list_found_) check_read_to_the_end(chain_[depth]);
        chain_[depth].file->close();
        depth_ = depth - 1;
        // The byte at hand in the including file is read on after it.
        if (list_found_) current().c = -1;
    }

    // The included file's name, relative to the folder of the file that
    // includes it; names written on Windows separate folders with "\".
    static bool resolve(char* path, std::string_view from, std::string_view name) {
        std::size_t folder = 0;
        if (name.front() != '/' && name.front() != '\\') {
            const std::size_t slash = from.rfind('/');
            if (slash != std::string_view::npos) folder = slash + 1;
        }
        if (folder + name.size() >= path_room) return false;
        std::size_t length = 0;
        for (std::size_t i = 0; i < folder; ++i) path[length++] = from[i];
        for (char c : name) path[length++] = c == '\\' ? '/' : c;
        path[length] = '\0';
        return true;
    }

    // The console, its line on the error stream naming the definition file
    // whose include is refused rather than the flat file.
    scanner::Console in(const OpenDefinition& d) const {
        scanner::Console console = console_;
        console.scanned_file = d.path;
        return console;
    }

    [[noreturn]] void stop_cannot_open(std::string_view name, const char* from) {
        const int error = errno;
        console_.print("Can't open def file \"%.*s\" included by \"%s\"!\n", static_cast<int>(name.size()),
                       name.data(), from);
        console_.tell(from, "included def file \"%.*s\": %s", static_cast<int>(name.size()), name.data(),
                      error != 0 ? std::strerror(error) : "not a plain file");
        scanner::stop_run(1);
    }

    Levels& levels_;
    const scanner::Console& console_;
    const std::span<const WrittenName> written_;
    OpenDefinition chain_[max_include_depth + 1];
    int depth_ = 0;
    std::unique_ptr<IncludedFiles> included_;
    bool plain_search_ = false;
    PlainListSearch search_;
    bool list_found_ = false;
    bool styles_found_ = false;
    char item_[item_room];
    char name_[item_room];
};

}  // namespace

LevelSource read_definition_file(Levels& levels, scanner::InputFile& definition, const char* name,
                                 const scanner::Console& console, std::span<const WrittenName> written) {
    // Fixed buffers of a few kilobytes: kept off the stack with the files.
    auto reader = std::make_unique<DefinitionReader>(levels, console, written);
    return reader->read(definition, name);
}

}  // namespace markwell
