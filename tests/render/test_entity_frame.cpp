// The entity drawing frame: colour rules against the target, pen styles, the point transform,
// grip marks and the drawing-platform settings.
#include <cstddef>
#include <cstring>

#include "RenderTest.h"

using namespace v3dtest;

namespace {

// Fixture and tests for how an entity is drawn: which colour and pen it gets, how its points are
// transformed, where grip marks appear and which platform settings apply. The fixture builds a
// drawing with three layers and one line attached to it, so BYLAYER colours resolve through the
// line's layer name. GetColor takes no device argument, so the tests first put the target in the
// global G_SafeDC and set the global print-colour switch, then ask for the colour. The drawing
// tests read the recorded GDI calls back from the device's log.
class FrameTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The tables have to exist before the loop below writes m_pLayer[0] to m_pLayer[2], so a
        // failure here ends the setup.
        ASSERT_EQ(doc.AllocTables(1, 3, 1, 1), 1);
        const struct {
            const char* name;
            int color;
        } layers[3] = {{"0", 7}, {"RED", 1}, {"BLUE", 5}};
        for (int i = 0; i < 3; ++i) {
            std::strcpy(doc.m_pLayer[i].m_Name, layers[i].name);
            doc.m_pLayer[i].m_Color = layers[i].color;
        }
        line.m_pDXF = &doc;
        std::strcpy(line.m_Layer, "RED");
        SetDXFPrintColor(0);
    }
    void TearDown() override
    {
        // The switch is global and some tests leave it at 1, so it is put back for whatever runs
        // next.
        SetDXFPrintColor(0);
        RenderTest::TearDown();
    }
    DXF doc;
    ACAD_LINE line;
};

} // namespace

TEST_F(FrameTest, ColoursAgainstTheBackgroundAndThePrintRule)
{
    MemoryTarget white(10, 10);
    white.dc.SetBkColor(RGB(255, 255, 255));
    MemoryTarget black(10, 10);
    black.dc.SetBkColor(RGB(0, 0, 0));
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());

    // The colour argument carries its kind in its value: 0, 1 and 7 are palette numbers, 256 and
    // -1 mean BYLAYER, and other negative values are a negated RGB value. RGB(10, 20, 30) is 10 +
    // 20 * 256 + 30 * 65536 = 1971210, so it is passed as -1971210.
    const struct {
        CDC* target;
        int color;
        const char* layer;
        int printColors;
        DWORD expected;
    } cases[] = {
        {&white.dc, 1, "0", 0, RGB(255, 0, 0)},
        {&white.dc, 7, "0", 0, RGB(0, 0, 0)},       // white on white is drawn black
        {&black.dc, 7, "0", 0, RGB(255, 255, 255)}, // white on black stays white
        {&black.dc, 0, "0", 0, RGB(255, 255, 255)}, // palette black on black: white
        {&white.dc, 256, "RED", 0, RGB(255, 0, 0)}, // BYLAYER
        {&white.dc, -1, "BLUE", 0, RGB(0, 0, 255)},
        {&white.dc, -int(RGB(255, 255, 255)), "0", 0, RGB(0, 0, 0)}, // direct colour: inverted
        {&white.dc, -int(RGB(10, 20, 30)), "0", 0, RGB(10, 20, 30)},
        {&meta, 1, "0", 0, RGB(0, 0, 0)}, // metafiles are black unless print colours are on
        {&meta, 1, "0", 1, RGB(255, 0, 0)},
        {&meta, 7, "0", 1, RGB(255, 255, 255)}, // no background rule in a metafile
        // A BYLAYER colour on a missing layer is drawn as colour 7 under the background rule.
        {&white.dc, 256, "GONE", 0, RGB(0, 0, 0)},
        {&black.dc, -1, "GONE", 0, RGB(255, 255, 255)},
        {&meta, 256, "GONE", 1, RGB(255, 255, 255)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++);
        // Target, switch and layer must all be set before GetColor, because the previous case's
        // values are still in place.
        G_SafeDC.m_pDC = c.target;
        SetDXFPrintColor(c.printColors);
        std::strcpy(line.m_Layer, c.layer);
        EXPECT_EQ(line.GetColor(c.color), c.expected);
    }
    ::DeleteMetaFile(meta.Close());
}

