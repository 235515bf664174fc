// Boundary path of a hatch: the polyline form, the edges, the source handles, and the two
// operations that build a path.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dxf/model/DxfFixedFormat.h"
#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/EntSimple.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/RecordCopy.h"
#include "geometry/Geometry.h"

using v3d_internal::DxfAppendOwned;
using v3d_internal::DxfGroup;
using v3d_internal::DxfOut;
using Path = ACAD_HATCH::HATCH_BOUNDARY_DATA;
using PolyForm = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_POLYLINE_DATA;
using Edge = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_EDGE_DATA;
using LineEdge = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_LINE_EDGEDATA;
using ArcEdge = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_ARC_EDGEDATA;
using EllipseEdge = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_ELLIPSE_EDGEDATA;
using SplineEdge = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_SPLINE_EDGEDATA;

namespace {

// Groups that end the part of a path being read: the next record, the path's source handles,
// the next path and the hatch style that follows the last path.
bool EndsPathPart(const DxfLine& code)
{
    // The four codes are compared in the padded three-character form, so the blanks belong to the
    // code. A 72 is not among them, because it starts a polyline in one kind of path and an edge
    // in the other; NextEdgePair adds that test for edges.
    return code.Is("  0") || code.Is(" 97") || code.Is(" 92") || code.Is(" 75");
}

INT_PTR Smallest(INT_PTR a, INT_PTR b)
{
    return a < b ? a : b;
}

// Limits a stored count to what the arrays really hold, so that the writers never index past them.
// With 3 values available a count of 5 gives 3, a count of 2 gives 2 and a count of -1 gives 0.
INT_PTR Bounded(int count, INT_PTR available)
{
    if (count < 0) return 0;
    return Smallest(count, available);
}

double D(float v)
{
    return static_cast<double>(v);
}

// A new edge of the class that writes the given 72 code; null for other codes.
Edge* NewEdgeFor72(int code)
{
    // These are the codes of the file, each one higher than the answer of GetEdgeType for the same
    // class: a line is 1 here and 0 there. ReadEdges takes null as an edge to pass over.
    switch (code) {
    case 1: return new LineEdge;
    case 2: return new ArcEdge;
    case 3: return new EllipseEdge;
    case 4: return new SplineEdge;
    default: return nullptr;
    }
}

// A copy of an edge as an object of its own class; null for an edge of no known class.
Edge* CloneEdge(Edge* src)
{
    // The answer of the virtual GetEdgeType alone decides the casts below, so each class must keep
    // its own number. A new edge class needs a case here, or path assignment leaves its edges out.
    switch (src->GetEdgeType()) {
    case 0: {
        LineEdge* s = static_cast<LineEdge*>(src);
        LineEdge* e = new LineEdge;
        e->EdgeType = s->EdgeType;
        e->x1 = s->x1, e->y1 = s->y1, e->x2 = s->x2, e->y2 = s->y2;
        return e;
    }
    case 1: {
        ArcEdge* s = static_cast<ArcEdge*>(src);
        ArcEdge* e = new ArcEdge;
        e->EdgeType = s->EdgeType;
        e->x = s->x, e->y = s->y;
        e->Radius = s->Radius;
        e->StartAngle = s->StartAngle, e->EndAngle = s->EndAngle;
        e->IsCCW = s->IsCCW;
        return e;
    }
    case 2: {
        EllipseEdge* s = static_cast<EllipseEdge*>(src);
        EllipseEdge* e = new EllipseEdge;
        e->EdgeType = s->EdgeType;
        e->x = s->x, e->y = s->y;
        e->MajorX = s->MajorX, e->MajorY = s->MajorY;
        e->Ratio = s->Ratio;
        e->StartAngle = s->StartAngle, e->EndAngle = s->EndAngle;
        e->IsCCW = s->IsCCW;
        return e;
    }
    case 3: {
        SplineEdge* s = static_cast<SplineEdge*>(src);
        // Copying the arrays allocates and may throw, so the new edge is held by a smart pointer
        // until it is complete. The other classes copy plain numbers only and can use a bare
        // pointer.
        std::unique_ptr<SplineEdge> e(new SplineEdge);
        e->Degree = s->Degree;
        e->Rational = s->Rational, e->Periodic = s->Periodic;
        e->NumKnots = s->NumKnots, e->NumCtrlPoints = s->NumCtrlPoints;
        e->Knots.Copy(s->Knots);
        e->CtrlX.Copy(s->CtrlX);
        e->CtrlY.Copy(s->CtrlY);
        return e.release();
    }
    default: return nullptr;
    }
}

} // namespace

