#include "geometry/GeoCDT.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "geometry/GeoExactDelaunay.h"
#include "geometry/GeoIndex.h"

namespace {

// Appends a record made by new to a list that owns its records; the record is deleted when
// the list cannot grow, so that running out of memory loses nothing.
template <class T>
T* push_owned(std::vector<T*>& list, T* record)
{
    std::unique_ptr<T> owner(record);
    list.push_back(record);
    return owner.release();
}

uint64_t pair_key(int a, int b)
{
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b)),
                   hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

// Mesh vertices by grid cell over a fixed box, for the diametral-circle searches.
class PointGrid {
public:
    PointGrid(double x0, double y0, double x1, double y1, int n)
    {
        m_x0 = x0 - GEO_INDEX_MARGIN;
        m_y0 = y0 - GEO_INDEX_MARGIN;
        const double w = std::max(x1 - x0 + 2 * GEO_INDEX_MARGIN, GEO_TOLERANCE);
        const double h = std::max(y1 - y0 + 2 * GEO_INDEX_MARGIN, GEO_TOLERANCE);
        const double cells = std::max(1, std::min(n, 1 << 20));
        m_gx = geo_checked_int(std::sqrt(cells * w / h), 1, 1 << 12);
        m_gy = geo_checked_int(cells / m_gx, 1, 1 << 12);
        m_cw = w / m_gx;
        m_ch = h / m_gy;
        m_cells.assign(static_cast<size_t>(m_gx) * m_gy, {});
    }
    void Add(int i, double x, double y) { m_cells[Cell(Col(x), Row(y))].push_back(i); }
    // Calls f(i) for every point whose cell meets the box; stops when f answers true.
    template <class F>
    bool Any(double x0, double y0, double x1, double y1, F f) const
    {
        for (int j = Row(y0); j <= Row(y1); ++j)
            for (int i = Col(x0); i <= Col(x1); ++i)
                for (int k : m_cells[Cell(i, j)])
                    if (f(k)) return true;
        return false;
    }

private:
    size_t Cell(int i, int j) const { return static_cast<size_t>(j) * m_gx + i; }
    int Col(double x) const { return Clamp((x - m_x0) / m_cw, m_gx); }
    int Row(double y) const { return Clamp((y - m_y0) / m_ch, m_gy); }
    static int Clamp(double v, int n) { return geo_checked_int(v, 0, n - 1); }
    double m_x0, m_y0, m_cw, m_ch;
    int m_gx, m_gy;
    std::vector<std::vector<int>> m_cells;
};

// A ring of input vertices with the indices it was built from (equal points left out).
struct IndexedRing {
    std::vector<int> index;
    std::vector<char> split; // side (k, k + 1) already split at its midpoint
    GeoRingIndex ring;
};

} // namespace

struct CGeoCDT::sIndex {
    GeoChainTable byPair;  // mesh edge list slots by the pair of vertices they join
    size_t meshInputs = 0; // the mesh vertex list starts with this many input records
    bool edgesValid = false;
    // The edges of the last triangulation are not in the mesh edge list yet: Form_Edge_List
    // adds them before anything reads or changes that list (or the triangle list).
    bool edgesPending = false;
    std::unordered_set<const sEdge*> input;             // records the input edge list owns
    std::vector<std::pair<int32_t, int32_t>> inputEnds; // input edges as given

    IndexedRing boundary;
    std::vector<IndexedRing> holes;

    // The triangulation in progress.
    std::vector<double> xs, ys;
    std::unique_ptr<v3d_internal::GeoExactDelaunay> mesh;
    std::vector<int> order;
    std::vector<std::array<int32_t, 3>> tris;
    // For the triangle list the last triangulation made: the triangle across each side
    // (corner k to k + 1), or -1; empty when the list has changed since.
    std::vector<std::array<int32_t, 3>> across;

