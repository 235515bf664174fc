// Plane geometry on bare numbers: the JH_ family in single precision and its _JH_ twins in
// double precision.
//
// Conventions shared by the whole family:
// - points are passed as separate x and y; computed points are written through pointer pairs;
// - angles are radians, counter-clockwise from the positive x axis; a direction returned by the
//   family lies in [0, one turn);
// - an arc is centre, radius, start angle s and end angle e and runs counter-clockwise from s to
//   e. The float functions expect s in [0, one turn) and e not below s (an arc through angle 0
//   has e beyond one turn); the double twins also accept e below s (the arc then ends at e plus
//   one turn);
// - a tolerance eps is the last parameter (a length; along an arc of radius r the angular
//   tolerance is eps / r);
// - tests answer 1 or 0; intersections answer the number of points written, -1 for coincident
//   circles (for arcs: overlapping on one circle), and 2 from the segment-segment intersection
//   for two segments on one line (nothing written);
// - rectangles are (xmin, ymin, xmax, ymax), intervals (low, high); they are not sorted here;
// - line coefficients (a, b, c) describe a*y = b*x + c with the larger of a and b equal to 1;
// - the "TuPolygon" figures are convex polygons in counter-clockwise order, given by a count and
//   two coordinate arrays; a ring sector ("JvBuYuanHuan") is centre, mid radius r, width w,
//   start and end angle.
//
// Constants: the float family uses pi = 3.1415927, one turn = 6.2831855; the double family
// 3.14159265358979 and 6.28318530718.
#pragma once

#include "platform/core/Export.h"

// ---- measures, point transforms, angles, distances, boxes, feet --------------------------------

V3D_API void JH_MovePoint0(float* x, float* y, float ox, float oy);
// The sign of a matters to the circle-circle intersection: it passes the negated direction of the
// line of centres and relies on that to turn a point counter-clockwise by that direction. It
// rotates while the point is still relative to the origin and moves it to the circle afterwards.
V3D_API void JH_RotatePoint0(float* x, float* y, float a);
V3D_API float JH_Set2PI(float a);
// The direction runs from (x0, y0) towards (x1, y1), so swapping the pairs turns the result by
// half a turn. The arc code passes the arc centre first and the point second. From (0, 0) to (0,
// -1) the answer is about 4.712, not -1.571, because directions are not negative.
V3D_API float JH_GetAngle(float x0, float y0, float x1, float y1);
// Here eps is an angle, not a length, so callers divide first: a length tolerance of 0.01 on an
// arc of radius 2 is passed as 0.005. For an arc through angle 0, such as s = 6 and e = 7, the
// direction 0.5 belongs to the arc because 0.5 + 6.2831855 = 6.783 lies between them.
V3D_API int JH_TestAngleInArc(float a, float s, float e, float eps);
V3D_API float JH_GetDistance(float x1, float y1, float x2, float y2);
// The intersections add results of this function and compare them with radii and tolerances, so it
// has to stay a true length and not a squared one.
V3D_API float JH_GetDist(float x1, float y1, float x2, float y2);
V3D_API float JH_GetDet_Tri(float x1, float y1, float x2, float y2, float x3, float y3);
V3D_API float JH_GetLenArc(float cx, float cy, float x1, float y1, float x2, float y2);
V3D_API float JH_GetMinDist_PointToLine(float px, float py, float x1, float y1, float x2, float y2);
V3D_API float JH_GetMinDist_PointToLineSection(float px, float py, float x1, float y1, float x2,
                                               float y2);
// Scaling the larger coefficient to 1 keeps vertical lines representable: x = 3 becomes a = 0, b =
// 1, c = -3. It also makes the determinant of two lines independent of how far apart their
// defining points were.
V3D_API void JH_GetLineFunction(float x1, float y1, float x2, float y2, float* a, float* b,
                                float* c);
// The four bounds are read as well as written, so they need a meaningful start. The segment code
// sets both corners to one endpoint and then feeds the other: (4, 1) followed by (2, 5) gives the
// box (2, 1, 4, 5).
V3D_API void JH_Update_OutLook_Rect(float* xmin, float* ymin, float* xmax, float* ymax, float x,
                                    float y);
