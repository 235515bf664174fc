// Bitmaps, DIB sections, blits, the msimg32 stand-in (AlphaBlend, GradientFill), the drawing
// log and pixel capture.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/MetaInternal.h"
#include "platform/wnd/Wnd.h"

using namespace v3d_internal;

// Turns down sizes that are zero, negative or above the side and area limits before anything is
// allocated, so the creators that call it get null and no half-made object. A dib flag marks
// bitmaps that come from CreateDIBSection.
static HBITMAP NewBitmap(int w, int h, int bpp, bool mono, bool bottomUp, bool dib)
{
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide ||
        (long)w * h > kMaxSurfacePixels)
        return nullptr;
    auto o = std::make_shared<Obj>();
    o->type = OBJ_BITMAP;
    o->surface = std::make_shared<Surface>();
    o->surface->Allocate(w, h, bpp, bottomUp);
    // Mono is a flag on the surface rather than a storage format: both callers that can set it ask
    // for 32 bits per pixel. The packing to 1 bit per pixel is done in GetBitmapBits and
    // SetBitmapBits.
    o->surface->mono = mono;
    o->dib = dib;
    return (HBITMAP)AddObject(o);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    DC_OR(hdc, nullptr);
    // As on Windows: compatible with a memory context means the format of its bitmap, so a
    // fresh memory context gives a monochrome bitmap.
    bool mono = dc->kind == DcKind::Memory && dc->surface && dc->surface->mono;
    return NewBitmap(cx, cy, 32, mono, false, false);
}

// One bit per pixel gives a monochrome bitmap; every other depth gets a 32-bit surface. More than
// one colour plane is refused.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits)
{
    if (planes != 1) return nullptr;
    bool mono = bpp == 1;
    HBITMAP hb = NewBitmap(w, h, 32, mono, false, false);
    // The count is just an upper limit, and the copy ends with the bitmap's last row. The caller's
    // buffer must therefore hold the whole picture.
    if (hb && bits) SetBitmapBits(hb, 0x7FFFFFFF, bits);
    return hb;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT, void** ppv, HANDLE, DWORD)
{
    // Cleared first, so that a caller of a failed call finds null here and not an old pointer.
    if (ppv) *ppv = nullptr;
    if (!bmi) return nullptr;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    if ((h.biBitCount != 32 && h.biBitCount != 24) ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return nullptr;
    int w = h.biWidth, ht = h.biHeight;
    // The sign of the height carries the row order: 10 means ten rows stored bottom-up, -10 ten
    // rows stored top-down. The size itself is taken without the sign.
    bool bottomUp = ht > 0;
    HBITMAP hb = NewBitmap(w, std::abs(ht), h.biBitCount, false, bottomUp, true);
    // The caller gets the surface's own memory, not a copy: what it writes there changes the
    // bitmap directly, and the pointer is good only as long as the surface is.
    if (hb && ppv) *ppv = Lookup(hb)->surface->bits;
    return hb;
}

LONG GetBitmapBits(HBITMAP hb, LONG cb, LPVOID out)
{
    ObjPtr o = Lookup(hb);
    if (!o || o->type != OBJ_BITMAP || !out) return 0;
    const Surface& s = *o->surface;
    if (s.mono) {
        // Monochrome rows are padded to whole 16-bit words: 17 pixels take ((17 + 15) / 16) * 2 =
        // 4 bytes.
        int wb = ((s.width + 15) / 16) * 2;
        LONG n = std::min<LONG>(cb, wb * s.height);
        // The bits are only ever set in the loop below, so the buffer has to start out as zeros.
        std::memset(out, 0, (size_t)n);
        auto* p = static_cast<uint8_t*>(out);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                size_t k = (size_t)y * wb + (size_t)x / 8;
                // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, mask 0x80
                // >> 2 = 0x20. Any pixel that isn't black reads as 1, and bytes past the caller's
                // count are left out.
                if ((LONG)k < n && (s.Get(x, y) & 0xFFFFFF)) p[k] |= (uint8_t)(0x80 >> (x % 8));
            }
        return n;
    }
    LONG n = std::min<LONG>(cb, s.stride * s.height);
    for (int y = 0, done = 0; y < s.height && done < n; ++y) {
        // The last row may be cut short: with a stride of 40 and a count of 100 the rows copied
        // are 40, 40 and 20 bytes.
        int m = std::min(s.stride, n - done);
        std::memcpy(static_cast<uint8_t*>(out) + done, s.Row(y), (size_t)m);
        done += m;
    }
    return n;
}

