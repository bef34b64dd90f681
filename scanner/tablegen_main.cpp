// Writes one program's packed scanner tables as C++ constant data:
//   <program>_tablegen <header out> <source out>
#include <cstdio>
#include <exception>

#include RULE_LIST_HEADER
#include "scanner/table_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s header.h source.cpp\n", argv[0]);
        return 2;
    }
    try {
        scanner::write_table_files(RULE_LIST(), argv[1], argv[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
