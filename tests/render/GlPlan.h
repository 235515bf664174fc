// OpenGL output of the entity tests: a small window looking straight down on the drawing
// plane, and the line segments a draw gives, caught in feedback mode.
#pragma once

#include <cmath>
#include <vector>

#include "tests/platform/GlWindow.h"

namespace v3dtest {

// A 100 x 100 window whose context, once made current by LookDown, shows the drawing plane from
// above: window x = world x, window y = world y, 1 pixel per millimetre, world (0, 0) at the
// window's centre.
struct PlanGl {
    GlWindow window{100, 100};

    bool LookDown()
    {
        if (!window.MakeCurrent()) return false;
        glViewport(0, 0, 100, 100);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.05, 0.05, -0.05, 0.05, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // OpenGL vertices are (x, z, -y) in metres: a quarter turn about x brings y up.
        glRotatef(90, 1, 0, 0);
        return true;
    }
    ~PlanGl() { ::wglMakeCurrent(nullptr, nullptr); }
};

// One fed-back segment in window coordinates with the colour of its first end.
struct GlSegment {
    float x1, y1, x2, y2;
    float r, g, b;
};

// The line segments draw() gives in the current context.
template <class Draw>
std::vector<GlSegment> FedBackLines(Draw draw)
{
    std::vector<GLfloat> buf(1 << 14);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<GlSegment> out;
    // Each line: its token, then two vertices of x, y, z, r, g, b, a.
    for (GLint i = 0; i + 15 <= n; i += 15) {
        EXPECT_TRUE(buf[i] == GL_LINE_TOKEN || buf[i] == GL_LINE_RESET_TOKEN);
        out.push_back(GlSegment{buf[i + 1], buf[i + 2], buf[i + 8], buf[i + 9], buf[i + 4],
                                buf[i + 5], buf[i + 6]});
    }
    return out;
}

// What draw() gives in the current context, in feedback mode (GL_3D: tokens, then x, y, z in
// window units), through a 200 x 200 viewport onto world x and y from -0.1 to 0.1.
template <class Draw>
std::vector<GLfloat> FedBack3D(Draw draw)
{
    glViewport(0, 0, 200, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.1, 0.1, -0.1, 0.1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buf(1 << 18);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "the feedback buffer overflowed";
    buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buf;
}

// The segments rounded to whole pixels.
inline std::vector<Seg> Rounded(const std::vector<GlSegment>& segs)
{
    std::vector<Seg> out;
    for (const GlSegment& s : segs)
        out.push_back(Seg{int(std::lround(s.x1)), int(std::lround(s.y1)), int(std::lround(s.x2)),
                          int(std::lround(s.y2))});
    return out;
}

} // namespace v3dtest
