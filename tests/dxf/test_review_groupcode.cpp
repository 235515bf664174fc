// The record-start test of the exported group-code helpers: a line as the stream gives it, with
// its line end.
#include <gtest/gtest.h>

#include "Vantrel3DBIM.h"

namespace {

TEST(ReviewGroupCode, KeywordsAreWholeLinesWithTheirLineEnd)
{
    const struct {
        const char* line;
        int expected;
    } cases[] = {
        {"HATCH\n", 1}, {"HATCH\r\n", 1}, {"HATCH", 0},
        {"ENDSEC", 0},  {"VERTEX\r", 0},  {"LINE\n\n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDXFKeyword(c.line), c.expected) << c.line;
}

} // namespace