LONG SetBitmapBits(HBITMAP hb, DWORD cb, const void* in)
{
    ObjPtr o = Lookup(hb);
    if (!o || o->type != OBJ_BITMAP || !in) return 0;
    Surface& s = *o->surface;
    const auto* p = static_cast<const uint8_t*>(in);
    if (s.mono) {
        int wb = ((s.width + 15) / 16) * 2;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                size_t k = (size_t)y * wb + (size_t)x / 8;
                // The input ends before the picture does. The pixels set so far stay, the rest
                // keep their old values, and the whole input counts as used.
                if (k >= cb) return (LONG)cb;
                s.Put(x, y, (p[k] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0);
            }
        return (LONG)std::min<DWORD>(cb, (DWORD)(wb * s.height));
    }
    DWORD done = 0;
    for (int y = 0; y < s.height && done < cb; ++y) {
        DWORD m = std::min<DWORD>((DWORD)s.stride, cb - done);
        std::memcpy(s.Row(y), p + done, m);
        done += m;
    }
    return (LONG)done;
}

int GetDIBits(HDC, HBITMAP hb, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT)
{
    ObjPtr o = Lookup(hb);
    if (!o || o->type != OBJ_BITMAP || !bmi) return 0;
    const Surface& s = *o->surface;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    // Without a buffer this is a query: the header is filled in for a 32-bit picture with a
    // positive height, thus bottom-up, and the result is the number of rows. A caller can size its
    // buffer from it and call again with the same header.
    if (!bits) {
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = (DWORD)(s.width * 4 * s.height);
        return s.height;
    }
    if (h.biBitCount != 32 && h.biBitCount != 24) return 0;
    // The stride follows from the bitmap's width, not the header's biWidth, and is rounded up to 4
    // bytes: 5 pixels at 24 bits are 120 bits, giving 16 bytes. The buffer must have room for
    // this.
    int bpp = h.biBitCount, stride = ((s.width * bpp + 31) / 32) * 4;
    bool bottomUp = h.biHeight > 0;
    int count = 0;
    for (UINT i = 0; i < lines; ++i) {
        int row = (int)(start + i); // scan line index, counted from the bottom for bottom-up
        int y = bottomUp ? s.height - 1 - row : row;
        // A range that runs past the picture ends here, so the count returned covers just the rows
        // written.
        if (y < 0 || y >= s.height) break;
        uint8_t* d = static_cast<uint8_t*>(bits) + (size_t)i * stride;
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = s.Get(x, y);
            if (bpp == 32)
                std::memcpy(d + x * 4, &v, 4);
            else {
                d[x * 3] = (uint8_t)v;
                d[x * 3 + 1] = (uint8_t)(v >> 8);
                d[x * 3 + 2] = (uint8_t)(v >> 16);
            }
        }
        ++count;
    }
    return count;
}

// DIB bits to a top-down 32-bit buffer.
static bool DibToPixels(const void* bits, const BITMAPINFO* bmi, int& w, int& h, std::string& out)
{
    if (!bits || !bmi) return false;
    const BITMAPINFOHEADER& hd = bmi->bmiHeader;
    if (hd.biBitCount != 32 && hd.biBitCount != 24) return false;
    w = hd.biWidth;
    h = std::abs(hd.biHeight);
    if (w <= 0 || h <= 0) return false;
    // DIB rows are padded to 4 bytes, while the output rows are packed without gaps at w * 4
    // bytes.
    int bpp = hd.biBitCount, stride = ((w * bpp + 31) / 32) * 4;
    out.assign((size_t)w * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        // A positive height means the last row in memory is the top one, so the rows are read in
        // reverse to come out top-down.
        const uint8_t* r =
            static_cast<const uint8_t*>(bits) + (size_t)(hd.biHeight > 0 ? h - 1 - y : y) * stride;
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            // A 32-bit pixel keeps its fourth byte as it is; a 24-bit pixel gets 0 there.
            if (bpp == 32)
                std::memcpy(&v, r + x * 4, 4);
            else
                v = (uint32_t)r[x * 3] | ((uint32_t)r[x * 3 + 1] << 8) |
                    ((uint32_t)r[x * 3 + 2] << 16);
            std::memcpy(&out[((size_t)y * w + x) * 4], &v, 4);
        }
    }
    return true;
}

