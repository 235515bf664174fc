// Hatch seed points announced in a greater number than the record holds: the groups after the
// seed points still belong to the record.
#include <gtest/gtest.h>

#include <string>

#include "Vantrel3DBIM.h"
#include "tests/dxf/tab_stream.h"

using tabtest::Input;

namespace {

const char kTags[] = "1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n5\n1002\n}\n";

TEST(ReviewHatch, SeedPointsEndWhereTheirGroupsEnd)
{
    const struct {
        std::string seeds;
        int count;
    } cases[] = {
        {" 98\n3\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n", 2},
        {" 98\n2\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n", 2},
        {" 98\n9\n", 0},
        {" 98\n2\n 10\n1\n 20\n2\n450\n0\n 10\n3\n 20\n4\n", 1},
    };
    for (const auto& c : cases) {
        const std::string text =
            "  0\nHATCH\n  8\nH\n 30\n2\n 70\n1\n 91\n1\n 92\n2\n 72\n0\n 73\n1\n"
            " 93\n0\n 97\n0\n 75\n1\n 76\n1\n" +
            c.seeds + kTags + "  0\nENDSEC\n";
        Input in(text);
        ACAD_HATCH h;
        ASSERT_EQ(h.Read(in.fp()), 1) << c.seeds;
        EXPECT_EQ(h.NumSeeds, c.count) << c.seeds;
        EXPECT_EQ(h.GetGJIndex(), 5) << c.seeds;
        EXPECT_EQ(h.z, 2.0f) << c.seeds;
        EXPECT_EQ(in.Rest(), "  0\nENDSEC\n") << c.seeds;
    }
}

} // namespace
