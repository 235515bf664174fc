// The builder's environment: defaults, the scale and what follows from it, the stack, the
// transform, the tick block and the factory.
#include "tests/builder/BuilderTest.h"

#include <string>

namespace v3dtest {
namespace {

using Env = BuilderTest;

// The pen and text sizes are stored already multiplied by the scale, so these figures hold for
// scale 100 and change with it.
TEST_F(Env, NewBuilderHasTheScale100Defaults)
{
    CBase_SGT d; // constructed directly: the colour is still "7"
    EXPECT_FLOAT_EQ(d.m_fBiLiChi, 100);
    // The first pen is the base width times the scale, 0.65 * 100 = 65; the other two are 0.5 and
    // 0.35 of it, giving 32.5 and 22.75.
    EXPECT_FLOAT_EQ(d.m_fBaseBiKuan, 0.65f);
    EXPECT_FLOAT_EQ(d.m_fBiKuan[0], 65);
    EXPECT_FLOAT_EQ(d.m_fBiKuan[1], 32.5f);
    EXPECT_FLOAT_EQ(d.m_fBiKuan[2], 22.75f);
    EXPECT_FLOAT_EQ(d.m_fZiGao[0], 250);
    EXPECT_FLOAT_EQ(d.m_fZiGao[5], 1400);
    EXPECT_FLOAT_EQ(d.m_fZiKuan[5], 1000);
    EXPECT_FLOAT_EQ(d.m_fDimLineOffset, 100);
    EXPECT_FLOAT_EQ(d.m_fDimExtLen[1], 2000);
    EXPECT_FLOAT_EQ(d.m_fArrowLen, 250);
    EXPECT_STREQ(d.m_szCurColor, "7");
    EXPECT_STREQ(d.m_szCurLayer, "0");
    EXPECT_STREQ(d.m_szCurStyle, "STANDARD");
    EXPECT_STREQ(d.m_szCurLType, "BYLAYER");
    EXPECT_STREQ(d.m_szBiaoZhuColor, "4");
    for (float f : d.m_fBand) EXPECT_EQ(f, 0);
}

TEST_F(Env, ScaleAndBaseWidth)
{
    // The pen is moved off the origin first, so the zeros checked below show that SetBiLiChi also
    // sends it back to (0, 0).
    b->MoveTo(3, 4);
    b->SetBiLiChi(50);
    EXPECT_FLOAT_EQ(b->m_fBiKuan[0], 32.5f);
    EXPECT_FLOAT_EQ(b->m_fBiKuan[1], 16.25f);
    EXPECT_FLOAT_EQ(b->m_fBiKuan[2], 11.375f);
    EXPECT_FLOAT_EQ(b->m_fZiGao[0], 125);
    EXPECT_FLOAT_EQ(b->m_fZiGao[5], 700);
    EXPECT_FLOAT_EQ(b->m_fDimTickSize, 100);
    EXPECT_FLOAT_EQ(b->m_fDimExtLen[0], 1000);
    EXPECT_EQ(b->m_fPenX, 0);
    EXPECT_EQ(b->m_fPenY, 0);

    b->SetBiLiChi(100);
    // Entry 3 stands for a base width of 1.0. The setter stores it without touching m_fBiKuan, so
    // the first pen stays 0.65 * 100 = 65 until SetBiLiChi recomputes it as 1.0 * 100.
    b->SetBaseBiKuan(3);
    EXPECT_FLOAT_EQ(b->m_fBiKuan[0], 65); // not until the next scale
    b->SetBiLiChi(100);
    EXPECT_FLOAT_EQ(b->m_fBiKuan[0], 100);
    b->SetBaseBiKuan(6); // outside the table
    EXPECT_FLOAT_EQ(b->m_fBaseBiKuan, 1.0f);

    // The default environment has scale 1 but text heights as at scale 100: 250 here, where
    // SetBiLiChi(50) gave 125. The sizes therefore cannot be derived from m_fBiLiChi after this
    // call.
    b->Set_Default_ENV();
    EXPECT_FLOAT_EQ(b->m_fBiLiChi, 1);
    EXPECT_FLOAT_EQ(b->m_fZiGao[0], 250);
    EXPECT_FLOAT_EQ(b->m_fBiaoZhuTextHeight, 150);
}

TEST_F(Env, StringSettersKeepTheOldValueForLongNames)
{
    // These lengths straddle the limit: 98 characters are accepted, 99 are refused whole rather
    // than cut short.
    const std::string n98(98, 'L'), n99(99, 'M');
    b->SetCurLayer(n98.c_str());
    EXPECT_EQ(std::string(b->m_szCurLayer), n98);
    b->SetCurLayer(n99.c_str());
    EXPECT_EQ(std::string(b->m_szCurLayer), n98);
    b->SetCurColor(12);
    EXPECT_STREQ(b->m_szCurColor, "12");
    // A null name is tolerated and the style still reads STANDARD.
    b->SetCurStyle(nullptr);
    EXPECT_STREQ(b->m_szCurStyle, "STANDARD");
}

TEST_F(Env, StackRestoresTheScaleWithItsDerivedSizes)
{
    // Popping an empty stack answers 0, which is how a caller notices an unmatched pop.
    EXPECT_EQ(b->Pop_ENV(), 0);
    ASSERT_EQ(b->Push_ENV(), 1);
    b->SetBiLiChi(50);
    // The axis decimals do not follow from the scale, so restoring the scale alone would not bring
    // back the 2.
    b->m_nAxisDecimals[0] = 4;
    b->SetCurColor("1");
    b->m_fAngle = 30;
    ASSERT_EQ(b->Pop_ENV(), 1);
    EXPECT_FLOAT_EQ(b->m_fBiLiChi, 100);
    EXPECT_FLOAT_EQ(b->m_fDimExtLen[0], 2000);
    EXPECT_STREQ(b->m_szCurColor, "4");
    EXPECT_EQ(b->m_fAngle, 0);
    // The sizes that follow from the scale come back with it.
    EXPECT_FLOAT_EQ(b->m_fBiKuan[0], 65);
    EXPECT_FLOAT_EQ(b->m_fZiGao[0], 250);
    EXPECT_FLOAT_EQ(b->m_fZiKuan[0], 180);
    EXPECT_EQ(b->m_nAxisDecimals[0], 2);

    // Two pushes allow exactly two pops, so a pop also removes the snapshot it restores.
    EXPECT_EQ(b->Push_ENV(), 1);
    EXPECT_EQ(b->Push_ENV(), 1);
    EXPECT_EQ(b->Pop_ENV(), 1);
    EXPECT_EQ(b->Pop_ENV(), 1);
    EXPECT_EQ(b->Pop_ENV(), 0);
}

TEST_F(Env, SetEnvCopiesTheParentAndLeavesIt)
{
    std::unique_ptr<CBase_SGT> parent(NewMemDxf(nullptr));
    parent->SetBiLiChi(20);
    parent->SetCurLayer("0");
    parent->SetCurColor("2");
    parent->m_fOrgX = 5;
    ASSERT_EQ(parent->Push_ENV(), 1); // one snapshot of its own
    // A null parent counts as success and leaves the environment as it was, here with the
    // factory's colour 4.
    EXPECT_EQ(b->Set_ENV(nullptr), 1);
    EXPECT_STREQ(b->m_szCurColor, "4");
    EXPECT_EQ(b->Set_ENV(parent.get()), 1);
    EXPECT_STREQ(b->m_szCurColor, "2");
    EXPECT_EQ(b->m_fOrgX, 5);
    EXPECT_FLOAT_EQ(b->m_fBiLiChi, 20);
    // 0.65 * 20 = 13, so a copied scale never stands beside pen widths of the old scale 100.
    EXPECT_FLOAT_EQ(b->m_fBiKuan[0], 13); // the derived sizes agree with the copied scale
    // Only the current environment is taken over: the parent's stacked snapshot stays with the
    // parent, and the copying leaves none behind on this builder.
    EXPECT_EQ(b->m_lstEnv.GetCount(), 0);
    EXPECT_EQ(parent->m_lstEnv.GetCount(), 1);
    EXPECT_STREQ(parent->m_szCurColor, "2");

    // A parent whose snapshot cannot be had: nothing is copied and the answer is 0.
    std::unique_ptr<CBase_SGT> other(NewMemDxf(nullptr));
    // The colour differs from the 2 copied earlier, so a partial copy would show.
    other->SetCurColor("6");
    {
        // The inner block ends the simulated allocation failure before the checks that follow.
        v3dtest::AllocFailure fail;
        EXPECT_EQ(b->Set_ENV(other.get()), 0);
    }
    EXPECT_STREQ(b->m_szCurColor, "2");
}

// The point is scaled and turned about the origin, and the shift comes last. (1, 0) becomes (2,
// 0), then (0, 2) after 90 degrees, then (10, 22); (0, 1) goes through (-2, 0) to (8, 20).
TEST_F(Env, ConvertTurnsScalesAndShifts)
{
    b->m_fOrgX = 10;
    b->m_fOrgY = 20;
    b->m_fScale = 2;
    b->m_fAngle = 90;
    float x = 1, y = 0;
    b->Convert_XY(x, y);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(y, 22, 1e-4);
    x = 0, y = 1;
    b->Convert_XY(x, y);
    EXPECT_NEAR(x, 8, 1e-4);
    EXPECT_NEAR(y, 20, 1e-4);
}

TEST_F(Env, FactoryTablesAndTickBlock)
{
    EXPECT_STREQ(b->m_szCurColor, "4");
    bool hz = false;
    for (int i = 0; i < b->m_Num[DXF_TABLE_STYLE]; ++i)
        hz = hz || std::string(b->m_pStyle[i].m_Name) == "HZ";
    EXPECT_TRUE(hz);
    bool wq = false;
    for (int i = 0; i < b->m_Num[DXF_TABLE_DIMSTYLE]; ++i)
        wq = wq || std::string(b->m_pDimStyle[i].m_Name) == "WQ";
    EXPECT_TRUE(wq);
    std::vector<ACAD_BLOCK*> blocks = Blocks(*b);
    // The checks below index into the block and its vertices, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_STREQ(blocks[0]->Name, "ARCHITECTURE");
    ASSERT_EQ(blocks[0]->Entities.GetCount(), 1);
    auto* pl = static_cast<ACAD_POLYLINE*>(blocks[0]->Entities.GetHead());
    EXPECT_EQ(pl->m_Color, 4);
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*pl);
    ASSERT_EQ(v.size(), 2u);
    // The tick is a 45 degree stroke through the origin reaching 1 unit to either side, hence cos
    // 45 = 0.7071.
    EXPECT_NEAR(v[0]->x, -0.7071, 1e-4);
    EXPECT_NEAR(v[0]->y, -0.7071, 1e-4);
    EXPECT_NEAR(v[1]->x, 0.7071, 1e-4);
    EXPECT_FLOAT_EQ(v[1]->StartWidth, 0.5f);

