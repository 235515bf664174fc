// Painting of the grid: frame, grid lines, cells and the immediate repainting of cells.
#include <algorithm>
#include <cstdlib>

#include "tables/DibImage.h"
#include "tables/TableWnd.h"
#include "tables/TabEdit.h"
#include "tables/TextExt.h"

void CTableWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawTable(&dc);
}

// The order decides what lies on top: grid lines first, then cells and title, and last the margin
// and frame, which cover whatever ran to the edge.
void CTableWnd::DrawTable(CDC* dc)
{
    CPen dark(PS_SOLID, 1, 0x505050), grey(PS_SOLID, 1, 0x808080), black(PS_SOLID, 1, (COLORREF)0),
        white(PS_SOLID, 1, 0xFFFFFF);
    CPen* oldPen = dc->SelectObject(&dark);
    DrawGrib(dc);
    DrawContent(dc);
    DrawTitle(dc);
    CRect rc;
    GetClientRect(&rc);
    // The client rectangle excludes its right and bottom edges, so without this step the frame's
    // last lines would fall outside the window.
    rc.right -= 1;
    rc.bottom -= 1;
    CRgn round, outer, margin;
    round.CreateRoundRectRgn(rc.left - 5, rc.top + 3, rc.right - 3, rc.bottom - 2, 5, 5);
    outer.CreateRectRgn(rc.left, rc.top - 10, rc.right + 10, rc.bottom + 10);
    margin.CreateRectRgnIndirect(&rc);
    // The XOR leaves the strip between the client edge and the rounded rectangle. The rounded
    // shape starts 5 pixels left of the window, so its left corners are out of sight and the right
    // ones show. CombineRgn needs an existing target region, which is why margin is created
    // beforehand.
    int kind = margin.CombineRgn(&outer, &round, RGN_XOR);
    if (kind != ERROR && kind != NULLREGION) {
        CBrush light;
        light.CreateSolidBrush(::GetSysColor(COLOR_3DLIGHT));
        dc->FillRgn(&margin, &light);
    }
    // Each LineTo goes on from the last point, so the order of the corners matters: dark runs
    // along the top and left, then white along the bottom and right, which makes the grid look
    // sunken.
    dc->SelectObject(&dark);
    dc->MoveTo(rc.right, rc.top);
    dc->LineTo(rc.left, rc.top);
    dc->LineTo(rc.left, rc.bottom);
    dc->SelectObject(&white);
    dc->LineTo(rc.right, rc.bottom);
    dc->LineTo(rc.right, rc.top);
    dc->SelectObject(oldPen);
}

void CTableWnd::DrawGrib(CDC* dc)
{
    CRect rc;
    GetClientRect(&rc);
    CPen grey(PS_SOLID, 1, 0x808080);
    CPen* oldPen = dc->SelectObject(&grey);
    const int step = RowHeight();
    // The lines mark the right edges of the columns and move with the horizontal scroll: an offset
    // of -20 with widths 50 and 80 puts them at 30 and 110.
    int x = m_nHOffset;
    for (int c = 1; c <= GetLieNum(); ++c) {
        x += LieWidth(c);
        dc->MoveTo(x, rc.top);
        dc->LineTo(x, rc.bottom);
    }
    // Without shifted columns one line can span the whole width. Otherwise each column needs its
    // own segments, because its rows may sit half a row lower.
    if (m_arShiftLie.GetSize() == 0) {
        for (int y = m_nTitleHeight; y <= rc.bottom; y += step) {
            dc->MoveTo(0, y);
            dc->LineTo(rc.right, y);
        }
    } else {
        x = m_nHOffset;
        for (int c = 1; c <= GetLieNum(); ++c) {
            int w = LieWidth(c);
            dc->MoveTo(x, m_nTitleHeight);
            dc->LineTo(x + w, m_nTitleHeight);
            dc->MoveTo(x, rc.bottom - 3);
            dc->LineTo(x + w, rc.bottom - 3);
            // Starting half a row higher puts the lines of a shifted column midway between its
            // neighbours' lines. With a title and rows of 20 they fall at 10, 30, 50, and
            // GetHangLieRect places that column's first cell at 30.
            int y = m_nTitleHeight - (IsLieShifted(c) ? m_nHangHeight / 2 : 0);
            for (; y <= rc.bottom; y += step) {
                dc->MoveTo(x, y);
                dc->LineTo(x + w, y);
            }
            x += w;
        }
    }
    dc->SelectObject(oldPen);
}

