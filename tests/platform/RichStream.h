// Streaming a rich edit's text in and out of a string through EDITSTREAM callbacks; the reading
// side hands the bytes over in pieces of a given size, so that markup is split across reads.
// Also the bytes the tests put into RTF pictures: packed DIBs and their hex form.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace richtest {

struct Buffer {
    std::string bytes;
    size_t pos = 0;
    size_t piece = 1 << 20; // most bytes handed over per call
};

inline DWORD ReadCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got)
{
    auto* b = reinterpret_cast<Buffer*>(cookie);
    const size_t n = std::min({(size_t)std::max<LONG>(cb, 0), b->bytes.size() - b->pos, b->piece});
    std::memcpy(buf, b->bytes.data() + b->pos, n);
    b->pos += n;
    *got = (LONG)n;
    return 0;
}

inline DWORD WriteCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done)
{
    reinterpret_cast<Buffer*>(cookie)->bytes.append(reinterpret_cast<char*>(buf), (size_t)cb);
    *done = cb;
    return 0;
}

inline long StreamIn(CRichEditCtrl& rich, const std::string& rtf, int flags = SF_RTF,
                     size_t piece = 1 << 20)
{
    Buffer b;
    b.bytes = rtf;
    b.piece = piece;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, ReadCb};
    return rich.StreamIn(flags, es);
}

inline std::string StreamOut(CRichEditCtrl& rich, int flags = SF_RTF)
{
    Buffer b;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, WriteCb};
    rich.StreamOut(flags, es);
    return b.bytes;
}

// Bytes as RTF writes them in a picture: two lower-case hex digits each.
inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) std::snprintf(buf, sizeof buf, "%02x", c), out += buf;
    return out;
}

// A packed 24-bit DIB of w x h pixels: the information header, then `rows` (bottom-up, each row
// padded to 4 bytes).
inline std::string PackedDib24(int w, int h, const std::string& rows)
{
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    return std::string(reinterpret_cast<const char*>(&bi), sizeof bi) + rows;
}

} // namespace richtest
