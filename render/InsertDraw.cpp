// The geometry operations of ACAD_INSERT and ACAD_DIMENSION. An insert keeps no transformed
// geometry: every operation copies its block's entities one at a time, places the copy with
// the copy's own Transfer and asks the copy. A dimension answers as an insert of its block at
// the origin.
//
// A block point p is placed at T + R (S (p - base)): moved to the block's base point, scaled
// along the block's axes (a negative scale mirrors), turned by the insert's angle and moved to
// the insertion point. The copies are moved in two steps, a pure scale (with the base point)
// and then a pure turn, so that each entity's Transfer sees a transform it can interpret: the
// turn for angles, the scale for sizes and for mirroring.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "dxf/model/EntityClone.h"
#include "foundation/Foundation.h"
#include "foundation/OutOfMemory.h"
#include "geometry/Geometry.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"

namespace {

// Levels of blocks followed below the outermost insert, that one included.
const int kMaxBlockNesting = 16;
// Block entities placed within one outermost insert operation: a block that inserts itself
// several times would otherwise multiply the work by that number at every level.
const long kMaxPlacedEntities = 1L << 20;

// The operation in progress: how many block levels are open and how many entities were placed
// since the outermost one began. Drawing and testing run on one thread, one at a time.
int g_nOpenLevels = 0;
long g_nPlaced = 0;

class BlockLevel {
public:
    BlockLevel() : m_bOpen(g_nOpenLevels < kMaxBlockNesting)
    {
        if (!m_bOpen) return;
        if (g_nOpenLevels == 0) g_nPlaced = 0;
        ++g_nOpenLevels;
    }
    ~BlockLevel()
    {
        if (m_bOpen) --g_nOpenLevels;
    }
    BlockLevel(const BlockLevel&) = delete;
    BlockLevel& operator=(const BlockLevel&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

bool IsIdentityScale(const float S[9])
{
    return S[0] == 1 && S[4] == 1 && S[8] == 1;
}

// Calls visit(copy) with a placed copy of each entity of the insert's block, in order, until it
// answers false. false when there is nothing to visit: no block of that name, or the insert
// lies deeper than the nesting allows.
template <class Visit>
bool ForEachPlaced(ACAD_INSERT& ins, Visit visit)
{
    BlockLevel level;
    if (!level.IsOpen()) return false;
    ACAD_BLOCK* block = ins.GetBlock(ins.BlockName);
    if (block == nullptr) return false;
    float T[3], R[9], S[9];
    ins.SetTransferCondition(T, R, S);
    float toBase[3] = {-S[0] * block->x, -S[4] * block->y, -block->z};
    const bool scaleStep =
        !IsIdentityScale(S) || toBase[0] != 0 || toBase[1] != 0 || toBase[2] != 0;
    for (POSITION pos = block->Entities.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* src = static_cast<ACAD_ENTITY*>(block->Entities.GetNext(pos));
        if (++g_nPlaced > kMaxPlacedEntities) break;
        std::unique_ptr<ACAD_ENTITY> copy(DxfCloneEntity(src));
        if (!copy) continue;
        copy->m_pDXF = ins.m_pDXF;
        if (scaleStep) copy->Transfer(nullptr, toBase, S);
        copy->Transfer(R, T, nullptr);
        if (!visit(*copy)) break;
    }
    return true;
}

// The insert a dimension answers through.
ACAD_INSERT VirtualInsert(ACAD_DIMENSION& dim)
{
    ACAD_INSERT ins;
    dim.SetVirtDimInsert(ins);
    return ins;
}

// The union of the extents of the placed block entities (projected with a and b when
// projected is set). false when nothing contributes: an insert without a block, deeper than
// the nesting allows or with an empty block adds nothing to the extent of the block around it.
bool PlacedExtent(ACAD_INSERT& ins, bool projected, float a, float b, CFRect& out);

bool EntityExtent(ACAD_ENTITY& e, bool projected, float a, float b, CFRect& out)
{
    switch (e.GetType()) {
    case ACAD_INSERT_TYPE: return PlacedExtent(static_cast<ACAD_INSERT&>(e), projected, a, b, out);
    case ACAD_DIMENSION_TYPE: {
        ACAD_INSERT ins = VirtualInsert(static_cast<ACAD_DIMENSION&>(e));
        return PlacedExtent(ins, projected, a, b, out);
    }
    default: out = projected ? e.GetFRect3D(a, b) : e.GetFRect(); return true;
    }
}

bool PlacedExtent(ACAD_INSERT& ins, bool projected, float a, float b, CFRect& out)
{
    bool any = false;
    ForEachPlaced(ins, [&](ACAD_ENTITY& e) {
        CFRect r;
        if (EntityExtent(e, projected, a, b, r)) {
            out = any ? (out | r) : r;
            any = true;
        }
        return true;
    });
    return any;
}

// 1 or 0 as the hit test answers, or -1 when the insert has nothing to test (no block, deeper
// than the nesting allows, an empty block): such an insert inside a block neither passes nor
// fails a window around the block.
int PlacedHit(ACAD_INSERT& ins, const CFRegion& region, int mode, float a, float b);

int EntityHit(ACAD_ENTITY& e, const CFRegion& region, int mode, float a, float b)
{
    switch (e.GetType()) {
    case ACAD_INSERT_TYPE: return PlacedHit(static_cast<ACAD_INSERT&>(e), region, mode, a, b);
    case ACAD_DIMENSION_TYPE: {
        ACAD_INSERT ins = VirtualInsert(static_cast<ACAD_DIMENSION&>(e));
        return PlacedHit(ins, region, mode, a, b);
    }
    default: return e.HitTest(region, mode, a, b) != 0 ? 1 : 0;
    }
}

int PlacedHit(ACAD_INSERT& ins, const CFRegion& region, int mode, float a, float b)
{
    int answer = -1;
    ForEachPlaced(ins, [&](ACAD_ENTITY& e) {
        const int hit = EntityHit(e, region, mode, a, b);
        if (hit < 0) return true;
        answer = hit;
        // A window stops at the first entity outside, a crossing pick at the first one hit.
        return mode != 0 ? hit != 0 : hit == 0;
    });
    return answer;
}

CFPoint PlacedCorner(ACAD_INSERT& ins, bool largest)
{
    const float start = largest ? -1e10f : 1e10f;
    CFPoint m(start, start, start);
    ForEachPlaced(ins, [&](ACAD_ENTITY& e) {
        const CFPoint p = largest ? e.Get_Max_Point() : e.Get_Min_Point();
        if (largest)
            m = CFPoint(std::fmax(m.x, p.x), std::fmax(m.y, p.y), std::fmax(m.z, p.z));
        else
            m = CFPoint(std::fmin(m.x, p.x), std::fmin(m.y, p.y), std::fmin(m.z, p.z));
        return true;
    });
    return m;
}

// The turn of a transform's angle in degrees, as a block reference's rotation takes it: a
// turn adds its angle; a mirroring first matrix (R[0], R[3] the image of the x axis) or second
// matrix reverses the sense of the rotation. yFlip is set when R mirrors (the reference's y
// axis then points the other way).
float TurnedAngle(float angle, const float* R, const float* S, bool& yFlip)
{
    yFlip = false;
    if (R != nullptr) {
        float M[9];
        v3d_internal::LinearPart(R, nullptr, M);
        if (v3d_internal::TurnsPlaneOver(M)) {
            yFlip = true;
            angle = get_line_angle(0.0f, 0.0f, R[0], R[3]) * v3d_internal::kRadToDeg - angle;
        } else {
            angle += get_line_angle(0.0f, 0.0f, R[0], -R[1]) * v3d_internal::kRadToDeg;
        }
    }
    if (S != nullptr) {
        float M[9];
        v3d_internal::LinearPart(nullptr, S, M);
        if (v3d_internal::TurnsPlaneOver(M)) angle = -angle;
    }
    return angle;
}

// An angle in degrees brought into 0..360 (360 itself stays), in one step whatever its size.
float BackIntoOneTurn(float degrees)
{
    if (degrees > 360) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees == 0) degrees = 360;
    } else if (degrees < 0) {
        degrees = std::fmod(degrees, 360.0f) + 360;
        if (degrees >= 360) degrees -= 360;
    }
    return degrees;
}

} // namespace

