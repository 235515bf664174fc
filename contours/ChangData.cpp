// The field's records, its net building and its text file.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "contours/Chang.h"
#include "contours/ContoursInternal.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "foundation/Scanner.h"
#include "geometry/PlaneHelpers.h"

namespace v3d_internal {

// Joins pieces of up to 511 characters until a newline or the end of the stream, so a line of 1000
// characters takes two reads. An empty line is a success with empty text; false means that nothing
// at all could be read.
bool ReadWholeLine(FILE* file, std::string& line)
{
    line.clear();
    char buf[512];
    bool any = false;
    while (std::fgets(buf, sizeof buf, file)) {
        any = true;
        line += buf;
        // A last line without a newline does not stop here; the next fgets fails and ends the loop
        // with the text kept.
        if (!line.empty() && line.back() == '\n') break;
    }
    if (!any) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

} // namespace v3d_internal

namespace {

// Scans the twelve reals of a node line.
void ScanNode(const char* text, CChangNode& n)
{
    float* v = n.value;
    vsscanf(text, "%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f", &n.x, &n.y, &v[0], &v[1], &v[2], &v[3],
            &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
}

// The node numbers are taken as they come. CChang::LoadData checks their range itself, and for a
// record read on its own TriValid does so at the time of use.
void ScanTri(const char* text, CChangTri& t)
{
    vsscanf(text, "%d,%d,%d", &t.m_nNode[0], &t.m_nNode[1], &t.m_nNode[2]);
}

// One integer field of the count line: optional blanks, an optional sign and digits, ended by a
// separator or the end. Advances p past the field and its separator.
bool ScanCount(const char*& p, int& out)
{
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an older ERANGE would otherwise
    // reject a good field.
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    // For "12,7" the first call gives 12 and leaves p at the 7. "12 7" is read the same way, while
    // "12.5" is refused because a point does not separate fields.
    if (*end != '\0' && *end != ',' && *end != ' ' && *end != '\t') return false;
    out = static_cast<int>(v);
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == ',') ++p;
    return true;
}

} // namespace

// The flag starts at 255, which differs from the 1 that IniFlag writes.
CChangNode::CChangNode() : m_byteFlag(255), x(0), y(0)
{
    for (float& v : value) v = 0;
}

int CChangNode::LoadData(FILE* file)
{
    std::string line;
    if (!v3d_internal::ReadWholeLine(file, line)) return 0;
    ScanNode(line.c_str(), *this);
    return 1;
}

// Six decimals are the precision of a saved field; a value such as 0.0000004 is written as
// 0.000000.
int CChangNode::SaveData(FILE* file)
{
    const float* v = value;
    std::fprintf(file, "%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f\n", x, y, v[0], v[1], v[2], v[3], v[4],
                 v[5], v[6], v[7], v[8], v[9]);
    return 1;
}

// Node number 0 is outside 1..node count, so TriValid refuses a new record until its corners are
// set.
CChangTri::CChangTri() : m_byteEdgeFlag{1, 1, 1}, m_fDepth(0), m_nNode{0, 0, 0} {}

int CChangTri::LoadData(FILE* file)
{
    std::string line;
    if (!v3d_internal::ReadWholeLine(file, line)) return 0;
    ScanTri(line.c_str(), *this);
    return 1;
}

int CChangTri::SaveData(FILE* file)
{
    std::fprintf(file, "%d,%d,%d\n", m_nNode[0], m_nNode[1], m_nNode[2]);
    return 1;
}

// With these settings both tracing and the maps start on value[0], the z of the nodes, because
// m_bAltIndex is 0.
CChang::CChang()
    : m_nCurIndex(0), m_b3D(0), m_bAltIndex(0), m_nAltIndex(1), m_pQuadTree(nullptr),
      m_fCurLevel(0), m_fTextHeight(0.5f), m_nDecimal(1), m_fEps(1e-5f), m_bAcadColor(0),
      m_bModeRange(0), m_bDrawTuLi(1), m_ptTuLi(0, 0, 0), m_nTuLiFontHeight(9),
      m_crTuLiText(0xFFFFFF), m_nTuLiSpace(10), m_fTuLiMin(-1e10f), m_fTuLiMax(1e10f),
      m_nTuLiNum(10), m_nTuLiStockObject(6), m_fZScale(1.0f), m_bTuLiNegative(0),
      m_fTuLiScale(1.0f), m_nTextColor(5), m_bTuLiVertical(1), m_pEdgeIndex(nullptr)
{}

CChang::~CChang()
{
    Clear();
    DropQuadTree();
    // Clear leaves the edge index in place, so it is released here.
    delete m_pEdgeIndex;
}

void CChang::DropQuadTree()
{
    delete m_pQuadTree;
    // The null pointer lets this be called again without harm, as the destructor does after Clear.
    m_pQuadTree = nullptr;
}

void CChang::Clear()
{
    m_arrayNode.RemoveAll();
    m_arrayTri.RemoveAll();
    DropQuadTree();
    Clear_m_arrayDGX();
}

// Answers the 1-based number of the first node closer than 0.0001 in plan, or of a new node. A
// node that is found keeps its own z: after (1, 1, 5), adding (1.00005, 1, 7) answers the same
// number and the value stays 5. The search is linear, so building a net takes time that grows with
// the square of its nodes.
int CChang::AddNode(CFPoint* p)
{
    const INT_PTR n = m_arrayNode.GetSize();
    const CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0; i < n; ++i)
        if (get_dist(nodes[i].x, nodes[i].y, p->x, p->y) < 0.0001f) return static_cast<int>(i + 1);
    CChangNode node;
    node.x = p->x;
    node.y = p->y;
    node.value[0] = p->z;
    m_arrayNode.Add(node);
    return static_cast<int>(m_arrayNode.GetSize());
}

