// Helpers shared by the renderer's sources; not part of the library's interface.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "foundation/FPoint.h"

class ACAD_ENTITY;
class CFCoor;
class CFRect;

namespace v3d_internal {

// A full turn as the renderer's float angles use it.
const float kTwoPi = 6.2831855f;
// Degrees to radians and back, with pi as the entities' float angles take it.
const float kPi = 3.1415927f;
const float kDegToRad = kPi / 180.0f;
const float kRadToDeg = 180.0f / kPi;

// Most chords (or band steps) one arc is drawn with: arcs longer than about two million pixels
// get longer chords instead of a drawing that never ends.
const int kMaxChords = 1 << 20;

// Truncation toward zero, kept within the range of int (NaN gives 0).
int TruncToInt(double v);

// A size in pixels (a width, radius or height; v in pixels): the nearest whole pixel, halves
// upwards, as the integer part of (2v + 1) / 2; 0 for a negative size or NaN, and held within
// the range of int.
int RoundPixels(double v);

// Whether the CDC records a metafile (its class, or its output context's kind).
bool IsMetafileDC(const CDC* pDC);

// ---- Entity draws -----------------------------------------------------------------------------

// The colour of an entity's plan-view draw on pDC for the colour number: GetColor, except black
// on a printing CDC and in a metafile while print colours are off.
DWORD PlanColor(ACAD_ENTITY& ent, CDC* pDC, int colorNumber);

// The pixel dash pattern of an entity's line type for one plan-view draw (null and 0 for a
// continuous line), freed with the object.
class DashPattern {
public:
    DashPattern() = default;
    ~DashPattern() { delete[] m_pDashes; }
    DashPattern(const DashPattern&) = delete;
    DashPattern& operator=(const DashPattern&) = delete;
    // false when the entity's line type cannot be found (BYLAYER on a missing layer): the
    // entity then draws nothing at all.
    bool Load(ACAD_ENTITY& ent, CFCoor* view, float ltScale);

    int* m_pDashes = nullptr;
    int m_nCount = 0;
};

// (u, v, 0): the world point seen under the view angles a and b (radians).
CFPoint Projected(float x, float y, float z, float a, float b);

// A copy of an entity defined by one point (x, y, z) with that point seen under the view angles;
// sizes and angles stay.
template <class Entity>
Entity ProjectedCopy(const Entity& e, float a, float b)
{
    const CFPoint p = Projected(e.x, e.y, e.z, a, b);
    Entity copy(e);
    copy.x = p.x, copy.y = p.y, copy.z = 0;
    return copy;
}

// Whether a world extent meets a view rectangle, edges included. The overlap rectangle cannot
// answer this: an overlap lying within a hair of the world origin reads as "no overlap".
bool ExtentMeetsView(const CFRect& extent, const CFRect& view);

// ---- Device polygons ---------------------------------------------------------------------------

// A point in device pixels before rounding.
struct DevicePoint {
    double x, y;
};
// The pixel position of a world point (x and y) under the view, in double precision.
DevicePoint ToDevice(const CFCoor& view, float x, float y);
// The polygon clipped to the rectangle [x1, x2] x [y1, y2] (a concave polygon may keep edges
// along the rectangle's sides, which fill nothing).
std::vector<DevicePoint> ClipToRect(std::vector<DevicePoint> poly, double x1, double y1, double x2,
                                    double y2);

// ---- OpenGL output ----------------------------------------------------------------------------

// Lighting off and the entity's colour (GetColorNew of the colour number, each part / 255).
void GlEntityColor(ACAD_ENTITY& ent);
// A world point in millimetres as an OpenGL vertex: metres with world z up.
void GlVertex(float x, float y, float z);
// Stipple for the entity's line type. false when the line type cannot be found (draw nothing);
// otherwise true, with stippled set when a dashed line type switched the stipple on (the caller
// switches it off again with GlEndStipple).
bool GlLineStipple(ACAD_ENTITY& ent, bool& stippled);
void GlEndStipple(bool stippled);

// ---- Transforms (R the first matrix, S the second, each row-major 3 x 3, either may be null) -

// The turn of R in degrees when R turns about z only (|R[8] - 1| < 1e-5): the direction of
// (R[0], -R[1]). false (and 0) otherwise, also for a null R.
bool ZTurnDegrees(const float* R, float& degrees);
// An angle in degrees brought back once: less 360 above 360, plus 360 below 0.
float WrapOnce(float degrees);
// The linear part S R of a transform, the identity for missing matrices.
void LinearPart(const float* R, const float* S, float M[9]);
// Whether the plane part of a linear map turns the plane over (mirrors it).
bool TurnsPlaneOver(const float M[9]);
// The direction (degrees, 0 up to 360) of the unit vector at the angle given (degrees) after the
// plane part of M.
float MapDirection(const float M[9], float degrees);

} // namespace v3d_internal
