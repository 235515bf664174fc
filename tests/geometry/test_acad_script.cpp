/*
 * Pins the exact text that the acad_* writers put into a FILE*, one drawing command per call. Each
 * case wraps a call in a lambda, CaptureWrites runs it and hands back what was written, and the
 * result is compared with a literal. The calls share no state, so cases may be reordered or added
 * freely.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "geometry/Geometry.h"
#include "tests/common/MemStream.h"

namespace {

TEST(AcadScript, ExactLines)
{
    // Two table entries capture these arrays by reference, which holds because they run before the
    // test body ends. A count of 1 writes just the start point and width, with no further
    // vertices.
    const float xs[3] = {0, 1, 1}, ys[3] = {0, 0, 1};
    struct Case {
        std::function<void(FILE*)> write;
        const char* want;
    } cases[] = {
        {[](FILE* f) { acad_circle(f, 1, 2, 3.456f); }, "circle 1.00,2.00 3.46\n"},
        {[](FILE* f) { acad_line(f, 0, 0, 10, -2.5f); }, "line 0.00,0.00 10.00,-2.50 \n"},
        {[](FILE* f) { acad_3dface(f, 0, 0, 1, 0, 1, 1); },
         "3dface 0.00,0.00 1.00,0.00 1.00,1.00  \n"},
        {[](FILE* f) { acad_pline(f, 0, 0, 5, 5, 0.25f); }, "pline 0.00,0.00 w 0.25  5.00,5.00 \n"},
        {[&](FILE* f) { acad_pline_mut_p(f, 3, xs, ys, 0.5f); },
         "pline 0.00,0.00 w 0.50  1.00,0.00 1.00,1.00 \n"},
        {[&](FILE* f) { acad_pline_mut_p(f, 1, xs, ys, 0.5f); }, "pline 0.00,0.00 w 0.50  \n"},
        {[](FILE* f) { acad_arc(f, 0, 0, 1, 0, 0, 1); }, "arc c 0.00,0.00 1.00,0.00 0.00,1.00\n"},
        {[](FILE* f) { acad_text(f, 0, 0, "A1", 2.5f); }, "text 0.00,0.00 2.500 0.00 A1\n"},
        {[](FILE* f) { acad_text_angle(f, 1, 2, "50%", 2.5f, 30); },
         "text 1.00,2.00 2.50 30.00 50%\n"},
        {[](FILE* f) { acad_layer(f, "s", "WALL"); }, "layer s WALL \n"},
        {[](FILE* f) { acad_color(f, "red"); }, "color red\n"},
        {[](FILE* f) { acad_zoom(f, "e"); }, "zoom e\n"},
        {[](FILE* f) { acad_text_along_line(f, 0, 0, 10, 0, 2, 1, "T", 1, 0); },
         "text 5.00,0.20 1.00 0.00 T\n"},
        {[](FILE* f) { acad_text_along_line(f, 0, 0, 10, 0, 2, 1, "T", 1, -1); },
         "text 5.00,-1.40 1.00 0.00 T\n"},
        {[](FILE* f) { acad_text_along_line(f, 0, 0, 10, 0, 2, 1, "T", 1, 1); },
         "text 5.00,1.40 1.00 0.00 T\n"},
        {[](FILE* f) { acad_text_along_line(f, 0, 0, 0, 10, 2, 1, "T", 1, 0); },
         "text -0.20,5.00 1.00 90.00 T\n"},
        {[](FILE* f) { acad_text_along_line(f, 2, 3, 12, 3, 4, 1, "T", 1, 0); },
         "text 4.50,3.20 1.00 0.00 T\n"},
        {[](FILE* f) { acad_text_vertical_line(f, 0, 0, 10, 0, 2, 1, "T", 1, 0); },
         "text 5.00,0.20 1.00 90.00 T\n"},
        {[](FILE* f) { acad_text_along_arc(f, 0, 0, 10, 0, 0, 10, 2, 1, "AB", 1, 0); },
         "text 7.46,6.40 1.00 135.00 AB\n"},
    };
    // The whole string is compared, so trailing spaces and the newline count.
    for (const Case& c : cases) EXPECT_EQ(v3dtest::CaptureWrites(c.write), c.want);
}

TEST(AcadScript, TextAlongAnArcThroughDirectionZero)
{
    // From 270 degrees counter-clockwise to 90 degrees: the middle station lies a full turn on.
    std::string s = v3dtest::CaptureWrites(
        [](FILE* f) { acad_text_along_arc(f, 0, 0, 0, -10, 0, 10, 2, 1, "", 1, 0); });
    // The end direction becomes 90 + 360 = 450, so the middle is (270 + 450) / 2 = 360. The text
    // angle is 360 + 90 = 450, written without reduction below 360. The position is radius 10 less
    // 0.2, giving (9.80, 0.00).
    EXPECT_EQ(s, "text 9.80,0.00 1.00 450.00 \n");
}

} // namespace
