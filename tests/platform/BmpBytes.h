// BMP files written byte by byte, for the tests and the fuzz seeds of the image loaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace v3dtest {

struct Bytes {
    std::vector<uint8_t> v;
    Bytes& U8(unsigned x)
    {
        v.push_back((uint8_t)x);
        return *this;
    }
    Bytes& U16(unsigned x) { return U8(x & 0xFF).U8(x >> 8); }
    Bytes& U32(uint32_t x) { return U16(x & 0xFFFF).U16(x >> 16); }
    Bytes& Raw(std::initializer_list<unsigned> b)
    {
        for (unsigned x : b) U8(x);
        return *this;
    }
};

// A file: file header, information header (40 bytes or `hsize` with zeros after), then the
// rest (table, masks, pixels) as given; the pixel offset is where `pixelsAt` bytes of the rest
// begin.
inline std::vector<uint8_t> File(int w, int h, int bpp, uint32_t compression, const Bytes& rest,
                                 size_t pixelsAt, uint32_t hsize = 40, uint32_t clrUsed = 0)
{
    Bytes f;
    uint32_t off = 14 + hsize + (uint32_t)pixelsAt;
    f.Raw({'B', 'M'}).U32(14 + hsize + (uint32_t)rest.v.size()).U32(0).U32(off);
    f.U32(hsize).U32((uint32_t)w).U32((uint32_t)h).U16(1).U16((unsigned)bpp).U32(compression);
    f.U32(0).U32(2835).U32(2835).U32(clrUsed).U32(0);
    while (f.v.size() < 14 + hsize) f.U8(0);
    f.v.insert(f.v.end(), rest.v.begin(), rest.v.end());
    return f.v;
}

} // namespace v3dtest
