// The rich edit's page layout (EM_FORMATRANGE): paragraphs broken into lines by the fonts'
// extents on the target context, table rows laid out cell by cell, pictures placed in the
// lines, drawn on the output context and stopped where the page rectangle is full.
//
// Everything is laid out in twips, measured on the target (the printer when there is one), so
// that a preview and the paper break their lines and pages alike; the output context only
// draws, at its own resolution, through its own mapping.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Gbk.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinMeta.h"
#include "platform/wnd/EditInternal.h"

namespace v3d_internal {
namespace {

// Twips become device units by twips * dpi / 1440, and back by the inverse: at 96 per inch one
// pixel is 15 twips. Being a double, it keeps the divisions below from dropping fractions.
const double kTwipsPerInch = 1440.0;
const double kDefaultTab = 720.0;   // tab stops every half inch past the last one set
const double kCellPadding = 30.0;   // above and below a cell's text
const double kDefaultBorder = 15.0; // a border without \brdrw
// Limit for a decoded or packed picture, 16,777,216 pixels, for instance 4096 by 4096. PngDecode
// gets it as an argument and DrawDib compares width times height with it.
const size_t kMaxPicturePixels = 1u << 24;

// The effective size and raise of a format: super- and subscripts are two thirds high.
double EffectiveHeight(const CHARFORMAT& cf)
{
    // A height of zero or less counts as 200 twips, that is 10 points. Raise uses the same
    // fallback, and the two must agree or a superscript would be shifted for another size than it
    // is drawn in.
    const double h = cf.yHeight > 0 ? cf.yHeight : 200;
    return (cf.dwEffects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT)) ? h * 2 / 3 : h;
}
// Twips the text is lifted above the baseline; negative values lower it. The fractions are taken
// of the full height, not the reduced one: at 240 a superscript rises 80 and a subscript sinks 40,
// in addition to yOffset. DrawLine subtracts the result because y grows downwards.
double Raise(const CHARFORMAT& cf)
{
    const double h = cf.yHeight > 0 ? cf.yHeight : 200;
    double r = cf.yOffset;
    if (cf.dwEffects & CFE_SUPERSCRIPT) r += h / 3;
    if (cf.dwEffects & CFE_SUBSCRIPT) r -= h / 6;
    return r;
}

LOGFONT FontOf(const CHARFORMAT& cf, int pixelsPerInch)
{
    // Zeroed first, because FontKey compares the raw bytes: a field left unset would give equal
    // formats different keys.
    LOGFONT lf{};
    // A negative lfHeight asks for the character height rather than the cell height. It is kept at
    // -1 or beyond because 0 would make GDI choose a default size. For 200 twips at 96 per inch,
    // 13.33 rounds to -13.
    lf.lfHeight = -std::max(1L, std::lround(EffectiveHeight(cf) * pixelsPerInch / kTwipsPerInch));
    lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
    lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    lf.lfCharSet = cf.bCharSet;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    GbkCopyTruncate(lf.lfFaceName, LF_FACESIZE, cf.szFaceName);
    return lf;
}

// Cache key of a font: the bytes of the fields before the face name, then the name up to its
// terminator. Colour and offset are not part of a LOGFONT, so formats that differ just in these
// share one font.
std::string FontKey(const LOGFONT& lf)
{
    return std::string(reinterpret_cast<const char*>(&lf), offsetof(LOGFONT, lfFaceName)) +
           lf.lfFaceName;
}

// Character widths and font heights on the measuring context, in twips.
class Measurer {
public:
    explicit Measurer(HDC hdc) : m_hdc(hdc)
    {
        m_dpiX = std::max(1, GetDeviceCaps(hdc, LOGPIXELSX));
        m_dpiY = std::max(1, GetDeviceCaps(hdc, LOGPIXELSY));
    }
    // The fonts can be deleted here because Width and Get put the previous font back after each
    // use. Copying is disabled since two copies would delete the same handles.
    ~Measurer()
    {
        for (auto& f : m_fonts) DeleteObject(f.second.font);
    }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    // Width of one character of one or two bytes, measured once per font and then taken from the
    // cache. A double-byte character is keyed as lead byte * 256 + trail byte, which cannot
    // collide with a single byte's code. Characters are measured singly, so a line's width is the
    // plain sum of its items.
    double Width(const CHARFORMAT& cf, const char* ch, int len)
    {
        Font& f = Get(cf);
        unsigned code = (unsigned char)ch[0];
        if (len == 2) code = code << 8 | (unsigned char)ch[1];
        auto it = f.widths.find(code);
        if (it != f.widths.end()) return it->second;
        HGDIOBJ old = SelectObject(m_hdc, f.font);
        SIZE sz{0, 0};
        GetTextExtentPoint32(m_hdc, ch, len, &sz);
        SelectObject(m_hdc, old);
        const double w = sz.cx * kTwipsPerInch / m_dpiX;
        f.widths[code] = w;
        return w;
    }
    // Raising text moves part of its extent from below the baseline to above it. With ascent 180,
    // descent 50 and a raise of 80, the line needs 260 above and, as -30 is cut to 0, nothing
    // below.
    void Heights(const CHARFORMAT& cf, double* ascent, double* descent)
    {
        Font& f = Get(cf);
        const double raise = Raise(cf);
        *ascent = std::max(0.0, f.ascent + raise);
        *descent = std::max(0.0, f.descent - raise);
    }

private:
    struct Font {
        HFONT font = nullptr;
        double ascent = 0, descent = 0;
        std::map<unsigned, double> widths;
    };
    // Finds the font for a format or creates and measures it on first use. The returned reference
    // stays valid while more fonts are added, since a std::map does not move its elements.
    Font& Get(const CHARFORMAT& cf)
    {
        const LOGFONT lf = FontOf(cf, m_dpiY);
        const std::string key = FontKey(lf);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end()) return it->second;
        Font& f = m_fonts[key];
        f.font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(m_hdc, f.font);
        TEXTMETRIC tm{};
        GetTextMetrics(m_hdc, &tm);
        SelectObject(m_hdc, old);
        f.ascent = tm.tmAscent * kTwipsPerInch / m_dpiY;
        f.descent = tm.tmDescent * kTwipsPerInch / m_dpiY;
        return f;
    }

