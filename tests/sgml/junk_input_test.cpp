// Junk through markwell: random bytes, and generated flat files with their
// codes mangled (bytes dropped, doubled and replaced, control characters,
// NUL bytes, quotes, "<" and ">" put anywhere, the file cut short). A run
// may stop with its fatal message; every run that completes writes a
// document that the parser accepts, and so does trimwell's copy of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/sgml/flat_file_generator.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"

namespace {

using sgml_testing::Validation;
using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr int inputs_per_block = 40;
constexpr int blocks = 40;

// The bytes that junk is made of, the markup of flat files given more
// weight than the rest.
constexpr std::string_view markup = "<<>>\"\":,/+-&\n\t]] RDBDFDITJLPWLTNTHEFOCMTSGRDIELHRCR";

class Junk {
public:
    explicit Junk(std::uint32_t seed) : random_(seed) {}

    std::string random_bytes() {
        std::string bytes(pick(400), '\0');
        for (char& c : bytes) c = some_byte();
        return bytes;
    }

    // A generated flat file with a change every few bytes.
    std::string mangled(std::uint32_t seed) {
        std::string file = sgml_testing::generate_flat_file(seed, 60);
        const int changes = 1 + pick(static_cast<int>(file.size()) / 20 + 1);
        for (int i = 0; i < changes && !file.empty(); ++i) {
            const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(file.size())));
            switch (pick(4)) {
                case 0: file.erase(at, 1 + static_cast<std::size_t>(pick(3))); break;
                case 1: file.insert(at, 1, some_byte()); break;
                case 2: file[at] = some_byte(); break;
                default: file.insert(at, file.substr(at, 1 + static_cast<std::size_t>(pick(6)))); break;
            }
        }
        if (pick(4) == 0) file.resize(static_cast<std::size_t>(pick(static_cast<int>(file.size()) + 1)));
        return file;
    }

private:
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

    char some_byte() {
        switch (pick(4)) {
            case 0: return static_cast<char>(pick(256));                    // any byte
            case 1: return static_cast<char>(pick(32));                     // a control character
            default: return markup[static_cast<std::size_t>(pick(static_cast<int>(markup.size())))];
        }
    }

    std::mt19937 random_;
};

struct JunkRun {
    std::string flat_file;
    ScratchDir dir;
    bool completed = false;
};

class JunkInputs : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        onsgmls_ = sgml_testing::find_tool("onsgmls", "opensp");
        if (!onsgmls_) GTEST_SKIP() << onsgmls_.reason;
    }

    sgml_testing::Tool onsgmls_;
};

TEST_P(JunkInputs, EveryCompletedRunWritesAValidDocument) {
    std::vector<std::unique_ptr<JunkRun>> runs;
    std::vector<std::string> documents;
    for (int i = 0; i < inputs_per_block; ++i) {
        const auto seed = static_cast<std::uint32_t>(GetParam() * inputs_per_block + i);
        Junk junk(seed);
        auto run = std::make_unique<JunkRun>();
        run->flat_file = i % 4 == 0 ? junk.random_bytes() : junk.mangled(seed);
        run->dir.write("in.def", sgml_testing::generated_definition_file);
        run->dir.write("in.fff", run->flat_file);
        const RunResult marked = testing_support::run_program(
            MARKWELL_PATH, {"-s", "in.def", "in.fff", "out.sgm", "out.err"}, run->dir.path());
        ASSERT_TRUE(marked.exit_status == 0 || marked.exit_status == 1) << marked.out << marked.err;
        run->completed = marked.exit_status == 0;
        if (run->completed) {
            const RunResult trimmed = testing_support::run_program(
                TRIMWELL_PATH, {"-s", "out.sgm", "trimmed.sgm", "removed.err"}, run->dir.path());
            ASSERT_EQ(trimmed.exit_status, 0) << trimmed.out << trimmed.err;
            for (const char* name : {"out.sgm", "trimmed.sgm"}) documents.push_back(run->dir.file(name));
        }
        runs.push_back(std::move(run));
    }
    const std::vector<Validation> validations = sgml_testing::validate_all(onsgmls_, CATALOG_PATH, documents);
    std::size_t d = 0;
    for (const auto& run : runs) {
        if (!run->completed) continue;
        for (int k = 0; k < 2; ++k, ++d) {
            ASSERT_TRUE(validations[d].valid())
                << documents[d] << ":\n"
                << sgml_testing::explain(validations[d], documents[d]) << "from the flat file:\n"
                << testing::PrintToString(run->flat_file);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, JunkInputs, testing::Range(0, blocks));

}  // namespace
