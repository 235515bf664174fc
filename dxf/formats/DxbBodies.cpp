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

// The hatch's last float as the format stores it; the record keeps no value of its own.
const float kHatchLastFloat = 0.55204499f;

// The count a list is saved with: the count field, never below 0 nor above what the list holds.
int32_t Saved(int count, INT_PTR available)
{
    if (count < 0) return 0;
    return static_cast<int32_t>(std::min<INT_PTR>(count, available));
}

// ---- The bodies' fields, in file order -----------------------------------------------------

using PointField = DxbField<ACAD_POINT>;
constexpr PointField kPointFields[] = {
    PointField::Point(&ACAD_POINT::x, &ACAD_POINT::y, &ACAD_POINT::z),
};

using LineField = DxbField<ACAD_LINE>;
constexpr LineField kLineFields[] = {
    LineField::Point(&ACAD_LINE::x1, &ACAD_LINE::y1, &ACAD_LINE::z1),
    LineField::Point(&ACAD_LINE::x2, &ACAD_LINE::y2, &ACAD_LINE::z2),
    LineField::Float(&ACAD_LINE::LTScale),
};

using TextField = DxbField<ACAD_TEXT>;
constexpr TextField kTextFields[] = {
    TextField::Point(&ACAD_TEXT::x, &ACAD_TEXT::y, &ACAD_TEXT::z),
    TextField::Float(&ACAD_TEXT::Height),
    TextField::Str<&ACAD_TEXT::Text>(),
    TextField::Index<&ACAD_TEXT::Style>(DXF_TABLE_STYLE),
    TextField::Float(&ACAD_TEXT::Angle),
    TextField::Float(&ACAD_TEXT::Width),
    TextField::Int(&ACAD_TEXT::HJust),
    TextField::Int(&ACAD_TEXT::VJust),
    TextField::Point(&ACAD_TEXT::x2, &ACAD_TEXT::y2, &ACAD_TEXT::z2),
};

using CircleField = DxbField<ACAD_CIRCLE>;
constexpr CircleField kCircleFields[] = {
    CircleField::Point(&ACAD_CIRCLE::x, &ACAD_CIRCLE::y, &ACAD_CIRCLE::z),
    CircleField::Float(&ACAD_CIRCLE::R),
    CircleField::Float(&ACAD_CIRCLE::LTScale),
};

using ArcField = DxbField<ACAD_ARC>;
constexpr ArcField kArcFields[] = {
    ArcField::Point(&ACAD_ARC::x, &ACAD_ARC::y, &ACAD_ARC::z),
    ArcField::Float(&ACAD_ARC::R),
    ArcField::Float(&ACAD_ARC::StartAngle),
    ArcField::Float(&ACAD_ARC::EndAngle),
    ArcField::Float(&ACAD_ARC::LTScale),
};

using Vertex = ACAD_POLYLINE::ACAD_VERTEX;
using VertexField = DxbField<Vertex>;
constexpr VertexField kVertexFields[] = {
    VertexField::Index<&Vertex::m_Layer>(DXF_TABLE_LAYER),
    VertexField::Index<&Vertex::m_LType>(DXF_TABLE_LTYPE),
    VertexField::Int(&Vertex::m_Color),
    VertexField::Point(&Vertex::x, &Vertex::y, &Vertex::z),
    VertexField::Float(&Vertex::StartWidth),
    VertexField::Float(&Vertex::EndWidth),
    VertexField::Float(&Vertex::Bulge),
};

// The polyline's fields before its vertex list.
using PolylineField = DxbField<ACAD_POLYLINE>;
constexpr PolylineField kPolylineHead[] = {
    PolylineField::Point(&ACAD_POLYLINE::x1, &ACAD_POLYLINE::y1, &ACAD_POLYLINE::z1),
    PolylineField::Point(&ACAD_POLYLINE::x2, &ACAD_POLYLINE::y2, &ACAD_POLYLINE::z2),
    PolylineField::Float(&ACAD_POLYLINE::StartWidth),
    PolylineField::Float(&ACAD_POLYLINE::EndWidth),
    PolylineField::Int(&ACAD_POLYLINE::Flag),
    PolylineField::Float(&ACAD_POLYLINE::LTScale),
};

