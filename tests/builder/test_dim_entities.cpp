// Dimension entities of the builder: the DIMENSION each operation writes (type, points after
// the transform, angle, text, style, scale, colour), its block, and the refusal of a missing
// style.
#include "tests/builder/BuilderTest.h"

#include <cmath>
#include <string>

namespace v3dtest {
namespace {

class DimEntity : public BuilderTest {
protected:
    std::vector<ACAD_DIMENSION*> Dims() { return All<ACAD_DIMENSION>(ACAD_DIMENSION_TYPE); }
    ACAD_DIMSTYLE* Style(const char* name)
    {
        for (int i = 0; i < b->m_Num[DXF_TABLE_DIMSTYLE]; ++i)
            if (std::string(b->m_pDimStyle[i].m_Name) == name) return &b->m_pDimStyle[i];
        return nullptr;
    }
};

TEST_F(DimEntity, AlignedDimensionThroughTheTransform)
{
    b->SetCurColor("1");
    b->m_fTextScale = 50;
    ACAD_DIMENSION* d = b->Draw_AlignedDim(0, 0, 1000, 0, 500, 300, nullptr, "WQ");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Type, 1);
    EXPECT_STREQ(d->DimStyle, "WQ");
    EXPECT_STREQ(d->Text, "1000"); // DIMDEC 0
    EXPECT_FLOAT_EQ(d->x10, 500);
    EXPECT_FLOAT_EQ(d->y10, 300);
    EXPECT_FLOAT_EQ(d->x11, 500);
    EXPECT_FLOAT_EQ(d->y11, 300);
    EXPECT_FLOAT_EQ(d->x13, 0);
    EXPECT_FLOAT_EQ(d->x14, 1000);
    EXPECT_FLOAT_EQ(d->Angle, 0);
    EXPECT_FLOAT_EQ(d->SizeScale, b->m_fBiLiChi);
    EXPECT_STREQ(d->TextPos, "TC");
    EXPECT_EQ(d->m_Color, 4); // the annotation colour, which stays current
    EXPECT_STREQ(b->m_szCurColor, "4");
    EXPECT_FLOAT_EQ(Style("WQ")->DIMSCALE, 50);
    // Its block: the style's tick block at both ends of the dimension line through P3.
    ASSERT_EQ(Blocks(*b).size(), 2u);
    ACAD_BLOCK* blk = Blocks(*b)[1];
    EXPECT_STREQ(blk->Name, d->BlockName);
    std::vector<ACAD_ENTITY*> p;
    for (POSITION pos = blk->Entities.GetHeadPosition(); pos != nullptr;)
        p.push_back(static_cast<ACAD_ENTITY*>(blk->Entities.GetNext(pos)));
    ASSERT_EQ(p.size(), 6u);
    auto* dimLine = static_cast<ACAD_LINE*>(p[2]);
    EXPECT_FLOAT_EQ(dimLine->y1, 300);
    EXPECT_FLOAT_EQ(dimLine->x2, 1000);
    ASSERT_EQ(p[4]->GetType(), ACAD_INSERT_TYPE);
    EXPECT_STREQ(static_cast<ACAD_INSERT*>(p[4])->BlockName, "ARCHITECTURE");

    // Turned by 90 degrees, scaled by 2 and moved to (100, 200); a given text is kept.
    b->m_fOrgX = 100, b->m_fOrgY = 200, b->m_fAngle = 90, b->m_fScale = 2;
    d = b->Draw_AlignedDim(0, 0, 1000, 0, 500, 300, "L=1m", "WQ");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->Text, "L=1m");
    EXPECT_NEAR(d->Angle, 90, 1e-3);
    EXPECT_NEAR(d->x13, 100, 1e-2);
    EXPECT_NEAR(d->y13, 200, 1e-2);
    EXPECT_NEAR(d->x14, 100, 1e-2);
    EXPECT_NEAR(d->y14, 2200, 1e-2);
    EXPECT_NEAR(d->x10, -500, 1e-2);
    EXPECT_NEAR(d->y10, 1200, 1e-2);
    EXPECT_EQ(d->z10, 0);
}