// Reads three corners and answers an existing triangle when the node numbers match in any
// rotation: 2,3,1 finds 1,2,3, but 1,3,2 has the opposite direction and is added as a new record.
// The pointer leads into m_arrayTri and holds only until the array next grows or is emptied.
CChangTri* CChang::AddTri(CFPoint* corners)
{
    const int a = AddNode(&corners[0]);
    const int b = AddNode(&corners[1]);
    const int c = AddNode(&corners[2]);
    const INT_PTR n = m_arrayTri.GetSize();
    CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR i = 0; i < n; ++i) {
        const int* m = tris[i].m_nNode;
        for (int r = 0; r < 3; ++r)
            if (m[r] == a && m[(r + 1) % 3] == b && m[(r + 2) % 3] == c) return &tris[i];
    }
    CChangTri t;
    t.m_nNode[0] = a;
    t.m_nNode[1] = b;
    t.m_nNode[2] = c;
    const INT_PTR k = m_arrayTri.Add(t);
    // Appending may have moved the records the quadtree points at.
    DropQuadTree();
    return &m_arrayTri.GetData()[k];
}

int CChang::IniFlag()
{
    CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) nodes[i].m_byteFlag = 1;
    CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR i = 0, n = m_arrayTri.GetSize(); i < n; ++i)
        tris[i].m_byteEdgeFlag[0] = tris[i].m_byteEdgeFlag[1] = tris[i].m_byteEdgeFlag[2] = 1;
    return 1;
}

// Everything is read into local vectors and checked first; the members change only after the last
// triangle has passed, which keeps the field intact on a reported format error.
int CChang::LoadData(FILE* file)
try {
    std::string line;
    int nNodes = 0, nTris = 0;
    const char* p = nullptr;
    // p points into the buffer of line, so both counts must be scanned before line is read into
    // again.
    if (!v3d_internal::ReadWholeLine(file, line) || !ScanCount(p = line.c_str(), nNodes) ||
        !ScanCount(p, nTris)) {
        tell_error(301,
                   "CChang::LoadData: the first line does not hold the node and triangle counts");
        return 0;
    }
    // The counts are not trusted: the records grow with the lines actually read.
    std::vector<CChangNode> nodes;
    std::vector<CChangTri> tris;
    for (int i = 0; i < nNodes; ++i) {
        if (!v3d_internal::ReadWholeLine(file, line)) {
            tell_error1(301, "CChang::LoadData: the file ends after %d of %d node lines", i,
                        nNodes);
            return 0;
        }
        nodes.emplace_back();
        ScanNode(line.c_str(), nodes.back());
    }
    for (int i = 0; i < nTris; ++i) {
        if (!v3d_internal::ReadWholeLine(file, line)) {
            tell_error1(301, "CChang::LoadData: the file ends after %d of %d triangle lines", i,
                        nTris);
            return 0;
        }
        tris.emplace_back();
        CChangTri& t = tris.back();
        ScanTri(line.c_str(), t);
        // All node lines are read by now, so the numbers can be checked against the final count.
        for (int k = 0; k < 3; ++k)
            if (t.m_nNode[k] < 1 || static_cast<size_t>(t.m_nNode[k]) > nodes.size()) {
                tell_error1(301, "CChang::LoadData: triangle %d names node %d outside 1..%d", i + 1,
                            t.m_nNode[k], static_cast<int>(nodes.size()));
                return 0;
            }
    }
    // memcpy is possible because both records hold only plain numbers and own no memory. A pointer
    // or string member would call for copying element by element.
    m_arrayNode.RemoveAll();
    m_arrayNode.SetSize(static_cast<INT_PTR>(nodes.size()));
    if (!nodes.empty())
        std::memcpy(m_arrayNode.GetData(), nodes.data(), nodes.size() * sizeof(CChangNode));
    m_arrayTri.RemoveAll();
    m_arrayTri.SetSize(static_cast<INT_PTR>(tris.size()));
    if (!tris.empty())
        std::memcpy(m_arrayTri.GetData(), tris.data(), tris.size() * sizeof(CChangTri));
    // The tree addresses records of the former triangle array.
    DropQuadTree();
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CChang::LoadData");
    return 0;
}