// The four corners of a solid or a 3D face.
template <class R>
constexpr DxbField<R> kCornerFields[] = {
    DxbField<R>::Point(&R::x1, &R::y1, &R::z1),
    DxbField<R>::Point(&R::x2, &R::y2, &R::z2),
    DxbField<R>::Point(&R::x3, &R::y3, &R::z3),
    DxbField<R>::Point(&R::x4, &R::y4, &R::z4),
};

using InsertField = DxbField<ACAD_INSERT>;
constexpr InsertField kInsertFields[] = {
    InsertField::Str<&ACAD_INSERT::BlockName>(),
    InsertField::Point(&ACAD_INSERT::x, &ACAD_INSERT::y, &ACAD_INSERT::z),
    InsertField::Float(&ACAD_INSERT::XScale),
    InsertField::Float(&ACAD_INSERT::YScale),
    InsertField::Float(&ACAD_INSERT::Angle),
};

// The dimension's fields before its three text alignments.
using DimField = DxbField<ACAD_DIMENSION>;
constexpr DimField kDimensionHead[] = {
    DimField::Str<&ACAD_DIMENSION::BlockName>(),
    DimField::Str<&ACAD_DIMENSION::DimStyle>(),
    DimField::Point(&ACAD_DIMENSION::x10, &ACAD_DIMENSION::y10, &ACAD_DIMENSION::z10),
    DimField::Point(&ACAD_DIMENSION::x11, &ACAD_DIMENSION::y11, &ACAD_DIMENSION::z11),
    DimField::Point(&ACAD_DIMENSION::x12, &ACAD_DIMENSION::y12, &ACAD_DIMENSION::z12),
    DimField::Int(&ACAD_DIMENSION::Type),
    DimField::Str<&ACAD_DIMENSION::Text>(),
    DimField::Point(&ACAD_DIMENSION::x13, &ACAD_DIMENSION::y13, &ACAD_DIMENSION::z13),
    DimField::Point(&ACAD_DIMENSION::x14, &ACAD_DIMENSION::y14, &ACAD_DIMENSION::z14),
    DimField::Point(&ACAD_DIMENSION::x15, &ACAD_DIMENSION::y15, &ACAD_DIMENSION::z15),
    DimField::Point(&ACAD_DIMENSION::x16, &ACAD_DIMENSION::y16, &ACAD_DIMENSION::z16),
    DimField::Float(&ACAD_DIMENSION::LeaderLen),
    DimField::Float(&ACAD_DIMENSION::Angle),
    DimField::Float(&ACAD_DIMENSION::SizeScale),
    DimField::Float(&ACAD_DIMENSION::Scale2),
    DimField::Str<&ACAD_DIMENSION::TextPos>(),
};

// The hatch's fields before its boundary, and those between the boundary and the pattern lines.
using HatchField = DxbField<ACAD_HATCH>;
constexpr HatchField kHatchHead[] = {
    HatchField::Point(&ACAD_HATCH::x, &ACAD_HATCH::y, &ACAD_HATCH::z),
    HatchField::Point(&ACAD_HATCH::ExtX, &ACAD_HATCH::ExtY, &ACAD_HATCH::ExtZ),
    HatchField::Str<&ACAD_HATCH::PatternName>(),
    HatchField::Int(&ACAD_HATCH::SolidFlag),
    HatchField::Int(&ACAD_HATCH::Associative),
    HatchField::Int(&ACAD_HATCH::NumBoundary),
};
constexpr HatchField kHatchPattern[] = {
    HatchField::Int(&ACAD_HATCH::HatchStyle),     HatchField::Int(&ACAD_HATCH::PatternType),
    HatchField::Float(&ACAD_HATCH::PatternAngle), HatchField::Float(&ACAD_HATCH::PatternScale),
    HatchField::Int(&ACAD_HATCH::PatternDouble),
};

