// OpenGL on a window's device context: pixel formats, rendering contexts, the buffer swap and
// the font display lists, with the names and meanings of the Windows calls.
//
// A window gets a pixel format once (SetPixelFormat on any of its device contexts); contexts
// made for that format draw into an off-screen buffer of the window, sized with its client area
// and resized with it. SwapBuffers copies that buffer into the window's surface, so that what
// was drawn shows in the window (and in its snapshots). Every format is double-buffered RGBA
// with 8 bits per colour channel and a 24- or 32-bit depth buffer. A context is current on one
// thread at a time; the display lists of contexts joined by wglShareLists are shared.
//
// The font calls build display lists in the calling thread's current context from the font
// selected into the given device context: wglUseFontBitmaps one glBitmap per character as the
// device context would draw its text, wglUseFontOutlines the glyph outlines in units of the
// font's em square. Character codes up to 0xFF are single bytes of the font's character set
// (Windows-1252 for ANSI_CHARSET, GBK otherwise); a larger code is a GBK double-byte character,
// lead byte times 256 plus trail byte.
#pragma once

#include "platform/core/WinTypes.h"

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
typedef PIXELFORMATDESCRIPTOR* PPIXELFORMATDESCRIPTOR;
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes");

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
#define PFD_UNDERLAY_PLANE (-1)

#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_STEREO 0x00000002u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_DRAW_TO_BITMAP 0x00000008u
#define PFD_SUPPORT_GDI 0x00000010u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_GENERIC_FORMAT 0x00000040u
#define PFD_NEED_PALETTE 0x00000080u
#define PFD_NEED_SYSTEM_PALETTE 0x00000100u
#define PFD_SWAP_EXCHANGE 0x00000200u
#define PFD_SWAP_COPY 0x00000400u
#define PFD_SWAP_LAYER_BUFFERS 0x00000800u
#define PFD_GENERIC_ACCELERATED 0x00001000u
#define PFD_DEPTH_DONTCARE 0x20000000u
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000u
#define PFD_STEREO_DONTCARE 0x80000000u

struct POINTFLOAT {
    FLOAT x;
    FLOAT y;
};
typedef POINTFLOAT* PPOINTFLOAT;
typedef POINTFLOAT* LPPOINTFLOAT;

// One glyph's metrics from wglUseFontOutlines, in em units: the black box (the smallest
// rectangle holding the outline), its upper-left corner relative to the glyph origin, and the
// step from this glyph's origin to the next one's.
struct GLYPHMETRICSFLOAT {
    FLOAT gmfBlackBoxX;
    FLOAT gmfBlackBoxY;
    POINTFLOAT gmfptGlyphOrigin;
    FLOAT gmfCellIncX;
    FLOAT gmfCellIncY;
};
typedef GLYPHMETRICSFLOAT* PGLYPHMETRICSFLOAT;
typedef GLYPHMETRICSFLOAT* LPGLYPHMETRICSFLOAT;

#define WGL_FONT_LINES 0
#define WGL_FONT_POLYGONS 1

#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50
#endif
#ifndef ERROR_BUSY
#define ERROR_BUSY 170
#endif
#ifndef ERROR_INVALID_PIXEL_FORMAT
#define ERROR_INVALID_PIXEL_FORMAT 2000
#endif
#ifndef ERROR_INVALID_OPERATION
#define ERROR_INVALID_OPERATION 4317
#endif

// The 1-based index of the format that best matches the request (flags, alpha, depth and
// stencil bits); 0 when none can serve it (colour-index, bitmap or GDI drawing asked for, no
// OpenGL on this machine) or hdc is not a device context, with the reason in GetLastError.
V3D_API int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd);
// Gives the window of a window device context the format; a window keeps its first format,
// so setting another one later fails. FALSE with GetLastError on failure.
V3D_API BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
// Fills up to nBytes of *ppfd (which may be null) with format iPixelFormat and returns the
// number of formats; 0 for a bad device context or, with a descriptor, a bad index.
V3D_API int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                                LPPIXELFORMATDESCRIPTOR ppfd);
// Shows what was drawn into the window's buffer in the window (its client area).
V3D_API BOOL SwapBuffers(HDC hdc);

// A context for the pixel format of hdc's window; null when the window has none.
V3D_API HGLRC wglCreateContext(HDC hdc);
// Deletes a context; one current on the calling thread is made not current first, one current
// on another thread is refused (ERROR_BUSY).
V3D_API BOOL wglDeleteContext(HGLRC hglrc);
// Makes hglrc current on the calling thread, drawing into hdc's window (whose format must be
// the context's); with a null hglrc, makes the current context not current (hdc is ignored).
V3D_API BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc);
V3D_API HGLRC wglGetCurrentContext();
V3D_API HDC wglGetCurrentDC();
// Lets hglrc2 share the display lists (and textures) of hglrc1. hglrc2 must have the same
// pixel format and must never have been current (it has nothing of its own to lose).
V3D_API BOOL wglShareLists(HGLRC hglrc1, HGLRC hglrc2);

// Lists listBase .. listBase + count - 1 for the codes first .. first + count - 1: each draws
// its character's glyph with glBitmap (the pixels the device context's font would set, the
// raster position moved by the character's advance). FALSE without a current context.
V3D_API BOOL wglUseFontBitmaps(HDC hdc, DWORD first, DWORD count, DWORD listBase);
// Lists of the glyph outlines (format WGL_FONT_POLYGONS: filled, facing +z; WGL_FONT_LINES:
// the outline as line loops) in em units, curves flattened so that no point of a curve lies
// further than deviation from its chords (0: one unit of the font's design grid). With an
// extrusion above 0 the glyph is a solid from z = 0 to z = -extrusion with side walls (lines:
// both outlines joined at every vertex). Each list ends with a glTranslatef by the glyph's
// advance. lpgmf, when not null, receives count metrics. FALSE without a current context.
V3D_API BOOL wglUseFontOutlines(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation,
                                FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT lpgmf);