// ---- Polyline form --------------------------------------------------------------------------

PolyForm::HATCH_POLYLINE_DATA()
{
    Ini();
}

PolyForm::~HATCH_POLYLINE_DATA() {}

void PolyForm::operator=(const HATCH_POLYLINE_DATA& src)
{
    if (this == &src) return;
    HasBulge = src.HasBulge;
    IsClosed = src.IsClosed;
    NumVertices = src.NumVertices;
    x.Copy(src.x);
    y.Copy(src.y);
    Bulge.Copy(src.Bulge);
}

void PolyForm::Ini()
{
    HasBulge = 0;
    IsClosed = 0;
    NumVertices = 0;
    x.RemoveAll();
    y.RemoveAll();
    Bulge.RemoveAll();
}

// The shorter of the two coordinate arrays decides: three x values and two y values count as 2
// vertices. The arrays themselves are not cut, and the bulge array is only ever lengthened, so
// users must go by NumVertices and not by the array sizes.
void PolyForm::Normalize()
{
    const INT_PTR n = Smallest(x.GetSize(), y.GetSize());
    NumVertices = static_cast<int>(n);
    if (HasBulge && Bulge.GetSize() < n) Bulge.SetSize(n); // missing bulges are straight (0)
}

int PolyForm::Read(FILE* fp)
{
    // Path::Read has already taken the 72 pair when it calls this method, and this reset clears
    // HasBulge. The caller therefore sets the flag again afterwards.
    Ini();
    DxfLine c, v;
    long pos;
    // Carries the end of the input out of the inner vertex loop, so that the outer loop does not
    // try to read again.
    bool more = true;
    while (more && DxfReadPair(fp, c, v, pos)) {
        if (EndsPathPart(c)) {
            DxfBack(fp, pos);
            break;
        }
        if (c.Is(" 72")) {
            HasBulge = v.ToInt();
        } else if (c.Is(" 73")) {
            IsClosed = v.ToInt();
        } else if (c.Is(" 93")) {
            // The announced number does not limit the vertex loop and stands only until Normalize
            // replaces it with the number found.
            NumVertices = v.ToInt();
            for (;;) {
                if (!DxfReadPair(fp, c, v, pos)) {
                    more = false;
                    break;
                }
                if (EndsPathPart(c)) {
                    // The pair put back here is read once more by the outer loop, which recognises
                    // it, puts it back again and ends. The stream thus stands before that pair
                    // when the method returns.
                    DxfBack(fp, pos);
                    break;
                }
                if (c.Is(" 10"))
                    x.Add(v.ToFloat());
                else if (c.Is(" 20"))
                    y.Add(v.ToFloat());
                else if (c.Is(" 42"))
                    Bulge.Add(v.ToFloat());
            }
        }
    }
    // Bulges are filled up here only if a 72 came within the pairs read by this method; otherwise
    // the flag is still 0 and only the vertices are counted.
    Normalize();
    return 1;
}

int PolyForm::WriteForm(FILE* fp, int decimals)
{
    // The count is settled before anything is written, because group 93 must announce exactly the
    // vertices that follow. With the bulge flag set, a vertex without a bulge value is not
    // written: 5 vertices with 3 bulges give 3, unless Normalize has filled the bulges up first.
    INT_PTR n = Bounded(NumVertices, Smallest(x.GetSize(), y.GetSize()));
    if (HasBulge) n = Smallest(n, Bulge.GetSize());
    DxfOut out(fp);
    out.Int(" 72", HasBulge);
    out.Int(" 73", IsClosed);
    out.Int(" 93", static_cast<int>(n));
    for (INT_PTR i = 0; i < n; ++i) {
        out.Real(" 10", D(x[i]), decimals);
        out.Real(" 20", D(y[i]), decimals);
        if (HasBulge) out.Real(" 42", D(Bulge[i]), decimals);
    }
    return 1;
}

