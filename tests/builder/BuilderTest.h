// Shared helpers of the builder tests: a ready builder, its entities by class, and a check that
// no written coordinate is NaN or infinite.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Vantrel3DBIM.h"
#include "tests/common/AllocFailure.h"
#include "tests/dxf_formats/FormatsTest.h"

namespace v3dtest {

// Each test runs on its own fixture object and so on a new builder; a fatal failure in SetUp keeps
// the test body from running with a null one.
class BuilderTest : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        b.reset(NewMemDxf(nullptr));
        ASSERT_NE(b, nullptr);
    }
    // Filters by the type tag before the unchecked downcast, so T must be the class that belongs
    // to the tag. The list is a snapshot that borrows the document's entities: take it again after
    // drawing more or clearing.
    template <class T>
    std::vector<T*> All(ACAD_Entity_Type type)
    {
        std::vector<T*> out;
        for (ACAD_ENTITY* e : Entities(*b))
            if (e->GetType() == type) out.push_back(static_cast<T*>(e));
        return out;
    }
    std::vector<ACAD_LINE*> Lines() { return All<ACAD_LINE>(ACAD_LINE_TYPE); }
    std::vector<ACAD_TEXT*> Texts() { return All<ACAD_TEXT>(ACAD_TEXT_TYPE); }
    std::vector<ACAD_POLYLINE*> Plines() { return All<ACAD_POLYLINE>(ACAD_POLYLINE_TYPE); }
    int Count() { return static_cast<int>(Entities(*b).size()); }

    std::unique_ptr<CBase_SGT> b;
};

// True when every coordinate, size and angle of the document's entities is finite.
inline bool AllFinite(DXF& d)
{
    // isfinite is false for NaN as well as for both infinities, and one such value is enough to
    // fail the list.
    auto ok = [](std::initializer_list<float> v) {
        for (float f : v)
            if (!std::isfinite(f)) return false;
        return true;
    };
    for (ACAD_ENTITY* e : Entities(d)) {
        switch (e->GetType()) {
        case ACAD_LINE_TYPE: {
            auto* l = static_cast<ACAD_LINE*>(e);
            if (!ok({l->x1, l->y1, l->z1, l->x2, l->y2, l->z2})) return false;
            break;
        }
        case ACAD_TEXT_TYPE: {
            auto* t = static_cast<ACAD_TEXT*>(e);
            if (!ok({t->x, t->y, t->z, t->Height, t->Angle})) return false;
            break;
        }
        case ACAD_POLYLINE_TYPE:
            // Widths and bulges are checked along with the coordinates; a polyline without
            // vertices passes.
            for (auto* v : Vertices(*static_cast<ACAD_POLYLINE*>(e)))
                if (!ok({v->x, v->y, v->z, v->StartWidth, v->EndWidth, v->Bulge})) return false;
            break;
        case ACAD_CIRCLE_TYPE: {
            auto* c = static_cast<ACAD_CIRCLE*>(e);
            if (!ok({c->x, c->y, c->z, c->R})) return false;
            break;
        }
        case ACAD_ARC_TYPE: {
            auto* a = static_cast<ACAD_ARC*>(e);
            if (!ok({a->x, a->y, a->z, a->R, a->StartAngle, a->EndAngle})) return false;
            break;
        }
        // Types without a case, such as hatches and dimensions, pass unread, so a true result says
        // nothing about their numbers.
        default: break;
        }
    }
    return true;
}

} // namespace v3dtest
