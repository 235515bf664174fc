// The 2D drafting builder: a memory drawing with a drawing environment (colour, layer, style,
// line type, scale and derived sizes, a transform, a pen) through which every point passes
// before it is written.
#pragma once

#include <cstddef>

#include "dxf/model/DxfModel.h"
#include "platform/Platform.h"

class V3D_API CBase_SGT : public DXF {
public:
    // One saved environment.
    struct ENVINFO {
        float fBiLiChi;
        char szCurColor[100], szCurLayer[100], szCurStyle[100], szCurLType[100];
        float fOrgX, fOrgY, fScale, fAngle, fTextScale, fWidthScale;
        int nDimTextPos;
        float fDimLineOffset, fDimExtLen[2], fDimTickSize, fDimTickWidth, fBiaoZhuTextHeight,
            fDimExtOver, fTextGap;
        int nDimDecimals;
        int bRectEdge[4];
        int bCutLine[2];
        float fCutSymOver, fCutSymHeight, fCutSymStep, fPouXianLen, fPouXianWidth,
            fPouXianTextHeight;
        float fTuMingTextHeight, fTuMingWidth;
        float fBand[5];
        float fDotBarDiam, fGangJinWidth;
        char szGangJinColor[100], szBiaoZhuColor[100];
        float fArrowLen, fArrowHalfWidth;
        float fPenX, fPenY;
        // The sizes that follow from the scale travel with it, so that a restored scale and
        // its pen widths, text sizes and axis decimals agree.
        float fBiKuan[3], fZiGao[7], fZiKuan[7];
        int nAxisDecimals[2];
    };

    // Parameters of a value curve (Draw_XY).
    struct CURVEINFO {
        float fValueFactor;
        float fLimitValue;
        float fOffsetX;
        float fBaseY;
        float fMaxValue;
        float fMaxHeight;
    };

    CBase_SGT();
    ~CBase_SGT() override;

    // ---- environment ----
    void SetBaseBiKuan(float w);
    void SetBaseBiKuan(int i);
    void SetBiLiChi(float s);
    void SetCurColor(const char* s);
    void SetCurColor(int n);
    void SetCurLayer(const char* s);
    void SetCurStyle(const char* s);
    void SetCurLType(const char* s);
    void Add_Default_LineType();
    void Set_Default_ENV();
    int Push_ENV();
    int Pop_ENV();
    int Set_ENV(CBase_SGT* other);
    void Convert_XY(float& x, float& y);
    int Add_DimBlock(const char* name, float width, float size, int flags, float x, float y,
                     float z, const char* layer, const char* colour, const char* ltype);

    // ---- primitives and pen ----
    ACAD_POINT* Draw_Point(float x, float y);
    ACAD_LINE* Draw_Line(float x1, float y1, float x2, float y2, float ltscale);
    ACAD_TEXT* Draw_Text(float x, float y, float height, float angle, const char* text);
    ACAD_CIRCLE* Draw_Circle(float cx, float cy, float r, float ltscale);
    ACAD_ARC* Draw_Arc(float cx, float cy, float r, float a1, float a2, float ltscale);
    ACAD_POLYLINE* Draw_Pline(float x1, float y1, float x2, float y2, float w1, float w2,
                              float ltscale);
    ACAD_POLYLINE* Draw_Pline(int n, float* xs, float* ys, float* bulges, int flag, float* starts,
                              float* ends, float ltscale);
    ACAD_POLYLINE* Draw_PArc(float cx, float cy, float r, float a1, float a2, float w1, float w2);
    ACAD_SOLID* Draw_Solid(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4);
    ACAD_3DFACE* Draw_3DFace(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4);
    void MoveTo(float x, float y);
    void MoveTo_Relative(float dx, float dy);
    ACAD_LINE* LineTo(float x, float y);
    ACAD_LINE* LineTo_Relative(float dx, float dy);
    ACAD_POLYLINE* PlineTo(float x, float y, float w1, float w2);
    ACAD_POLYLINE* PlineTo_Relative(float dx, float dy, float w1, float w2);
    void Draw_Lines(int n, const float* xs, const float* ys);
    void Draw_Rect_C(float w, float h, float cx, float cy, float angle);
    void Draw_Rect_C(float w, float h, float cx, float cy, float angle, float width);
    void Draw_Rect_LB(float w, float h, float x, float y, float angle);
    void Draw_Rect_LB(float w, float h, float x, float y, float angle, float width);

