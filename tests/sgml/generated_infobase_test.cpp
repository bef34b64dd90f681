// Generated infobases through markwell, trimwell and flatwell, and the flat
// file that comes back through them again: every document markwell writes,
// before and after trimwell, is valid FLATFILE SGML, and the codes that
// markwell kept come back.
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

// The processing instructions in which markwell keeps the codes it does
// not know, in document order. A link end is kept only where it ends no
// link, which depends on what is open around it: `with_link_ends` says
// whether to count them.
std::vector<std::string> kept_codes(const std::string& document, bool with_link_ends) {
    std::vector<std::string> codes;
    for (std::size_t at = document.find("<?"); at != std::string::npos; at = document.find("<?", at + 2)) {
        std::string code = document.substr(at, document.find('>', at) + 1 - at);
        if (with_link_ends || code != "<?FLATFILE EL>") codes.push_back(std::move(code));
    }
    return codes;
}

// Whether `all` holds every one of `some`, in the same order.
bool holds_in_order(const std::vector<std::string>& all, const std::vector<std::string>& some) {
    std::size_t i = 0;
    for (const std::string& code : all)
        if (i < some.size() && code == some[i]) ++i;
    return i == some.size();
}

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
        // No kept code is lost or moved past another on the way back. The
        // second document may hold more: a link end or a group code that
        // the trip puts where nothing takes it is kept in its turn. Where
        // the trip changes what is open, a kept link end may end a link.
        EXPECT_TRUE(holds_in_order(kept_codes(infobase.second.trimmed, true),
                                   kept_codes(infobase.first.trimmed, false)))
            << describe(infobase);
    }
}

INSTANTIATE_TEST_SUITE_P(Infobases, GeneratedInfobases, testing::Range(0, blocks));

}  // namespace