TEST_F(FrameTest, ColoursWithoutDeviceRules)
{
    MemoryTarget white(10, 10);
    G_SafeDC.m_pDC = &white.dc;
    std::strcpy(line.m_Layer, "0");
    // The target is white, yet colour 7 stays white: GetColorNew does not apply the background
    // rule that makes GetColor answer black.
    EXPECT_EQ(line.GetColorNew(7), RGB(255, 255, 255));
    EXPECT_EQ(line.GetColorNew(256), RGB(255, 255, 255));
    EXPECT_EQ(line.GetColorNew(-int(RGB(1, 2, 3))), RGB(1, 2, 3));
    // The model's missing-layer value stays for the OpenGL draws.
    std::strcpy(line.m_Layer, "GONE");
    // GetColor treats the same missing layer as colour 7, so the two methods differ here on
    // purpose of the test.
    EXPECT_EQ(line.GetColorNew(-1), DWORD(0xFFFE7960));
    // Without a target only the palette rules apply.
    G_SafeDC.m_pDC = nullptr;
    std::strcpy(line.m_Layer, "0");
    EXPECT_EQ(line.GetColor(7), RGB(255, 255, 255));
}

TEST_F(FrameTest, PenStyleOfSelectedEntities)
{
    EXPECT_EQ(line.GetPenStyle(), PS_SOLID);
    line.m_bSelected = 1;
    EXPECT_EQ(line.GetPenStyle(), PS_DOT);
}

TEST_F(FrameTest, TransOneAppliesRotationThenScaleThenShift)
{
    // Matrices are stored row by row: this one takes (x, y) to (-y, x), a quarter turn
    // counterclockwise.
    float quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    float stretch[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
    float shift[3] = {10, 20, 30};
    float x = 1, y = 0, z = 0;
    // The point (1, 0, 0) turns to (0, 1, 0), and doubling x leaves it there. Scaling first would
    // give (0, 2, 0), so y = 1 proves the order.
    EXPECT_EQ(line.TransOne(x, y, z, quarter, nullptr, stretch), 1);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_FLOAT_EQ(z, 0);
    EXPECT_EQ(line.TransOne(x, y, z, nullptr, shift, nullptr), 1);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 21);
    EXPECT_FLOAT_EQ(z, 30);
    // From (10, 21, 30) the turn gives (-21, 10, 30), the scale (-42, 10, 30) and the shift (-32,
    // 30, 60).
    EXPECT_EQ(line.TransOne(x, y, z, quarter, shift, stretch), 1);
    EXPECT_FLOAT_EQ(x, -42 + 10);
    EXPECT_FLOAT_EQ(y, 10 + 20);
    EXPECT_FLOAT_EQ(z, 60);
    EXPECT_EQ(line.TransOne(x, y, z, nullptr, nullptr, nullptr), 1);
    EXPECT_FLOAT_EQ(x, -32);
}

