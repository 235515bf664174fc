// The font display lists: glyph bitmaps exactly as the GDI draws text, and glyph outlines from
// FreeType, flattened into contours and filled through the GLU tessellator, optionally
// extruded into solids.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
// The GL headers declare glBindBuffer, which UnpackState calls, only when this is defined before
// they are included.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/core/Gbk.h"
#include "platform/core/RuntimeCompat.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gl/Wgl.h"

namespace v3d_internal {
namespace {

// Windows-1252 at 0x80..0x9F (the other bytes of the code page are Latin-1); 0 where the code
// page has no character, which then stands for itself.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The first code point of UTF-8 text ('?' when there is none).
uint32_t FirstCodePoint(const std::string& u)
{
    if (u.empty()) return '?';
    unsigned char c = (unsigned char)u[0];
    // The number of continuation bytes the lead byte announces; -1 for a byte in 0x80..0xBF, which
    // cannot start a character and ends as '?'.
    int n = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (n < 0 || u.size() < (size_t)n + 1) return '?';
    // The shifted mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    uint32_t v = n == 0 ? c : c & (0x3F >> n);
    for (int i = 1; i <= n; ++i) v = (v << 6) | ((unsigned char)u[(size_t)i] & 0x3F);
    return v;
}

// The character a code of the font lists stands for (see Wgl.h); bytes that are no character
// of GBK are '?', as the text calls show them.
uint32_t CodeToUnicode(DWORD code, BYTE charset)
{
    if (code < 0x80) return code;
    if (code <= 0xFF && charset == ANSI_CHARSET) {
        if (code >= 0xA0) return code;
        uint16_t u = kCp1252High[code - 0x80];
        return u ? u : code;
    }
    if (code > 0xFFFF) return '?';
    // Lead byte first, as GBK text stores it. A code up to 0xFF passes only the second element,
    // since its high byte is zero and would be taken for the first character.
    char bytes[2] = {(char)(code >> 8), (char)(code & 0xFF)};
    if (code <= 0xFF) return FirstCodePoint(GbkToUtf8(bytes + 1, 1));
    return FirstCodePoint(GbkToUtf8(bytes, 2));
}

BOOL Fail(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

// What both font calls need before they build lists: a device context, a current context that
// is not compiling a list, and list names that exist.
Dc* CheckListCall(HDC hdc, DWORD count, DWORD listBase)
{
    Dc* dc = GetDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!wglGetCurrentContext()) {
        SetLastError(ERROR_INVALID_OPERATION);
        return nullptr;
    }
    // GL_LIST_INDEX is 0 unless a list is being compiled; glNewList inside another list is an
    // error, so the calls refuse to start there.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling) {
        SetLastError(ERROR_INVALID_OPERATION);
        return nullptr;
    }
    // Zero is never a valid list name. The sum is taken in 64 bits so that it cannot wrap: base
    // 0xFFFFFFFF with count 1 gives 0x100000000 and is refused. After this check listBase + i
    // stays in range in the callers' loops.
    if (listBase == 0 || (uint64_t)listBase + count > 0xFFFFFFFFull) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dc;
}

// ---- Outlines ------------------------------------------------------------------------------

using Point = std::array<double, 2>;
using Contour = std::vector<Point>;

// Flattens an outline (font units) into closed contours; no point of a curve lies further than
// tol from its chords.
struct Flattener {
    std::vector<Contour> contours;
    double tol = 1;
    // The last point added. FreeType hands over only the control and end points of a curve, so its
    // start has to be remembered here.
    Point at{0, 0};

    static Point P(const FT_Vector* v) { return Point{(double)v->x, (double)v->y}; }
    static double Len(double x, double y) { return std::sqrt(x * x + y * y); }
    // Solves bend * factor / n^2 <= tol for the number of chords n. With bend 400, factor 0.25 and
    // tol 1 this is sqrt(100) = 10. A straight piece gives 0 and is raised to 1 so that its end
    // point is still added; the upper limit bounds the point count even where the tolerance asks
    // for more. tol must be above 0.
    int Pieces(double bend, double factor) const
    {
        double n = std::ceil(std::sqrt(bend * factor / tol));
        return (int)std::clamp(n, 1.0, 1000.0);
    }
    void Add(const Point& p)
    {
        if (!contours.empty()) contours.back().push_back(p);
        at = p;
    }