    // Released triangle and edge records, made again from here before anything is allocated.
    std::vector<CGeoCDT::sTri*> spareTris;
    std::vector<CGeoCDT::sEdge*> spareEdges;
    ~sIndex()
    {
        for (CGeoCDT::sTri* t : spareTris) delete t;
        for (CGeoCDT::sEdge* e : spareEdges) delete e;
    }
    CGeoCDT::sTri* MakeTri(int a, int b, int c)
    {
        if (spareTris.empty()) return new CGeoCDT::sTri{{a, b, c}, {0, 0, 0}};
        CGeoCDT::sTri* t = spareTris.back();
        spareTris.pop_back();
        *t = CGeoCDT::sTri{{a, b, c}, {0, 0, 0}};
        return t;
    }
    void ReleaseTris(std::vector<CGeoCDT::sTri*>& list)
    {
        spareTris.insert(spareTris.end(), list.begin(), list.end());
        list.clear();
    }
    CGeoCDT::sEdge* MakeEdge(const CGeoCDT::sEdge& from)
    {
        if (spareEdges.empty()) return new CGeoCDT::sEdge(from);
        CGeoCDT::sEdge* e = spareEdges.back();
        spareEdges.pop_back();
        *e = from;
        return e;
    }

    // The points a refinement pass inserted, and their mesh vertex indices.
    std::unique_ptr<GeoPointSet> placed;
    std::vector<int> placedIndex;
};

static const double kMinAngle = 0.5235987755983; // 30 degrees
static const double kLargestCoordinate = 1e60;

CGeoCDT::CGeoCDT()
    : m_MaxX(-DBL_MAX), m_MinX(DBL_MAX), m_MaxY(-DBL_MAX), m_MinY(DBL_MAX), m_pIndex(new sIndex)
{}

CGeoCDT::~CGeoCDT()
{
    ReleaseGenerated();
    for (sVertex* v : m_InputVertices) delete v;
    for (sEdge* e : m_InputEdges) delete e;
    delete m_pIndex;
}

int CGeoCDT::Add_Vertex(double x, double y)
try {
    push_owned(m_InputVertices, new sVertex{x, y, 0});
    return static_cast<int>(m_InputVertices.size()) - 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Add_Vertex");
    return -1;
}

int CGeoCDT::Add_Edge(int a, int b)
try {
    push_owned(m_InputEdges, new sEdge{a, b, 0, -1, -1});
    return static_cast<int>(m_InputEdges.size()) - 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Add_Edge");
    return -1;
}

void CGeoCDT::Input_Boundary(int n, const int* indices)
try {
    for (int i = 0; i < n; ++i) m_Boundary.push_back(indices[i]);
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Input_Boundary");
}

int CGeoCDT::Add_Hole(int n, const int* indices)
try {
    m_Holes.emplace_back(indices, indices + std::max(n, 0));
    return static_cast<int>(m_Holes.size());
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Add_Hole");
    return 0;
}

int CGeoCDT::Insert_Constrain_Edge()
{
    return 1;
}

int CGeoCDT::NumOfTriangels() const
{
    return static_cast<int>(m_Triangles.size());
}

void CGeoCDT::Get_Triangles_Vertex(int t, double& x0, double& y0, double& x1, double& y1,
                                   double& x2, double& y2) const
{
    const sTri* tri = m_Triangles[t];
    x0 = m_MeshVertices[tri->v[0]]->x;
    y0 = m_MeshVertices[tri->v[0]]->y;
    x1 = m_MeshVertices[tri->v[1]]->x;
    y1 = m_MeshVertices[tri->v[1]]->y;
    x2 = m_MeshVertices[tri->v[2]]->x;
    y2 = m_MeshVertices[tri->v[2]]->y;
}

void CGeoCDT::Get_Mesh_Vertex(int i, double& x, double& y) const
{
    x = m_MeshVertices[i]->x;
    y = m_MeshVertices[i]->y;
}

int CGeoCDT::Generate()
{
    return Prepare() && Split_Edge() && Form_Delaunay_P() && Refine_Delaunay_T() ? 1 : 0;
}

// ---- Records -------------------------------------------------------------------------------

CGeoCDT::sVertex* CGeoCDT::Insert_NewVertex(double x, double y)
{
    return push_owned(m_MeshVertices, new sVertex{x, y, 1});
}

CGeoCDT::sEdge* CGeoCDT::Insert_NewEdge(int a, int b)
{
    sEdge* e = push_owned(m_MeshEdges, m_pIndex->MakeEdge(sEdge{a, b, 1, -1, -1}));
    if (m_pIndex->edgesValid)
        m_pIndex->byPair.Insert(pair_key(a, b), static_cast<int>(m_MeshEdges.size()) - 1);
    return e;
}

