/*
 * Pins the drawing palette's colour conversions to known answers: index to RGB, RGB back to an
 * index, and a separate ramp that turns a number into a rainbow colour. The fixed tables hold
 * exact expected values, while a round trip over all 256 indices ties the two palette directions
 * together through the same small colour struct.
 */
#include <gtest/gtest.h>

#include "Vantrel3DBIM.h"

namespace {

struct Rgb {
    int r, g, b;
};

bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Found by argument-dependent lookup, so a failed EXPECT_EQ prints the components instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Acad(int index)
{
    // No component can be -1, so an output the call leaves unwritten shows up as a mismatch.
    Rgb c{-1, -1, -1};
    Get_AcadRGB(index, c.r, c.g, c.b);
    return c;
}

TEST(Palette, FixedEntriesClampingAndTheSixExceptions)
{
    const struct {
        int index;
        Rgb rgb;
    } cases[] = {
        {-3, {0, 0, 0}},
        {300, {255, 255, 255}},
        {0, {0, 0, 0}},
        {1, {255, 0, 0}},
        {7, {255, 255, 255}},
        {8, {162, 162, 162}},
        {9, {239, 239, 239}},
        {10, {255, 0, 0}},
        {11, {255, 191, 191}},
        {12, {237, 0, 0}},
        {19, {164, 82, 82}},
        {20, {255, 63, 0}},
        {30, {255, 127, 0}},
        {40, {255, 191, 0}},
        {50, {255, 255, 0}},
        {90, {0, 255, 0}},
        {130, {0, 255, 255}},
        {170, {0, 0, 255}},
        {210, {255, 0, 255}},
        {249, {164, 82, 102}},
        // The entries holding 195 where the shade rule gives 194.
        {45, {216, 195, 130}},
        {65, {195, 216, 130}},
        {125, {130, 216, 195}},
        {145, {130, 195, 216}},
        {205, {195, 130, 216}},
        {225, {216, 130, 195}},
        // Their neighbours follow the rule.
        {44, {216, 162, 0}},
        {47, {193, 169, 98}},
        {64, {162, 216, 0}},
        {250, {93, 93, 93}},
        {251, {162, 162, 162}},
        {252, {210, 210, 210}},
        {253, {239, 239, 239}},
        {254, {252, 252, 252}},
        {255, {255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(Acad(c.index), c.rgb) << "index " << c.index;
}

TEST(Palette, ReverseSearchAnswers)
{
    // These answers are not simply the nearest entry: grey 250 gives 253 (grey 239), although 254
    // holds grey 252.
    const struct {
        Rgb rgb;
        int index;
    } cases[] = {
        {{255, 0, 0}, 1},     {{0, 0, 0}, 0},      {{255, 255, 255}, 7},   {{0, 0, 255}, 5},
        {{162, 162, 162}, 8}, {{255, 128, 0}, 30}, {{200, 100, 50}, 193},  {{128, 128, 128}, 95},
        {{0, 128, 0}, 146},   {{1, 2, 3}, 178},    {{250, 250, 250}, 253}, {{300, -5, 40}, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGB2AcadIndex(c.rgb.r, c.rgb.g, c.rgb.b), c.index) << c.rgb;

    CString s;
    RGB2AcadIndex(255, 0, 0, s);
    EXPECT_STREQ(s.GetString(), "1");
    // The string is reused on purpose: appending would give "195".
    RGB2AcadIndex(128, 128, 128, s);
    EXPECT_STREQ(s.GetString(), "95");
}

TEST(Palette, EveryEntryAnswersAnIndexOfItsOwnColour)
{
    for (int i = 0; i < 256; ++i) {
        const Rgb c = Acad(i);
        const int back = RGB2AcadIndex(c.r, c.g, c.b);
        // The range is checked first because Acad clamps, which would hide a bad index.
        ASSERT_GE(back, 0);
        ASSERT_LE(back, 255);
        // Colours are compared, not indices, since entries repeat: 10 is the same red as 1 and may
        // answer 1.
        EXPECT_EQ(Acad(back), c) << "index " << i << " answered " << back;
    }
}

TEST(Palette, RainbowRamp)
{
    // The high byte picks one of six segments, the low byte the step within it: 0x0310 is segment
    // 3, step 16, so green falls to 255 - 16 = 239.
    const struct {
        int index;
        Rgb rgb;
    } cases[] = {
        {0x0000, {255, 0, 0}},  {0x0080, {255, 128, 0}},  {0x0180, {127, 255, 0}},
        {0x0240, {0, 255, 64}}, {0x0310, {0, 239, 255}},  {0x0420, {32, 0, 255}},
        {0x05FF, {255, 0, 0}},  {0x10180, {127, 255, 0}}, // bits above 15 ignored
    };
    for (const auto& c : cases) {
        Rgb out{-1, -1, -1};
        Get_RGB(c.index, out.r, out.g, out.b);
        EXPECT_EQ(out, c.rgb) << std::hex << c.index;
    }
    // Past the last segment the outputs stay as the caller set them.
    Rgb out{1, 2, 3};
    Get_RGB(0x0600, out.r, out.g, out.b);
    EXPECT_EQ(out, (Rgb{1, 2, 3}));
}

} // namespace
