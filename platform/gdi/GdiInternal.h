// Internal state of the GDI: objects behind handles, pixel surfaces, regions, device contexts
// and the raster. Not installed for hosts.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiTest.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/BmpFile.h"

struct FT_FaceRec_;

namespace v3d_internal {

// ---- Regions: y-x banded lists of non-overlapping rectangles -------------------------------
struct Region {
    std::vector<RECT> rects; // sorted by band (top), then by left; bands do not overlap
    bool Empty() const { return rects.empty(); }
    RECT Box() const;
    int Kind() const
    {
        return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
    }
    bool Contains(int x, int y) const;
    bool Meets(const RECT& r) const;
    void Offset(int dx, int dy);
    static Region FromRect(int l, int t, int r, int b);
};
// Builds a banded region from rows of inclusive-exclusive spans [x0, x1) starting at row y0.
struct SpanRows {
    int y0 = 0;
    std::vector<std::vector<std::pair<int, int>>> rows;
    Region ToRegion() const;
};
Region Combine(const Region& a, const Region& b, int mode);
// Spans of filled shapes; only rows in [rowLo, rowHi) are made (a drawing passes its clip's
// rows, so that a shape far larger than the device costs no more than the device).
SpanRows PolygonSpans(const std::vector<POINT>& pts, const std::vector<int>& counts, int mode,
                      int rowLo = INT_MIN, int rowHi = INT_MAX);
SpanRows EllipseSpans(int l, int t, int r, int b, int rowLo = INT_MIN, int rowHi = INT_MAX);
SpanRows RoundRectSpans(int l, int t, int r, int b, int ew, int eh, int rowLo = INT_MIN,
                        int rowHi = INT_MAX);

// ---- Pixel surfaces ------------------------------------------------------------------------
// Greatest pixel count of one surface (a bitmap larger than this is refused) and greatest width
// or height. A surface asked for beyond either (a window of absurd size, a printer page set
// so) is held to them: drawing is clipped to the surface, so the part beyond keeps no pixels.
constexpr long kMaxSurfacePixels = 1L << 28;
constexpr int kMaxSurfaceSide = 1 << 16;
// w and h (negative taken as 0) held to the bounds above.
void FitSurfaceSize(int* w, int* h);

struct Surface {
    int width = 0, height = 0, bpp = 32, stride = 0;
    bool bottomUp = false;
    bool mono = false; // monochrome bitmap: pixels are black or white
    std::vector<uint8_t> own;
    uint8_t* bits = nullptr;
    // Pixels for a w x h surface, the size first held by FitSurfaceSize, every byte `fill`.
    void Allocate(int w, int h, int bitsPerPixel, bool bottomUpRows, uint8_t fill = 0);
    uint8_t* Row(int y) { return bits + (size_t)(bottomUp ? height - 1 - y : y) * stride; }
    const uint8_t* Row(int y) const
    {
        return bits + (size_t)(bottomUp ? height - 1 - y : y) * stride;
    }
    uint32_t Get(int x, int y) const; // 0x00RRGGBB (alpha kept in the high byte for 32 bpp)
    void Put(int x, int y, uint32_t px);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
inline uint32_t PixelOf(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorOf(uint32_t px)
{
    return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}

// ---- Objects -------------------------------------------------------------------------------
struct Obj {
    DWORD type = 0;
    bool stock = false;
    LOGPEN pen{};
    std::vector<DWORD> userStyle;
    LOGBRUSH brush{};
    std::shared_ptr<Surface> pattern; // pattern brushes
    LOGFONT font{};
    Region rgn;
    std::shared_ptr<Surface> surface; // bitmaps
    bool dib = false;
    HDC selectedInto = nullptr;
    std::vector<RGBQUAD> colors;       // a DIB's colour table (paletted files)
    std::vector<PALETTEENTRY> palette; // palettes
};
using ObjPtr = std::shared_ptr<Obj>;
ObjPtr Lookup(HGDIOBJ h);
HGDIOBJ AddObject(ObjPtr o);

struct WmfRecorder; // MetaInternal.h

// ---- Device contexts -----------------------------------------------------------------------
enum class DcKind { Memory, Window, Screen, Printer, Metafile, Info };

struct DcState {
    HGDIOBJ hPen = nullptr, hBrush = nullptr, hFont = nullptr, hBitmap = nullptr;
    ObjPtr pen, brush, font, bitmap;
    COLORREF bkColor = RGB(255, 255, 255), textColor = 0;
    COLORREF dcBrushColor = RGB(255, 255, 255), dcPenColor = 0;
    int bkMode = OPAQUE, rop2 = R2_COPYPEN, fillMode = ALTERNATE, stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    int mapMode = MM_TEXT;
    POINT winOrg{0, 0}, vpOrg{0, 0};
    SIZE winExt{1, 1}, vpExt{1, 1};
    POINT cur{0, 0};
    POINT brushOrg{0, 0};
    int arcDir = AD_COUNTERCLOCKWISE;
    int charExtra = 0;
    std::shared_ptr<const Region> clip; // user clip, device units; null: none
};

struct Dc {
    HDC handle = nullptr;
    DcKind kind = DcKind::Memory;
    DcState st;
    std::vector<DcState> saved;
    std::shared_ptr<Surface> surface;      // the drawing target (null for metafiles)
    POINT origin{0, 0};                    // device (0,0) inside the surface
    RECT bounds{0, 0, 0, 0};               // the device area in device units
    std::shared_ptr<const Region> sysClip; // the window system's clip, device units
    HWND hwnd = nullptr;
    bool clientOnly = true;
    int dpi = 96, dpiY = 96; // pixels per inch across and down
    std::vector<GdiRecord> log;
    bool logging = true;
    // printing
    bool inDoc = false, inPage = false;
    std::vector<std::shared_ptr<Surface>> pages; // kept pages (no output folder), else null
    std::vector<std::string> pageFiles;          // written pages, one per entry of pages
    std::string docName, outputFolder;           // of the job
    SIZE pageSize{0, 0};                         // the whole sheet; bounds is the printable area
    std::string metafileName;
    std::shared_ptr<WmfRecorder> wmf; // a metafile context's writer
};
Dc* GetDc(HDC h);
Dc* NewDc(DcKind kind);
void FreeDc(HDC h);

// The effective clip of a DC in device units (device area, window clip, user clip).
Region EffectiveClip(const Dc& dc);
// Executes one record on a DC (in device units) and appends it to the DC's log.
void Execute(Dc& dc, const GdiRecord& rec);
// A record of the DC's current state for an operation.
GdiRecord MakeRecord(Dc& dc, GdiOp op);
void Submit(Dc& dc, GdiRecord&& rec);

// The paper sizes the printer knows (portrait, tenths of a millimetre).
struct PaperInfo {
    short code;
    int width, length;
    const char* name;
};
const std::vector<PaperInfo>& Papers();
// The printer's settings (PlatformSetPrinter).
const PlatformPrinterSettings& PrinterSettings();
// The printer's settings as the DEVMODE a driver gives for them.
void PrinterDevMode(DEVMODE* dm);
// A printer context set up from the printer's settings and a DEVMODE (or none).
Dc* NewPrinterDc(const DEVMODE* dm);
// Pixels of a w x h part of a surface starting at (x0, y0); 0 outside it.
void SurfaceImage(const Surface& s, int x0, int y0, int w, int h, GdiImage* image);
// The end of a printer context's job (EndDoc, AbortDoc, or the context deleted during one).
void EndPrintJob(Dc& dc, bool completed);
// Writes a surface (or its top-left w x h part) as an 8-bit RGB PNG; level is zlib's (0..9).
bool WriteSurfacePng(const Surface& s, const char* path, int level);

// Mapping
void ToDevice(const Dc& dc, int& x, int& y);
// A logical point of the context as a device point.
inline POINT DevPoint(const Dc& dc, int x, int y)
{
    ToDevice(dc, x, y);
    return POINT{x, y};
}
// The brush of FillRect and its relatives: a GDI brush, or a system-colour brush.
bool BrushFor(HBRUSH hbr, LOGBRUSH* lb);
void ToLogical(const Dc& dc, int& x, int& y);
int ScaleX(const Dc& dc, int v);
int ScaleY(const Dc& dc, int v);

// Raster (Raster.cpp): the drawing of one record.
void RasterExecute(Dc& dc, const GdiRecord& rec);
uint32_t Rop2(int rop, uint32_t pen, uint32_t dst);
uint32_t Rop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);

// Text (Text.cpp)
struct TextLayout {
    std::vector<uint32_t> codes;
    int width = 0, ascent = 0, descent = 0;
};
bool MeasureText(const LOGFONT& lf, const std::string& gbk, int charExtra, SIZE* size);
bool FontMetrics(const LOGFONT& lf, TEXTMETRIC* tm);
void RasterText(Dc& dc, const GdiRecord& rec);
std::string FontFileFor(const LOGFONT& lf);
// The face and glyph the text calls draw a character (a Unicode code point) of a font with:
// the font's own face, or the fallback face for characters it lacks. The face belongs to the
// GDI and stays loaded; callers load glyphs from it unscaled. bold and italic say what the
// text calls synthesise for the font (emboldening, a slant of 0.2).
struct FontGlyph {
    FT_FaceRec_* face = nullptr;
    unsigned index = 0;
    bool bold = false, italic = false;
};
bool GlyphOfFont(const LOGFONT& lf, uint32_t code, FontGlyph* glyph);
// A rendered glyph: 1-bit rows from the top (most significant bit first, pitch bytes a row),
// the image's left column and top row relative to the pen on the baseline (y up), and the
// pen's advance in pixels along the baseline.
struct GlyphImage {
    int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
    int advance = 0;
    std::vector<unsigned char> bits;
};
// A character of a font (height and width in device units) as the text calls draw it.
bool RenderGlyph(const LOGFONT& lf, uint32_t code, GlyphImage* image);
// The font a device context's text calls use now, height and width in device units.
LOGFONT DeviceFont(Dc& dc);

// Told after a window's surface has followed a change of the window's size or position, and
// before the window goes away (the OpenGL part keeps a drawing buffer for each window).
struct WindowObserver {
    void (*changed)(HWND) = nullptr;
    void (*destroyed)(HWND) = nullptr;
};
void SetWindowObserver(const WindowObserver& observer);

int ScreenWidth();
int ScreenHeight();

// Decodes a PNG file in memory into 0x00RRGGBB pixels, top-down rows; false for a damaged file
// or one of more than maxPixels pixels.
bool PngDecode(const unsigned char* data, size_t size, size_t maxPixels, int* w, int* h,
               std::vector<uint32_t>* pixels);

} // namespace v3d_internal

// The context record of h, or return `fail` from the calling function.
#define DC_OR(h, fail)                                                                             \
    v3d_internal::Dc* dc = v3d_internal::GetDc(h);                                                 \
    if (!dc) return fail
