// Contour crossing points and tracing: marking the edges a level crosses and walking from mark
// to mark through the net.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "contours/Chang.h"
#include "contours/ContoursInternal.h"
#include "foundation/OutOfMemory.h"

namespace {

// Tolerance of the crossing tests (a float constant, not a setting).
constexpr float kE = 1e-7f;

// Moves an end whose value lies on the level away from the level, on the side away from the
// edge's other end, so that the edge counts as crossed with the crossing on that end. The same
// rule holds for either sign: a value of at least eps in size moves by the factor 1.001 in
// size, a smaller one by 1.01 E.
float MoveOffLevel(float v, float other, float eps)
{
    // Down means away from a higher other end: v = 5 with other = 10 becomes 5 / 1.001, about
    // 4.995, so level 5 now lies strictly between the ends.
    const bool down = v <= other;
    if (std::fabs(v) >= eps) {
        // For a negative value the directions swap: -5 with other = 10 must go down, which means
        // growing in size to -5.005.
        const bool grow = (v > 0) != down; // growing in size moves a positive value up
        return grow ? v * 1.001f : v / 1.001f;
    }
    // Near zero a factor would move the value too little, and zero not at all, so a fixed step
    // just over the tolerance is used.
    return down ? v - 1.01f * kE : v + 1.01f * kE;
}

} // namespace

// Flag 0 marks a crossing and 1 means none. Every node flag is set to 1, because a level that
// meets a node is recorded on edges instead. Returns 0 when the trace index is invalid.
int CChang::FormDengGaoDian(float L)
{
    CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) nodes[i].m_byteFlag = 1;
    CChangTri* tris = m_arrayTri.GetData();
    const INT_PTR nt = m_arrayTri.GetSize();
    const int index = TraceIndex();
    if (!CheckIndex(index, "CChang::FormDengGaoDian")) {
        IniFlag();
        return 0;
    }
    const float eps = m_fEps;
    for (INT_PTR t = 0; t < nt; ++t) {
        CChangTri& tri = tris[t];
        // Reset before the validity test, since the tracing loop reads the flags of invalid
        // triangles as well and would start from an old mark.
        tri.m_byteEdgeFlag[0] = tri.m_byteEdgeFlag[1] = tri.m_byteEdgeFlag[2] = 1;
        if (!TriValid(tri)) continue;
        const CChangNode* c[3] = {&nodes[tri.m_nNode[0] - 1], &nodes[tri.m_nNode[1] - 1],
                                  &nodes[tri.m_nNode[2] - 1]};
        const float va = c[0]->value[index], vb = c[1]->value[index], vc = c[2]->value[index];
        // A level beyond all three values by more than E crosses no edge: no end moves and
        // no edge holds it strictly.
        if ((L > va + kE && L > vb + kE && L > vc + kE) ||
            (L < va - kE && L < vb - kE && L < vc - kE))
            continue;
        // A triangle level to within the tolerance has no definite line across it, so it gets no
        // marks.
        if (std::fabs(vb - va) < kE && std::fabs(vc - vb) < kE && std::fabs(va - vc) < kE) continue;
        for (int k = 0; k < 3; ++k) {
            const CChangNode* ni = c[k];
            const CChangNode* nj = c[(k + 1) % 3];
            float vi = ni->value[index], vj = nj->value[index];
            // An edge with equal ends has no single crossing point, and SetDengGaoDianXY would
            // have to divide by their difference.
            if (std::fabs(vj - vi) < kE) continue;
            // The moves change local copies, not the nodes. For level 5 on an edge from 5 to 10
            // the edge is marked, yet the position is later computed from the true values and
            // falls on the node itself.
            if (std::fabs(L - vi) < kE) vi = MoveOffLevel(vi, vj, eps);
            if (std::fabs(L - vj) < kE) vj = MoveOffLevel(vj, vi, eps);
            if (((vi < L && L < vj) || (vj < L && L < vi)) && ni->m_byteFlag == 1 &&
                nj->m_byteFlag == 1)
                tri.m_byteEdgeFlag[k] = 0;
        }
    }
    return 1;
}

