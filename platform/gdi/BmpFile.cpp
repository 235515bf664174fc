// BMP decoding, LoadImage / LoadBitmap, palettes and DIB colour tables.
#include "platform/gdi/BmpFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/wnd/AfxModule.h"

using namespace v3d_internal;

namespace v3d_internal {
namespace {

// Turns BMP files and packed DIBs into bitmaps and keeps palettes. LoadImage gets the bytes from a
// path or an RT_BITMAP resource, DecodeBmp checks the headers and expands the pixels to top-down
// 0xAARRGGBB, and MakeBitmap stretches that picture into a new bitmap and hands it the colour
// table. GetDIBColorTable later reads the table back through the bitmap selected in a context.
// Decoding stops at the first inconsistency, so a bitmap is made just from a picture that decoded
// to the end. Palettes are GDI objects, and one process-wide PaletteState remembers which palette
// a context has selected.
uint32_t Le16(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}
uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | (Le16(p + 2) << 16);
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    // A zero mask leaves max at 0, and Get tests the mask first so that it doesn't divide by that.
    // Otherwise shift counts the zero bits below the mask and max is the mask moved down to bit 0:
    // 0x7C00 gives shift 10 and max 31.
    void Set(uint32_t m)
    {
        mask = m;
        shift = 0;
        max = 0;
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        max = m >> shift;
    }
    // Rounds to nearest by adding max / 2. With five bits, 16 becomes (16 * 255 + 15) / 31 = 132
    // and 31 becomes 255. The product is taken in 64 bits because a wide mask times 255 would pass
    // 32 bits.
    uint32_t Get(uint32_t px) const
    {
        if (!mask) return 0;
        uint64_t v = (px & mask) >> shift;
        return (uint32_t)((v * 255 + max / 2) / max);
    }
};

bool Fail(std::string* why, const char* text)
{
    if (why) *why = text;
    return false;
}

// An index past the table becomes opaque black instead of an error. That happens when clrUsed
// gives fewer entries than the depth can address, such as 10 entries for an 8-bit picture.
uint32_t Colour(const std::vector<RGBQUAD>& table, uint32_t index)
{
    if (index >= table.size()) return 0xFF000000; // black
    const RGBQUAD& q = table[index];
    return 0xFF000000 | ((uint32_t)q.rgbRed << 16) | ((uint32_t)q.rgbGreen << 8) | q.rgbBlue;
}

// RLE8 / RLE4 into the picture (bottom-up); pixels not written keep colour 0 of the table.
bool DecodeRle(const uint8_t* p, size_t n, bool four, DecodedBmp* out, std::string* why)
{
    const int w = out->width, h = out->height;
    uint32_t background = Colour(out->colors, 0);
    std::fill(out->pixels.begin(), out->pixels.end(), background);
    int64_t x = 0, y = 0; // y counts from the bottom row
    size_t i = 0;
    // Refuses once x reaches the width, so a run can't wrap into the next row. With h = 10, y = 0
    // lands in picture row 9.
    auto put = [&](uint32_t index) -> bool {
        if (x >= w || y >= h) return false;
        out->pixels[(size_t)(h - 1 - y) * (size_t)w + (size_t)x] = Colour(out->colors, index);
        ++x;
        return true;
    };
    for (;;) {
        if (i + 2 > n) return Fail(why, "RLE data end before the end-of-picture code");
        uint32_t count = p[i], value = p[i + 1];
        i += 2;
        if (count) { // an encoded run
            for (uint32_t k = 0; k < count; ++k) {
                // The two nibbles of the value alternate, high nibble first: a run of 3 with 0x2A
                // writes 2, 10, 2.
                uint32_t index = four ? ((k & 1) ? value & 0x0F : value >> 4) : value;
                if (!put(index)) return Fail(why, "RLE run leaves the picture");
            }
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of picture
            return true;
        case 2: { // delta
            if (i + 2 > n) return Fail(why, "RLE delta cut short");
            x += p[i];
            y += p[i + 1];
            i += 2;
            // Landing exactly on w or h is let through, as nothing is written yet; a later put
            // there fails.
            if (x > w || y > h) return Fail(why, "RLE delta leaves the picture");
            break;
        }
        default: { // absolute run of `value` pixels, padded to a word
            // Nibbles are rounded up to bytes: 5 pixels of RLE4 take 3 bytes, and the step over
            // the run then moves 4.
            size_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > n) return Fail(why, "RLE absolute run cut short");
            for (uint32_t k = 0; k < value; ++k) {
                uint32_t index =
                    four ? ((k & 1) ? p[i + k / 2] & 0x0F : p[i + k / 2] >> 4) : p[i + k];
                if (!put(index)) return Fail(why, "RLE run leaves the picture");
            }
            // The padding byte isn't part of the length check above, so i may end one past n; the
            // check at the top of the loop then fails the picture.
            i += (bytes + 1) & ~(size_t)1;
            break;
        }
        }
    }
}

} // namespace

