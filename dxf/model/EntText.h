// The single-line TEXT record. The special symbols 130..143 of the shape fonts are one byte in
// memory and "%%nnn" (three decimal digits) in the file.
#pragma once

#include <string>

#include "dxf/model/Entity.h"

const int ACAD_TEXT_SIZE = 500; // text field, terminator included

class V3D_API ACAD_TEXT : public ACAD_ENTITY {
public:
    // Ini resets every field but the width-factor flag.
    V3D_ENTITY_RECORD(ACAD_TEXT, ACAD_TEXT_TYPE)
    // 1 when the text is empty or holds only blanks (the character 0x20), else 0.
    int IsEmpty() const;

    // Measuring and placing (with the renderer). The text always starts at its insertion point:
    // the justification codes and the alignment point play no part in drawing, extents or hit
    // tests.
    // Width in world units, measured by the owning document in the text's style; 0 without one.
    float GetWidth();
    // The offset from the reference point of a justified text to its start, for the width given,
    // turned with the text. Answers 1.
    int GetDxDy(float width, float& dx, float& dy);
    // The four corners of the text box (start, along the baseline, then the top), four entries
    // in each array. Answers 1.
    int GetOutLook(float* xs, float* ys);

    // The renderer's geometry operations (with the renderer). The virtual OpenGL draw draws
    // nothing: the document draws texts through the member that takes the CDC.
    V3D_ENTITY_DRAWING
    using ACAD_ENTITY::Draw3D_Opengl;
    // The text through the shape font's OpenGL outline lists; pDC is not used.
    void Draw3D_Opengl(CDC* pDC);
    int Transfer(float* R, float* T, float* S) override;

    // Turns every "%%nnn" with nnn from 130 to 143 into the byte nnn, in place.
    static void DecodeSymbols(char* text);
    // The text as a group value: lone symbol bytes 130..143 as "%%nnn" (a byte of a double-byte
    // character is never one), line feeds as blanks.
    static void EncodeSymbols(const char* text, std::string& out);

    int WidthFlag;              // 1 once a group 41 has been read; the document's reader clears it
    float x, y, z;              // insertion point: 10, 20, 30
    float Height;               // 40
    char Text[ACAD_TEXT_SIZE];  // 1
    char Style[ACAD_NAME_SIZE]; // 7
    float Angle;                // 50, degrees
    float Width;                // 41, width factor
    int HJust;                  // 72
    int VJust;                  // 73
    float x2, y2, z2;           // alignment point: 11, 21, 31
    int Opaque;                 // drawn on an opaque background (not in the file)
};