    // The callbacks return 0 to let FT_Outline_Decompose go on; another value would stop it.
    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* f = static_cast<Flattener*>(user);
        f->contours.emplace_back();
        f->Add(P(to));
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        static_cast<Flattener*>(user)->Add(P(to));
        return 0;
    }
    // A quadratic piece strays at most |p0 - 2 p1 + p2| / (4 n^2) from n equal chords.
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* f = static_cast<Flattener*>(user);
        // The start is copied because each Add below moves f->at.
        Point a = f->at, b = P(control), c = P(to);
        int n = f->Pieces(Len(a[0] - 2 * b[0] + c[0], a[1] - 2 * b[1] + c[1]), 0.25);
        // Starts at 1 because the start point is already in the contour. At i = n, t is exactly 1,
        // so the last point is the curve's end point itself, without rounding.
        for (int i = 1; i <= n; ++i) {
            double t = (double)i / n, u = 1 - t;
            f->Add(Point{u * u * a[0] + 2 * u * t * b[0] + t * t * c[0],
                         u * u * a[1] + 2 * u * t * b[1] + t * t * c[1]});
        }
        return 0;
    }
    // A cubic piece strays at most 3/4 of its largest second difference over n^2.
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* f = static_cast<Flattener*>(user);
        Point a = f->at, b = P(c1), c = P(c2), d = P(to);
        // The larger of the two second differences of the control polygon bounds the bend of the
        // whole piece; with 300 and tol 1, sqrt(300 * 0.75) gives 15 chords.
        double bend = std::max(Len(a[0] - 2 * b[0] + c[0], a[1] - 2 * b[1] + c[1]),
                               Len(b[0] - 2 * c[0] + d[0], b[1] - 2 * c[1] + d[1]));
        int n = f->Pieces(bend, 0.75);
        for (int i = 1; i <= n; ++i) {
            double t = (double)i / n, u = 1 - t;
            double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
            f->Add(Point{k0 * a[0] + k1 * b[0] + k2 * c[0] + k3 * d[0],
                         k0 * a[1] + k1 * b[1] + k2 * c[1] + k3 * d[1]});
        }
        return 0;
    }

    // Drops repeated points, the closing repeat of the first point and degenerate contours.
    void Tidy()
    {
        // The consumers close a contour themselves, by GL_LINE_LOOP or by wrapping the index, so a
        // repeated first point would only add an edge of length zero.
        std::vector<Contour> kept;
        for (Contour& c : contours) {
            Contour t;
            for (const Point& p : c)
                if (t.empty() || p != t.back()) t.push_back(p);
            while (t.size() > 1 && t.back() == t.front()) t.pop_back();
            // Two points are enough to draw as a line; Run leaves out contours with fewer than
            // three.
            if (t.size() >= 2) kept.push_back(std::move(t));
        }
        contours = std::move(kept);
    }
};

// Fills contours by the non-zero rule into triangles, each counter-clockwise seen from +z.
struct Tessellation {
    std::vector<Point> triangles; // three points a triangle
    // Points made by Combine. A deque keeps the addresses of its elements when it grows, which the
    // tessellator and primitive rely on as they hold pointers to them; a vector would move them.
    std::deque<std::array<GLdouble, 3>> vertices;
    // The corners of the primitive being reported: emptied by Begin, filled by Vertex and turned
    // into triangles by End.
    std::vector<const GLdouble*> primitive;
    GLenum type = GL_TRIANGLES;
    bool failed = false;

    static void Begin(GLenum type, void* user)
    {
        auto* t = static_cast<Tessellation*>(user);
        t->type = type;
        t->primitive.clear();
    }
    static void Vertex(void* v, void* user)
    {
        static_cast<Tessellation*>(user)->primitive.push_back(static_cast<const GLdouble*>(v));
    }
    static void EdgeFlag(GLboolean, void*) {} // asks the tessellator for separate triangles
    // Called where contours cross or points coincide and a new vertex is needed. Only the position
    // matters here, so the source vertices and weights are ignored.
    static void Combine(GLdouble c[3], void* [4], GLfloat[4], void** out, void* user)
    {
        auto* t = static_cast<Tessellation*>(user);
        t->vertices.push_back({c[0], c[1], c[2]});
        *out = t->vertices.back().data();
    }
    static void Error(GLenum, void* user) { static_cast<Tessellation*>(user)->failed = true; }
    void Triangle(const GLdouble* a, const GLdouble* b, const GLdouble* c)
    {
        // Twice the signed area, negative for a clockwise triangle, whose last two corners are
        // then exchanged. (0,0), (0,1), (1,0) gives -1 and is stored as (0,0), (1,0), (0,1). This
        // also evens out strips, whose triangles alternate in direction.
        double area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        if (area < 0) std::swap(b, c);
        triangles.push_back(Point{a[0], a[1]});
        triangles.push_back(Point{b[0], b[1]});
        triangles.push_back(Point{c[0], c[1]});
    }
    static void End(void* user)
    {
        auto* t = static_cast<Tessellation*>(user);
        const auto& v = t->primitive;
        // Each i is the last corner of a possible triangle. Separate triangles end at 2, 5, 8 and
        // so on, while fans and strips end one at every i.
        for (size_t i = 2; i < v.size(); ++i) {
            if (t->type == GL_TRIANGLES && i % 3 == 2)
                t->Triangle(v[i - 2], v[i - 1], v[i]);
            else if (t->type == GL_TRIANGLE_FAN)
                t->Triangle(v[0], v[i - 1], v[i]);
            else if (t->type == GL_TRIANGLE_STRIP)
                t->Triangle(v[i - 2], v[i - 1], v[i]);
        }
    }