int PolyForm::Write(FILE* fp)
{
    return WriteForm(fp, 2);
}

int PolyForm::Write2000(FILE* fp)
{
    return WriteForm(fp, 6);
}

// ---- Edges ----------------------------------------------------------------------------------

bool Edge::NextEdgePair(FILE* fp, DxfLine& code, DxfLine& value)
{
    long pos;
    if (!DxfReadPair(fp, code, value, pos)) return false;
    // A 72 belongs to the following edge, so it goes back for ReadEdges, which needs it to choose
    // the class. The codes that end the path part also go back, and ReadEdges then stops at them
    // in its turn.
    if (EndsPathPart(code) || code.Is(" 72")) {
        DxfBack(fp, pos);
        return false;
    }
    return true;
}

// The base class has no groups of its own, so reading and writing leave the stream where it is and
// report success.
int Edge::Read(FILE*)
{
    return 1;
}

int Edge::Write(FILE*)
{
    return 1;
}

int Edge::Write2000(FILE*)
{
    return 1;
}

int Edge::GetEdgeType()
{
    // Outside the range 0 to 3 of the real edge classes, which makes CloneEdge answer null for a
    // bare base object.
    return 4;
}

Edge::~HATCH_EDGE_DATA() {}

namespace {

// The line, arc and ellipse edges: their groups in file order (the edge type first, written
// only: the path's reader has read it to choose the edge), reals with 2 decimals in R12 and 6
// in AC1015. The arc's and the ellipse's direction flag (73) is a byte, written last.
template <class E>
constexpr DxfGroup<E> EdgeType()
{
    return DxfGroup<E>::Int(" 72", &E::EdgeType, v3d_internal::kBothForms, false);
}
template <class E>
constexpr DxfGroup<E> EdgeReal(const char* code, float E::*m)
{
    return DxfGroup<E>::Real(code, m, 2, 6);
}

const DxfGroup<LineEdge> kLineEdgeGroups[] = {
    EdgeType<LineEdge>(),           EdgeReal(" 10", &LineEdge::x1), EdgeReal(" 20", &LineEdge::y1),
    EdgeReal(" 11", &LineEdge::x2), EdgeReal(" 21", &LineEdge::y2),
};
const DxfGroup<ArcEdge> kArcEdgeGroups[] = {
    EdgeType<ArcEdge>(),
    EdgeReal(" 10", &ArcEdge::x),
    EdgeReal(" 20", &ArcEdge::y),
    EdgeReal(" 40", &ArcEdge::Radius),
    EdgeReal(" 50", &ArcEdge::StartAngle),
    EdgeReal(" 51", &ArcEdge::EndAngle),
};
const DxfGroup<EllipseEdge> kEllipseEdgeGroups[] = {
    EdgeType<EllipseEdge>(),
    EdgeReal(" 10", &EllipseEdge::x),
    EdgeReal(" 20", &EllipseEdge::y),
    EdgeReal(" 11", &EllipseEdge::MajorX),
    EdgeReal(" 21", &EllipseEdge::MajorY),
    EdgeReal(" 40", &EllipseEdge::Ratio),
    EdgeReal(" 50", &EllipseEdge::StartAngle),
    EdgeReal(" 51", &EllipseEdge::EndAngle),
};

// Reads the edge's pairs up to the next edge or the end of its part of the path.
template <class E, size_t N>
int ReadEdge(E& e, FILE* fp, const DxfGroup<E> (&rows)[N], unsigned char* ccw = nullptr)
{
    DxfLine c, v;
    // A 73 is looked at only when no row of the table has taken the pair and the caller has passed
    // a direction flag. The line edge passes none, so a 73 there is ignored like any other group
    // without a row.
    while (e.NextEdgePair(fp, c, v))
        if (!v3d_internal::DxfReadGroup(e, rows, c, v) && ccw && c.Is(" 73"))
            *ccw = static_cast<unsigned char>(v.ToInt());
    return 1;
}

// The ac1015 flag goes to the table rows and selects between their two numbers of decimals. The
// direction flag has no row, so a class that has one must pass it in ccw both here and in
// ReadEdge.
template <class E, size_t N>
int WriteEdge(E& e, FILE* fp, const DxfGroup<E> (&rows)[N], bool ac1015,
              const unsigned char* ccw = nullptr)
{
    DxfOut out(fp);
    v3d_internal::DxfWriteGroups(out, e, rows, ac1015);
    if (ccw) out.Int(" 73", *ccw);
    return 1;
}

} // namespace

