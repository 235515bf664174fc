// The 3D pen-style builder: its transform, writers, pen and environment stack.
#include "tests/builder/BuilderTest.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace v3dtest {
namespace {

class Pen3D : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        d.reset(NewMem3DDxf());
        ASSERT_NE(d, nullptr);
    }
    // Swaps x and z, scale 2, origin (1, 2, 3).
    void SwapXZ()
    {
        const float m[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
        memcpy(d->m_fMatrix, m, sizeof m);
        d->m_fScale = 2;
        d->m_fOrgX = 1;
        d->m_fOrgY = 2;
        d->m_fOrgZ = 3;
    }
    std::unique_ptr<CDXF_3D> d;
};

TEST_F(Pen3D, TransformAndWriters)
{
    SwapXZ();
    float x = 1, y = 0, z = 0;
    d->Convert_XY(x, y, z);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FLOAT_EQ(z, 5);
    d->Draw_Circle(1, 0, 0, 3, 1);
    d->m_fAngle = 30;
    d->Draw_Text(0, 0, 0, 1, 180, "A");
    std::vector<ACAD_ENTITY*> es = Entities(*d);
    ASSERT_EQ(es.size(), 2u);
    auto* c = static_cast<ACAD_CIRCLE*>(es[0]);
    EXPECT_FLOAT_EQ(c->R, 6);
    EXPECT_FLOAT_EQ(c->z, 5);
    auto* t = static_cast<ACAD_TEXT*>(es[1]);
    EXPECT_FLOAT_EQ(t->Angle, 210); // no upright turning in 3D
    EXPECT_FLOAT_EQ(t->z, 3);
}

// Solids and 3D faces: every corner through the transform, in the current layer and colour.
TEST_F(Pen3D, FourCornerRecordsPassEveryCornerThroughTheTransform)
{
    SwapXZ(); // (a, b, c) becomes (2c + 1, 2b + 2, 2a + 3)
    d->SetCurColor(5);
    d->Draw_Solid(1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1);
    d->Draw_3DFace(1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1);
    std::vector<ACAD_ENTITY*> es = Entities(*d);
    ASSERT_EQ(es.size(), 2u);
    ASSERT_EQ(es[0]->GetType(), ACAD_SOLID_TYPE);
    ASSERT_EQ(es[1]->GetType(), ACAD_3DFACE_TYPE);
    const float want[12] = {1, 2, 5, 1, 4, 3, 3, 2, 3, 3, 4, 5};
    auto corners = [](auto* e) {
        return std::vector<float>{e->x1, e->y1, e->z1, e->x2, e->y2, e->z2,
                                  e->x3, e->y3, e->z3, e->x4, e->y4, e->z4};
    };
    EXPECT_EQ(corners(static_cast<ACAD_SOLID*>(es[0])), std::vector<float>(want, want + 12));
    EXPECT_EQ(corners(static_cast<ACAD_3DFACE*>(es[1])), std::vector<float>(want, want + 12));
    for (ACAD_ENTITY* e : es) {
        EXPECT_STREQ(e->m_Layer, "0");
        EXPECT_EQ(e->m_Color, 5);
    }
}

TEST_F(Pen3D, PenArraysAndArcs)
{
    d->LineTo(10, 0, 0);
    EXPECT_EQ(d->m_fPenX, 10);
    d->PlineTo_Relative(0, 0, 5, 1, 1);
    EXPECT_EQ(d->m_fPenZ, 5);
    float xs[2] = {0, 1}, ys[2] = {0, 0}, zs[2] = {0, 1}, w[2] = {1, 1}, bu[2] = {0, 0};
    d->m_fScale = 3;
    d->Draw_Pline(2, xs, ys, zs, bu, 0, w, w, 1);
    EXPECT_FLOAT_EQ(zs[1], 3);
    EXPECT_FLOAT_EQ(w[0], 3);
    d->m_fScale = 1;
    d->Draw_PArc(0, 0, 7, 10, 270, 90, 1, 1); // start above the end: 180 degrees
    std::vector<ACAD_ENTITY*> es = Entities(*d);
    ASSERT_EQ(es.size(), 4u);
    auto* arc = static_cast<ACAD_POLYLINE*>(es[3]);
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*arc);
    EXPECT_NEAR(v[0]->Bulge, -1, 1e-4);
    EXPECT_FLOAT_EQ(v[0]->z, 7);
    const float lx[3] = {0, 1, 2}, ly[3] = {0, 0, 0}, lz[3] = {0, 0, 0};
    d->Draw_Lines(3, lx, ly, lz);
    EXPECT_EQ(Entities(*d).size(), 6u);
}

