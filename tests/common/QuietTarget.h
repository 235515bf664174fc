// A memory context over a compatible bitmap that keeps no drawing log: for benchmarks and fuzz
// targets, which draw far more than anything reads back from the log.
#pragma once

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"

namespace v3dtest {

class QuietTarget {
public:
    QuietTarget(int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        bmp = ::CreateCompatibleBitmap(screen, w, h);
        ::ReleaseDC(nullptr, screen);
        dc.CreateCompatibleDC(nullptr);
        ::SelectObject(dc.m_hDC, bmp);
        PlatformGdiSetLogging(dc.m_hDC, false);
    }
    QuietTarget(const QuietTarget&) = delete;
    QuietTarget& operator=(const QuietTarget&) = delete;

    CDC dc;
    HBITMAP bmp = nullptr;
};

} // namespace v3dtest
