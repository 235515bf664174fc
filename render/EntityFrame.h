// What every entity's drawing shares: the drawing-platform settings that tune the level of
// detail and the quadtrees, and the grip mark painter. The colour, pen-style and transform
// helpers are members of ACAD_ENTITY (dxf/model/Entity.h) and are defined with the renderer.
#pragma once

#include "platform/Platform.h"

// Settings of the drawing platform. Hosts write the fields directly through G_cCADPlatOption,
// so their order and widths (32 bits each) are part of the interface. Every reader reads a
// field when it needs it; a change takes effect at the next draw.
class V3D_API CWQCADPlatOption {
public:
    CWQCADPlatOption();
    virtual ~CWQCADPlatOption();

    int m_bQuadTreeHitTest;  // non-zero: a document with a quadtree hit-tests through it
    int m_nQuadTreeDepth;    // depth of the quadtrees built from now on
    float m_fQuadTreeRatio;  // looseness of the quadtrees built from now on
    int m_nBoxPixels;        // a simplified text or circle this small is drawn as a box
    int m_nDotPixels;        // a simplified entity this small is a pixel or nothing
    int m_bSimplifyText;     // switch of the tiny-text rule
    int m_bSimplifyCircle;   // switch of the tiny-circle rule
    int m_bSimplifyLine;     // switch of the tiny-line rule
    int m_nSpare1;           // kept in its place
    int m_nSpare2;           // kept in its place
    int m_nSpare3;           // kept in its place
    int m_nSpare4;           // kept in its place
    int m_nSpare5;           // kept in its place
    int m_bSimplifyDocument; // switch of the small-node rule of the document draw
    int m_nDocBoxPixels;     // a quadtree node this small is drawn as its rectangle
    int m_nDocSkipPixels;    // a quadtree node this small is not drawn
    int m_nCullMargin;       // pixel margin of the quadtree search rectangle
};

extern V3D_API CWQCADPlatOption G_cCADPlatOption;

// Paints a grip mark, the 6 x 6 pixel square around p, with a 1-pixel pen in blue (black when
// pDC prints or records a metafile) over whatever brush pDC has selected. Nothing when p lies
// outside the device area that G_SafeDC clips to on pDC.
V3D_API void DrawJiaDian(CDC* pDC, POINT p);
