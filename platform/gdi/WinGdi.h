// The Win32 GDI: constants, records and the C functions of device contexts, pens, brushes,
// fonts, regions and bitmaps, drawn into 32-bit pixel buffers by the platform's own raster.
//
// Colours are COLORREF 0x00BBGGRR. A value with a non-zero high byte draws its low 24 bits
// (palette-relative and palette-index forms have no palette to refer to here).
// Pixels are stored as Windows stores 32-bit DIBs: one DWORD 0xAARRGGBB per pixel (bytes B, G,
// R, A in memory). The raster writes the alpha byte as 0.
#pragma once

#include "platform/core/Rect.h"
#include "platform/core/WinTypes.h"

// ---- Records -------------------------------------------------------------------------------

#define LF_FACESIZE 32
// Both sides of a font request and of a font query pass through this record. In Win32 a negative
// lfHeight asks for that character height and a positive one for the whole cell height, internal
// leading included, so the sign changes the size of the text.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminating zero takes one of the 32 places, which leaves 31 characters for the name.
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONT LOGFONTA;
typedef LOGFONT* PLOGFONT;
typedef LOGFONT* LPLOGFONT;
typedef const LOGFONT* LPCLOGFONT;

struct LOGPEN {
    UINT lopnStyle;
    // A POINT although a pen has a single width: Win32 reads x as the width and ignores y.
    POINT lopnWidth;
    COLORREF lopnColor;
};
typedef LOGPEN* LPLOGPEN;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Its meaning depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN.
    // It is pointer-sized so that a handle fits without being cut.
    ULONG_PTR lbHatch;
};
typedef LOGBRUSH* LPLOGBRUSH;

// In Win32 tmHeight is tmAscent plus tmDescent and already holds the internal leading, while the
// external leading is left for the caller to add between lines. With ascent 13, descent 3 and
// external leading 1, the height is 16 and lines are spaced 17 apart.
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRIC* LPTEXTMETRIC;
typedef TEXTMETRIC TEXTMETRICA;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;
typedef BITMAP* PBITMAP;

// The bytes run blue, green, red, the reverse of a COLORREF, so one cannot be cast to the other.
// Pure red is 0x000000FF as a COLORREF but 0x00FF0000 when these four bytes are read as a
// little-endian DWORD.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

#pragma pack(push, 2)
// The two-byte packing is needed to match the 14-byte header of a bitmap file. With natural
// alignment bfSize would move from offset 2 to offset 4 and every later field would be read from
// the wrong place.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

// Rows of an uncompressed DIB are padded to a multiple of four bytes: ((biWidth * biBitCount + 31)
// / 32) * 4. A 24-bit image 5 pixels wide has 15 bytes of pixels but a stride of 16; at 32 bits no
// padding arises.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign gives the row order: a positive height means the first row in memory is the bottom
    // one, a negative height means it is the top one. Take the absolute value before computing
    // sizes.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first element of a table whose real length depends on the header, so a longer table
    // needs memory beyond sizeof(BITMAPINFO). For 256 colours allocate 255 further RGBQUADs. With
    // BI_BITFIELDS the same place holds three DWORD channel masks instead.
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Channels are 16 bits wide here, so an 8-bit value goes into the high byte: 0xFF becomes 0xFF00.
// Passed unshifted, 0x00FF would be almost black.
typedef USHORT COLOR16;
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
typedef TRIVERTEX* PTRIVERTEX;
// The members are indices into the vertex array given to GradientFill, not coordinates, so
// triangles that share a corner can share its vertex.
struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};
struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};
// The mode also tells what the untyped mesh pointer refers to: GRADIENT_RECT records for the two
// rectangle modes, GRADIENT_TRIANGLE records for the triangle mode. A mismatch cannot be caught by
// the compiler, because the parameter is a PVOID.
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    // Scales the whole source: 255 leaves it as it is, 0 makes it invisible. At 128 a source
    // channel of 200 over a destination of 100 gives about 150.
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
#define AC_SRC_OVER 0x00
// Win32 expects colours already multiplied by their alpha, so a channel of 200 at alpha 128 is
// stored as about 100. Since the raster writes alpha as 0, a bitmap painted with the drawing
// functions needs its alpha bytes filled in before it is blended this way.
#define AC_SRC_ALPHA 0x01

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};
typedef DOCINFO* LPDOCINFO;

