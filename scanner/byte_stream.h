// Buffered byte streams for the scanner and the actions: one byte at a time
// in, blocks of bytes out, with the text-mode convention that a carriage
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

    // Opens a file for reading; false when it cannot be opened.
    bool open(const char* path);
    // Reads from memory that must outlive the stream.
    void open_memory(std::string_view bytes);
    void close();
    bool is_open() const { return file_ != nullptr || memory_; }

    // The next byte 0-255, or -1 at the end of the input (or a read error,
    // which read_failed() tells apart).
    int get() {
        if (pos_ == len_ && !refill()) return -1;
        unsigned char c = data_[pos_++];
        if (c == '\r') {
            if (pos_ == len_ && !refill()) return '\r';
            if (data_[pos_] == '\n') {
                ++pos_;
                return '\n';
            }
        }
        return c;
    }

    bool read_failed() const { return read_failed_; }

    // The raw bytes read ahead, refilled when none are left (empty at the
    // end of the input). A fast path may copy a run of them and skip() it;
    // it must stop at a carriage return, which get() folds.
    std::string_view buffered_bytes() {
        if (pos_ == len_ && !refill()) return {};
        return {reinterpret_cast<const char*>(data_ + pos_), len_ - pos_};
    }
    void skip(std::size_t n) { pos_ += n; }

private:
    bool refill();

    std::FILE* file_ = nullptr;
    bool memory_ = false;
    bool read_failed_ = false;
    const unsigned char* data_ = buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    unsigned char buffer_[1 << 16];
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { close(); }

    // Creates or empties a file for writing; false when it cannot be opened.
    bool open(const char* path);
    // Collects everything written into *sink (appended at each flush).
    void open_memory(std::string* sink);
    // Flushes and closes; false when a write, the flush or the close failed.
    bool close();
    bool flush();
    bool is_open() const { return file_ != nullptr || sink_ != nullptr; }
    bool write_failed() const { return write_failed_; }

    void put(char c) {
        if (len_ == sizeof buffer_) drain();
        buffer_[len_++] = c;
    }
    void write(const char* text, std::size_t length);
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Writes a NUL-terminated text up to its first NUL, as "%s" does.
    void write_text(const char* text);
    // The same for a text of known length, such as a token: what stands
    // before its first NUL, if any.
    void write_text(const char* text, std::size_t length) {
        if (length == 1) {
            if (*text != '\0') put(*text);
            return;
        }
        const void* nul = std::memchr(text, '\0', length);
        write(text, nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - text));
    }
    void write_decimal(long long value);

private:
    void drain();

    std::FILE* file_ = nullptr;
    std::string* sink_ = nullptr;
    bool write_failed_ = false;
    std::size_t len_ = 0;
    char buffer_[1 << 16];
};

}  // namespace scanner