// Rebuilds the edge index after the mesh edge list was changed directly. Deleted edges leave
// empty slots in the list (no operation reads the list by position), so that the slots of the
// others stay as the index holds them.
void CGeoCDT::SyncEdges()
{
    sIndex& ix = *m_pIndex;
    if (ix.edgesValid) return;
    ix.byPair.Clear(m_MeshEdges.size());
    for (size_t k = 0; k < m_MeshEdges.size(); ++k)
        if (const sEdge* e = m_MeshEdges[k])
            ix.byPair.Insert(pair_key(e->v1, e->v2), static_cast<int>(k));
    ix.edgesValid = true;
}

CGeoCDT::sEdge* CGeoCDT::FindeEdge(std::vector<sEdge*>& list, int a, int b)
{
    if (&list == &m_MeshEdges) {
        if (!m_pIndex->edgesValid) SyncEdges();
        const int k = m_pIndex->byPair.First(pair_key(a, b));
        return k < 0 ? nullptr : m_MeshEdges[k];
    }
    for (sEdge* e : list)
        if (e && ((e->v1 == a && e->v2 == b) || (e->v1 == b && e->v2 == a))) return e;
    return nullptr;
}

// The edge at slot k keeps its place and becomes (first end, m); its copy (m, second end) goes
// to the end of the mesh edges.
void CGeoCDT::SplitEdgeRecord(int k, int m)
{
    sIndex& ix = *m_pIndex;
    if (!ix.edgesValid) SyncEdges();
    sEdge* e = m_MeshEdges[k];
    const int p = e->v1, q = e->v2;
    ix.byPair.Remove(pair_key(p, q), k);
    e->v2 = m;
    e->t1 = e->t2 = -1;
    ix.byPair.Insert(pair_key(p, m), k);
    sEdge* half = push_owned(m_MeshEdges, ix.MakeEdge(*e));
    half->v1 = m;
    half->v2 = q;
    ix.byPair.Insert(pair_key(m, q), static_cast<int>(m_MeshEdges.size()) - 1);
}

void CGeoCDT::DeleteEdge(int a, int b)
{
    sIndex& ix = *m_pIndex;
    if (!ix.edgesValid) SyncEdges();
    const uint64_t key = pair_key(a, b);
    for (int k = ix.byPair.First(key); k >= 0; k = ix.byPair.Next(k)) {
        sEdge* e = m_MeshEdges[k];
        m_MeshEdges[k] = nullptr;
        // An input edge stays owned by the input list.
        if (!ix.input.count(e)) ix.spareEdges.push_back(e);
    }
    ix.byPair.Drop(key);
}

CGeoCDT::sTri* CGeoCDT::Add_Triangle(int a, int b, int c)
{
    SyncEdges();
    const int index = static_cast<int>(m_Triangles.size());
    sTri* t = new sTri{{a, b, c}, {0, 0, 0}};
    const int corners[3][2] = {{a, b}, {b, c}, {c, a}};
    for (sEdge* e : m_MeshEdges) {
        if (!e) continue;
        for (const auto& s : corners) {
            if (!((e->v1 == s[0] && e->v2 == s[1]) || (e->v1 == s[1] && e->v2 == s[0]))) continue;
            if (e->t1 == -1) {
                e->t1 = index;
            } else if (e->t2 == -1) {
                e->t2 = index;
            } else if (e->t1 != index && e->t2 != index) {
                delete t;
                return nullptr;
            }
            break;
        }
    }
    return push_owned(m_Triangles, t);
}

int CGeoCDT::IsPtVisible(std::vector<sEdge*>& list, int j, int k)
{
    const CGeoEdge2D seg(CGeoVertex(m_MeshVertices[j]->x, m_MeshVertices[j]->y, 0.0),
                         CGeoVertex(m_MeshVertices[k]->x, m_MeshVertices[k]->y, 0.0));
    for (sEdge* e : list) {
        if (!e) continue;
        const CGeoEdge2D other(CGeoVertex(m_MeshVertices[e->v1]->x, m_MeshVertices[e->v1]->y, 0.0),
                               CGeoVertex(m_MeshVertices[e->v2]->x, m_MeshVertices[e->v2]->y, 0.0));
        if (seg.IsIntersectProp(other)) return 0;
    }
    return 1;
}