V3D_API int JH_TestPointIn_Rect(float xmin, float ymin, float xmax, float ymax, float px, float py,
                                float eps);
// The order is a low, a high, b low, b high. A caller holding two loose ends has to order them
// first.
V3D_API int JH_TestCross_Float_Domain(float a1, float a2, float b1, float b2, float eps);
// Both tolerant segment intersections use this as their first rejection and look no further when
// it answers 0. Making it stricter would therefore lose real crossings there.
V3D_API int JH_TestCrossRegon_Rect(float xmin1, float ymin1, float xmax1, float ymax1, float xmin2,
                                   float ymin2, float xmax2, float ymax2, float eps);
// There is no answer code here, unlike the section and arc versions below, so the caller gets no
// separate signal when the two points that define the line coincide.
V3D_API void JH_GetCuiZu_PointToLine(float px, float py, float x1, float y1, float x2, float y2,
                                     float* fx, float* fy);
V3D_API int JH_GetCuiZu_PointToLineSection(float px, float py, float x1, float y1, float x2,
                                           float y2, float* fx, float* fy, float eps);
V3D_API int JH_GetCuiZu_PointToArc(float px, float py, float cx, float cy, float r, float s,
                                   float e, float* fx, float* fy, float eps);

// The offset is the origin to move to, so it is subtracted. Passing a negated centre brings a
// point back from centre-based coordinates: (1.8, 2.4) with the offset (-10, -20) becomes (11.8,
// 22.4), which is how the circle-circle intersection uses it.
V3D_API void _JH_MovePoint0(double* x, double* y, double ox, double oy);
V3D_API void _JH_RotatePoint0(double* x, double* y, double a);
V3D_API double _JH_Set2PI(double a);
V3D_API double _JH_GetAngle(double x0, double y0, double x1, double y1);
// Here e may be below s: s = 6 and e = 1 describe the arc that ends at 1 + 6.28318530718 = 7.283,
// so the direction 0.5, seen as 6.783, is on it. Code carried over to the float family has to add
// that turn to e itself.
V3D_API int _JH_TestAngleInArc(double a, double s, double e, double eps);
V3D_API double _JH_GetDistance(double x1, double y1, double x2, double y2);
V3D_API double _JH_GetDist(double x1, double y1, double x2, double y2);
V3D_API double _JH_GetDet_Tri(double x1, double y1, double x2, double y2, double x3, double y3);
V3D_API double _JH_GetLenArc(double cx, double cy, double x1, double y1, double x2, double y2);
V3D_API double _JH_GetMinDist_PointToLine(double px, double py, double x1, double y1, double x2,
                                          double y2);
V3D_API double _JH_GetMinDist_PointToLineSection(double px, double py, double x1, double y1,
                                                 double x2, double y2);
// For a line flatter than the diagonal a is 1, so c is the line's height at x = 0: y = 2 becomes a
// = 1, b = 0, c = 2. The segment intersection depends on this when it compares c with eps to
// recognise two segments on one line.
V3D_API void _JH_GetLineFunction(double x1, double y1, double x2, double y2, double* a, double* b,
                                 double* c);
V3D_API void _JH_Update_OutLook_Rect(double* xmin, double* ymin, double* xmax, double* ymax,
                                     double x, double y);
V3D_API int _JH_TestPointIn_Rect(double xmin, double ymin, double xmax, double ymax, double px,
                                 double py, double eps);
// The twin of JH_TestCross_Float_Domain. The type word inside the name changes too, so putting an
// underscore in front of the float name does not lead here.
V3D_API int _JH_TestCross_double_Domain(double a1, double a2, double b1, double b2, double eps);
V3D_API int _JH_TestCrossRegon_Rect(double xmin1, double ymin1, double xmax1, double ymax1,
                                    double xmin2, double ymin2, double xmax2, double ymax2,
                                    double eps);
V3D_API void _JH_GetCuiZu_PointToLine(double px, double py, double x1, double y1, double x2,
                                      double y2, double* fx, double* fy);
V3D_API int _JH_GetCuiZu_PointToLineSection(double px, double py, double x1, double y1, double x2,
                                            double y2, double* fx, double* fy, double eps);
