// Windows value types with their Windows widths, handle types and the small packing macros.
// long is 64-bit on this platform: LONG, DWORD and UINT are fixed 32-bit types.
#pragma once

#include "platform/core/Export.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Calling conventions of the Windows API and of callbacks handed to it (or to GLU): one
// convention here, so they are empty.
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef int BOOL;
typedef int INT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef short SHORT;
typedef unsigned short USHORT;
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t SIZE_T;
typedef intptr_t SSIZE_T;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef COLORREF* LPCOLORREF;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef WORD* PWORD;
typedef WORD* LPWORD;
typedef DWORD* PDWORD;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef LONG* LPLONG;
typedef BOOL* PBOOL;
typedef BOOL* LPBOOL;
typedef int* PINT;
typedef int* LPINT;
typedef UINT* PUINT;
typedef UINT* LPUINT;
typedef float* PFLOAT;

// Text: the active code page is a byte code page (GBK), so TCHAR is char.
typedef char TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef char* PTSTR;
typedef const char* PCTSTR;
#ifndef _T
#define _T(x) x
#endif
#ifndef TEXT
#define TEXT(x) x
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Handles: distinct opaque pointer types, so that a pen cannot be passed where a window is wanted.
// HANDLE and HGDIOBJ are untyped (every handle converts to them), HMODULE is HINSTANCE and
// HCURSOR is HICON, as on Windows.
#define V3D_DECLARE_HANDLE(name)                                                                   \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
#ifndef DECLARE_HANDLE
#define DECLARE_HANDLE(name) V3D_DECLARE_HANDLE(name)
#endif
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
typedef void* HGDIOBJ;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
V3D_DECLARE_HANDLE(HWND);
V3D_DECLARE_HANDLE(HDC);
V3D_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
V3D_DECLARE_HANDLE(HMENU);
V3D_DECLARE_HANDLE(HBITMAP);
V3D_DECLARE_HANDLE(HFONT);
V3D_DECLARE_HANDLE(HPEN);
V3D_DECLARE_HANDLE(HBRUSH);
V3D_DECLARE_HANDLE(HRGN);
V3D_DECLARE_HANDLE(HPALETTE);
V3D_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
V3D_DECLARE_HANDLE(HRSRC);
V3D_DECLARE_HANDLE(HACCEL);
V3D_DECLARE_HANDLE(HKEY);
V3D_DECLARE_HANDLE(HHOOK);
V3D_DECLARE_HANDLE(HMETAFILE);
V3D_DECLARE_HANDLE(HENHMETAFILE);
V3D_DECLARE_HANDLE(HGLRC);
V3D_DECLARE_HANDLE(HMONITOR);
typedef HANDLE HDWP;

// Position of an element in a list or map (an opaque node pointer).
struct V3D_POSITION_ {
    int unused;
};
typedef V3D_POSITION_* POSITION;

// Colours: 0x00BBGGRR.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

#define MAKEWORD(a, b)                                                                             \
    ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff)))     \
                                                      << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

#ifndef ZeroMemory
#define ZeroMemory(dest, len) std::memset((dest), 0, (len))
#endif
#ifndef FillMemory
#define FillMemory(dest, len, fill) std::memset((dest), (fill), (len))
#endif
#ifndef CopyMemory
#define CopyMemory(dest, src, len) std::memcpy((dest), (src), (len))
#endif
#ifndef MoveMemory
#define MoveMemory(dest, src, len) std::memmove((dest), (src), (len))
#endif

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* PPOINT;
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* PSIZE;
typedef SIZE* LPSIZE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* PRECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// a * b / c computed in 64 bits and rounded half away from zero; -1 when c is 0 or the result
// does not fit an int.
V3D_API int MulDiv(int nNumber, int nNumerator, int nDenominator);
