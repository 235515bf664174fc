// A block definition whose end record is missing: the block must not swallow the records that
// follow it in the file (the end of the blocks section, the next block).
#include <gtest/gtest.h>

#include <string>

#include "Vantrel3DBIM.h"
#include "tests/dxf/tab_stream.h"

using tabtest::Input;

namespace {

const char kOpenBlock[] = "  0\nBLOCK\n  8\n0\n  2\nOPEN\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
                          "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
                          "  0\nCIRCLE\n  8\nA\n 10\n5\n 20\n5\n 30\n0\n 40\n2\n";

TEST(ReviewBlock, AnUnclosedBlockEndsBeforeTheNextSectionOrBlock)
{
    const struct {
        const char* what;
        std::string after; // what follows the unclosed block; the reader must leave it whole
    } cases[] = {
        {"end of the blocks section",
         "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\n0\n  0\nENDSEC\n  0\nEOF\n"},
        {"next block", "  0\nBLOCK\n  2\nNEXT\n  0\nENDBLK\n  0\nENDSEC\n"},
        {"end of file record", "  0\nEOF\n"},
    };
    for (const auto& c : cases) {
        Input in(kOpenBlock + c.after);
        ACAD_BLOCK b;
        ASSERT_EQ(b.Read(in.fp()), 1) << c.what;
        EXPECT_STREQ(b.Name, "OPEN") << c.what;
        EXPECT_EQ(b.Entities.GetCount(), 2) << c.what;
        EXPECT_EQ(in.Rest(), c.after) << c.what;
    }
}

} // namespace
