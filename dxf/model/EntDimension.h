// The DIMENSION record: definition points, type, text and style, the name of the anonymous
// block ("*D<n>") holding its graphics, and a text-position code kept as extended data of the
// application "WQDIMSTY".
#pragma once

#include "dxf/model/Entity.h"
#include "dxf/model/Insert.h"

class V3D_API ACAD_DIMENSION : public ACAD_ENTITY {
public:
    V3D_ENTITY_RECORD(ACAD_DIMENSION, ACAD_DIMENSION_TYPE)

    // The renderer's geometry operations (with the renderer): the dimension answers as an insert
    // of its block at the origin (SetVirtDimInsert). Transfer moves the definition points and
    // turns the angle; the block keeps its picture until it is built again.
    V3D_ENTITY_DRAWING
    void Draw3D_Opengl() override;
    CFPoint Get_Max_Point() override;
    CFPoint Get_Min_Point() override;
    int Transfer(float* R, float* T, float* S) override;
    // Makes insert place the dimension's block: its name, the dimension's selected flag,
    // colour, layer and document, at the origin, unturned, unscaled.
    void SetVirtDimInsert(ACAD_INSERT& insert);

    char BlockName[ACAD_NAME_SIZE]; // 2
    char DimStyle[ACAD_NAME_SIZE];  // 3
    float x10, y10, z10;            // definition point
    float x11, y11, z11;            // middle of the text
    float x12, y12, z12;            // insertion point for clones
    int Type;                       // 70: 0 rotated, 1 aligned, 2 angular, 3 diameter, 4 radius,
                                    // 5 three-point angular, 6 ordinate, plus flag bits 32..128
    char Text[ACAD_NAME_SIZE];      // 1
    float x13, y13, z13;            // further definition points 13..16
    float x14, y14, z14;
    float x15, y15, z15;
    float x16, y16, z16;
    float LeaderLen;              // 40
    float Angle;                  // 50, degrees
    float SizeScale;              // multiplies the style's sizes (not in the file)
    float Scale2;                 // second scale (not in the file)
    char TextPos[ACAD_NAME_SIZE]; // "TC", "TL", "BL", "TR", "BR" (WQDIMSTY block)
    int TextAlign[3];             // set from the text-position code (not in the file)

private:
    void WriteStyleBlock(FILE* fp);
    void ReadStyleBlock(FILE* fp);
};