void CTableWnd::DrawContent(CDC* dc)
{
    // Rows above the scroll position and below the client area are never painted, so only
    // the rows that can show are asked for their texts: a paint costs the same whatever the
    // row count.
    for (int r = std::max(1, m_nVScrollPos + 1); r <= m_nHangNum; ++r) {
        if (!VisibleHang(r)) break;
        for (int c = 1; c <= GetLieNum(); ++c) DrawACell(dc, r, c, GetHangLieString(r, c));
    }
}

void CTableWnd::DrawSelectTag(CDC* dc, int row, int col)
{
    RECT r;
    GetHangLieRect(row, col, r);
    CPen red(PS_SOLID, 3, 0x0000FF);
    CPen* old = dc->SelectObject(&red);
    // Polyline does not close the figure, so the fifth point repeats the first. The inset of 2
    // keeps the 3 pixel pen within the cell.
    POINT pts[5] = {{r.left + 2, r.top + 2},
                    {r.right - 2, r.top + 2},
                    {r.right - 2, r.bottom - 2},
                    {r.left + 2, r.bottom - 2},
                    {r.left + 2, r.top + 2}};
    dc->Polyline(pts, 5);
    dc->SelectObject(old);
}

void CTableWnd::HeadGradient(CDC* dc, const RECT& r)
{
    const int h = r.bottom - r.top;
    const int aR = 210, aG = 208, aB = 200, bR = 230, bG = 228, bB = 220;
    // The lowest sixth is one flat band and the rest is stacked upwards, getting lighter. For h =
    // 24, g is 20 and step is 1: the red part runs from 211 just above the flat band to 229 near
    // the top, and the closing band covers the top 4 rows with 230. A height too small for a
    // gradient gives g = 0, and the loop with its division by g is not entered.
    const int g = 5 * h / 6;
    const int step = std::max(g / 64, 1);
    auto band = [&](int top, int height, COLORREF colour) {
        CRect b(r.left, top, r.right, top + height);
        dc->FillSolidRect(&b, colour);
    };
    band(r.top + g, h - g, RGB(aR, aG, aB));
    int k = g;
    while (k > step) {
        k -= step;
        int t = g - k;
        band(r.top + k, step,
             RGB(aR + (bR - aR) * t / g, aG + (bG - aG) * t / g, aB + (bB - aB) * t / g));
    }
    band(r.top + k - 1, h - g, RGB(bR, bG, bB));
}

CRect CTableWnd::InCellButtonRect(int row, int col)
{
    RECT c;
    GetHangLieRect(row, col, c);
    return CRect(c.right - 2 - 10, c.top + 2, c.right - 2, c.bottom - 1);
}

// The DC is shared by the cells painted after this one, so text colour, alignment and background
// mode are put back.
void CTableWnd::DrawInCellButton(CDC* dc, int row, int col)
{
    CRect b = InCellButtonRect(row, col);
    COLORREF face = m_bButtonHot ? 0x64FFFF : 0xDCE4E6;
    COLORREF ink = m_bButtonHot ? 0xFF0000 : 0x000000;
    dc->FillSolidRect(&b, face);
    dc->Draw3dRect(&b, 0xFFFFFF, 0x808080);
    COLORREF oldInk = dc->SetTextColor(ink);
    UINT oldAlign = dc->SetTextAlign(TA_RIGHT | TA_TOP);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(b.right - 2, b.top, " > ");
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldInk);
}

