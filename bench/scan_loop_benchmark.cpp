// The scan loop alone, on each program's tables, over the bundled example
// held in memory: actions do nothing and the output is thrown away, so a
// change in the engine shows without the file system or the actions.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "flatwell/flatwell_tables.h"
#include "markwell/markwell_tables.h"
#include "scanner/scan.h"
#include "trimwell/trimwell_tables.h"

namespace {

// Appends whole copies until the text holds at least 4 MiB (4u << 20 is 4194304 bytes), so a 3 MiB
// file gives 6 MiB and no copy is cut short.
std::string example(const char* name) {
    std::ifstream in(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string one = text.str();
    std::string many;
    while (many.size() < (4u << 20)) many += one;
    return many;
}

template <class State, int Limit>
struct NullProgram {
    scanner::ScannerState state;
    scanner::ScanBuffers<State, Limit> buffers;
    scanner::InputFile input;
    scanner::OutputFile output;
    std::string sink;
    // Gives the loop a result that depends on every action run, for DoNotOptimize to hold on to.
    long tokens = 0;
    void run_action(int) { ++tokens; }
    int end_of_input() { return 1; }
    void token_buffer_overflow() {}
};

template <class State, int Limit>
void scan_loop(benchmark::State& bench, const scanner::ScanTables<State>& tables, const std::string& text) {
    for (auto _ : bench) {
        // Each iteration starts from a fresh state, with no position or output left from the last;
        // making it is timed along with the scan.
        auto p = std::make_unique<NullProgram<State, Limit>>();
        p->buffers.attach(p->state);
        p->input.open_memory(text);
        // The sink belongs to the program object, so the output is freed with it at the end of the
        // iteration.
        p->output.open_memory(&p->sink);
        p->state.scan_input = &p->input;
        p->state.scan_output = &p->output;
        scanner::scan(p->state, tables, *p);
        benchmark::DoNotOptimize(p->tokens);
    }
    // Every iteration reads the whole text once, so the product is the total that the reported
    // throughput rests on.
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * static_cast<int64_t>(text.size()));
}

void markwell_tables(benchmark::State& bench) {
    // Static, because the library may call this function several times to settle the iteration
    // count: the file is read once, before the timed loop.
    static const std::string text = example("sample.fff");
    scan_loop<markwell::State, 100>(bench, markwell::scan_tables, text);
}
void trimwell_tables(benchmark::State& bench) {
    static const std::string text = example("sample.sgm");
    scan_loop<trimwell::State, 5000>(bench, trimwell::scan_tables, text);
}
void flatwell_tables(benchmark::State& bench) {
    static const std::string text = example("sample.sgm");
    scan_loop<flatwell::State, 10000>(bench, flatwell::scan_tables, text);
}

BENCHMARK(markwell_tables)->Unit(benchmark::kMillisecond);
BENCHMARK(trimwell_tables)->Unit(benchmark::kMillisecond);
BENCHMARK(flatwell_tables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