// Line edge.

LineEdge::HATCH_LINE_EDGEDATA()
{
    // EdgeType is set in the constructor and left alone by Ini, so the reset at the start of Read
    // cannot lose the code that the edge must write.
    EdgeType = 1;
    Ini();
}

LineEdge::~HATCH_LINE_EDGEDATA() {}

void LineEdge::Ini()
{
    x1 = y1 = x2 = y2 = 0;
}

int LineEdge::Read(FILE* fp)
{
    // Resetting first means that a coordinate whose group is absent from the file becomes 0
    // instead of keeping the value of an earlier read.
    Ini();
    return ReadEdge(*this, fp, kLineEdgeGroups);
}

int LineEdge::Write(FILE* fp)
{
    return WriteEdge(*this, fp, kLineEdgeGroups, false);
}

int LineEdge::Write2000(FILE* fp)
{
    return WriteEdge(*this, fp, kLineEdgeGroups, true);
}

// Circular arc edge.

ArcEdge::HATCH_ARC_EDGEDATA()
{
    EdgeType = 2;
    Ini();
}

ArcEdge::~HATCH_ARC_EDGEDATA() {}

void ArcEdge::Ini()
{
    x = y = 0;
    Radius = StartAngle = EndAngle = 0;
    // The direction stays 0 when the edge has no 73 group.
    IsCCW = 0;
}

int ArcEdge::Read(FILE* fp)
{
    Ini();
    return ReadEdge(*this, fp, kArcEdgeGroups, &IsCCW);
}

int ArcEdge::Write(FILE* fp)
{
    return WriteEdge(*this, fp, kArcEdgeGroups, false, &IsCCW);
}

int ArcEdge::Write2000(FILE* fp)
{
    return WriteEdge(*this, fp, kArcEdgeGroups, true, &IsCCW);
}

// Elliptic arc edge.

EllipseEdge::HATCH_ELLIPSE_EDGEDATA()
{
    EdgeType = 3;
    Ini();
}

EllipseEdge::~HATCH_ELLIPSE_EDGEDATA() {}

void EllipseEdge::Ini()
{
    x = y = 0;
    MajorX = MajorY = 0;
    Ratio = StartAngle = EndAngle = 0;
    IsCCW = 0;
}

int EllipseEdge::Read(FILE* fp)
{
    Ini();
    return ReadEdge(*this, fp, kEllipseEdgeGroups, &IsCCW);
}

int EllipseEdge::Write(FILE* fp)
{
    return WriteEdge(*this, fp, kEllipseEdgeGroups, false, &IsCCW);
}

int EllipseEdge::Write2000(FILE* fp)
{
    return WriteEdge(*this, fp, kEllipseEdgeGroups, true, &IsCCW);
}

// Spline edge.

SplineEdge::HATCH_SPLINE_EDGEDATA()
{
    EdgeType = 4;
    Ini();
}

SplineEdge::~HATCH_SPLINE_EDGEDATA() {}

// The reset state is not empty: it is an edge of degree 1 with two control points at the origin.
// Read keeps these points when the file gives no 96 group.
void SplineEdge::Ini()
{
    Degree = 1;
    Rational = Periodic = 0;
    NumKnots = 1;
    NumCtrlPoints = 2;
    Knots.RemoveAll();
    Knots.SetSize(NumCtrlPoints);
    CtrlX.RemoveAll();
    CtrlX.SetSize(NumCtrlPoints);
    CtrlY.RemoveAll();
    CtrlY.SetSize(NumCtrlPoints);
}

