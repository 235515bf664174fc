// Pictures read by CDibImage (the OpenGL window's textures): the input is a .bmp file. Every
// stored row of a picture that loads is read to its stride's end, as a texture upload does, and
// the picture is drawn through the system loader too (DrawBMP, GetBMPWH).
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".bmp");
    const char* path = file.Write(data, size);
    CDibImage dib;
    if (dib.LoadBmp(path)) {
        unsigned sum = 0;
        for (int y = 0; y < dib.m_nHeight; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(dib.GetRowBits(y));
            for (int i = 0; i < dib.m_nStride; ++i) sum += row[i];
        }
        if (dib.m_nWidth <= 0 || dib.m_nHeight <= 0 || sum == 0xFFFFFFFFu) std::abort();
    }
    int w = 0, h = 0;
    GetBMPWH(path, w, h);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = ::SelectObject(mem, canvas);
    DrawBMP(path, CDC::FromHandle(mem), CRect(0, 0, 15, 15));
    ::SelectObject(mem, old);
    ::DeleteObject(canvas);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    fuzz::AfterInput();
    return 0;
}
