// The simplest entity records: POINT, LINE, SOLID (filled four corners) and 3DFACE.
#pragma once

#include "dxf/model/Entity.h"

class V3D_API ACAD_POINT : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_POINT, ACAD_POINT_TYPE)
    CFPoint Get_Max_Point() override; // the position
    CFPoint Get_Min_Point() override; // the position
    // The renderer's geometry operations (with the renderer).
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    int Transfer(float* R, float* T, float* S) override;

    float x, y, z; // 10, 20, 30
};

class V3D_API ACAD_LINE : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_LINE, ACAD_LINE_TYPE)
    CFPoint Get_Max_Point() override; // the larger end-point value on each axis
    CFPoint Get_Min_Point() override; // the smaller end-point value on each axis
    // The renderer's geometry operations (with the renderer).
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    int Transfer(float* R, float* T, float* S) override;

    float x1, y1, z1; // start point: 10, 20, 30
    float x2, y2, z2; // end point: 11, 21, 31
    float LTScale;    // 48
};

class V3D_API ACAD_SOLID : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_SOLID, ACAD_SOLID_TYPE)
    // The renderer's geometry operations (with the renderer): the outline runs c1, c2, c4, c3
    // (a triangle repeats c3 as c4) and is filled.
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    CFPoint Get_Max_Point() override;
    CFPoint Get_Min_Point() override;
    int Transfer(float* R, float* T, float* S) override;

    float x1, y1, z1;
    float x2, y2, z2;
    float x3, y3, z3;
    float x4, y4, z4;
};

class V3D_API ACAD_3DFACE : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_3DFACE, ACAD_3DFACE_TYPE)
    // The renderer's geometry operations (with the renderer): the outline runs c1, c2, c3, c4
    // and is drawn as its four edges.
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    CFPoint Get_Max_Point() override;
    CFPoint Get_Min_Point() override;
    int Transfer(float* R, float* T, float* S) override;

    float x1, y1, z1;
    float x2, y2, z2;
    float x3, y3, z3;
    float x4, y4, z4;
};