// A printer's settings as a driver keeps them (the printer part; the display fields are kept
// for the layout). dmFields says which of the settings are given.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    // Counts the public record alone; the driver's private data, dmDriverExtra bytes long, follows
    // it in memory. Copying a full DEVMODE therefore takes dmSize + dmDriverExtra bytes.
    WORD dmSize;
    WORD dmDriverExtra;
    // A setting counts when its DM_ bit is present, so storing a value without its bit leaves it
    // ungiven. For A4 landscape set dmPaperSize to 9, dmOrientation to 2 and this field to
    // DM_PAPERSIZE | DM_ORIENTATION, which is 3.
    DWORD dmFields;
    short dmOrientation; // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    short dmPaperSize;   // DMPAPER_*, or 0 / DMPAPER_USER with the sizes below
    short dmPaperLength; // tenths of a millimetre, portrait
    short dmPaperWidth;  // tenths of a millimetre, portrait
    short dmScale;       // percent
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality; // horizontal dots per inch (a negative DMRES_ value: the driver's)
    short dmColor;
    short dmDuplex;
    short dmYResolution; // vertical dots per inch
    short dmTTOption;
    short dmCollate;
    char dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
typedef DEVMODE* LPDEVMODE;
typedef DEVMODE DEVMODEA;
#define DM_SPECVERSION 0x0401
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12
#define DMPAPER_B5 13
#define DMPAPER_USER 256
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

struct DRAWTEXTPARAMS;

// ---- Constants -----------------------------------------------------------------------------

#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
// The cast through LONG_PTR widens -1 to pointer size first, so all bits of the handle are set on
// 64-bit builds too.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// Region results and combination modes
#define ERROR 0
// An empty region is a successful result and differs from ERROR, which is 0. Code looking for
// "nothing to draw" must compare with this value and not merely test for zero.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The one mode where the order of the sources matters: it keeps what is in the first and not in
// the second. Columns 0 to 10 less columns 4 to 20 leave 0 to 4.
#define RGN_DIFF 4
#define RGN_COPY 5

// Fill modes, background modes
#define ALTERNATE 1
#define WINDING 2
#define TRANSPARENT 1
#define OPAQUE 2

// Binary raster operations
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
// Reads the source as well as the pattern: 0xF0 | ~0xCC | 0xAA is 0xFB. It therefore does not suit
// PatBlt, which has no source, unlike PATCOPY and PATINVERT.
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Stretch modes
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs line style, end cap, join and type into separate bit groups. Round caps, round
// joins, PS_COSMETIC and PS_SOLID are zero, so they cannot be tested with & alone: mask the group,
// then compare. PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DASH is 0x00010201, whose style group is 1.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Object types (GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Mapping modes
#define MM_TEXT 1
// In Win32 the modes from here to MM_TWIPS have fixed physical units with y growing upwards, so
// moving down the page takes negative y. MM_TEXT uses device pixels with y growing downwards.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Text alignment
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, just as TA_BASELINE contains the TA_BOTTOM bit. Testing align &
// TA_RIGHT is therefore also true for centred text; compare align & TA_CENTER with the wanted
// value instead.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
// The sum works as a bitwise OR because the three groups share no bits: 24 + 6 + 1 = 31.
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP)

// ExtTextOut options
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText formats
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// In Win32 this flag turns bits 8 to 15 of the format into the tab width, so the flags living
// there cannot be combined with it. A width of 4 is 4 << 8 = 0x400, the same bit as DT_CALCRECT.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing: the rectangle passed to DrawText is adjusted to the text, which is
// why that parameter is not const.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000

// Fonts
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES (1 << 4)
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family sits in the high four bits and the pitch in the low two, so they are combined with |:
// FF_SWISS | VARIABLE_PITCH is 0x22.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)
// Reads the opposite of its name: in tmPitchAndFamily a set bit means a variable-pitch font and a
// clear bit a fixed-pitch one. It must not be confused with FIXED_PITCH, which has the same value
// in LOGFONT.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// Device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
// Turns point sizes into font heights: -(points * LOGPIXELSY / 72), so 12 points at 96 dots per
// inch give an lfHeight of -16.
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define RASTERCAPS 38
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
// The distance from the paper's edge to the printable area, where printer coordinates begin.
// Something wanted 600 dots from the edge with an offset of 100 is drawn at x = 500.
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SHADEBLENDCAPS 120
// These technology values share the DT_ prefix with the DrawText formats but not their meaning:
// DT_RASDISPLAY and DT_CENTER are both 1.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5
#define RC_BITBLT 1
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_GRAD_RECT 0x00000010
#define SB_GRAD_TRI 0x00000020