int CGeoCDT::IsTriCircumcircleEmpty(sTri* t)
{
    const sVertex* p[3] = {m_MeshVertices[t->v[0]], m_MeshVertices[t->v[1]],
                           m_MeshVertices[t->v[2]]};
    double r, cx, cy;
    if (!CGeoVertex::Get_3P_Circle(p[0]->x, p[0]->y, p[1]->x, p[1]->y, p[2]->x, p[2]->y, r, cx, cy))
        return 0;
    for (int i = 0; i < static_cast<int>(m_MeshVertices.size()); ++i) {
        if (i == t->v[0] || i == t->v[1] || i == t->v[2]) continue;
        if (!CGeoVertex::IsPtInCircle(m_MeshVertices[i]->x, m_MeshVertices[i]->y, cx, cy, r))
            continue;
        if (IsPtVisible(m_MeshEdges, i, t->v[0]) && IsPtVisible(m_MeshEdges, i, t->v[1]) &&
            IsPtVisible(m_MeshEdges, i, t->v[2]))
            return 0;
    }
    return 1;
}

void CGeoCDT::Remove_Vertex(int) {}
void CGeoCDT::Remove_Edge(int) {}

// ---- Steps ---------------------------------------------------------------------------------

// Releases what an earlier generation made, so that the mesh lists start from the input again.
void CGeoCDT::ReleaseGenerated()
{
    for (sTri* t : m_Triangles) delete t;
    m_Triangles.clear();
    // The mesh vertices are the input records, then those the generator made.
    for (size_t k = m_pIndex->meshInputs; k < m_MeshVertices.size(); ++k) delete m_MeshVertices[k];
    m_pIndex->meshInputs = 0;
    m_MeshVertices.clear();
    const std::unordered_set<sEdge*> inE(m_InputEdges.begin(), m_InputEdges.end());
    for (sEdge* e : m_MeshEdges)
        if (e && !inE.count(e)) delete e;
    m_MeshEdges.clear();
    m_pIndex->edgesValid = false;
    m_pIndex->edgesPending = false;
    m_pIndex->across.clear();
}

static void build_ring(const std::vector<CGeoCDT::sVertex*>& verts, const std::vector<int32_t>& idx,
                       IndexedRing& out, CGeoPolygon* polygon)
{
    out.index.clear();
    std::vector<CGeoVertex> pts;
    double extent = 0.0;
    for (int32_t i : idx)
        extent = std::max({extent, std::fabs(verts[i]->x - verts[idx[0]]->x),
                           std::fabs(verts[i]->y - verts[idx[0]]->y)});
    GeoPointSet taken(extent / std::sqrt(std::max<double>(1.0, static_cast<double>(idx.size()))));
    for (int32_t i : idx) {
        const CGeoVertex p(verts[i]->x, verts[i]->y, 0.0);
        if (taken.FindOrAdd(p)) continue;
        out.index.push_back(i);
        pts.push_back(p);
        if (polygon) push_owned(polygon->m_Vertices, new CGeoVertex(p));
    }
    out.split.assign(pts.size(), 0);
    out.ring.Build(pts);
}

int CGeoCDT::Prepare()
try {
    ReleaseGenerated();
    m_MeshVertices = m_InputVertices;
    m_pIndex->meshInputs = m_InputVertices.size();
    // Splitting rewrites the input edges: a later generation starts from them as given.
    std::vector<std::pair<int32_t, int32_t>>& ends = m_pIndex->inputEnds;
    for (size_t k = 0; k < m_InputEdges.size(); ++k) {
        sEdge* e = m_InputEdges[k];
        if (k < ends.size()) {
            e->v1 = ends[k].first;
            e->v2 = ends[k].second;
        } else {
            ends.push_back({e->v1, e->v2});
        }
        e->t1 = e->t2 = -1;
    }
    m_MeshEdges = m_InputEdges;
    m_pIndex->input.clear();
    m_pIndex->input.insert(m_InputEdges.begin(), m_InputEdges.end());
    if (m_MeshVertices.size() < 3) return 0;
    for (size_t i = 0; i < m_MeshVertices.size(); ++i) {
        const sVertex* v = m_MeshVertices[i];
        // Beyond this size the exact circle test's terms would overflow.
        if (!(std::fabs(v->x) <= kLargestCoordinate && std::fabs(v->y) <= kLargestCoordinate)) {
            tell_error1(203, "网格顶点 %d 的坐标 (%g, %g) 不是有限数或超出范围, 无法剖分 !",
                        static_cast<int>(i), v->x, v->y);
            return 0;
        }
    }
    // The boundary polygon as AddVertex would build it: a point equal to one already taken
    // is skipped.
    m_BoundaryPolygon.Clear();
    build_ring(m_MeshVertices, m_Boundary, m_pIndex->boundary, &m_BoundaryPolygon);
    m_pIndex->holes.assign(m_Holes.size(), IndexedRing());
    for (size_t h = 0; h < m_Holes.size(); ++h)
        build_ring(m_MeshVertices, m_Holes[h], m_pIndex->holes[h], nullptr);

    m_MaxX = m_MinX = m_MeshVertices[0]->x;
    m_MaxY = m_MinY = m_MeshVertices[0]->y;
    for (const sVertex* v : m_MeshVertices) {
        m_MaxX = std::max(m_MaxX, v->x);
        m_MinX = std::min(m_MinX, v->x);
        m_MaxY = std::max(m_MaxY, v->y);
        m_MinY = std::min(m_MinY, v->y);
    }
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Prepare");
    return 0;
}

