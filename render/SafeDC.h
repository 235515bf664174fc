// CSafeDC: the renderer's drawing surface. Every line, arc, pixel and region fill of the
// renderer reaches GDI through it, clipped in floating point to the device area first, so
// geometry far outside the view costs a few comparisons and never overflows GDI's coordinates.
//
// The device area (the limit) follows the target at the moment of drawing:
//   - a printing CDC: its page (HORZRES x VERTRES of the attribute context);
//   - a memory CDC: the bitmap selected into it, so an off-screen picture larger than the
//     screen is drawn whole;
//   - a metafile CDC: -32767..32767 on both axes, the range of the metafile's 16-bit
//     coordinates;
//   - any other CDC (a window, the screen): the screen.
// A point on the border of the limit is inside. Clipped coordinates are truncated toward zero.
//
// The wrapper keeps a current point of its own (MoveTo makes no GDI call); arcs are drawn as
// chains of short chords through LineTo. The dashed members draw one segment or arc of an
// entity with a pixel dash pattern (0 a dot, > 0 a dash, < 0 a gap) and a width that varies
// linearly from a start width to an end width.
#pragma once

#include "platform/Platform.h"

class V3D_API CSafeDC {
public:
    explicit CSafeDC(CDC* pDC);
    CSafeDC();
    ~CSafeDC();

    // Recomputes m_fLimit (the device area grown by margin on every side) and m_bPrinting;
    // 1, or 0 without a CDC (nothing changes then).
    int SetLimit(float margin);
    // Clips the segment in place to m_fLimit as the last SetLimit left it; 1 when a part of it
    // is visible. The first point stays the first.
    int CutLine(float& x1, float& y1, float& x2, float& y2);
    // The visible pieces of the arc of centre (cx, cy) and radius r from angle start to end
    // (radians, start <= end, counter-clockwise in the coordinates given) against m_fLimit:
    // their start and end angles go into the two arrays (at least 9 entries each); answers
    // the number of pieces.
    int CutArc(float cx, float cy, float r, float start, float end, float* starts, float* ends);

    // Sets one pixel unless it lies outside the limit; answers the colour given.
    DWORD SetPixel(int x, int y, DWORD color);
    DWORD SetPixel(POINT p, DWORD color);
    // Moves the wrapper's current point (no GDI call) and answers it.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p);
    // Line from the current point, clipped; the current point becomes (x, y) in every case.
    // 1 when something was drawn.
    int LineTo(int x, int y);
    int LineTo(POINT p);
    // Arc of centre (cx, cy), radius r, from angle start over sweep (radians) as chords. Angles
    // turn clockwise on the y-down device; a non-zero mirror takes them as y-up angles
    // (counter-clockwise on the screen).
    void DrawArc(int cx, int cy, int r, float start, float sweep, int mirror);
    // Circular arc counter-clockwise on the screen: centre of the box, radius the distance to
    // the start point (a circle through the start point whatever the box's shape), from the
    // start direction to the end direction. 0 when the box lies wholly beyond one side of the
    // limit (and, rectangle form, when the start and end points are equal).
    int Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    int Arc(const RECT* box, POINT start, POINT end);
    // Outline of the ellipse inscribed in the box, as chords; 0 when the box lies wholly
    // beyond one side of the limit.
    int Ellipse(int x1, int y1, int x2, int y2);
    int Ellipse(const RECT* box);
    // Outlines only (no fill), each edge through MoveTo and LineTo. Answer 1.
    int Polygon(POINT* points, int count);
    int Rectangle(int x1, int y1, int x2, int y2);
    int Rectangle(const RECT* box);
    // Fills the region; 0 (nothing filled) when it misses the limit or its box leaves
    // -30000..30000 (a metafile: -32767..32767).
    int FillRgn(CRgn* region, CBrush* brush);

    // One straight segment with a dash pattern and widths in pixels. Clips first; a pattern
    // shorter than 2 pixels (5 while m_nPenStyle is set) is drawn continuous. Answers 1.
    int PolyLine(POINT p1, POINT p2, int color, int count, int* dashes, int w1, int w2);
    // The segment as given, without clipping. A pattern without a non-zero entry is drawn
    // continuous.
    void DrawPolyLine(float x1, float y1, float x2, float y2, int color, int count, int* dashes,
                      float w1, float w2);
    // Arc counter-clockwise on the screen from the start point to the end point of the circle
    // of the box's centre through the end point; each visible piece restarts the pattern. 0
    // when the arc has no sweep, else 1.
    int PolyArc(const RECT* box, POINT start, POINT end, int color, int count, int* dashes, int w1,
                int w2);
    // Arc from angle a1 to a2 (radians, device coordinates) with a pattern measured along the
    // centre line, widths w1 at a1 and w2 at a2. A pattern without a non-zero entry is drawn
    // continuous.
    void DrawPolyArc(float cx, float cy, float r, float a1, float a2, int color, int count,
                     int* dashes, float w1, float w2);
    // A filled band along the arc, w1 wide at a1 and w2 at a2.
    void DrawPolyArc(float cx, float cy, float r, float a1, float a2, int color, float w1,
                     float w2);

    int m_nPenStyle;    // pen style of the entity being drawn (0 solid, PS_DOT while selected)
    CDC* m_pDC;         // the target, not owned
    CPoint m_ptCurrent; // the wrapper's own current point, device pixels
    float m_fLimit[4];  // left, top, right, bottom of the limit, device pixels
    int m_bPrinting;    // the CDC's printing flag at the last SetLimit

private:
    bool IsMetafile() const;
    // Thin or wide dot and dash pieces of the dashed forms.
    void ThinLine(int x1, int y1, int x2, int y2, COLORREF color);
    void FillPolygon(const POINT* points, int count, COLORREF color);
};

// The library's clipped device context; whoever draws next points its m_pDC at the target.
extern V3D_API CSafeDC G_SafeDC;
