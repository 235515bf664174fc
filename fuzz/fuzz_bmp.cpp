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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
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
