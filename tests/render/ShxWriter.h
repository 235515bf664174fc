// Writers of small compiled shape fonts for the tests: a text font ("AutoCAD-86 shapes 1.0")
// and a big font ("AutoCAD-86 bigfont 1.0") in the published compiled layouts, holding exactly
// the glyphs a test gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shxtest {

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

} // namespace shxtest
