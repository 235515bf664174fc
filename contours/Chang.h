// Value fields on a caller-supplied triangle net: the node and triangle records, the field
// CChang with its text file (".chg"), point location and interpolation, contour tracing and
// drawing into builder drawings, contour levels and colour bands, the colour maps on a device
// context and in OpenGL, and the colour legend. CChang98 paints its map with gradient-filled
// triangles instead of pixel by pixel.
//
// Value indices (m_nCurIndex, m_nAltIndex) lie in 0..9 and node numbers in a triangle in
// 1..node count. Every operation checks them before it indexes: an operation that meets a
// value index outside 0..9 reports it and answers its failure value; a triangle naming a node
// outside the net is passed over.
#pragma once

#include <cstdio>
#include <functional>

#include "foundation/FCoor.h"
#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/QuadTree.h"
#include "platform/Platform.h"

class CBase_SGT;
class CDXF_3D;

// Number of values every node carries.
constexpr int CHANG_VALUE_COUNT = 10;

// One node: tracing flag, plan position and ten values (value[0] is the node's z).
class V3D_API CChangNode {
public:
    unsigned char m_byteFlag;
    float x, y;
    float value[CHANG_VALUE_COUNT];

    CChangNode();
    // Reads one whole line and scans x, y and the ten values; missing fields read as 0.
    // 0 when the stream ends before the line.
    int LoadData(FILE* file);
    int SaveData(FILE* file);
};

// One triangle: edge flags of contour tracing, view depth and three 1-based node numbers in
// counter-clockwise order.
class V3D_API CChangTri {
public:
    unsigned char m_byteEdgeFlag[3];
    float m_fDepth;
    int m_nNode[3];

    CChangTri();
    // Reads one whole line and scans the three node numbers; 0 when the stream ends first.
    int LoadData(FILE* file);
    int SaveData(FILE* file);
};

// One crossing point of a contour line: a node (m_bOnNode 1, node index m_nIndex) or a point on
// edge m_nEdge of triangle m_nIndex (m_bOnNode 0).
struct V3D_API CDengGaoDian {
    int m_bOnNode;
    int m_nIndex;
    int m_nEdge;
    float x, y;
    float z; // value[0] interpolated at the point
};

// One traced contour line, as held by CChang::m_arrayDGX.
typedef CArray<CDengGaoDian, CDengGaoDian&> CDengGaoDianArray;

// One requested contour level.
struct V3D_API CDengGaoZhi {
    float m_fLevel;
    float m_fWidthFactor;
    float m_fHeightFactor;
    int m_nColor;
};

// One colour band: inclusive bounds and a colour (0 or more: a palette index; -1: no colour;
// any other negative value: an RGB colour with its sign changed).
struct V3D_API CModeRange {
    float m_fMin;
    float m_fMax;
    int m_nColor;
};

namespace v3d_internal {
struct ChangEdgeIndex;
}

class V3D_API CChang {
public:
    CChang();
    // Virtual, so that a derived field deleted through a CChang pointer is destroyed whole.
    virtual ~CChang();
    CChang(const CChang&) = delete;
    CChang& operator=(const CChang&) = delete;

    // ---- virtual interface, in slot order ----
    virtual int DrawNet(CBase_SGT* pDxf, float ox, float oy, float scale, int labels);
    virtual int DrawNet3D(CDXF_3D* pDxf, float ox, float oy, float oz, float scale, int labels);
    virtual int Draw_CaiSeTu(CDC* pDC, CRect* rect, CFCoor* coor, int legend, float unit);
    virtual int Draw_TuLi(CDC* pDC, CRect* rect, CFCoor* coor);

    // ---- the net and its text file ----
    // Empties the nodes and triangles and the traced lines; settings and levels stay. The
    // quadtree, which indexes the triangles, is discarded.
    void Clear();
    int AddNode(CFPoint* p);
    CChangTri* AddTri(CFPoint* corners);
    int IniFlag();
    // 1 when the file was read whole; 0 (reported, the field unchanged) when the first line
    // does not hold two counts, the file ends early or a triangle names a node outside the net.
    int LoadData(FILE* file);
    int LoadData(const char* path);
    int SaveData(FILE* file);
    int SaveData(const char* path);

    // ---- point location and interpolation ----
    void CreateQuadTree();
    float Get_Value(float x, float y);
    int PointInChang(float x, float y);

    // ---- colour maps ----
    void DrawBaseMap(CDC* target, CDC* memory, CFCoor* coor, int& width, int& height, float unit);
    void SortTriByDeep(CPtrArray& out, CFCoor* coor);
    void DrawYunTu_OpenGL();

