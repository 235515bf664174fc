// BMP images: the input is a .bmp file. It is loaded from a file as a device-independent and
// as a compatible bitmap, stretched to a requested size, and (without its file header) as a
// packed-DIB bitmap resource; every bitmap loaded is selected into a memory context, drawn and
// its colour table and pixels read back.
#include "fuzz/FuzzUtil.h"

namespace {

void Use(HBITMAP h)
{
    if (!h) return;
    BITMAP bm{};
    GetObject(h, sizeof bm, &bm);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, h);
    RGBQUAD table[256];
    GetDIBColorTable(mem, 0, 256, table);
    GetPixel(mem, 0, 0);
    if (bm.bmWidth > 0 && bm.bmHeight > 0) GetPixel(mem, bm.bmWidth - 1, bm.bmHeight - 1);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ oldCanvas = SelectObject(target, canvas);
    StretchBlt(target, 0, 0, 16, 16, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(target);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    DeleteObject(h);
}

// The pixels the file's header claims (0 when it is too short to say). The loader takes up to
// 2^26 pixels; decoding that many takes seconds under the sanitizers, so the target leaves files
// of more than 2^22 pixels out: the sizes above that only repeat the same paths.
uint64_t ClaimedPixels(const uint8_t* d, size_t n)
{
    auto u16 = [&](size_t i) { return (uint32_t)d[i] | ((uint32_t)d[i + 1] << 8); };
    auto i32 = [&](size_t i) { return (int32_t)(u16(i) | (u16(i + 2) << 16)); };
    if (n < 26) return 0;
    const uint32_t headerSize = u16(14) | (u16(16) << 16);
    if (headerSize == 12) return (uint64_t)u16(18) * u16(20);
    const int64_t w = i32(18), h = i32(22);
    return (uint64_t)(w < 0 ? -w : w) * (uint64_t)(h < 0 ? -h : h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    if (ClaimedPixels(data, size) > (1u << 22)) return 0;
    static fuzz::InputFile file(".bmp");
    const char* path = file.Write(data, size);
    Use((HBITMAP)LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0,
                           LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    Use((HBITMAP)LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    Use((HBITMAP)LoadImage(nullptr, path, IMAGE_BITMAP, 7, 5, LR_LOADFROMFILE));
    if (size > 14) {
        HINSTANCE host = AfxGetInstanceHandle();
        PlatformRegisterResource(host, RT_BITMAP, MAKEINTRESOURCE(41001), 0, data + 14,
                                 (DWORD)(size - 14));
        Use(LoadBitmap(host, MAKEINTRESOURCE(41001)));
        PlatformUnregisterResource(host, RT_BITMAP, MAKEINTRESOURCE(41001), 0);
    }
    fuzz::AfterInput();
    return 0;
}
