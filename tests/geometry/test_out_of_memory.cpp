// Allocation failures inside geometry entry points. Each refused allocation of the library's
// own is reported with code 301 and answered with the failure value; a refusal met inside one
// of the platform's collections raises the framework's CMemoryException; std::bad_alloc never
// comes out, and nothing leaks (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/common/AllocSweep.h"

namespace {

// A square with a square hole.
std::unique_ptr<CGeoCDT> SquareWithHole()
{
    auto m = std::make_unique<CGeoCDT>();
    const double pts[8][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {6, 4}, {6, 6}, {4, 6}};
    for (const auto& p : pts) m->Add_Vertex(p[0], p[1]);
    const int outer[4] = {0, 1, 2, 3}, hole[4] = {4, 5, 6, 7};
    m->Input_Boundary(4, outer);
    m->Add_Hole(4, hole);
    return m;
}

std::unique_ptr<CGeoPolygon> NotchedPolygon()
{
    const double x[6] = {0, 4, 4, 2, 0, -1}, y[6] = {0, 0, 3, 1, 3, 1}, z[6] = {};
    return std::make_unique<CGeoPolygon>(6, x, y, z);
}

} // namespace

TEST(OutOfMemory, MesherStepsReportAndAnswerTheirFailureValue)
{
    v3dtest::SweepAllocations([] { return std::make_unique<CGeoCDT>(); },
                              [](CGeoCDT& m) { return m.Add_Vertex(1, 2); }, -1,
                              "CGeoCDT::Add_Vertex");
    v3dtest::SweepAllocations(
        SquareWithHole, [](CGeoCDT& m) { return m.Prepare(); }, 0, "CGeoCDT::Prepare");
    auto prepared = [] {
        auto m = SquareWithHole();
        EXPECT_EQ(m->Prepare(), 1);
        EXPECT_EQ(m->Split_Edge(), 1);
        return m;
    };
    v3dtest::SweepAllocations(
        prepared, [](CGeoCDT& m) { return m.Form_Delaunay_P(); }, 0, "CGeoCDT::Form_Delaunay_P");
    // Generate as a whole: the step that meets the refusal reports it, the later ones are not
    // run, and the answer is 0; with memory enough the same mesher meshes the region.
    const int savedCode = QV_ERROR_CODE;
    for (long k = 0;; ++k) {
        ASSERT_LT(k, 100000);
        auto m = SquareWithHole();
        QV_ERROR_CODE = 0;
        int answer;
        long refused;
        {
            v3dtest::AllocFailure fail(k);
            answer = m->Generate();
            refused = fail.Refused();
        }
        if (refused == 0) {
            EXPECT_EQ(answer, 1);
            EXPECT_GT(m->NumOfTriangels(), 0);
            break;
        }
        EXPECT_EQ(answer, 0) << "allocation " << k;
        EXPECT_EQ(QV_ERROR_CODE, 301) << "allocation " << k;
    }
    QV_ERROR_CODE = savedCode;
}

TEST(OutOfMemory, EarCuttingAndPolygonDelaunayReportAndAnswerZero)
{
    v3dtest::SweepAllocations(
        NotchedPolygon, [](CGeoPolygon& p) { return p.Triangulate_CutEar(); }, 0,
        "CGeoPolygon::Triangulate_CutEar");
    v3dtest::SweepAllocations(
        NotchedPolygon, [](CGeoPolygon& p) { return p.Triangulate_Delauney(); }, 0,
        "CGeoPolygon::Triangulate_Delauney");
    // A vertex without memory is reported; the polygon keeps the vertices it has.
    v3dtest::SweepAllocations(
        NotchedPolygon, [](CGeoPolygon& p) { return p.AddVertex(CGeoVertex(9.0, 9.0, 0.0)); }, 0,
        "CGeoPolygon::AddVertex");
}

TEST(OutOfMemory, PointInRegionReportsAndAnswersOutside)
{
    static CDomainEdge edges[4] = {};
    const float xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i) {
        edges[i].x = xs[i];
        edges[i].y = ys[i];
    }
    EXPECT_EQ(CPointInDomain().Point_In_Domain(4, edges, 5, 5, 1e-3f), 1);
    v3dtest::SweepAllocations(
        [] { return std::make_unique<CPointInDomain>(); },
        [](CPointInDomain& d) { return d.Point_In_Domain(4, edges, 5, 5, 1e-3f); }, 0,
        "CPointInDomain::Find_Cross_Points_H");
}
