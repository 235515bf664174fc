// CIRCLE and ARC records. Both write six decimals in either form.
#pragma once

#include "dxf/model/Entity.h"

class V3D_API ACAD_CIRCLE : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_CIRCLE, ACAD_CIRCLE_TYPE)
    // The renderer's geometry operations (with the renderer).
    V3D_ENTITY_DRAWING
    // A circle has no OpenGL form.
    int Transfer(float* R, float* T, float* S) override;

    float x, y, z; // centre: 10, 20, 30
    float R;       // 40
    float LTScale; // 48
};

class V3D_API ACAD_ARC : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_ARC, ACAD_ARC_TYPE)
    // The renderer's geometry operations (with the renderer).
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    int Transfer(float* R, float* T, float* S) override;

    float x, y, z;    // centre: 10, 20, 30
    float R;          // 40
    float StartAngle; // 50, degrees
    float EndAngle;   // 51, degrees
    float LTScale;    // 48
};
