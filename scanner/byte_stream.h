// Buffered byte streams for the scanner and the actions: blocks of bytes in
// and out, with the text-mode convention that a carriage
// return followed by a line feed on disk is one newline. Either end can be a
// file or memory, so that a whole run can be driven in process.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace scanner {

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { close(); }

    // Opens a file for reading; false when it cannot be opened, errno
    // saying why. A folder is refused: read as a file it would give no
    // byte and pass for an empty input.
    bool open(const char* path);
    // Reads the process's standard input, which close() leaves open.
    void open_standard_input();
    // Reads from memory that must outlive the stream, at most `block` bytes
    // at a time (tests choose where the blocks end).
    void open_memory(std::string_view bytes, std::size_t block = capacity);
    void close();
    bool is_open() const { return file_ != nullptr || memory_; }

    // The next byte 0-255, or -1 at the end of the input (or a read error,
    // which read_failed() tells apart).
    int get() {
        if (pos_ == len_ && !read_more()) return -1;
        return data_[pos_++];
    }

    bool read_failed() const { return read_failed_; }
    // A carriage return without its line feed has been read: a line end of
    // its own.
    bool lone_carriage_returns() const { return lone_carriage_returns_; }
    // The errno of the failed read, for its message.
    int read_error() const { return read_error_; }

    // The bytes read ahead, line ends already folded: the scanner matches
    // tokens where they stand instead of copying them byte by byte.
    // ahead() + ahead_count() is writable, so that a token that ends the
    // bytes ahead can still be given its NUL terminator.
    unsigned char* ahead() { return data_ + pos_; }
    std::size_t ahead_count() const { return len_ - pos_; }
    void skip(std::size_t n) { pos_ += n; }
    // Reads the next block after the bytes ahead, which move to the front
    // of the buffer (pointers into them become invalid); false when nothing
    // more could be read. The bytes ahead must be fewer than capacity.
    bool read_more();

    // Room for the bytes ahead and a block read after them.
    static constexpr std::size_t capacity = std::size_t{1} << 16;

private:
    // Reads up to n bytes into `to`: from the file, or from the memory.
    std::size_t read_raw(unsigned char* to, std::size_t n);

    std::FILE* file_ = nullptr;
    bool owns_file_ = true;
    bool memory_ = false;
    bool read_failed_ = false;
    int read_error_ = 0;
    bool lone_carriage_returns_ = false;
    // A carriage return that ended the last block: whether it begins a
    // CR LF pair is only known with the next block.
    bool carriage_return_held_ = false;
    std::string_view memory_left_;
    std::size_t memory_block_ = capacity;
    unsigned char* const data_ = buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    unsigned char buffer_[capacity + 1];
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { close(); }

    // Creates or empties a file for writing; false when it cannot be
    // opened, errno saying why.
    bool open(const char* path);
    // Writes to the process's standard output, which close() flushes and
    // leaves open.
    void open_standard_output();
    // Collects everything written into *sink (appended at each flush).
    void open_memory(std::string* sink);
    // Flushes and closes; false when a write, the flush or the close failed.
    bool close();
    bool flush();
    bool is_open() const { return file_ != nullptr || sink_ != nullptr; }
    bool write_failed() const { return write_failed_; }
    // The errno of the first failed write, flush or close.
    int write_error() const { return write_error_; }

    void put(char c) {
        if (len_ == sizeof buffer_) drain();
        buffer_[len_++] = c;
    }
    void write(const char* text, std::size_t length) {
        // Most writes are a tag or a few bytes of text: copied in place, in
        // two moves of a fixed size that overlap, so that the branches
        // depend on the length's range, not on every byte.
        if (length <= 16 && length < sizeof buffer_ - len_) {
            char* const to = buffer_ + len_;
            if (length >= 8) {
                std::memcpy(to, text, 8);
                std::memcpy(to + length - 8, text + length - 8, 8);
            } else if (length >= 4) {
                std::memcpy(to, text, 4);
                std::memcpy(to + length - 4, text + length - 4, 4);
            } else if (length > 0) {
                to[0] = text[0];
                to[length / 2] = text[length / 2];
                to[length - 1] = text[length - 1];
            }
            len_ += length;
            return;
        }
        write_block(text, length);
    }
    // A short text from a buffer with at least `padding` readable bytes
    // from `text` on: one move of a fixed size where the output block has
    // room for it.
    static constexpr std::size_t padding = 16;
    void write_padded(const char* text, std::size_t length) {
        if (length <= padding && sizeof buffer_ - len_ > padding) {
            std::memcpy(buffer_ + len_, text, padding);
            len_ += length;
            return;
        }
        write(text, length);
    }
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Writes a NUL-terminated text up to its first NUL, as "%s" does.
    void write_text(const char* text) {
        // Mostly names of a few letters: copied as they are read, no
        // separate pass for the length.
        char* const to = buffer_ + len_;
        const std::size_t room = sizeof buffer_ - len_;
        std::size_t i = 0;
        while (i < room && i < 16 && text[i] != '\0') {
            to[i] = text[i];
            ++i;
        }
        len_ += i;
        if (text[i] != '\0') write_long_text(text + i);
    }
    // The same for a text of known length, such as a token: what stands
    // before its first NUL, if any.
    void write_text(const char* text, std::size_t length) {
        // Most tokens are short: copied as their NUL is looked for.
        if (length <= 16 && length < sizeof buffer_ - len_) {
            char* const to = buffer_ + len_;
            std::size_t i = 0;
            while (i < length && text[i] != '\0') {
                to[i] = text[i];
                ++i;
            }
            len_ += i;
            return;
        }
        const void* nul = std::memchr(text, '\0', length);
        write(text, nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - text));
    }
    void write_decimal(long long value);

private:
    void drain();
    void write_long_text(const char* text);
    void write_block(const char* text, std::size_t length);
    void fail_write();

    std::FILE* file_ = nullptr;
    bool owns_file_ = true;
    std::string* sink_ = nullptr;
    bool write_failed_ = false;
    int write_error_ = 0;
    std::size_t len_ = 0;
    char buffer_[1 << 16];
};

}  // namespace scanner
