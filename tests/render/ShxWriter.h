// Writers of small compiled shape fonts for the tests: a text font ("AutoCAD-86 shapes 1.0")
// and a big font ("AutoCAD-86 bigfont 1.0") in the published compiled layouts, holding exactly
// the glyphs a test gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace v3dtest {

// One glyph: its number (a byte value in a text font, lead * 256 + trail in a big font), its
// name and its stroke bytes, the terminating 0 included.
struct Glyph {
    unsigned number;
    std::string name;
    std::vector<uint8_t> strokes;
};

inline void Put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline std::string Definition(const Glyph& g)
{
    std::string d = g.name;
    d += '\0';
    d.append(g.strokes.begin(), g.strokes.end());
    return d;
}

// Font-information shape: name, height above the baseline, depth below it, modes, 0.
inline std::string InfoShape(const std::string& name, int above, int below)
{
    std::string d = name;
    d += '\0';
    d += static_cast<char>(above);
    d += static_cast<char>(below);
    d += '\0';
    d += '\0';
    return d;
}

// A text font: header, first and last shape number, the entry count, the index (number,
// length) with the information shape first, then the definitions in index order.
inline std::string TextFont(const std::vector<Glyph>& glyphs, int above, int below = 2)
{
    std::string out = "AutoCAD-86 shapes 1.0\r\n\x1A";
    unsigned first = 0, last = 0;
    for (const Glyph& g : glyphs) last = g.number > last ? g.number : last;
    Put16(out, first);
    Put16(out, last);
    Put16(out, static_cast<unsigned>(glyphs.size() + 1));
    const std::string info = InfoShape("TESTTXT", above, below);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(info.size()));
    std::string body;
    for (const Glyph& g : glyphs) {
        const std::string d = Definition(g);
        Put16(out, g.number);
        Put16(out, static_cast<unsigned>(d.size()));
        body += d;
    }
    return out + info + body;
}

// A big font: header, the index size and entry count, one escape range of lead bytes
// 0xA1..0xFE, the index (code, length, file offset) with the information shape first, then the
// information shape and the definitions.
inline std::string BigFont(const std::vector<Glyph>& glyphs, int height)
{
    std::string out = "AutoCAD-86 bigfont 1.0\r\n\x1A";
    const unsigned n = static_cast<unsigned>(glyphs.size() + 1);
    Put16(out, n);
    Put16(out, n);
    Put16(out, 1);
    Put16(out, 0xA1);
    Put16(out, 0xFE);
    // The information shape of a big font: name, height, 0, modes, 0.
    const std::string info = InfoShape("TESTHZ", height, 0);
    uint32_t offset = static_cast<uint32_t>(out.size() + 8 * n);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(info.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(info.size());
    std::string body;
    for (const Glyph& g : glyphs) {
        const std::string d = Definition(g);
        Put16(out, g.number);
        Put16(out, static_cast<unsigned>(d.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(d.size());
        body += d;
    }
    return out + info + body;
}

inline uint8_t B(int v)
{
    return static_cast<uint8_t>(v);
}

// A text font of a few glyphs, 8 units above the baseline, using every stroke code: the tests
// draw and measure them, the fuzz seeds start from them.
inline std::vector<Glyph> SampleTextGlyphs()
{
    return {
        {'?', "Q", {1, 0x30, 2, 0x10, 0}}, // width 4
        {'A', "A", {1, 9, 2, 8, 2, B(-8), 0, 0, 2, 8, B(-3), 3, 1, 0x20, 2, 8, 3, B(-3), 0x20, 0}},
        {'L', "L", {2, 8, 0, 8, 1, 0x8C, 0x40, 2, 0x20, 0}},         // width 6
        {'O', "O", {2, 8, 6, 3, 1, 10, 3, 0x00, 2, 8, 2, B(-3), 0}}, // circle, 8
        {'1', "ONE", {7, 'L', 0x10, 0}},                             // L, then 1
        {'5', "STACK", {1, 5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 6, 6, 6, 6, 6, 2, 0x80, 0}},
        {'S', "SCALE", {3, 2, 0x40, 4, 2, 0x40, 3, 0, 0x40, 0}}, // 2 + 4 + 4
        {'V', "V", {14, 8, 5, 5, 0x20, 0}},
        {'W', "W", {14, 3, 2, 0x20, 0}},
        {'X', "X", {14, 0x40, 0x20, 0}},
        {'Y', "Y", {14, 9, 1, 1, 2, 2, 0, 0, 0x20, 0}},
        {'Z', "Z", {14, 13, 1, 1, 10, 0, 0, 0x20, 0}},
        {'M', "M", {1, 8, 0xFF, 0x81, 0}},                      // (-1, -127)
        {'D', "D", {1, 12, 0, 8, 127, 2, 8, 6, B(-8), 0}},      // half circle
        {'P', "P", {1, 13, 4, 0, 127, 4, 0, B(-127), 0, 0, 0}}, // two halves
        {'C', "C", {1, 11, 128, 128, 0, 4, 0x14, 0}},           // 67.5..202.5
        {'R', "R", {1, 0x10, 0x10, 0x10, 0}},
        {'K', "SELF", {7, 'K', 0x10, 0}}, // nested 8 deep
        {'J', "FOURFOLD", {7, 'J', 7, 'J', 7, 'J', 7, 'J', 0x10, 0}},
    };
}

const unsigned kZhong = 0xD6D0; // GBK of the character written "中" below
const unsigned kWen = 0xCEC4;   // "文"

// The big font of the tests, 16 units high: a box for "中" (16 units wide), and "文" as that box
// through a subshape followed by 4 more units.
inline std::vector<Glyph> SampleBigGlyphs()
{
    return {
        {kZhong, "ZHONG", {2, 8, 2, 2, 1, 0xA4, 0xA0, 0xAC, 0xA8, 2, 8, 14, B(-2), 0}},
        {kWen, "WEN", {7, 0xD6, 0xD0, 0x40, 0}},
    };
}

} // namespace v3dtest