    // ---- contour tracing ----
    int FormDengGaoDian(float level);
    int FindFirstDengGaoDian(CDengGaoDian* out);
    int SetDengGaoDianFlag(CDengGaoDian* p, unsigned char flag);
    int SetDengGaoDianXY(CDengGaoDian* p, float level);
    int FindNeiborTri(int a, int b, int& edge, int* nodes);
    int FindNextDian(int t, int e, int* nodes, CDengGaoDian* out);
    int FindNextDengGaoDian(CDengGaoDian* cur, CDengGaoDian* next);
    void Clear_m_arrayDGX();
    int TraceOne(float level);

    // ---- contour drawing ----
    int GetMinMaxZ(float& min, float& max);
    int SetCurColor(int level, CBase_SGT* pDxf);
    int SetCurColor3D(int level, CDXF_3D* pDxf);
    int Trace(float step, CBase_SGT* pDxf, float scale);
    int Trace(CBase_SGT* pDxf, float scale);
    int Trace3D(float step, CDXF_3D* pDxf, float scale);
    int Trace3D(CDXF_3D* pDxf, float scale);
    int DrawDengGaoXian(CBase_SGT* pDxf, float ox, float oy, float scale, float width);
    int DrawDengGaoXian3D(CDXF_3D* pDxf, float ox, float oy, float oz, float scale, float width);

    // ---- levels, bands and legend ----
    int AddDengGaoZhi(float level, float widthFactor, float heightFactor, int color);
    int ClearDengGaoZhi();
    int AddModeRange(float min, float max, int color);
    int ClearModeRange();
    int GetModeColor(float v);
    CFRect GetFRect();
    void DrawTuLi(CDC* pDC, float s, float min, float max, int x, int y);
    int GetColorIndex(float v);
    unsigned int GetIndexColor(float v);

    // ---- members, in order ----
    CArray<CChangNode, CChangNode&> m_arrayNode;
    CArray<CChangTri, CChangTri&> m_arrayTri;
    int m_nCurIndex;
    int m_b3D;
    int m_bAltIndex;
    int m_nAltIndex;
    CWqQuadTree* m_pQuadTree;
    CFRect m_rect;
    float m_fCurLevel;
    float m_fTextHeight;
    int m_nDecimal;
    float m_fEps;
    CPtrArray m_arrayDGX; // CDengGaoDianArray*, owned
    int m_bAcadColor;
    CArray<int, int> m_arrayDGXColor;
    CArray<CDengGaoZhi, CDengGaoZhi&> m_arrayDGZ;
    int m_bModeRange;
    CArray<CModeRange, CModeRange&> m_arrayModeRange;
    int m_bDrawTuLi;
    CFPoint m_ptTuLi;
    int m_nTuLiFontHeight;
    int m_crTuLiText;
    int m_nTuLiSpace;
    float m_fTuLiMin;
    float m_fTuLiMax;
    int m_nTuLiNum;
    int m_nTuLiStockObject;
    float m_fZScale;
    int m_bTuLiNegative;
    float m_fTuLiScale;
    CArray<int, int> m_arrayTuLiColor;
    int m_nTextColor;
    int m_bTuLiVertical;

protected:
    // Discards the quadtree; called whenever the triangle array changes.
    void DropQuadTree();
    // The triangle behind a quadtree item, or null when the item no longer addresses a record
    // of m_arrayTri (the host changed the array after CreateQuadTree).
    CChangTri* QuadItemTri(void* item);
    // 1 when the triangle's three node numbers lie in 1..node count.
    int TriValid(const CChangTri& t) const;
    // The traced value index (m_nAltIndex when m_bAltIndex is 1, else m_nCurIndex).
    int TraceIndex() const;
    // 1 when index lies in 0..9; otherwise reports it for the operation and answers 0.
    static int CheckIndex(int index, const char* operation);
    int TriContains(const CChangTri& t, float x, float y) const;
    float TriValue(const CChangTri& t, float x, float y) const;
    // Paints one triangle of pixel corners pts and values v (shared by the two pixel maps).
    void PaintTri(CDC* pDC, CPoint pts[3], float v[3], float min, float range, int limitX,
                  int limitY);
    // Paints every valid triangle in painting order, its corners' pixels from pixel; with an
    // area, triangles wholly outside it are passed over.
    void PaintNet(CDC* pDC, CFCoor* coor, int index, const CRect* area, int limitX, int limitY,
                  const std::function<CPoint(const CChangNode&, float)>& pixel);
    unsigned int MapColor(float v, float min, float range, int& paint);
    // The value index of the pixel maps (m_nAltIndex when m_bAltIndex is non-zero).
    int MapIndex() const;
    void Extremes(int index, float& min, float& max) const;
    v3d_internal::ChangEdgeIndex* m_pEdgeIndex; // directed edges of the net last traced, owned
};

// A field whose colour map is painted with gradient-filled triangles.
class V3D_API CChang98 : public CChang {
public:
    CChang98();
    ~CChang98() override;
    int Draw_CaiSeTu(CDC* pDC, CRect* rect, CFCoor* coor, int legend, float unit) override;

    int m_bMemDC;
    int m_crLow;
    int m_crHigh;
};
