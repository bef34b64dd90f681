// The physical limit of a byte-at-a-time filter on this machine: the same
// streams as the programs (buffered input with line ends folded, buffered
// output), and a plain loop that copies every byte.
//   copy_baseline infile outfile
#include <cstdio>

#include "scanner/byte_stream.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: copy_baseline infile outfile\n", stderr);
        return 2;
    }
    static scanner::InputFile in;
    static scanner::OutputFile out;
    if (!in.open(argv[1]) || !out.open(argv[2])) {
        std::fputs("copy_baseline: cannot open the files\n", stderr);
        return 1;
    }
    for (int c; (c = in.get()) >= 0;) out.put(static_cast<char>(c));
    return out.close() ? 0 : 1;
}
