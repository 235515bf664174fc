// A small memory context with a white 32-bit bitmap for raster tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"

// A font of a face (negative height: em height) with weight, character set and escapement.
inline HFONT MakeTestFont(const char* face, int height, int weight = FW_NORMAL,
                          BYTE charset = GB2312_CHARSET, int escapement = 0)
{
    // The zeroed structure supplies the terminator that strncpy omits when a face name fills all
    // LF_FACESIZE - 1 copied characters.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    // The caller owns the font and must delete it.
    return ::CreateFontIndirect(&lf);
}

// Owns the context and its bitmap for the life of the object; tests draw through the public dc and
// then read the pixels back.
class GdiCanvas {
public:
    explicit GdiCanvas(int w = 64, int h = 64) : width(w), height(h)
    {
        HDC screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        // Made from the screen context, because a new memory context holds a monochrome bitmap and
        // would yield another one.
        bmp = ::CreateCompatibleBitmap(screen, w, h);
        ::ReleaseDC(nullptr, screen);
        // The former bitmap is kept so that the destructor can select it back before deleting
        // ours.
        old = ::SelectObject(dc, bmp);
        Clear(RGB(255, 255, 255));
        // Comes after the white fill, so that the log starts with the test's own drawing.
        PlatformGdiClearLog(dc);
    }
    ~GdiCanvas()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
    }
    // A copy would delete the same handles twice.
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void Clear(COLORREF c)
    {
        HBRUSH b = ::CreateSolidBrush(c);
        RECT r{0, 0, width, height};
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
    // The comparison is exact, so even a faint smoothed edge pixel counts as ink.
    bool Ink(int x, int y) const { return At(x, y) != RGB(255, 255, 255); }
    // The box of pixels that are not white: left, top, right, bottom inclusive; -1s when none.
    RECT InkBox() const
    {
        RECT b{-1, -1, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Ink(x, y)) {
                    // The -1 marks an unset side. Ink at (7, 2) and then (3, 5) gives 3, 2, 7, 5.
                    if (b.left < 0 || x < b.left) b.left = x;
                    if (b.top < 0 || y < b.top) b.top = y;
                    if (x > b.right) b.right = x;
                    if (y > b.bottom) b.bottom = y;
                }
        return b;
    }
    int InkCount() const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += Ink(x, y);
        return n;
    }
    GdiImage Image() const
    {
        GdiImage img;
        PlatformGdiCapture(dc, &img);
        return img;
    }

    int width, height;
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
};