    bool Run(const std::vector<Contour>& contours)
    {
        GLUtesselator* tess = gluNewTess();
        if (!tess) return false;
        using Fn = _GLUfuncptr;
        // The _DATA variants pass the pointer given to gluTessBeginPolygon as the last argument,
        // which is how the static callbacks reach this object.
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, (Fn)&Begin);
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, (Fn)&Vertex);
        gluTessCallback(tess, GLU_TESS_END_DATA, (Fn)&End);
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, (Fn)&EdgeFlag);
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, (Fn)&Combine);
        gluTessCallback(tess, GLU_TESS_ERROR_DATA, (Fn)&Error);
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        // A fixed normal keeps the tessellator from working out a plane from the points, so the
        // winding is judged from +z for each glyph.
        gluTessNormal(tess, 0, 0, 1);
        // The tessellator keeps pointers to these coordinates until gluTessEndPolygon, so they
        // need stable addresses. Triangle copies the values, so nothing refers to them after Run
        // returns.
        std::deque<std::array<GLdouble, 3>> given;
        gluTessBeginPolygon(tess, this);
        for (const Contour& c : contours) {
            if (c.size() < 3) continue;
            gluTessBeginContour(tess);
            for (const Point& p : c) {
                given.push_back({p[0], p[1], 0});
                gluTessVertex(tess, given.back().data(), given.back().data());
            }
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
        return !failed;
    }
};

// One glyph in em units, ready to be compiled.
struct Glyph {
    std::vector<Contour> contours;
    std::vector<Point> triangles;
    bool fillRight = true; // TrueType contours: the glyph lies right of the direction of travel
    GLYPHMETRICSFLOAT metrics{};
};

// Loads the outline in font units, applies the synthetic slant and weight, measures it, flattens
// it and scales it to the em square. A character without an outline succeeds with no contours;
// false means that no glyph was found or that filling failed.
bool LoadGlyph(const LOGFONT& lf, DWORD code, double deviation, bool fill, Glyph* out)
{
    FontGlyph fg;
    if (!GlyphOfFont(lf, CodeToUnicode(code, lf.lfCharSet), &fg)) return false;
    FT_Face face = fg.face;
    // The fallback keeps the divisions below valid for a face that reports no design grid.
    double em = face->units_per_EM ? face->units_per_EM : 1000;
    // FT_Load_Glyph applies the face's transform to the outline, so one left set would distort the
    // glyph.
    FT_Set_Transform(face, nullptr, nullptr);
    *out = Glyph();
    // Without scaling, outline and metrics come in design units, independent of any pixel size set
    // on the face. When loading fails, the advance stays 0 too.
    if (FT_Load_Glyph(face, fg.index, FT_LOAD_NO_SCALE) != 0) return true; // an empty glyph
    FT_GlyphSlot slot = face->glyph;
    double advance = (double)slot->metrics.horiAdvance;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
        FT_Outline& o = slot->outline;
        if (fg.italic) {
            // The matrix is 16.16 fixed point, 0x10000 being 1. It shifts x by a fifth of y: a
            // point 1000 units above the baseline moves 200 to the right, one on the baseline
            // stays.
            FT_Matrix slant{0x10000, (FT_Fixed)std::lround(0.2 * 65536), 0, 0x10000};
            FT_Outline_Transform(&o, &slant);
        }
        if (fg.bold) {
            // One twenty-fourth of the em, 85 units for an em of 2048. The advance grows by the
            // same amount, so that the thicker glyphs keep their spacing.
            FT_Pos strength = (FT_Pos)std::lround(em / 24);
            FT_Outline_EmboldenXY(&o, strength, strength);
            advance += (double)strength;
        }
        // Flattening and scaling keep the direction of travel, so this also holds for the contours
        // CompileFilled builds its walls from.
        out->fillRight = FT_Outline_Get_Orientation(&o) != FT_ORIENTATION_POSTSCRIPT;
        FT_BBox box;
        // Measured after the slant and weight, so the metrics describe the shape that is drawn.
        // The origin is the upper-left corner, hence xMin with yMax.
        FT_Outline_Get_BBox(&o, &box);
        out->metrics.gmfBlackBoxX = (FLOAT)((box.xMax - box.xMin) / em);
        out->metrics.gmfBlackBoxY = (FLOAT)((box.yMax - box.yMin) / em);
        out->metrics.gmfptGlyphOrigin.x = (FLOAT)(box.xMin / em);
        out->metrics.gmfptGlyphOrigin.y = (FLOAT)(box.yMax / em);

        Flattener f;
        // The deviation is given in em units but the flattener works in font units: 0.01 with an
        // em of 2048 allows 20.48 units.
        f.tol = deviation > 0 ? deviation * em : 1.0;
        FT_Outline_Funcs funcs{
            &Flattener::MoveTo, &Flattener::LineTo, &Flattener::ConicTo, &Flattener::CubicTo, 0, 0};
        FT_Outline_Decompose(&o, &funcs, &f);
        f.Tidy();
        for (Contour& c : f.contours)
            for (Point& p : c) p = Point{p[0] / em, p[1] / em};
        out->contours = std::move(f.contours);
        if (fill) {
            Tessellation t;
            if (!t.Run(out->contours)) return false;
            out->triangles = std::move(t.triangles);
        }
    }
    // Set outside the outline branch, so that a blank such as a space still advances.
    out->metrics.gmfCellIncX = (FLOAT)(advance / em);
    out->metrics.gmfCellIncY = 0;
    return true;
}

