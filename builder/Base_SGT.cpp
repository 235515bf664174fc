// The 2D builder's environment, transform, tick block and factory.
#include "builder/Base_SGT.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "builder/BuilderEnv.h"
#include "foundation/Foundation.h"
#include "geometry/Geometry.h"

// Holds the state a 2D drawing builder draws with and the steps that prepare a new document. The
// size tables here are multiplied by the drawing scale in SetBiLiChi, which derives most widths,
// text heights and symbol sizes from them. ExchangeEnv copies that state to or from an ENVINFO,
// and Push_ENV, Pop_ENV and Set_ENV are built on it. Convert_XY maps local points into the drawing
// by the current angle, scale and origin. NewMemDxf ties these together: it sets up styles and the
// tick block first, then takes over the parent's state.
float CBase_SGT::m_fGF_BiKuan[6] = {0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.0f};
float CBase_SGT::m_fGF_ZiGao[7] = {2.5f, 3.5f, 5.0f, 7.0f, 10.0f, 14.0f, 20.0f};
float CBase_SGT::m_fGF_ZiKuan[7] = {1.8f, 2.5f, 3.5f, 5.0f, 7.0f, 10.0f, 14.0f};

namespace v3d_internal {

// A null source or one longer than 98 characters leaves dst as it was, so dst needs room for 99
// bytes including the terminator.
void SetBuilderString(char* dst, const char* src)
{
    if (src == nullptr || strlen(src) > 98) return;
    strcpy(dst, src);
}

void AddBuilderLineTypes(DXF& doc)
{
    // Positive entries are dashes, negative ones gaps and zero a dot. The count passed to
    // Add_LType must match the array, and the length is the sum of absolute values: for DASHDOT
    // 0.5 + 0.25 + 0 + 0.25 = 1.
    float dashed[2] = {0.5f, -0.5f};
    float dot[2] = {0.0f, -0.5f};
    float dashdot[4] = {0.5f, -0.25f, 0.0f, -0.25f};
    doc.Add_LType("DASHED", "- - - - -", 2, 1.0f, dashed, 1.0f);
    // The pattern length is the sum of the dash lengths.
    doc.Add_LType("DOT", ".........", 2, 0.5f, dot, 1.0f);
    doc.Add_LType("DASHDOT", "- . - . - . - . -", 4, 1.0f, dashdot, 1.0f);
}

// Gives the sweep from a1 to a2 in degrees, above 0 and up to 360. fmod keeps the sign of the
// difference, so 350 to 10 gives -340 and then 20; equal angles give a full circle, not an empty
// arc.
float ArcSweep(float a1, float a2)
{
    float s = std::fmod(a2 - a1, 360.0f);
    if (s <= 0) s += 360.0f;
    return s;
}

// Turns the local offset (u, v) by t, in radians, and then moves it to the origin (ox, oy). Adding
// the origin first would turn the origin as well.
void FramePoint(float ox, float oy, float t, float u, float v, float& x, float& y)
{
    x = u;
    y = v;
    rotate_coordinate(-t, &x, &y);
    x += ox;
    y += oy;
}

} // namespace v3d_internal

CBase_SGT::CBase_SGT()
{
    m_szTextBuf[0] = 0;
    m_szFmtBuf[0] = 0;
    memset(m_fBiKuan, 0, sizeof m_fBiKuan);
    memset(m_fZiGao, 0, sizeof m_fZiGao);
    memset(m_fZiKuan, 0, sizeof m_fZiKuan);
    memset(m_fBand, 0, sizeof m_fBand);
    m_fBaseBiKuan = 0.65f;
    // The order matters: SetBiLiChi replaces the unscaled sizes set here and reads m_fBaseBiKuan,
    // which must already be set. With 0.65 and a scale of 100 the thick line becomes 65 wide.
    Set_Default_ENV();
    SetBiLiChi(100);
    m_fPenX = m_fPenY = 0;
}

// Frees the snapshots that were pushed but not popped; the list holds untyped pointers, so the
// cast is needed for the right delete.
CBase_SGT::~CBase_SGT()
{
    while (!m_lstEnv.IsEmpty()) delete static_cast<ENVINFO*>(m_lstEnv.RemoveHead());
}

// Takes effect at the next SetBiLiChi, which recomputes the widths.
void CBase_SGT::SetBaseBiKuan(float w)
{
    m_fBaseBiKuan = w;
}

// Here the argument is an index into m_fGF_BiKuan, not a width: 1 selects 0.5, whereas 1.0f picks
// the other overload and sets 1.0. An index outside 0 to 5 changes nothing.
void CBase_SGT::SetBaseBiKuan(int i)
{
    if (i >= 0 && i < 6) m_fBaseBiKuan = m_fGF_BiKuan[i];
}