TEST_F(DimEntity, RotatedDimensionFromTwoPointsAndByAngle)
{
    Style("WQ")->DIMDEC = 2;
    b->Draw_Dim_Points_zhuxd(100, 100, 400, 500, "WQ", nullptr, 0, 0);
    std::vector<ACAD_DIMENSION*> ds = Dims();
    ASSERT_EQ(ds.size(), 1u);
    ACAD_DIMENSION* d = ds[0];
    EXPECT_EQ(d->Type, 0);
    EXPECT_STREQ(d->Text, "500.00");
    // Both origins are the caller's points; the dimension line and the text point lie on P1.
    EXPECT_FLOAT_EQ(d->x13, 100);
    EXPECT_FLOAT_EQ(d->y13, 100);
    EXPECT_FLOAT_EQ(d->x14, 400);
    EXPECT_FLOAT_EQ(d->y14, 500);
    EXPECT_FLOAT_EQ(d->x10, 100);
    EXPECT_FLOAT_EQ(d->y11, 100);
    EXPECT_NEAR(d->Angle, 53.1301f, 1e-3);
    EXPECT_EQ(Blocks(*b).size(), 2u);

    // By length and angle: the second point is (x + L cos a, y + L sin a).
    struct Case {
        float angle, x14, y14;
    } cases[] = {{0, 1100, 0},
                 {90, 100, 1000},
                 {30, 100 + 866.0254f, 500},
                 {180, -900, 0},
                 {-90, 100, -1000}};
    for (const Case& c : cases) {
        b->Draw_Dim_Polar_zhuxd(100, 0, 1000, "WQ", nullptr, c.angle, 0, 0);
        ds = Dims();
        ASSERT_FALSE(ds.empty());
        EXPECT_NEAR(ds.back()->x14, c.x14, 1e-2) << c.angle;
        EXPECT_NEAR(ds.back()->y14, c.y14, 1e-2) << c.angle;
        EXPECT_STREQ(ds.back()->Text, "1000.00") << c.angle;
        EXPECT_TRUE(std::isfinite(ds.back()->Angle));
    }
    EXPECT_EQ(Dims().size(), 6u);
}

TEST_F(DimEntity, ChainsForwardAndBackward)
{
    const float xs[4] = {0, 1000, 1500, 3000}, ys[4] = {0, 0, 0, 0};
    b->Draw_Dim_Points_zhuxd(4, xs, ys, "WQ", 0, 0, 0);
    b->Draw_Dim_Points_zhuxd(4, xs, ys, "WQ", 1, 0, 0);
    std::vector<ACAD_DIMENSION*> ds = Dims();
    ASSERT_EQ(ds.size(), 6u);
    const char* texts[3] = {"1000", "500", "1500"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(ds[i]->Text, texts[i]);
        EXPECT_FLOAT_EQ(ds[i]->x13, xs[i]);
        EXPECT_FLOAT_EQ(ds[i]->Angle, 0);
        EXPECT_STREQ(ds[3 + i]->Text, texts[i]);
        EXPECT_FLOAT_EQ(ds[3 + i]->x13, xs[i + 1]);
        EXPECT_NEAR(ds[3 + i]->Angle, 180, 1e-3);
    }
    // Every dimension has a block of its own.
    EXPECT_EQ(Blocks(*b).size(), 7u);
}

TEST_F(DimEntity, MissingStyleIsReportedAndWritesNothing)
{
    EXPECT_EQ(b->Draw_AlignedDim(0, 0, 1000, 0, 500, 300, nullptr, "NONE"), nullptr);
    EXPECT_NE(Notes().find("没有找到尺寸样式NONE!"), std::string::npos);
    tell_error(-8899, "");
    b->Draw_Dim_Points_zhuxd(0, 0, 1000, 0, "NOSTYLE", nullptr, 0, 0);
    EXPECT_NE(Notes().find("没有找到尺寸样式NOSTYLE!"), std::string::npos);
    EXPECT_TRUE(Dims().empty());
    EXPECT_EQ(Blocks(*b).size(), 1u);
    // Points that are not finite are refused too.
    b->Draw_Dim_Points_zhuxd(0, 0, NAN, 0, "WQ", nullptr, 0, 0);
    b->Draw_Dim_Polar_zhuxd(0, 0, INFINITY, "WQ", nullptr, 30, 0, 0);
    EXPECT_TRUE(Dims().empty());
}

} // namespace
} // namespace v3dtest