int CGeoCDT::Split_Edge()
try {
    Form_Edge_List();
    const size_t count = m_MeshEdges.size();
    if (count == 0) return 1; // nothing to split
    PointGrid grid(m_MinX, m_MinY, m_MaxX, m_MaxY, static_cast<int>(m_MeshVertices.size() + count));
    for (size_t i = 0; i < m_MeshVertices.size(); ++i)
        grid.Add(static_cast<int>(i), m_MeshVertices[i]->x, m_MeshVertices[i]->y);
    std::vector<sEdge*> halves;
    for (size_t k = count; k-- > 0;) {
        sEdge* e = m_MeshEdges[k];
        if (!e) continue;
        const int a = e->v1, b = e->v2;
        const sVertex *va = m_MeshVertices[a], *vb = m_MeshVertices[b];
        const double mx = (va->x + vb->x) * 0.5, my = (va->y + vb->y) * 0.5;
        const double r =
            CGeoVertex(va->x, va->y, 0.0).Distance(CGeoVertex(vb->x, vb->y, 0.0)) * 0.5;
        const double reach = r + GEO_INDEX_MARGIN;
        const bool encroached =
            grid.Any(mx - reach, my - reach, mx + reach, my + reach, [&](int j) {
                return j != a && j != b &&
                       CGeoVertex::IsPtInCircle(m_MeshVertices[j]->x, m_MeshVertices[j]->y, mx, my,
                                                r);
            });
        if (!encroached) continue;
        Insert_NewVertex(mx, my);
        const int mid = static_cast<int>(m_MeshVertices.size()) - 1;
        grid.Add(mid, mx, my);
        sEdge* half = push_owned(halves, new sEdge(*e));
        e->v2 = mid;
        e->t1 = e->t2 = -1;
        half->v1 = mid;
        half->v2 = b;
        half->t1 = half->t2 = -1;
    }
    try {
        m_MeshEdges.insert(m_MeshEdges.end(), halves.begin(), halves.end());
    } catch (const std::bad_alloc&) {
        for (sEdge* h : halves) delete h;
        throw;
    }
    m_pIndex->edgesValid = false;
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Split_Edge");
    return 0;
}

int CGeoCDT::Insert_Pt_IntoMesh(int i)
{
    m_pIndex->mesh->Insert(i);
    return 1;
}