// Recomputes the sizes from the scale and moves the pen to the origin, so sizes adjusted
// individually must be set after this call. At a scale of 100, text heights start at 250 and ticks
// are 200 long.
void CBase_SGT::SetBiLiChi(float s)
{
    const float S = s;
    m_fBiLiChi = S;
    m_fBiKuan[0] = m_fBaseBiKuan * S;
    m_fBiKuan[1] = m_fBaseBiKuan * 0.5f * S;
    m_fBiKuan[2] = m_fBaseBiKuan * 0.35f * S;
    const float thick = m_fBiKuan[0];
    for (int i = 0; i < 6; ++i) {
        m_fZiGao[i] = m_fGF_ZiGao[i] * S;
        m_fZiKuan[i] = m_fGF_ZiKuan[i] * S;
    }
    m_nDimTextPos = 0;
    // Stays 100 at any scale, unlike the lengths around it.
    m_fDimLineOffset = 100;
    m_fDimExtLen[0] = m_fDimExtLen[1] = 20 * S;
    m_fDimTickSize = 2 * S;
    m_fDimTickWidth = thick;
    m_fBiaoZhuTextHeight = m_fZiGao[0];
    m_fDimExtOver = 2.5f * S;
    m_fTextGap = 0.5f * S;
    m_nDimDecimals = 0;
    m_fCutSymOver = 2.5f * S;
    m_fCutSymHeight = 4 * S;
    m_fCutSymStep = 0.75f * S;
    m_fPouXianLen = 10 * S;
    m_fPouXianWidth = thick;
    m_fPouXianTextHeight = m_fZiGao[2];
    m_fTuMingTextHeight = m_fZiGao[3];
    m_fTuMingWidth = thick;
    m_fDotBarDiam = 1.5f * thick;
    m_fGangJinWidth = thick;
    m_fArrowLen = 2.5f * S;
    m_fArrowHalfWidth = 0.8f * S;
    m_nAxisDecimals[0] = m_nAxisDecimals[1] = 2;
    m_fPenX = m_fPenY = 0;
}

V3D_BUILDER_NAME_SETTERS(CBase_SGT)

void CBase_SGT::Add_Default_LineType()
{
    v3d_internal::AddBuilderLineTypes(*this);
}

// Resets names, transform and dimension sizes to unscaled values. The tables m_fBiKuan, m_fZiGao
// and m_fZiKuan are left alone and follow only SetBiLiChi.
void CBase_SGT::Set_Default_ENV()
{
    strcpy(m_szCurColor, "7");
    strcpy(m_szCurLType, "BYLAYER");
    strcpy(m_szCurLayer, "0");
    strcpy(m_szCurStyle, "STANDARD");
    m_fOrgX = m_fOrgY = 0;
    m_fBiLiChi = 1;
    m_fScale = 1;
    m_fAngle = 0;
    m_fTextScale = 1;
    m_fWidthScale = 1;
    for (int& e : m_bRectEdge) e = 1;
    m_bCutLine[0] = m_bCutLine[1] = 1;
    strcpy(m_szGangJinColor, "1");
    strcpy(m_szBiaoZhuColor, "4");
    m_nDimTextPos = 0;
    m_fDimLineOffset = 0;
    m_fDimExtLen[0] = m_fDimExtLen[1] = 200;
    m_fDimTickSize = 100;
    m_fDimTickWidth = 30;
    m_fBiaoZhuTextHeight = 150;
    m_fDimExtOver = 0;
    m_fTextGap = 20;
    m_nDimDecimals = 0;
}