void Vertex(const Point& p, double z)
{
    glVertex3f((GLfloat)p[0], (GLfloat)p[1], (GLfloat)z);
}

void CompileFilled(const Glyph& g, double depth)
{
    const auto& tri = g.triangles;
    if (!tri.empty()) {
        glBegin(GL_TRIANGLES);
        glNormal3f(0, 0, 1);
        for (const Point& p : tri) Vertex(p, 0);
        if (depth > 0) {
            glNormal3f(0, 0, -1);
            // Exchanging the last two corners turns each triangle round, so that the back face is
            // counter-clockwise seen from -z, in agreement with its normal.
            for (size_t i = 0; i + 2 < tri.size(); i += 3) {
                Vertex(tri[i], -depth);
                Vertex(tri[i + 2], -depth);
                Vertex(tri[i + 1], -depth);
            }
        }
        glEnd();
    }
    if (depth <= 0) return;
    // Side walls, facing away from the glyph: the outside is left of the direction of travel
    // when the glyph lies on the right.
    glBegin(GL_QUADS);
    for (const Contour& c : g.contours)
        for (size_t i = 0; i < c.size(); ++i) {
            // The index wraps, so the last point is joined to the first and the wall closes.
            Point a = c[i], b = c[(i + 1) % c.size()];
            // After this the glyph lies right of the way from a to b for either kind of outline.
            // Holes run the other way round than outer contours, so their walls face into the
            // hole.
            if (!g.fillRight) std::swap(a, b);
            double dx = b[0] - a[0], dy = b[1] - a[1], len = std::sqrt(dx * dx + dy * dy);
            if (len <= 0) continue;
            // The direction turned a quarter to the left: an edge from (0,0) to (0,1) gets the
            // normal (-1,0). The four corners below are counter-clockwise seen from that side.
            glNormal3f((GLfloat)(-dy / len), (GLfloat)(dx / len), 0);
            Vertex(a, 0);
            Vertex(b, 0);
            Vertex(b, -depth);
            Vertex(a, -depth);
        }
    glEnd();
}

void CompileLines(const Glyph& g, double depth)
{
    glNormal3f(0, 0, 1);
    // The first pass draws the front at z = 0; the second, at -depth, runs only for an extruded
    // glyph.
    for (int side = 0; side < (depth > 0 ? 2 : 1); ++side)
        for (const Contour& c : g.contours) {
            glBegin(GL_LINE_LOOP);
            for (const Point& p : c) Vertex(p, side ? -depth : 0);
            glEnd();
        }
    if (depth <= 0) return;
    glBegin(GL_LINES);
    for (const Contour& c : g.contours)
        for (const Point& p : c) {
            Vertex(p, 0);
            Vertex(p, -depth);
        }
    glEnd();
}