int CGeoCDT::Form_Delaunay_P()
try {
    Form_Edge_List();
    m_pIndex->ReleaseTris(m_Triangles);
    const int n = static_cast<int>(m_MeshVertices.size());
    if (n < 3) return 0;
    // Vertices inserted since Prepare widen the box, so that the first triangle holds them all.
    for (const sVertex* v : m_MeshVertices) {
        m_MaxX = std::max(m_MaxX, v->x);
        m_MinX = std::min(m_MinX, v->x);
        m_MaxY = std::max(m_MaxY, v->y);
        m_MinY = std::min(m_MinY, v->y);
    }
    const double d = std::max(m_MaxX - m_MinX, m_MaxY - m_MinY);
    const double xm = (m_MaxX + m_MinX) * 0.5, ym = (m_MaxY + m_MinY) * 0.5;
    Insert_NewVertex(xm - 2 * d, ym - d);
    Insert_NewVertex(xm, ym + 2 * d);
    Insert_NewVertex(xm + 2 * d, ym - d);

    sIndex& ix = *m_pIndex;
    ix.xs.resize(n + 3);
    ix.ys.resize(n + 3);
    for (int i = 0; i < n + 3; ++i) {
        ix.xs[i] = m_MeshVertices[i]->x;
        ix.ys[i] = m_MeshVertices[i]->y;
    }
    // Every vertex goes in. (The budget of 4n triangles is never met: a triangulation of k
    // points inside the first triangle has 2k + 1 triangles.) The insertion order is the
    // engine's own; the triangles and their listing are those of insertion in index order.
    ix.mesh.reset(new v3d_internal::GeoExactDelaunay(ix.xs.data(), ix.ys.data(), n));
    // Kept: the triangles whose sides' midpoints lie in the boundary (when there is one) and
    // whose centroid lies in no hole; those touching a super vertex are left out.
    const GeoRingIndex& boundary = ix.boundary.ring;
    std::function<bool(int, int)> inside;
    if (boundary.Size() >= 3)
        inside = [&](int a, int b) {
            return boundary.IsPointIn(CGeoVertex((ix.xs[a] + ix.xs[b]) * 0.5,
                                                 (ix.ys[a] + ix.ys[b]) * 0.5, 0.0)) != 0;
        };
    const bool spread = ix.mesh->Begin();
    if (spread) {
        ix.mesh->InsertionOrder(ix.order);
        for (int i : ix.order) Insert_Pt_IntoMesh(i);
        ix.mesh->Triangles(ix.tris, inside, &ix.across);
    } else {
        tell_error(202, "网格顶点全部重合, 无法形成三角网格 !");
        ix.tris.clear();
        ix.across.clear();
    }
    ix.mesh.reset();

    m_Triangles.reserve(ix.tris.size());
    std::vector<int32_t> number(ix.holes.empty() ? 0 : ix.tris.size(), -1);
    for (size_t t = 0; t < ix.tris.size(); ++t) {
        const std::array<int32_t, 3>& c = ix.tris[t];
        bool keep = true;
        if (!ix.holes.empty()) {
            const CGeoVertex centroid((ix.xs[c[0]] + ix.xs[c[1]] + ix.xs[c[2]]) / 3.0,
                                      (ix.ys[c[0]] + ix.ys[c[1]] + ix.ys[c[2]]) / 3.0, 0.0);
            for (const IndexedRing& hole : ix.holes)
                if (hole.ring.IsPointIn(centroid)) {
                    keep = false;
                    break;
                }
            if (keep) number[t] = static_cast<int32_t>(m_Triangles.size());
        }
        if (keep) push_owned(m_Triangles, ix.MakeTri(c[0], c[1], c[2]));
    }
    if (!ix.holes.empty()) { // renumber the neighbours for the triangles kept
        std::vector<std::array<int32_t, 3>> kept;
        kept.reserve(m_Triangles.size());
        for (size_t t = 0; t < ix.tris.size(); ++t) {
            if (number[t] < 0) continue;
            std::array<int32_t, 3> a = ix.across[t];
            for (int32_t& o : a) o = o >= 0 ? number[o] : -1;
            kept.push_back(a);
        }
        ix.across.swap(kept);
    }

    for (int k = static_cast<int>(m_MeshVertices.size()) - 1; k >= n; --k) delete m_MeshVertices[k];
    m_MeshVertices.resize(n);
    // The edge list of these triangles is made when a later step needs it: after the last
    // triangulation of a generation none does.
    ix.edgesPending = true;
    return spread ? 1 : 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Form_Delaunay_P");
    return 0;
}