// Knots and control points are taken as they come, at most as many as 95 and 96 announce; the
// counts become the numbers read. Without a 95 (96) group the knots (control points) keep their
// reset values.
int SplineEdge::Read(FILE* fp)
{
    Ini();
    DxfLine c, v;
    // -1 means that the count group has not been seen, which differs from an announced 0: the
    // first keeps the reset values, the second empties the arrays.
    int knotsAnnounced = -1, ctrlAnnounced = -1;
    // The values are collected apart from the members, so that the reset values survive until it
    // is known whether a count was announced.
    CArray<float, float> knots, cx, cy;
    while (NextEdgePair(fp, c, v)) {
        if (c.Is(" 94")) {
            Degree = v.ToInt();
        } else if (c.Is(" 73")) {
            Rational = v.ToFloat();
        } else if (c.Is(" 74")) {
            Periodic = v.ToFloat();
        } else if (c.Is(" 95")) {
            // A negative count is treated as 0, so it cannot be mistaken for the -1 that marks an
            // absent group.
            knotsAnnounced = v.ToInt() < 0 ? 0 : v.ToInt();
        } else if (c.Is(" 96")) {
            ctrlAnnounced = v.ToInt() < 0 ? 0 : v.ToInt();
        } else if (c.Is(" 40")) {
            // A knot that comes before the 95 group is dropped, and so is each one beyond the
            // announced number. If 95 says 6, then 8 values give 6 knots and 4 values give 4.
            if (knotsAnnounced >= 0 && knots.GetSize() < knotsAnnounced) knots.Add(v.ToFloat());
        } else if (c.Is(" 10")) {
            if (ctrlAnnounced >= 0 && cx.GetSize() < ctrlAnnounced) cx.Add(v.ToFloat());
        } else if (c.Is(" 20")) {
            if (ctrlAnnounced >= 0 && cy.GetSize() < ctrlAnnounced) cy.Add(v.ToFloat());
        }
    }
    if (knotsAnnounced >= 0) {
        Knots.Copy(knots);
        NumKnots = static_cast<int>(knots.GetSize());
    }
    if (ctrlAnnounced >= 0) {
        // A control point needs both coordinates, so both arrays are cut to the shorter one: 5 x
        // values and 4 y values leave 4 points.
        const INT_PTR n = Smallest(cx.GetSize(), cy.GetSize());
        cx.SetSize(n);
        cy.SetSize(n);
        CtrlX.Copy(cx);
        CtrlY.Copy(cy);
        NumCtrlPoints = static_cast<int>(n);
    }
    return 1;
}

int SplineEdge::WriteForm(FILE* fp, int decimals)
{
    // Both counts are settled before the first group goes out, since 95 and 96 stand ahead of all
    // the values they announce. Changing a count without filling its array therefore cannot
    // produce an announcement without values.
    const INT_PTR nk = Bounded(NumKnots, Knots.GetSize());
    const INT_PTR nc = Bounded(NumCtrlPoints, Smallest(CtrlX.GetSize(), CtrlY.GetSize()));
    DxfOut out(fp);
    out.Int(" 72", EdgeType);
    out.Int(" 94", Degree);
    // Both flags are kept as floats but written as integers; the cast drops any fraction.
    out.Int(" 73", static_cast<int>(Rational));
    out.Int(" 74", static_cast<int>(Periodic));
    out.Int(" 95", static_cast<int>(nk));
    out.Int(" 96", static_cast<int>(nc));
    for (INT_PTR i = 0; i < nk; ++i) out.Real(" 40", D(Knots[i]), decimals);
    for (INT_PTR i = 0; i < nc; ++i) {
        out.Real(" 10", D(CtrlX[i]), decimals);
        out.Real(" 20", D(CtrlY[i]), decimals);
    }
    return 1;
}

int SplineEdge::Write(FILE* fp)
{
    return WriteForm(fp, 2);
}