    // ---- texts along lines and arcs ----
    void Draw_Text_Along_Line(float x1, float y1, float x2, float y2, int n, int k,
                              const char* text, float height, float offset);
    void Draw_Text_Along_Line_Exact(float x1, float y1, float x2, float y2, float t, int align,
                                    const char* text, float height, float offset);
    void Draw_Text_Vertical_Line(float x1, float y1, float x2, float y2, int n, int k,
                                 const char* text, float height, float offset);
    void Draw_Text_Along_Arc(float cx, float cy, float r, float a1, float a2, int n, int k,
                             const char* text, float height, float offset);

    // ---- sheet furniture ----
    void Draw_TuKuang(float x, float y, int size, int extra, int upright);
    void Draw_BiaoTiLan(float x, float y, float width);
    void Draw_HuiQianLan(float x, float y, float angle);

    // ---- drawn dimensions and hatches ----
    void Cal_Text_Position(int side, float length, float textWidth, float& x, float& y);
    void Draw_Dim_Polar(float x, float y, float length, const char* text, float angle, int side,
                        int flag);
    void Draw_Dim_Polar(float x, float y, float length, float angle, int side, int flag);
    void Draw_Dim_Points(float x1, float y1, float x2, float y2, int side, int flag);
    void Draw_Dim_Points(float x1, float y1, float x2, float y2, const char* text, int side,
                         int flag);
    void Draw_Dim_Points(int n, const float* xs, const float* ys, int reverse, int side, int flag);
    // ---- dimension entities (DIMENSION with its block, under a dimension style) ----
    // Aligned dimension from P1 to P2 whose dimension line passes through P3; text null: the
    // distance with the style's decimals. Null when the style is missing (a note) or the
    // writer refused the entity.
    ACAD_DIMENSION* Draw_AlignedDim(float x1, float y1, float x2, float y2, float x3, float y3,
                                    const char* text, const char* style);
    // Rotated dimension from P1 to P2 along their direction, its dimension line through P1.
    void Draw_Dim_Points_zhuxd(float x1, float y1, float x2, float y2, const char* style,
                               const char* text, int i1, int i2);
    // The same from (x, y) over length along angle degrees.
    void Draw_Dim_Polar_zhuxd(float x, float y, float length, const char* style, const char* text,
                              float angle, int i1, int i2);
    // A chain of n - 1 dimension entities over the point pairs (each pair exchanged when
    // reverse is non-zero), each with the computed text.
    void Draw_Dim_Points_zhuxd(int n, const float* xs, const float* ys, const char* style,
                               int reverse, int i1, int i2);
    ACAD_HATCH* Draw_Hatch(CArray<float, float>& xs, CArray<float, float>& ys,
                           CArray<float, float>& bulges, const char* patFile, const char* patName,
                           float angle, float scale, bool doubleFlag, bool associative, int style);

    // ---- arrows and charts ----
    void DrawArrow(float x, float y, float angle);
    void DrawLineArrow(float x1, float y1, float x2, float y2);
    void ArrowTo(float x, float y);
    void ArrowTo_Relative(float dx, float dy);
    void DrawArcArrow(float cx, float cy, float r, float a1, float a2, int atStart);
    void Draw_Axis(float x0, float y0, float xmin, float xmax, float ymin, float ymax, float width,
                   float height, int nx, int ny, const char* title, const char* sideTitle);
    void Draw_Curve(float x0, float y0, int n, const float* xs, const float* ys, float xmin,
                    float xmax, float ymin, float ymax, float width, float height, int nx, int ny,
                    const char* title, const char* sideTitle, int axes, int curve, int swap);
    void Draw_Curve2(float x0, float y0, int n, const float* xs, const float* ys1, const float* ys2,
                     float xmin, float xmax, float ymin, float ymax, float width, float height,
                     int nx, int ny, const char* title, const char* sideTitle, int axes, int curve,
                     int swap);
    int Draw_XY(CURVEINFO info, CArray<float, float>& xs, CArray<float, float>& ys);

    // ---- break symbols, section marks and ground lines ----
    void Draw_Cut_Sym(float x1, float y1, float x2, float y2, float over, float height, float step);
    void Draw_Cut_Sym(float x1, float y1, float x2, float y2);
    void Draw_PouXian(float x1, float y1, float x2, float y2, const char* text, float length,
                      float width, float textHeight, int parallel, int side);
    void Draw_PouXian(float x1, float y1, float x2, float y2, const char* text, int parallel,
                      int side);
    void Draw_TuMianXian(float x1, float y1, float x2, float y2, float spacing, int pen);