TEST_F(FrameTest, GripMarksWithinTheDeviceArea)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    // Drops earlier records of the screen device so that the count below covers these four calls
    // alone.
    PlatformGdiClearLog(screen.m_hDC);
    // The screen of 800 x 600: its border is inside, beyond it nothing.
    DrawJiaDian(&screen, CPoint(800, 600));
    DrawJiaDian(&screen, CPoint(0, 0));
    DrawJiaDian(&screen, CPoint(801, 0));
    DrawJiaDian(&screen, CPoint(-1, 5));
    std::vector<GdiRecord> marks = Only(Log(screen), GdiOp::Rectangle);
    ASSERT_EQ(marks.size(), 2u);
    // A mark reaches 3 pixels to each side of its point: 800 - 3 = 797 and 600 + 3 = 603. Only the
    // point itself is tested against the area, so the mark may stick out past it.
    EXPECT_EQ(marks[0].args, (std::vector<int>{797, 597, 803, 603}));
    EXPECT_EQ(marks[0].pen.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(marks[0].pen.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(marks[1].args, (std::vector<int>{-3, -3, 3, 3}));
    ::ReleaseDC(nullptr, screen.Detach());

    // A picture larger than the screen gets its grips everywhere on it, also past 2000.
    MemoryTarget big(3000, 2500);
    // Remembered before drawing, to compare with the pen selected afterwards.
    const HGDIOBJ pen = ::GetCurrentObject(big.dc.m_hDC, OBJ_PEN);
    DrawJiaDian(&big.dc, CPoint(2500, 2400));
    DrawJiaDian(&big.dc, CPoint(3001, 10));
    marks = Only(Log(big.dc), GdiOp::Rectangle);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].args, (std::vector<int>{2497, 2397, 2503, 2403}));
    // This pixel lies on the mark's left edge, so it shows the outline pen's colour.
    EXPECT_EQ(big.dc.GetPixel(2497, 2400), RGB(0, 0, 255));
    // The previous pen is back.
    EXPECT_EQ(::GetCurrentObject(big.dc.m_hDC, OBJ_PEN), pen);
}

TEST_F(FrameTest, GripMarksArePrintedAndRecordedInBlack)
{
    SetDXFPrintColor(1); // plays no part for grips
    // The point (900, 1300) used below fits this page but not the 800 x 600 screen, so the mark
    // appears only if the limit comes from the printer.
    PlatformSetPrinterPage(1000, 1400, 120);
    CDC printer;
    ASSERT_TRUE(printer.CreateDC("WINSPOOL", "Printer", nullptr, nullptr));
    printer.StartDoc("grips");
    printer.StartPage();
    DrawJiaDian(&printer, CPoint(900, 1300));
    std::vector<GdiRecord> marks = Only(Log(printer), GdiOp::Rectangle);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].pen.lopnColor, RGB(0, 0, 0));
    printer.EndPage();
    printer.EndDoc();
    printer.DeleteDC();
    PlatformSetPrinterPage(2480, 3508, 300);

    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    // A metafile sets no limit to the area: even a point with a negative coordinate is recorded.
    DrawJiaDian(&meta, CPoint(20000, -20000));
    marks = Only(Log(meta), GdiOp::Rectangle);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].pen.lopnColor, RGB(0, 0, 0));
    ::DeleteMetaFile(meta.Close());
}

TEST_F(FrameTest, PlatformSettingsDefaultsAndLayout)
{
    const CWQCADPlatOption o;
    // Values in declaration order. Entry 2 is a placeholder, since that field is a float and is
    // checked separately as 0.2.
    const int expected[17] = {1, 10, 0, 5, 2, 0, 0, 0, 1, 0, 1, 1, 0, 0, 8, 2, 30};
    // Walks the fields as an int array, which relies on them lying next to each other without
    // padding; the offset checks below guard the positions of the third and the last.
    const int* fields = &o.m_bQuadTreeHitTest;
    for (int i = 0; i < 17; ++i)
        if (i != 2) {
            EXPECT_EQ(fields[i], expected[i]) << "field " << i + 1;
        }
    EXPECT_FLOAT_EQ(o.m_fQuadTreeRatio, 0.2f);
    // Seventeen 32-bit fields in order after the table of virtual operations.
    EXPECT_EQ(reinterpret_cast<const char*>(&o.m_nCullMargin) -
                  reinterpret_cast<const char*>(&o.m_bQuadTreeHitTest),
              16 * 4);
    EXPECT_EQ(reinterpret_cast<const char*>(&o.m_fQuadTreeRatio) -
                  reinterpret_cast<const char*>(&o.m_bQuadTreeHitTest),
              2 * 4);
    // The global settings object is checked too, as it is a separate object from the local one
    // above.
    EXPECT_EQ(G_cCADPlatOption.m_nCullMargin, 30);
    EXPECT_EQ(G_cCADPlatOption.m_nQuadTreeDepth, 10);
}