int SplineEdge::Write2000(FILE* fp)
{
    return WriteForm(fp, 6);
}

// ---- Boundary path --------------------------------------------------------------------------

Path::HATCH_BOUNDARY_DATA() : Edges(10)
{
    // The polyline resets itself in its own constructor and the containers start empty, so only
    // the path's plain numbers are set here.
    PathFlags = NumEdges = NumSources = 0;
}

Path::~HATCH_BOUNDARY_DATA()
{
    DeleteEdges();
}

// Deletes the edge objects as well as the list entries. NumEdges is not touched, so a caller that
// goes on using the path must set it, as Ini and the assignment do.
void Path::DeleteEdges()
{
    POSITION pos = Edges.GetHeadPosition();
    while (pos) delete static_cast<Edge*>(Edges.GetNext(pos));
    Edges.RemoveAll();
}

void Path::Ini()
{
    PathFlags = 0;
    NumEdges = 0;
    NumSources = 0;
    SourceHandles.RemoveAll();
    DeleteEdges();
    Polyline.Ini();
}

void Path::operator=(const HATCH_BOUNDARY_DATA& src)
{
    // Without this test a self-assignment would delete the very edges that are about to be copied.
    if (this == &src) return;
    DeleteEdges();
    PathFlags = src.PathFlags;
    NumEdges = src.NumEdges;
    NumSources = src.NumSources;
    SourceHandles.Copy(src.SourceHandles);
    Polyline = src.Polyline;
    POSITION pos = src.Edges.GetHeadPosition();
    while (pos) {
        // Each edge is cloned, never shared, because both paths delete their own edges. An edge
        // for which CloneEdge answers null is left out.
        Edge* e = CloneEdge(static_cast<Edge*>(src.Edges.GetNext(pos)));
        if (e) DxfAppendOwned(Edges, e);
    }
}

// Starts just after the 93 pair. The announced number of edges is not used; edges are read until a
// group ends the path part.
void Path::ReadEdges(FILE* fp)
{
    DxfLine c, v;
    long pos;
    while (DxfReadPair(fp, c, v, pos)) {
        if (EndsPathPart(c)) {
            DxfBack(fp, pos);
            return;
        }
        if (c.Is(" 72")) {
            // For an unknown edge type no object is made, and this loop then passes over the
            // edge's pairs one by one until the next 72 or the end of the part.
            std::unique_ptr<Edge> e(NewEdgeFor72(v.ToInt()));
            if (e) {
                // The edge stops before the next 72 or the end of the part, so this loop always
                // continues at a pair it can judge itself.
                e->Read(fp);
                DxfAppendOwned(Edges, e.release());
            }
        }
    }
}

// Takes every 330 that directly follows the 97 pair, whatever number 97 announced. The first other
// group is put back, since it belongs to the next path or to the hatch itself.
void Path::ReadSources(FILE* fp)
{
    DxfLine c, v;
    long pos;
    while (DxfReadPair(fp, c, v, pos)) {
        if (!c.Is("330")) {
            DxfBack(fp, pos);
            return;
        }
        SourceHandles.Add(atol(v.c_str()));
    }
}

int Path::Read(FILE* fp)
{
    Ini();
    DxfLine c, v;
    long pos;
    bool haveFlags = false;
    while (DxfReadPair(fp, c, v, pos)) {
        // The first 92 belongs to this path and is taken below; only a second one marks the next
        // path. Whatever ends the loop here is put back for the caller.
        if (c.Is("  0") || c.Is(" 75") || (haveFlags && c.Is(" 92"))) {
            DxfBack(fp, pos);
            break;
        }
        if (c.Is(" 92")) {
            PathFlags = v.ToInt();
            haveFlags = true;
        } else if (c.Is(" 72")) {
            // A 72 met at this level means the polyline form. Polyline.Read then also takes the 93
            // with the vertex count, which is why a 93 met by this loop can only be the edge count
            // of an edge path. The form is thus recognised by the order of the groups and not by
            // PathFlags.
            const int hasBulge = v.ToInt();
            Polyline.Read(fp);
            Polyline.HasBulge = hasBulge;
            // Needed a second time, because Polyline.Read ran without the flag just restored. With
            // 72 set to 1, 4 vertices and 2 bulges, this call adds the two missing bulges as 0.
            Polyline.Normalize();
        } else if (c.Is(" 93")) {
            ReadEdges(fp);
        } else if (c.Is(" 97")) {
            ReadSources(fp);
            break; // the source handles end the path
        }
    }
    // The counts come from what was kept, not from 93 and 97: if 5 edges are announced and one has
    // an unknown type, NumEdges becomes 4. For a polyline path it is 0.
    NumEdges = static_cast<int>(Edges.GetCount());
    NumSources = static_cast<int>(SourceHandles.GetSize());
    return 1;
}

