// The seam between the window system and the device contexts of the GDI (internal: not installed).
//
// The window system hands out device contexts (BeginPaint, GetDC, GetWindowDC, GetDC(NULL) for
// the screen, the DC of a WM_ERASEBKGND and of WM_DRAWITEM) but draws nothing itself: every
// HDC comes from the installed provider and goes back to it. The GDI installs a provider that
// makes a real drawing surface for the window; until then the default provider hands out
// distinct non-null HDC values that record nothing.
//
// Coordinates: a client DC (clientOnly true) has its origin at the top-left corner of the
// window's client area, a window DC at the top-left corner of the window rectangle. The clip
// rectangle is given in the DC's own coordinates (for BeginPaint: the update rectangle, for
// GetDC: the whole client area). Where the window lies on the screen is available at any time
// through PlatformGetWindowScreenRects.
//
// A provider is called on the user-interface thread only, never re-entrantly from within its
// own calls.
#pragma once

#include "platform/core/WinTypes.h"

namespace v3d_internal {

struct IDcProvider {
    virtual ~IDcProvider() = default;
    // A device context for drawing into hWnd (null: the whole screen).
    virtual HDC AcquireWindowDC(HWND hWnd, bool clientOnly, const RECT& clip) = 0;
    // Gives back a device context obtained from AcquireWindowDC.
    virtual void ReleaseWindowDC(HWND hWnd, HDC hDC) = 0;
    // Fills rc (DC coordinates) with a background brush for WM_ERASEBKGND's default
    // processing. The brush is a class brush: a GDI brush, a system-colour brush from
    // GetSysColorBrush, or a system colour index plus one (PlatformSysColorOfBrush resolves the
    // last two). Returns true when it filled.
    virtual bool FillBackground(HDC hDC, const RECT& rc, HBRUSH hBrush) = 0;
    // The window whose DC this is, null when unknown.
    virtual HWND WindowOfDC(HDC hDC) = 0;
    // Called after a window has moved or changed size, and before it is destroyed (so that a
    // provider can drop the surface it keeps for the window).
    virtual void WindowChanged(HWND) {}
    virtual void WindowDestroyed(HWND) {}
};

// Installs a provider (null restores the default one). The provider is not owned.
void PlatformSetDcProvider(IDcProvider* pProvider);
IDcProvider* PlatformGetDcProvider();

// The window and client rectangles of hWnd in screen coordinates; FALSE for a handle that names
// no window. Either pointer may be null.
BOOL PlatformGetWindowScreenRects(HWND hWnd, RECT* pWindow, RECT* pClient);

// The system colour index of a brush handed out by GetSysColorBrush or given as a colour index
// plus one (the class-brush form); FALSE for any other brush.
BOOL PlatformSysColorOfBrush(HBRUSH hBrush, int* pIndex);

} // namespace v3d_internal
