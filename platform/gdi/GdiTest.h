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

// The printer, as printer contexts created afterwards see it (the default: one printer with
// A4 paper, portrait, 300 dpi, no unprintable border, pages kept in memory).
//
// The sheet is paperWidth x paperHeight device pixels (portrait) at dpiX x dpiY; a DEVMODE
// handed to CreateDC may ask for other paper, orientation or resolution. The printable area
// (HORZRES x VERTRES) is the sheet less offsetX / offsetY pixels on each side
// (PHYSICALOFFSETX/Y), and device point (0, 0) is its top-left corner.
//
// Every finished page (EndPage) is the whole sheet. With an output folder it is written there
// as "<document>-<page>.png" (page from 1, four digits; the document name of StartDoc with
// characters a file name cannot hold replaced by '_') and its pixels are freed at once, so a
// job of any length holds one page; without one, the job's pages are kept in the context.
struct V3D_API PlatformPrinterSettings {
    std::string deviceName = "PNG Printer";
    std::string driverName = "winspool";
    std::string portName = "PNG:";
    int paperWidth = 2480, paperHeight = 3508; // portrait sheet in device pixels
    int dpiX = 300, dpiY = 300;
    int offsetX = 0, offsetY = 0; // unprintable border at dpiX / dpiY
    short paperSize = DMPAPER_A4; // the paper's code; DMPAPER_USER for another size
    short orientation = DMORIENT_PORTRAIT;
    std::string outputFolder; // GBK path; empty: pages stay in memory
};
V3D_API void PlatformSetPrinter(const PlatformPrinterSettings& settings);
V3D_API PlatformPrinterSettings PlatformGetPrinter();
V3D_API void PlatformResetPrinter();
// Sets the sheet and resolution (dpi both ways), keeping the other settings; the paper's code
// is DMPAPER_A4 when the size is A4 at that resolution, else DMPAPER_USER.
V3D_API void PlatformSetPrinterPage(int widthPixels, int heightPixels, int dpi);
V3D_API void PlatformSetPrinterOutputFolder(const char* folder);
// The finished pages of a printer context's current (or last) job: kept images, or the files
// read back.
V3D_API int PlatformPrinterPageCount(HDC hdc);
V3D_API bool PlatformPrinterPage(HDC hdc, int index, GdiImage* image);
// The last job any printer context finished (EndDoc) or abandoned (AbortDoc, DeleteDC): its
// document name, whether it ended with EndDoc, and the files of its pages (empty names for
// pages kept in memory).
struct V3D_API PlatformPrintJob {
    std::string document;
    bool completed = false;
    int pages = 0;
    std::vector<std::string> files;
    SIZE sheet{0, 0};
};
V3D_API PlatformPrintJob PlatformLastPrintJob();

// The file behind a face (the font the GDI uses for a LOGFONT), for diagnostics.
V3D_API std::string PlatformGdiFontFile(const LOGFONT& lf);

// Registers the msimg32 stand-in module (done at load; tests that removed it put it back).
V3D_API void PlatformRegisterMsimg32();