// Marked nodes come before marked edges. m_nIndex counts from 0 and means a node or a triangle
// depending on m_bOnNode; out is left alone when nothing is marked.
int CChang::FindFirstDengGaoDian(CDengGaoDian* out)
{
    const CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i)
        if (nodes[i].m_byteFlag == 0) {
            out->m_bOnNode = 1;
            out->m_nIndex = static_cast<int>(i);
            out->m_nEdge = 0;
            return 1;
        }
    const CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR t = 0, n = m_arrayTri.GetSize(); t < n; ++t)
        for (int k = 0; k < 3; ++k)
            if (tris[t].m_byteEdgeFlag[k] == 0) {
                out->m_bOnNode = 0;
                out->m_nIndex = static_cast<int>(t);
                out->m_nEdge = k;
                return 1;
            }
    return 0;
}

// Changes the flag in one triangle. The neighbour keeps its own flag for the shared edge, so an
// inner crossing has two marks to clear. Returns 0 for a position out of range.
int CChang::SetDengGaoDianFlag(CDengGaoDian* p, unsigned char flag)
{
    if (p->m_bOnNode) {
        if (p->m_nIndex < 0 || p->m_nIndex >= m_arrayNode.GetSize()) return 0;
        m_arrayNode.GetData()[p->m_nIndex].m_byteFlag = flag;
        return 1;
    }
    if (p->m_nIndex < 0 || p->m_nIndex >= m_arrayTri.GetSize() || p->m_nEdge < 0 || p->m_nEdge > 2)
        return 0;
    m_arrayTri.GetData()[p->m_nIndex].m_byteEdgeFlag[p->m_nEdge] = flag;
    return 1;
}

int CChang::SetDengGaoDianXY(CDengGaoDian* p, float L)
{
    const int index = TraceIndex();
    if (!CheckIndex(index, "CChang::SetDengGaoDianXY")) return 0;
    const CChangNode* nodes = m_arrayNode.GetData();
    if (p->m_bOnNode) {
        if (p->m_nIndex < 0 || p->m_nIndex >= m_arrayNode.GetSize()) return 0;
        const CChangNode& n = nodes[p->m_nIndex];
        p->x = n.x;
        p->y = n.y;
        p->z = n.value[0];
        return 1;
    }
    if (p->m_nIndex < 0 || p->m_nIndex >= m_arrayTri.GetSize() || p->m_nEdge < 0 || p->m_nEdge > 2)
        return 0;
    const CChangTri& t = m_arrayTri.GetData()[p->m_nIndex];
    if (!TriValid(t)) return 0;
    // Edge k runs from corner k to the next one, so edge 2 joins corner 2 to corner 0.
    const CChangNode& a = nodes[t.m_nNode[p->m_nEdge] - 1];
    const CChangNode& b = nodes[t.m_nNode[(p->m_nEdge + 1) % 3] - 1];
    const float d = b.value[index] - a.value[index];
    // A marked edge never has equal ends; an edge set by hand may.
    const float s = d != 0 ? (L - a.value[index]) / d : 0.5f;
    // s is the fraction of the way from a to b: ends of 10 and 30 at level 15 give 0.25, so
    // between x = 0 and x = 8 the point lies at 2.
    p->x = a.x + s * (b.x - a.x);
    p->y = a.y + s * (b.y - a.y);
    // The height follows value[0] along the edge whatever index the crossings follow.
    p->z = a.value[0] + s * (b.value[0] - a.value[0]);
    return 1;
}

