// OpenGL contexts on windows: pixel formats, making contexts current, drawing and the buffer
// swap into the window, display lists and their sharing, selection-mode picking, resizing,
// several windows and threads, and the failure hook.
#include <cstring>
#include <thread>

#include "GlWindow.h"

namespace {
const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

void Clear(float r, float g, float b)
{
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Counts the pixels of a read-back buffer that are not the colour c.
int CountOther(const std::vector<uint32_t>& px, uint32_t c)
{
    int n = 0;
    for (uint32_t p : px) n += p != c;
    return n;
}

// Every pixel of a window's surface shows colour c (COLORREF).
void ExpectShown(const GlWindow& w, COLORREF c)
{
    GdiImage img = w.Shown();
    ASSERT_EQ(img.width, w.width);
    ASSERT_EQ(img.height, w.height);
    int other = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) other += img.At(x, y) != c;
    EXPECT_EQ(other, 0);
}
} // namespace

TEST(GlFormats, EveryFormatIsDoubleBufferedRgbWithEightBitChannelsAndADepthBuffer)
{
    GlWindow w(16, 16, 0, 0, false);
    int n = ::DescribePixelFormat(w.dc, 1, 0, nullptr);
    ASSERT_GT(n, 0);
    for (int i = 1; i <= n; ++i) {
        PIXELFORMATDESCRIPTOR d;
        ASSERT_EQ(::DescribePixelFormat(w.dc, i, sizeof d, &d), n);
        SCOPED_TRACE(i);
        EXPECT_EQ(d.nSize, 40);
        EXPECT_EQ(d.nVersion, 1);
        EXPECT_EQ(d.dwFlags & 0x25u, 0x25u);
        EXPECT_EQ(d.iPixelType, PFD_TYPE_RGBA);
        EXPECT_EQ(d.cColorBits, 24);
        EXPECT_EQ(d.cRedBits, 8);
        EXPECT_EQ(d.cGreenBits, 8);
        EXPECT_EQ(d.cBlueBits, 8);
        EXPECT_EQ(d.cRedShift, 16);
        EXPECT_EQ(d.cGreenShift, 8);
        EXPECT_EQ(d.cBlueShift, 0);
        EXPECT_TRUE(d.cDepthBits == 24 || d.cDepthBits == 32) << (int)d.cDepthBits;
        EXPECT_TRUE(d.cAlphaBits == 0 || d.cAlphaBits == 8);
    }
    // Out of range: 0 with a descriptor; a short buffer gets only its own bytes.
    PIXELFORMATDESCRIPTOR d;
    EXPECT_EQ(::DescribePixelFormat(w.dc, 0, sizeof d, &d), 0);
    EXPECT_EQ(::DescribePixelFormat(w.dc, n + 1, sizeof d, &d), 0);
    std::memset(&d, 0xAB, sizeof d);
    EXPECT_EQ(::DescribePixelFormat(w.dc, 1, 4, &d), n);
    EXPECT_EQ(d.nSize, 40);
    EXPECT_EQ(d.dwFlags, 0xABABABABu);
    EXPECT_EQ(::DescribePixelFormat(nullptr, 1, sizeof d, &d), 0);
}

TEST(GlFormats, ChoosingMatchesDepthAlphaAndStencilAsAsked)
{
    GlWindow w(16, 16, 0, 0, false);
    struct Case {
        BYTE depth, alpha, stencil;
        BYTE wantDepth, wantAlpha, wantStencil;
    } cases[] = {
        {32, 0, 0, 32, 0, 0}, // the OpenGL window's request
        {24, 0, 0, 24, 0, 0}, {16, 0, 0, 24, 0, 0}, {0, 0, 0, 24, 0, 0},
        {24, 8, 8, 24, 8, 8}, {16, 8, 0, 24, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (int)c.depth << "/" << (int)c.alpha << "/" << (int)c.stencil);
        PIXELFORMATDESCRIPTOR pfd = WindowRequest();
        pfd.cDepthBits = c.depth;
        pfd.cAlphaBits = c.alpha;
        pfd.cStencilBits = c.stencil;
        int i = ::ChoosePixelFormat(w.dc, &pfd);
        ASSERT_GT(i, 0);
        PIXELFORMATDESCRIPTOR d;
        ::DescribePixelFormat(w.dc, i, sizeof d, &d);
        EXPECT_EQ(d.cDepthBits, c.wantDepth);
        EXPECT_EQ(d.cAlphaBits, c.wantAlpha);
        EXPECT_EQ(d.cStencilBits, c.wantStencil);
    }
    // What no format offers.
    PIXELFORMATDESCRIPTOR pfd = WindowRequest();
    pfd.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(::ChoosePixelFormat(w.dc, &pfd), 0);
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
    pfd = WindowRequest();
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    EXPECT_EQ(::ChoosePixelFormat(w.dc, &pfd), 0);
    EXPECT_EQ(::ChoosePixelFormat(w.dc, nullptr), 0);
    EXPECT_EQ(::ChoosePixelFormat(nullptr, &pfd), 0);
}

