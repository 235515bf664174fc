/*
 * Walks marked-up text once, gathering characters into a pending segment that is measured and
 * placed when a script mark, a closing tilde or a line end finishes it. Measuring and drawing
 * share this path; the draw flag gates just the DrawText call, so both advance through the same
 * positions. The rectangle's left edge runs along the line, while its top and bottom shift for
 * scripts and step down at line ends. The context's font, colour and background mode are put back
 * at the end.
 */
#include "tables/TextExt.h"

CSize Draw_Text_Ext(CDC* dc, int x, int y, CString text, COLORREF colour, LOGFONT font, int draw)
{
    if (!dc || text.IsEmpty()) return CSize(0, 0);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldColour = dc->SetTextColor(colour);
    CFont normal, small;
    normal.CreateFontIndirect(&font);
    LOGFONT lfSmall = font;
    lfSmall.lfHeight = font.lfHeight * 3 / 4;
    small.CreateFontIndirect(&lfSmall);
    CFont* oldFont = dc->SelectObject(&normal);

    // Measured in the normal font; a blank line takes this width and height, so it still adds to
    // the total.
    const CSize hao = dc->GetTextExtent("好");
    int widest = hao.cx, total = 0, lineWidth = 0;
    enum Kind { None, Sub, Super };
    Kind kind = None;
    bool open = false;
    CString seg;
    CRect rc(x, y, x, y);
    int lineTop = y;
    auto put = [&](const CSize& sz) {
        rc.right = rc.left + sz.cx;
        if (draw) dc->DrawText(seg, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE);
    };
    auto endLine = [&] {
        int h;
        if (!seg.IsEmpty()) {
            CSize sz = dc->GetTextExtent(seg);
            lineWidth += sz.cx;
            rc.bottom = rc.top + sz.cy;
            put(sz);
            h = sz.cy;
        } else if (lineWidth > 0) {
            // the line ended with a script: it is as high as what it holds
            h = rc.bottom - lineTop;
        } else {
            lineWidth += hao.cx;
            rc.bottom = rc.top + hao.cy;
            h = hao.cy;
        }
        seg.Empty();
        rc.top = rc.bottom;
        total += h;
        if (lineWidth > widest) widest = lineWidth;
        lineWidth = 0;
        rc.left = x;
        lineTop = rc.top;
    };
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        const char prev = i ? text[i - 1] : c;
        if (c == '`' || c == '^') {
            if (prev == c) {
                dc->SelectObject(&normal);
                seg += c;
            } else {
                CSize sz = dc->GetTextExtent(seg);
                lineWidth += sz.cx;
                rc.bottom = rc.top + sz.cy;
                put(sz);
                rc.left = rc.right;
                seg.Empty();
                dc->SelectObject(&small);
                kind = c == '`' ? Sub : Super;
                open = true;
            }
        } else if (c == '~' && !open) {
            dc->SelectObject(&normal);
            seg += c;
        } else if (c == '~') {
            dc->SelectObject(&small);
            CSize sz = dc->GetTextExtent(seg);
            lineWidth += sz.cx;
            // A subscript stands on the bottom of the segment before it, a superscript keeps its
            // top. With a line top of 0, a normal height of 16 and a script height of 12, the
            // subscript spans 4 to 16 and the superscript 0 to 12.
            if (kind == Sub)
                rc.top = rc.bottom - sz.cy;
            else
                rc.bottom = rc.top + sz.cy;
            put(sz);
            seg.Empty();
            dc->SelectObject(&normal);
            rc.left = rc.right;
            if (kind == Sub) rc.top = rc.bottom - dc->GetTextExtent("~").cy;
            open = false;
        } else if (c == '\n') {
            endLine();
            // a tilde on the next line closes a script of the last kind started
            open = kind != None;
            // Skips the check below, so a newline at the very end closes its line once and adds no
            // blank one.
            continue;
        } else {
            seg += c;
        }
        // the last character ends the last line
        if (i == n - 1) endLine();
    }
    // The fonts are locals: they must leave the context before their destructors delete them.
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    return CSize(widest, total);
}