// Looks for the directed edge a to b, both counted from 0. Triangles wound alike run through a
// shared edge in opposite directions, so a caller asks for its own edge reversed. nodes needs room
// for four entries, the first being repeated at the end. Returns -1 if there is none.
int CChang::FindNeiborTri(int a, int b, int& edge, int* nodes)
{
    const CChangTri* tris = m_arrayTri.GetData();
    auto fill = [&](INT_PTR t) {
        for (int k = 0; k < 3; ++k) nodes[k] = tris[t].m_nNode[k] - 1;
        nodes[3] = nodes[0];
    };
    // The index is trusted just while TraceOne has it active, because the net may change between
    // traces; other calls scan the triangles.
    if (m_pEdgeIndex && m_pEdgeIndex->active) {
        int k = 0;
        const int t = m_pEdgeIndex->Find(a, b, k);
        if (t < 0) return -1;
        fill(t);
        edge = k;
        return t;
    }
    for (INT_PTR t = 0, n = m_arrayTri.GetSize(); t < n; ++t) {
        if (!TriValid(tris[t])) continue;
        fill(t);
        for (int k = 0; k < 3; ++k)
            if (nodes[k] == a && nodes[k + 1] == b) {
                edge = k;
                return static_cast<int>(t);
            }
    }
    return -1;
}

int CChang::FindNextDian(int t, int e, int* nodes, CDengGaoDian* out)
{
    if (t < 0 || t >= m_arrayTri.GetSize() || e < 0 || e > 2) return 0;
    const CChangTri& tri = m_arrayTri.GetData()[t];
    auto edgePoint = [&](int k) {
        out->m_bOnNode = 0;
        out->m_nIndex = t;
        out->m_nEdge = k;
        return 1;
    };
    // On entering a neighbour, e is the edge just crossed and its mark here is still set, so it is
    // taken first. An inner crossing thus appears twice in a row in the line, once for each
    // triangle.
    if (tri.m_byteEdgeFlag[e] == 0) return edgePoint(e);
    for (int k = 0; k < 3; ++k)
        if (tri.m_byteEdgeFlag[k] == 0) return edgePoint(k);
    // The corner opposite edge e: edge 0 joins corners 0 and 1, leaving corner 2.
    const int c = nodes[(e + 2) % 3];
    if (c >= 0 && c < m_arrayNode.GetSize() && m_arrayNode.GetData()[c].m_byteFlag == 0) {
        out->m_bOnNode = 1;
        out->m_nIndex = c;
        out->m_nEdge = 0;
        return 1;
    }
    return 0;
}

// Expects the mark of cur to be cleared already; otherwise the search would return cur as its own
// successor. Returns 0 where the line ends.
int CChang::FindNextDengGaoDian(CDengGaoDian* cur, CDengGaoDian* next)
{
    const CChangTri* tris = m_arrayTri.GetData();
    const CChangNode* nodes = m_arrayNode.GetData();
    if (!cur->m_bOnNode) {
        const int t = cur->m_nIndex, e = cur->m_nEdge;
        if (t < 0 || t >= m_arrayTri.GetSize() || e < 0 || e > 2 || !TriValid(tris[t])) return 0;
        int corners[4];
        for (int k = 0; k < 3; ++k) corners[k] = tris[t].m_nNode[k] - 1;
        corners[3] = corners[0];
        // The current triangle is used up before the search crosses the edge into the neighbour.
        if (FindNextDian(t, e, corners, next)) return 1;
        int e2 = 0;
        // The two ends are passed in reverse order to find the triangle on the other side. No such
        // triangle means the edge of the net, where the line stops.
        const int n = FindNeiborTri(corners[e + 1], corners[e], e2, corners);
        if (n < 0) return 0;
        return FindNextDian(n, e2, corners, next);
    }
    const int c = cur->m_nIndex;
    // From a node the line may go on through any triangle that has it as a corner; marked nodes
    // are preferred to marked edges within each.
    for (INT_PTR t = 0, nt = m_arrayTri.GetSize(); t < nt; ++t) {
        const CChangTri& tri = tris[t];
        if (!TriValid(tri)) continue;
        if (tri.m_nNode[0] - 1 != c && tri.m_nNode[1] - 1 != c && tri.m_nNode[2] - 1 != c) continue;
        for (int k = 0; k < 3; ++k)
            if (nodes[tri.m_nNode[k] - 1].m_byteFlag == 0) {
                next->m_bOnNode = 1;
                next->m_nIndex = tri.m_nNode[k] - 1;
                next->m_nEdge = 0;
                return 1;
            }
        for (int k = 0; k < 3; ++k)
            if (tri.m_byteEdgeFlag[k] == 0) {
                next->m_bOnNode = 0;
                next->m_nIndex = static_cast<int>(t);
                next->m_nEdge = k;
                return 1;
            }
    }
    return 0;
}