// One field list serves both directions, so saving and restoring cannot drift apart; a new state
// member needs a line here and a field in ENVINFO. m_fBaseBiKuan is not carried, so it survives a
// Pop_ENV unchanged.
void CBase_SGT::ExchangeEnv(ENVINFO& e, bool save)
{
    using v3d_internal::MoveEnvField;
    MoveEnvField(save, e.fBiLiChi, m_fBiLiChi);
    MoveEnvField(save, e.szCurColor, m_szCurColor);
    MoveEnvField(save, e.szCurLayer, m_szCurLayer);
    MoveEnvField(save, e.szCurStyle, m_szCurStyle);
    MoveEnvField(save, e.szCurLType, m_szCurLType);
    MoveEnvField(save, e.fOrgX, m_fOrgX);
    MoveEnvField(save, e.fOrgY, m_fOrgY);
    MoveEnvField(save, e.fScale, m_fScale);
    MoveEnvField(save, e.fAngle, m_fAngle);
    MoveEnvField(save, e.fTextScale, m_fTextScale);
    MoveEnvField(save, e.fWidthScale, m_fWidthScale);
    MoveEnvField(save, e.nDimTextPos, m_nDimTextPos);
    MoveEnvField(save, e.fDimLineOffset, m_fDimLineOffset);
    MoveEnvField(save, e.fDimExtLen[0], m_fDimExtLen[0]);
    MoveEnvField(save, e.fDimExtLen[1], m_fDimExtLen[1]);
    MoveEnvField(save, e.fDimTickSize, m_fDimTickSize);
    MoveEnvField(save, e.fDimTickWidth, m_fDimTickWidth);
    MoveEnvField(save, e.fBiaoZhuTextHeight, m_fBiaoZhuTextHeight);
    MoveEnvField(save, e.fDimExtOver, m_fDimExtOver);
    MoveEnvField(save, e.fTextGap, m_fTextGap);
    MoveEnvField(save, e.nDimDecimals, m_nDimDecimals);
    MoveEnvField(save, e.bRectEdge, m_bRectEdge);
    MoveEnvField(save, e.bCutLine, m_bCutLine);
    MoveEnvField(save, e.fCutSymOver, m_fCutSymOver);
    MoveEnvField(save, e.fCutSymHeight, m_fCutSymHeight);
    MoveEnvField(save, e.fCutSymStep, m_fCutSymStep);
    MoveEnvField(save, e.fPouXianLen, m_fPouXianLen);
    MoveEnvField(save, e.fPouXianWidth, m_fPouXianWidth);
    MoveEnvField(save, e.fPouXianTextHeight, m_fPouXianTextHeight);
    MoveEnvField(save, e.fTuMingTextHeight, m_fTuMingTextHeight);
    MoveEnvField(save, e.fTuMingWidth, m_fTuMingWidth);
    MoveEnvField(save, e.fBand, m_fBand);
    MoveEnvField(save, e.fDotBarDiam, m_fDotBarDiam);
    MoveEnvField(save, e.fGangJinWidth, m_fGangJinWidth);
    MoveEnvField(save, e.szGangJinColor, m_szGangJinColor);
    MoveEnvField(save, e.szBiaoZhuColor, m_szBiaoZhuColor);
    MoveEnvField(save, e.fArrowLen, m_fArrowLen);
    MoveEnvField(save, e.fArrowHalfWidth, m_fArrowHalfWidth);
    MoveEnvField(save, e.fPenX, m_fPenX);
    MoveEnvField(save, e.fPenY, m_fPenY);
    MoveEnvField(save, e.fBiKuan, m_fBiKuan);
    MoveEnvField(save, e.fZiGao, m_fZiGao);
    MoveEnvField(save, e.fZiKuan, m_fZiKuan);
    MoveEnvField(save, e.nAxisDecimals, m_nAxisDecimals);
}

int CBase_SGT::Push_ENV()
{
    ENVINFO* e = new (std::nothrow) ENVINFO;
    if (e == nullptr) return 0;
    ExchangeEnv(*e, true);
    // Adding at the head, where Pop_ENV removes, makes nested pushes unwind last in, first out.
    m_lstEnv.AddHead(e);
    return 1;
}

int CBase_SGT::Pop_ENV()
{
    if (m_lstEnv.IsEmpty()) return 0;
    ENVINFO* e = static_cast<ENVINFO*>(m_lstEnv.RemoveHead());
    ExchangeEnv(*e, false);
    delete e;
    return 1;
}

// Copies the state of another builder, using the other's own stack as the carrier: push, read the
// head, pop. The pop writes the same values back, so the other ends as it began. A null builder
// counts as success and changes nothing.
int CBase_SGT::Set_ENV(CBase_SGT* other)
{
    if (other == nullptr) return 1;
    if (!other->Push_ENV()) return 0;
    ExchangeEnv(*static_cast<ENVINFO*>(other->m_lstEnv.GetHead()), false);
    other->Pop_ENV();
    return 1;
}

// Converts in place: rotate, scale, then shift. With angle 0, scale 2 and origin (100, 50), the
// point (10, 5) becomes (120, 60); shifting earlier would scale the origin too.
void CBase_SGT::Convert_XY(float& x, float& y)
{
    const float t = m_fAngle * 3.1415927f / 180;
    rotate_coordinate(-t, &x, &y);
    x *= m_fScale;
    y *= m_fScale;
    x += m_fOrgX;
    y += m_fOrgY;
}

