/*
 * Manages what a drawing document owns: the open file, four table arrays, the entity and block
 * lists and the quadtree over the entities. Capacities are set before the first opening and then
 * act as minimum lengths when the arrays are allocated. Teardown closes the file, frees the
 * tables, and drops the quadtree before the entities it points at. The extreme points are computed
 * afresh from the entity list on each request.
 */
#include "dxf/model/Document.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dxf/model/DxfCodePage.h"
#include "foundation/QuadTree.h"
#include "foundation/Reporter.h"

DXF::DXF() : m_EntityList(10), m_BlockList(10)
{
    memset(m_Line1, 0, sizeof m_Line1);
    memset(m_Line2, 0, sizeof m_Line2);
    m_FileName[0] = '\0';
    m_fp = nullptr;
    m_Mode = -1;
    m_DimBlockNum = 0;
    m_MaxNum[DXF_TABLE_LTYPE] = 100;
    m_MaxNum[DXF_TABLE_LAYER] = 250;
    m_MaxNum[DXF_TABLE_STYLE] = 100;
    m_MaxNum[DXF_TABLE_DIMSTYLE] = 100;
    m_pLType = nullptr;
    m_pLayer = nullptr;
    m_pStyle = nullptr;
    m_pDimStyle = nullptr;
    m_bMemDxf = 0;
    // Points at a shared global transform until a draw stores another one; the document never
    // deletes it.
    m_pCoor = &G_ConCoor;
    m_LTScale = 1.0f;
    m_pQuadTree = nullptr;
    for (int i = 0; i < 4; ++i) {
        m_Num[i] = 0;
        m_TableLen[i] = 0;
    }
    m_CurEntityID = 0;
}

// The file has to be closed in this body: members are destroyed after it, and m_IOBuf must outlive
// the stream that uses it as its buffer.
DXF::~DXF()
{
    Clear();
    DeleteQuadTree();
}

// Forgets the index together with the list snapshot it was built from; the entities themselves are
// not deleted. Calling it without a tree is harmless, since deleting a null pointer does nothing.
void DXF::DeleteQuadTree()
{
    delete m_pQuadTree;
    m_pQuadTree = nullptr;
    m_TreeLeftOut.RemoveAll();
    m_nTreeCount = 0;
    m_pTreeHead = m_pTreeTail = nullptr;
}

void DXF::FreeTables()
{
    delete[] m_pLType;
    m_pLType = nullptr;
    delete[] m_pLayer;
    m_pLayer = nullptr;
    delete[] m_pStyle;
    m_pStyle = nullptr;
    delete[] m_pDimStyle;
    m_pDimStyle = nullptr;
    for (int i = 0; i < 4; ++i) m_TableLen[i] = 0;
}

void DXF::Clear()
{
    if (m_fp != nullptr) {
        // This call needs the stream pointer, which is no longer valid after fclose.
        DxfSetSourceCodePage(m_fp, nullptr);
        fclose(m_fp);
        m_fp = nullptr;
    }
    FreeTables();
    ClearAllEntity();
}

// Each pointer leaves its list before its object is deleted, so the lists end up empty and a
// second call finds nothing to free. Deleting a block also deletes the entities it owns.
void DXF::ClearAllEntity()
{
    // The quadtree points at the entities: it goes with them.
    DeleteQuadTree();
    while (!m_EntityList.IsEmpty()) delete static_cast<ACAD_ENTITY*>(m_EntityList.RemoveHead());
    while (!m_BlockList.IsEmpty()) delete static_cast<ACAD_BLOCK*>(m_BlockList.RemoveHead());
}

// A value below 1 is corrected without failing the call: (0, 250, 100, 100) gives one message,
// stores 1, 250, 100 and 100, and returns 1.
int DXF::Set_MaxNum_of_Tables(int32_t nLType, int32_t nLayer, int32_t nStyle, int32_t nDimStyle)
{
    if (m_Mode != -1) {
        tell_error(301, "Please Change Max_Tables Before Open DXF File !");
        return 0;
    }
    if (nLType < 1) {
        tell_error(301, "Num_LType < 1 !");
        nLType = 1;
    }
    if (nLayer < 1) {
        tell_error(301, "Num_Layer < 1 !");
        nLayer = 1;
    }
    if (nStyle < 1) {
        tell_error(301, "Num_Style < 1 !");
        nStyle = 1;
    }
    if (nDimStyle < 1) {
        tell_error(301, "DimNum_Style < 1 !");
        nDimStyle = 1;
    }
    m_MaxNum[DXF_TABLE_LTYPE] = nLType;
    m_MaxNum[DXF_TABLE_LAYER] = nLayer;
    m_MaxNum[DXF_TABLE_STYLE] = nStyle;
    m_MaxNum[DXF_TABLE_DIMSTYLE] = nDimStyle;
    return 1;
}