    // A second block of an existing name is not added.
    EXPECT_EQ(b->Add_DimBlock("ARCHITECTURE", 1, 3, 0, 0, 0, 0, "0", "BYLAYER", "BYLAYER"), 1);
    // The repeated name was answered with 1 as well, so the return value does not tell whether a
    // block was added; the block count does.
    EXPECT_EQ(Blocks(*b).size(), 1u);

    // The annotation colour BYLAYER gives the block's polyline the colour BYLAYER.
    strcpy(b->m_szBiaoZhuColor, "BYLAYER");
    EXPECT_EQ(b->Add_DimBlock("T2", 1, 3, 0, 0, 0, 0, "0", "BYLAYER", "BYLAYER"), 1);
    auto* pl2 = static_cast<ACAD_POLYLINE*>(Blocks(*b).back()->Entities.GetHead());
    // 256 is the DXF colour number for BYLAYER.
    EXPECT_EQ(pl2->m_Color, 256);

    // The layer and line type must already be in the tables; an unknown one gives 0 and a message
    // box. T4 uses the existing layer 0 so that its line type is what fails.
    EXPECT_EQ(b->Add_DimBlock("T3", 1, 3, 0, 0, 0, 0, "NOLAYER", "BYLAYER", "BYLAYER"), 0);
    EXPECT_EQ(b->Add_DimBlock("T4", 1, 3, 0, 0, 0, 0, "0", "BYLAYER", "NOLTYPE"), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Layer Name Error !", "LType Name Error !"}));
}

TEST_F(Env, DefaultLineTypes)
{
    b->Add_Default_LineType();
    int found = 0;
    for (int i = 0; i < b->m_Num[DXF_TABLE_LTYPE]; ++i) {
        const ACAD_LTYPE& t = b->m_pLType[i];
        const std::string n = t.m_Name;
        if (n == "DOT") {
            ++found;
            EXPECT_FLOAT_EQ(t.m_PatternLength, 0.5f); // the sum of its dashes
        } else if (n == "DASHED" || n == "DASHDOT") {
            ++found;
            EXPECT_FLOAT_EQ(t.m_PatternLength, 1.0f);
        }
    }
    // One entry for each of the three names; a name entered twice would push the count past 3.
    EXPECT_EQ(found, 3);
}

} // namespace
} // namespace v3dtest