namespace {
// A colour string as an entity colour: BYLAYER as 256, else its leading digits.
int ColourNumber(const char* s)
{
    if (strcmp(s, "BYLAYER") == 0) return 256;
    // Text without leading digits gives 0.
    return atoi(s);
}

template <class Rec>
bool InTable(const Rec* recs, int n, const char* name)
{
    for (int i = 0; i < n; ++i)
        if (strcmp(recs[i].m_Name, name) == 0) return true;
    return false;
}
} // namespace

int CBase_SGT::Add_DimBlock(const char* name, float width, float size, int flags, float x, float y,
                            float z, const char* layer, const char* /*colour*/, const char* ltype)
{
    // Must come before the table lookups, which pass these names to strcmp.
    if (name == nullptr || layer == nullptr || ltype == nullptr) {
        tell_error(301, "Layer Name Error !");
        return 0;
    }
    if (!InTable(m_pLayer, m_Num[DXF_TABLE_LAYER], layer)) {
        tell_error(301, "Layer Name Error !");
        return 0;
    }
    // BYLAYER is a reference to the layer's line type, so it needs no table entry of its own.
    if (strcmp(ltype, "BYLAYER") != 0 && !InTable(m_pLType, m_Num[DXF_TABLE_LTYPE], ltype)) {
        tell_error(301, "LType Name Error !");
        return 0;
    }
    // A block of that name is already there: it is kept.
    for (POSITION pos = m_BlockList.GetHeadPosition(); pos != nullptr;) {
        const ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(m_BlockList.GetNext(pos));
        if (strcmp(b->Name, name) == 0) return 1;
    }
    // Half the stroke's length projected on each axis at 45 degrees. For size 2, k is about 0.707,
    // and the stroke from (-k, -k) to (k, k) is 2 long.
    const float k = size * static_cast<float>(std::sqrt(2.0) / 4);
    float ax = x - k, ay = y - k, bx = x + k, by = y + k;
    SetCurColor(m_szBiaoZhuColor);
    // The base point goes through the same transform as both ends, so the tick keeps its place
    // relative to it. The width is a plain length and takes only the scale.
    Convert_XY(x, y);
    Convert_XY(ax, ay);
    Convert_XY(bx, by);
    width *= m_fScale;

    ACAD_BLOCK* block = new (std::nothrow) ACAD_BLOCK;
    ACAD_POLYLINE* pl = new (std::nothrow) ACAD_POLYLINE;
    if (block == nullptr || pl == nullptr) {
        // Either allocation may have failed, and deleting null does nothing. The block joins
        // m_BlockList only when complete, so a failure leaves no partial block there.
        delete block;
        delete pl;
        tell_error(301, "Out of memery in Add_DimBlock");
        return 0;
    }
    snprintf(block->Name, sizeof block->Name, "%s", name);
    block->Flags = flags;
    block->x = x;
    block->y = y;
    block->z = z;
    snprintf(pl->m_Layer, sizeof pl->m_Layer, "%s", layer);
    snprintf(pl->m_LType, sizeof pl->m_LType, "%s", ltype);
    pl->m_Color = ColourNumber(m_szCurColor);
    pl->StartWidth = pl->EndWidth = width;
    pl->Flag = 0;
    ACAD_POLYLINE::ACAD_VERTEX v;
    v.StartWidth = v.EndWidth = width;
    v.Bulge = 0;
    v.z = z;
    v.x = ax;
    v.y = ay;
    pl->AddVertex(v);
    v.x = bx;
    v.y = by;
    pl->AddVertex(v);
    block->Entities.AddTail(pl);
    m_BlockList.AddTail(block);
    return 1;
}

// Returns a new builder that the caller must delete, or null when memory runs out. A null parent
// leaves the builder's own state in place.
CBase_SGT* NewMemDxf(CBase_SGT* parent)
{
    CBase_SGT* b = new (std::nothrow) CBase_SGT;
    if (b == nullptr) return nullptr;
    b->New_MemDxf();
    b->Add_STyle("HZ", "txt", "hztxt", 0, 0.75f);
    // Comes before Add_DimStyle, which refers to this block by name.
    b->Add_DimBlock("ARCHITECTURE", 0.5f, 2.0f, 0, 0, 0, 0, "0", "BYLAYER", "BYLAYER");
    b->Add_DimStyle("WQ", 0, 2, 0, 0.7f, 1, 0, "STANDARD", 3, "ARCHITECTURE", 100, 1, 1, 7);
    b->Write_Tables();
    // Done last so that the tick block is built with the new builder's own origin, angle and
    // scale, not the parent's.
    b->Set_ENV(parent);
    return b;
}