V3D_API int _JH_GetCuiZu_PointToArc(double px, double py, double cx, double cy, double r, double s,
                                    double e, double* fx, double* fy, double eps);

// ---- point-in and crossing tests ----------------------------------------------------------------

V3D_API int JH_TestPointIn_TuPolygon(float px, float py, int n, float* xs, float* ys, float eps);
// General simple polygon of either orientation (crossing number); a point within eps of the
// border counts as inside.
V3D_API int JH_TestPointIn_Polygon(float px, float py, int n, float* xs, float* ys, float eps);
V3D_API int JH_TestPointIn_Circle(float px, float py, float cx, float cy, float r, float eps);
V3D_API int JH_TestPointIn_LineSection(float px, float py, float x1, float y1, float x2, float y2,
                                       float eps);
V3D_API int JH_TestPointIn_Arc(float px, float py, float cx, float cy, float r, float s, float e,
                               float eps);
// The circle's three numbers come first and the segment's four follow, while the segment-arc test
// below takes the segment first. They are all plain floats, so the compiler does not notice groups
// passed in the wrong order.
V3D_API int JH_TestCross_Circle_LineSection(float cx, float cy, float r, float x1, float y1,
                                            float x2, float y2, float eps);
V3D_API int JH_TestCross_LineSection_Arc(float x1, float y1, float x2, float y2, float cx, float cy,
                                         float r, float s, float e, float eps);
V3D_API int JH_TestCrossRegon_Circle_LineSection(float cx, float cy, float r, float x1, float y1,
                                                 float x2, float y2, float eps);
V3D_API int JH_TestCrossRegon_Circle_Circle(float c1x, float c1y, float r1, float c2x, float c2y,
                                            float r2, float eps);
// R belongs to the circle; ar, s and e belong to the arc. The angular tolerance along the arc
// follows from ar, not from R.
V3D_API int JH_TestCrossRegon_Circle_Arc(float cx, float cy, float R, float acx, float acy,
                                         float ar, float s, float e, float eps);
V3D_API int JH_TestCrossRegon_LineSection_LineSection(float x1, float y1, float x2, float y2,
                                                      float x3, float y3, float x4, float y4,
                                                      float eps);
V3D_API int JH_TestCrossRegon_LineSection_Arc(float x1, float y1, float x2, float y2, float cx,
                                              float cy, float r, float s, float e, float eps);
// Each arc is a run of five numbers: centre x and y, radius, start, end. The angles of an arc are
// measured around its own centre, so s1 and s2 are directly comparable just when the centres
// coincide.
V3D_API int JH_TestCrossRegon_Arc_Arc(float c1x, float c1y, float r1, float s1, float e1, float c2x,
                                      float c2y, float r2, float s2, float e2, float eps);
// The polygon comes first here although the name mentions the segment first. The arc test below
// does the same, while the circle test keeps the order of its name.
V3D_API int JH_TestCrossRegon_LineSection_TuPolygon(int n, float* xs, float* ys, float x1, float y1,
                                                    float x2, float y2, float eps);
V3D_API int JH_TestCrossRegon_Circle_TuPolygon(float cx, float cy, float r, int n, float* xs,
                                               float* ys, float eps);
V3D_API int JH_TestCrossRegon_Arc_TuPolygon(int n, float* xs, float* ys, float acx, float acy,
                                            float ar, float s, float e, float eps);
// The counts are independent, and each applies to both arrays of its own polygon. Corner order
// matters: (0, 0), (1, 0), (1, 1), (0, 1) is counter-clockwise and fits the convention, while the
// same list reversed does not.
V3D_API int JH_TestCrossRegon_TuPolygon_TuPolygon(int na, float* xa, float* ya, int nb, float* xb,
                                                  float* yb, float eps);

// Single numbers convert between the families without an error, but arrays do not: float
// coordinate arrays have to be copied into double arrays before a polygon can be passed to these
// twins.
V3D_API int _JH_TestPointIn_TuPolygon(double px, double py, int n, double* xs, double* ys,
                                      double eps);
