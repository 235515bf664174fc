// The picture component behind "WqPic.dll": pictures as 32-bit pixel images, read from BMP and
// PNG files, drawn with StretchDIBits and AlphaBlend, saved as BMP, PNG or WMF files or put on
// the clipboard as CF_DIB.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/WqPic.h"
#include "platform/core/Memory.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/Wnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/wnd/Clipboard.h"

const CLSID CLSID_WqPic = {
    0x17D18CFE, 0x0E3D, 0x40A3, {0xBB, 0x0A, 0x49, 0x84, 0x14, 0x1A, 0x66, 0x55}};
const IID IID_IWqPic = {
    0xD0D2D39E, 0x114C, 0x416C, {0xB8, 0xE9, 0xFC, 0xB8, 0x5E, 0x87, 0xBB, 0x10}};

namespace v3d_internal {
namespace {

// Pixels lie row after row without padding, so pixel (x, y) is px[y * w + x] and px holds w * h
// entries. A default-made Picture is empty, which is how the component marks that nothing is
// loaded.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px; // 0x00RRGGBB, top-down rows
    bool Empty() const { return w <= 0 || h <= 0; }
};

uint32_t Rd32(const uint8_t* p)
{
    // Built byte by byte, so neither the alignment of p nor the byte order of the machine matters:
    // the bytes 28 00 00 00 give 40. The caller must have checked that four bytes are there.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// A packed DIB (header and pixels, 24 or 32 bits, either row order) to a picture.
bool FromDib(const uint8_t* p, size_t n, Picture* pic)
{
    // 40 bytes is the size of a BITMAPINFOHEADER, so the fixed offsets read below stay inside the
    // data.
    if (n < 40) return false;
    uint32_t hs = Rd32(p);
    int32_t w = (int32_t)Rd32(p + 4), h = (int32_t)Rd32(p + 8);
    uint16_t bpp = (uint16_t)(p[14] | (p[15] << 8));
    uint32_t comp = Rd32(p + 16);
    // INT32_MIN is refused because its negation does not fit an int. With hs no larger than n, the
    // subtraction n - hs further down cannot wrap.
    if (hs < 40 || hs > n || w <= 0 || h == 0 || h == INT32_MIN || comp != BI_RGB ||
        (bpp != 24 && bpp != 32))
        return false;
    // A negative height marks rows stored from the top down; a positive one marks them stored from
    // the bottom up.
    int ah = h < 0 ? -h : h;
    // The product is formed in 64 bits, and the limit of 67,108,864 pixels is applied before
    // anything is allocated.
    if ((uint64_t)w * (uint64_t)ah > (1u << 26)) return false;
    // DIB rows are padded to a multiple of four bytes. A 24-bit row of 3 pixels has 72 bits: (72 +
    // 31) / 32 = 3 words, so 12 bytes for 9 bytes of colour.
    size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
    if (stride * (size_t)ah > n - hs) return false;
    // The picture is touched only from here on, after the checks, so a refused DIB leaves it as it
    // was.
    pic->w = w;
    pic->h = ah;
    pic->px.assign((size_t)w * ah, 0);
    for (int y = 0; y < ah; ++y) {
        // With 3 bottom-up rows, picture row 0 is taken from stored row 2; top-down rows keep
        // their index.
        const uint8_t* row = p + hs + stride * (size_t)(h > 0 ? ah - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            // A pixel takes 3 or 4 bytes, in the order blue, green, red. The fourth byte of a
            // 32-bit pixel is dropped, which keeps the top byte of px zero.
            const uint8_t* q = row + (size_t)x * (bpp / 8);
            pic->px[(size_t)y * w + x] =
                (uint32_t)q[0] | ((uint32_t)q[1] << 8) | ((uint32_t)q[2] << 16);
        }
    }
    return true;
}

// A packed 32-bit bottom-up DIB of a rectangle of the picture.
std::vector<uint8_t> ToDib(const Picture& pic, const RECT& r)
{
    // The right and bottom edges are exclusive. The rectangle must not be inverted, since its
    // width and height size the buffer.
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint8_t> v(40 + (size_t)w * h * 4, 0);
    BITMAPINFOHEADER bh{40, w, h, 1, 32, BI_RGB, (DWORD)(w * h * 4), 3780, 3780, 0, 0};
    std::memcpy(v.data(), &bh, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = r.left + x, sy = r.top + y;
            // The rectangle may reach beyond the picture; positions outside it come out as 0,
            // which is black.
            uint32_t c = sx >= 0 && sy >= 0 && sx < pic.w && sy < pic.h
                             ? pic.px[(size_t)sy * pic.w + sx]
                             : 0;
            // Rows of 32-bit pixels need no padding. The last picture row goes directly behind the
            // header, as the positive height in the header demands.
            std::memcpy(&v[40 + ((size_t)(h - 1 - y) * w + x) * 4], &c, 4);
        }
    return v;
}

bool ReadFile(const char* path, std::vector<uint8_t>* out)
{
    // Reads in blocks until fread returns 0, so the size need not be known beforehand. An empty
    // file gives true and an empty vector, which the size test in LoadFile turns away.
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    out->clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// Gives the text after the last dot in lower case, so "Photo.BMP" yields "bmp"; a path without a
// dot yields an empty string. LoadFile and SaveFile choose the format by it.
std::string Extension(const char* path)
{
    std::string s = path;
    size_t dot = s.rfind('.');
    std::string e = dot == std::string::npos ? "" : s.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, so bytes above 127 must pass
    // through unsigned char.
    for (char& c : e) c = (char)std::tolower((unsigned char)c);
    return e;
}

// Only the extension "png" selects the PNG reader. Every other name is treated as a BMP and has to
// start with the letters BM.
bool LoadFile(const char* path, Picture* pic)
{
    if (!path) return false;
    std::string ext = Extension(path);
    if (ext == "png") {
        GdiImage img;
        if (!PlatformGdiReadPng(path, &img)) return false;
        pic->w = img.width;
        pic->h = img.height;
        pic->px = img.pixels;
        return !pic->Empty();
    }
    std::vector<uint8_t> b;
    // The size is tested before the first two bytes are looked at, and it also keeps the
    // subtraction of 14 below from wrapping.
    if (!ReadFile(path, &b) || b.size() < 14 || b[0] != 'B' || b[1] != 'M') return false;
    // Behind the 14-byte file header a BMP holds a packed DIB, the same layout the clipboard
    // delivers, so FromDib serves both.
    return FromDib(b.data() + 14, b.size() - 14, pic);
}

// PNG takes the pixels as they are; WMF and BMP share the DIB made by ToDib. An unknown extension
// returns false before a file is opened.
bool SaveFile(const char* path, const Picture& pic)
{
    std::string ext = Extension(path);
    RECT all{0, 0, pic.w, pic.h};
    if (ext == "png") {
        GdiImage img;
        img.width = pic.w;
        img.height = pic.h;
        img.pixels = pic.px;
        return PlatformGdiWritePng(img, path);
    }
    std::vector<uint8_t> dib = ToDib(pic, all);
    if (ext == "wmf") { // one stretched-DIB record
        HDC mdc = CreateMetaFile(path);
        if (!mdc) return false;
        StretchDIBits(mdc, 0, 0, pic.w, pic.h, 0, 0, pic.w, pic.h, dib.data() + 40,
                      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
        // Closing the metafile context finishes the file on disk. DeleteMetaFile then releases
        // just the handle, and the file stays.
        HMETAFILE h = CloseMetaFile(mdc);
        return h && DeleteMetaFile(h);
    }
    if (ext != "bmp") return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    // The size field covers the whole file: a 2 x 2 picture gives 14 + 40 + 16 = 70. It is stored
    // low byte first, and the 54 further on is 14 + 40, the offset of the pixels.
    uint32_t size = 14 + (uint32_t)dib.size();
    uint8_t head[14] = {'B',
                        'M',
                        (uint8_t)size,
                        (uint8_t)(size >> 8),
                        (uint8_t)(size >> 16),
                        (uint8_t)(size >> 24),
                        0,
                        0,
                        0,
                        0,
                        54,
                        0,
                        0,
                        0};
    bool ok = std::fwrite(head, 1, 14, f) == 14 &&
              std::fwrite(dib.data(), 1, dib.size(), f) == dib.size();
    // fclose stands on the left so that the file is closed even after a failed write. Its result
    // counts because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Puts a full copy of the picture on the clipboard in a movable global block. The previous
// contents are discarded once the clipboard is open.
bool ToClipboard(const Picture& pic)
{
    std::vector<uint8_t> dib = ToDib(pic, RECT{0, 0, pic.w, pic.h});
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (!g) return false;
    std::memcpy(GlobalLock(g), dib.data(), dib.size());
    GlobalUnlock(g);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(g);
        return false;
    }
    EmptyClipboard();
    bool ok = SetClipboardData(CF_DIB, g) != nullptr;
    // After a successful SetClipboardData the block belongs to the system and must not be freed
    // here; after a failed one it is still ours.
    if (!ok) GlobalFree(g);
    CloseClipboard();
    return ok;
}

bool FromClipboard(Picture* pic)
{
    if (!OpenClipboard(nullptr)) return false;
    bool ok = false;
    // The handle stays the clipboard's property, so it is unlocked but not freed. FromDib copies
    // the pixels out before the clipboard is closed.
    if (HANDLE g = GetClipboardData(CF_DIB)) {
        const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(g));
        if (p) ok = FromDib(p, GlobalSize(g), pic);
        GlobalUnlock(g);
    }
    CloseClipboard();
    return ok;
}

// The pixels of a rectangle of a context, read through a blit into a DIB section.
bool Capture(HDC hdc, const RECT& r, Picture* pic)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || (uint64_t)w * h > (1u << 26)) return false;
    BITMAPINFO bi{};
    // The negative height asks for top-down rows, so the bits have the same order as Picture::px
    // and can be copied in one piece.
    bi.bmiHeader = BITMAPINFOHEADER{40, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(hdc);
    if (!bm || !mem || !bits) {
        // Either creation may have failed alone, so each object is released by itself.
        if (bm) DeleteObject(bm);
        if (mem) DeleteDC(mem);
        return false;
    }
    HGDIOBJ old = SelectObject(mem, bm);
    BOOL ok = BitBlt(mem, 0, 0, w, h, hdc, r.left, r.top, SRCCOPY);
    pic->w = w;
    pic->h = h;
    pic->px.assign(static_cast<const uint32_t*>(bits),
                   static_cast<const uint32_t*>(bits) + (size_t)w * h);
    // The blit does not promise anything about the fourth byte. Clearing it restores the
    // 0x00RRGGBB form that ChangeColor compares against.
    for (uint32_t& c : pic->px) c &= 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
    return ok;
}

// Limits first and rounds afterwards, so the result fits a byte: -3 gives 0, 254.6 gives 255 and
// 300 gives 255.
uint8_t Clamp8(double v)
{
    return (uint8_t)std::lround(std::clamp(v, 0.0, 255.0));
}

// Hue comes out in degrees from 0 up to but not including 360, saturation and lightness in 0 .. 1.
// For 0xFF00FF red is tested first as the maximum: (0 - 1) / 1 + 6 = 5, so the hue is 300. The
// added 6 keeps that branch from going negative.
void ToHsl(uint32_t c, double* h, double* s, double* l)
{
    double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    *l = (mx + mn) / 2;
    *s = d == 0 ? 0 : d / (1 - std::fabs(2 * *l - 1));
    // Greys have no hue and take 0. The same test on d above avoids dividing 0 by 0 for black and
    // white.
    if (d == 0)
        *h = 0;
    else if (mx == r)
        *h = 60 * std::fmod((g - b) / d + 6, 6);
    else if (mx == g)
        *h = 60 * ((b - r) / d + 2);
    else
        *h = 60 * ((r - g) / d + 4);
}

// The inverse of ToHsl; h must not be negative, or k would match the wrong sixth of the colour
// circle. For h = 30, s = 1, l = 0.5: c = 1, x = 0.5, m = 0 and k = 0, so red is 1 and green 0.5,
// which rounds to 0xFF8000.
uint32_t FromHsl(double h, double s, double l)
{
    double c = (1 - std::fabs(2 * l - 1)) * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)),
           m = l - c / 2, r = 0, g = 0, b = 0;
    int k = (int)(h / 60) % 6;
    switch (k) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return (uint32_t)Clamp8((r + m) * 255) << 16 | (uint32_t)Clamp8((g + m) * 255) << 8 |
           Clamp8((b + m) * 255);
}