int DXF::AllocTables(int nLType, int nLayer, int nStyle, int nDimStyle)
{
    const int counts[4] = {std::max(nLType, 0), std::max(nLayer, 0), std::max(nStyle, 0),
                           std::max(nDimStyle, 0)};
    int len[4];
    // The capacity is a floor, not a limit: with a layer capacity of 250, a count of 3 gives 250
    // records and a count of 300 gives 300.
    for (int i = 0; i < 4; ++i) len[i] = std::max(counts[i], std::max(m_MaxNum[i], 1));
    ACAD_LTYPE* lt = new (std::nothrow) ACAD_LTYPE[len[0]];
    ACAD_LAYER* la = new (std::nothrow) ACAD_LAYER[len[1]];
    ACAD_STYLE* st = new (std::nothrow) ACAD_STYLE[len[2]];
    ACAD_DIMSTYLE* ds = new (std::nothrow) ACAD_DIMSTYLE[len[3]];
    // Some of the four may have been obtained; delete[] ignores the null ones, so one cleanup
    // serves every combination.
    if (!lt || !la || !st || !ds) {
        delete[] lt;
        delete[] la;
        delete[] st;
        delete[] ds;
        return 0;
    }
    // The old arrays go only once all four new ones exist, which keeps the document intact on
    // failure. Their records are not carried over. FreeTables zeroes the lengths, so the new ones
    // must be stored after it.
    FreeTables();
    m_pLType = lt;
    m_pLayer = la;
    m_pStyle = st;
    m_pDimStyle = ds;
    for (int i = 0; i < 4; ++i) {
        m_TableLen[i] = len[i];
        m_Num[i] = counts[i];
    }
    return 1;
}

namespace {

// The lowest and highest corner of one entity. Points, lines, polylines, solids and 3D faces
// answer their own; texts, circles, arcs, inserts, dimensions and hatches answer none, so their
// plan extent and their elevation stand in for them.
void EntityCorners(ACAD_ENTITY& e, CFPoint& lo, CFPoint& hi)
{
    float z;
    switch (e.GetType()) {
    case ACAD_TEXT_TYPE: z = static_cast<ACAD_TEXT&>(e).z; break;
    case ACAD_CIRCLE_TYPE: z = static_cast<ACAD_CIRCLE&>(e).z; break;
    case ACAD_ARC_TYPE: z = static_cast<ACAD_ARC&>(e).z; break;
    case ACAD_INSERT_TYPE: z = static_cast<ACAD_INSERT&>(e).z; break;
    case ACAD_DIMENSION_TYPE: z = static_cast<ACAD_DIMENSION&>(e).z10; break;
    case ACAD_HATCH_TYPE: z = static_cast<ACAD_HATCH&>(e).z; break;
    // The remaining types leave here with their own corners and skip the flat box built below.
    default:
        lo = e.Get_Min_Point();
        hi = e.Get_Max_Point();
        return;
    }
    // Both corners share one elevation, so a plan extent from (8, 18) to (12, 22) at z 5 becomes
    // (8, 18, 5) and (12, 22, 5).
    const CFRect r = e.GetFRect();
    lo = CFPoint(r.x1, r.y1, z);
    hi = CFPoint(r.x2, r.y2, z);
}

// One corner of the box around every entity of a memory-mode document's entity list: the
// greatest coordinates when high, the least otherwise; the origin in file mode.
CFPoint BoxCorner(DXF& d, bool high)
{
    if (!d.m_bMemDxf) return CFPoint(0, 0, 0);
    // The start values lie at the opposite extreme so that the first entity replaces them.
    CFPoint r = high ? CFPoint(-1e10f, -1e10f, -1e10f) : CFPoint(1e10f, 1e10f, 1e10f);
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos));
        if (e == nullptr) continue;
        // The owner is set before the corners are requested, so an entity that consults its
        // document finds this one. Asking for the box therefore modifies the entities.
        e->m_pDXF = &d;
        CFPoint lo, hi;
        EntityCorners(*e, lo, hi);
        if (high) {
            // The running value must stay the first argument: std::max and std::min return it when
            // the comparison fails, so a coordinate that is not a number is passed over.
            r.x = std::max(r.x, hi.x);
            r.y = std::max(r.y, hi.y);
            r.z = std::max(r.z, hi.z);
        } else {
            r.x = std::min(r.x, lo.x);
            r.y = std::min(r.y, lo.y);
            r.z = std::min(r.z, lo.z);
        }
    }
    return r;
}

} // namespace

CFPoint DXF::Get_Max_Point()
{
    return BoxCorner(*this, true);
}

CFPoint DXF::Get_Min_Point()
{
    return BoxCorner(*this, false);
}