// The arrays are taken through pointers to non-const, so a constant table cannot be passed
// directly. Both arrays need at least n entries.
V3D_API int _JH_TestPointIn_Polygon(double px, double py, int n, double* xs, double* ys,
                                    double eps);
V3D_API int _JH_TestPointIn_Circle(double px, double py, double cx, double cy, double r,
                                   double eps);
V3D_API int _JH_TestPointIn_LineSection(double px, double py, double x1, double y1, double x2,
                                        double y2, double eps);
V3D_API int _JH_TestPointIn_Arc(double px, double py, double cx, double cy, double r, double s,
                                double e, double eps);
V3D_API int _JH_TestCross_Circle_LineSection(double cx, double cy, double r, double x1, double y1,
                                             double x2, double y2, double eps);
V3D_API int _JH_TestCross_LineSection_Arc(double x1, double y1, double x2, double y2, double cx,
                                          double cy, double r, double s, double e, double eps);
V3D_API int _JH_TestCrossRegon_Circle_LineSection(double cx, double cy, double r, double x1,
                                                  double y1, double x2, double y2, double eps);
V3D_API int _JH_TestCrossRegon_Circle_Circle(double c1x, double c1y, double r1, double c2x,
                                             double c2y, double r2, double eps);
V3D_API int _JH_TestCrossRegon_Circle_Arc(double cx, double cy, double R, double acx, double acy,
                                          double ar, double s, double e, double eps);
V3D_API int _JH_TestCrossRegon_LineSection_LineSection(double x1, double y1, double x2, double y2,
                                                       double x3, double y3, double x4, double y4,
                                                       double eps);
V3D_API int _JH_TestCrossRegon_LineSection_Arc(double x1, double y1, double x2, double y2,
                                               double cx, double cy, double r, double s, double e,
                                               double eps);
V3D_API int _JH_TestCrossRegon_Arc_Arc(double c1x, double c1y, double r1, double s1, double e1,
                                       double c2x, double c2y, double r2, double s2, double e2,
                                       double eps);
V3D_API int _JH_TestCrossRegon_LineSection_TuPolygon(int n, double* xs, double* ys, double x1,
                                                     double y1, double x2, double y2, double eps);
V3D_API int _JH_TestCrossRegon_Circle_TuPolygon(double cx, double cy, double r, int n, double* xs,
                                                double* ys, double eps);
V3D_API int _JH_TestCrossRegon_Arc_TuPolygon(int n, double* xs, double* ys, double acx, double acy,
                                             double ar, double s, double e, double eps);
V3D_API int _JH_TestCrossRegon_TuPolygon_TuPolygon(int na, double* xa, double* ya, int nb,
                                                   double* xb, double* yb, double eps);

// ---- intersections ------------------------------------------------------------------------------

V3D_API int JH_GetInterPoint_Line_ByFunc(float a1, float b1, float c1, float a2, float b2, float c2,
                                         float* x, float* y, float eps);
// Both lines are endless and the points just fix their position, so the result may lie outside all
// four: (0, 0)-(1, 1) and (4, 0)-(3, 1) meet at (2, 2). Parallel lines, including the same line
// given twice, answer 0 and leave x and y alone. Here eps limits the determinant of the
// coefficients, so it acts on the difference in direction and not on a length.
V3D_API int JH_GetInterPoint_Line(float x1, float y1, float x2, float y2, float x3, float y3,
                                  float x4, float y4, float* x, float* y, float eps);
// Compare the answer with 1 before reading x and y; a check for "not 0" would also accept 2, where
// nothing was written. The first segment sets the frame of the calculation: the point is placed on
// its line and may lie up to eps beyond its ends.
V3D_API int JH_GetInterPoint_LineSection_LineSection(float x1, float y1, float x2, float y2,
                                                     float x3, float y3, float x4, float y4,
                                                     float* x, float* y, float eps);
// Unlike the function above, this one does not answer 2: overlapping parallel segments on one line
// give 0. A segment whose extent is below eps on both axes is treated as a point, and its first
// endpoint is what gets written.
V3D_API int JH_GetInterPoint_LineSection(float x1, float y1, float x2, float y2, float x3, float y3,
                                         float x4, float y4, float* x, float* y, float eps);