TEST(GlFormats, AWindowKeepsItsFirstFormat)
{
    GlWindow w(16, 16);
    ASSERT_NE(w.rc, nullptr);
    int n = ::DescribePixelFormat(w.dc, 1, 0, nullptr);
    ASSERT_GT(n, 1);
    // Through another device context of the same window.
    HDC other = ::GetDC(w.hwnd);
    EXPECT_TRUE(::SetPixelFormat(other, w.format, nullptr));
    EXPECT_FALSE(::SetPixelFormat(other, w.format == 1 ? 2 : 1, nullptr));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
    ::ReleaseDC(w.hwnd, other);
    // Not a window's device context; no such format.
    HDC mem = ::CreateCompatibleDC(nullptr);
    EXPECT_FALSE(::SetPixelFormat(mem, 1, nullptr));
    EXPECT_EQ(::wglCreateContext(mem), nullptr);
    ::DeleteDC(mem);
    GlWindow plain(16, 16, 0, 0, false);
    EXPECT_FALSE(::SetPixelFormat(plain.dc, n + 1, nullptr));
    EXPECT_FALSE(::SetPixelFormat(plain.dc, 0, nullptr));
    // Without a format a window has no contexts.
    EXPECT_EQ(::wglCreateContext(plain.dc), nullptr);
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
}

TEST(GlFormats, TheFailureHookMakesChoosingOrSettingFail)
{
    GlWindow w(16, 16, 0, 0, false);
    PIXELFORMATDESCRIPTOR pfd = WindowRequest();
    PlatformGlSetFormatFailure(GlFormatFailure::Choose);
    ::SetLastError(0);
    EXPECT_EQ(::ChoosePixelFormat(w.dc, &pfd), 0);
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
    PlatformGlSetFormatFailure(GlFormatFailure::Set);
    int i = ::ChoosePixelFormat(w.dc, &pfd);
    EXPECT_GT(i, 0);
    ::SetLastError(0);
    EXPECT_FALSE(::SetPixelFormat(w.dc, i, &pfd));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
    EXPECT_EQ(::wglCreateContext(w.dc), nullptr);
    PlatformGlSetFormatFailure(GlFormatFailure::None);
    EXPECT_TRUE(::SetPixelFormat(w.dc, i, &pfd));
    HGLRC rc = ::wglCreateContext(w.dc);
    EXPECT_NE(rc, nullptr);
    EXPECT_TRUE(::wglDeleteContext(rc));
}

TEST(GlContexts, ATriangleDrawnInAWindowShowsWithExactPixelsAfterTheSwap)
{
    GlWindow w(32, 24);
    ASSERT_NE(w.rc, nullptr);
    ASSERT_TRUE(w.MakeCurrent());
    EXPECT_EQ(::wglGetCurrentContext(), w.rc);
    EXPECT_EQ(::wglGetCurrentDC(), w.dc);
    // The first make-current sets the viewport to the client area.
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 32);
    EXPECT_EQ(vp[3], 24);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);

    PixelProjection(32, 24);
    Clear(0, 0, 1);
    // Corners a quarter pixel off the grid: no pixel centre lies on an edge, so the pixels
    // covered are exactly those with x + y <= 15.
    glColor3ub(255, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.25f, 0.25f);
    glVertex2f(16.25f, 0.25f);
    glVertex2f(0.25f, 16.25f);
    glEnd();
    std::vector<uint32_t> px = ReadBack(32, 24);
    int wrong = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            wrong += px[(size_t)y * 32 + x] != (x + y <= 15 ? kRed : kBlue);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    ASSERT_TRUE(::SwapBuffers(w.dc));
    GdiImage img = w.Shown();
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 24);
    wrong = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            wrong += img.At(x, 23 - y) != (x + y <= 15 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    EXPECT_EQ(wrong, 0);
    // The swap leaves the context's pixel-store state alone.
    GLint align = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &align);
    EXPECT_EQ(align, 4);
}

