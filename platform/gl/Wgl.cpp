// Pixel formats, rendering contexts and the buffer swap, on EGL with Mesa's surfaceless
// platform: every window with a pixel format gets a pbuffer of its client area's size once a
// context is made current on it; SwapBuffers reads the pbuffer back and puts it into the
// window's surface through the GDI.
#include <EGL/egl.h>
#include <EGL/eglext.h>
// Must stand before the OpenGL headers: it makes glext.h declare the prototypes of
// glBindFramebuffer and glBindBuffer, which ReadPixels calls directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/RuntimeCompat.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gl/GlTest.h"
#include "platform/gl/Wgl.h"
#include "platform/wnd/DcProvider.h"
#include "platform/wnd/WinUser.h"

namespace v3d_internal {
namespace {

// One selectable pixel format: the EGL configuration and the three sizes by which CollectFormats
// tells configurations apart and ChoosePixelFormat ranks them.
struct Format {
    EGLConfig config;
    int alpha, depth, stencil;
};

// What stands behind an HGLRC. The format is taken from the window at creation and has to match
// the format of each window the context is made current on. The thread means something only while
// current is set; everCurrent stays set once the context has been used, and from then on
// wglShareLists refuses it as the receiving context.
struct Context {
    int format = 0;
    EGLContext egl = EGL_NO_CONTEXT;
    bool everCurrent = false;
    bool current = false;
    std::thread::id thread;
    HWND window = nullptr;      // the window it draws into while current
    GLint readBuffer = GL_BACK; // the colour buffer of a window buffer, as the context found it
};

// The drawing buffer of a window.
struct Buffer {
    // Owned by this entry: destroyed when the window changes size or goes away, not when a context
    // is released or deleted.
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0, height = 0;
    HGLRC last = nullptr; // the context that was last made current on it
};

// The state shared by all threads, to be used with the lock held. The lock is recursive, so the
// window observers can take it again on a thread that already holds it. An entry in buffers
// presupposes one in windowFormat for the same window; WindowDestroyed removes both.
struct State {
    std::recursive_mutex lock;
    bool tried = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<Format> formats; // format n is formats[n - 1]
    std::map<HWND, int> windowFormat;
    std::map<HWND, Buffer> buffers;
    std::map<HGLRC, std::unique_ptr<Context>> contexts;
    uintptr_t nextHandle = 0x6C0000;
    GlFormatFailure failure = GlFormatFailure::None;
};

State& S()
{
    // Allocated once and not freed, so that calls made while static objects are being destroyed at
    // exit still find the lock and the maps.
    static State* s = new State;
    return *s;
}

// The current context belongs to a thread, so these two need no lock. The handle is looked up
// again with Find at each use, since a handle, unlike a pointer, can be tested for still being in
// the map.
thread_local HGLRC t_current = nullptr;
thread_local HDC t_currentDC = nullptr;

void WindowChanged(HWND w);
void WindowDestroyed(HWND w);

// An attribute that can't be queried counts as 0, which for a colour size or a bit mask makes
// CollectFormats drop the configuration.
EGLint Attrib(EGLDisplay d, EGLConfig c, EGLint name)
{
    EGLint v = 0;
    eglGetConfigAttrib(d, c, name, &v);
    return v;
}

// The formats: EGL configurations of 8 bits per colour channel, no or 8 alpha bits, a 24- or
// 32-bit depth buffer, no or 8 stencil bits, no multisampling, usable for OpenGL pbuffers.
// (EGL lists deeper colour first; those are left out.)
void CollectFormats(State& s)
{
    // The first call asks only for the number of configurations, the second fetches them and may
    // return fewer, hence the resize to n afterwards.
    EGLint n = 0;
    if (!eglGetConfigs(s.display, nullptr, 0, &n) || n <= 0) return;
    std::vector<EGLConfig> configs((size_t)n);
    if (!eglGetConfigs(s.display, configs.data(), n, &n)) return;
    configs.resize((size_t)n);
    for (EGLConfig c : configs) {
        Format f{c, Attrib(s.display, c, EGL_ALPHA_SIZE), Attrib(s.display, c, EGL_DEPTH_SIZE),
                 Attrib(s.display, c, EGL_STENCIL_SIZE)};
        if (Attrib(s.display, c, EGL_RED_SIZE) != 8 || Attrib(s.display, c, EGL_GREEN_SIZE) != 8 ||
            Attrib(s.display, c, EGL_BLUE_SIZE) != 8 ||
            Attrib(s.display, c, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER ||
            Attrib(s.display, c, EGL_SAMPLES) != 0 ||
            !(Attrib(s.display, c, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) ||
            !(Attrib(s.display, c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT))
            continue;
        if ((f.alpha != 0 && f.alpha != 8) || (f.depth != 24 && f.depth != 32) ||
            (f.stencil != 0 && f.stencil != 8))
            continue;
        // Configurations that differ in nothing a PIXELFORMATDESCRIPTOR would show here are one
        // format; the first that EGL lists is kept. With two choices each for alpha, depth and
        // stencil there can be at most 8 formats.
        bool seen = std::any_of(s.formats.begin(), s.formats.end(), [&](const Format& g) {
            return g.alpha == f.alpha && g.depth == f.depth && g.stencil == f.stencil;
        });
        if (!seen) s.formats.push_back(f);
    }
    // Format numbers are positions in this order, so the sort has to be finished before a number
    // is given out; the list isn't changed afterwards. As (alpha, depth, stencil), (0, 24, 8)
    // comes before (0, 32, 0), and that before (8, 24, 0).
    std::sort(s.formats.begin(), s.formats.end(), [](const Format& a, const Format& b) {
        return std::tie(a.alpha, a.depth, a.stencil) < std::tie(b.alpha, b.depth, b.stencil);
    });
}

// Opens the EGL display once; true when there are formats.
bool Ready(State& s)
{
    if (!s.tried) {
        // Set before the attempt, so a failed one isn't repeated: the list stays empty and later
        // calls return false at once. The observers are registered here too, ahead of the first
        // format and so of the first buffer, which means no resize or destruction of a window with
        // a buffer is missed.
        s.tried = true;
        WindowObserver o;
        o.changed = &WindowChanged;
        o.destroyed = &WindowDestroyed;
        SetWindowObserver(o);
        s.display =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (s.display != EGL_NO_DISPLAY && eglInitialize(s.display, &major, &minor))
            CollectFormats(s);
    }
    return !s.formats.empty();
}

// Sets the last error and returns FALSE. The functions that return an int use it as well, where
// the 0 means no format.
BOOL Fail(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

// The window of a window device context (not of the screen's, a memory or a printer context).
HWND WindowOf(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    return dc && dc->kind == DcKind::Window ? dc->hwnd : nullptr;
}

Context* Find(State& s, HGLRC h)
{
    auto it = s.contexts.find(h);
    return it == s.contexts.end() ? nullptr : it->second.get();
}

// The client area in pixels, at least 1 by 1: an empty area of 0 by 300 gives 1 by 300, so the
// pbuffer, the pixel read and the bitmap always have a positive size. False when the window has no
// rectangles to give; cx and cy are then left unset.
bool ClientSize(HWND w, int* cx, int* cy)
{
    RECT cr{0, 0, 0, 0};
    if (!PlatformGetWindowScreenRects(w, nullptr, &cr)) return false;
    *cx = std::max(1, (int)(cr.right - cr.left));
    *cy = std::max(1, (int)(cr.bottom - cr.top));
    return true;
}

// Format is a number from 1 to the size of the list and isn't checked here. The caller owns the
// surface and has to test for EGL_NO_SURFACE.
EGLSurface NewSurface(State& s, int format, int cx, int cy)
{
    const EGLint attrs[] = {EGL_WIDTH, cx, EGL_HEIGHT, cy, EGL_NONE};
    return eglCreatePbufferSurface(s.display, s.formats[(size_t)format - 1].config, attrs);
}

EGLContext NewContext(State& s, int format, EGLContext share)
{
    // EGL keeps the bound API per thread and starts with OpenGL ES, so it is bound before a
    // context is created or made current, whichever thread is calling. Without it this would ask
    // for an ES context.
    eglBindAPI(EGL_OPENGL_API);
    return eglCreateContext(s.display, s.formats[(size_t)format - 1].config, share, nullptr);
}

// The calling thread's current context is made not current.
void ReleaseCurrent(State& s)
{
    // Find gives null when the thread has no context, as no context is stored under a null handle;
    // the rest is then harmless to repeat.
    if (Context* c = Find(s, t_current)) {
        c->current = false;
        c->window = nullptr;
    }
    if (s.display != EGL_NO_DISPLAY) {
        eglBindAPI(EGL_OPENGL_API);
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    t_current = nullptr;
    t_currentDC = nullptr;
}

// The buffer of a window, made on first use.
Buffer* BufferOf(State& s, HWND w, int format)
{
    // An existing buffer is returned as it is, since WindowChanged keeps its size up to date. The
    // pointer leads into a std::map and stays valid while other windows are added, until this
    // window's entry is erased.
    auto it = s.buffers.find(w);
    if (it != s.buffers.end()) return &it->second;
    int cx, cy;
    if (!ClientSize(w, &cx, &cy)) return nullptr;
    EGLSurface surf = NewSurface(s, format, cx, cy);
    if (surf == EGL_NO_SURFACE) return nullptr;
    Buffer& b = s.buffers[w];
    b.surface = surf;
    b.width = cx;
    b.height = cy;
    return &b;
}

// Observer for window changes: replaces the pbuffer when the client size differs from the
// buffer's, because a pbuffer can't be resized. A move alone ends at the size comparison. The
// picture isn't carried over, so the window has to be drawn again.
void WindowChanged(HWND w)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    auto it = s.buffers.find(w);
    int cx, cy;
    if (it == s.buffers.end() || !ClientSize(w, &cx, &cy)) return;
    Buffer& b = it->second;
    if (cx == b.width && cy == b.height) return;
    // The new surface is made before the old one is given up. If that fails, width and height keep
    // describing the old surface, so SwapBuffers still reads the right number of pixels and the
    // next change tries again.
    EGLSurface surf = NewSurface(s, s.windowFormat[w], cx, cy);
    if (surf == EGL_NO_SURFACE) return; // keeps drawing into the old size
    Context* c = Find(s, t_current);
    // The calling thread's context must be moved to the new surface before the old one is
    // destroyed, or it would go on drawing into a surface that SwapBuffers no longer reads.
    if (c && c->window == w) {
        eglBindAPI(EGL_OPENGL_API);
        eglMakeCurrent(s.display, surf, surf, c->egl);
    }
    // A context current on another thread keeps the old buffer until it lets go of it.
    eglDestroySurface(s.display, b.surface);
    b.surface = surf;
    b.width = cx;
    b.height = cy;
}

// Observer for destroyed windows: forgets the format and the buffer, so that a later window with
// the same handle value starts without either.
void WindowDestroyed(HWND w)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    s.windowFormat.erase(w);
    auto it = s.buffers.find(w);
    if (it == s.buffers.end()) return;
    Context* c = Find(s, t_current);
    if (c && c->window == w) {
        // The context stays current, drawing nowhere, until it is made current elsewhere.
        eglBindAPI(EGL_OPENGL_API);
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c->egl);
        c->window = nullptr;
    }
    // EGL puts off the actual destruction while the surface is current on some thread, so a
    // context on another thread doesn't lose it in the middle of drawing.
    eglDestroySurface(s.display, it->second.surface);
    s.buffers.erase(it);
}

// Reads the colour buffer of the current context's draw surface, bottom row first, as 32-bit
// BGRA pixels. The context's own pixel-store, transfer and buffer bindings are put back.
void ReadPixels(const Context& c, int cx, int cy, std::vector<uint32_t>& px)
{
    // The context must be current and cx by cy the size of its surface. Whatever state would
    // redirect or alter glReadPixels is saved first, then set to neutral values, because the
    // application may have left it in any condition.
    GLint readFbo = 0, packBuffer = 0, readBuffer = GL_BACK, mapColor = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_MAP_COLOR, &mapColor);
    static const GLenum store[] = {GL_PACK_ALIGNMENT,    GL_PACK_ROW_LENGTH, GL_PACK_SKIP_PIXELS,
                                   GL_PACK_SKIP_ROWS,    GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST,
                                   GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_IMAGES};
    // Entry i belongs to entry i of the table before it, and the transfer tables are paired the
    // same way. An alignment of 4 suits 4-byte pixels: rows follow each other without gaps, so 3
    // by 2 pixels fill exactly 24 bytes of px.
    static const GLint storeDefault[] = {4, 0, 0, 0, GL_FALSE, GL_FALSE, 0, 0};
    static const GLenum transfer[] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE,
                                      GL_RED_BIAS,  GL_GREEN_BIAS,  GL_BLUE_BIAS,  GL_ALPHA_BIAS};
    static const GLfloat transferDefault[] = {1, 1, 1, 1, 0, 0, 0, 0};
    GLint storeSaved[8];
    GLfloat transferSaved[8];
    for (int i = 0; i < 8; ++i) {
        glGetIntegerv(store[i], &storeSaved[i]);
        glPixelStorei(store[i], storeDefault[i]);
        glGetFloatv(transfer[i], &transferSaved[i]);
        glPixelTransferf(transfer[i], transferDefault[i]);
    }
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    // The application may be reading from a framebuffer object of its own; framebuffer 0 is the
    // window's pbuffer. The read buffer is a setting of the bound framebuffer, so glReadBuffer has
    // to come after this.
    if (readFbo) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // With a pack buffer bound, glReadPixels would take px.data() as an offset into that buffer
    // instead of an address in memory.
    if (packBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadBuffer((GLenum)c.readBuffer);

    px.assign((size_t)cx * cy, 0);
    glReadPixels(0, 0, cx, cy, GL_BGRA, GL_UNSIGNED_BYTE, px.data());

    if (readFbo) glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)readFbo);
    if (packBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, (GLuint)packBuffer);
    if (!readFbo) glReadBuffer((GLenum)readBuffer);
    glPixelTransferi(GL_MAP_COLOR, mapColor);
    for (int i = 0; i < 8; ++i) {
        glPixelStorei(store[i], storeSaved[i]);
        glPixelTransferf(transfer[i], transferSaved[i]);
    }
}

// Each format is described as double-buffered RGBA for windows. The shifts match a 32-bit pixel
// with blue in the lowest byte: red at 16, green at 8, blue at 0, alpha at 24 if there is any. The
// colour bits count 24 with or without alpha.
PIXELFORMATDESCRIPTOR Describe(const Format& f)
{
    PIXELFORMATDESCRIPTOR d;
    std::memset(&d, 0, sizeof d);
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
    d.cRedShift = 16;
    d.cGreenShift = 8;
    d.cBlueShift = 0;
    d.cAlphaBits = (BYTE)f.alpha;
    d.cAlphaShift = f.alpha ? 24 : 0;
    d.cDepthBits = (BYTE)f.depth;
    d.cStencilBits = (BYTE)f.stencil;
    d.iLayerType = PFD_MAIN_PLANE;
    return d;
}

} // namespace
} // namespace v3d_internal