// The angle at a between the sides to p and q, as the kernel's vector operations compute it
// (the z components are 0 and add nothing).
static double corner_angle(const CGeoCDT::sVertex* a, const CGeoCDT::sVertex* p,
                           const CGeoCDT::sVertex* q)
{
    const double ux = p->x - a->x, uy = p->y - a->y, vx = q->x - a->x, vy = q->y - a->y;
    const double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    if (lu == 0.0 || lv == 0.0) return 0.0; // a side of no length: the corner is degenerate
    const double c = (ux * vx + uy * vy) / (lu * lv);
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// Adds the edges of the last triangulation's triangles to the mesh edge list, when they are not
// there yet: each side found in the list, or else made, in the order of the triangles.
int CGeoCDT::Form_Edge_List()
{
    sIndex& ix = *m_pIndex;
    if (!ix.edgesPending) return 1;
    ix.edgesPending = false;
    SyncEdges();
    m_pIndex->byPair.Reserve(m_MeshEdges.size() + 2 * m_Triangles.size());
    // Right after a triangulation the triangle across each side is known: the edge that
    // FindeEdge gave that triangle for the side (found, or made for it) is the one it would
    // give this one, since the edges added between are for other pairs.
    const bool known = ix.across.size() == m_Triangles.size();
    std::vector<sEdge*> sideEdge(known ? 3 * m_Triangles.size() : 0, nullptr);
    for (size_t t = 0; t < m_Triangles.size(); ++t) {
        const sTri* tri = m_Triangles[t];
        for (int k = 0; k < 3; ++k) {
            const int a = tri->v[k], b = tri->v[(k + 1) % 3];
            sEdge* e = nullptr;
            const int o = known ? ix.across[t][k] : -1;
            if (o >= 0 && static_cast<size_t>(o) < t) {
                for (int j = 0; j < 3 && !e; ++j)
                    if (ix.across[o][j] == static_cast<int32_t>(t)) e = sideEdge[3 * o + j];
            } else {
                e = FindeEdge(m_MeshEdges, a, b);
            }
            if (!e) {
                e = Insert_NewEdge(a, b);
                e->t1 = static_cast<int32_t>(t);
            } else {
                e->t2 = static_cast<int32_t>(t);
            }
            if (known) sideEdge[3 * t + k] = e;
        }
    }
    ix.across.clear();
    return 1;
}

int CGeoCDT::IsPtEncroachEdge(double x, double y, int a, int b)
{
    sEdge* e = FindeEdge(m_MeshEdges, a, b);
    if (!e) return 0;
    const sVertex *va = m_MeshVertices[a], *vb = m_MeshVertices[b];
    const double mx = (va->x + vb->x) * 0.5, my = (va->y + vb->y) * 0.5;
    const double r = CGeoVertex(va->x, va->y, 0.0).Distance(CGeoVertex(vb->x, vb->y, 0.0)) * 0.5;
    if (!CGeoVertex::IsPtInCircle(x, y, mx, my, r)) return 0;
    const int k = PlacePoint(mx, my);
    SplitEdgeRecord(m_pIndex->byPair.First(pair_key(a, b)), k);
    return 1;
}

// A circumcentre outside the boundary or inside a hole is not inserted: the side of that ring
// it encroaches upon (the nearest such side, else the nearest side) is split at its midpoint
// instead, once per side. 1 when a midpoint was inserted.
int CGeoCDT::SplitOuterSide(double x, double y)
{
    sIndex& ix = *m_pIndex;
    IndexedRing* ring = nullptr;
    const CGeoVertex c(x, y, 0.0);
    if (ix.boundary.ring.Size() >= 3 && !ix.boundary.ring.IsPointIn(c)) ring = &ix.boundary;
    for (size_t h = 0; !ring && h < ix.holes.size(); ++h)
        if (ix.holes[h].ring.IsPointIn(c)) ring = &ix.holes[h];
    if (!ring) return -1; // inside the region: the circumcentre may go in
    const std::vector<CGeoVertex>& pts = ring->ring.Ring();
    const int n = static_cast<int>(pts.size());
    int best = -1, bestEncroached = 0;
    double bestDist = INFINITY;
    for (int k = 0; k < n; ++k) {
        const CGeoVertex &p = pts[k], &q = pts[(k + 1) % n];
        const double mx = (p.x + q.x) * 0.5, my = (p.y + q.y) * 0.5;
        const double r = p.Distance(q) * 0.5;
        const int encroached = CGeoVertex::IsPtInCircle(x, y, mx, my, r);
        // Distance from c to the side.
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        double s = len2 > 0 ? ((x - p.x) * dx + (y - p.y) * dy) / len2 : 0.0;
        s = std::max(0.0, std::min(1.0, s));
        const double ex = p.x + s * dx - x, ey = p.y + s * dy - y;
        const double dist = encroached ? std::hypot(mx - x, my - y) : std::hypot(ex, ey);
        if (encroached > bestEncroached || (encroached == bestEncroached && dist < bestDist)) {
            best = k;
            bestEncroached = encroached;
            bestDist = dist;
        }
    }
    if (best < 0 || ring->split[best]) return 0;
    ring->split[best] = 1;
    const int a = ring->index[best], b = ring->index[(best + 1) % n];
    const sVertex *va = m_MeshVertices[a], *vb = m_MeshVertices[b];
    const int k = PlacePoint((va->x + vb->x) * 0.5, (va->y + vb->y) * 0.5);
    if (FindeEdge(m_MeshEdges, a, b)) SplitEdgeRecord(m_pIndex->byPair.First(pair_key(a, b)), k);
    return 1;
}

// Inserts a point of a refinement pass (a circumcentre or a midpoint) unless the pass already
// inserted one equal to it (the kernel's equality): its index either way. Triangles that share
// their circle (four points on one circle) give one circumcentre, computed from each with its
// own rounding, and the circumcentre of a right-angled triangle is the midpoint of its longest
// side: such a point goes in once, for a copy a rounding apart would leave triangles of next
// to no area between the two. (A vertex from before the pass is never such a point: the
// circles of a Delaunay triangulation hold no vertex, and a side's midpoint is none.)
int CGeoCDT::PlacePoint(double x, double y)
{
    sIndex& ix = *m_pIndex;
    if (ix.placed) {
        const int at = ix.placed->FindOrAddAt(CGeoVertex(x, y, 0.0));
        if (at >= 0) return ix.placedIndex[at];
        ix.placedIndex.push_back(static_cast<int>(m_MeshVertices.size()));
    }
    Insert_NewVertex(x, y);
    return static_cast<int>(m_MeshVertices.size()) - 1;
}

int CGeoCDT::Refine_Delaunay_T()
try {
    sIndex& ix = *m_pIndex;
    std::vector<sTri*> bad;
    // Two passes at most: the triangulation the second one makes is not examined.
    for (int pass = 1; pass < 3; ++pass) {
        bad.clear();
        for (sTri* t : m_Triangles) {
            const sVertex* p[3] = {m_MeshVertices[t->v[0]], m_MeshVertices[t->v[1]],
                                   m_MeshVertices[t->v[2]]};
            t->angle[0] = corner_angle(p[0], p[1], p[2]);
            t->angle[1] = corner_angle(p[1], p[0], p[2]);
            t->angle[2] = corner_angle(p[2], p[0], p[1]);
            double smallest = t->angle[0];
            if (t->angle[1] < smallest) smallest = t->angle[1];
            if (t->angle[2] < smallest) smallest = t->angle[2];
            if (smallest < kMinAngle) bad.push_back(t);
        }
        if (bad.empty()) break;
        Form_Edge_List();
        ix.placed.reset(new GeoPointSet(0.0));
        ix.placed->Reserve(2 * bad.size());
        ix.placedIndex.clear();
        for (auto it = bad.rbegin(); it != bad.rend(); ++it) {
            const sTri* t = *it;
            const int a = t->v[0], b = t->v[1], c = t->v[2];
            const sVertex *pa = m_MeshVertices[a], *pb = m_MeshVertices[b], *pc = m_MeshVertices[c];
            double r, cx, cy;
            // Collinear corners have no circumcentre: nothing is inserted for them.
            if (!CGeoVertex::Get_3P_Circle(pa->x, pa->y, pb->x, pb->y, pc->x, pc->y, r, cx, cy))
                continue;
            const int e1 = IsPtEncroachEdge(cx, cy, a, b);
            const int e2 = IsPtEncroachEdge(cx, cy, b, c);
            const int e3 = IsPtEncroachEdge(cx, cy, a, c);
            if (e1 || e2 || e3) continue;
            if (SplitOuterSide(cx, cy) >= 0) continue;
            PlacePoint(cx, cy);
            DeleteEdge(a, b);
            DeleteEdge(b, c);
            DeleteEdge(a, c);
        }
        ix.placed.reset();
        ix.ReleaseTris(m_Triangles);
        SyncEdges();
        if (!Form_Delaunay_P()) return 0;
    }
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoCDT::Refine_Delaunay_T");
    return 0;
}