// A pattern line's fields before its dash list.
using PatLineField = DxbField<PatLine>;
constexpr PatLineField kPatLineHead[] = {
    PatLineField::Float(&PatLine::Angle),   PatLineField::Float(&PatLine::BaseX),
    PatLineField::Float(&PatLine::BaseY),   PatLineField::Float(&PatLine::OffsetX),
    PatLineField::Float(&PatLine::OffsetY),
};

// The bodies of the line, arc and ellipse edges after their type (a spline's has lists).
using LineEdgeField = DxbField<LineEdge>;
constexpr LineEdgeField kLineEdgeFields[] = {
    LineEdgeField::Float(&LineEdge::x1),
    LineEdgeField::Float(&LineEdge::y1),
    LineEdgeField::Float(&LineEdge::x2),
    LineEdgeField::Float(&LineEdge::y2),
};
using ArcEdgeField = DxbField<ArcEdge>;
constexpr ArcEdgeField kArcEdgeFields[] = {
    ArcEdgeField::Float(&ArcEdge::x),        ArcEdgeField::Float(&ArcEdge::y),
    ArcEdgeField::Float(&ArcEdge::Radius),   ArcEdgeField::Float(&ArcEdge::StartAngle),
    ArcEdgeField::Float(&ArcEdge::EndAngle), ArcEdgeField::Byte(&ArcEdge::IsCCW),
};
using EllipseEdgeField = DxbField<EllipseEdge>;
constexpr EllipseEdgeField kEllipseEdgeFields[] = {
    EllipseEdgeField::Float(&EllipseEdge::x),
    EllipseEdgeField::Float(&EllipseEdge::y),
    EllipseEdgeField::Float(&EllipseEdge::MajorX),
    EllipseEdgeField::Float(&EllipseEdge::MajorY),
    EllipseEdgeField::Float(&EllipseEdge::Ratio),
    EllipseEdgeField::Float(&EllipseEdge::StartAngle),
    EllipseEdgeField::Float(&EllipseEdge::EndAngle),
    EllipseEdgeField::Byte(&EllipseEdge::IsCCW),
};

// A spline edge's fields before its knots and its first control point.
using SplineEdgeField = DxbField<SplineEdge>;
constexpr SplineEdgeField kSplineEdgeHead[] = {
    SplineEdgeField::Int(&SplineEdge::Degree),
    SplineEdgeField::Float(&SplineEdge::Rational),
    SplineEdgeField::Float(&SplineEdge::Periodic),
    SplineEdgeField::Int(&SplineEdge::NumKnots),
};

// A polyline path's fields before its vertices.
using PathField = DxbField<PathData::HATCH_POLYLINE_DATA>;
constexpr PathField kPolyPathHead[] = {
    PathField::Int(&PathData::HATCH_POLYLINE_DATA::HasBulge),
    PathField::Int(&PathData::HATCH_POLYLINE_DATA::IsClosed),
};

