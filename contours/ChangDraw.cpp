// Contour lines with value labels and the triangle net, written into 2D and 3D builder drawings.
#include <cmath>
#include <cstdio>

#include "builder/Base_SGT.h"
#include "builder/DXF_3D.h"
#include "contours/Chang.h"
#include "foundation/Reporter.h"
#include "geometry/PlaneHelpers.h"
#include "platform/core/NumConv.h"
using v3d_internal::to_int_checked;
using v3d_internal::to_int_clamped;

namespace {

// The two builders behind one set of calls: a 2D point ignores z, and only the 2D builder's
// labels run along their segment and stand on an opaque background.
struct Pen2D {
    // The pen borrows the builder; DrawLines takes the pen by value, and the copy writes to the
    // same drawing.
    CBase_SGT* b;
    void MoveTo(float x, float y, float) { b->MoveTo(x, y); }
    void LineTo(float x, float y, float) { b->LineTo(x, y); }
    void PlineTo(float x, float y, float, float w) { b->PlineTo(x, y, w, w); }
    void Push() { b->Push_ENV(); }
    void Pop() { b->Pop_ENV(); }
    void Color(int c) { b->SetCurColor(c); }
    void Label(float x, float y, float, float ex, float ey, float h, const char* text)
    {
        // The factor turns radians into degrees for Draw_Text, so the label runs along its
        // segment.
        const float angle = get_line_angle(x, y, ex, ey) * 180.0f / 3.1415927f;
        if (ACAD_TEXT* t = b->Draw_Text(x, y, h, angle, text)) t->Opaque = 1;
    }
};

// Offers the same calls as Pen2D, so DrawLines compiles with either. Its label ignores the end of
// the segment and is written at angle 0.
struct Pen3D {
    CDXF_3D* b;
    void MoveTo(float x, float y, float z) { b->MoveTo(x, y, z); }
    void LineTo(float x, float y, float z) { b->LineTo(x, y, z); }
    void PlineTo(float x, float y, float z, float w) { b->PlineTo(x, y, z, w, w); }
    void Push() { b->Push_ENV(); }
    void Pop() { b->Pop_ENV(); }
    void Color(int c) { b->SetCurColor(c); }
    void Label(float x, float y, float z, float, float, float h, const char* text)
    {
        b->Draw_Text(x, y, z, h, 0, text);
    }
};

// Writes the traced lines through pen; oz and z count only in 3D.
template <class Pen>
int DrawLines(CChang& f, Pen pen, float ox, float oy, float oz, float s, float w, const char* who)
{
    // printf treats a negative precision as if none were given and would write six decimals, so
    // the value is refused.
    if (f.m_nDecimal < 0) {
        tell_error1(301, "%s: negative decimals %d for the contour labels", who, f.m_nDecimal);
        return 0;
    }
    char text[512];
    // One text serves all lines, because they belong to one level; m_fCurLevel must still be the
    // level that m_arrayDGX was traced for.
    std::snprintf(text, sizeof text, "%.*f", f.m_nDecimal, static_cast<double>(f.m_fCurLevel));
    for (INT_PTR l = 0, nl = f.m_arrayDGX.GetSize(); l < nl; ++l) {
        const CDengGaoDianArray* line = static_cast<CDengGaoDianArray*>(f.m_arrayDGX.GetData()[l]);
        if (!line) continue;
        const CDengGaoDian* p = line->GetData();
        const INT_PTR n = line->GetSize();
        for (INT_PTR j = 0; j + 1 < n; ++j) {
            const float ax = ox + s * p[j].x, ay = oy + s * p[j].y, az = oz + s * p[j].z;
            const float ex = ox + s * p[j + 1].x, ey = oy + s * p[j + 1].y,
                        ez = oz + s * p[j + 1].z;
            pen.MoveTo(ax, ay, az);
            // Widths below 1e-7 give plain lines. The traces by step pass 0 and so take this
            // branch.
            if (w < 1e-7f)
                pen.LineTo(ex, ey, ez);
            else
                pen.PlineTo(ex, ey, ez, w);
            // Push and Pop enclose the text colour, so that the next segment is drawn in the level
            // colour set by the caller.
            pen.Push();
            pen.Color(f.m_nTextColor);
            // One label per line, at the start of segment n / 2: with 5 points that is the third
            // point. A line needs at least 3 points to reach this segment.
            if (j == n / 2) pen.Label(ax, ay, az, ex, ey, f.m_fTextHeight * s, text);
            pen.Pop();
        }
    }
    return 1;
}

// The step levels k1 * step .. k2 * step; 0 (reported) when there are none to trace.
bool StepLevels(CChang& f, float step, int& k1, int& k2, const char* who)
{
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0)) {
        tell_error1(301, "%s: the contour step must be above 0", who);
        return false;
    }
    // An empty net would leave GetMinMaxZ with its inverted starting bounds, which give no
    // meaningful level numbers.
    if (f.m_arrayNode.GetSize() == 0) {
        tell_error1(301, "%s: the field has no nodes", who);
        return false;
    }
    float min = 0, max = 0;
    if (!f.GetMinMaxZ(min, max)) return false;
    // Values from 10 to 40 with step 10 give the level numbers 1..4. A maximum of 1e10 with step 1
    // does not fit an int and is refused.
    if (!to_int_checked(static_cast<double>(min / step), &k1) ||
        !to_int_checked(static_cast<double>(max / step), &k2)) {
        tell_error1(301, "%s: the step %g gives level numbers beyond the integer range", who,
                    static_cast<double>(step));
        return false;
    }
    return true;
}

} // namespace

