// Expectations on the library's plane values shared by the test folders.
#pragma once

#include <gtest/gtest.h>

#include "Vantrel3DBIM.h"

namespace v3dtest {

// The rectangle's corners equal the given ones within tol.
inline void ExpectRect(const CFRect& r, float x1, float y1, float x2, float y2, float tol = 0)
{
    EXPECT_NEAR(r.x1, x1, tol);
    EXPECT_NEAR(r.y1, y1, tol);
    EXPECT_NEAR(r.x2, x2, tol);
    EXPECT_NEAR(r.y2, y2, tol);
}

} // namespace v3dtest
