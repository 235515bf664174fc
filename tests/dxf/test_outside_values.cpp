#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/dxf/DxfTestText.h"

using v3dtest::TextStream;

// A vertex's flags group is a real number truncated toward zero; values no int holds (huge,
// infinite, NaN) are held to the int's range (NaN reads as no flags) instead of being cast.
TEST(OutsideValues, VertexFlagsOutOfRangeAreHeld)
{
    const struct {
        const char* text;
        int flag;
    } cases[] = {
        {"1e11", INT_MAX}, {"-1e11", INT_MIN}, {"inf", INT_MAX},          {"-inf", INT_MIN},
        {"nan", 0},        {"-2.7", -2},       {"2147483647.5", INT_MAX}, {"1e400", INT_MAX},
    };
    for (const auto& c : cases) {
        TextStream in(std::string("  0\nVERTEX\n  8\nP\n 10\n1\n 70\n") + c.text +
                      "\n  0\nSEQEND\n");
        ACAD_POLYLINE::ACAD_VERTEX v;
        ASSERT_EQ(v.Read(in.fp()), 1) << c.text;
        EXPECT_EQ(v.Flag, c.flag) << c.text;
        EXPECT_FLOAT_EQ(v.x, 1) << c.text;
    }
}