using namespace v3d_internal;

// Stays in force for all threads until it is set back to None. Formats already given to windows
// are not affected.
void PlatformGlSetFormatFailure(GlFormatFailure failure)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    s.failure = failure;
}

// Returns the number of the best format, counted from 1, or 0 with the last error set. Drawing to
// bitmaps and GDI drawing into the buffer are refused outright; in every other respect the nearest
// format is returned even if it falls short of the request.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* p)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!GetDc(hdc)) return Fail(ERROR_INVALID_HANDLE);
    if (!p) return Fail(ERROR_INVALID_PARAMETER);
    if (s.failure == GlFormatFailure::Choose) return Fail(ERROR_INVALID_PIXEL_FORMAT);
    if (!Ready(s)) return Fail(ERROR_NOT_SUPPORTED);
    if (p->iPixelType != PFD_TYPE_RGBA || (p->dwFlags & (PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI)))
        return Fail(ERROR_INVALID_PIXEL_FORMAT);
    // Enough depth first, then alpha and stencil as asked, then the depth nearest the request.
    int wantDepth = (p->dwFlags & PFD_DEPTH_DONTCARE) ? 0 : p->cDepthBits;
    int best = 0;
    std::tuple<bool, bool, bool, int> bestKey;
    for (size_t i = 0; i < s.formats.size(); ++i) {
        const Format& f = s.formats[i];
        // Tuples compare from the left and false sorts before true, so an earlier criterion
        // outweighs all later ones. For a wanted depth of 16, formats of 24 and 32 bits are both
        // deep enough and, alike in the rest, 24 wins with a distance of 8 against 16. For 32, a
        // 24-bit format has true in first place and loses to any 32-bit one.
        auto key = std::make_tuple(f.depth < wantDepth, (f.alpha > 0) != (p->cAlphaBits > 0),
                                   (f.stencil > 0) != (p->cStencilBits > 0),
                                   std::abs(f.depth - wantDepth));
        // A best of 0 means nothing has been compared yet. Only a strictly smaller key replaces
        // the choice, so on a tie the lower format number stays.
        if (!best || key < bestKey) {
            best = (int)i + 1;
            bestKey = key;
        }
    }
    return best;
}

BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    HWND w = WindowOf(hdc);
    if (!w) return Fail(ERROR_INVALID_HANDLE);
    if (s.failure == GlFormatFailure::Set) return Fail(ERROR_INVALID_PIXEL_FORMAT);
    if (!Ready(s)) return Fail(ERROR_NOT_SUPPORTED);
    if (iPixelFormat < 1 || iPixelFormat > (int)s.formats.size())
        return Fail(ERROR_INVALID_PIXEL_FORMAT);
    // A window's format can be set once. Setting the same number again succeeds, another one
    // fails, since the window's buffer and the contexts made for it depend on the first.
    auto it = s.windowFormat.find(w);
    if (it != s.windowFormat.end())
        return it->second == iPixelFormat ? TRUE : Fail(ERROR_INVALID_PIXEL_FORMAT);
    s.windowFormat[w] = iPixelFormat;
    return TRUE;
}

// Returns the number of formats; with a null ppfd that is all it does, and the format number isn't
// looked at.
int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!GetDc(hdc)) return Fail(ERROR_INVALID_HANDLE);
    if (!Ready(s)) return Fail(ERROR_NOT_SUPPORTED);
    int n = (int)s.formats.size();
    if (!ppfd) return n;
    if (iPixelFormat < 1 || iPixelFormat > n) return Fail(ERROR_INVALID_PARAMETER);
    PIXELFORMATDESCRIPTOR d = Describe(s.formats[(size_t)iPixelFormat - 1]);
    // Copies no more than the caller's nBytes, so a smaller structure is filled only in part and
    // nothing past its end is written.
    std::memcpy(ppfd, &d, std::min<size_t>(nBytes, sizeof d));
    return n;
}

