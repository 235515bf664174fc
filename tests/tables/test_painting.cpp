// Painting of the grid at sample pixels: cell colours, the head gradient, the current-row
// marker, check images, grid lines; immediate repainting.
#include <climits>

#include "TablesTest.h"
#include "tests/platform/GdiCanvas.h"

using namespace v3dtest;

namespace {

class Painting : public TablesTest {};

TEST_F(Painting, CellColoursAndHeadGradient)
{
    TestGrid g;
    g.canEdit = [](int r, int c) { return r > 0 && c == 3 ? 1 : 0; };
    g.texts[{2, 1}] = "";
    Make(g, 10, 10, 220, 200);
    GdiImage img = Shot(g);
    EXPECT_EQ(img.At(120, 50), 0xDCE4E6u) << "a cell that is not editable";
    EXPECT_EQ(img.At(200, 50), 0xFFFFFFu) << "an editable cell";
    // column 1 of row 2: r = (1, 42, 60, 60), 18 pixels high: g = 15, one-pixel bands
    struct Band {
        int y;
        COLORREF c;
    } bands[] = {
        {59, RGB(210, 208, 200)}, {57, RGB(210, 208, 200)}, // the bottom 3 pixels: colour A
        {56, RGB(211, 209, 201)},                           // t = 1: A + 20 / 15
        {50, RGB(219, 217, 209)},                           // t = 7: A + 140 / 15
        {45, RGB(226, 224, 216)},                           // t = 12: A + 240 / 15
        {42, RGB(230, 228, 220)}, {44, RGB(230, 228, 220)}, // the top band: colour B
    };
    for (const Band& b : bands) EXPECT_EQ(img.At(40, b.y), b.c) << "y " << b.y;
    EXPECT_EQ(img.At(60, 100), 0x808080u) << "a grid line";
}

TEST_F(Painting, CurrentRowMarkerOnlyWithMoreThanOneRow)
{
    for (int rows : {1, 3}) {
        TestGrid g;
        g.rows = rows;
        Make(g, 10, 10, 220, 200);
        GdiImage img = Shot(g);
        // row 1, column 1: r = (1, 22, 60, 40), h = 9: the arrow from (46, 27)-(46, 33) to (55, 31)
        COLORREF inside = img.At(49, 30);
        if (rows > 1)
            EXPECT_EQ(inside, 0xB4B4B4u);
        else
            EXPECT_NE(inside, 0xB4B4B4u);
        g.DestroyWindow();
    }
}

TEST_F(Painting, NonEditableColourIsTheConstantEvenWhenChanged)
{
    TestGrid g;
    g.canEdit = [](int, int) { return 0; };
    Make(g, 10, 10, 220, 200);
    g.m_crHeadBk = 0x123456;
    GdiImage img = Shot(g);
    // column 1 is always 0xC0C0C0, which no longer equals m_crHeadBk: a plain fill
    EXPECT_EQ(img.At(40, 50), 0xC0C0C0u);
    EXPECT_EQ(img.At(120, 50), 0xDCE4E6u);
}

// A grid with image resources for its check cells.
class CheckGrid : public TestGrid {
public:
    std::function<int(int, int, int)> images;
};

TEST_F(Painting, CheckCellsShowTheirImages)
{
    RegisterSolidBitmap(601, RGB(0, 200, 0));
    RegisterSolidBitmap(602, RGB(200, 0, 0));
    TestGrid g;
    g.rows = 4;
    g.check = [](int, int c) { return c == 2; };
    // row 1: value 1 has image 602; row 2: value 1 has none (image of 0 and a red frame);
    // row 3: no image at all (the caption); row 4: an image file that does not exist
    g.checkImage = [](int r, int, int v) {
        if (r == 3) return 0;
        if (r == 4) return v ? -9 : 601;
        return v == 0 ? 601 : (r == 1 ? 602 : 0);
    };
    for (int r = 1; r <= 4; ++r) g.checkValues[{r, 2}] = 1;
    Make(g, 10, 10, 220, 200);
    GdiImage img = Shot(g);
    // the cell of row r spans y 20r .. 20r + 20; the image is copied to (left + 1, top + 1)
    EXPECT_EQ(img.At(65, 26), RGB(200, 0, 0)) << "the value's own image";
    EXPECT_EQ(img.At(65, 46), RGB(0, 200, 0)) << "the image of value 0";
    EXPECT_EQ(img.At(100, 43), RGB(255, 0, 0)) << "with a red frame";
    EXPECT_EQ(img.At(65, 86), RGB(0, 200, 0)) << "an image number without a file: value 0's";
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(601), 0);
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(602), 0);
}

TEST_F(Painting, ImageNumbersOutsideTheFileListDrawNothing)
{
    TestGrid g;
    g.m_arBmpFile.Add("/nonexistent/a.bmp");
    Make(g, 10, 10, 220, 200);
    CClientDC dc(&g);
    for (int n : {-1, -2, -100, INT_MIN}) g.CenterImage(&dc, 2, 2, (UINT)n);
    SUCCEED() << "no exception left painting";
}

TEST_F(Painting, ShiftedColumnsSkipTheirLastRowAndGetABottomLine)
{
    TestGrid g;
    g.rows = 3;
    g.shifted = {3};
    g.texts[{3, 3}] = "";
    Make(g, 10, 10, 220, 200);
    GdiImage img = Shot(g);
    CRect cr;
    g.GetClientRect(&cr);
    // column 3 is half a row lower: its line between rows 1 and 2 is at y 50, not 40
    EXPECT_EQ(img.At(180, 50), 0x808080u);
    EXPECT_NE(img.At(180, 40), 0x808080u);
    EXPECT_EQ(img.At(100, 40), 0x808080u);
    // row 3 of the shifted column is not painted: the white background of the window
    GdiCanvas canvas(220, 200);
    g.DrawGrib(CDC::FromHandle(canvas.dc));
    GdiImage lines;
    ASSERT_TRUE(PlatformGdiCapture(canvas.dc, &lines));
    EXPECT_EQ(lines.At(100, cr.bottom - 3), 0x808080u) << "a line 3 pixels above the bottom";
    EXPECT_EQ(lines.At(180, cr.bottom - 3), 0x808080u);
}

TEST_F(Painting, InCellButtonTurnsHotUnderTheMouse)
{
    TestGrid g;
    g.rows = 3;
    g.m_bButtonInCell = 1;
    g.button = [](int, int c) { return c == 2; };
    Make(g, 10, 10, 220, 200);
    // row 3, the last row: the button of column 2 spans x 128..138, y 62..79
    PlatformMouseMove(g.m_hWnd, 133, 70);
    EXPECT_EQ(g.m_bButtonHot, 1) << "the last row's button too";
    GdiImage img = Shot(g);
    EXPECT_EQ(img.At(130, 75), 0x64FFFFu);
    PlatformMouseMove(g.m_hWnd, 100, 70);
    EXPECT_EQ(g.m_bButtonHot, 0);
    host.notes.clear();
    PlatformClick(g.m_hWnd, 133, 70);
    auto n = host.Of(WM_TABLEWND_BUTTONCLICK);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].wParam, 0x00030002u);
}

} // namespace