// Decodes the DIB to top-down pixels, cuts out the source rectangle and submits the cut as a
// record. The result is the number of source rows left after clamping, or 0 when the DIB can't be
// read or the rectangle lies outside it.
int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                  const void* bits, const BITMAPINFO* bmi, UINT, DWORD rop)
{
    DC_OR(hdc, 0);
    int w, h;
    std::string px;
    if (!DibToPixels(bits, bmi, w, h, px)) return 0;
    // The metafile gets the caller's own logical coordinates and bits, so this has to come before
    // the source rectangle is clamped.
    MetaStretchDib(*dc, xd, yd, wd, hd, xs, ys, ws, hs, bits, bmi, rop);
    // Cut the source rectangle out (source y counts from the top of the picture here).
    xs = std::clamp(xs, 0, w);
    ys = std::clamp(ys, 0, h);
    // The limit relies on xs being clamped already, which keeps w - xs from going negative. With w
    // = 100, xs = 80 and ws = 50 the width becomes 20; a negative width becomes 0 and ends the
    // call.
    ws = std::clamp(ws, 0, w - xs);
    hs = std::clamp(hs, 0, h - ys);
    if (ws == 0 || hs == 0) return 0;
    std::string cut((size_t)ws * hs * 4, 0);
    for (int y = 0; y < hs; ++y)
        std::memcpy(&cut[(size_t)y * ws * 4], &px[((size_t)(ys + y) * w + xs) * 4], (size_t)ws * 4);
    GdiRecord r = MakeRecord(*dc, GdiOp::SetDIBits);
    // Both corners are converted and the size is taken as their difference, so the mapping's scale
    // is included and an axis the mapping flips gives a negative extent.
    int x0 = xd, y0 = yd, x1 = xd + wd, y1 = yd + hd;
    ToDevice(*dc, x0, y0);
    ToDevice(*dc, x1, y1);
    r.args = {x0, y0, x1 - x0, y1 - y0, 0, 0, ws, hs};
    // The record owns its pixels, so the caller may free the bits after the call and the record
    // can still be replayed.
    r.text = std::move(cut);
    r.rop = rop;
    Submit(*dc, std::move(r));
    return hs;
}

int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT use)
{
    if (!bmi) return 0;
    // For a bottom-up picture with H = 100, ys = 10 and h = 20, the top row is 100 - 10 - 20 = 70,
    // which is the top-based source y that StretchDIBits expects.
    int H = std::abs(bmi->bmiHeader.biHeight);
    // ys counts from the bottom of a bottom-up picture.
    int top = bmi->bmiHeader.biHeight > 0 ? H - ys - (int)h : ys;
    int n = StretchDIBits(hdc, xd, yd, (int)w, (int)h, xs, top, (int)w, (int)h, bits, bmi, use,
                          SRCCOPY);
    return n ? (int)std::min<UINT>(lines, (UINT)n) : 0;
}