TEST_F(Pen3D, StackAndFactory)
{
    EXPECT_EQ(d->Pop_ENV(), 0);
    ASSERT_EQ(d->Push_ENV(), 1);
    SwapXZ();
    d->SetCurColor(3);
    ASSERT_EQ(d->Pop_ENV(), 1);
    EXPECT_EQ(d->m_fMatrix[0], 1);
    EXPECT_EQ(d->m_fMatrix[2], 0);
    EXPECT_STREQ(d->m_szCurColor, "7");
    EXPECT_EQ(d->m_fScale, 1);

    bool hz = false;
    for (int i = 0; i < d->m_Num[DXF_TABLE_STYLE]; ++i)
        hz = hz || std::string(d->m_pStyle[i].m_Name) == "HZ";
    EXPECT_TRUE(hz);
    EXPECT_EQ(d->m_Num[DXF_TABLE_DIMSTYLE] > 0 && std::string(d->m_pDimStyle[0].m_Name) == "WQ",
              false);
    EXPECT_TRUE(Blocks(*d).empty());
    d->Add_Default_LineType();
    int dot = 0;
    for (int i = 0; i < d->m_Num[DXF_TABLE_LTYPE]; ++i)
        if (std::string(d->m_pLType[i].m_Name) == "DOT") {
            ++dot;
            EXPECT_FLOAT_EQ(d->m_pLType[i].m_PatternLength, 0.5f);
        }
    EXPECT_EQ(dot, 1);
    // Snapshots left on the stack are freed with the builder (checked under the sanitizers).
    d->Push_ENV();
}

// Every member of the environment comes back from the stack as it was pushed, none taking
// another's value, and nested environments come back in turn.
TEST_F(Pen3D, PopRestoresEveryEnvironmentMember)
{
    float CDXF_3D::*const floats[] = {
        &CDXF_3D::m_fTextScale, &CDXF_3D::m_fWidthScale, &CDXF_3D::m_fOrgX,  &CDXF_3D::m_fOrgY,
        &CDXF_3D::m_fOrgZ,      &CDXF_3D::m_fScale,      &CDXF_3D::m_fAngle, &CDXF_3D::m_fPenX,
        &CDXF_3D::m_fPenY,      &CDXF_3D::m_fPenZ};
    char(CDXF_3D::*const names[])[100] = {&CDXF_3D::m_szCurColor, &CDXF_3D::m_szCurLayer,
                                          &CDXF_3D::m_szCurStyle, &CDXF_3D::m_szCurLType};
    // Environment k: float member i is 100 k + i, matrix entry j is 10 k + j, name i is "k:i".
    auto set = [&](int k) {
        for (size_t i = 0; i < std::size(floats); ++i) (*d).*floats[i] = 100.0f * k + i;
        for (int j = 0; j < 9; ++j) d->m_fMatrix[j] = 10.0f * k + j;
        for (size_t i = 0; i < std::size(names); ++i) snprintf((*d).*names[i], 100, "%d:%zu", k, i);
    };
    auto expect = [&](int k) {
        SCOPED_TRACE("environment " + std::to_string(k));
        for (size_t i = 0; i < std::size(floats); ++i)
            EXPECT_EQ((*d).*floats[i], 100.0f * k + i) << "member " << i;
        for (int j = 0; j < 9; ++j) EXPECT_EQ(d->m_fMatrix[j], 10.0f * k + j) << "matrix " << j;
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(std::string((*d).*names[i]), std::to_string(k) + ":" + std::to_string(i));
    };
    set(1);
    ASSERT_EQ(d->Push_ENV(), 1);
    set(2);
    ASSERT_EQ(d->Push_ENV(), 1);
    set(3);
    ASSERT_EQ(d->Pop_ENV(), 1);
    expect(2);
    ASSERT_EQ(d->Pop_ENV(), 1);
    expect(1);
    EXPECT_EQ(d->Pop_ENV(), 0);
    expect(1);
}

} // namespace
} // namespace v3dtest
