// A visible pop-up window with a pixel format and an OpenGL context of its own, for the OpenGL
// tests, and readers of what a context drew.
#pragma once

#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/gl/GlTest.h"

// The request an OpenGL window makes: double-buffered RGBA, 24 colour bits, 32 depth bits.
inline PIXELFORMATDESCRIPTOR WindowRequest()
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

class GlWindow {
public:
    GlWindow(int w, int h, int x = 0, int y = 0, bool withFormat = true) : width(w), height(h)
    {
        hwnd = ::CreateWindowEx(0, AfxRegisterWndClass(CS_DBLCLKS), "gl", WS_POPUP | WS_VISIBLE, x,
                                y, w, h, nullptr, nullptr, nullptr, nullptr);
        dc = ::GetDC(hwnd);
        if (!withFormat) return;
        PIXELFORMATDESCRIPTOR pfd = WindowRequest();
        format = ::ChoosePixelFormat(dc, &pfd);
        if (format > 0 && ::SetPixelFormat(dc, format, &pfd)) rc = ::wglCreateContext(dc);
    }
    ~GlWindow()
    {
        if (rc) {
            if (::wglGetCurrentContext() == rc) ::wglMakeCurrent(nullptr, nullptr);
            ::wglDeleteContext(rc);
        }
        if (hwnd && ::IsWindow(hwnd)) {
            ::ReleaseDC(hwnd, dc);
            ::DestroyWindow(hwnd);
        }
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool MakeCurrent() { return rc && ::wglMakeCurrent(dc, rc); }
    // What the window's surface shows, client coordinates (a pop-up's client area is all of it).
    GdiImage Shown() const
    {
        GdiImage img;
        EXPECT_TRUE(PlatformGdiCaptureWindow(hwnd, &img));
        return img;
    }

    int width, height;
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    int format = 0;
    HGLRC rc = nullptr;
};

// The current context's colour buffer as 0x00RRGGBB pixels, bottom row first.
inline std::vector<uint32_t> ReadBack(int w, int h)
{
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> px((size_t)w * h);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = (uint32_t)rgba[4 * i] << 16 | (uint32_t)rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
    return px;
}

// A projection in which window pixels are units, origin at the bottom-left corner.
inline void PixelProjection(int w, int h)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
