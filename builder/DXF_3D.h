// The 3D pen-style builder: a memory drawing whose points pass through a 3x3 matrix, a scale
// factor and an origin before they are written.
#pragma once

#include "dxf/model/DxfModel.h"
#include "platform/Platform.h"

// Declares a builder that keeps one current drawing state: colour, layer, text style, line type,
// scales, transform and pen position. The Set calls change the current names, and the Draw calls
// take explicit coordinates. The MoveTo, LineTo and PlineTo families work from a shared pen
// position, so their result depends on the calls made before them. Push_ENV and Pop_ENV work as a
// pair around temporary changes.
class V3D_API CDXF_3D : public DXF {
public:
    // Mirrors the state members below field by field, leaving out only the list m_lstEnv. A state
    // member added to the class needs a twin here if it is to be saved too.
    struct ENVINFO {
        char szCurColor[100], szCurLayer[100], szCurStyle[100], szCurLType[100];
        float fTextScale, fWidthScale;
        float fOrgX, fOrgY, fOrgZ, fScale, fAngle;
        float fMatrix[9];
        float fPenX, fPenY, fPenZ;
    };

    CDXF_3D();
    // The override compiles only while the base destructor is virtual, which is what lets a
    // builder be deleted through a DXF pointer.
    ~CDXF_3D() override;

    void SetCurColor(const char* s);
    void SetCurColor(int n);
    void SetCurLayer(const char* s);
    void SetCurStyle(const char* s);
    void SetCurLType(const char* s);
    void Set_Default_ENV();
    int Push_ENV();
    int Pop_ENV();
    void Add_Default_LineType();
    // The coordinates are non-const references, so pass copies when the untransformed values are
    // still needed.
    void Convert_XY(float& x, float& y, float& z);

    void Draw_Point(float x, float y, float z);
    void Draw_Line(float x1, float y1, float z1, float x2, float y2, float z2, float ltscale);
    void Draw_Text(float x, float y, float z, float height, float angle, const char* text);
    void Draw_Circle(float cx, float cy, float cz, float r, float ltscale);
    void Draw_Arc(float cx, float cy, float cz, float r, float a1, float a2, float ltscale);
    void Draw_Pline(float x1, float y1, float z1, float x2, float y2, float z2, float w1, float w2,
                    float ltscale);
    void Draw_Pline(int n, float* xs, float* ys, float* zs, float* bulges, int flag, float* starts,
                    float* ends, float ltscale);
    void Draw_PArc(float cx, float cy, float cz, float r, float a1, float a2, float w1, float w2);
    void Draw_Solid(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                    float z3, float x4, float y4, float z4);
    void Draw_3DFace(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                     float z3, float x4, float y4, float z4);
    void Draw_Lines(int n, const float* xs, const float* ys, const float* zs);
    void MoveTo(float x, float y, float z);
    void MoveTo_Relative(float dx, float dy, float dz);
    void LineTo(float x, float y, float z);
    void LineTo_Relative(float dx, float dy, float dz);
    void PlineTo(float x, float y, float z, float w1, float w2);
    void PlineTo_Relative(float dx, float dy, float dz, float w1, float w2);

    // A name can hold at most 99 characters plus its terminator.
    char m_szCurColor[100];
    char m_szCurLayer[100];
    char m_szCurStyle[100];
    char m_szCurLType[100];
    float m_fTextScale;
    float m_fWidthScale;
    float m_fOrgX, m_fOrgY, m_fOrgZ;
    float m_fScale;
    float m_fAngle;
    float m_fMatrix[9];
    // CPtrList stores bare void pointers and frees none of them, so the class must delete what it
    // puts here.
    CPtrList m_lstEnv;
    float m_fPenX, m_fPenY, m_fPenZ;
};

// A ready 3D builder with the text style "HZ"; the caller deletes it. Null when it cannot be
// allocated.
V3D_API CDXF_3D* NewMem3DDxf();
