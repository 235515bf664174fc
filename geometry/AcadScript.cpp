/*
 * Formats drawing commands as text on a stream the caller has opened and still owns. Nothing is
 * remembered between calls, so the script runs in the order of the calls. The plain writers print
 * their arguments directly; the writers that place text along a segment or an arc first work out
 * an insertion point and an angle in degrees, then hand both to acad_text_angle.
 */
#include "geometry/AcadScript.h"

#include <cmath>
#include <cstring>

#include "geometry/PlaneHelpers.h"

void acad_circle(FILE* file, float x, float y, float r)
{
    std::fprintf(file, "circle %.2f,%.2f %.2f\n", x, y, r);
}

void acad_line(FILE* file, float x1, float y1, float x2, float y2)
{
    std::fprintf(file, "line %.2f,%.2f %.2f,%.2f \n", x1, y1, x2, y2);
}

void acad_3dface(FILE* file, float x1, float y1, float x2, float y2, float x3, float y3)
{
    std::fprintf(file, "3dface %.2f,%.2f %.2f,%.2f %.2f,%.2f  \n", x1, y1, x2, y2, x3, y3);
}

void acad_pline(FILE* file, float x1, float y1, float x2, float y2, float w)
{
    std::fprintf(file, "pline %.2f,%.2f w %.2f  %.2f,%.2f \n", x1, y1, w, x2, y2);
}

// The first point is read before the loop, so n must be at least 1; the width is given once, after
// that point.
void acad_pline_mut_p(FILE* file, int n, const float* xs, const float* ys, float w)
{
    std::fprintf(file, "pline %.2f,%.2f w %.2f  ", xs[0], ys[0], w);
    for (int i = 1; i < n; ++i) std::fprintf(file, "%.2f,%.2f ", xs[i], ys[i]);
    std::fprintf(file, "\n");
}

void acad_arc(FILE* file, float cx, float cy, float x1, float y1, float x2, float y2)
{
    std::fprintf(file, "arc c %.2f,%.2f %.2f,%.2f %.2f,%.2f\n", cx, cy, x1, y1, x2, y2);
}

void acad_text(FILE* file, float x, float y, const char* text, float h)
{
    std::fprintf(file, "text %.2f,%.2f %.3f %.2f ", x, y, h, 0.0);
    // Written with fputs, so a percent sign in the text is not taken as a format.
    std::fputs(text, file);
    std::fputs("\n", file);
}

void acad_text_angle(FILE* file, float x, float y, const char* text, float h, float angle)
{
    std::fprintf(file, "text %.2f,%.2f %.2f %.2f ", x, y, h, angle);
    std::fputs(text, file);
    std::fputs("\n", file);
}

namespace {

void text_on_line(FILE* file, float x1, float y1, float x2, float y2, int parts, int k,
                  const char* text, float h, int side, float extra_degrees)
{
    float a = get_line_angle(x1, y1, x2, y2);
    float L = get_dist(x1, y1, x2, y2);
    // L is a float, so k / parts is not cut to an integer: L = 10, k = 1, parts = 4 gives 2.5.
    // parts must not be 0.
    float u = L * k / parts;
    // With h = 2.5, side 0 gives 0.5, side 1 gives 3.5 and side -1 gives -3.5.
    float v = side >= 0 ? 1.2f * h * side + 0.2f * h : 1.2f * h * side - 0.2f * h;
    // Rotation must precede the shift, because u and v are still measured from the first point.
    rotate_coordinate(-a, &u, &v);
    shift_coordinate(-x1, -y1, &u, &v);
    acad_text_angle(file, u, v, text, h, a * 180 / 3.1415927f + extra_degrees);
}

} // namespace

void acad_text_along_line(FILE* file, float x1, float y1, float x2, float y2, int parts, int k,
                          const char* text, float h, int side)
{
    text_on_line(file, x1, y1, x2, y2, parts, k, text, h, side, 0.0f);
}

void acad_text_vertical_line(FILE* file, float x1, float y1, float x2, float y2, int parts, int k,
                             const char* text, float h, int side)
{
    text_on_line(file, x1, y1, x2, y2, parts, k, text, h, side, 90.0f);
}

void acad_text_along_arc(FILE* file, float cx, float cy, float x1, float y1, float x2, float y2,
                         int parts, int k, const char* text, float h, float side)
{
    float R = get_dist(cx, cy, x1, y1);
    float a1 = get_line_angle(cx, cy, x1, y1);
    float a2 = get_line_angle(cx, cy, x2, y2);
    // Keeps the sweep counter-clockwise: 270 to 90 degrees becomes 270 to 450, with its middle at
    // 360. Equal directions give no sweep, not a full circle.
    if (a1 > a2) a2 += 6.2831855f;
    float a = (a2 - a1) * k / parts + a1;
    float r = side >= 0 ? R - 1.2f * h * side - 0.2f * h : R - 1.2f * h * side + 0.2f * h;
    float px = cx + r * std::cos(a);
    float py = cy + r * std::sin(a);
    // Half the estimated text width, at 0.75 h per byte: four bytes at h = 2 give 3.
    float half = static_cast<float>(std::strlen(text)) * h * 0.75f / 2;
    // The text runs along a + 90 degrees; a + 270 points the opposite way, so the start moves back
    // by half the width.
    float back = a + 3.1415927f + 1.5707964f;
    px += half * std::cos(back);
    py += half * std::sin(back);
    acad_text_angle(file, px, py, text, h, a * 180 / 3.1415927f + 90);
}

void acad_layer(FILE* file, const char* option, const char* name)
{
    std::fprintf(file, "layer %s %s \n", option, name);
}

void acad_color(FILE* file, const char* colour)
{
    std::fprintf(file, "color %s\n", colour);
}

void acad_zoom(FILE* file, const char* how)
{
    std::fprintf(file, "zoom %s\n", how);
}
