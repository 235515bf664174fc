// Checked conversions of real numbers to integers.
//
// A real number read from outside (a file, a template, a host's argument) may be NaN, infinite
// or far outside the range of the integer it is stored in; a plain cast of such a value is
// undefined. Every conversion of an outside real number to an integer goes through one of
// these two forms instead:
//   - to_int_checked: the value truncated toward zero when it is finite and fits, else false
//     and the target untouched (the caller takes its failure path);
//   - to_int_clamped: the value truncated toward zero and held to the integer's range; NaN
//     gives the caller's stand-in (0 unless told).
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace v3d_internal {

// Bounds of the integer type Int as reals: every real t with lo <= t < hi converts exactly once
// it is truncated. Both bounds are powers of two (or zero), so they are exact in a double.
template <class Int>
struct IntRealBounds {
    static_assert(std::is_integral<Int>::value, "an integer type");
    static double lo()
    {
        return std::is_signed<Int>::value ? -std::ldexp(1.0, std::numeric_limits<Int>::digits)
                                          : 0.0;
    }
    static double hi() { return std::ldexp(1.0, std::numeric_limits<Int>::digits); }
};

// True with *out set to v truncated toward zero when v is finite and the truncation fits Int;
// false, *out untouched, when v is NaN, infinite or out of range.
template <class Int>
inline bool to_int_checked(double v, Int* out)
{
    if (!std::isfinite(v)) return false;
    const double t = std::trunc(v);
    if (!(t >= IntRealBounds<Int>::lo() && t < IntRealBounds<Int>::hi())) return false;
    *out = static_cast<Int>(t);
    return true;
}

// v truncated toward zero and held to Int's range (-inf and values below give the least value,
// +inf and values above the greatest); NaN gives nanValue.
template <class Int>
inline Int to_int_clamped(double v, Int nanValue = 0)
{
    if (std::isnan(v)) return nanValue;
    const double t = std::trunc(v);
    if (t < IntRealBounds<Int>::lo()) return std::numeric_limits<Int>::min();
    if (t >= IntRealBounds<Int>::hi()) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

} // namespace v3d_internal