// Checks run from the outside in: file header, header size, dimensions, compression, masks, colour
// table, pixels. base is where the information header starts, pos moves past what has been read
// behind it, and offBits is where the pixels start. On failure out may be partly filled, so the
// result must be tested before out is used.
bool DecodeBmp(const uint8_t* data, size_t size, bool fileHeader, DecodedBmp* out, std::string* why)
{
    if (!data || !out) return Fail(why, "no data");
    *out = DecodedBmp();
    size_t base = 0;
    uint64_t offBits = 0;
    if (fileHeader) {
        if (size < 14 || data[0] != 'B' || data[1] != 'M') return Fail(why, "not a BMP file");
        offBits = Le32(data + 10);
        base = 14;
    }
    if (size < base + 4) return Fail(why, "header cut short");
    const uint8_t* h = data + base;
    uint32_t hsize = Le32(h);
    bool core = hsize == 12;
    if (!(core || hsize == 40 || hsize == 52 || hsize == 56 || hsize == 64 || hsize == 108 ||
          hsize == 124))
        return Fail(why, "unknown header size");
    if (size - base < hsize) return Fail(why, "header cut short");
    int64_t width, height;
    uint32_t planes, bpp, compression = BI_RGB, clrUsed = 0, sizeImage = 0;
    if (core) {
        // The 12-byte header stores unsigned 16-bit dimensions, so such a picture can't be
        // top-down.
        width = Le16(h + 4);
        height = Le16(h + 6);
        planes = Le16(h + 8);
        bpp = Le16(h + 10);
    } else {
        width = (int32_t)Le32(h + 4);
        height = (int32_t)Le32(h + 8);
        planes = Le16(h + 12);
        bpp = Le16(h + 14);
        compression = Le32(h + 16);
        sizeImage = Le32(h + 20);
        clrUsed = Le32(h + 32);
        if (hsize == 64 && compression != BI_RGB) return Fail(why, "OS/2 compression");
    }
    if (planes != 1) return Fail(why, "planes other than 1");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(why, "unsupported bit count");
    if (core && (bpp == 16 || bpp == 32)) return Fail(why, "unsupported bit count");
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return Fail(why, "empty picture");
    // The factors are 64-bit and came from 32-bit fields, so the product can't overflow. 8192 x
    // 8192 is exactly 2^26 and still passes the pixel test.
    if (width * height > kMaxBmpPixels || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return Fail(why, "picture above the pixel limit");
    bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    bool fields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
    if (compression == BI_RLE8 && bpp != 8) return Fail(why, "RLE8 needs 8 bits");
    if (compression == BI_RLE4 && bpp != 4) return Fail(why, "RLE4 needs 4 bits");
    if (fields && bpp != 16 && bpp != 32) return Fail(why, "bit fields need 16 or 32 bits");
    if (!rle && !fields && compression != BI_RGB) return Fail(why, "unsupported compression");
    if (rle && topDown) return Fail(why, "compressed pictures are bottom-up");

    // bit fields: in the header from V2 on, else three (four) masks after it
    uint64_t pos = base + hsize;
    Channel r, g, b, a;
    if (bpp == 16) {
        r.Set(0x7C00), g.Set(0x03E0), b.Set(0x001F);
    } else if (bpp == 32) {
        r.Set(0xFF0000), g.Set(0xFF00), b.Set(0xFF);
    }
    if (fields) {
        const uint8_t* m;
        size_t count = compression == BI_ALPHABITFIELDS ? 4 : 3;
        // From 52 bytes on, the colour masks sit at offset 40 of the header itself. The alpha mask
        // at offset 52 needs a 56-byte header, so the header size replaces the count taken from
        // the compression value.
        if (hsize >= 52) {
            m = h + 40;
            if (hsize < 56)
                count = 3;
            else
                count = 4;
        } else {
            // After a shorter header the masks lie in the data, which pushes the colour table back
            // by 12 or 16 bytes.
            if (size < pos + 4 * count) return Fail(why, "bit-field masks cut short");
            m = data + pos;
            pos += 4 * count;
        }
        r.Set(Le32(m)), g.Set(Le32(m + 4)), b.Set(Le32(m + 8));
        if (count == 4) a.Set(Le32(m + 12));
    } else if (bpp == 32 && hsize >= 56 && Le32(h + 52)) {
        // an information header may carry an alpha mask for plain 32-bit pixels
        a.Set(Le32(h + 52));
    }

    // the colour table
    uint64_t entries = 0;
    if (bpp <= 8) {
        // A clrUsed of 0 means the full table for the depth, 256 entries for 8 bits. The 12-byte
        // header has no such field, so its table is full too.
        entries = core || clrUsed == 0 ? (1u << bpp) : clrUsed;
        if (entries > (1u << bpp)) return Fail(why, "colour count above the bit depth");
    }
    size_t entrySize = core ? 3 : 4;
    if (pos + entries * entrySize > size) return Fail(why, "colour table cut short");
    out->colors.resize((size_t)entries);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* q = data + pos + i * entrySize;
        out->colors[i] = RGBQUAD{q[0], q[1], q[2], 0};
    }
    pos += entries * entrySize;
    // A packed DIB has no offset field, so its pixels start right behind what has been read. The
    // table check above keeps that position within size.
    if (!fileHeader)
        offBits = pos;
    else if (offBits < base + 4 || offBits > size)
        return Fail(why, "pixel offset outside the file");

    out->width = (int)width;
    out->height = (int)height;
    out->topDown = topDown;
    out->bitCount = (int)bpp;
    out->alpha = a.mask != 0;
    out->pixels.assign((size_t)(width * height), 0);
    const uint8_t* px = data + offBits;
    uint64_t avail = size - offBits;
    if (rle) {
        // sizeImage may shorten the RLE data but can't extend it beyond the bytes present.
        uint64_t n = sizeImage && sizeImage < avail ? sizeImage : avail;
        return DecodeRle(px, (size_t)n, compression == BI_RLE4, out, why);
    }
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes.
    uint64_t stride = ((uint64_t)width * bpp + 31) / 32 * 4;
    if (stride * (uint64_t)height > avail) return Fail(why, "pixels cut short");
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* s = px + stride * (uint64_t)row;
        int64_t y = topDown ? row : height - 1 - row;
        uint32_t* d = out->pixels.data() + (size_t)(y * width);
        for (int64_t x = 0; x < width; ++x) {
            switch (bpp) {
            case 1: d[x] = Colour(out->colors, (s[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: d[x] = Colour(out->colors, (x & 1) ? s[x / 2] & 0x0F : s[x / 2] >> 4); break;
            case 8: d[x] = Colour(out->colors, s[x]); break;
            case 24:
                d[x] = 0xFF000000 | ((uint32_t)s[3 * x + 2] << 16) | ((uint32_t)s[3 * x + 1] << 8) |
                       s[3 * x];
                break;
            default: {
                uint32_t v = bpp == 16 ? Le16(s + 2 * x) : Le32(s + 4 * x);
                // Without an alpha mask the pixel is made opaque, whatever its unused bits hold.
                uint32_t alpha = a.mask ? a.Get(v) : 0xFF;
                d[x] = (alpha << 24) | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
            }
            }
        }
    }
    return true;
}

} // namespace v3d_internal

// ---- Bitmaps from decoded pictures ---------------------------------------------------------

namespace {

HBITMAP MakeBitmap(const DecodedBmp& img, int cx, int cy, bool dib)
{
    int w = cx > 0 ? cx : img.width, h = cy > 0 ? cy : img.height;
    int bpp = img.bitCount == 24 ? 24 : 32;
    HBITMAP hb;
    void* bits = nullptr;
    if (dib) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A negative height makes the DIB section top-down, so its memory follows the file's row
        // order.
        bi.bmiHeader.biHeight = img.topDown ? -h : h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = (WORD)bpp;
        hb = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    } else {
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        hb = CreateCompatibleBitmap(screen, w, h); // a screen-compatible (colour) bitmap
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
    }
    ObjPtr o = hb ? Lookup(hb) : nullptr;
    if (!o) return nullptr;
    Surface& s = *o->surface;
    for (int y = 0; y < h; ++y) {
        // Takes the nearest source row without smoothing: enlarging 5 rows to 10, row 3 reads
        // source row 3 * 5 / 10 = 1.
        int sy = (int)((int64_t)y * img.height / h);
        for (int x = 0; x < w; ++x) {
            int sx = (int)((int64_t)x * img.width / w);
            uint32_t p = img.pixels[(size_t)sy * img.width + sx];
            s.Put(x, y, bpp == 32 ? p : (p & 0xFFFFFF));
        }
    }
    o->colors = img.colors;
    return hb;
}

HBITMAP LoadFromBytes(const uint8_t* p, size_t n, bool fileHeader, int cx, int cy, bool dib)
{
    DecodedBmp img;
    if (!DecodeBmp(p, n, fileHeader, &img)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HBITMAP hb = MakeBitmap(img, cx, cy, dib);
    if (!hb) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return hb;
}

// Appends in 64 KB blocks and may leave part of the file in out on failure, so the caller must
// drop it then. ferror tells a read error from the end of the file.
bool ReadFile(const char* path, std::vector<uint8_t>* out)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out->size() + n > (size_t)1 << 31) { // no BMP of the pixel limit is this large
            ok = false;
            break;
        }
        out->insert(out->end(), buf, buf + n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

struct PaletteState {
    std::map<HDC, HPALETTE> selected;
    HPALETTE stock = nullptr;
};
PaletteState& Pal()
{
    static PaletteState* p = new PaletteState;
    return *p;
}

// Made on the first call and marked as stock. The list holds COLORREF values with red in the low
// byte, so 0x000080 becomes red 128.
HPALETTE DefaultPalette()
{
    PaletteState& p = Pal();
    if (!p.stock) {
        auto o = std::make_shared<Obj>();
        o->type = OBJ_PAL;
        o->stock = true;
        const COLORREF sys[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        for (COLORREF c : sys)
            o->palette.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
        p.stock = (HPALETTE)AddObject(o);
    }
    return p.stock;
}

} // namespace

HANDLE LoadImage(HINSTANCE hInst, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // Icons and cursors are passed on unless LR_LOADFROMFILE is set; with it they end in the
    // parameter error below.
    if (type == IMAGE_CURSOR && !(fuLoad & LR_LOADFROMFILE)) return LoadCursor(hInst, name);
    if (type == IMAGE_ICON && !(fuLoad & LR_LOADFROMFILE)) return LoadIcon(hInst, name);
    if (type != IMAGE_BITMAP || !name || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool dib = (fuLoad & LR_CREATEDIBSECTION) != 0;
    if (fuLoad & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name)) return nullptr;
        std::vector<uint8_t> bytes;
        if (!ReadFile(name, &bytes)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        return LoadFromBytes(bytes.data(), bytes.size(), true, cx, cy, dib);
    }
    HRSRC r = FindResource(hInst, name, RT_BITMAP);
    if (!r) return nullptr;
    // An RT_BITMAP resource is a packed DIB without the 14-byte file header, hence false. A null
    // pointer is refused by DecodeBmp.
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(hInst, r)));
    return LoadFromBytes(p, SizeofResource(hInst, r), false, cx, cy, dib);
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCTSTR lpBitmapName)
{
    return (HBITMAP)LoadImage(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    HINSTANCE h = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmap(h, lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

HPALETTE CreatePalette(const LOGPALETTE* plpal)
{
    // The entries follow the structure in memory, so palNumEntries must match what the caller
    // allocated; it can't be checked here.
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) return nullptr;
    auto o = std::make_shared<Obj>();
    o->type = OBJ_PAL;
    o->palette.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return (HPALETTE)AddObject(o);
}

HPALETTE CreateHalftonePalette(HDC)
{
    auto o = std::make_shared<Obj>();
    o->type = OBJ_PAL;
    // the 20 static colours around a 6 x 6 x 6 cube and greys
    HPALETTE def = DefaultPalette();
    const std::vector<PALETTEENTRY>& sys = Lookup(def)->palette;
    o->palette.insert(o->palette.end(), sys.begin(), sys.begin() + 8);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                o->palette.push_back(
                    PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0});
    // The first 8 system colours and the 216 of the cube make 224, so i runs from 1 to 24 and the
    // greys go from 7 to 185. The last 8 system colours then fill the palette to 256.
    for (int i = 1; (int)o->palette.size() < 248; ++i) {
        BYTE v = (BYTE)(i * 255 / 33);
        o->palette.push_back(PALETTEENTRY{v, v, v, 0});
    }
    o->palette.insert(o->palette.end(), sys.begin() + 8, sys.end());
    return (HPALETTE)AddObject(o);
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* out)
{
    ObjPtr o = Lookup(hpal);
    if (!o || o->type != OBJ_PAL) return 0;
    UINT n = (UINT)o->palette.size();
    // A null buffer asks for the number of entries; iStart and cEntries are ignored then.
    if (!out) return n;
    if (iStart >= n) return 0;
    UINT k = std::min(cEntries, n - iStart);
    std::copy(o->palette.begin() + iStart, o->palette.begin() + iStart + k, out);
    return k;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL)
{
    ObjPtr o = Lookup(hPal);
    if (!GetDc(hdc) || !o || o->type != OBJ_PAL) return nullptr;
    auto& sel = Pal().selected;
    auto it = sel.find(hdc);
    // A context without a selection is answered with the default palette, so the caller has a
    // handle to select back.
    HPALETTE old = it == sel.end() ? DefaultPalette() : it->second;
    sel[hdc] = hPal;
    return old;
}

UINT RealizePalette(HDC hdc)
{
    return GetDc(hdc) ? 0 : GDI_ERROR;
}

UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !dc->st.bitmap || !prgbq) return 0;
    const std::vector<RGBQUAD>& t = dc->st.bitmap->colors;
    // Also the way out for a bitmap whose table is empty, such as one loaded from a 24-bit file.
    if (iStart >= t.size()) return 0;
    UINT k = std::min(cEntries, (UINT)t.size() - iStart);
    std::copy(t.begin() + iStart, t.begin() + iStart + k, prgbq);
    return k;
}
