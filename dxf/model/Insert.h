// Block reference (INSERT): places a named block at a point with x and y scale factors and a
// rotation. The record keeps no colour or line type of its own in the file.
#pragma once

#include "dxf/model/Entity.h"

class V3D_API ACAD_INSERT : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_INSERT, ACAD_INSERT_TYPE)

    // Fills the shift T (3), rotation R (3 x 3) and scale S (3 x 3) of the insert's transform
    // (with the renderer).
    void SetTransferCondition(float* T, float* R, float* S);

    // The renderer's geometry operations (with the renderer). Every one works on copies of the
    // block's entities, each block point p placed at T + R (S (p - base)) with the block's base
    // point; nothing is kept between calls. Blocks inside blocks are followed 16 levels deep;
    // an insert deeper down (a block that inserts itself) is passed over. A missing or empty
    // block has the empty extent, draws nothing and is not hit; its corners are (-1e10, ...)
    // and (1e10, ...).
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    CFPoint Get_Max_Point() override;
    CFPoint Get_Min_Point() override;
    int Transfer(float* R, float* T, float* S) override;

    char BlockName[ACAD_NAME_SIZE]; // 2
    float x, y, z;                  // insertion point: 10, 20, 30
    float XScale;                   // 41
    float YScale;                   // 42
    float Angle;                    // 50, degrees
};