// Arc directions
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

// Printing
#define SP_ERROR (-1)

// ---- Functions -----------------------------------------------------------------------------

// Device contexts
V3D_API HDC CreateCompatibleDC(HDC hdc);
// A printer context for any driver "WINSPOOL" or device name; the display for "DISPLAY". A
// printer context takes paper, orientation and resolution from the DEVMODE given as
// lpInitData (the fields dmFields names), the rest from the printer's settings.
V3D_API HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                     const void* lpInitData);
V3D_API HDC CreateIC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                     const void* lpInitData);
V3D_API BOOL DeleteDC(HDC hdc);
V3D_API int GetDeviceCaps(HDC hdc, int index);
V3D_API int SaveDC(HDC hdc);
// Takes the level SaveDC returned, or a negative number counted back from the present state: -1
// undoes the latest save. Going back to an older level discards the ones saved after it.
V3D_API BOOL RestoreDC(HDC hdc, int nSavedDC);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, since Win32 does not allow a selected pen, brush, font or bitmap to be destroyed.
V3D_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
V3D_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
V3D_API HGDIOBJ GetStockObject(int i);
V3D_API BOOL DeleteObject(HGDIOBJ ho);
V3D_API int GetObject(HANDLE h, int c, LPVOID pv);
V3D_API DWORD GetObjectType(HGDIOBJ h);
V3D_API COLORREF SetBkColor(HDC hdc, COLORREF color);
V3D_API COLORREF GetBkColor(HDC hdc);
V3D_API int SetBkMode(HDC hdc, int mode);
V3D_API int GetBkMode(HDC hdc);
V3D_API COLORREF SetTextColor(HDC hdc, COLORREF color);
V3D_API COLORREF GetTextColor(HDC hdc);
V3D_API UINT SetTextAlign(HDC hdc, UINT align);
V3D_API UINT GetTextAlign(HDC hdc);
V3D_API int SetROP2(HDC hdc, int rop2);
V3D_API int GetROP2(HDC hdc);
V3D_API int SetPolyFillMode(HDC hdc, int mode);
V3D_API int GetPolyFillMode(HDC hdc);
V3D_API int SetStretchBltMode(HDC hdc, int mode);
V3D_API int GetStretchBltMode(HDC hdc);
V3D_API int SetMapMode(HDC hdc, int mode);
V3D_API int GetMapMode(HDC hdc);
V3D_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
V3D_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
V3D_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Window and viewport settings together map logical to device units: (x - window origin) *
// viewport extent / window extent + viewport origin. With origins 100 and 20 and extents 1000 and
// 500, a logical x of 300 becomes 200 * 500 / 1000 + 20 = 120.
V3D_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
V3D_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
V3D_API BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize);
V3D_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
V3D_API BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize);
V3D_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
V3D_API BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Converts the c points in place, so keep a copy if the logical values are needed afterwards.
V3D_API BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
V3D_API BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);
V3D_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
V3D_API int SetArcDirection(HDC hdc, int dir);
V3D_API int GetArcDirection(HDC hdc);
V3D_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
V3D_API COLORREF SetDCPenColor(HDC hdc, COLORREF color);

// Objects
V3D_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
V3D_API HPEN CreatePenIndirect(const LOGPEN* plpen);
V3D_API HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                          const DWORD* pstyle);
V3D_API HBRUSH CreateSolidBrush(COLORREF color);
V3D_API HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
V3D_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
V3D_API HBRUSH CreatePatternBrush(HBITMAP hbm);
V3D_API HFONT CreateFontIndirect(const LOGFONT* lplf);
V3D_API HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName);

