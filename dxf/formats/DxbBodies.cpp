// The binary drawing files: the body of each entity class after its common part, the polyline's
// vertices and the hatch's boundary, edges and pattern lines.
//
// Lists are written for as many elements as their count fields say, never more than the lists
// hold (edges and pattern lines: every element of the list), so that a record whose counts
// disagree with its lists still gives a file whose counts match what follows them. Loading
// appends the elements to the lists of a record made with its defaults and sets the count
// fields to the numbers the file gives.
#include "dxf/formats/DxbIO.h"

#include <algorithm>
#include <new>

namespace v3d_internal {

namespace {

using PathData = ACAD_HATCH::HATCH_BOUNDARY_DATA;
using EdgeBase = PathData::HATCH_EDGE_DATA;
using LineEdge = PathData::HATCH_LINE_EDGEDATA;
using ArcEdge = PathData::HATCH_ARC_EDGEDATA;
using EllipseEdge = PathData::HATCH_ELLIPSE_EDGEDATA;
using SplineEdge = PathData::HATCH_SPLINE_EDGEDATA;
using PatLine = ACAD_HATCH::HATCH_PATTERN_DATA;

// Smallest sizes of the list elements.
const size_t kVertexBytes = 32;
const size_t kPathVertexBytes = 12;
const size_t kEdgeBytes = 4;
const size_t kPatLineBytes = 24;
const size_t kSeedBytes = 8;
const size_t kFloatBytes = 4;

// The hatch's last float as the format stores it; the record keeps no value of its own.
const float kHatchLastFloat = 0.55204499f;

// The count a list is saved with: the count field, never below 0 nor above what the list holds.
int32_t Saved(int count, INT_PTR available)
{
    if (count < 0) return 0;
    return static_cast<int32_t>(std::min<INT_PTR>(count, available));
}

void XYZ(DxbStream& s, float& x, float& y, float& z)
{
    s.Float(x);
    s.Float(y);
    s.Float(z);
}

// The four corners of a solid or a 3D face.
template <class Record>
int FourCorners(DxbStream& s, Record& e)
{
    XYZ(s, e.x1, e.y1, e.z1);
    XYZ(s, e.x2, e.y2, e.z2);
    XYZ(s, e.x3, e.y3, e.z3);
    XYZ(s, e.x4, e.y4, e.z4);
    return s.Ok();
}

// A float of a list: saving element i, loading one more element.
void ListFloat(DxbStream& s, CArray<float, float>& list, INT_PTR i)
{
    float v = s.Loading() ? 0.0f : list[i];
    s.Float(v);
    if (s.Loading() && s.Ok()) list.Add(v);
}

EdgeBase* NewEdge(int32_t tag)
{
    switch (tag) {
    case 0: return new (std::nothrow) LineEdge;
    case 1: return new (std::nothrow) ArcEdge;
    case 2: return new (std::nothrow) EllipseEdge;
    case 3: return new (std::nothrow) SplineEdge;
    default: return nullptr;
    }
}

} // namespace

ACAD_ENTITY* DxbNewEntity(int32_t tag)
{
    switch (tag) {
    case ACAD_POINT_TYPE: return new (std::nothrow) ACAD_POINT;
    case ACAD_LINE_TYPE: return new (std::nothrow) ACAD_LINE;
    case ACAD_TEXT_TYPE: return new (std::nothrow) ACAD_TEXT;
    case ACAD_CIRCLE_TYPE: return new (std::nothrow) ACAD_CIRCLE;
    case ACAD_ARC_TYPE: return new (std::nothrow) ACAD_ARC;
    case ACAD_POLYLINE_TYPE: return new (std::nothrow) ACAD_POLYLINE;
    case ACAD_SOLID_TYPE: return new (std::nothrow) ACAD_SOLID;
    case ACAD_3DFACE_TYPE: return new (std::nothrow) ACAD_3DFACE;
    case ACAD_INSERT_TYPE: return new (std::nothrow) ACAD_INSERT;
    case ACAD_DIMENSION_TYPE: return new (std::nothrow) ACAD_DIMENSION;
    case ACAD_HATCH_TYPE: return new (std::nothrow) ACAD_HATCH;
    default: return nullptr;
    }
}

int DxbContext::Body(DxbStream& s, ACAD_ENTITY& e)
{
    switch (e.GetType()) {
    case ACAD_POINT_TYPE: return Point(s, static_cast<ACAD_POINT&>(e));
    case ACAD_LINE_TYPE: return Line(s, static_cast<ACAD_LINE&>(e));
    case ACAD_TEXT_TYPE: return Text(s, static_cast<ACAD_TEXT&>(e));
    case ACAD_CIRCLE_TYPE: return Circle(s, static_cast<ACAD_CIRCLE&>(e));
    case ACAD_ARC_TYPE: return Arc(s, static_cast<ACAD_ARC&>(e));
    case ACAD_POLYLINE_TYPE: return Polyline(s, static_cast<ACAD_POLYLINE&>(e));
    case ACAD_SOLID_TYPE: return Solid(s, static_cast<ACAD_SOLID&>(e));
    case ACAD_3DFACE_TYPE: return Face(s, static_cast<ACAD_3DFACE&>(e));
    case ACAD_INSERT_TYPE: return Insert(s, static_cast<ACAD_INSERT&>(e));
    case ACAD_DIMENSION_TYPE: return Dimension(s, static_cast<ACAD_DIMENSION&>(e));
    case ACAD_HATCH_TYPE: return Hatch(s, static_cast<ACAD_HATCH&>(e));
    default: return s.Ok();
    }
}

int DxbContext::Point(DxbStream& s, ACAD_POINT& e)
{
    XYZ(s, e.x, e.y, e.z);
    return s.Ok();
}

int DxbContext::Line(DxbStream& s, ACAD_LINE& e)
{
    XYZ(s, e.x1, e.y1, e.z1);
    XYZ(s, e.x2, e.y2, e.z2);
    s.Float(e.LTScale);
    return s.Ok();
}

int DxbContext::Text(DxbStream& s, ACAD_TEXT& e)
{
    XYZ(s, e.x, e.y, e.z);
    s.Float(e.Height);
    s.Str(e.Text);
    Index(s, e.Style, sizeof e.Style, DXF_TABLE_STYLE);
    s.Float(e.Angle);
    s.Float(e.Width);
    s.Int(e.HJust);
    s.Int(e.VJust);
    XYZ(s, e.x2, e.y2, e.z2);
    return s.Ok();
}

int DxbContext::Circle(DxbStream& s, ACAD_CIRCLE& e)
{
    XYZ(s, e.x, e.y, e.z);
    s.Float(e.R);
    s.Float(e.LTScale);
    return s.Ok();
}

int DxbContext::Arc(DxbStream& s, ACAD_ARC& e)
{
    XYZ(s, e.x, e.y, e.z);
    s.Float(e.R);
    s.Float(e.StartAngle);
    s.Float(e.EndAngle);
    s.Float(e.LTScale);
    return s.Ok();
}

int DxbContext::Vertex(DxbStream& s, ACAD_POLYLINE::ACAD_VERTEX& v)
{
    Index(s, v.m_Layer, sizeof v.m_Layer, DXF_TABLE_LAYER);
    Index(s, v.m_LType, sizeof v.m_LType, DXF_TABLE_LTYPE);
    s.Int(v.m_Color);
    XYZ(s, v.x, v.y, v.z);
    s.Float(v.StartWidth);
    s.Float(v.EndWidth);
    s.Float(v.Bulge);
    return s.Ok();
}

int DxbContext::Polyline(DxbStream& s, ACAD_POLYLINE& e)
{
    XYZ(s, e.x1, e.y1, e.z1);
    XYZ(s, e.x2, e.y2, e.z2);
    s.Float(e.StartWidth);
    s.Float(e.EndWidth);
    s.Int(e.Flag);
    s.Float(e.LTScale);
    int32_t n = e.GetVertexCount();
    if (!s.Count(n, kVertexBytes)) return 0;
    if (!s.Loading()) {
        for (POSITION pos = e.m_Vertex.GetHeadPosition(); pos != nullptr && s.Ok();)
            Vertex(s, *static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(e.m_Vertex.GetNext(pos)));
        return s.Ok();
    }
    for (int32_t i = 0; i < n && s.Ok(); ++i) {
        ACAD_POLYLINE::ACAD_VERTEX* v = new (std::nothrow) ACAD_POLYLINE::ACAD_VERTEX;
        if (v == nullptr) {
            s.FailNoMemory();
            break;
        }
        e.m_Vertex.AddTail(v);
        Vertex(s, *v);
    }
    return s.Ok();
}

int DxbContext::Solid(DxbStream& s, ACAD_SOLID& e)
{
    return FourCorners(s, e);
}

int DxbContext::Face(DxbStream& s, ACAD_3DFACE& e)
{
    return FourCorners(s, e);
}

int DxbContext::Insert(DxbStream& s, ACAD_INSERT& e)
{
    s.Str(e.BlockName);
    XYZ(s, e.x, e.y, e.z);
    s.Float(e.XScale);
    s.Float(e.YScale);
    s.Float(e.Angle);
    return s.Ok();
}

int DxbContext::Dimension(DxbStream& s, ACAD_DIMENSION& e)
{
    s.Str(e.BlockName);
    s.Str(e.DimStyle);
    XYZ(s, e.x10, e.y10, e.z10);
    XYZ(s, e.x11, e.y11, e.z11);
    XYZ(s, e.x12, e.y12, e.z12);
    s.Int(e.Type);
    s.Str(e.Text);
    XYZ(s, e.x13, e.y13, e.z13);
    XYZ(s, e.x14, e.y14, e.z14);
    XYZ(s, e.x15, e.y15, e.z15);
    XYZ(s, e.x16, e.y16, e.z16);
    s.Float(e.LeaderLen);
    s.Float(e.Angle);
    s.Float(e.SizeScale);
    s.Float(e.Scale2);
    s.Str(e.TextPos);
    for (int& v : e.TextAlign) s.Int(v);
    return s.Ok();
}

// ---- Hatch ------------------------------------------------------------------------------------

int DxbContext::PolyPath(DxbStream& s, PathData::HATCH_POLYLINE_DATA& p)
{
    s.Int(p.HasBulge);
    s.Int(p.IsClosed);
    int32_t n = Saved(p.NumVertices, std::min(p.x.GetSize(), p.y.GetSize()));
    if (!s.Count(n, kPathVertexBytes)) return 0;
    for (int32_t i = 0; i < n && s.Ok(); ++i) {
        ListFloat(s, p.x, i);
        ListFloat(s, p.y, i);
        // A path without bulges may hold fewer of them than vertices: those edges are straight.
        float b = !s.Loading() && i < p.Bulge.GetSize() ? p.Bulge[i] : 0.0f;
        s.Float(b);
        if (s.Loading() && s.Ok()) p.Bulge.Add(b);
    }
    if (s.Loading()) p.NumVertices = n;
    return s.Ok();
}

int DxbContext::Edge(DxbStream& s, PathData& b, EdgeBase* e)
{
    int32_t tag = s.Loading() ? 0 : e->GetEdgeType();
    s.Int(tag);
    if (!s.Ok() || tag < 0 || tag > 3) return s.Ok();
    if (s.Loading()) {
        e = NewEdge(tag);
        if (e == nullptr) {
            s.FailNoMemory();
            return 0;
        }
        b.Edges.AddTail(e);
    }
    s.Int(e->EdgeType);
    // The edge type written in the body is the one the text files use for the edge's class.
    if (s.Loading() && s.Ok() && e->EdgeType != tag + 1) {
        s.Fail("an edge's type does not match its tag");
        return 0;
    }
    switch (tag) {
    case 0: {
        LineEdge& l = static_cast<LineEdge&>(*e);
        s.Float(l.x1);
        s.Float(l.y1);
        s.Float(l.x2);
        s.Float(l.y2);
        break;
    }
    case 1: {
        ArcEdge& a = static_cast<ArcEdge&>(*e);
        s.Float(a.x);
        s.Float(a.y);
        s.Float(a.Radius);
        s.Float(a.StartAngle);
        s.Float(a.EndAngle);
        s.Byte(a.IsCCW);
        break;
    }
    case 2: {
        EllipseEdge& el = static_cast<EllipseEdge&>(*e);
        s.Float(el.x);
        s.Float(el.y);
        s.Float(el.MajorX);
        s.Float(el.MajorY);
        s.Float(el.Ratio);
        s.Float(el.StartAngle);
        s.Float(el.EndAngle);
        s.Byte(el.IsCCW);
        break;
    }
    default: {
        // The file keeps a spline's degree, flags and counts, as many values of its knot list
        // as it has control points, and its first control point.
        SplineEdge& sp = static_cast<SplineEdge&>(*e);
        s.Int(sp.Degree);
        s.Float(sp.Rational);
        s.Float(sp.Periodic);
        s.Int(sp.NumKnots);
        int32_t c = Saved(sp.NumCtrlPoints, sp.Knots.GetSize());
        if (!s.Count(c, kFloatBytes)) return 0;
        if (s.Loading()) sp.Knots.RemoveAll();
        for (int32_t i = 0; i < c && s.Ok(); ++i) ListFloat(s, sp.Knots, i);
        if (s.Loading()) {
            sp.NumCtrlPoints = c;
            if (sp.CtrlX.GetSize() < 1) sp.CtrlX.SetSize(1);
            if (sp.CtrlY.GetSize() < 1) sp.CtrlY.SetSize(1);
        }
        float cx = sp.CtrlX.GetSize() > 0 ? sp.CtrlX[0] : 0.0f;
        float cy = sp.CtrlY.GetSize() > 0 ? sp.CtrlY[0] : 0.0f;
        s.Float(cx);
        s.Float(cy);
        if (s.Loading()) sp.CtrlX[0] = cx, sp.CtrlY[0] = cy;
        break;
    }
    }
    return s.Ok();
}

int DxbContext::Boundary(DxbStream& s, ACAD_HATCH::HATCH_BOUNDARY_DATA& b)
{
    s.Int(b.PathFlags);
    PolyPath(s, b.Polyline);
    int32_t edges = static_cast<int32_t>(b.Edges.GetCount());
    if (!s.Count(edges, kEdgeBytes)) return 0;
    if (s.Loading()) {
        for (int32_t i = 0; i < edges && s.Ok(); ++i) Edge(s, b, nullptr);
        // Records with a tag of no edge class add nothing.
        b.NumEdges = static_cast<int>(b.Edges.GetCount());
    } else {
        for (POSITION pos = b.Edges.GetHeadPosition(); pos != nullptr && s.Ok();)
            Edge(s, b, static_cast<EdgeBase*>(b.Edges.GetNext(pos)));
    }
    int32_t n = Saved(b.NumSources, b.SourceHandles.GetSize());
    if (!s.Count(n, kFloatBytes)) return 0;
    for (int32_t i = 0; i < n && s.Ok(); ++i) {
        int32_t h = s.Loading() ? 0 : static_cast<int32_t>(b.SourceHandles[i]);
        s.Int(h);
        if (s.Loading() && s.Ok()) b.SourceHandles.Add(h);
    }
    if (s.Loading()) b.NumSources = n;
    return s.Ok();
}

int DxbContext::PatternLine(DxbStream& s, ACAD_HATCH::HATCH_PATTERN_DATA& p)
{
    s.Float(p.Angle);
    s.Float(p.BaseX);
    s.Float(p.BaseY);
    s.Float(p.OffsetX);
    s.Float(p.OffsetY);
    int32_t n = Saved(p.NumDashes, p.Dashes.GetSize());
    if (!s.Count(n, kFloatBytes)) return 0;
    if (s.Loading()) p.Dashes.RemoveAll();
    for (int32_t i = 0; i < n && s.Ok(); ++i) ListFloat(s, p.Dashes, i);
    if (s.Loading()) p.NumDashes = n;
    return s.Ok();
}

int DxbContext::Hatch(DxbStream& s, ACAD_HATCH& e)
{
    XYZ(s, e.x, e.y, e.z);
    XYZ(s, e.ExtX, e.ExtY, e.ExtZ);
    s.Str(e.PatternName);
    s.Int(e.SolidFlag);
    s.Int(e.Associative);
    s.Int(e.NumBoundary);
    if (!Boundary(s, e.Boundary)) return 0;
    s.Int(e.HatchStyle);
    s.Int(e.PatternType);
    s.Float(e.PatternAngle);
    s.Float(e.PatternScale);
    s.Int(e.PatternDouble);

    int32_t lines = static_cast<int32_t>(e.PatLines.GetCount());
    if (!s.Count(lines, kPatLineBytes)) return 0;
    if (s.Loading()) {
        for (int32_t i = 0; i < lines && s.Ok(); ++i) {
            PatLine* p = new (std::nothrow) PatLine;
            if (p == nullptr) {
                s.FailNoMemory();
                break;
            }
            e.PatLines.AddTail(p);
            PatternLine(s, *p);
        }
        e.NumPatLines = static_cast<int>(e.PatLines.GetCount());
    } else {
        for (POSITION pos = e.PatLines.GetHeadPosition(); pos != nullptr && s.Ok();)
            PatternLine(s, *static_cast<PatLine*>(e.PatLines.GetNext(pos)));
    }

    int32_t seeds = Saved(e.NumSeeds, std::min(e.SeedX.GetSize(), e.SeedY.GetSize()));
    if (!s.Count(seeds, kSeedBytes)) return 0;
    for (int32_t i = 0; i < seeds && s.Ok(); ++i) {
        ListFloat(s, e.SeedX, i);
        ListFloat(s, e.SeedY, i);
    }
    if (s.Loading()) e.NumSeeds = seeds;
    s.UInt(e.m_Handle);
    float last = kHatchLastFloat;
    s.Float(last);
    return s.Ok();
}

} // namespace v3d_internal