// Sets the pixel-unpack state that glBitmap reads the glyph rows with, and puts the caller's
// back when it goes.
class UnpackState {
public:
    UnpackState()
    {
        // While a buffer is bound here, glBitmap takes its pointer as an offset into that buffer
        // instead of an address in memory, so it has to be unbound.
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &buffer_);
        if (buffer_) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        for (int i = 0; i < kCount; ++i) {
            glGetIntegerv(kNames[i], &saved_[i]);
            glPixelStorei(kNames[i], kDefaults[i]);
        }
    }
    ~UnpackState()
    {
        // Runs on the early failure returns of wglUseFontBitmaps as well.
        for (int i = 0; i < kCount; ++i) glPixelStorei(kNames[i], saved_[i]);
        if (buffer_) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, (GLuint)buffer_);
    }
    UnpackState(const UnpackState&) = delete;
    UnpackState& operator=(const UnpackState&) = delete;

private:
    static constexpr int kCount = 6;
    static constexpr GLenum kNames[kCount] = {GL_UNPACK_ALIGNMENT,   GL_UNPACK_ROW_LENGTH,
                                              GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS,
                                              GL_UNPACK_SWAP_BYTES,  GL_UNPACK_LSB_FIRST};
    // In the order of kNames. With alignment 1 and no row length, GL steps (width + 7) / 8 bytes
    // per row, 2 for a width of 10, and the pitch of the glyph images has to match that. The
    // leftmost pixel is the high bit.
    static constexpr GLint kDefaults[kCount] = {1, 0, 0, 0, GL_FALSE, GL_FALSE};
    GLint saved_[kCount] = {};
    GLint buffer_ = 0;
};

} // namespace
} // namespace v3d_internal

using namespace v3d_internal;

BOOL wglUseFontBitmaps(HDC hdc, DWORD first, DWORD count, DWORD listBase)
{
    Dc* dc = CheckListCall(hdc, count, listBase);
    if (!dc) return FALSE;
    LOGFONT lf = DeviceFont(*dc);
    // Pixel-store state is not recorded in a list; it acts when glBitmap is compiled, which is
    // also when the pixels are copied. So rows can be reused for the next glyph.
    UnpackState unpack;
    std::vector<GLubyte> rows;
    for (DWORD i = 0; i < count; ++i) {
        GlyphImage img;
        // Rendered before glNewList, so a failure leaves no list open; the lists built before it
        // remain.
        if (!RenderGlyph(lf, CodeToUnicode(first + i, lf.lfCharSet), &img))
            return Fail(ERROR_NOT_SUPPORTED);
        // glBitmap takes the bottom row first.
        rows.assign(img.bits.size(), 0);
        for (int r = 0; r < img.rows; ++r)
            std::copy_n(&img.bits[(size_t)r * img.pitch], img.pitch,
                        &rows[(size_t)(img.rows - 1 - r) * img.pitch]);
        glNewList(listBase + i, GL_COMPILE);
        // The bitmap's origin is counted from its lower-left corner. With 12 rows and top 10 it is
        // 2, which puts two rows below the raster position. An empty image draws nothing but still
        // moves the raster position by the advance.
        glBitmap(img.width, img.rows, (GLfloat)-img.left, (GLfloat)(img.rows - img.top),
                 (GLfloat)img.advance, 0, rows.empty() ? nullptr : rows.data());
        glEndList();
    }
    return TRUE;
}

BOOL wglUseFontOutlines(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation,
                        FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT lpgmf)
{
    // Written as negated comparisons so that NaN is refused along with negative values.
    if ((format != WGL_FONT_LINES && format != WGL_FONT_POLYGONS) || !(deviation >= 0) ||
        !(extrusion >= 0))
        return Fail(ERROR_INVALID_PARAMETER);
    Dc* dc = CheckListCall(hdc, count, listBase);
    if (!dc) return FALSE;
    LOGFONT lf = DeviceFont(*dc);
    for (DWORD i = 0; i < count; ++i) {
        Glyph g;
        // Loading and filling finish before glNewList, so a failure leaves no list open. Earlier
        // lists and metrics stay; later entries of lpgmf are not written.
        if (!LoadGlyph(lf, first + i, deviation, format == WGL_FONT_POLYGONS, &g))
            return Fail(ERROR_NOT_SUPPORTED);
        glNewList(listBase + i, GL_COMPILE);
        if (format == WGL_FONT_POLYGONS)
            CompileFilled(g, extrusion);
        else
            CompileLines(g, extrusion);
        // Recorded in the list, so that calling the lists one after another sets the characters
        // side by side. The current matrix stays moved afterwards, and the caller has to save it
        // if needed.
        glTranslatef(g.metrics.gmfCellIncX, g.metrics.gmfCellIncY, 0);
        glEndList();
        if (lpgmf) lpgmf[i] = g.metrics;
    }
    return TRUE;
}