// The end checks have no tolerance here; eps reaches the parallel test alone. When the endless
// lines cross, x and y receive that crossing even if it lies outside a segment and the answer is
// 0.
V3D_API int JH_GetInterPoint_LineSection_Old(float x1, float y1, float x2, float y2, float x3,
                                             float y3, float x4, float y4, float* x, float* y,
                                             float eps);
// For the answer 1 read the first pair; the second may have been written as well. The circle is a
// curve here, not a disc: a segment from (-1, 0) to (1, 0) inside a circle of radius 5 around the
// origin answers 0.
V3D_API int JH_GetInterPoint_Circle_LineSection(float cx, float cy, float r, float x1, float y1,
                                                float x2, float y2, float* X1, float* Y1, float* X2,
                                                float* Y2, float eps);
// The points are first found on the full circle and then filtered by the arc's span. The filter
// divides eps by r, so r must not be zero, and the smaller the radius, the wider the angular
// tolerance.
V3D_API int JH_GetInterPoint_LineSection_Arc(float x1, float y1, float x2, float y2, float cx,
                                             float cy, float r, float s, float e, float* X1,
                                             float* Y1, float* X2, float* Y2, float eps);
// The answer -1 needs the centres at most eps apart and the radii at most eps different. Touching
// circles answer 1 and fill the first pair. For 2, the first pair lies to the left when looking
// from the first centre to the second, so swapping the circles swaps the pairs.
V3D_API int JH_GetInterPoint_Circle_Circle(float c1x, float c1y, float r1, float c2x, float c2y,
                                           float r2, float* X1, float* Y1, float* X2, float* Y2,
                                           float eps);
// The answer -1 means that the arc lies on the circle itself. It is given whatever s and e are,
// because each part of such an arc is shared.
V3D_API int JH_GetInterPoint_Circle_Arc(float cx, float cy, float r, float acx, float acy, float ar,
                                        float s, float e, float* X1, float* Y1, float* X2,
                                        float* Y2, float eps);
// Two arcs on one circle answer -1 when their spans overlap or meet at an end within tolerance,
// and 0 when the spans are apart. No point is written in either case, so read the pairs only for a
// positive answer.
V3D_API int JH_GetInterPoint_Arc_Arc(float c1x, float c1y, float r1, float s1, float e1, float c2x,
                                     float c2y, float r2, float s2, float e2, float* X1, float* Y1,
                                     float* X2, float* Y2, float eps);

// The line y = x is passed as (1, 1, 0) and y = -x + 2 as (1, -1, 2); they meet at (1, 1).
// Coefficients from another source should be scaled as _JH_GetLineFunction does, since eps is
// compared with their determinant: doubling both sets makes that determinant four times as large.
V3D_API int _JH_GetInterPoint_Line_ByFunc(double a1, double b1, double c1, double a2, double b2,
                                          double c2, double* x, double* y, double eps);
V3D_API int _JH_GetInterPoint_Line(double x1, double y1, double x2, double y2, double x3, double y3,
                                   double x4, double y4, double* x, double* y, double eps);
// The answers 0, 1 and 2 mean the same as in the float family because both run the same template.
// Close to a tolerance limit the two can still disagree, since they round differently.
V3D_API int _JH_GetInterPoint_LineSection_LineSection(double x1, double y1, double x2, double y2,
                                                      double x3, double y3, double x4, double y4,
                                                      double* x, double* y, double eps);
V3D_API int _JH_GetInterPoint_LineSection(double x1, double y1, double x2, double y2, double x3,
                                          double y3, double x4, double y4, double* x, double* y,
                                          double eps);
V3D_API int _JH_GetInterPoint_LineSection_Old(double x1, double y1, double x2, double y2, double x3,
                                              double y3, double x4, double y4, double* x, double* y,
                                              double eps);
V3D_API int _JH_GetInterPoint_Circle_LineSection(double cx, double cy, double r, double x1,
                                                 double y1, double x2, double y2, double* X1,
                                                 double* Y1, double* X2, double* Y2, double eps);