// Drawing
V3D_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// In Win32 the end point itself is not drawn, though it becomes the current position. A line from
// (0,0) to (5,0) sets x 0 to 4, which lets joined lines avoid drawing a shared point twice.
V3D_API BOOL LineTo(HDC hdc, int x, int y);
V3D_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
V3D_API BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
V3D_API BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
V3D_API BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz);
V3D_API BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
// The counts are INT here but DWORD in PolyPolyline. The points of all polygons lie one after
// another in apt: counts of 3 and 4 use points 0 to 2 and 3 to 6.
V3D_API BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
V3D_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
V3D_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
V3D_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The first two points bound the ellipse; the last two give the directions of the start and end
// rays from its centre and need not lie on the curve.
V3D_API BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
V3D_API BOOL ArcTo(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
V3D_API BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
V3D_API BOOL Pie(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
V3D_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
V3D_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
V3D_API COLORREF GetPixel(HDC hdc, int x, int y);
V3D_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
V3D_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
V3D_API BOOL InvertRect(HDC hDC, const RECT* lprc);
V3D_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

// Regions
V3D_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
V3D_API HRGN CreateRectRgnIndirect(const RECT* lprect);
V3D_API HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
V3D_API HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
V3D_API HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
V3D_API HRGN CreateEllipticRgnIndirect(const RECT* lprect);
V3D_API HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
// The destination must already be a valid region, for its contents are replaced and no handle is
// created. An empty one from CreateRectRgn(0, 0, 0, 0) will do.
V3D_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
V3D_API BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
V3D_API BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
V3D_API int OffsetRgn(HRGN hrgn, int x, int y);
V3D_API int GetRgnBox(HRGN hrgn, LPRECT lprc);
V3D_API BOOL PtInRegion(HRGN hrgn, int x, int y);
V3D_API BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
V3D_API BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
V3D_API BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
V3D_API BOOL InvertRgn(HDC hdc, HRGN hrgn);
V3D_API BOOL PaintRgn(HDC hdc, HRGN hrgn);
V3D_API int SelectClipRgn(HDC hdc, HRGN hrgn);
V3D_API int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
V3D_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
V3D_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
V3D_API int OffsetClipRgn(HDC hdc, int x, int y);
V3D_API int GetClipBox(HDC hdc, LPRECT lprect);
// Its result is not a region code: in Win32 1 means a clip region was copied into hrgn, 0 that
// there is none and -1 an error.
V3D_API int GetClipRgn(HDC hdc, HRGN hrgn);
V3D_API BOOL PtVisible(HDC hdc, int x, int y);
V3D_API BOOL RectVisible(HDC hdc, const RECT* lprect);

// Bitmaps
V3D_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
V3D_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                             const void* lpBits);
// The pixel memory handed back through ppvBits belongs to the bitmap when hSection is null, so it
// ends with DeleteObject and must not be freed separately.
V3D_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                 HANDLE hSection, DWORD offset);
V3D_API LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
V3D_API LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
V3D_API int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                      LPBITMAPINFO lpbmi, UINT usage);
V3D_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                              UINT StartScan, UINT cLines, const void* lpvBits,
                              const BITMAPINFO* lpbmi, UINT ColorUse);
V3D_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                          int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                          const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
V3D_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
V3D_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                        int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
V3D_API BOOL GdiFlush();

// The msimg32 entry points. The platform registers a module "msimg32.dll" exporting
// "AlphaBlend" and "GradientFill" with these signatures; callers load them by name.
typedef BOOL (*PFN_GRADIENTFILL)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
// BLENDFUNCTION is passed by value, as four bytes and not as a pointer. A function found by name
// is called through this cast unchecked, so the type must stay in step with the AlphaBlend
// declaration.
typedef BOOL (*PFN_ALPHABLEND)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
V3D_API BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh,
                          ULONG ulMode);
V3D_API BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                        HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                        BLENDFUNCTION ftn);

// Text
V3D_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c);
// When given, lpDx holds the advance from each character cell to the next and replaces the font's
// own widths, so it needs as many entries as c.
V3D_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx);
V3D_API int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
V3D_API BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
V3D_API BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
V3D_API BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
V3D_API int GetTextFace(HDC hdc, int c, LPSTR lpName);
V3D_API int SetTextCharacterExtra(HDC hdc, int extra);

// Printing
V3D_API int StartDoc(HDC hdc, const DOCINFO* lpdi);
V3D_API int EndDoc(HDC hdc);
V3D_API int StartPage(HDC hdc);
V3D_API int EndPage(HDC hdc);
V3D_API int AbortDoc(HDC hdc);
