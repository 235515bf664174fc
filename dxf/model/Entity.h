// The common part of every drawing entity: owning document, entity id, selected flag, layer,
// line type, colour, handle and the three member tags, with the table of virtual operations
// through which documents read, write, draw and test their entities.
//
// Member tags tie an entity to a structural member of the host. They travel in the DXF record
// as extended data of the application "DEZUDO":
//   1001 DEZUDO / 1000 WQEX / 1002 { / 1071 tag0 [/ 1071 tag1 [/ 1071 tag2]] / 1002 }
// written only when tag 0 is not 0, tag 1 whenever tag 1 or tag 2 is not 0, tag 2 when it is
// not 0, each as a signed decimal, and read back by position.
#pragma once

#include <cstdint>
#include <cstdio>

#include "dxf/model/GroupCode.h"
#include "dxf/model/RecordPool.h"

#include "foundation/Foundation.h"

class DXF;
class CDC;
class CFCoor;
class CFPoint;
class CFRect;
class CFRegion;
class ACAD_LAYER;
class ACAD_LTYPE;
class ACAD_STYLE;
class ACAD_BLOCK;

enum ACAD_Entity_Type : int32_t {
    ACAD_POINT_TYPE = 0,
    ACAD_LINE_TYPE = 1,
    ACAD_TEXT_TYPE = 2,
    ACAD_CIRCLE_TYPE = 3,
    ACAD_ARC_TYPE = 4,
    ACAD_POLYLINE_TYPE = 5,
    ACAD_SOLID_TYPE = 6,
    ACAD_3DFACE_TYPE = 7,
    ACAD_INSERT_TYPE = 8,
    ACAD_DIMENSION_TYPE = 9,
    ACAD_HATCH_TYPE = 10,
    ACAD_NONE_TYPE = 11, // the base class, a block definition, or an entity that failed to read
    ACAD_END_TYPE = 12,  // end of the entities (reader result only)
};

// The three member tags.
//   tag[0]: member index.
//   tag[1]: GJType bits 26-31, XTType bits 19-25, XTIndex bits 9-18 (bits 0-8 unused).
//   tag[2]: TSType1 bits 25-31, TSType2 bits 21-24, TSIndex bits 6-20, TYIndex bits 0-5.
struct XDataTag {
    uint32_t tag[3];
};

// Size of the layer and line-type name fields, terminator included.
const int ACAD_NAME_SIZE = 100;

// The members every entity record with a member-wise copy declares: its construction with the
// record's defaults (Ini restores them), the copies, its reading and its writing in both forms,
// and its type.
#define V3D_ENTITY_RECORD(Class, type)                                                             \
    Class();                                                                                       \
    Class(const Class& src) = default;                                                             \
    Class& operator=(const Class& src) = default;                                                  \
    ~Class() override;                                                                             \
    void Ini();                                                                                    \
    int Read(FILE* fp) override;                                                                   \
    int Write(FILE* fp) override;                                                                  \
    int Write2000(FILE* fp) override;                                                              \
    ACAD_Entity_Type GetType() override                                                            \
    {                                                                                              \
        return type;                                                                               \
    }

// The renderer's geometry operations that a drawing entity class overrides (defined with the
// renderer): its extents in plan and in the two-angle view, its plan and two-angle draws and
// both hit tests.
#define V3D_ENTITY_DRAWING                                                                         \
    CFRect GetFRect() override;                                                                    \
    CFRect GetFRect3D(float angleA, float angleB) override;                                        \
    void Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy) override;                               \
    void Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB) override;                     \
    int HitTest(const CFRegion& region, int mode, float angleA, float angleB) override;            \
    int HitTest(const CFRect& rect, int mode, float angleA, float angleB) override;

class V3D_API ACAD_ENTITY {
public:
    ACAD_ENTITY();
    ACAD_ENTITY(const ACAD_ENTITY& src) = default;
    ACAD_ENTITY& operator=(const ACAD_ENTITY& src) = default;
    // Entities live in the records' pooled storage (each is still made and deleted on its own).
    V3D_DXF_RECORD_STORAGE

    // Virtual operations, in this order.
    virtual int Read(FILE* fp);
    virtual int Write(FILE* fp);
    virtual int Write2000(FILE* fp);
    // Given a pair that the record's reader does not handle itself: takes the member-tag block
    // that starts with 1000/WQEX and a group-420 true colour, ignores everything else.
    virtual int ReadExtData(const char* codeLine, const char* valueLine, FILE* fp);
    virtual int WriteExtData(FILE* fp);
    virtual ACAD_Entity_Type GetType();
    virtual CFRect GetFRect();
    virtual CFRect GetFRect3D(float angleA, float angleB);
    virtual void Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy);
    virtual void Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB);
    virtual int HitTest(const CFRegion& region, int mode, float dx, float dy);
    virtual int HitTest(const CFRect& rect, int mode, float dx, float dy);
    virtual void Draw3D_Opengl();
    virtual CFPoint Get_Max_Point();
    virtual CFPoint Get_Min_Point();
    virtual int Transfer(float* R, float* T, float* S);
    virtual ~ACAD_ENTITY();

    // Resets the common part: no owning document, member tags 0, entity id 0, not selected and
    // a new handle. Layer, line type and colour are left to the classes' own Ini.
    void Ini();

    // Member tags.
    int SetXData1(int gjIndex);
    int SetXData2(int gjType, int xtType, int xtIndex);
    int SetXData3(int tsType1, int tsType2, int tsIndex, int tyIndex);
    int GetGJIndex();
    int GetGJType();
    int GetXTType();
    int GetXTIndex();
    int GetTSType1();
    int GetTSType2();
    int GetTSIndex();
    int GetTYIndex();

    // Look-ups in the owning document's tables and block list (with the document).
    ACAD_LAYER* GetLayer(const char* name);
    ACAD_LTYPE* GetLType(const char* name);
    ACAD_STYLE* GetStyle(const char* name);
    ACAD_BLOCK* GetBlock(const char* name);
    int* LineType_FP2DP(ACAD_LTYPE* ltype, CFCoor* pCoor, float scale, int& count);

    // Colour, pen and transform helpers of the drawing renderer (with the renderer).
    DWORD GetColor(int color);
    DWORD GetColorNew(int color);
    int GetPenStyle();
    int TransOne(float& x, float& y, float& z, float* rotation, float* shift, float* scale);

    // A new entity handle: 5000 plus a value of the library's generator (0..32767).
    static uint32_t NewHandle();

    DXF* m_pDXF;                  // owning document, not owned
    int m_EntityID;               // id given by the document's memory-mode writers
    int m_bSelected;              // non-zero while selected
    char m_Layer[ACAD_NAME_SIZE]; // group 8
    char m_LType[ACAD_NAME_SIZE]; // group 6, or "BYLAYER"
    int m_Color;                  // group 62: 0..255 index, 256/-1 BYLAYER, else -RGB
    uint32_t m_Handle;            // group 5 of the AC1015 output
    XDataTag m_XData;             // member tags

protected:
    // Sets the common fields shared by most classes: layer "0", line type "BYLAYER", colour -1.
    void IniCommon();
    // Writes the conditional line-type and colour groups ("  6" unless "BYLAYER", then the
    // colour groups).
    void WriteLTypeColor(FILE* fp, bool ac1015);
};