int Path::WriteForm(FILE* fp, bool ac1015)
{
    DxfPrintf(fp, " 92\n%d\n", PathFlags);
    // Bit 2 alone decides which form is written, even if the path holds both: flags 3 write the
    // polyline, flags 1 write the edges.
    if (PathFlags & 2) {
        if (ac1015)
            Polyline.Write2000(fp);
        else
            Polyline.Write(fp);
    } else {
        // The length of the list is announced instead of NumEdges, so the number always matches
        // the loop below.
        DxfPrintf(fp, " 93\n%d\n", static_cast<int>(Edges.GetCount()));
        POSITION pos = Edges.GetHeadPosition();
        while (pos) {
            Edge* e = static_cast<Edge*>(Edges.GetNext(pos));
            if (ac1015)
                e->Write2000(fp);
            else
                e->Write(fp);
        }
    }
    const INT_PTR n = Bounded(NumSources, SourceHandles.GetSize());
    DxfOut out(fp);
    out.Int(" 97", static_cast<int>(n));
    for (INT_PTR i = 0; i < n; ++i) out.Int("330", SourceHandles[i]);
    return 1;
}

int Path::Write(FILE* fp)
{
    return WriteForm(fp, false);
}

int Path::Write2000(FILE* fp)
{
    return WriteForm(fp, true);
}

// ---- Building a path ------------------------------------------------------------------------

int ACAD_HATCH::setBoundary(int flags, CArray<float, float>& xs, CArray<float, float>& ys,
                            CArray<float, float>& bulges)
{
    // The lengths are compared before anything is changed, so a refused call leaves the path as it
    // was.
    if (ys.GetSize() != xs.GetSize() || bulges.GetSize() != xs.GetSize()) return 0;
    // The flags are stored as given. WriteForm writes this polyline only when they contain bit 2,
    // so the caller has to include it. Edges and source handles stay in the path.
    Boundary.PathFlags = flags;
    PolyForm& p = Boundary.Polyline;
    p.HasBulge = 1;
    p.IsClosed = 1;
    p.NumVertices = static_cast<int>(xs.GetSize());
    p.x.Copy(xs);
    p.y.Copy(ys);
    p.Bulge.Copy(bulges);
    return 1;
}

