// Generated infobases through markwell, trimwell and flatwell, and the flat
// file that comes back through them again: every document markwell writes,
// before and after trimwell, is valid FLATFILE SGML.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/sgml/flat_file_generator.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/support/round_trip.h"

namespace {

using sgml_testing::Validation;
using testing_support::Pass;
using testing_support::ScratchDir;

const testing_support::Programs programs = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};

// A block of infobases per test, so that the blocks run in parallel.
constexpr int infobases_per_block = 25;
constexpr int blocks = 12;
constexpr int codes_per_infobase = 150;

struct Infobase {
    std::uint32_t seed;
    std::string flat_file;
    ScratchDir first_dir;
    ScratchDir second_dir;
    Pass first;
    Pass second;
};

std::string describe(const Infobase& infobase) {
    return "seed " + std::to_string(infobase.seed) + ", from the flat file:\n" + infobase.flat_file + "\n";
}

class GeneratedInfobases : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        onsgmls_ = sgml_testing::find_tool("onsgmls", "opensp");
        if (!onsgmls_) GTEST_SKIP() << onsgmls_.reason;
    }

    sgml_testing::Tool onsgmls_;
};

TEST_P(GeneratedInfobases, EveryDocumentIsValid) {
    std::vector<std::unique_ptr<Infobase>> infobases;
    std::vector<std::string> documents;
    for (int i = 0; i < infobases_per_block; ++i) {
        auto infobase = std::make_unique<Infobase>();
        infobase->seed = static_cast<std::uint32_t>(GetParam() * infobases_per_block + i);
        infobase->flat_file = sgml_testing::generate_flat_file(infobase->seed, codes_per_infobase);
        infobase->first = convert_and_back(programs, infobase->flat_file, sgml_testing::generated_definition_file,
                                           infobase->first_dir);
        infobase->second = convert_and_back(programs, infobase->first.flat_file,
                                            sgml_testing::generated_definition_file, infobase->second_dir);
        for (const ScratchDir* dir : {&infobase->first_dir, &infobase->second_dir})
            for (const char* name : {"out.sgm", "trimmed.sgm"}) documents.push_back(dir->file(name));
        infobases.push_back(std::move(infobase));
    }
    const std::vector<Validation> validations =
        sgml_testing::validate_all(onsgmls_, CATALOG_PATH, documents);

    // One infobase's report is enough to read.
    for (std::size_t i = 0; i < infobases.size() && !HasFailure(); ++i) {
        const Infobase& infobase = *infobases[i];
        EXPECT_EQ(infobase.first.failures + infobase.second.failures, "") << describe(infobase);
        for (std::size_t d = 4 * i; d < 4 * i + 4; ++d) {
            EXPECT_TRUE(validations[d].valid())
                << documents[d] << ":\n" << sgml_testing::explain(validations[d], documents[d]) << describe(infobase);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Infobases, GeneratedInfobases, testing::Range(0, blocks));

}  // namespace
