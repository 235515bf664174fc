// BMP images and palettes: LoadImage and LoadBitmap of bitmaps from files and RT_BITMAP
// resources, palettes and DIB colour tables.
//
// The loader takes what the system loader takes: core (12-byte), information (40), V2/V3 (52,
// 56), OS/2 (64), V4 (108) and V5 (124) headers; 1, 4, 8, 16, 24 and 32 bits per pixel;
// uncompressed, RLE8, RLE4 and bit-field (also alpha bit-field) pixels; bottom-up and top-down
// rows. A file is outside input: sizes are computed in 64 bits, a picture above
// kMaxBmpPixels pixels is refused, and a truncated or inconsistent file (a header, colour table,
// pixel offset or pixel run that does not fit, an RLE run leaving the picture, a colour count
// above what the depth allows, an unknown header or compression) gives no bitmap (last error
// ERROR_INVALID_DATA) rather than a partial one.
//
// Surfaces are true-colour: a 24-bit file makes a 24-bit bitmap, every other depth a 32-bit one
// (alpha kept for 32-bit files with an alpha mask); the colour table of a paletted file stays
// with the bitmap for GetDIBColorTable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_ALPHABITFIELDS 6L
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13
#endif

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

// Bitmaps: IMAGE_BITMAP only (icons and cursors come from LoadIcon and LoadCursor). With
// LR_LOADFROMFILE the name is a path; otherwise an RT_BITMAP resource of hInst. cx, cy of 0 keep
// the picture's size; other values stretch it. LR_CREATEDIBSECTION gives a DIB section.
V3D_API HANDLE LoadImage(HINSTANCE hInst, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad);
V3D_API HBITMAP LoadBitmap(HINSTANCE hInstance, LPCTSTR lpBitmapName);

V3D_API HPALETTE CreatePalette(const LOGPALETTE* plpal);
// The 256 colours of the halftone palette (a 6 x 6 x 6 colour cube, greys and the system
// colours).
V3D_API HPALETTE CreateHalftonePalette(HDC hdc);
V3D_API UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                               PALETTEENTRY* pPalEntries);
// The previous palette (the default palette at first); a true-colour context has nothing to
// realise, so RealizePalette gives 0.
V3D_API HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
V3D_API UINT RealizePalette(HDC hdc);
// The colour table of the DIB section selected into the memory context (the file's table for
// a paletted BMP); 0 when it has none.
V3D_API UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq);
#define DEFAULT_PALETTE 15

constexpr long kMaxBmpPixels = 1L << 26;

namespace v3d_internal {
struct DecodedBmp {
    int width = 0, height = 0; // height positive
    bool topDown = false;
    int bitCount = 0;
    bool alpha = false;
    std::vector<uint32_t> pixels; // top-down rows, 0xAARRGGBB
    std::vector<RGBQUAD> colors;  // the file's colour table
};
// Decodes a BMP file (with its 14-byte file header) or a packed DIB (header, table, pixels).
// On failure returns false with the reason.
bool DecodeBmp(const uint8_t* data, size_t size, bool fileHeader, DecodedBmp* out,
               std::string* why = nullptr);
} // namespace v3d_internal