// BitBlt and StretchBlt both end here; BitBlt passes the destination size as the source size. The
// metafile gets logical coordinates, the record device coordinates.
static BOOL Blit(HDC hdc, GdiOp op, int x, int y, int w, int h, HDC src, int xs, int ys, int ws,
                 int hs, DWORD rop)
{
    DC_OR(hdc, FALSE);
    Dc* s = nullptr;
    if (src) s = GetDc(src);
    // Bits 16 to 23 of the code are the result table for pattern, source and destination. The test
    // compares the entries with source 1 to those with source 0; if they agree, the source doesn't
    // matter. SRCCOPY (0xCC) gives 0x33 against 0 and needs one, PATCOPY (0xF0) gives 0x30 both
    // times and works with a null source.
    bool needSrc = (((rop >> 18) & 0x33) != ((rop >> 16) & 0x33));
    if (needSrc && !s) return FALSE;
    MetaBlit(*dc, x, y, w, h, needSrc ? s : nullptr, xs, ys, ws, hs, rop);
    GdiRecord r = MakeRecord(*dc, op);
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    ToDevice(*dc, x0, y0);
    ToDevice(*dc, x1, y1);
    int sx0 = xs, sy0 = ys, sx1 = xs + ws, sy1 = ys + hs;
    if (s) {
        ToDevice(*s, sx0, sy0);
        ToDevice(*s, sx1, sy1);
    }
    r.args = {x0, y0, x1 - x0, y1 - y0, sx0, sy0, sx1 - sx0, sy1 - sy0};
    // The record names the source context by handle and holds no copy of its pixels, which is why
    // PlatformGdiReplay looks the handle up again.
    r.hSrc = s ? s->handle : nullptr;
    r.rop = rop;
    Submit(*dc, std::move(r));
    return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop)
{
    return Blit(hdc, GdiOp::BitBlt, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}
BOOL StretchBlt(HDC hdc, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                DWORD rop)
{
    return Blit(hdc, GdiOp::StretchBlt, x, y, w, h, src, xs, ys, ws, hs, rop);
}
BOOL GdiFlush()
{
    return TRUE;
}

BOOL AlphaBlend(HDC hdc, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION bf)
{
    DC_OR(hdc, FALSE);
    Dc* s = GetDc(src);
    if (!s || w < 0 || h < 0 || ws < 0 || hs < 0 || bf.BlendOp != AC_SRC_OVER) return FALSE;
    // The source rectangle must lie wholly inside the source's surface. Otherwise the call fails
    // before a record is made, and nothing is drawn.
    if (s->surface &&
        (xs < 0 || ys < 0 || xs + ws > s->surface->width || ys + hs > s->surface->height))
        return FALSE;
    GdiRecord r = MakeRecord(*dc, GdiOp::AlphaBlend);
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    ToDevice(*dc, x0, y0);
    ToDevice(*dc, x1, y1);
    r.args = {x0, y0, x1 - x0, y1 - y0, xs, ys, ws, hs};
    r.hSrc = src;
    r.blend = bf;
    Submit(*dc, std::move(r));
    return TRUE;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nv, PVOID mesh, ULONG nm, ULONG mode)
{
    DC_OR(hdc, FALSE);
    if (!v || !mesh || mode > GRADIENT_FILL_TRIANGLE) return FALSE;
    GdiRecord r = MakeRecord(*dc, GdiOp::GradientFill);
    // Vertices go into the record by value and already in device units, so later changes to the
    // caller's array or to the mapping don't affect it.
    for (ULONG i = 0; i < nv; ++i) {
        TRIVERTEX t = v[i];
        int x = t.x, y = t.y;
        ToDevice(*dc, x, y);
        t.x = x;
        t.y = y;
        r.vertices.push_back(t);
    }
    const ULONG* m = static_cast<const ULONG*>(mesh);
    // A triangle takes three vertex indexes and a rectangle two corners, so two triangles read 6
    // entries of the mesh and two rectangles 4.
    size_t per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    for (size_t i = 0; i < nm * per; ++i) {
        // One index out of range fails the whole call. Submit comes after the loop, so no part of
        // the gradient is drawn.
        if (m[i] >= nv) return FALSE;
        r.mesh.push_back(m[i]);
    }
    r.options = mode;
    Submit(*dc, std::move(r));
    return TRUE;
}

void PlatformRegisterMsimg32()
{
    HMODULE h = PlatformRegisterModule("msimg32.dll");
    if (!h) return;
    // The step through a plain void function pointer avoids compiler warnings about casting
    // between unlike function types. The export's name must match what callers look up.
    PlatformAddModuleExport(h, "AlphaBlend",
                            reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&AlphaBlend)));
    PlatformAddModuleExport(h, "GradientFill",
                            reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GradientFill)));
}

// Copies a rectangle of the surface, which may reach past its edges: pixels outside stay 0, and a
// negative size gives an empty image. The top byte of each pixel is dropped, so images compare by
// colour alone.
void v3d_internal::SurfaceImage(const Surface& s, int x0, int y0, int w, int h, GdiImage* img)
{
    img->width = std::max(0, w);
    img->height = std::max(0, h);
    img->pixels.assign((size_t)img->width * img->height, 0);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if (s.Inside(x + x0, y + y0))
                img->pixels[(size_t)y * img->width + x] = s.Get(x + x0, y + y0) & 0xFFFFFF;
}

COLORREF GdiImage::At(int x, int y) const
{
    // CLR_INVALID can't be mistaken for a pixel's colour, so callers can tell a point outside the
    // image from a black one.
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return ColorOf(pixels[(size_t)y * width + x]);
}