// The window must already have its format, which the context takes over for good. The context
// isn't made current and no buffer is made yet; that waits for wglMakeCurrent.
HGLRC wglCreateContext(HDC hdc)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    HWND w = WindowOf(hdc);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto it = s.windowFormat.find(w);
    if (it == s.windowFormat.end()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    auto c = std::make_unique<Context>();
    c->format = it->second;
    c->egl = NewContext(s, c->format, EGL_NO_CONTEXT);
    if (c->egl == EGL_NO_CONTEXT) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // A handle is a counter value, not an address: 0x6C0010 first, then 0x6C0020 and so on. A
    // deleted context's handle is therefore not given to the next one, and stale handles fail in
    // Find.
    HGLRC h = (HGLRC)(s.nextHandle += 0x10);
    s.contexts[h] = std::move(c);
    return h;
}

BOOL wglDeleteContext(HGLRC hglrc)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    Context* c = Find(s, hglrc);
    if (!c) return Fail(ERROR_INVALID_HANDLE);
    // A context in use on another thread can't be taken from it and is refused; one that is
    // current on this thread is released first.
    if (c->current) {
        if (c->thread != std::this_thread::get_id()) return Fail(ERROR_BUSY);
        ReleaseCurrent(s);
    }
    eglDestroyContext(s.display, c->egl);
    // Buffers outlive the contexts that drew into them. With last cleared, SwapBuffers finds no
    // context to read through and leaves the window as it is.
    for (auto& b : s.buffers)
        if (b.second.last == hglrc) b.second.last = nullptr;
    s.contexts.erase(hglrc);
    return TRUE;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!hglrc) {
        if (t_current) ReleaseCurrent(s);
        return TRUE;
    }
    Context* c = Find(s, hglrc);
    if (!c) return Fail(ERROR_INVALID_HANDLE);
    // Up to here a failure leaves the thread's current context untouched.
    if (c->current && c->thread != std::this_thread::get_id()) return Fail(ERROR_BUSY);
    // Other failures leave the thread without a current context, as a failed call does there.
    HWND w = WindowOf(hdc);
    DWORD error = 0;
    Buffer* b = nullptr;
    if (!w)
        error = ERROR_INVALID_HANDLE;
    else if (s.windowFormat.count(w) == 0 || s.windowFormat[w] != c->format)
        error = ERROR_INVALID_PIXEL_FORMAT;
    else if (!(b = BufferOf(s, w, c->format)))
        error = ERROR_NOT_ENOUGH_MEMORY;
    else {
        eglBindAPI(EGL_OPENGL_API);
        if (!eglMakeCurrent(s.display, b->surface, b->surface, c->egl))
            error = ERROR_INVALID_OPERATION;
    }
    if (error) {
        if (t_current) ReleaseCurrent(s);
        return Fail(error);
    }
    // EGL has already let go of the previous context by the successful switch, so only the
    // bookkeeping is left to do. When the same context moves to another window, its flags stay and
    // just the window changes.
    if (t_current && t_current != hglrc)
        if (Context* old = Find(s, t_current)) {
            old->current = false;
            old->window = nullptr;
        }
    c->current = true;
    c->thread = std::this_thread::get_id();
    c->window = w;
    b->last = hglrc;
    // Taken at the first use, before the application can choose another read buffer. ReadPixels
    // needs this initial value to read the buffer that the surface is drawn in.
    if (!c->everCurrent) {
        c->everCurrent = true;
        glGetIntegerv(GL_READ_BUFFER, &c->readBuffer);
    }
    t_current = hglrc;
    t_currentDC = hdc;
    return TRUE;
}