int ACAD_HATCH::setBoundary(int flags, int* index, int n, CPtrList* entities)
{
    // With n at 0 no loop below touches index, no line is found and the method answers 0, so
    // missing arguments need no further tests.
    if (index == nullptr || entities == nullptr || n < 0) n = 0;

    // The listed entities by their position in the index array (null when not a line).
    CArray<ACAD_LINE*, ACAD_LINE*> listed;
    // Relies on SetSize clearing new elements: an entry that is never filled stays null and is
    // skipped later.
    listed.SetSize(n);
    {
        int number = 0;
        POSITION pos = entities ? entities->GetHeadPosition() : nullptr;
        while (pos) {
            ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(entities->GetNext(pos));
            ++number;
            // The whole index array is searched for each entity, so the numbers may stand in any
            // order. For index {3, 1}, listed[0] becomes the third entity and listed[1] the first,
            // provided both are lines.
            for (int j = 0; j < n; ++j)
                if (index[j] == number && e && e->GetType() == ACAD_LINE_TYPE)
                    listed[j] = static_cast<ACAD_LINE*>(e);
        }
    }

    // Meeting points of every listed line with every other, after what the form holds.
    const PolyForm& form = Boundary.Polyline;
    // All work is done on copies, so the early returns below leave the stored path unchanged.
    CArray<float, float> px, py, pb;
    px.Copy(form.x);
    py.Copy(form.y);
    pb.Copy(form.Bulge);
    bool anyLine = false;
    {
        int number = 0;
        POSITION pos = entities ? entities->GetHeadPosition() : nullptr;
        while (pos) {
            // Called only to move on in the list; the line itself comes from listed. Walking the
            // entities again makes the points come in entity order and not in the order of the
            // index array.
            entities->GetNext(pos);
            ++number;
            for (int j = 0; j < n; ++j) {
                if (index[j] != number || listed[j] == nullptr) continue;
                anyLine = true;
                const ACAD_LINE* a = listed[j];
                for (int j2 = 0; j2 < n; ++j2) {
                    if (j2 == j || listed[j2] == nullptr) continue;
                    const ACAD_LINE* b = listed[j2];
                    float mx = 0, my = 0;
                    if (line_point_inter(a->x1, a->y1, a->x2, a->y2, b->x1, b->y1, b->x2, b->y2,
                                         &mx, &my)) {
                        // Every pair of lines is tried in both orders, so a meeting point normally
                        // arrives twice. The next step removes the repeats.
                        px.Add(mx);
                        py.Add(my);
                        pb.Add(0.0f);
                    }
                }
            }
        }
    }
    if (!anyLine) return 0;

    // Drop repeated points.
    for (INT_PTR i = 0; i < px.GetSize(); ++i) {
        // The first of several equal points stays. After a removal k is not advanced, because the
        // next point has moved into its place. The tolerance of 1e-6 is absolute and applies to x
        // and y separately.
        for (INT_PTR k = i + 1; k < px.GetSize();) {
            if (fabsf(px[k] - px[i]) < 1e-6f && fabsf(py[k] - py[i]) < 1e-6f) {
                px.RemoveAt(k);
                py.RemoveAt(k);
            } else {
                ++k;
            }
        }
    }
    const INT_PTR count = Smallest(px.GetSize(), py.GetSize());
    if (count < 4) return 0;

    // Corners: A the last point not below and not left of its predecessor A, B likewise not
    // above and not right; C and D the first and last of the others, C the left one.
    INT_PTR a = 0, b = 0;
    // For the points (0,0), (4,0), (4,3), (0,3), a moves from 0 to 1 and then to 2, while b stays
    // at 0. The others are 1 and 3; since x = 4 is greater than x = 0 they are exchanged, giving c
    // = 3 and d = 1. The corners become (4,3), (0,3), (0,0), (4,0).
    for (INT_PTR i = 1; i < count; ++i) {
        if (px[i] >= px[a] && py[i] >= py[a]) a = i;
        if (px[i] <= px[b] && py[i] <= py[b]) b = i;
    }
    INT_PTR c = -1, d = -1;
    for (INT_PTR i = 0; i < count; ++i) {
        if (i == a || i == b) continue;
        if (c < 0) c = i;
        d = i;
    }
    if (px[c] > px[d]) {
        const INT_PTR t = c;
        c = d;
        d = t;
    }
    // The corners are gathered before they are stored, because writing the first places of px and
    // py could overwrite a corner that is still to be read.
    const float cx[4] = {px[a], px[c], px[b], px[d]};
    const float cy[4] = {py[a], py[c], py[b], py[d]};
    for (int i = 0; i < 4; ++i) {
        px[i] = cx[i];
        py[i] = cy[i];
    }

    // The path is changed only from here on, after every test that can answer 0.
    Boundary.PathFlags = flags;
    PolyForm& p = Boundary.Polyline;
    // With the flag at 0 all sides are straight, and WriteForm neither writes the bulge array nor
    // lets its length limit the vertices.
    p.HasBulge = 0;
    p.IsClosed = 1;
    p.NumVertices = static_cast<int>(n < count ? n : count);
    p.x.Copy(px);
    p.y.Copy(py);
    p.Bulge.Copy(pb);
    return 1;
}