int CChang::LoadData(const char* path)
{
    // A null path and a file that cannot be opened both answer 0 without a report; errors in the
    // content are reported by the stream overload.
    FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file) return 0;
    const int ok = LoadData(file);
    std::fclose(file);
    return ok;
}

int CChang::SaveData(FILE* file)
{
    // The count line has the form that ScanCount reads back, and the nodes precede the triangles
    // as LoadData expects.
    std::fprintf(file, "%d,%d\n", static_cast<int>(m_arrayNode.GetSize()),
                 static_cast<int>(m_arrayTri.GetSize()));
    CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) nodes[i].SaveData(file);
    CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR i = 0, n = m_arrayTri.GetSize(); i < n; ++i) tris[i].SaveData(file);
    return 1;
}

int CChang::SaveData(const char* path)
{
    FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file) return 0;
    SaveData(file);
    // The error state must be read before fclose, which ends the stream. fclose also writes out
    // what is still buffered, so its own result counts as well.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) {
        tell_error1(301, "CChang::SaveData: writing %s failed", path);
        return 0;
    }
    return 1;
}

// ---- shared checks ----

int CChang::CheckIndex(int index, const char* operation)
{
    if (index >= 0 && index < CHANG_VALUE_COUNT) return 1;
    tell_error1(301, "%s: value index %d outside 0..9", operation, index);
    return 0;
}

int CChang::TriValid(const CChangTri& t) const
{
    const INT_PTR n = m_arrayNode.GetSize();
    for (int k = 0; k < 3; ++k)
        if (t.m_nNode[k] < 1 || t.m_nNode[k] > n) return 0;
    return 1;
}

int CChang::TraceIndex() const
{
    return m_bAltIndex == 1 ? m_nAltIndex : m_nCurIndex;
}

int CChang::MapIndex() const
{
    // Any non-zero flag switches the maps, while TraceIndex asks for exactly 1: with m_bAltIndex 2
    // the maps use m_nAltIndex and tracing stays with m_nCurIndex.
    return m_bAltIndex ? m_nAltIndex : m_nCurIndex;
}

void CChang::Extremes(int index, float& min, float& max) const
{
    // Without nodes the bounds stay inverted, min 1e10 above max -1e10. The caller must have
    // checked index.
    min = 1e10f;
    max = -1e10f;
    const CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) {
        const float v = nodes[i].value[index];
        if (v > max) max = v;
        if (v < min) min = v;
    }
}

CChangTri* CChang::QuadItemTri(void* item)
{
    CChangTri* base = m_arrayTri.GetData();
    if (!base || !item) return nullptr;
    // The addresses are compared as integers, since ordering pointers from different arrays has no
    // defined result. With records of 20 bytes, base + 40 is the third triangle, while base + 30
    // falls inside a record and is refused.
    const uintptr_t a = reinterpret_cast<uintptr_t>(base);
    const uintptr_t p = reinterpret_cast<uintptr_t>(item);
    const uintptr_t size = static_cast<uintptr_t>(m_arrayTri.GetSize()) * sizeof(CChangTri);
    if (p < a || p >= a + size || (p - a) % sizeof(CChangTri) != 0) return nullptr;
    return static_cast<CChangTri*>(item);
}

CChang98::CChang98() : m_bMemDC(0), m_crLow(0), m_crHigh(0xFFFFFF) {}

CChang98::~CChang98() = default;