HGLRC wglGetCurrentContext()
{
    return t_current;
}

HDC wglGetCurrentDC()
{
    return t_current ? t_currentDC : nullptr;
}

// Makes hglrc2 use the lists of hglrc1. EGL can share only at creation, so the second context is
// created anew with the first as its share partner; as it has never been current, it has no state
// to lose. Its handle stays the same, and if creation fails it keeps its old EGL context.
BOOL wglShareLists(HGLRC hglrc1, HGLRC hglrc2)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    Context* from = Find(s, hglrc1);
    Context* to = Find(s, hglrc2);
    if (!from || !to) return Fail(ERROR_INVALID_HANDLE);
    if (from == to) return Fail(ERROR_INVALID_PARAMETER);
    if (from->format != to->format) return Fail(ERROR_INVALID_PIXEL_FORMAT);
    if (to->everCurrent) return Fail(ERROR_BUSY);
    EGLContext shared = NewContext(s, to->format, from->egl);
    if (shared == EGL_NO_CONTEXT) return Fail(ERROR_NOT_SUPPORTED);
    eglDestroyContext(s.display, to->egl);
    to->egl = shared;
    return TRUE;
}

// Copies the window's buffer to the screen in two steps: the pixels are read into px under the
// lock, then painted through the GDI after the lock is released. The buffer itself isn't exchanged
// or cleared.
BOOL SwapBuffers(HDC hdc)
{
    State& s = S();
    HWND w = WindowOf(hdc);
    if (!w) return Fail(ERROR_INVALID_HANDLE);
    std::vector<uint32_t> px;
    int cx = 0, cy = 0;
    {
        std::lock_guard<std::recursive_mutex> g(s.lock);
        if (!s.windowFormat.count(w)) return Fail(ERROR_INVALID_PIXEL_FORMAT);
        auto it = s.buffers.find(w);
        if (it == s.buffers.end()) return TRUE; // no context has drawn into the window yet
        Buffer& b = it->second;
        cx = b.width;
        cy = b.height;
        eglBindAPI(EGL_OPENGL_API);
        // What EGL itself has current is recorded, not just t_current, as it is needed both for
        // the comparison and for putting the thread back afterwards.
        EGLContext curContext = eglGetCurrentContext();
        EGLSurface curDraw = eglGetCurrentSurface(EGL_DRAW);
        EGLSurface curRead = eglGetCurrentSurface(EGL_READ);
        Context* mine = Find(s, t_current);
        // The direct way, without switching contexts, is open only if this thread's context really
        // draws into this window's surface; it may be current on another window.
        if (mine && mine->egl == curContext && curDraw == b.surface) {
            ReadPixels(*mine, cx, cy, px);
        } else {
            // Read through the context that drew last, bound to the window for the moment.
            Context* last = Find(s, b.last);
            if (!last) return TRUE;
            if (last->current && last->thread != std::this_thread::get_id())
                return Fail(ERROR_BUSY);
            if (!eglMakeCurrent(s.display, b.surface, b.surface, last->egl))
                return Fail(ERROR_INVALID_OPERATION);
            ReadPixels(*last, cx, cy, px);
            // Puts the thread back as it was, also when it had no context. t_current and the
            // Context flags were not touched by the detour, so they agree with EGL again.
            eglMakeCurrent(s.display, curDraw, curRead, curContext);
        }
    }
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy; // bottom row first, as OpenGL reads it
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // A fresh device context of the window is used for painting, so the origin, clipping or
    // mapping set in the caller's hdc has no influence.
    HDC wdc = GetDC(w);
    if (!wdc) return Fail(ERROR_INVALID_HANDLE);
    int lines = SetDIBitsToDevice(wdc, 0, 0, (DWORD)cx, (DWORD)cy, 0, 0, 0, (UINT)cy, px.data(),
                                  &bmi, DIB_RGB_COLORS);
    ReleaseDC(w, wdc);
    // The result is the number of rows painted; 0 is reported as a failure.
    return lines > 0 ? TRUE : Fail(ERROR_INVALID_HANDLE);
}
