// Internal to the plane-geometry sources: the float and double families side by side, so that an
// algorithm is written once as a template over T and instantiated for JH_ (float) and _JH_
// (double). Fam<T>::Name(...) calls the exported function of the family of T, so each layer of
// the family builds on the exported functions of the layers below it.
#pragma once

#include <cmath>

#include "foundation/PlaneGeom.h"

namespace v3d_internal {

// clang-format off
#define V3D_PLANE_FUNCS(X)                    \
    X(MovePoint0)                             \
    X(RotatePoint0)                           \
    X(Set2PI)                                 \
    X(GetAngle)                               \
    X(TestAngleInArc)                         \
    X(GetDistance)                            \
    X(GetDist)                                \
    X(GetDet_Tri)                             \
    X(GetLenArc)                              \
    X(GetMinDist_PointToLine)                 \
    X(GetMinDist_PointToLineSection)          \
    X(GetLineFunction)                        \
    X(Update_OutLook_Rect)                    \
    X(TestPointIn_Rect)                       \
    X(TestCrossRegon_Rect)                    \
    X(GetCuiZu_PointToLine)                   \
    X(GetCuiZu_PointToLineSection)            \
    X(GetCuiZu_PointToArc)                    \
    X(TestPointIn_TuPolygon)                  \
    X(TestPointIn_Polygon)                    \
    X(TestPointIn_Circle)                     \
    X(TestPointIn_LineSection)                \
    X(TestPointIn_Arc)                        \
    X(TestCross_Circle_LineSection)           \
    X(TestCross_LineSection_Arc)              \
    X(TestCrossRegon_Circle_LineSection)      \
    X(TestCrossRegon_Circle_Circle)           \
    X(TestCrossRegon_Circle_Arc)              \
    X(TestCrossRegon_LineSection_LineSection) \
    X(TestCrossRegon_LineSection_Arc)         \
    X(TestCrossRegon_Arc_Arc)                 \
    X(TestCrossRegon_LineSection_TuPolygon)   \
    X(TestCrossRegon_Circle_TuPolygon)        \
    X(TestCrossRegon_Arc_TuPolygon)           \
    X(TestCrossRegon_TuPolygon_TuPolygon)     \
    X(GetInterPoint_Line_ByFunc)              \
    X(GetInterPoint_Line)                     \
    X(GetInterPoint_LineSection_LineSection)  \
    X(GetInterPoint_LineSection)              \
    X(GetInterPoint_LineSection_Old)          \
    X(GetInterPoint_Circle_LineSection)       \
    X(GetInterPoint_LineSection_Arc)          \
    X(GetInterPoint_Circle_Circle)            \
    X(GetInterPoint_Circle_Arc)               \
    X(GetInterPoint_Arc_Arc)                  \
    X(TestPointIn_JvBuYuanHuan)
// clang-format on

template <class T>
struct Fam;

template <>
struct Fam<float> {
    static constexpr float kPi = 3.1415927f;
    static constexpr float kTurn = 6.2831855f;
    static constexpr float kQuarter = 1.5707964f;
    static constexpr float kThreeQuarters = 4.712389f;
    // The fixed thresholds of the family (parallel test, vertex tolerance).
    static constexpr float kFixed = 1e-5f;
    // Whether the arc test also takes an end angle below the start angle.
    static constexpr bool kWrapsEnd = false;

#define V3D_FORWARD(name)                                                                          \
    template <class... Args>                                                                       \
    static auto name(Args... args)                                                                 \
    {                                                                                              \
        return JH_##name(args...);                                                                 \
    }
    V3D_PLANE_FUNCS(V3D_FORWARD)
#undef V3D_FORWARD
    static int TestCross_Domain(float a1, float a2, float b1, float b2, float eps)
    {
        return JH_TestCross_Float_Domain(a1, a2, b1, b2, eps);
    }
};

template <>
struct Fam<double> {
    static constexpr double kPi = 3.14159265358979;
    static constexpr double kTurn = 6.28318530718;
    static constexpr double kQuarter = 1.570796326795;
    static constexpr double kThreeQuarters = 4.712388980385;
    static constexpr double kFixed = 1e-5;
    static constexpr bool kWrapsEnd = true;

#define V3D_FORWARD(name)                                                                          \
    template <class... Args>                                                                       \
    static auto name(Args... args)                                                                 \
    {                                                                                              \
        return _JH_##name(args...);                                                                \
    }
    V3D_PLANE_FUNCS(V3D_FORWARD)
#undef V3D_FORWARD
    static int TestCross_Domain(double a1, double a2, double b1, double b2, double eps)
    {
        return _JH_TestCross_double_Domain(a1, a2, b1, b2, eps);
    }
};

#undef V3D_PLANE_FUNCS

// The frame of a segment P1 -> P2: P1 at the origin, the segment along the positive x axis
// from 0 to L; a point's y is its signed distance from the line (positive on the left).
template <class T>
struct SegFrame {
    T x0, y0, d, L;

    SegFrame(T x1, T y1, T x2, T y2)
        : x0(x1), y0(y1), d(Fam<T>::GetAngle(x1, y1, x2, y2)), L(Fam<T>::GetDist(x1, y1, x2, y2))
    {}
    void To(T& x, T& y) const
    {
        Fam<T>::MovePoint0(&x, &y, x0, y0);
        Fam<T>::RotatePoint0(&x, &y, d);
    }
    void Back(T& x, T& y) const
    {
        Fam<T>::RotatePoint0(&x, &y, -d);
        Fam<T>::MovePoint0(&x, &y, -x0, -y0);
    }
};

} // namespace v3d_internal
