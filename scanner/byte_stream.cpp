#include "scanner/byte_stream.h"

#include <cstring>

namespace scanner {

bool InputFile::open(const char* path) {
    close();
    // Binary: line ends are folded here, the same on every platform.
    file_ = std::fopen(path, "rb");
    return file_ != nullptr;
}

void InputFile::open_memory(std::string_view bytes) {
    close();
    memory_ = true;
    data_ = reinterpret_cast<const unsigned char*>(bytes.data());
    pos_ = 0;
    len_ = bytes.size();
}

void InputFile::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    memory_ = false;
    data_ = buffer_;
    pos_ = len_ = 0;
}

bool InputFile::refill() {
    if (file_ == nullptr) return false;
    std::size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
    if (n == 0) {
        if (std::ferror(file_)) read_failed_ = true;
        return false;
    }
    data_ = buffer_;
    pos_ = 0;
    len_ = n;
    return true;
}

bool OutputFile::open(const char* path) {
    close();
    write_failed_ = false;
    file_ = std::fopen(path, "wb");
    return file_ != nullptr;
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
        if (std::fwrite(buffer_, 1, len_, file_) != len_) write_failed_ = true;
    }
    len_ = 0;
}

bool OutputFile::flush() {
    drain();
    if (file_ != nullptr && std::fflush(file_) != 0) write_failed_ = true;
    return !write_failed_;
}

bool OutputFile::close() {
    if (!is_open()) return !write_failed_;
    drain();
    if (file_ != nullptr) {
        if (std::fclose(file_) != 0) write_failed_ = true;
        file_ = nullptr;
    }
    sink_ = nullptr;
    return !write_failed_;
}

void OutputFile::write(const char* text, std::size_t length) {
    if (length == 0) return;  // an empty view may carry no pointer at all
    if (length >= sizeof buffer_ - len_) {
        drain();
        if (length >= sizeof buffer_) {
            if (sink_ != nullptr) {
                sink_->append(text, length);
            } else if (file_ != nullptr && std::fwrite(text, 1, length, file_) != length) {
                write_failed_ = true;
            }
            return;
        }
    }
    std::memcpy(buffer_ + len_, text, length);
    len_ += length;
}

void OutputFile::write_text(const char* text) { write(text, std::strlen(text)); }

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