// Takes the extremes of the traced value, which is the node's z only when the trace index is 0.
// The bounds are set before the index check, so after a failure, as for an empty net, min is 1e20
// and max -1e20.
int CChang::GetMinMaxZ(float& min, float& max)
{
    min = 1e20f;
    max = -1e20f;
    const int index = TraceIndex();
    if (!CheckIndex(index, "CChang::GetMinMaxZ")) return 0;
    const CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) {
        const float v = nodes[i].value[index];
        if (v < min) min = v;
        if (v > max) max = v;
    }
    return 1;
}

namespace {

template <class Builder>
void StepColor(const CArray<int, int>& colors, int k, Builder* b)
{
    const int n = static_cast<int>(colors.GetSize());
    if (n == 0) {
        // An empty colour list gives every level the same colour, and leaving here also avoids a
        // remainder by 0 below.
        b->SetCurColor("0");
        return;
    }
    // The second remainder brings negative numbers into 0..n-1: with 3 colours, k = -1 gives 2 and
    // k = 4 gives 1.
    const int r = ((k % n) + n) % n;
    b->SetCurColor(colors.GetData()[r]);
}

} // namespace

int CChang::SetCurColor(int level, CBase_SGT* pDxf)
{
    StepColor(m_arrayDGXColor, level, pDxf);
    return 1;
}

int CChang::SetCurColor3D(int level, CDXF_3D* pDxf)
{
    StepColor(m_arrayDGXColor, level, pDxf);
    return 1;
}

// For each level the colour is set first, then TraceOne finds the lines and DrawDengGaoXian writes
// them. Draw before the next trace, since the drawing reads the lines and the level from the
// members.
int CChang::Trace(float step, CBase_SGT* pDxf, float scale)
{
    int k1 = 0, k2 = 0;
    if (!StepLevels(*this, step, k1, k2, "CChang::Trace")) return 0;
    // The counter is wider than int so that it can pass a k2 of INT_MAX and end the loop.
    for (long long k = k1; k <= k2; ++k) {
        // Colours are counted from the lowest level, so that level takes the first entry of the
        // list whatever its number.
        SetCurColor(static_cast<int>(k - k1), pDxf);
        // Multiplying afresh for each level keeps rounding errors from adding up, as they would
        // with a running sum.
        TraceOne(static_cast<float>(k) * step);
        DrawDengGaoXian(pDxf, 0, 0, scale, 0);
    }
    return 1;
}

// Works as the 2D trace does. The height of the drawn points still comes from value[0], even when
// the levels are those of another value.
int CChang::Trace3D(float step, CDXF_3D* pDxf, float scale)
{
    int k1 = 0, k2 = 0;
    if (!StepLevels(*this, step, k1, k2, "CChang::Trace3D")) return 0;
    for (long long k = k1; k <= k2; ++k) {
        SetCurColor3D(static_cast<int>(k - k1), pDxf);
        TraceOne(static_cast<float>(k) * step);
        DrawDengGaoXian3D(pDxf, 0, 0, 0, scale, 0);
    }
    return 1;
}

int CChang::Trace(CBase_SGT* pDxf, float scale)
{
    for (INT_PTR i = 0; i < m_arrayDGZ.GetSize(); ++i) {
        const CDengGaoZhi r = m_arrayDGZ.GetData()[i];
        pDxf->SetCurColor(r.m_nColor);
        // DrawLines reads the label height from this member, so it is set before drawing; it keeps
        // the height of the last level after the call.
        m_fTextHeight = r.m_fHeightFactor * scale;
        TraceOne(r.m_fLevel);
        DrawDengGaoXian(pDxf, 0, 0, scale, r.m_fWidthFactor * scale);
    }
    return 1;
}

int CChang::Trace3D(CDXF_3D* pDxf, float scale)
{
    for (INT_PTR i = 0; i < m_arrayDGZ.GetSize(); ++i) {
        const CDengGaoZhi r = m_arrayDGZ.GetData()[i];
        pDxf->SetCurColor(r.m_nColor);
        m_fTextHeight = r.m_fHeightFactor * scale;
        TraceOne(r.m_fLevel);
        DrawDengGaoXian3D(pDxf, 0, 0, 0, scale, r.m_fWidthFactor * scale);
    }
    return 1;
}