// ---- ACAD_INSERT ------------------------------------------------------------------------------

void ACAD_INSERT::SetTransferCondition(float* T, float* R, float* S)
{
    const float t = Angle * v3d_internal::kDegToRad;
    const float c = std::cos(t), s = std::sin(t);
    if (T != nullptr) T[0] = x, T[1] = y, T[2] = z;
    if (R != nullptr) {
        R[0] = c, R[1] = -s, R[2] = 0;
        R[3] = s, R[4] = c, R[5] = 0;
        R[6] = 0, R[7] = 0, R[8] = 1;
    }
    if (S != nullptr) {
        S[0] = XScale, S[1] = 0, S[2] = 0;
        S[3] = 0, S[4] = YScale, S[5] = 0;
        S[6] = 0, S[7] = 0, S[8] = 1;
    }
}

CFRect ACAD_INSERT::GetFRect()
{
    try {
        CFRect r;
        return PlacedExtent(*this, false, 0, 0, r) ? r : CFRect(0, 0, 0, 0);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::GetFRect");
        return CFRect(0, 0, 0, 0);
    }
}

CFRect ACAD_INSERT::GetFRect3D(float angleA, float angleB)
{
    try {
        CFRect r;
        return PlacedExtent(*this, true, angleA, angleB, r) ? r : CFRect(0, 0, 0, 0);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::GetFRect3D");
        return CFRect(0, 0, 0, 0);
    }
}