// Paints one whole cell: background, current row mark, then the content as combo, check image or
// text. Full paints and the Invalidate methods all pass through here, so a cell looks the same
// however its repaint was caused.
void CTableWnd::DrawACell(CDC* dc, int row, int col, CString text)
{
    if (!VisibleHang(row) || !VisibleLie(col)) return;
    // A shifted column sits half a row lower, so its last cell would stick out below the other
    // columns and is left out.
    if (row == m_nHangNum && IsLieShifted(col)) return;
    COLORREF bk = GetHangLieBkColor(row, col);
    RECT r;
    GetHangLieRect(row, col, r);
    // The offsets spare the grid lines at the left and top of the cell, which DrawGrib has drawn
    // before.
    r.left += 1;
    r.top += 2;
    if (r.right - r.left < 3) return;
    // The head and no-edit colours act as markers here: a cell that answers the head colour gets
    // the gradient, and the no-edit colour is replaced by a fixed shade.
    if (bk == m_crHeadBk)
        HeadGradient(dc, r);
    else
        dc->FillSolidRect(&r, bk == m_crNoEditBk ? 0xDCE4E6 : bk);

    if (m_bShowCurHang && row == m_nCurHang && col == 1 && m_nHangNum > 1) {
        // The triangle points right. For top 22, bottom 40 and right 50, h is 9 and the corners
        // are (45, 31), (36, 27) and (36, 33).
        int h = (r.bottom - r.top) / 2;
        POINT p[3] = {{r.right - 5, r.top + h},
                      {r.right - 5 - h, r.top + 5},
                      {r.right - 5 - h, r.bottom - 7}};
        CBrush fill;
        fill.CreateSolidBrush(0xB4B4B4);
        CBrush* oldBrush = dc->SelectObject(&fill);
        // The null pen keeps Polygon from drawing an outline, since the edges follow in two
        // colours. oldPen is the DC's own pen and must be selected again before the local pens are
        // destroyed.
        CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
        int oldFill = dc->SetPolyFillMode(WINDING);
        dc->Polygon(p, 3);
        dc->SetPolyFillMode(oldFill);
        CPen white(PS_SOLID, 1, 0xFFFFFF), dark(PS_SOLID, 1, 0x505050);
        dc->SelectObject(&white);
        dc->MoveTo(p[0].x, p[0].y);
        dc->LineTo(p[2].x, p[2].y);
        dc->SelectObject(&dark);
        dc->MoveTo(p[0].x, p[0].y);
        dc->LineTo(p[1].x, p[1].y);
        dc->LineTo(p[2].x, p[2].y);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }

    if (UseCombo(row, col)) {
        CComboBox* c = GetComboPtr(row, col);
        CTabCombo* tc = dynamic_cast<CTabCombo*>(c);
        if (c && tc && tc->m_bBmpCombo) {
            int sel = GetComboCurSel(row, col, text);
            // The item data of a picture combo holds the image number. A selection out of range
            // leaves the cell with its background alone.
            if (sel >= 0 && sel < c->GetCount())
                CenterImage(dc, row, col, (UINT)c->GetItemData(sel));
        } else {
            CenterText(dc, row, col, text);
        }
        return;
    }
    if (IsButton(row, col) && m_bButtonInCell) DrawInCellButton(dc, row, col);
    // The image for value 0 doubles as the test for pictures: if it is 0, the cell is drawn as
    // text even when it is a check cell.
    int i0 = GetCheckImage(row, col, 0);
    if (!IsCheck(row, col) || i0 == 0) {
        CenterText(dc, row, col, text);
        return;
    }
    // A positive image number is drawn itself. Zero means that the value has no picture of its
    // own, so the image for value 0 is drawn with a red frame, and a negative number gives that
    // image without the frame.
    int i = GetCheckImage(row, col, GetCheckValue(row, col));
    if (i > 0) {
        CenterImage(dc, row, col, (UINT)i);
    } else if (i == 0) {
        CenterImage(dc, row, col, (UINT)i0);
        DrawSelectTag(dc, row, col);
    } else {
        CenterImage(dc, row, col, (UINT)i0);
    }
}

// Text starts 5 pixels from the left edge; check cells alone are centred, and across the width
// only. The vertical position comes from the font height.
void CTableWnd::CenterText(CDC* dc, int row, int col, CString text)
{
    RECT rc;
    GetHangLieRect(row, col, rc);
    if (rc.right - rc.left < 3) return;
    CRect f(rc);
    f.DeflateRect(1, 1);
    // The title row has top 0 and so draws no text here. Rows past the last one are skipped too,
    // which lets UpdateAfterDeleteHang repaint a vacated row as plain background.
    if (row > m_nHangNum || rc.top <= 0 || rc.top > m_nTableHeight) return;
    int x = rc.left + 5;
    // lfHeight can be negative, hence the abs. A cell from 20 to 40 with height -12 gives y = 30 -
    // 6 + 1 = 25.
    int y = (rc.top + rc.bottom) / 2 - std::abs((int)m_lf.lfHeight) / 2 + 1;
    int oldMode = dc->SetBkMode(TRANSPARENT);
    UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    const bool check = IsCheck(row, col) != 0;
    if (check) {
        x = rc.left + (rc.right - rc.left) / 2;
        dc->SetTextAlign(TA_CENTER | TA_TOP);
    }
    COLORREF colour = GetHangLieTextColor(row, col);
    COLORREF oldColour = dc->SetTextColor(colour);
    CFont font;
    font.CreateFontIndirect(&m_lf);
    CFont* oldFont = dc->SelectObject(&font);
    if (check) {
        LOGFONT lf = m_lf;
        lf.lfWeight = 500;
        CFont caption;
        caption.CreateFontIndirect(&lf);
        dc->SelectObject(&caption);
        dc->TextOut(x, y, text);
        // The caption font must leave the DC before it is destroyed at the end of this block.
        dc->SelectObject(&font);
    } else {
        Draw_Text_Ext(dc, x, y, text, colour, m_lf, 1);
    }
    dc->SelectObject(oldFont);
    if (m_bShowCurHang && m_nHangNum > 1 && row == m_nCurHang && col == 1 && f.Width() >= 3) {
        f.left += 2;
        f.top += 1;
        f.right -= 1;
        f.bottom -= 1;
        CPen shade(PS_SOLID, 1, 0x323232), white(PS_SOLID, 1, 0xFFFFFF);
        CPen* oldPen = dc->SelectObject(&shade);
        dc->MoveTo(f.left, f.top);
        dc->LineTo(f.left, f.bottom);
        dc->SelectObject(&white);
        dc->LineTo(f.right, f.bottom);
        dc->LineTo(f.right, f.top);
        dc->SelectObject(&shade);
        dc->MoveTo(f.right - 2, f.top);
        dc->LineTo(f.left, f.top);
        dc->SelectObject(oldPen);
    }
    dc->SetTextColor(oldColour);
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
}