int CChang::DrawDengGaoXian(CBase_SGT* pDxf, float ox, float oy, float scale, float width)
{
    return DrawLines(*this, Pen2D{pDxf}, ox, oy, 0, scale, width, "CChang::DrawDengGaoXian");
}

int CChang::DrawDengGaoXian3D(CDXF_3D* pDxf, float ox, float oy, float oz, float scale, float width)
{
    return DrawLines(*this, Pen3D{pDxf}, ox, oy, oz, scale, width, "CChang::DrawDengGaoXian3D");
}

// Each triangle writes its own three edges, so an edge shared by two triangles appears twice in
// the drawing.
int CChang::DrawNet(CBase_SGT* pDxf, float ox, float oy, float s, int labels)
{
    const CChangNode* nodes = m_arrayNode.GetData();
    const CChangTri* tris = m_arrayTri.GetData();
    const INT_PTR nt = m_arrayTri.GetSize();
    float L = 0;
    for (INT_PTR t = 0; t < nt; ++t) {
        if (!TriValid(tris[t])) continue;
        float px[3], py[3];
        for (int k = 0; k < 3; ++k) {
            const CChangNode& n = nodes[tris[t].m_nNode[k] - 1];
            px[k] = ox + s * n.x;
            py[k] = oy + s * n.y;
        }
        // Only the first edge of a triangle counts towards the label height: two triangles with
        // first edges 3 and 5 give 8 / 2 * 0.1 = 0.4.
        L += get_dist(px[0], py[0], px[1], py[1]);
        pDxf->Draw_Line(px[0], py[0], px[1], py[1], 1.0f);
        pDxf->Draw_Line(px[1], py[1], px[2], py[2], 1.0f);
        pDxf->Draw_Line(px[2], py[2], px[0], py[0], 1.0f);
    }
    // Without triangles the label height (a tenth of the mean first edge) has no value.
    if (!labels || nt == 0) return 1;
    // The index matters only for the labels, so it is checked late; when it is bad the answer is
    // 0, but the edges are already in the drawing.
    if (!CheckIndex(m_nCurIndex, "CChang::DrawNet")) return 0;
    const float h = L / static_cast<float>(nt) * 0.1f;
    char text[128];
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) {
        // Node 3 with value 12.5 is labelled (3)12.500. The number is the 1-based one that
        // triangles use, and nodes without a triangle are labelled too.
        std::snprintf(text, sizeof text, "(%d)%.3f", static_cast<int>(i + 1),
                      static_cast<double>(nodes[i].value[m_nCurIndex]));
        pDxf->Draw_Text(ox + s * nodes[i].x, oy + s * nodes[i].y, h, 0, text);
    }
    return 1;
}

// The shape comes from value[0], while the labels show the value at m_nAltIndex whether or not
// m_bAltIndex is set. This lets a second quantity be read off the surface.
int CChang::DrawNet3D(CDXF_3D* pDxf, float ox, float oy, float oz, float s, int labels)
{
    const CChangNode* nodes = m_arrayNode.GetData();
    const CChangTri* tris = m_arrayTri.GetData();
    const INT_PTR nt = m_arrayTri.GetSize();
    double L = 0;
    for (INT_PTR t = 0; t < nt; ++t) {
        if (!TriValid(tris[t])) continue;
        float p[3][3];
        for (int k = 0; k < 3; ++k) {
            const CChangNode& n = nodes[tris[t].m_nNode[k] - 1];
            p[k][0] = ox + s * n.x;
            p[k][1] = oy + s * n.y;
            p[k][2] = oz + s * n.value[0];
        }
        // The edge is measured in space, so steep nets get larger labels than their plan would
        // give.
        L += get_dist(static_cast<double>(p[0][0]), p[0][1], p[0][2], p[1][0], p[1][1], p[1][2]);
        // The face takes four corners; repeating the third makes it a triangle.
        pDxf->Draw_3DFace(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1],
                          p[2][2], p[2][0], p[2][1], p[2][2]);
    }
    if (!labels || nt == 0) return 1;
    if (!CheckIndex(m_nAltIndex, "CChang::DrawNet3D")) return 0;
    const float h = static_cast<float>(L / static_cast<double>(nt) * 0.1);
    char text[128];
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) {
        pDxf->SetCurColor("7");
        std::snprintf(text, sizeof text, "(%d)%.3f", static_cast<int>(i + 1),
                      static_cast<double>(nodes[i].value[m_nAltIndex]));
        pDxf->Draw_Text(ox + s * nodes[i].x, oy + s * nodes[i].y, oz + s * nodes[i].value[0], h, 0,
                        text);
    }
    return 1;
}
