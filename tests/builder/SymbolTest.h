// Helpers of the symbol tests: the segments a builder wrote, compared with expected ones.
#pragma once

#include "tests/builder/BuilderTest.h"

#include <string>
#include <vector>

namespace v3dtest {

// A segment in drawing units.
struct ModelSeg {
    float x1, y1, x2, y2;
};

inline ModelSeg SegOf(const ACAD_LINE* l)
{
    return {l->x1, l->y1, l->x2, l->y2};
}

// First and last vertex of a polyline.
inline ModelSeg SegOf(ACAD_POLYLINE* p)
{
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*p);
    if (v.empty()) return {0, 0, 0, 0};
    return {v.front()->x, v.front()->y, v.back()->x, v.back()->y};
}

// The written segments, in order, equal the expected ones within tol.
template <class E>
void ExpectSegs(const std::vector<E*>& got, const std::vector<ModelSeg>& want, float tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        const ModelSeg s = SegOf(got[i]);
        EXPECT_NEAR(s.x1, want[i].x1, tol);
        EXPECT_NEAR(s.y1, want[i].y1, tol);
        EXPECT_NEAR(s.x2, want[i].x2, tol);
        EXPECT_NEAR(s.y2, want[i].y2, tol);
    }
}

class SymbolTest : public BuilderTest {
protected:
    std::vector<ACAD_CIRCLE*> Circles() { return All<ACAD_CIRCLE>(ACAD_CIRCLE_TYPE); }
    std::vector<ACAD_ARC*> Arcs() { return All<ACAD_ARC>(ACAD_ARC_TYPE); }
    // An identity transform with the default environment of scale 100.
    void Identity()
    {
        b->m_fOrgX = b->m_fOrgY = 0;
        b->m_fScale = 1;
        b->m_fAngle = 0;
    }
};

} // namespace v3dtest