void CTableWnd::CenterImage(CDC* dc, int row, int col, UINT image)
{
    RECT rc;
    GetHangLieRect(row, col, rc);
    // Seen as a signed number, a negative image picks a file: -1 is entry 0 and -3 is entry 2. The
    // index is computed in 64 bits, so even the lowest int cannot overflow.
    int n = (int)image;
    if (n < 0) {
        // an image number with no file behind it draws nothing
        long long index = -1LL - n;
        if (index < m_arBmpFile.GetSize()) DrawBMP(m_arBmpFile[(INT_PTR)index], dc, CRect(rc));
        return;
    }
    CBitmap bmp;
    BITMAP bm{};
    if (!bmp.LoadBitmap((UINT)(image & 0xFFFF)) || !bmp.GetBitmap(&bm)) return;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&bmp);
    // A bitmap larger than the cell is cropped, not scaled, and one pixel of height is kept free
    // for the grid line.
    int w = std::min((int)bm.bmWidth, (int)(rc.right - rc.left));
    int h = std::min((int)bm.bmHeight, (int)(rc.bottom - rc.top - 1));
    if (w > 0 && h > 0) dc->BitBlt(rc.left + 1, rc.top + 1, w, h, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CTableWnd::DrawBmpTitle(CDC* dc, UINT bitmapId)
{
    if (!bitmapId) return;
    CBitmap bmp;
    if (!bmp.LoadBitmap(bitmapId)) return;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&bmp);
    // The source x is the negated scroll offset, so the picture moves with the columns: at offset
    // -30 copying starts at its x = 30.
    dc->BitBlt(0, 0, m_rcContent.right - m_rcContent.left, m_rcContent.bottom - m_rcContent.top,
               &mem, -m_nHOffset, 0, SRCCOPY);
    mem.SelectObject(old);
}

// Despite the name, the cell is drawn at once through a client DC and no paint message is queued.
// The text is fetched anew, so the data must be up to date before the call.
void CTableWnd::InvalidateCell(int row, int col)
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    DrawACell(&dc, row, col, GetHangLieString(row, col));
}

void CTableWnd::InvalidateHang(int row)
{
    if (!m_hWnd || !VisibleHang(row)) return;
    CClientDC dc(this);
    for (int c = 1; c <= GetLieNum(); ++c)
        if (VisibleLie(c)) DrawACell(&dc, row, c, GetHangLieString(row, c));
}

void CTableWnd::InvalidateLie(int col)
{
    if (!m_hWnd || !VisibleLie(col)) return;
    CClientDC dc(this);
    // Rows are visited from the top, so the first one that is not visible ends the loop; no row
    // below it can show.
    for (int r = std::max(1, m_nVScrollPos + 1); r <= m_nHangNum && VisibleHang(r); ++r)
        DrawACell(&dc, r, col, GetHangLieString(r, col));
}

void CTableWnd::Invalidate_AllContentCell()
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    for (int r = std::max(1, m_nVScrollPos + 1); r <= m_nHangNum && VisibleHang(r); ++r)
        for (int c = 1; c <= GetLieNum(); ++c)
            if (VisibleLie(c)) DrawACell(&dc, r, c, GetHangLieString(r, c));
}