TEST(GlContexts, MakingCurrentReleasingAndDeleting)
{
    GlWindow a(16, 16);
    ASSERT_TRUE(a.MakeCurrent());
    // Null arguments make the current context not current.
    EXPECT_TRUE(::wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(::wglGetCurrentContext(), nullptr);
    EXPECT_EQ(::wglGetCurrentDC(), nullptr);
    EXPECT_TRUE(::wglMakeCurrent(a.dc, nullptr));
    // A context with no device context fails and leaves none current.
    ASSERT_TRUE(a.MakeCurrent());
    EXPECT_FALSE(::wglMakeCurrent(nullptr, a.rc));
    EXPECT_EQ(::wglGetCurrentContext(), nullptr);

    // Deleting the current context makes it not current first.
    HGLRC rc = ::wglCreateContext(a.dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(::wglMakeCurrent(a.dc, rc));
    EXPECT_TRUE(::wglDeleteContext(rc));
    EXPECT_EQ(::wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(::wglDeleteContext(rc));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_FALSE(::wglMakeCurrent(a.dc, rc));

    // A context of another format cannot draw into the window.
    GlWindow b(16, 16, 0, 0, false);
    PIXELFORMATDESCRIPTOR pfd = WindowRequest();
    pfd.cAlphaBits = 8;
    pfd.cStencilBits = 8;
    int other = ::ChoosePixelFormat(b.dc, &pfd);
    ASSERT_NE(other, a.format);
    ASSERT_TRUE(::SetPixelFormat(b.dc, other, &pfd));
    ASSERT_TRUE(a.MakeCurrent());
    EXPECT_FALSE(::wglMakeCurrent(b.dc, a.rc));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
    EXPECT_EQ(::wglGetCurrentContext(), nullptr);

    // The device context given to wglMakeCurrent may be released: the context draws into the
    // window, and a swap through another device context of the window shows it.
    HDC dc = ::GetDC(a.hwnd);
    ASSERT_TRUE(::wglMakeCurrent(dc, a.rc));
    ::ReleaseDC(a.hwnd, dc);
    Clear(0, 1, 0);
    EXPECT_TRUE(::SwapBuffers(a.dc));
    ExpectShown(a, RGB(0, 255, 0));
    // A swap with no context current still shows the window's last drawing.
    Clear(1, 0, 0);
    ASSERT_TRUE(::wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(::SwapBuffers(a.dc));
    ExpectShown(a, RGB(255, 0, 0));
    EXPECT_EQ(::wglGetCurrentContext(), nullptr);
}

TEST(GlContexts, DisplayListsCompileOnceAndReplay)
{
    GlWindow w(20, 10);
    ASSERT_TRUE(w.MakeCurrent());
    PixelProjection(20, 10);
    Clear(0, 0, 0);
    GLuint base = glGenLists(2);
    ASSERT_NE(base, 0u);
    // A 5 x 10 green bar, and a list that moves 10 pixels right and calls the first.
    glNewList(base, GL_COMPILE);
    glColor3ub(0, 255, 0);
    glRecti(0, 0, 5, 10);
    glEndList();
    glNewList(base + 1, GL_COMPILE);
    glTranslatef(10, 0, 0);
    glCallList(base);
    glEndList();
    EXPECT_EQ(CountOther(ReadBack(20, 10), 0), 0); // compiling drew nothing
    glCallList(base);
    glCallList(base + 1);
    std::vector<uint32_t> px = ReadBack(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(px[(size_t)y * 20 + x], (x < 5 || (x >= 10 && x < 15)) ? kGreen : 0u)
                << x << "," << y;
    EXPECT_TRUE(glIsList(base + 1));
    glDeleteLists(base, 2);
    EXPECT_FALSE(glIsList(base));
}

TEST(GlContexts, ListsOfSeveralPrimitivesReplayWholeInSelectionAndFeedbackMode)
{
    GlWindow w(16, 16);
    ASSERT_TRUE(w.MakeCurrent());
    glViewport(0, 0, 16, 16);
    // A line outside the view, a triangle at its centre and two line loops, one name.
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glLoadName(7);
    glBegin(GL_LINES);
    glVertex2f(-5, -5);
    glVertex2f(-4, -5);
    glEnd();
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(0, 1);
    glEnd();
    for (int k = 0; k < 2; ++k) {
        glBegin(GL_LINE_LOOP);
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(0.5f, -0.5f);
        glVertex2f(0, 0.5f);
        glEnd();
    }
    glEndList();

    GLuint sel[64] = {};
    glSelectBuffer(64, sel);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glCallList(list);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(sel[0], 1u);
    EXPECT_EQ(sel[3], 7u);

    std::vector<GLfloat> fb(4096);
    glFeedbackBuffer((GLsizei)fb.size(), GL_2D, fb.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    GLint n = glRenderMode(GL_RENDER);
    int polygons = 0, lines = 0;
    for (GLint i = 0; i < n;) {
        GLint token = (GLint)fb[(size_t)i++];
        if (token == GL_POLYGON_TOKEN) {
            ++polygons;
            i += 2 * (GLint)fb[(size_t)i] + 1;
        } else {
            ASSERT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << token;
            ++lines;
            i += 4;
        }
    }
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(GlContexts, SharedListsAreCalledFromTheOtherContext)
{
    GlWindow a(8, 8), b(8, 8, 20, 0), c(8, 8, 40, 0);
    ASSERT_TRUE(a.MakeCurrent());
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEndList();
    EXPECT_TRUE(::wglShareLists(a.rc, b.rc));
    ASSERT_TRUE(b.MakeCurrent());
    EXPECT_TRUE(glIsList(list));
    glCallList(list);
    EXPECT_EQ(CountOther(ReadBack(8, 8), kRed), 0);
    // Once current, a context has state of its own to lose: no sharing afterwards.
    EXPECT_FALSE(::wglShareLists(a.rc, b.rc));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_BUSY);
    ASSERT_TRUE(c.MakeCurrent());
    EXPECT_FALSE(glIsList(list));
    EXPECT_FALSE(::wglShareLists(a.rc, a.rc));
    EXPECT_FALSE(::wglShareLists(nullptr, c.rc));
}

TEST(GlContexts, SelectionPickingFindsTheNearestOfTwoNamedObjects)
{
    GlWindow w(64, 64);
    ASSERT_TRUE(w.MakeCurrent());
    glViewport(0, 0, 64, 64);
    glEnable(GL_DEPTH_TEST);
    // Seen from the origin along -z: a small square (name 2) 2 units away in front of a large
    // one (name 1) 5 units away, the small one drawn first.
    auto rect = [](GLuint name, float x0, float y0, float x1, float y1, float z) {
        glLoadName(name);
        glBegin(GL_QUADS);
        glVertex3f(x0, y0, z);
        glVertex3f(x1, y0, z);
        glVertex3f(x1, y1, z);
        glVertex3f(x0, y1, z);
        glEnd();
    };
    auto scene = [&] {
        rect(2, -0.3f, -0.3f, 0.3f, 0.3f, -2);
        rect(1, -3, -2, 1, 2, -5);
    };
    // The pick of a window point (y down): the name of the nearest record, -1 for none.
    auto pick = [&](int x, int y, int* records) {
        GLuint buf[512] = {};
        glSelectBuffer(512, buf);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glRenderMode(GL_SELECT);
        glLoadIdentity();
        gluPickMatrix(x, vp[3] - y, 2, 2, vp);
        gluPerspective(45, 1, 0.5, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glInitNames();
        glPushName(0);
        scene();
        int hits = glRenderMode(GL_RENDER);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        *records = hits;
        int best = -1;
        GLuint bestDepth = 0;
        const GLuint* p = buf;
        for (int i = 0; i < hits; ++i) {
            GLuint names = p[0], zmin = p[1];
            if (names > 0 && (best < 0 || zmin < bestDepth)) {
                best = (int)p[3];
                bestDepth = zmin;
            }
            p += 3 + names;
        }
        return best;
    };
    int records = 0;
    EXPECT_EQ(pick(32, 32, &records), 2);
    EXPECT_EQ(records, 2);
    EXPECT_EQ(pick(8, 32, &records), 1);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(pick(60, 10, &records), -1);
    EXPECT_EQ(records, 0);
}

TEST(GlContexts, TwoWindowsWithTwoContextsDoNotDrawIntoEachOther)
{
    GlWindow a(20, 20, 0, 0), b(30, 10, 40, 0);
    ASSERT_TRUE(a.MakeCurrent());
    Clear(1, 0, 0);
    ASSERT_TRUE(b.MakeCurrent());
    EXPECT_EQ(::wglGetCurrentContext(), b.rc);
    Clear(0, 1, 0);
    ASSERT_TRUE(a.MakeCurrent());
    EXPECT_EQ(CountOther(ReadBack(20, 20), kRed), 0);
    EXPECT_TRUE(::SwapBuffers(a.dc));
    EXPECT_TRUE(::SwapBuffers(b.dc)); // b's context is not current: its window still shows
    ExpectShown(a, RGB(255, 0, 0));
    ExpectShown(b, RGB(0, 255, 0));
    // A context may draw into another window of its format; that window's buffer is its own.
    ASSERT_TRUE(::wglMakeCurrent(a.dc, b.rc));
    Clear(0, 0, 1);
    EXPECT_TRUE(::SwapBuffers(a.dc));
    ExpectShown(a, RGB(0, 0, 255));
    ASSERT_TRUE(::wglMakeCurrent(b.dc, b.rc));
    EXPECT_EQ(CountOther(ReadBack(30, 10), kGreen), 0);
}

TEST(GlContexts, TheBufferFollowsTheClientArea)
{
    GlWindow w(20, 10);
    ASSERT_TRUE(w.MakeCurrent());
    ASSERT_TRUE(::SetWindowPos(w.hwnd, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER));
    w.width = 40;
    w.height = 30;
    glViewport(0, 0, 40, 30);
    Clear(0, 0, 1);
    std::vector<uint32_t> px = ReadBack(40, 30);
    EXPECT_EQ(CountOther(px, kBlue), 0);
    EXPECT_TRUE(::SwapBuffers(w.dc));
    ExpectShown(w, RGB(0, 0, 255));
    // Smaller again; a window of no height still has a buffer of one row.
    ASSERT_TRUE(::SetWindowPos(w.hwnd, nullptr, 0, 0, 8, 0, SWP_NOMOVE | SWP_NOZORDER));
    Clear(1, 0, 0);
    EXPECT_TRUE(::SwapBuffers(w.dc));
    EXPECT_EQ(::wglGetCurrentContext(), w.rc);
}

TEST(GlContexts, ADestroyedWindowLeavesItsContextUsable)
{
    GlWindow a(16, 16), b(16, 16, 20, 0);
    ASSERT_TRUE(a.MakeCurrent());
    ::DestroyWindow(a.hwnd);
    EXPECT_EQ(::wglGetCurrentContext(), a.rc);
    Clear(1, 0, 0); // draws nowhere
    EXPECT_FALSE(::SwapBuffers(a.dc));
    ASSERT_TRUE(::wglMakeCurrent(b.dc, a.rc));
    Clear(0, 1, 0);
    EXPECT_TRUE(::SwapBuffers(b.dc));
    ExpectShown(b, RGB(0, 255, 0));
}

TEST(GlContexts, AContextIsCurrentOnOneThreadAtATime)
{
    GlWindow w(16, 16);
    ASSERT_TRUE(w.MakeCurrent());
    BOOL made = TRUE, deleted = TRUE;
    DWORD madeError = 0, deletedError = 0;
    HGLRC seen = w.rc;
    std::thread t([&] {
        seen = ::wglGetCurrentContext();
        made = ::wglMakeCurrent(w.dc, w.rc);
        madeError = ::GetLastError();
        deleted = ::wglDeleteContext(w.rc);
        deletedError = ::GetLastError();
    });
    t.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(made);
    EXPECT_EQ(madeError, (DWORD)ERROR_BUSY);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(deletedError, (DWORD)ERROR_BUSY);
    EXPECT_EQ(::wglGetCurrentContext(), w.rc);
    // Released here, it can be made current there.
    ASSERT_TRUE(::wglMakeCurrent(nullptr, nullptr));
    std::thread u([&] {
        made = ::wglMakeCurrent(w.dc, w.rc);
        Clear(0, 1, 0);
        ::SwapBuffers(w.dc);
        ::wglMakeCurrent(nullptr, nullptr);
    });
    u.join();
    EXPECT_TRUE(made);
    ExpectShown(w, RGB(0, 255, 0));
}