    // ---- rectangles with a break gap, lines kept outside a band ----
    void Draw_Rect_C_CutL(float w, float h, float cx, float cy, float angle, float gapPos,
                          float gapWidth);
    void Draw_Rect_C_CutL(float w, float h, float cx, float cy, float angle, float width,
                          float gapPos, float gapWidth);
    void Draw_Rect_LB_CutL(float w, float h, float x, float y, float angle, float gapPos,
                           float gapWidth);
    void Draw_Rect_LB_CutL(float w, float h, float x, float y, float angle, float width,
                           float gapPos, float gapWidth);
    void Set_Para_Draw_Out_2PraLine(float x1, float y1, float x2, float y2, float bandWidth);
    void Draw_Line_Out_2PraLine(float x1, float y1, float x2, float y2);
    void Draw_PLine_Out_2PraLine(float x1, float y1, float x2, float y2, float width);
    void Draw_Line_Rotate_Shift(float angle, float dx, float dy, float x1, float y1, float x2,
                                float y2);
    void Draw_PLine_Rotate_Shift(float angle, float dx, float dy, float x1, float y1, float x2,
                                 float y2, float width);

    // ---- reinforcement symbols ----
    ACAD_POLYLINE* Draw_DoNut(float cx, float cy, float rIn, float rOut);
    ACAD_POLYLINE* Draw_DoNut_RW(float cx, float cy, float r, float w);
    ACAD_POLYLINE* Draw_YuanDian(float cx, float cy, float r);
    void Draw_XianGangJin(float x1, float y1, float x2, float y2);
    void Draw_XianGangJin(int n, float* xs, float* ys);
    void Draw_YuanDianGangJin(float x, float y, float dx, float dy);
    void Draw_DoNutGangJin(float cx, float cy, float rIn, float rOut);
    void Draw_RectGangJin_C(float w, float h, float cx, float cy, float angle, float k);
    void Draw_RectGangJin_LB(float w, float h, float x, float y, float angle);
    void Draw_RectGangJin_C_CutL(float w, float h, float cx, float cy, float angle, float gapPos,
                                 float gapWidth, float k);
    void Draw_RectGangJin_LB_CutL(float w, float h, float x, float y, float angle, float gapPos,
                                  float gapWidth);
    void Draw_LaJieJin(float x1, float y1, float x2, float y2, int side);
    void Draw_XianGangJin_Out_2PraLine(float x1, float y1, float x2, float y2);

    // ---- elevation marks, drawing titles, angle dimensions ----
    void Draw_BiaoGao(float x, float y, float level, int side);
    void Draw_TuMing(float x, float y, const char* text, int thickLine, int thinLine);
    void Draw_DimJiaoDu(float cx, float cy, float startAngle, float endAngle, const char* text,
                        float radius);

    // ---- bar strings, bar marks and call-outs ----
    void FormString_GJ_nqd(char* dst, int count, int grade, int diameter);
    void FormString_GJ_qdas(char* dst, int grade, int diameter, int spacing);
    void FormString_GJX_nqd(char* dst, int count, int strandSize);
    void Draw_GJH(float x, float y, float angle, int mark);
    void Draw_GJH_And_Text_Along_Line(float x1, float y1, float x2, float y2, int mark, int parts,
                                      int k, const char* text, float reserved, float offset);
    void Draw_ZhouFu(float x1, float y1, float x2, float y2, const char* text);
    void Draw_Line_BiaoZhu(float x1, float y1, float x2, float y2);
    void Draw_GangJin_BiaoZhu(float x, float y, float dx, float dy, float landing, int mark,
                              const char* text);
    void Draw_GangJin_BiaoZhu(float x, float y, int n, float* xs, float* ys, float angle, int mode,
                              int flip, int mark, const char* text);

    // ---- beam sections ----
    // One row of longitudinal bars: its header is followed in memory by nLayers LAYER records,
    // which the host allocates (Layers() points at the first).
    struct CLiangZongJin {
        struct BAR {
            int nGrade;
            int nDiameter;
            int nPosition; // index into the row's positions
            int nMark;     // bar-mark number
        };
        struct LAYER {
            int nMarkCount;
            int nMarks[50]; // distinct marks in order of first appearance
            int nBarCount;  // at most 50
            BAR Bars[50];
        };
        int nPositions; // equally spaced bar positions along the row
        int nLayers;
        LAYER* Layers() { return reinterpret_cast<LAYER*>(this + 1); }
    };
    // The stirrup of a beam section.
    struct CLiangGuJin {
        int nReserved;
        int nGrade;
        int nDiameter;
        int nSpacing;
        int nMark;
    };
    // The cross-section of a beam whose web has its lower-left corner at (x, y), drawn at
    // 1 : scale. Rows may be null; the stirrup is required. 1 when drawn; 0, after a report,
    // when the stirrup is missing, the scale is not positive or the environment cannot be saved.
    int Draw_Liang_Section(float x, float y, float scale, float b, float h, float leftSlabWidth,
                           float leftSlabDepth, float rightSlabWidth, float rightSlabDepth,
                           int leftBreak, int rightBreak, float reserved1, const char* reserved2,
                           const char* axisText, CLiangZongJin* topRow, CLiangZongJin* bottomRow,
                           CLiangZongJin* leftRow, CLiangZongJin* rightRow, CLiangGuJin* stirrup,
                           CLiangGuJin* reserved3);

