// Looking into the GDI: the log of drawing calls every device context keeps, replay of a log
// into another context, pixel access, PNG snapshots and the printer's settings. Tests and tools
// use these; the library itself never calls them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

// One drawing call as it reached the device: operation and arguments in device units, with the
// state of the context at the time.
enum class GdiOp {
    SetPixel,
    Line, // Line: a, with b the end (last pixel left out); penPos continues a pattern
    Polyline,
    Polygon, // points; counts for several figures
    Rectangle,
    RoundRect,
    Ellipse,
    Arc,
    Chord,
    Pie,
    FillRect,
    FrameRect,
    InvertRect,
    PatBlt,
    FillRgn,
    FrameRgn,
    InvertRgn,
    BitBlt,
    StretchBlt,
    AlphaBlend,
    GradientFill,
    SetDIBits,
    Text
};
V3D_API const char* GdiOpName(GdiOp op);

struct GdiRecord {
    GdiOp op = GdiOp::SetPixel;
    std::vector<int> args;     // coordinates and sizes in device units, per operation
    std::vector<POINT> points; // polylines, polygons, arcs' radial points
    std::vector<int> counts;   // figures of poly-polygons
    std::vector<RECT> rects;   // a region's rectangles (FillRgn/FrameRgn/InvertRgn)
    std::string text;          // GBK text of a Text record
    std::vector<int> dx;       // character advances of a Text record
    COLORREF color = 0;        // SetPixel's colour
    DWORD rop = 0;             // ternary raster operation of blits
    UINT options = 0;          // ExtTextOut options, GradientFill mode
    std::vector<TRIVERTEX> vertices;
    std::vector<ULONG> mesh;
    BLENDFUNCTION blend{};
    HDC hSrc = nullptr; // source of blits (read when executed, not copied)
    // The state at the time
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONT font{}; // height and width in device units
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE; // HALFTONE averages the source when shrinking
    int bkMode = OPAQUE;
    COLORREF bkColor = 0;
    COLORREF textColor = 0;
    UINT textAlign = 0;
    POINT brushOrg{0, 0};
    bool hasClip = false;
    RECT clipBox{0, 0, 0, 0}; // the user clip's box (when hasClip)
    std::vector<RECT> clip;   // the user clip's rectangles
};

// The log of a context (null for a handle that is not a DC).
V3D_API const std::vector<GdiRecord>* PlatformGdiLog(HDC hdc);
V3D_API void PlatformGdiClearLog(HDC hdc);
V3D_API void PlatformGdiSetLogging(HDC hdc, bool on);
// Draws the records into hdc (device units of hdc, its device area and window clip) and logs
// them there. Blits read their source context as it is now; a deleted source skips the blit.
V3D_API int PlatformGdiReplay(HDC hdc, const std::vector<GdiRecord>& records);
// A readable listing, one line per record ("Line 0,0 10,0 pen=0/1/000000 rop2=13 ...").
V3D_API std::string PlatformGdiDescribe(const GdiRecord& rec);

// Pixels of what a context draws into: a memory context's bitmap, a window's surface, a printer's
// current (or last) page. 0x00BBGGRR colours; CLR_INVALID outside.
struct V3D_API GdiImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top-down rows
    COLORREF At(int x, int y) const;
};
V3D_API bool PlatformGdiCapture(HDC hdc, GdiImage* image);
V3D_API bool PlatformGdiCaptureBitmap(HBITMAP hbm, GdiImage* image);
// The surface of a window (window rectangle, origin at its top-left corner).
V3D_API bool PlatformGdiCaptureWindow(HWND hWnd, GdiImage* image);

// PNG files (8-bit RGB).
V3D_API bool PlatformGdiWritePng(const GdiImage& image, const char* path);
V3D_API bool PlatformGdiReadPng(const char* path, GdiImage* image);
V3D_API bool PlatformGdiSnapshot(HDC hdc, const char* path);
V3D_API bool PlatformGdiSnapshotBitmap(HBITMAP hbm, const char* path);

// The printer: page size in device pixels and resolution, used by printer contexts created
// afterwards (default: A4 at 300 dpi, 2480 x 3508). Finished pages are kept as images.
V3D_API void PlatformSetPrinterPage(int widthPixels, int heightPixels, int dpi);
V3D_API int PlatformPrinterPageCount(HDC hdc);
V3D_API bool PlatformPrinterPage(HDC hdc, int index, GdiImage* image);

// The file behind a face (the font the GDI uses for a LOGFONT), for diagnostics.
V3D_API std::string PlatformGdiFontFile(const LOGFONT& lf);

// Registers the msimg32 stand-in module (done at load; tests that removed it put it back).
V3D_API void PlatformRegisterMsimg32();
