// An unknown code kept over an output and the reporter alone.
#include <gtest/gtest.h>

#include "markwell/kept_codes.h"
#include "tests/markwell/stack_parts.h"

namespace {

class KeptCode : public markwell_test::StackParts {
protected:
    markwell::KeptCode kept{output, diagnostics};
};

// The name is copied: the token it came from is gone when the ">" is
// found missing.
TEST_F(KeptCode, AnEndCodeCutShortIsReportedByItsOwnName) {
    char token[] = "XY";
    kept.keep(token, true);
    token[0] = 'Q';
    line_number = 3;
    kept.end_without_close();
    EXPECT_EQ(written(), "<?FLATFILE /XY>");
    EXPECT_EQ(reported(),
              "Line 1 - unknown code /XY kept as a processing instruction.\n"
              "Line 3 - missing \">\" from tag /XY\n");
}

}  // namespace