void CChang::Clear_m_arrayDGX()
{
    // The array holds plain pointers to lines it owns, so each must be cast back to its type for
    // its destructor to run.
    for (INT_PTR i = 0, n = m_arrayDGX.GetSize(); i < n; ++i)
        delete static_cast<CDengGaoDianArray*>(m_arrayDGX.GetData()[i]);
    m_arrayDGX.RemoveAll();
}

namespace {

// A fingerprint of the triangles' node numbers.
uint64_t NetPrint(const CChangTri* tris, int nTris)
{
    // The result depends on the order of triangles and corners, which the edge index relies on
    // too. Coordinates and values are left out, so moving nodes does not force a rebuild.
    uint64_t h = 1469598103934665603ull;
    for (int t = 0; t < nTris; ++t)
        for (int k = 0; k < 3; ++k)
            h = (h ^ static_cast<uint32_t>(tris[t].m_nNode[k])) * 1099511628211ull;
    return h;
}

// Builds the directed edges of the valid triangles into index.
void BuildEdgeIndex(v3d_internal::ChangEdgeIndex& index, const CChangTri* tris, int nTris,
                    int nNodes)
{
    auto valid = [&](const CChangTri& t) {
        for (int k = 0; k < 3; ++k)
            if (t.m_nNode[k] < 1 || t.m_nNode[k] > nNodes) return false;
        return true;
    };
    // Counts the edges leaving each node. Node numbers start at 1, so the count of node i, from 0,
    // goes into slot i + 1, and the running sum then makes first[i] the start of its entries.
    // Triangles (1,2,3) and (3,2,4) give 0, 1, 3, 5, 6.
    index.first.assign(static_cast<size_t>(nNodes) + 1, 0);
    for (int t = 0; t < nTris; ++t)
        if (valid(tris[t]))
            for (int k = 0; k < 3; ++k) ++index.first[tris[t].m_nNode[k]];
    for (int i = 0; i < nNodes; ++i) index.first[i + 1] += index.first[i];
    const size_t total = static_cast<size_t>(index.first[nNodes]);
    index.end.resize(total);
    index.tri.resize(total);
    index.edge.resize(total);
    // A copy of the starts serves as write positions, so that first itself stays intact for
    // lookups.
    std::vector<int> pos(index.first.begin(), index.first.end() - 1);
    for (int t = 0; t < nTris; ++t) {
        if (!valid(tris[t])) continue;
        for (int k = 0; k < 3; ++k) {
            const int a = tris[t].m_nNode[k] - 1, b = tris[t].m_nNode[(k + 1) % 3] - 1;
            const int at = pos[a]++;
            index.end[at] = b;
            index.tri[at] = t;
            index.edge[at] = static_cast<uint8_t>(k);
        }
    }
}

} // namespace