bool PlatformGdiCapture(HDC hdc, GdiImage* img)
{
    DC_OR(hdc, false);
    if (!img || !dc->surface) return false;
    // Window and screen contexts cover an area of their surface, so the capture starts at the
    // context's origin and has the size of its bounds. Other kinds are captured as the whole
    // surface.
    if (dc->kind == DcKind::Window || dc->kind == DcKind::Screen)
        SurfaceImage(*dc->surface, dc->origin.x, dc->origin.y, dc->bounds.right - dc->bounds.left,
                     dc->bounds.bottom - dc->bounds.top, img);
    else
        SurfaceImage(*dc->surface, 0, 0, dc->surface->width, dc->surface->height, img);
    return true;
}

bool PlatformGdiCaptureBitmap(HBITMAP hb, GdiImage* img)
{
    ObjPtr o = Lookup(hb);
    if (!o || o->type != OBJ_BITMAP || !img) return false;
    SurfaceImage(*o->surface, 0, 0, o->surface->width, o->surface->height, img);
    return true;
}

// ---- The log -------------------------------------------------------------------------------
const std::vector<GdiRecord>* PlatformGdiLog(HDC hdc)
{
    DC_OR(hdc, nullptr);
    // This is the live log, not a copy: clearing it empties what the caller sees, and the pointer
    // must not outlast the context.
    return &dc->log;
}
void PlatformGdiClearLog(HDC hdc)
{
    if (Dc* dc = GetDc(hdc)) dc->log.clear();
}
void PlatformGdiSetLogging(HDC hdc, bool on)
{
    // Switching logging off leaves the records already there; PlatformGdiClearLog removes them.
    if (Dc* dc = GetDc(hdc)) dc->logging = on;
}
int PlatformGdiReplay(HDC hdc, const std::vector<GdiRecord>& records)
{
    DC_OR(hdc, 0);
    int n = 0;
    for (const GdiRecord& r : records) {
        // A blit whose source context is gone can't be repeated; it is skipped and left out of the
        // count returned. DIB and gradient records carry their own data and need no such check.
        if ((r.op == GdiOp::BitBlt || r.op == GdiOp::StretchBlt || r.op == GdiOp::AlphaBlend) &&
            r.hSrc && !GetDc(r.hSrc))
            continue;
        Execute(*dc, r);
        ++n;
    }
    return n;
}

const char* GdiOpName(GdiOp op)
{
    // Indexed by the value of GdiOp, so the names must stand in the enum's order, and a new
    // operation needs its name at the same position. Values past the end give "?".
    static const char* names[] = {
        "SetPixel",   "Line",       "Polyline",     "Polygon",   "Rectangle", "RoundRect",
        "Ellipse",    "Arc",        "Chord",        "Pie",       "FillRect",  "FrameRect",
        "InvertRect", "PatBlt",     "FillRgn",      "FrameRgn",  "InvertRgn", "BitBlt",
        "StretchBlt", "AlphaBlend", "GradientFill", "SetDIBits", "Text"};
    size_t i = (size_t)op;
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

std::string PlatformGdiDescribe(const GdiRecord& r)
{
    std::ostringstream o;
    char buf[64];
    o << GdiOpName(r.op);
    // The arguments follow the name after a space and are joined by commas, as in "Rectangle
    // 1,2,30,40".
    for (size_t i = 0; i < r.args.size(); ++i) o << (i ? "," : " ") << r.args[i];
    for (const POINT& p : r.points) o << " " << p.x << "," << p.y;
    // SetDIBits records keep raw pixel bytes in the same text field, so it is printed for Text
    // records alone.
    if (!r.text.empty() && r.op == GdiOp::Text) o << " \"" << r.text << "\"";
    std::snprintf(buf, sizeof buf, " pen=%u/%d/%06X", r.pen.lopnStyle, (int)r.pen.lopnWidth.x,
                  r.pen.lopnColor);
    o << buf;
    std::snprintf(buf, sizeof buf, " brush=%u/%06X", r.brush.lbStyle, r.brush.lbColor);
    o << buf;
    o << " rop2=" << r.rop2;
    if (r.hasClip)
        o << " clip=" << r.clipBox.left << "," << r.clipBox.top << "," << r.clipBox.right << ","
          << r.clipBox.bottom;
    return o.str();
}