    HDC m_hdc;
    int m_dpiX = 96, m_dpiY = 96;
    std::map<std::string, Font> m_fonts;
};

// The size of a picture in twips: its goal size, else its size (0.01 mm for scalable
// metafiles, pixels at 96 per inch otherwise), scaled.
void PictureSize(const RichEditPicture& p, double* w, double* h)
{
    const bool hundredths =
        p.kind == RICHPICT_WMF && (p.mapMode == MM_ANISOTROPIC || p.mapMode == MM_ISOTROPIC);
    // Width and height are chosen separately, so a goal for one does not require a goal for the
    // other. A size of 2540 hundredths of a millimetre or of 96 pixels gives 1440 twips, and an
    // inch is also the fallback when neither value is positive.
    auto one = [&](LONG goal, LONG size) {
        if (goal > 0) return (double)goal;
        if (size > 0) return hundredths ? size * kTwipsPerInch / 2540 : size * 15.0;
        return 1440.0;
    };
    *w = one(p.goalWidth, p.width) * p.scaleX / 100;
    *h = one(p.goalHeight, p.height) * p.scaleY / 100;
}

// One placed piece of a line: a character, a tab or a picture.
struct Item {
    int pos = 0, len = 1;
    // x is counted from the start of the line the item ends up on, and is set while lines are
    // filled. The width of a tab is also unknown until then.
    double x = 0, w = 0;
    bool space = false, tab = false;
    const RichEditPicture* pict = nullptr;
    double pictH = 0;
};

// Lines refer to their block's items by index. The ranges follow one another without gaps, and
// first == last marks the single line of an empty block.
struct Line {
    int start = 0, end = 0;     // bytes of the text: [start, end)
    size_t first = 0, last = 0; // items [first, last)
    double ascent = 0, descent = 0;
    double width = 0; // of the items, trailing blanks left out
};

// The layout of one block of text (a paragraph or a cell) in a given width.
struct Block {
    std::vector<Item> items;
    std::vector<Line> lines;
};