void ACAD_INSERT::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    try {
        const int selected = m_bSelected;
        ForEachPlaced(*this, [&](ACAD_ENTITY& e) {
            e.m_bSelected = selected;
            e.Draw(pDC, pCoor, dx, dy);
            return true;
        });
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::Draw");
    }
}

void ACAD_INSERT::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    try {
        const int selected = m_bSelected;
        ForEachPlaced(*this, [&](ACAD_ENTITY& e) {
            e.m_bSelected = selected;
            e.Draw3D(pDC, pCoor, angleA, angleB);
            return true;
        });
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::Draw3D");
    }
}

int ACAD_INSERT::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    try {
        return PlacedHit(*this, region, mode, angleA, angleB) == 1 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::HitTest");
        return 0;
    }
}

int ACAD_INSERT::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_INSERT::Draw3D_Opengl()
{
    try {
        ForEachPlaced(*this, [](ACAD_ENTITY& e) {
            e.Draw3D_Opengl();
            return true;
        });
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::Draw3D_Opengl");
    }
}

CFPoint ACAD_INSERT::Get_Max_Point()
{
    try {
        return PlacedCorner(*this, true);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::Get_Max_Point");
        return CFPoint(-1e10f, -1e10f, -1e10f);
    }
}

CFPoint ACAD_INSERT::Get_Min_Point()
{
    try {
        return PlacedCorner(*this, false);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_INSERT::Get_Min_Point");
        return CFPoint(1e10f, 1e10f, 1e10f);
    }
}

int ACAD_INSERT::Transfer(float* R, float* T, float* S)
{
    TransOne(x, y, z, R, T, S);
    bool yFlip = false;
    Angle = TurnedAngle(Angle, R, S, yFlip);
    if (yFlip) YScale = -YScale;
    if (S != nullptr) {
        XScale *= S[0];
        YScale *= S[4];
    }
    return 1;
}

// ---- ACAD_DIMENSION ---------------------------------------------------------------------------

void ACAD_DIMENSION::SetVirtDimInsert(ACAD_INSERT& insert)
{
    static_assert(sizeof insert.BlockName == sizeof BlockName, "block names of one size");
    memcpy(insert.BlockName, BlockName, sizeof BlockName);
    insert.BlockName[sizeof insert.BlockName - 1] = '\0';
    insert.m_bSelected = m_bSelected;
    insert.m_Color = m_Color;
    memcpy(insert.m_Layer, m_Layer, sizeof m_Layer);
    insert.m_pDXF = m_pDXF;
    insert.x = insert.y = insert.z = 0;
    insert.Angle = 0;
    insert.XScale = insert.YScale = 1.0f;
}

CFRect ACAD_DIMENSION::GetFRect()
{
    return VirtualInsert(*this).GetFRect();
}

CFRect ACAD_DIMENSION::GetFRect3D(float angleA, float angleB)
{
    return VirtualInsert(*this).GetFRect3D(angleA, angleB);
}

void ACAD_DIMENSION::Draw(CDC* pDC, CFCoor* pCoor, float, float)
{
    VirtualInsert(*this).Draw(pDC, pCoor, 0, 0);
}

void ACAD_DIMENSION::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    VirtualInsert(*this).Draw3D(pDC, pCoor, angleA, angleB);
}

int ACAD_DIMENSION::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    return VirtualInsert(*this).HitTest(region, mode, angleA, angleB);
}

int ACAD_DIMENSION::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_DIMENSION::Draw3D_Opengl()
{
    VirtualInsert(*this).Draw3D_Opengl();
}

CFPoint ACAD_DIMENSION::Get_Max_Point()
{
    return VirtualInsert(*this).Get_Max_Point();
}

CFPoint ACAD_DIMENSION::Get_Min_Point()
{
    return VirtualInsert(*this).Get_Min_Point();
}

int ACAD_DIMENSION::Transfer(float* R, float* T, float* S)
{
    TransOne(x10, y10, z10, R, T, S);
    TransOne(x11, y11, z11, R, T, S);
    TransOne(x13, y13, z13, R, T, S);
    TransOne(x14, y14, z14, R, T, S);
    TransOne(x15, y15, z15, R, T, S);
    bool yFlip = false;
    const float turned = TurnedAngle(Angle, R, S, yFlip);
    if (R != nullptr || turned != Angle) Angle = BackIntoOneTurn(turned);
    if (S != nullptr) SizeScale *= std::fabs(S[0]);
    return 1;
}