    // Exported tables of standard sizes in paper millimetres.
    static float m_fGF_BiKuan[6];
    static float m_fGF_ZiGao[7];
    static float m_fGF_ZiKuan[7];

    char m_szTextBuf[300];
    char m_szFmtBuf[300];
    float m_fBaseBiKuan;
    float m_fBiKuan[3];
    float m_fZiGao[7];
    float m_fZiKuan[7];
    float m_fBiLiChi;
    char m_szCurColor[100];
    char m_szCurLayer[100];
    char m_szCurStyle[100];
    char m_szCurLType[100];
    float m_fOrgX, m_fOrgY;
    float m_fScale;
    float m_fAngle;
    float m_fTextScale;
    float m_fWidthScale;
    CPtrList m_lstEnv;
    float m_fPenX, m_fPenY;
    int m_bRectEdge[4];
    char m_szGangJinColor[100];
    char m_szBiaoZhuColor[100];
    int m_nDimTextPos;
    float m_fDimLineOffset;
    float m_fDimExtLen[2];
    float m_fDimTickSize;
    float m_fDimTickWidth;
    float m_fBiaoZhuTextHeight;
    float m_fDimExtOver;
    float m_fTextGap;
    int m_nDimDecimals;
    float m_fCutSymOver;
    float m_fCutSymHeight;
    float m_fCutSymStep;
    float m_fPouXianLen;
    float m_fPouXianWidth;
    float m_fPouXianTextHeight;
    float m_fDotBarDiam;
    float m_fGangJinWidth;
    float m_fTuMingTextHeight;
    float m_fTuMingWidth;
    int m_bCutLine[2];
    float m_fBand[5];
    float m_fArrowLen;
    float m_fArrowHalfWidth;
    int m_nAxisDecimals[2];

private:
    // Copies the saved members into e (save) or back from e.
    void ExchangeEnv(ENVINFO& e, bool save);
    // Formats a length with m_nDimDecimals into m_szTextBuf.
    const char* FormatLength(float len, int decimals);
    // One DIMENSION of the given type from P1 to P2 with the definition point P3.
    ACAD_DIMENSION* WriteDimEntity(int type, float x1, float y1, float x2, float y2, float x3,
                                   float y3, const char* text, const char* style);
    // Saves the environment for a symbol; false, after an out-of-memory report naming where,
    // when it cannot be saved (the symbol then draws nothing).
    bool PushFor(const char* where);
    // Sets the transform to the identity (origin 0, no scale, no rotation); with factors the
    // text-height and width factors are reset to 1 as well.
    void IdentityTransform(bool factors);
    // The body of both rectangles with a break gap; width null draws lines.
    void RectCutL(float w, float h, float cx, float cy, float angle, const float* width,
                  float gapPos, float gapWidth);
    // Draws the parts of a segment outside the band; width null draws lines.
    void OutOfBand(float x1, float y1, float x2, float y2, const float* width);
    // A bar mark at (x, y) turned by angle degrees, its number formatted into buf (in the
    // current transform and colour).
    void MarkBody(float x, float y, float angle, int mark, char* buf, size_t size);
};

// A ready builder (text style "HZ", tick block "ARCHITECTURE", dimension style "WQ") whose
// environment is copied from parent (may be null); the caller deletes it. Null when it cannot
// be allocated.
V3D_API CBase_SGT* NewMemDxf(CBase_SGT* parent);

namespace v3d_internal {
// The three default line types shared by the 2D and 3D builders.
void AddBuilderLineTypes(DXF& doc);
// Copies a string setter's argument when it has at most 98 characters.
void SetBuilderString(char* dst, const char* src);
// Sweep of an arc from a1 to a2 degrees counter-clockwise, in (0, 360].
float ArcSweep(float a1, float a2);
// An angle in degrees reduced into [0, 360) through radians (whole turns of 6.2831855).
float ReduceDegrees(float a);
// The point (u, v) of the frame whose origin is (ox, oy) and whose u axis points at t radians.
void FramePoint(float ox, float oy, float t, float u, float v, float& x, float& y);
} // namespace v3d_internal