// Run walks the paragraphs and hands each to Paragraph or Row, which break the text with Lines and
// advance y. Drawing happens in the same pass when m_display is set, but no layout decision
// depends on that flag, so measuring and drawing the same range return the same position.
// Positions stay in twips until X and Y round them for output.
class Layout {
public:
    Layout(const EditData* d, HDC hdc, HDC target, const FORMATRANGE& fr, bool display)
        : m_d(d), m_hdc(hdc), m_measure(target ? target : hdc), m_fr(fr), m_display(display)
    {
        m_dpiX = std::max(1, GetDeviceCaps(hdc, LOGPIXELSX));
        m_dpiY = std::max(1, GetDeviceCaps(hdc, LOGPIXELSY));
    }
    ~Layout()
    {
        for (auto& f : m_drawFonts) DeleteObject(f.second);
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Lays out from cpMin; the first position not laid out.
    int Run()
    {
        const std::string& t = m_d->text;
        // A negative cpMax means up to the end of the text. cpMin is then clamped to 0..end, so a
        // start past the range skips the loop: with 10 bytes of text, cpMin 50 and cpMax -1, the
        // result is 10.
        const int end =
            m_fr.chrg.cpMax < 0 ? (int)t.size() : std::min((int)m_fr.chrg.cpMax, (int)t.size());
        int pos = std::max(0, std::min((int)m_fr.chrg.cpMin, end));
        const double top = m_fr.rc.top, bottom = m_fr.rc.bottom;
        double y = top;
        // While this is set, a line or row is placed even if it is higher than the page. Without
        // that, such content would return its own start again and a caller printing page after
        // page would not advance.
        bool firstOnPage = true;
        int saved = 0;
        if (m_display) {
            // Saved before the modes and the clip are changed, so that the RestoreDC after the
            // loop gives the caller's context back unaltered. Baseline alignment lets text of
            // different sizes in a line share one y.
            saved = SaveDC(m_hdc);
            SetBkMode(m_hdc, TRANSPARENT);
            SetTextAlign(m_hdc, TA_BASELINE | TA_LEFT);
            RECT clip = ToLogical(m_fr.rc.left, m_fr.rc.top, m_fr.rc.right, m_fr.rc.bottom);
            IntersectClipRect(m_hdc, clip.left, clip.top, clip.right, clip.bottom);
        }
        while (pos < end) {
            // The scan for the mark goes past the requested range if need be; stop then limits
            // what is laid out. Looking at single bytes is sound because a GBK trail byte is 0x40
            // or higher and so is not a CR, LF or tab.
            int mark = pos;
            while (mark < (int)t.size() && t[(size_t)mark] != '\r' && t[(size_t)mark] != '\n')
                ++mark;
            // A CR LF pair is one mark of two bytes, a lone CR or LF one of a single byte, and the
            // end of the text has none to skip.
            const int next = mark >= (int)t.size()                     ? mark
                             : t.compare((size_t)mark, 2, "\r\n") == 0 ? mark + 2
                                                                       : mark + 1;
            const RichEditParagraph* para = RichParagraphAt(m_d, (size_t)pos);
            const PARAFORMAT2 pf = para ? para->format : RichDefaultParaFormat();
            // False when the range starts inside a paragraph, as it does after a page break within
            // one. Paragraph then leaves out the space before and gives the first line the indent
            // of a continuation line.
            const bool atStart =
                pos == 0 || t[(size_t)pos - 1] == '\n' || t[(size_t)pos - 1] == '\r';
            const int stop = std::min(mark, end);
            int resume = -1;
            if (para && !para->cells.empty())
                resume = Row(*para, pos, stop, &y, bottom, firstOnPage);
            else
                resume = Paragraph(pf, pos, stop, atStart, &y, bottom, firstOnPage);
            // A result of 0 or more is where the page became full, and is returned as the start of
            // the next page. -1 means the whole paragraph or row was placed.
            if (resume >= 0) {
                pos = resume;
                break;
            }
            firstOnPage = false;
            pos = std::min(next, end);
            if (mark >= end) pos = end;
        }
        if (m_display) RestoreDC(m_hdc, saved);
        return pos;
    }

private:
    // Breaks [a, b) into lines of the given widths (the first line's and the others').
    Block Lines(int a, int b, double firstWidth, double width, const PARAFORMAT2& pf,
                double firstIndent, double indent)
    {
        // Works in two passes: the text is first turned into measured items, then these are
        // distributed over lines. Formats and extras are looked up by byte position, so fmt and
        // extra need an entry for every byte of [a, b). The indents do not narrow the lines here;
        // they only give tabs their distance from the page's left edge.
        Block blk;
        const std::string& t = m_d->text;
        for (int i = a; i < b;) {
            Item it;
            it.pos = i;
            it.len = GbkCharLen(t.data() + i, t.data() + b);
            const char c = t[(size_t)i];
            const CHARFORMAT& cf = m_d->fmt[(size_t)i];
            const RichExtraPtr& ex = m_d->extra[(size_t)i];
            if (ex && ex->picture) {
                it.pict = &ex->pict;
                PictureSize(ex->pict, &it.w, &it.pictH);
                // a picture wider than the line or higher than the page is shrunk to fit
                const double room = std::max(1.0, width);
                const double tall = std::max(1.0, (double)(m_fr.rc.bottom - m_fr.rc.top));
                // One factor for both directions keeps the proportions, and the 1.0 prevents
                // enlarging. A picture of 6000 by 3000 twips in a room of 3000, on a page high
                // enough, gets 0.5 and becomes 3000 by 1500. The floors above keep the factor
                // positive when the indents use up the whole width.
                const double k = std::min({1.0, room / it.w, tall / it.pictH});
                it.w *= k;
                it.pictH *= k;
            } else if (c == '\t') {
                it.tab = true;
            } else {
                it.space = c == ' ';
                it.w = m_measure.Width(cf, t.data() + i, it.len);
            }
            blk.items.push_back(it);
            i += it.len;
        }
        // greedy filling; a line may break after a blank, and before or after a double-byte
        // character
        size_t k = 0;
        // Runs at least once, so an empty paragraph or cell still yields one line, and with it a
        // height.
        while (true) {
            Line line;
            line.first = k;
            line.start = k < blk.items.size() ? blk.items[k].pos : b;
            const bool first = blk.lines.empty();
            const double avail = first ? firstWidth : width;
            const double x0 = first ? firstIndent : indent;
            double x = 0;
            size_t breakAt = 0; // items before the last break opportunity (0: none)
            size_t j = k;
            for (; j < blk.items.size(); ++j) {
                Item& it = blk.items[j];
                if (it.tab) {
                    // Tab stops count from the column's left edge, hence the indent is added. The
                    // first stop in the array more than one twip further right is taken, so the
                    // stops are expected in ascending order. Without one, the half-inch grid
                    // serves: at 800 the next stop is 1440 and the tab is 640 wide.
                    const double abs = x0 + x;
                    double stop = 0;
                    for (int s = 0; s < pf.cTabCount && s < MAX_TAB_STOPS; ++s)
                        if (pf.rgxTabs[s] > abs + 1) {
                            stop = pf.rgxTabs[s];
                            break;
                        }
                    if (stop <= 0) stop = (std::floor(abs / kDefaultTab) + 1) * kDefaultTab;
                    it.w = stop - abs;
                }
                const bool wide = it.len == 2 || it.pict;
                // Pictures count like double-byte characters. The opportunity is recorded before
                // the overflow test below, so item j itself may become the start of the next line.
                // A tab adds no opportunity of its own.
                if (j > k && (wide || (blk.items[j - 1].len == 2 || blk.items[j - 1].pict) ||
                              blk.items[j - 1].space))
                    breakAt = j;
                // Blanks may hang over the edge instead of starting a line. With 1000 available
                // and 300 per character, "abc def" places abc up to 900 and the blank up to 1200;
                // d overflows, the break falls before it and the line's width is 900. Requiring j
                // > k lets an item wider than the line stand alone.
                if (x + it.w > avail && j > k && !it.space) {
                    if (breakAt <= k) breakAt = j; // a word longer than the line
                    break;
                }
                it.x = x;
                x += it.w;
            }
            line.last = j < blk.items.size() ? breakAt : j;
            // Keeps at least one item on the line, which the loop needs in order to advance.
            if (line.last <= k && k < blk.items.size()) line.last = k + 1;
            // the line's width without its trailing blanks; the items after a break are placed
            // again on the next line
            double w = 0;
            // Blanks are passed over, so w ends as the right edge of the last item that is not
            // one. Blanks between words still count through that item's x.
            for (size_t m = line.first; m < line.last; ++m)
                if (!blk.items[m].space) w = blk.items[m].x + blk.items[m].w;
            line.width = w;
            line.end = line.last < blk.items.size() ? blk.items[line.last].pos : b;
            Heights(blk, line, a);
            blk.lines.push_back(line);
            k = line.last;
            if (k >= blk.items.size()) break;
        }
        return blk;
    }

    // Items share a baseline, so the largest ascent and the largest descent are taken
    // independently and may come from different fonts. A picture stands on the baseline and adds
    // to the ascent alone.
    void Heights(const Block& blk, Line& line, int a)
    {
        double asc = 0, desc = 0;
        for (size_t m = line.first; m < line.last; ++m) {
            const Item& it = blk.items[m];
            if (it.pict) {
                asc = std::max(asc, it.pictH);
                continue;
            }
            double u, v;
            m_measure.Heights(m_d->fmt[(size_t)it.pos], &u, &v);
            asc = std::max(asc, u);
            desc = std::max(desc, v);
        }
        if (line.first == line.last) { // an empty line: the height of its paragraph mark's font
            // At the end of the text there is no byte at a, and the last one's format is used. If
            // there are no formats, size() - 1 wraps round to a huge value, but the index is then
            // unused because defFmt is chosen.
            const size_t at = std::min((size_t)a, m_d->fmt.size() - 1);
            CHARFORMAT cf = m_d->fmt.empty() ? m_d->defFmt : m_d->fmt[at];
            m_measure.Heights(cf, &asc, &desc);
        }
        line.ascent = asc;
        line.descent = desc;
    }

    // A paragraph from pos to its mark; -1 when it fitted, else where the page ends in it.
    int Paragraph(const PARAFORMAT2& pf, int a, int b, bool atStart, double* y, double bottom,
                  bool firstOnPage)
    {
        const double left = m_fr.rc.left, right = m_fr.rc.right;
        // dxOffset is relative to the first line's indent: with a start of 720 and an offset of
        // -360 the first line begins at 720 and the others at 360.
        const double firstIndent = atStart ? pf.dxStartIndent : pf.dxStartIndent + pf.dxOffset;
        const double indent = pf.dxStartIndent + pf.dxOffset;
        const double full = right - left - pf.dxRightIndent;
        Block blk = Lines(a, b, full - firstIndent, full - indent, pf, firstIndent, indent);
        // Space before is dropped at the top of the page as well as for a paragraph continued from
        // an earlier one.
        if (atStart && !firstOnPage) *y += pf.dySpaceBefore;
        for (size_t i = 0; i < blk.lines.size(); ++i) {
            const Line& line = blk.lines[i];
            const double h = line.ascent + line.descent;
            // Tested before the line is drawn, so the returned line appears in full on the next
            // page and not on both.
            if (*y + h > bottom && !(firstOnPage && i == 0)) return line.start;
            if (m_display) {
                const double x0 = left + (i == 0 ? firstIndent : indent);
                // Must equal the widths passed to Lines above, or centred, right-aligned and
                // justified lines would be fitted to another room than they were broken for.
                const double room = (i == 0 ? full - firstIndent : full - indent);
                DrawLine(blk, line, x0, room, pf.wAlignment, i + 1 == blk.lines.size(),
                         *y + line.ascent);
            }
            *y += h;
            firstOnPage = false;
        }
        *y += pf.dySpaceAfter;
        // The space after is not checked against bottom. If it carries y past the edge, the next
        // paragraph finds no room for its first line and starts the following page.
        return -1;
    }

    // A table row: each cell's text laid out in its cell, the row as high as its highest cell,
    // the cells framed by their borders. A row that does not fit goes to the next page whole.
    int Row(const RichEditParagraph& para, int a, int b, double* y, double bottom, bool firstOnPage)
    {
        const std::string& t = m_d->text;
        const double gap = std::max<LONG>(0, para.cellGap);
        struct Cell {
            double left, right;
            Block blk;
            double height;
        };
        std::vector<Cell> cells;
        int from = a;
        double cellLeft = m_fr.rc.left + para.rowLeft;
        const double origin = m_fr.rc.left;
        for (size_t c = 0; c < para.cells.size(); ++c) {
            int to = from;
            const bool lastCell = c + 1 == para.cells.size();
            // Tabs separate the cells, and the last cell takes the remaining text, including tabs
            // inside it. When the text runs out early, from stays at b and the other cells come
            // out empty but keep their borders.
            while (to < b && (t[(size_t)to] != '\t' || lastCell))
                to += GbkCharLen(t.data() + to, t.data() + b);
            if (lastCell && to > from && t[(size_t)to - 1] == '\t') --to; // its closing tab
            Cell cell;
            cell.left = cellLeft;
            // Right edges are measured from the page's left, not from the previous cell. The
            // minimum leaves one twip for text between the gaps: a cell starting at 0 with gap 108
            // and a right edge of 100 is widened to 217.
            cell.right = std::max(cellLeft + 2 * gap + 1, origin + para.cells[c].right);
            const double w = cell.right - cell.left - 2 * gap;
            // With no indents, tab stops inside a cell count from the left edge of its text.
            cell.blk = Lines(from, to, w, w, para.format, 0, 0);
            cell.height = 0;
            for (const Line& l : cell.blk.lines) cell.height += l.ascent + l.descent;
            cells.push_back(std::move(cell));
            cellLeft = cells.back().right;
            from = std::min(b, to + 1);
        }
        double height = 0;
        for (const Cell& c : cells) height = std::max(height, c.height);
        height += 2 * kCellPadding;
        // Cells have to be laid out before the row's height is known, so drawing waits until after
        // this test. A row higher than the page is accepted when it comes first; it is then cut
        // off by the clip set in Run.
        if (*y + height > bottom && !firstOnPage) return a;
        if (m_display) {
            for (size_t c = 0; c < cells.size(); ++c) {
                const Cell& cell = cells[c];
                double ly = *y + kCellPadding;
                for (size_t i = 0; i < cell.blk.lines.size(); ++i) {
                    const Line& line = cell.blk.lines[i];
                    DrawLine(cell.blk, line, cell.left + gap, cell.right - cell.left - 2 * gap,
                             para.format.wAlignment, i + 1 == cell.blk.lines.size(),
                             ly + line.ascent);
                    ly += line.ascent + line.descent;
                }
                // Uses the row's height, not the cell's own, so that the frames of short and tall
                // cells line up.
                Borders(para.cells[c], cell.left, *y, cell.right, *y + height);
            }
        }
        *y += height;
        return -1;
    }

    void Borders(const RichEditCell& cell, double l, double t, double r, double b)
    {
        // left, top, right, bottom
        const double xs[4][4] = {{l, t, l, b}, {l, t, r, t}, {r, t, r, b}, {l, b, r, b}};
        for (int side = 0; side < 4; ++side) {
            const RichEditBorder& br = cell.borders[side];
            if (br.style == RICHBORDER_NONE) continue;
            double width = br.width > 0 ? br.width : kDefaultBorder;
            if (br.style == RICHBORDER_THICK) width *= 2;
            // At least one pixel, so thin borders stay visible: 15 twips are 1 pixel at 96 per
            // inch and 6 at 600.
            const int px = std::max(1, (int)std::lround(width * m_dpiX / kTwipsPerInch));
            const int style = br.style == RICHBORDER_DOTTED   ? PS_DOT
                              : br.style == RICHBORDER_DASHED ? PS_DASH
                                                              : PS_SOLID;
            // GDI draws the dotted and dashed styles of CreatePen only at width 1; a wider pen
            // would come out solid.
            HPEN pen = CreatePen(style, style == PS_SOLID ? px : 1, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(m_hdc, pen);
            const bool vertical = side == 0 || side == 2;
            const int lines = br.style == RICHBORDER_DOUBLE ? 2 : 1;
            for (int k = 0; k < lines; ++k) {
                // the two lines of a double border lie inside the cell, three pen widths apart
                const double shift = k * 3 * width * ((side == 0 || side == 1) ? 1 : -1);
                // A vertical side is shifted in x and a horizontal one in y. For a width of 15, a
                // double left border lies at l and l + 45, a right one at r and r - 45.
                const double dx = vertical ? shift : 0, dy = vertical ? 0 : shift;
                POINT p0 = Point(xs[side][0] + dx, xs[side][1] + dy);
                POINT p1 = Point(xs[side][2] + dx, xs[side][3] + dy);
                MoveToEx(m_hdc, p0.x, p0.y, nullptr);
                LineTo(m_hdc, p1.x, p1.y);
            }
            // The pen must be out of the context before it is deleted.
            SelectObject(m_hdc, old);
            DeleteObject(pen);
        }
    }

    // Draws a line's items from x0 (twips) on the baseline, aligned in the room given.
    void DrawLine(const Block& blk, const Line& line, double x0, double room, WORD align,
                  bool lastLine, double baseline)
    {
        double shift = 0, extra = 0;
        int spaces = 0;
        // Counts the blanks justification may stretch; those hanging at the end lie beyond
        // line.width and are left out. With a room of 1000, a width of 900 and two such blanks,
        // each grows by 50.
        for (size_t m = line.first; m < line.last; ++m)
            if (blk.items[m].space && blk.items[m].x + blk.items[m].w <= line.width) ++spaces;
        // The clamp makes a line wider than its room start at x0 instead of sticking out on the
        // left.
        if (align == PFA_CENTER) shift = std::max(0.0, (room - line.width) / 2);
        if (align == PFA_RIGHT) shift = std::max(0.0, room - line.width);
        if (align == PFA_JUSTIFY && !lastLine && spaces > 0)
            extra = std::max(0.0, room - line.width) / spaces;
        const double base0 = line.first < line.last ? blk.items[line.first].x : 0;
        double added = 0;
        size_t m = line.first;
        while (m < line.last) {
            const Item& it = blk.items[m];
            // Item positions do not include justification, so the amount already inserted by
            // earlier runs is added here.
            const double x = x0 + shift + it.x - base0 + added;
            if (it.pict) {
                DrawPicture(*it.pict, x, baseline - it.pictH, it.w, it.pictH);
                ++m;
                continue;
            }
            // Nothing is drawn for a tab; its width is already contained in the x of the items
            // after it.
            if (it.tab) {
                ++m;
                continue;
            }
            // a run of characters of one format, with the advances of the layout
            const CHARFORMAT& cf = m_d->fmt[(size_t)it.pos];
            std::string s;
            std::vector<INT> dx;
            const double start = x;
            double at = x;
            int prevPx = X(at);
            size_t n = m;
            for (; n < line.last; ++n) {
                const Item& c = blk.items[n];
                if (c.pict || c.tab || !EditSameFormat(m_d->fmt[(size_t)c.pos], cf)) break;
                s.append(m_d->text, (size_t)c.pos, (size_t)c.len);
                at += c.w;
                if (c.space && extra > 0 && c.x + c.w <= line.width) at += extra, added += extra;
                // Advances are differences of rounded positions, so rounding errors do not add up
                // along the line. Three characters of 100 twips at 96 per inch end at 7, 13 and 20
                // pixels, giving 7, 6 and 7; rounding each width alone would reach 21.
                const int px = X(at);
                dx.push_back(px - prevPx);
                // ExtTextOut expects one advance per byte of the string, so the second byte of a
                // double-byte character gets 0.
                for (int k = 1; k < c.len; ++k) dx.push_back(0);
                prevPx = px;
            }
            DrawRun(cf, s, dx, start, baseline - Raise(cf));
            m = n;
        }
    }

    void DrawRun(const CHARFORMAT& cf, const std::string& s, const std::vector<INT>& dx, double x,
                 double baseline)
    {
        // The font is made for the output's resolution while dx comes from the measured layout.
        // Passing dx makes the text keep its planned width even where this font's own widths
        // differ.
        const LOGFONT lf = FontOf(cf, m_dpiY);
        const std::string key = FontKey(lf);
        HFONT& font = m_drawFonts[key];
        if (!font) font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(m_hdc, font);
        SetTextColor(m_hdc, (cf.dwEffects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : cf.crTextColor);
        ExtTextOut(m_hdc, X(x), Y(baseline), 0, nullptr, s.data(), (UINT)s.size(), dx.data());
        SelectObject(m_hdc, old);
    }

    // A picture fitted into its box: a metafile played into it, a DIB or PNG stretched; a
    // picture whose data cannot be shown leaves a framed box.
    void DrawPicture(const RichEditPicture& p, double x, double y, double w, double h)
    {
        const RECT box = ToLogical(x, y, x + w, y + h);
        bool drawn = false;
        if (p.kind == RICHPICT_WMF) {
            HMETAFILE mf = SetMetaFileBitsEx((UINT)p.data.size(),
                                             reinterpret_cast<const BYTE*>(p.data.data()));
            if (mf) {
                POINT c[2] = {{box.left, box.top}, {box.right, box.bottom}};
                // The box has to be converted to device units before the mapping mode changes,
                // because the viewport below is set in device units and the logical ones lose
                // their meaning.
                LPtoDP(m_hdc, c, 2);
                const int saved = SaveDC(m_hdc);
                SetMapMode(m_hdc, MM_ANISOTROPIC);
                SetWindowOrgEx(m_hdc, 0, 0, nullptr);
                // Maps the metafile's own extent onto the box. Both extents are held at 1 or more,
                // as a zero extent cannot be mapped.
                SetWindowExtEx(m_hdc, std::max<LONG>(1, p.width), std::max<LONG>(1, p.height),
                               nullptr);
                SetViewportOrgEx(m_hdc, c[0].x, c[0].y, nullptr);
                SetViewportExtEx(m_hdc, std::max<LONG>(1, c[1].x - c[0].x),
                                 std::max<LONG>(1, c[1].y - c[0].y), nullptr);
                drawn = PlayMetaFile(m_hdc, mf) != FALSE;
                // Undoes the mapping together with any state the played records changed, so the
                // text after the picture is not affected.
                RestoreDC(m_hdc, saved);
                DeleteMetaFile(mf);
            }
        } else if (p.kind == RICHPICT_DIB) {
            drawn = DrawDib(p.data, box);
        } else if (p.kind == RICHPICT_PNG) {
            int pw = 0, ph = 0;
            std::vector<uint32_t> px;
            if (PngDecode(reinterpret_cast<const unsigned char*>(p.data.data()), p.data.size(),
                          kMaxPicturePixels, &pw, &ph, &px)) {
                BITMAPINFO bi{};
                bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                // At 32 bits a row is a whole number of DWORDs, so the decoded pixels can be
                // passed without padding.
                bi.bmiHeader.biWidth = pw;
                bi.bmiHeader.biHeight = -ph; // top-down rows
                bi.bmiHeader.biPlanes = 1;
                bi.bmiHeader.biBitCount = 32;
                StretchDIBits(m_hdc, box.left, box.top, box.right - box.left, box.bottom - box.top,
                              0, 0, pw, ph, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
                drawn = true;
            }
        }
        if (!drawn) {
            // The null brush leaves the inside of the box unfilled, so just the outline is drawn.
            HGDIOBJ oldBrush = SelectObject(m_hdc, GetStockObject(NULL_BRUSH));
            Rectangle(m_hdc, box.left, box.top, box.right, box.bottom);
            SelectObject(m_hdc, oldBrush);
        }
    }

    // A packed DIB is outside input: its header, colour table and rows must lie in its data.
    bool DrawDib(const std::string& data, const RECT& box)
    {
        if (data.size() < sizeof(BITMAPINFOHEADER)) return false;
        BITMAPINFOHEADER bh;
        // Copied out because the string's bytes need not be aligned for the structure.
        std::memcpy(&bh, data.data(), sizeof bh);
        const int bits = bh.biBitCount;
        if (bh.biSize < sizeof bh || bh.biSize > data.size() || bh.biWidth <= 0 ||
            bh.biHeight == 0 || bh.biWidth > 65535 || bh.biHeight > 65535 || bh.biHeight < -65535 ||
            bh.biPlanes != 1 ||
            (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
            (bh.biCompression != BI_RGB && bh.biCompression != BI_BITFIELDS) ||
            (bh.biCompression == BI_BITFIELDS && bits != 16 && bits != 32))
            return false;
        // A negative height marks top-down rows; the row count is its absolute value, while the
        // header copied into info keeps the sign that tells GDI the order.
        const unsigned long long height = bh.biHeight < 0 ? -(long long)bh.biHeight : bh.biHeight;
        if ((unsigned long long)bh.biWidth * height > kMaxPicturePixels) return false;
        size_t colours = 0;
        if (bits <= 8) {
            // Zero stands for the full table, 256 entries at 8 bits; more entries than the depth
            // can address are refused.
            if (bh.biClrUsed > (1u << bits)) return false;
            colours = bh.biClrUsed ? bh.biClrUsed : (1u << bits);
        }
        size_t table = colours * 4;
        // With the plain 40-byte header the three colour masks follow it as 12 bytes. Longer
        // headers contain the masks themselves, so nothing lies between them and the pixels.
        if (bh.biCompression == BI_BITFIELDS && bh.biSize == sizeof bh) table = 12;
        // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes and occupy 32. The
        // sums are made in 64 bits so that they cannot wrap before the comparison with the data's
        // size.
        const unsigned long long stride = (((unsigned long long)bh.biWidth * bits + 31) / 32) * 4;
        const unsigned long long need = bh.biSize + table + stride * height;
        if (need > data.size()) return false;
        // a copy with room for the largest colour table the GDI may read
        std::vector<unsigned char> info(bh.biSize + std::max<size_t>(table, 12) + 1024, 0);
        std::memcpy(info.data(), data.data(), bh.biSize + table);
        const unsigned char* pixels =
            reinterpret_cast<const unsigned char*>(data.data()) + bh.biSize + table;
        StretchDIBits(m_hdc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0,
                      bh.biWidth, (int)height, pixels,
                      reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
        return true;
    }

    // Twips to the output context's logical units.
    int X(double twips) const { return (int)std::lround(twips * m_dpiX / kTwipsPerInch); }
    // Edges are rounded, not sizes, so boxes that share an edge in twips also share it on the
    // output.
    int Y(double twips) const { return (int)std::lround(twips * m_dpiY / kTwipsPerInch); }
    POINT Point(double x, double y) const { return POINT{X(x), Y(y)}; }
    RECT ToLogical(double l, double t, double r, double b) const
    {
        return RECT{X(l), Y(t), X(r), Y(b)};
    }

    // The text and the contexts are borrowed and must outlive the layout; the fonts in m_measure
    // and m_drawFonts are its own.
    const EditData* m_d;
    HDC m_hdc;
    Measurer m_measure;
    FORMATRANGE m_fr;
    bool m_display;
    int m_dpiX = 96, m_dpiY = 96;
    // Kept apart from the measuring fonts, which are sized for the target's resolution.
    std::map<std::string, HFONT> m_drawFonts;
};

} // namespace

LRESULT RichFormatRange(const EditData* d, bool display, const FORMATRANGE* fr)
{
    if (!fr) return 0; // the layout keeps nothing between calls
    // Returning cpMin reports that nothing was laid out, here for an unusable context and below
    // for an empty rectangle.
    if (!fr->hdc || GetDeviceCaps(fr->hdc, LOGPIXELSX) <= 0) return fr->chrg.cpMin;
    if (fr->rc.right <= fr->rc.left || fr->rc.bottom <= fr->rc.top) return fr->chrg.cpMin;
    Layout layout(d, fr->hdc, fr->hdcTarget, *fr, display);
    return layout.Run();
}

} // namespace v3d_internal
