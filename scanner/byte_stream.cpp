#include "scanner/byte_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace scanner {

bool InputFile::open(const char* path) {
    close();
    // Binary: line ends are folded here, the same on every platform.
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr) return false;
    struct stat status {};
    if (::fstat(::fileno(file_), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        errno = EISDIR;
        return false;
    }
    // Blocks go straight from the file into buffer_, not through a second
    // buffer of the stream's own.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

void InputFile::open_standard_input() {
    close();
    file_ = stdin;
    owns_file_ = false;
}

void InputFile::open_memory(std::string_view bytes, std::size_t block) {
    close();
    memory_ = true;
    memory_left_ = bytes;
    memory_block_ = block > 0 ? block : 1;
}

void InputFile::close() {
    if (file_ != nullptr && owns_file_) std::fclose(file_);
    file_ = nullptr;
    owns_file_ = true;
    memory_ = false;
    carriage_return_held_ = false;
    memory_left_ = {};
    memory_block_ = capacity;
    pos_ = len_ = 0;
}

std::size_t InputFile::read_raw(unsigned char* to, std::size_t n) {
    if (memory_) {
        n = std::min({n, memory_left_.size(), memory_block_});
        if (n > 0) std::memcpy(to, memory_left_.data(), n);
        memory_left_.remove_prefix(n);
        return n;
    }
    // After a read error no later block may follow as if nothing were lost.
    if (file_ == nullptr || read_failed_) return 0;
    errno = 0;
    n = std::fread(to, 1, n, file_);
    if (n == 0 && std::ferror(file_)) {
        if (!read_failed_) read_error_ = errno != 0 ? errno : EIO;
        read_failed_ = true;
    }
    return n;
}

namespace {

// Drops the carriage return of every CR LF pair in [from, len); `lone` is
// set when a carriage return stays.
std::size_t fold_line_ends(unsigned char* data, std::size_t from, std::size_t len, bool& lone) {
    auto* cr = static_cast<unsigned char*>(std::memchr(data + from, '\r', len - from));
    if (cr == nullptr) return len;
    std::size_t to = static_cast<std::size_t>(cr - data);
    for (std::size_t i = to; i < len; ++i) {
        if (data[i] == '\r') {
            if (i + 1 < len && data[i + 1] == '\n') continue;
            lone = true;
        }
        data[to++] = data[i];
    }
    return to;
}

}  // namespace

bool InputFile::read_more() {
    const std::size_t kept = len_ - pos_;
    if (kept > 0 && pos_ > 0) std::memmove(buffer_, buffer_ + pos_, kept);
    pos_ = 0;
    len_ = kept;
    if (!is_open()) return false;
    // A block that is one held carriage return gives nothing yet: read on.
    for (;;) {
        const std::size_t from = len_;
        if (carriage_return_held_) buffer_[len_++] = '\r';
        carriage_return_held_ = false;
        const std::size_t n = read_raw(buffer_ + len_, capacity - len_);
        len_ += n;
        if (n > 0 && buffer_[len_ - 1] == '\r') {
            --len_;
            carriage_return_held_ = true;
        }
        len_ = fold_line_ends(buffer_, from, len_, lone_carriage_returns_);
        if (len_ > kept || n == 0) break;
    }
    return len_ > kept;
}

bool OutputFile::open(const char* path) {
    close();
    write_failed_ = false;
    write_error_ = 0;
    file_ = std::fopen(path, "wb");
    // buffer_ is written in whole blocks: no second buffer in the stream.
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
    return file_ != nullptr;
}

void OutputFile::open_standard_output() {
    close();
    write_failed_ = false;
    write_error_ = 0;
    file_ = stdout;
    owns_file_ = false;
}

void OutputFile::fail_write() {
    if (!write_failed_) write_error_ = errno != 0 ? errno : EIO;
    write_failed_ = true;
}

void OutputFile::open_memory(std::string* sink) {
    close();
    write_failed_ = false;
    sink_ = sink;
}

void OutputFile::drain() {
    if (len_ == 0) return;
    if (sink_ != nullptr) {
        sink_->append(buffer_, len_);
    } else if (file_ != nullptr) {
        errno = 0;
        if (std::fwrite(buffer_, 1, len_, file_) != len_) fail_write();
    }
    len_ = 0;
}

bool OutputFile::flush() {
    drain();
    errno = 0;
    if (file_ != nullptr && std::fflush(file_) != 0) fail_write();
    return !write_failed_;
}

bool OutputFile::close() {
    if (!is_open()) return !write_failed_;
    drain();
    if (file_ != nullptr) {
        errno = 0;
        // The standard output stays open for the console and the exit.
        if ((owns_file_ ? std::fclose(file_) : std::fflush(file_)) != 0) fail_write();
        file_ = nullptr;
        owns_file_ = true;
    }
    sink_ = nullptr;
    return !write_failed_;
}

// A long write fills the block up and writes it, then goes through in whole
// blocks and keeps only its tail: the file is written in whole blocks at
// block-aligned offsets, as put() and short writes leave it, never in the
// odd pieces that draining a part-filled block would make.
void OutputFile::write_block(const char* text, std::size_t length) {
    if (length == 0) return;  // an empty view may carry no pointer at all
    const std::size_t room = sizeof buffer_ - len_;
    if (length < room) {
        std::memcpy(buffer_ + len_, text, length);
        len_ += length;
        return;
    }
    std::memcpy(buffer_ + len_, text, room);
    len_ = sizeof buffer_;
    drain();
    text += room;
    length -= room;
    const std::size_t whole = length - length % sizeof buffer_;
    if (whole > 0) {
        if (sink_ != nullptr) {
            sink_->append(text, whole);
        } else if (file_ != nullptr) {
            errno = 0;
            if (std::fwrite(text, 1, whole, file_) != whole) fail_write();
        }
    }
    std::memcpy(buffer_, text + whole, length - whole);
    len_ = length - whole;
}

void OutputFile::write_long_text(const char* text) { write(text, std::strlen(text)); }

void OutputFile::write_decimal(long long value) {
    char digits[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) digits[sizeof digits - 1 - n++] = '-';
    write(digits + sizeof digits - n, static_cast<std::size_t>(n));
}

}  // namespace scanner
