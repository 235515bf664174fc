// Shared by the metafile targets: the 64 x 64 memory context pictures are played on, and the
// leak checker told about fontconfig's configuration block (the pictures' texts load it).
#pragma once

#include <vector>

#include "fuzz/FuzzUtil.h"
#include "platform/gdi/GdiTest.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace fuzz {

inline HDC MetaCanvas()
{
    static HDC dc = [] {
        HDC d = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader = BITMAPINFOHEADER{40, 64, 64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        SelectObject(d, CreateDIBSection(d, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        PlatformGdiSetLogging(d, false);
        return d;
    }();
    return dc;
}

// The enhanced metafile turned into a Windows metafile, which is played too.
inline void PlayBack(HDC dc, HENHMETAFILE e)
{
    UINT n = GetWinMetaFileBits(e, 0, nullptr, MM_ANISOTROPIC, nullptr);
    std::vector<BYTE> back(n);
    if (n && GetWinMetaFileBits(e, n, back.data(), MM_ANISOTROPIC, nullptr) == n) {
        if (HMETAFILE h = SetMetaFileBitsEx(n, back.data())) {
            PlayMetaFile(dc, h);
            DeleteMetaFile(h);
        }
    }
}

} // namespace fuzz
