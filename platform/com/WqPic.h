// The picture component: an in-process COM server in the module "WqPic.dll" of the platform's
// module registry. Its "DllRegisterServer" export enters the class; the interface has thirteen
// methods after IUnknown's three, in this order. Failures answer E_FAIL with error information.
//
// Pictures are 32-bit pixel images: BMP (uncompressed 24 and 32 bits) and PNG files are read,
// BMP, PNG and WMF (one stretched-DIB record) written, chosen by the extension. The clipboard
// exchanges them as CF_DIB.
#pragma once

#include "platform/com/ObjBase.h"
#include "platform/gdi/WinGdi.h"

extern V3D_API const CLSID CLSID_WqPic; // {17D18CFE-0E3D-40A3-BB0A-4984141A6655}
extern V3D_API const IID IID_IWqPic;    // {D0D2D39E-114C-416C-B8E9-FCB85E87BB10}

struct IWqPic : IUnknown {
    // 1: loads the picture; its size in pixels.
    virtual HRESULT LoadPic(const char* path, int* width, int* height) = 0;
    // 2: draws the picture with its top-left corner at (x, y), zoomed, in the context's stretch
    // mode. The two values and the last argument are not used.
    virtual HRESULT Draw(HDC hdc, int x, int y, double zoom, DWORD value1, DWORD value2,
                         int reserved) = 0;
    // 3: hue turned by the first value (degrees), saturation and lightness changed by the
    // others (-1 .. 1, 0 leaves them).
    virtual HRESULT ChangeHSL(double hue, double saturation, double lightness) = 0;
    // 4: brightness added (-255 .. 255) and contrast (-1 .. 1, around the middle grey).
    virtual HRESULT ChangeBC(double brightness, double contrast) = 0;
    // 5: saves the rectangle of the context (or, without one, of the picture) as a BMP, PNG or
    // WMF file; an empty path puts it on the clipboard as CF_DIB.
    virtual HRESULT SavePic(const char* path, HDC hdc, int left, int top, int right,
                            int bottom) = 0;
    // 6
    virtual HRESULT UnLoadPic() = 0;
    // 7: puts the picture on the clipboard as CF_DIB (the value is not used).
    virtual HRESULT Copy(int value) = 0;
    // 8: takes the clipboard's CF_DIB as the picture; its size.
    virtual HRESULT Paste(int* width, int* height) = 0;
    // 9: pixels of one colour inside the rectangle get another.
    virtual HRESULT ChangeColor(COLORREF from, COLORREF to, RECT rect) = 0;
    // 10, 11: the blend picture.
    virtual HRESULT LoadBlendPic(const char* path, int* width, int* height) = 0;
    virtual HRESULT UnLoadBlendPic() = 0;
    // 12: reserved (E_NOTIMPL).
    virtual HRESULT Reserved() = 0;
    // 13: draws the blend picture over the context with a constant alpha.
    virtual HRESULT DrawBlend(HDC hdc, BYTE alpha, int x, int y, double zoom) = 0;

protected:
    ~IWqPic() = default;
};

// Enters the module "WqPic.dll" (done at load; tests that removed it put it back). The class is
// registered only by the module's DllRegisterServer.
V3D_API void PlatformRegisterWqPic();