// Marks the crossings of level L, then joins them into lines in m_arrayDGX. Returns 1 even if the
// level crosses nothing, and 0 for an invalid index or lack of memory.
int CChang::TraceOne(float L)
try {
    m_fCurLevel = L;
    // Done before anything can fail, so lines of an earlier level never remain under the new
    // m_fCurLevel.
    Clear_m_arrayDGX();
    if (!FormDengGaoDian(L)) return 0;
    const int nTris = static_cast<int>(m_arrayTri.GetSize());
    const int nNodes = static_cast<int>(m_arrayNode.GetSize());
    // The index of directed edges is kept between traces while the net stays the same (the
    // host may change the arrays directly, so the net is compared, not trusted).
    if (!m_pEdgeIndex) {
        m_pEdgeIndex = v3d_internal::NewObject<v3d_internal::ChangEdgeIndex>("CChang::TraceOne");
        if (!m_pEdgeIndex) return 0;
    }
    v3d_internal::ChangEdgeIndex& index = *m_pEdgeIndex;
    const uint64_t print = NetPrint(m_arrayTri.GetData(), nTris);
    if (index.nodes != nNodes || index.tris != nTris || index.print != print) {
        // Made invalid before the rebuild and given its key afterwards, so an index left half
        // built by a failed allocation can never match a later net.
        index.nodes = -1;
        BuildEdgeIndex(index, m_arrayTri.GetData(), nTris, nNodes);
        index.nodes = nNodes;
        index.tris = nTris;
        index.print = print;
    }
    // The destructor switches the index off on every way out, including the early return and an
    // exception.
    struct Scope {
        v3d_internal::ChangEdgeIndex& index;
        ~Scope() { index.active = false; }
    } scope{index};
    index.active = true;

    // Marking sets no node flag and tracing only clears marks, so the first mark lies at or
    // after the previous one: the search resumes there.
    int ct = 0, ce = 0;
    std::vector<CDengGaoDian> forward, backward;
    for (;;) {
        const CChangTri* tris = m_arrayTri.GetData();
        while (ct < nTris && tris[ct].m_byteEdgeFlag[ce] != 0)
            if (++ce == 3) {
                ce = 0;
                ++ct;
            }
        if (ct >= nTris) break;
        CDengGaoDian p{};
        p.m_nIndex = ct;
        p.m_nEdge = ce;
        forward.clear();
        backward.clear();
        SetDengGaoDianXY(&p, L);
        forward.push_back(p);
        // The start is cleared before walking, and each later point as soon as it is taken. Every
        // step uses up a mark, so the walks must end.
        SetDengGaoDianFlag(&p, 1);
        CDengGaoDian cur = p, q{};
        while (FindNextDengGaoDian(&cur, &q)) {
            SetDengGaoDianXY(&q, L);
            forward.push_back(q);
            SetDengGaoDianFlag(&q, 1);
            cur = q;
        }
        // The second walk leaves the same start and takes the marks the first one left behind,
        // such as those across the start edge. If the first used them all, backward stays empty.
        cur = p;
        while (FindNextDengGaoDian(&cur, &q)) {
            SetDengGaoDianXY(&q, L);
            backward.push_back(q);
            SetDengGaoDianFlag(&q, 1);
            cur = q;
        }
        CDengGaoDianArray* line = v3d_internal::NewObject<CDengGaoDianArray>("CChang::TraceOne");
        if (!line) return 0;
        line->SetSize(static_cast<INT_PTR>(backward.size() + forward.size()));
        CDengGaoDian* out = line->GetData();
        // The backward part is written in reverse, then the forward part, which begins with the
        // start: backward b0, b1 and forward p, f0 give b1, b0, p, f0.
        for (size_t i = backward.size(); i-- > 0;) *out++ = backward[i];
        std::memcpy(out, forward.data(), forward.size() * sizeof(CDengGaoDian));
        // The array now owns the line, and Clear_m_arrayDGX deletes it.
        m_arrayDGX.Add(line);
    }
    return 1;
} catch (const std::bad_alloc&) {
    if (m_pEdgeIndex) m_pEdgeIndex->nodes = -1;
    v3d_internal::ReportOutOfMemory("CChang::TraceOne");
    return 0;
}