V3D_API int _JH_GetInterPoint_LineSection_Arc(double x1, double y1, double x2, double y2, double cx,
                                              double cy, double r, double s, double e, double* X1,
                                              double* Y1, double* X2, double* Y2, double eps);
V3D_API int _JH_GetInterPoint_Circle_Circle(double c1x, double c1y, double r1, double c2x,
                                            double c2y, double r2, double* X1, double* Y1,
                                            double* X2, double* Y2, double eps);
// The tolerance for the span is eps / ar, taken from the arc's radius, so ar must not be zero. The
// circle's radius r plays no part in it.
V3D_API int _JH_GetInterPoint_Circle_Arc(double cx, double cy, double r, double acx, double acy,
                                         double ar, double s, double e, double* X1, double* Y1,
                                         double* X2, double* Y2, double eps);
V3D_API int _JH_GetInterPoint_Arc_Arc(double c1x, double c1y, double r1, double s1, double e1,
                                      double c2x, double c2y, double r2, double s2, double e2,
                                      double* X1, double* Y1, double* X2, double* Y2, double eps);

// ---- ring sectors (centre cx, cy, mid radius r, width w, start s, end e) ------------------------

V3D_API int JH_TestPointIn_JvBuYuanHuan(float px, float py, float cx, float cy, float r, float w,
                                        float s, float e, float eps);
// R is the circle's radius, while r and w describe the ring: r = 10 and w = 2 cover the distances
// from 9 to 11 around (cx, cy).
V3D_API int JH_TestCrossRegon_Circle_JvBuYuanHuan(float dcx, float dcy, float R, float cx, float cy,
                                                  float r, float w, float s, float e, float eps);
V3D_API int JH_TestCrossRegon_LineSection_JvBuYuanHuan(float x1, float y1, float x2, float y2,
                                                       float cx, float cy, float r, float w,
                                                       float s, float e, float eps);
// The values ar, as and ae belong to the arc, and r, w, s and e to the ring sector. Only their
// position tells them apart, and each pair of angles is measured around its own centre.
V3D_API int JH_TestCrossRegon_Arc_JvBuYuanHuan(float acx, float acy, float ar, float as, float ae,
                                               float cx, float cy, float r, float w, float s,
                                               float e, float eps);
V3D_API int JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(int n, float* xs, float* ys, float cx,
                                                     float cy, float r, float w, float s, float e,
                                                     float eps);
// Each sector takes six numbers. In this float version a sector across angle 0 needs its end
// beyond one turn: from 350 to 10 degrees is s = 6.109 and e = 6.458.
V3D_API int JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(float c1x, float c1y, float r1, float w1,
                                                        float s1, float e1, float c2x, float c2y,
                                                        float r2, float w2, float s2, float e2,
                                                        float eps);

// In the double version the sector from 350 to 10 degrees may also be given as s = 6.109 and e =
// 0.175, because an end below the start counts as one turn later.
V3D_API int _JH_TestPointIn_JvBuYuanHuan(double px, double py, double cx, double cy, double r,
                                         double w, double s, double e, double eps);
V3D_API int _JH_TestCrossRegon_Circle_JvBuYuanHuan(double dcx, double dcy, double R, double cx,
                                                   double cy, double r, double w, double s,
                                                   double e, double eps);
V3D_API int _JH_TestCrossRegon_LineSection_JvBuYuanHuan(double x1, double y1, double x2, double y2,
                                                        double cx, double cy, double r, double w,
                                                        double s, double e, double eps);
V3D_API int _JH_TestCrossRegon_Arc_JvBuYuanHuan(double acx, double acy, double ar, double as,
                                                double ae, double cx, double cy, double r, double w,
                                                double s, double e, double eps);
V3D_API int _JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(int n, double* xs, double* ys, double cx,
                                                      double cy, double r, double w, double s,
                                                      double e, double eps);
// w1 and w2 are full widths, with half on each side of the mid radius. A width of twice the radius
// brings the inner edge to the centre: r = 2 and w = 4 cover the distances from 0 to 4.
V3D_API int _JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(double c1x, double c1y, double r1,
                                                         double w1, double s1, double e1,
                                                         double c2x, double c2y, double r2,
                                                         double w2, double s2, double e2,
                                                         double eps);
