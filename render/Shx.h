// CShx: the stroke-font engine. It reads a compiled shape font (SHX, for single-byte text) and
// an SHX big font (for GB2312 text) whole into memory, strokes strings from them through
// G_SafeDC and measures their widths.
//
// A glyph is its name ended by a 0 byte, then stroke bytes ended by a 0 byte. Parameter bytes
// are signed unless said otherwise:
//   0 end; 1 pen down; 2 pen up; 3 f / 4 f divide / multiply the running scale by f (0 is
//   ignored); 5 / 6 push / pop the position (a stack four deep); 7 n subshape (n one unsigned
//   byte in the text font, two bytes, high first, in the big font); 8 dx dy move; 9 pairs
//   until (0, 0); 10 r (-)0SC octant arc; 11 so eo hr r (-)0SC fractional arc; 12 dx dy bulge
//   arc; 13 triples until (0, 0) polyarc; 14 skip the next command (vertical text only);
//   any other byte a vector: length the high nibble, direction the low nibble (16 directions).
// Every move goes to G_SafeDC as LineTo with the pen down and MoveTo with the pen up; a glyph
// ends where the next one starts, which is how its advance is given.
//
// For 3D views it also holds display lists of the outlines of the TrueType face "Arial", one set
// per OpenGL rendering context (lists of one context are not names in another).
//
// Both files are checked against their size as they are read: a damaged file is refused with a
// report, a glyph entry outside the data is left out, and a stroke walk stops at the end of the
// data.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "platform/gl/Gl.h"

class V3D_API CShx {
public:
    CShx();
    ~CShx();
    CShx(const CShx&) = delete;
    CShx& operator=(const CShx&) = delete;

    // Loads the text font from folder + name (the folder ends with a separator). 1 when
    // loaded; 0 when a text font is loaded already, or the file cannot be opened or is damaged
    // (both reported).
    int SetTxtFont(const char* folder, const char* name);
    // The same for the big font.
    int SetHzFont(const char* folder, const char* name);

    // Text through the text font at device pixel (x, y), height in pixels, angle in degrees,
    // width factor; flipY 1 for a device whose y grows downwards (every caller in the library).
    void DrawTxtShx(CDC* pDC, int x, int y, const char* text, float height, float angle,
                    float widthFactor, int flipY);
    // The same with the angle in radians and an absolute glyph width instead of a factor.
    void DrawTxtShx(CDC* pDC, CPoint& start, const char* text, float height, float angle,
                    float glyphWidth, int flipY);
    // Mixed text: GB2312 pairs through the big font, other bytes through the text font.
    void DrawHzShx(CDC* pDC, int x, int y, const char* text, float height, float angle,
                   float widthFactor, int flipY);
    // Widths in pixels of what DrawTxtShx and DrawHzShx would draw; 0 without the fonts.
    float GetTxtWidth(const char* text, float height, float widthFactor);
    float GetHzWidth(const char* text, float height, float widthFactor);

    // Makes (or makes again) the 256 outline lists of characters 0..254 in the current OpenGL
    // context, from the font "Arial" selected into pDC. Nothing without a current context.
    void FormTxtList(CDC* pDC);
    // Text at (x, y, z) in the current context through its lists: turned by angleZ about z,
    // then by angleX about x and angleY about y (degrees; an angle within 1e-5 of 0 adds no
    // turn), glyphs height x widthFactor wide and height high (in thousandths: the em of the
    // lists is 1). Nothing without a text font or without lists made in the current context.
    // The two alignment arguments are not used.
    void DrawTxtTrueType_OpenGL(float x, float y, float z, const char* text, float height,
                                float angleZ, float widthFactor, float angleX, float angleY,
                                int hAlign, int vAlign);

    int m_bTxtFont;               // 1 once the text font is loaded
    int m_bHzFont;                // 1 once the big font is loaded
    unsigned int m_nListBase;     // first of the 256 OpenGL text lists
    int m_bListMade;              // 1 once the lists exist (in some context)
    GLYPHMETRICSFLOAT m_gmf[256]; // glyph metrics of the lists
    float m_fTxtHeight;           // text font height in font units (6 when the file gives 0)
    int* m_pTxtIndex;             // 256 glyph offsets in m_pTxtData; '?' for bytes without one
    uint8_t* m_pTxtData;          // the text font's glyph definitions
    int m_nQuestion;              // offset of the '?' glyph (0 when the font has none)
    float m_fHzHeight;            // big font height in font units (16 when the file gives 0)
    int** m_ppHzIndex;            // [trail - 0xA1][lead - 0xA1] offsets in m_pHzData, -1 none
    uint8_t* m_pHzData;           // the big font's glyph definitions

protected:
    // Strokes one glyph of the text font (bigFont 0) or the big font (1) at offset, moving the
    // float position (x, y) with the matrix m = (a, b, c, d).
    void DrawShx(int bigFont, int offset, CDC* pDC, float& x, float& y, const float m[4]);
    // The step of a vector byte in font units.
    static void GetXY(uint8_t vector, float& dx, float& dy);
    // One glyph's advance in font units.
    float GetWidth(int bigFont, int offset);

private:
    // Glyph offset of a big-font pair, -1 when the font has none.
    int HzGlyph(uint8_t lead, uint8_t trail) const;
    // Walks a text the way DrawHzShx draws it, calling glyph(bigFont, offset) per glyph.
    template <class Glyph>
    void WalkHzText(const char* text, Glyph glyph) const;

    // The first list of the current context's set; 0 when that context has none.
    unsigned ListsOfCurrentContext() const;

    struct ContextLists {
        HGLRC context;
        unsigned base;
    };
    std::vector<ContextLists> m_lists; // the list sets, one per context
    int m_nTxtDataSize = 0;
    int m_nHzDataSize = 0;
    std::bitset<256> m_txtPresent; // shape numbers the text font defines
};

// The library's shared shape font.
extern V3D_API CShx G_ShapeFont;

// Loads "TXT.SHX" and "HZTXT.SHX" from the folder (ending with a separator) into G_ShapeFont.
// 1 when both fonts are loaded afterwards (a second call loads nothing new); 0 when either
// failed (reported by the loader).
V3D_API int LoadShx(CString folder);