// Smallest sizes of the list elements.
constexpr size_t kVertexBytes = DxbMinBytes(kVertexFields);
const size_t kPathVertexBytes = 12;                             // x, y and bulge
const size_t kEdgeBytes = 4;                                    // the tag
constexpr size_t kPatLineBytes = DxbMinBytes(kPatLineHead) + 4; // and the dash count
const size_t kSeedBytes = 8;
const size_t kFloatBytes = 4;
static_assert(kVertexBytes == 32 && kPatLineBytes == 24, "list element sizes of the format");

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
    case ACAD_POINT_TYPE: return Fields(s, static_cast<ACAD_POINT&>(e), kPointFields);
    case ACAD_LINE_TYPE: return Fields(s, static_cast<ACAD_LINE&>(e), kLineFields);
    case ACAD_TEXT_TYPE: return Fields(s, static_cast<ACAD_TEXT&>(e), kTextFields);
    case ACAD_CIRCLE_TYPE: return Fields(s, static_cast<ACAD_CIRCLE&>(e), kCircleFields);
    case ACAD_ARC_TYPE: return Fields(s, static_cast<ACAD_ARC&>(e), kArcFields);
    case ACAD_POLYLINE_TYPE: return Polyline(s, static_cast<ACAD_POLYLINE&>(e));
    case ACAD_SOLID_TYPE: return Fields(s, static_cast<ACAD_SOLID&>(e), kCornerFields<ACAD_SOLID>);
    case ACAD_3DFACE_TYPE:
        return Fields(s, static_cast<ACAD_3DFACE&>(e), kCornerFields<ACAD_3DFACE>);
    case ACAD_INSERT_TYPE: return Fields(s, static_cast<ACAD_INSERT&>(e), kInsertFields);
    case ACAD_DIMENSION_TYPE: return Dimension(s, static_cast<ACAD_DIMENSION&>(e));
    case ACAD_HATCH_TYPE: return Hatch(s, static_cast<ACAD_HATCH&>(e));
    default: return s.Ok();
    }
}

int DxbContext::Polyline(DxbStream& s, ACAD_POLYLINE& e)
{
    Fields(s, e, kPolylineHead);
    int32_t n = e.GetVertexCount();
    if (!s.Count(n, kVertexBytes)) return 0;
    if (!s.Loading()) {
        for (POSITION pos = e.m_Vertex.GetHeadPosition(); pos != nullptr && s.Ok();)
            Fields(s, *static_cast<Vertex*>(e.m_Vertex.GetNext(pos)), kVertexFields);
        return s.Ok();
    }
    for (int32_t i = 0; i < n && s.Ok(); ++i) {
        Vertex* v = new (std::nothrow) Vertex;
        if (v == nullptr) {
            s.FailNoMemory();
            break;
        }
        e.m_Vertex.AddTail(v);
        Fields(s, *v, kVertexFields);
    }
    return s.Ok();
}

int DxbContext::Dimension(DxbStream& s, ACAD_DIMENSION& e)
{
    Fields(s, e, kDimensionHead);
    for (int& v : e.TextAlign) s.Int(v);
    return s.Ok();
}

// ---- Hatch ------------------------------------------------------------------------------------

int DxbContext::PolyPath(DxbStream& s, PathData::HATCH_POLYLINE_DATA& p)
{
    Fields(s, p, kPolyPathHead);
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
    case 0: Fields(s, static_cast<LineEdge&>(*e), kLineEdgeFields); break;
    case 1: Fields(s, static_cast<ArcEdge&>(*e), kArcEdgeFields); break;
    case 2: Fields(s, static_cast<EllipseEdge&>(*e), kEllipseEdgeFields); break;
    default: {
        // The file keeps a spline's degree, flags and counts, as many values of its knot list
        // as it has control points, and its first control point.
        SplineEdge& sp = static_cast<SplineEdge&>(*e);
        Fields(s, sp, kSplineEdgeHead);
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
    Fields(s, p, kPatLineHead);
    int32_t n = Saved(p.NumDashes, p.Dashes.GetSize());
    if (!s.Count(n, kFloatBytes)) return 0;
    if (s.Loading()) p.Dashes.RemoveAll();
    for (int32_t i = 0; i < n && s.Ok(); ++i) ListFloat(s, p.Dashes, i);
    if (s.Loading()) p.NumDashes = n;
    return s.Ok();
}

int DxbContext::Hatch(DxbStream& s, ACAD_HATCH& e)
{
    Fields(s, e, kHatchHead);
    if (!Boundary(s, e.Boundary)) return 0;
    Fields(s, e, kHatchPattern);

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