// Holds two independent pictures: m_pic for loading, editing, drawing and saving, and m_blend for
// DrawBlend alone. Both go through the same Load and Paint. Edits rewrite the pixels of m_pic in
// place, so successive changes add up, and what was lost to clamping or rounding comes back only
// by loading again.
class PicComponent final : public ComObject<IWqPic, &IID_IWqPic> {
public:
    HRESULT LoadPic(const char* path, int* w, int* h) override { return Load(path, &m_pic, w, h); }
    HRESULT Draw(HDC hdc, int x, int y, double zoom, DWORD, DWORD, int) override
    {
        return Paint(hdc, m_pic, x, y, zoom, false, 0);
    }
    HRESULT ChangeHSL(double dh, double ds, double dl) override
    {
        if (m_pic.Empty()) return Fail("No picture is loaded.");
        for (uint32_t& c : m_pic.px) {
            double h, s, l;
            ToHsl(c, &h, &s, &l);
            // fmod keeps the sign of its argument, so a large multiple of 360 is added first. A
            // hue of 10 turned by -30 becomes 359980, and the remainder is 340.
            h = std::fmod(h + dh + 360.0 * 1000, 360.0);
            c = FromHsl(h, std::clamp(s + ds, 0.0, 1.0), std::clamp(l + dl, 0.0, 1.0));
        }
        return S_OK;
    }
    HRESULT ChangeBC(double brightness, double contrast) override
    {
        if (m_pic.Empty()) return Fail("No picture is loaded.");
        // A contrast of -1 makes k zero and flattens each channel to 128 plus the brightness; 0
        // leaves the distances from 128 alone.
        double k = 1 + contrast;
        for (uint32_t& c : m_pic.px) {
            uint32_t out = 0;
            // The three colour bytes are handled separately. A channel of 200 with contrast 0.5
            // and brightness 10 becomes 72 * 1.5 + 128 + 10 = 246.
            for (int sh = 0; sh <= 16; sh += 8)
                out |= (uint32_t)Clamp8((((c >> sh) & 0xFF) - 128.0) * k + 128.0 + brightness)
                       << sh;
            c = out;
        }
        return S_OK;
    }
    HRESULT SavePic(const char* path, HDC hdc, int l, int t, int r, int b) override
    {
        Picture pic;
        // The corners may come in any order; left 50 and right 10 become 10 .. 50. ToDib and
        // Capture rely on the sorted edges.
        RECT rc{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        if (hdc) {
            if (!Capture(hdc, rc, &pic))
                return Fail("The rectangle of the device context cannot be read.");
        } else {
            if (m_pic.Empty()) return Fail("No picture is loaded.");
            // The round trip through a DIB crops the picture to the rectangle, so both sources end
            // in the same local picture and m_pic stays unchanged.
            std::vector<uint8_t> dib = ToDib(m_pic, rc);
            FromDib(dib.data(), dib.size(), &pic);
        }
        if (!path || !*path)
            return ToClipboard(pic) ? S_OK : Fail("The clipboard cannot be opened.");
        return SaveFile(path, pic) ? S_OK : Fail("The picture file cannot be written.");
    }
    HRESULT UnLoadPic() override
    {
        // Assigning an empty picture releases the pixels. Unloading when nothing is loaded also
        // succeeds.
        m_pic = Picture();
        return S_OK;
    }
    HRESULT Copy(int) override
    {
        if (m_pic.Empty()) return Fail("No picture is loaded.");
        return ToClipboard(m_pic) ? S_OK : Fail("The clipboard cannot be opened.");
    }
    HRESULT Paste(int* w, int* h) override
    {
        // Read into a local picture first, so a failed paste keeps the one already loaded.
        Picture pic;
        if (!FromClipboard(&pic)) return Fail("The clipboard holds no picture.");
        m_pic = std::move(pic);
        if (w) *w = m_pic.w;
        if (h) *h = m_pic.h;
        return S_OK;
    }
    HRESULT ChangeColor(COLORREF from, COLORREF to, RECT r) override
    {
        if (m_pic.Empty()) return Fail("No picture is loaded.");
        // A COLORREF is 0x00BBGGRR while the pixels are 0x00RRGGBB, so red and blue change places:
        // 0x000000FF, pure red, becomes 0x00FF0000.
        uint32_t a = ((from & 0xFF) << 16) | (from & 0xFF00) | ((from >> 16) & 0xFF);
        uint32_t b = ((to & 0xFF) << 16) | (to & 0xFF00) | ((to >> 16) & 0xFF);
        // The rectangle is clipped to the picture, so one that lies outside it changes nothing and
        // still gives S_OK. The colour must match exactly, without tolerance.
        for (int y = std::max(0, (int)r.top); y < std::min(m_pic.h, (int)r.bottom); ++y)
            for (int x = std::max(0, (int)r.left); x < std::min(m_pic.w, (int)r.right); ++x) {
                uint32_t& c = m_pic.px[(size_t)y * m_pic.w + x];
                if (c == a) c = b;
            }
        return S_OK;
    }
    HRESULT LoadBlendPic(const char* path, int* w, int* h) override
    {
        return Load(path, &m_blend, w, h);
    }
    HRESULT UnLoadBlendPic() override
    {
        m_blend = Picture();
        return S_OK;
    }
    // The method has to keep its place: callers reach DrawBlend by its position in the interface.
    HRESULT Reserved() override { return E_NOTIMPL; }
    HRESULT DrawBlend(HDC hdc, BYTE alpha, int x, int y, double zoom) override
    {
        return Paint(hdc, m_blend, x, y, zoom, true, alpha);
    }

private:
    // Private, so that the object ends through Release and not through a delete or a variable on
    // the stack.
    ~PicComponent() override = default;
    HRESULT Fail(const char* what)
    {
        IErrorInfo* e = PlatformComMakeErrorInfo(IID_IWqPic, "WqPic", what);
        SetErrorInfo(0, e);
        // SetErrorInfo holds its own reference, so the one received from the factory is given up
        // here.
        e->Release();
        return E_FAIL;
    }
    HRESULT Load(const char* path, Picture* pic, int* w, int* h)
    {
        Picture p;
        if (!LoadFile(path, &p)) return Fail("The picture file cannot be read.");
        *pic = std::move(p);
        if (w) *w = pic->w;
        if (h) *h = pic->h;
        return S_OK;
    }
    HRESULT Paint(HDC hdc, const Picture& pic, int x, int y, double zoom, bool blend, BYTE alpha)
    {
        if (pic.Empty()) return Fail("No picture is loaded.");
        int w = (int)std::lround(pic.w * zoom), h = (int)std::lround(pic.h * zoom);
        // A zoom small enough to round a side to 0 leaves nothing to draw, which counts as
        // success: 10 pixels at 0.04 give 0.
        if (w <= 0 || h <= 0) return S_OK;
        BITMAPINFO bi{};
        bi.bmiHeader = BITMAPINFOHEADER{40, pic.w, -pic.h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        if (!blend) {
            return StretchDIBits(hdc, x, y, w, h, 0, 0, pic.w, pic.h, pic.px.data(), &bi,
                                 DIB_RGB_COLORS, SRCCOPY)
                       ? S_OK
                       : Fail("The picture cannot be drawn on the device context.");
        }
        void* bits = nullptr;
        HBITMAP bm = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC mem = CreateCompatibleDC(hdc);
        BOOL ok = FALSE;
        if (bm && mem && bits) {
            // AlphaBlend takes its source from a device context, so the pixels are copied into a
            // DIB section that can be selected into one.
            std::memcpy(bits, pic.px.data(), pic.px.size() * 4);
            HGDIOBJ old = SelectObject(mem, bm);
            // With the format field 0 the source's fourth byte is ignored and the one alpha
            // applies to the whole picture: 0 leaves the target as it was, 255 covers it.
            ok = AlphaBlend(hdc, x, y, w, h, mem, 0, 0, pic.w, pic.h,
                            BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0});
            SelectObject(mem, old);
        }
        if (mem) DeleteDC(mem);
        if (bm) DeleteObject(bm);
        return ok ? S_OK : Fail("The blend picture cannot be drawn on the device context.");
    }

    Picture m_pic, m_blend;
};

HRESULT Create(REFIID riid, void** ppv)
{
    // Our own reference is dropped after QueryInterface. On success the caller's reference keeps
    // the object alive; if the interface is refused, the object goes away with the Release.
    auto* p = new PicComponent;
    HRESULT hr = p->QueryInterface(riid, ppv);
    p->Release();
    return hr;
}

HRESULT DllRegisterServer()
{
    return PlatformComRegisterClass(CLSID_WqPic, &Create);
}
HRESULT DllUnregisterServer()
{
    return PlatformComUnregisterClass(CLSID_WqPic);
}

// A bitmap written as a metafile of one stretched-DIB record; its size in pixels.
BOOL WriteHBitmapToWMF(const char* path, HBITMAP hbm, int, int* w, int* h)
{
    BITMAP bm{};
    // GetObject returns 0 for a handle that is not a valid bitmap, and nothing is written then.
    if (!path || !GetObject(hbm, sizeof bm, &bm)) return FALSE;
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{40, bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> px((size_t)bm.bmWidth * bm.bmHeight);
    HDC screen = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(screen, hbm, 0, (UINT)bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(screen);
    if (lines <= 0) return FALSE;
    Picture pic;
    pic.w = bm.bmWidth;
    pic.h = bm.bmHeight;
    pic.px = std::move(px);
    for (uint32_t& c : pic.px) c &= 0xFFFFFF;
    if (w) *w = pic.w;
    if (h) *h = pic.h;
    std::string p = path;
    // SaveFile picks the format by extension, so another name gets ".wmf" for the writing and is
    // renamed afterwards: "a.tmp" is written as "a.tmp.wmf" and then becomes "a.tmp".
    if (Extension(path) != "wmf") p += ".wmf";
    return SaveFile(p.c_str(), pic) && (p == path || std::rename(p.c_str(), path) == 0);
}

template <class F>
FARPROC Proc(F f)
{
    // Drops the signature of an export to fit the table. Whoever fetches the pointer must cast it
    // back to the exact function type before calling it.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

// The constructor of this static object enters the module while the program or library is being
// loaded, before any code looks it up.
struct Install {
    Install() { PlatformRegisterWqPic(); }
} g_install;

} // namespace
} // namespace v3d_internal

void PlatformRegisterWqPic()
{
    using namespace v3d_internal;
    HMODULE h = PlatformRegisterModule("WqPic.dll");
    if (!h) return;
    PlatformAddModuleExport(h, "DllRegisterServer", Proc(&DllRegisterServer));
    PlatformAddModuleExport(h, "DllUnregisterServer", Proc(&DllUnregisterServer));
    PlatformAddModuleExport(h, "WriteHBitmapToWMF", Proc(&WriteHBitmapToWMF));
}
