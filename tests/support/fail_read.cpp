// Preloaded into a program under test, makes one file fail to read as a
// bad disk does: the first FAIL_READ_AFTER bytes of the file named by
// FAIL_READ_FILE come through, then every read of it fails with EIO.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using Fread = std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*);
using Ferror = int (*)(std::FILE*);

std::FILE* failing = nullptr;  // the stream of the file, once it has failed
unsigned long long passed = 0;  // bytes of it read so far

bool is_the_file(std::FILE* stream) {
    const char* name = std::getenv("FAIL_READ_FILE");
    struct stat file {}, opened {};
    return name != nullptr && ::stat(name, &file) == 0 && ::fstat(::fileno(stream), &opened) == 0 &&
           file.st_dev == opened.st_dev && file.st_ino == opened.st_ino;
}

}  // namespace

extern "C" std::size_t fread(void* to, std::size_t size, std::size_t count, std::FILE* stream) {
    static const auto real = reinterpret_cast<Fread>(::dlsym(RTLD_NEXT, "fread"));
    if (stream == failing) {
        errno = EIO;
        return 0;
    }
    if (size != 1 || !is_the_file(stream)) return real(to, size, count, stream);
    const unsigned long long limit = std::strtoull(std::getenv("FAIL_READ_AFTER"), nullptr, 10);
    if (passed >= limit) {
        failing = stream;
        errno = EIO;
        return 0;
    }
    if (count > limit - passed) count = static_cast<std::size_t>(limit - passed);
    const std::size_t n = real(to, 1, count, stream);
    passed += n;
    return n;
}

extern "C" int ferror(std::FILE* stream) {
    static const auto real = reinterpret_cast<Ferror>(::dlsym(RTLD_NEXT, "ferror"));
    return stream == failing ? 1 : real(stream);
}
