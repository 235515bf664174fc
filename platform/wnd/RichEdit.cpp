// The rich edit's character formats, event mask, text ranges, search and its text and RTF
// streams;
// the rest of its behaviour is the edit control's (Edit.cpp).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinMeta.h"
#include "platform/wnd/Clipboard.h"
#include "platform/wnd/EditInternal.h"
#include "platform/wnd/RtfInternal.h"

namespace v3d_internal {

// Keeps a rich edit's formatting beside its text and answers the messages that read or change it.
// EditData holds one CHARFORMAT in fmt and one pointer in extra for each byte of text; a
// paragraph's format sits in extra at its line break, a picture at its placeholder, and lastPara
// serves the final paragraph, which has no break. RichEditMessage works on those arrays directly,
// while RTF goes through EditReplace first and then has its formats laid over the bytes that went
// in. Changes must keep the arrays in step with the text.
CHARFORMAT EditDefaultCharFormat()
{
    CHARFORMAT cf{};
    cf.cbSize = sizeof(CHARFORMAT);
    cf.dwMask = CFM_ALL;
    cf.dwEffects = CFE_AUTOCOLOR;
    // In twips, 20 to the point, so 200 is a 10 point font.
    cf.yHeight = 200;
    cf.crTextColor = 0;
    cf.bCharSet = 1;
    std::strcpy(cf.szFaceName, "System");
    return cf;
}

// dwMask and cbSize are left out: they say how a format was passed, not how the text looks, and
// would split runs that look the same.
bool EditSameFormat(const CHARFORMAT& a, const CHARFORMAT& b)
{
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet &&
           a.bPitchAndFamily == b.bPitchAndFamily &&
           std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) == 0;
}

// Merges src into dst: what src.dwMask names is taken over, the rest of dst stays.
void EditApplyFormat(CHARFORMAT& dst, const CHARFORMAT& src)
{
    DWORD m = src.dwMask;
    // These CFM_ bits have the same values as their CFE_ effects, so one mask serves both words.
    // With CFM_BOLD in the mask and no CFE_BOLD in the effects, bold is cleared; without CFM_BOLD
    // it stays as it was.
    DWORD effBits = m & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED |
                         CFM_LINK | CFM_SUBSCRIPT);
    dst.dwEffects = (dst.dwEffects & ~effBits) | (src.dwEffects & effBits);
    // The automatic colour flag travels with the colour: a source that gives a plain colour also
    // clears CFE_AUTOCOLOR in dst, or the new crTextColor would have no effect.
    if (m & CFM_COLOR) {
        dst.dwEffects = (dst.dwEffects & ~(DWORD)CFE_AUTOCOLOR) | (src.dwEffects & CFE_AUTOCOLOR);
        dst.crTextColor = src.crTextColor;
    }
    if (m & CFM_SIZE) dst.yHeight = src.yHeight;
    if (m & CFM_OFFSET) dst.yOffset = src.yOffset;
    if (m & CFM_CHARSET) dst.bCharSet = src.bCharSet;
    if (m & CFM_FACE) {
        // Cleared first, so that nothing of a longer old name stays behind the new one. The pitch
        // and family have no mask bit of their own and go with the face.
        std::memset(dst.szFaceName, 0, LF_FACESIZE);
        GbkCopyTruncate(dst.szFaceName, LF_FACESIZE, src.szFaceName);
        dst.bPitchAndFamily = src.bPitchAndFamily;
    }
    // The result is a complete format whatever the source's mask was, so it can be stored in fmt
    // or defFmt as it is.
    dst.dwMask = CFM_ALL;
    dst.cbSize = sizeof(CHARFORMAT);
}

// Stands in for a paragraph that has no stored format: left aligned, with no indents, tabs or
// spacing.
PARAFORMAT2 RichDefaultParaFormat()
{
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(PARAFORMAT2);
    pf.dwMask = PFM_ALL2;
    pf.wAlignment = PFA_LEFT;
    return pf;
}

bool RichSameParaFormat(const PARAFORMAT2& a, const PARAFORMAT2& b)
{
    if (a.wEffects != b.wEffects || a.dxStartIndent != b.dxStartIndent ||
        a.dxRightIndent != b.dxRightIndent || a.dxOffset != b.dxOffset ||
        a.wAlignment != b.wAlignment || a.cTabCount != b.cTabCount ||
        a.dySpaceBefore != b.dySpaceBefore || a.dySpaceAfter != b.dySpaceAfter)
        return false;
    // The tab counts are equal by now, so one bound serves both arrays; stops beyond the count are
    // leftovers and are not compared.
    for (int i = 0; i < a.cTabCount && i < MAX_TAB_STOPS; ++i)
        if (a.rgxTabs[i] != b.rgxTabs[i]) return false;
    return true;
}

// Mirrors a table row's cells into its tab stops. Cells ending at 1000 and 2500 give cTabCount 2
// and the stops 1000 and 2500; cells past MAX_TAB_STOPS stay in p.cells but get no stop.
void RichMarkRow(RichEditParagraph& p)
{
    p.format.wEffects |= PFE_TABLE;
    p.format.cTabCount = (SHORT)std::min<size_t>(p.cells.size(), MAX_TAB_STOPS);
    for (int i = 0; i < p.format.cTabCount; ++i) p.format.rgxTabs[i] = p.cells[(size_t)i].right;
}

// Looks ahead from pos to the break that ends its paragraph, since the format is stored there.
// Null means the default format. The pointer leads into the stored entry, so copy from it before
// that entry is replaced.
const RichEditParagraph* RichParagraphAt(const EditData* d, size_t pos)
{
    size_t j = pos;
    while (j < d->text.size() && d->text[j] != '\r' && d->text[j] != '\n') ++j;
    if (j < d->text.size()) {
        const RichExtraPtr& ex = d->extra[j];
        // A picture's entry carries no paragraph format and counts as none.
        return ex && !ex->picture ? &ex->para : nullptr;
    }
    return d->lastPara ? &d->lastPara->para : nullptr;
}

namespace {

// The paragraphs that [a, b] touches, as the positions of their marks (size(): the last one).
std::vector<size_t> ParagraphMarks(const EditData* d, size_t a, size_t b)
{
    std::vector<size_t> marks;
    size_t j = a;
    while (true) {
        while (j < d->text.size() && d->text[j] != '\r' && d->text[j] != '\n') ++j;
        // Pushed before the end is tested, so the list has at least one entry even for an empty
        // text; EM_GETPARAFORMAT relies on that for marks[0].
        marks.push_back(j);
        // A range that ends just where a paragraph starts touches that paragraph too. In
        // "ab\r\ncd" the range 1 to 4 gives the marks 2 and 6, the range 1 to 2 only the mark 2.
        if (j >= d->text.size() || j >= b) break;
        j += d->text.compare(j, 2, "\r\n") == 0 ? 2 : 1;
    }
    return marks;
}

// Takes over the paragraph fields that src.dwMask names. big tells whether the caller's structure
// was a full PARAFORMAT2; only that one has the spacing fields.
void ApplyParaFormat(PARAFORMAT2& dst, const PARAFORMAT2& src, bool big)
{
    const DWORD m = src.dwMask;
    if (m & PFM_STARTINDENT) dst.dxStartIndent = src.dxStartIndent;
    // Relative to what the paragraph has: an indent of 720 and a source value of 360 give 1080.
    if (m & PFM_OFFSETINDENT) dst.dxStartIndent += src.dxStartIndent;
    if (m & PFM_RIGHTINDENT) dst.dxRightIndent = src.dxRightIndent;
    if (m & PFM_OFFSET) dst.dxOffset = src.dxOffset;
    if ((m & PFM_ALIGNMENT) && src.wAlignment >= PFA_LEFT && src.wAlignment <= PFA_JUSTIFY)
        dst.wAlignment = src.wAlignment;
    // A table row's tab stops are its cell edges, set by RichMarkRow, so ordinary tab settings
    // must not overwrite them.
    if ((m & PFM_TABSTOPS) && !(dst.wEffects & PFE_TABLE)) {
        // A negative count becomes 0 and a large one MAX_TAB_STOPS, which keeps the copy inside
        // both arrays.
        dst.cTabCount = (SHORT)std::max(0, std::min<int>(src.cTabCount, MAX_TAB_STOPS));
        for (int i = 0; i < dst.cTabCount; ++i) dst.rgxTabs[i] = src.rgxTabs[i];
    }
    if (!big) return;
    if (m & PFM_SPACEBEFORE) dst.dySpaceBefore = std::max<LONG>(0, src.dySpaceBefore);
    if (m & PFM_SPACEAFTER) dst.dySpaceAfter = std::max<LONG>(0, src.dySpaceAfter);
}

// A position moved off the middle of a character to the next character's start.
int CharStartAtOrAfter(const std::string& t, int pos)
{
    // A GBK trail byte can't be told from a lead byte or a letter by itself, so characters are
    // counted from the line's start; a newline is never a trail byte. With a two-byte character at
    // 4, position 5 becomes 6. Position 0 skips the search, as pos - 1 would wrap.
    int j = pos > 0 ? (int)t.rfind('\n', (size_t)pos - 1) : -1;
    j = j < 0 ? 0 : j + 1;
    while (j < pos) j = EditNextChar(t, j);
    return j;
}

// An end of a range: -1 and positions past the text mean the end.
int ClampPos(const EditData* d, LONG cp)
{
    return cp < 0 ? (int)d->text.size() : std::min((int)cp, (int)d->text.size());
}

bool IsAsciiWordChar(const std::string& t, int i)
{
    // The unsigned value matters: std::isalnum is undefined for the negative values a plain char
    // may give for bytes from 0x80 up.
    const unsigned char c = (unsigned char)t[(size_t)i];
    return c < 0x80 && (std::isalnum(c) || c == '_');
}

// Whether what is at [i, i + n) matches what (GBK pairs compared whole, ASCII letters without
// case unless asked), and for whole words whether it stands alone.
bool MatchAt(const std::string& t, int i, const std::string& what, bool matchCase, bool whole)
{
    for (size_t k = 0; k < what.size(); ++k) {
        // Reads t with no bound check of its own, so i + what.size() must not pass the end of the
        // text; FindIn tests that before it calls.
        const unsigned char x = (unsigned char)t[(size_t)i + k], y = (unsigned char)what[k];
        if (x == y) continue;
        // Case is folded only when both bytes are ASCII. A byte from 0x80 up must be equal as it
        // stands.
        if (matchCase || x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)) return false;
    }
    if (!whole) return true;
    // A word of letters and digits may not run on into more of them; a Chinese character is a
    // word of its own. The characters are found by stepping from the line's start, since a
    // pair's trail byte may look like a letter.
    const int end = i + (int)what.size();
    // As a whole word, "cat" in "concat cats cat" fails at 3 because of the "n" before it, fails
    // at 7 because of the "s" after it, and matches at 12. The left side matters only if the
    // pattern itself begins with a word character.
    if (IsAsciiWordChar(what, 0) && i > 0) {
        int j = (int)t.rfind('\n', (size_t)i - 1);
        j = j < 0 ? 0 : j + 1;
        int prev = j;
        while (j < i) prev = j, j = EditNextChar(t, j);
        if (IsAsciiWordChar(t, prev) && EditNextChar(t, prev) == i) return false;
    }
    int last = 0;
    // Steps by characters to the start of the pattern's last one, so that the trail byte of a pair
    // is not tested as if it were a letter.
    for (int k = 0; k < (int)what.size(); k = EditNextChar(what, k)) last = k;
    if (IsAsciiWordChar(what, last) && end < (int)t.size() && IsAsciiWordChar(t, end)) return false;
    return true;
}

// Finds what between from and to: forward from `from` with FR_DOWN, else backward from `from`
// down to `to`. The start of the match, or -1.
int FindIn(const EditData* d, const std::string& what, int from, int to, DWORD flags)
{
    const std::string& t = d->text;
    const bool matchCase = (flags & FR_MATCHCASE) != 0, whole = (flags & FR_WHOLEWORD) != 0;
    const int len = (int)what.size();
    if (flags & FR_DOWN) {
        // The match must lie wholly before to. Stepping by characters keeps a match from starting
        // on the second byte of a pair.
        for (int i = from; i + len <= to; i = EditNextChar(t, i))
            if (MatchAt(t, i, what, matchCase, whole)) return i;
        return -1;
    }
    // backward: the character starts between to and from, last first
    std::vector<int> starts;
    // GBK text can't be stepped through backwards, so the character starts are gathered from the
    // front and tried in reverse.
    for (int i = 0; i < from; i = EditNextChar(t, i))
        if (i >= to) starts.push_back(i);
    // The match must also end at or before from. Looking for "ab" in "abab" from 4 finds 2, and
    // going on from 2 finds 0, so a caller can pass the last match's start to get the one before
    // it.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        if (*it + len <= from && MatchAt(t, *it, what, matchCase, whole)) return *it;
    return -1;
}

} // namespace

// Gives the format that text inserted at pos takes on.
CHARFORMAT EditFormatAt(const EditData* d, int pos)
{
    // A format chosen at an empty selection waits in insertFmt and goes before whatever surrounds
    // the position.
    if (d->haveInsertFmt) return d->insertFmt;
    if (d->fmt.empty()) return d->defFmt;
    // New text continues the character before it; at the very start there is none, so it takes the
    // first character's format.
    if (pos > 0) return d->fmt[(size_t)pos - 1];
    return d->fmt[0];
}

// Replaces the selection by RTF; the bytes taken. Without `selection` the last paragraph's
// format is taken too (the whole text was replaced).
size_t RichInsertRtf(HWND h, EditData* d, const std::string& in, bool selection, bool undo)
{
    // The position and the surrounding format are taken before EditReplace, which changes the
    // selection and the text they depend on.
    const int at = std::min(d->selStart, d->selEnd);
    RtfText rtf = RtfRead(in.data(), in.size(), EditFormatAt(d, at));
    // The length of the text that survives the replacement. What the text has beyond it afterwards
    // is what went in: 100 bytes with 10 selected leave 90, so a final size of 110 means 20 were
    // taken.
    const size_t before = d->text.size() - (size_t)std::abs(d->selEnd - d->selStart);
    if (!EditReplace(h, d, rtf.text, undo, false)) return 0;
    // The replacement can run the parent's handlers, and one of them may destroy the window. d is
    // used again only if it still belongs to h.
    if (!IsWindow(h) || d != EditOf(h)) return 0;
    // What the limit let in takes the formats read (as far as a change handler left it).
    size_t taken = d->text.size() >= before ? d->text.size() - before : 0;
    // The least of the three, so the copies below read no further than the RTF's arrays and write
    // no further than the text's.
    taken = std::min({taken, rtf.text.size(), d->text.size() - (size_t)at});
    std::copy(rtf.fmt.begin(), rtf.fmt.begin() + (std::ptrdiff_t)taken, d->fmt.begin() + at);
    std::copy(rtf.extra.begin(), rtf.extra.begin() + (std::ptrdiff_t)taken, d->extra.begin() + at);
    if (!selection) d->lastPara = rtf.lastPara;
    return taken;
}

namespace {

// A picture as one object character in place of the selection.
void InsertPicture(HWND h, EditData* d, RichEditPicture pict)
{
    // Remembered before the replacement moves the selection; it is where the placeholder will
    // stand.
    const int at = std::min(d->selStart, d->selEnd);
    if (!EditReplace(h, d, " ", true, false) || !IsWindow(h) || d != EditOf(h)) return;
    // The text limit or a change handler may have left something else here, and the picture is
    // attached only to its own blank.
    if ((size_t)at >= d->text.size() || d->text[(size_t)at] != ' ') return;
    auto ex = std::make_shared<RichExtra>();
    ex->picture = true;
    ex->pict = std::move(pict);
    d->extra[(size_t)at] = ex;
}

LONG HimetricToTwips(LONG v)
{
    // An inch is 2540 hundredths of a millimetre or 1440 twips. Half the divisor is added away
    // from zero to round: 1000 gives 1441270 / 2540 = 567, where plain division would give 566.
    // The product needs 64 bits.
    return (LONG)(((long long)v * 1440 + (v >= 0 ? 1270 : -1270)) / 2540);
}

bool PictureFromEnhMetaFile(HENHMETAFILE hemf, RichEditPicture* p)
{
    ENHMETAHEADER hdr{};
    if (!GetEnhMetaFileHeader(hemf, sizeof hdr, &hdr)) return false;
    // The first call only asks for the size; the second must fill exactly that many bytes, or the
    // picture is refused.
    const UINT size = GetWinMetaFileBits(hemf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    if (!size) return false;
    p->data.assign(size, '\0');
    if (GetWinMetaFileBits(hemf, size, reinterpret_cast<LPBYTE>(&p->data[0]), MM_ANISOTROPIC,
                           nullptr) != size)
        return false;
    p->kind = RICHPICT_WMF;
    p->mapMode = MM_ANISOTROPIC;
    // The header's frame is in 0.01 mm, the unit HimetricToTwips expects.
    p->width = hdr.rclFrame.right - hdr.rclFrame.left;
    p->height = hdr.rclFrame.bottom - hdr.rclFrame.top;
    p->goalWidth = HimetricToTwips(p->width);
    p->goalHeight = HimetricToTwips(p->height);
    return true;
}

bool PictureFromMetaFilePict(HANDLE g, RichEditPicture* p)
{
    const auto* mfp = static_cast<const METAFILEPICT*>(GlobalLock(g));
    if (!mfp) return false;
    bool ok = false;
    // The block must be large enough for the structure before its fields are read. Failures fall
    // through to the single GlobalUnlock instead of returning early.
    if (GlobalSize(g) >= sizeof(METAFILEPICT)) {
        const UINT size = GetMetaFileBitsEx(mfp->hMF, 0, nullptr);
        if (size) {
            p->data.assign(size, '\0');
            ok = GetMetaFileBitsEx(mfp->hMF, size, &p->data[0]) == size;
            p->kind = RICHPICT_WMF;
            // Kept within 1 to 8, the range of the mapping modes from MM_TEXT to MM_ANISOTROPIC.
            p->mapMode = (int)std::max<LONG>(1, std::min<LONG>(mfp->mm, 8));
            // the extents are a size in 0.01 mm for the scalable modes
            const bool scalable = mfp->mm == MM_ANISOTROPIC || mfp->mm == MM_ISOTROPIC;
            // A negative extent gives only a ratio, not a size, so it becomes 0, and the goal size
            // with it.
            p->width = scalable ? std::max<LONG>(0, mfp->xExt) : 0;
            p->height = scalable ? std::max<LONG>(0, mfp->yExt) : 0;
            p->goalWidth = HimetricToTwips(p->width);
            p->goalHeight = HimetricToTwips(p->height);
        }
    }
    GlobalUnlock(g);
    return ok;
}

// A packed DIB: its header must hold a picture; shown at 96 pixels per inch.
bool PictureFromDib(HANDLE g, RichEditPicture* p)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(g));
    if (!bytes) return false;
    const size_t size = GlobalSize(g);
    bool ok = false;
    if (size >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, bytes, sizeof bi);
        // The limits on width and height also keep the sums below small: 65535 * 15 is 983025,
        // well within a LONG.
        if (bi.biSize >= sizeof(BITMAPINFOHEADER) && bi.biSize <= size && bi.biWidth > 0 &&
            bi.biHeight != 0 && bi.biWidth <= 65535 && bi.biHeight >= -65535 &&
            bi.biHeight <= 65535) {
            p->kind = RICHPICT_DIB;
            p->width = bi.biWidth;
            // A negative height marks a DIB stored from the top row down; the size is its absolute
            // value.
            p->height = bi.biHeight < 0 ? -bi.biHeight : bi.biHeight;
            // 1440 twips to the inch over 96 pixels to the inch makes 15 twips a pixel.
            p->goalWidth = p->width * 15;
            p->goalHeight = p->height * 15;
            p->data.assign(bytes, size);
            ok = true;
        }
    }
    GlobalUnlock(g);
    return ok;
}

std::string ClipboardBytes(HANDLE g)
{
    std::string out;
    if (const auto* p = static_cast<const char*>(GlobalLock(g))) {
        // The block may be larger than its string or lack a terminator, so the length stops at the
        // first zero or at the block's end.
        out.assign(p, strnlen(p, GlobalSize(g)));
        GlobalUnlock(g);
    }
    return out;
}

} // namespace

// Paste: the clipboard's RTF, else its text, else a picture (an enhanced metafile, a metafile
// picture or a DIB), as the first of them the clipboard holds.
void RichPaste(HWND h, EditData* d)
{
    if (!OpenClipboard(h)) return;
    std::string rtf, text;
    RichEditPicture pict;
    bool havePict = false;
    bool haveText = false;
    // The first format with a handle decides, even if it yields nothing: an empty RTF block does
    // not fall back to the text.
    if (HANDLE g = GetClipboardData(RegisterClipboardFormat(CF_RTF))) {
        rtf = ClipboardBytes(g);
    } else if (HANDLE t = GetClipboardData(CF_TEXT)) {
        text = ClipboardBytes(t);
        haveText = true;
    } else if (HANDLE e = GetClipboardData(CF_ENHMETAFILE)) {
        havePict = PictureFromEnhMetaFile(reinterpret_cast<HENHMETAFILE>(e), &pict);
    } else if (HANDLE m = GetClipboardData(CF_METAFILEPICT)) {
        havePict = PictureFromMetaFilePict(m, &pict);
    } else if (HANDLE b = GetClipboardData(CF_DIB)) {
        havePict = PictureFromDib(b, &pict);
    }
    // All data has been copied by now. The handles belong to the clipboard, and the edits below
    // may run handlers, so it is closed before the text changes.
    CloseClipboard();
    if (!rtf.empty())
        RichInsertRtf(h, d, rtf, true, true);
    else if (haveText)
        EditReplace(h, d, text, true, true);
    else if (havePict)
        InsertPicture(h, d, std::move(pict));
}

// The rich-edit messages; plain edits answer some of them too.
bool RichEditMessage(HWND h, EditData* d, UINT m, WPARAM w, LPARAM l, LRESULT* res)
{
    switch (m) {
    case EM_SETCHARFORMAT: {
        if (!d->rich || !l) return Handled(res, 0);
        auto* cf = reinterpret_cast<const CHARFORMAT*>(l);
        if (cf->cbSize < sizeof(CHARFORMAT)) return Handled(res, 0);
        // SCF_ALL is tested first and so wins over SCF_SELECTION; with neither, only the default
        // format changes.
        if (w & SCF_ALL) {
            for (auto& f : d->fmt) EditApplyFormat(f, *cf);
            // With no text there is nothing in fmt to change, and EditFormatAt answers from
            // defFmt, so the format goes there.
            if (d->fmt.empty()) EditApplyFormat(d->defFmt, *cf);
        } else if (w & SCF_SELECTION) {
            if (d->selStart == d->selEnd) {
                // No text changes here; the format waits for the next insertion. As EditFormatAt
                // returns a waiting format first, bold and then italic sent one after the other
                // add up to both.
                CHARFORMAT f = EditFormatAt(d, d->selStart);
                EditApplyFormat(f, *cf);
                d->insertFmt = f;
                d->haveInsertFmt = true;
            } else {
                for (int i = d->selStart; i < d->selEnd; ++i)
                    EditApplyFormat(d->fmt[(size_t)i], *cf);
            }
        } else {
            EditApplyFormat(d->defFmt, *cf);
        }
        InvalidateRect(h, nullptr, TRUE);
        return Handled(res, 1);
    }
    case EM_GETCHARFORMAT: {
        if (!d->rich || !l) return Handled(res, 0);
        auto* cf = reinterpret_cast<CHARFORMAT*>(l);
        UINT size = cf->cbSize;
        CHARFORMAT out;
        DWORD mask = CFM_ALL;
        if (w & SCF_SELECTION) {
            if (d->selStart == d->selEnd) {
                out = EditFormatAt(d, d->selStart);
            } else {
                // The values reported are the first character's, and each attribute that differs
                // later loses its bit in mask. A bold character followed by a plain one of the
                // same font clears only CFM_BOLD.
                out = d->fmt[(size_t)d->selStart];
                for (int i = d->selStart + 1; i < d->selEnd; ++i) {
                    const CHARFORMAT& g = d->fmt[(size_t)i];
                    DWORD diffEff = out.dwEffects ^ g.dwEffects;
                    mask &= ~(diffEff & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                                         CFM_PROTECTED | CFM_LINK));
                    if (g.crTextColor != out.crTextColor || (diffEff & CFE_AUTOCOLOR))
                        mask &= ~(DWORD)CFM_COLOR;
                    if (g.yHeight != out.yHeight) mask &= ~(DWORD)CFM_SIZE;
                    if (g.yOffset != out.yOffset) mask &= ~(DWORD)CFM_OFFSET;
                    if (g.bCharSet != out.bCharSet) mask &= ~(DWORD)CFM_CHARSET;
                    if (std::strncmp(g.szFaceName, out.szFaceName, LF_FACESIZE) != 0)
                        mask &= ~(DWORD)CFM_FACE;
                }
            }
        } else {
            out = d->defFmt;
        }
        out.dwMask = mask;
        out.cbSize = size;
        std::memcpy(cf, &out, sizeof(CHARFORMAT));
        // A caller with the longer CHARFORMAT2 gets its additional fields as zeros, not as
        // whatever its buffer held.
        if (size >= sizeof(CHARFORMAT2))
            std::memset(reinterpret_cast<BYTE*>(cf) + sizeof(CHARFORMAT), 0,
                        sizeof(CHARFORMAT2) - sizeof(CHARFORMAT));
        return Handled(res, (LRESULT)mask);
    }
    case EM_SETEVENTMASK: {
        DWORD old = d->eventMask;
        d->eventMask = (DWORD)l;
        return Handled(res, old);
    }
    case EM_GETEVENTMASK: return Handled(res, d->eventMask);
    case EM_SETBKGNDCOLOR: {
        COLORREF old = d->back;
        // A nonzero w asks for the system window colour and l is ignored. The colour is looked up
        // once, now, and kept as a plain value.
        d->back = w ? GetSysColor(COLOR_WINDOW) : (COLORREF)l;
        return Handled(res, old);
    }
    case EM_HIDESELECTION: return Handled(res, 0);
    case EM_SETOPTIONS: return Handled(res, 0);
    case EM_GETOPTIONS: return Handled(res, 0);
    case EM_GETSELTEXT: {
        if (!l) return Handled(res, 0);
        std::string s = d->text.substr((size_t)d->selStart, (size_t)(d->selEnd - d->selStart));
        // The message carries no buffer size: the caller must provide room for the selection and a
        // terminating zero.
        std::memcpy(reinterpret_cast<char*>(l), s.c_str(), s.size() + 1);
        return Handled(res, (LRESULT)s.size());
    }
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGE*>(l);
        if (!tr || !tr->lpstrText) return Handled(res, 0);
        int a = std::min(std::max(0, (int)tr->chrg.cpMin), (int)d->text.size());
        int b = ClampPos(d, tr->chrg.cpMax);
        // A reversed range yields an empty string. For a text of 5 bytes, 3 to -1 copies 2 bytes
        // and a zero, so the buffer needs one byte more than the range.
        if (b < a) b = a;
        std::memcpy(tr->lpstrText, d->text.data() + a, (size_t)(b - a));
        tr->lpstrText[b - a] = 0;
        return Handled(res, b - a);
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
        auto* ft = reinterpret_cast<FINDTEXTEX*>(l);
        if (!ft || !ft->lpstrText) return Handled(res, -1);
        // Only FINDTEXTEX has chrgText; an EM_FINDTEXT caller may pass the shorter structure, so
        // the field is touched only for the longer one. It is set before the empty pattern is
        // refused, so that case reports -1 too.
        if (m == EM_FINDTEXTEX) ft->chrgText.cpMin = ft->chrgText.cpMax = -1;
        if (!*ft->lpstrText) return Handled(res, -1);
        const std::string what = ft->lpstrText;
        const int from = CharStartAtOrAfter(
            d->text, std::min(std::max(0, (int)ft->chrg.cpMin), (int)d->text.size()));
        // down: to the end of the range; up: to its lower end (cpMax), the start for -1
        const int to = (w & FR_DOWN) ? ClampPos(d, ft->chrg.cpMax)
                                     : std::max(0, std::min((int)ft->chrg.cpMax, from));
        const int at = FindIn(d, what, from, to, (DWORD)w);
        if (m == EM_FINDTEXTEX) {
            ft->chrgText.cpMin = at;
            ft->chrgText.cpMax = at < 0 ? -1 : at + (LONG)what.size();
        }
        return Handled(res, at);
    }
    // w tells whether to draw or only to measure. The view passes a null l when it has finished
    // with a range.
    case EM_FORMATRANGE:
        if (!d->rich) return Handled(res, 0);
        return Handled(res, RichFormatRange(d, w != 0, reinterpret_cast<const FORMATRANGE*>(l)));
    case EM_DISPLAYBAND: return Handled(res, FALSE); // bands are not kept between calls
    case EM_CANPASTE: {
        // The same five formats RichPaste can take. w names one of them to ask about, or is 0 for
        // any.
        const UINT kinds[] = {RegisterClipboardFormat(CF_RTF), CF_TEXT, CF_ENHMETAFILE,
                              CF_METAFILEPICT, CF_DIB};
        for (UINT k : kinds)
            if ((w == 0 || (UINT)w == k) && IsClipboardFormatAvailable(k)) return Handled(res, 1);
        return Handled(res, 0);
    }
    case EM_SETPARAFORMAT: {
        auto* pf = reinterpret_cast<const PARAFORMAT2*>(l);
        if (!d->rich || !pf || pf->cbSize < sizeof(PARAFORMAT)) return Handled(res, 0);
        PARAFORMAT2 src = RichDefaultParaFormat();
        // Laid over a default format, so the fields a shorter caller's structure lacks have
        // defined values.
        std::memcpy(&src, pf, std::min<size_t>(pf->cbSize, sizeof(PARAFORMAT2)));
        const bool big = pf->cbSize >= sizeof(PARAFORMAT2);
        const size_t a = (size_t)std::min(d->selStart, d->selEnd);
        const size_t b = (size_t)std::max(d->selStart, d->selEnd);
        for (size_t mark : ParagraphMarks(d, a, b)) {
            const RichEditParagraph* old = RichParagraphAt(d, mark);
            // A new entry replaces the old one instead of changing it: entries are held by shared
            // pointers, and any other holder must keep what it had.
            auto ex = std::make_shared<RichExtra>();
            if (old)
                ex->para = *old;
            else
                ex->para.format = RichDefaultParaFormat();
            ApplyParaFormat(ex->para.format, src, big);
            // The final paragraph has no break in the text to carry its format, so it is kept in
            // lastPara.
            if (mark < d->text.size())
                d->extra[mark] = ex;
            else
                d->lastPara = ex;
        }
        InvalidateRect(h, nullptr, TRUE);
        return Handled(res, 1);
    }
    case EM_GETPARAFORMAT: {
        auto* pf = reinterpret_cast<PARAFORMAT2*>(l);
        if (!d->rich || !pf || pf->cbSize < sizeof(PARAFORMAT)) return Handled(res, 0);
        const size_t a = (size_t)std::min(d->selStart, d->selEnd);
        const size_t b = (size_t)std::max(d->selStart, d->selEnd);
        const std::vector<size_t> marks = ParagraphMarks(d, a, b);
        const RichEditParagraph* first = RichParagraphAt(d, marks[0]);
        PARAFORMAT2 out = first ? first->format : RichDefaultParaFormat();
        // As for characters, the first paragraph gives the values, and a bit is cleared where a
        // later one differs.
        DWORD mask = PFM_ALL2;
        for (size_t i = 1; i < marks.size(); ++i) {
            const RichEditParagraph* p = RichParagraphAt(d, marks[i]);
            const PARAFORMAT2 g = p ? p->format : RichDefaultParaFormat();
            if (g.dxStartIndent != out.dxStartIndent) mask &= ~(DWORD)PFM_STARTINDENT;
            if (g.dxRightIndent != out.dxRightIndent) mask &= ~(DWORD)PFM_RIGHTINDENT;
            if (g.dxOffset != out.dxOffset) mask &= ~(DWORD)PFM_OFFSET;
            if (g.wAlignment != out.wAlignment) mask &= ~(DWORD)PFM_ALIGNMENT;
            if (g.dySpaceBefore != out.dySpaceBefore) mask &= ~(DWORD)PFM_SPACEBEFORE;
            if (g.dySpaceAfter != out.dySpaceAfter) mask &= ~(DWORD)PFM_SPACEAFTER;
            if ((g.wEffects ^ out.wEffects) & PFE_TABLE) mask &= ~(DWORD)PFM_TABLE;
        }
        const UINT size = pf->cbSize;
        out.dwMask = mask;
        out.cbSize = size;
        // No more than the caller's cbSize is written, so a caller with the shorter PARAFORMAT
        // gets just the leading fields.
        std::memcpy(pf, &out, std::min<size_t>(size, sizeof(PARAFORMAT2)));
        return Handled(res, (LRESULT)mask);
    }
    case EM_STREAMIN: {
        auto* es = reinterpret_cast<EDITSTREAM*>(l);
        if (!d->rich || !es || !es->pfnCallback || !(w & (SF_TEXT | SF_RTF)))
            return Handled(res, 0);
        // The whole stream is gathered before anything is parsed or replaced, since an RTF group
        // may run across the 4096-byte blocks. What arrived before an error is still inserted.
        std::string in;
        BYTE buf[4096];
        while (true) {
            LONG got = 0;
            es->dwError = es->pfnCallback(es->dwCookie, buf, (LONG)sizeof buf, &got);
            if (es->dwError || got <= 0) break;
            in.append(reinterpret_cast<char*>(buf), (size_t)std::min<LONG>(got, sizeof buf));
        }
        // Without SFF_SELECTION the stream replaces everything, which is done by selecting the
        // whole text first.
        if (!(w & SFF_SELECTION)) EditSetSel(d, 0, -1);
        if (!(w & SF_RTF)) {
            EditReplace(h, d, in, false, false);
            return Handled(res, (LRESULT)in.size());
        }
        return Handled(res, (LRESULT)RichInsertRtf(h, d, in, (w & SFF_SELECTION) != 0, false));
    }
    case EM_STREAMOUT: {
        auto* es = reinterpret_cast<EDITSTREAM*>(l);
        if (!d->rich || !es || !es->pfnCallback || !(w & (SF_TEXT | SF_RTF)))
            return Handled(res, 0);
        const bool sel = (w & SFF_SELECTION) != 0;
        const size_t a = sel ? (size_t)std::min(d->selStart, d->selEnd) : 0;
        const size_t n = sel ? (size_t)std::abs(d->selEnd - d->selStart) : d->text.size();
        const std::string out = (w & SF_RTF) ? RtfWrite(*d, a, n) : d->text.substr(a, n);
        // Handed over in pieces, as long as the callback takes them.
        LONG done = 0;
        es->dwError = 0;
        while ((size_t)done < out.size()) {
            // 10000 bytes go out as 4096, 4096 and 1808 if the callback takes each piece whole; if
            // it takes less, the next piece begins where it stopped.
            const LONG piece = (LONG)std::min<size_t>(out.size() - (size_t)done, 4096);
            LONG wrote = 0;
            es->dwError = es->pfnCallback(
                es->dwCookie, reinterpret_cast<LPBYTE>(const_cast<char*>(out.data()) + done), piece,
                &wrote);
            // Without the test for wrote, a callback that takes nothing would keep the loop going
            // forever.
            if (es->dwError || wrote <= 0) break;
            done += std::min(wrote, piece);
        }
        return Handled(res, done);
    }

    // Lets the caller go on with its own handling of the message.
    default: return false;
    }
}

} // namespace v3d_internal

using namespace v3d_internal;

// What tests read of a rich edit.
std::vector<RichEditRun> PlatformRichEditRuns(HWND hWnd)
{
    std::vector<RichEditRun> runs;
    EditData* d = EditOf(hWnd);
    if (!d || !d->rich) return runs;
    for (size_t i = 0; i < d->text.size(); ++i) {
        // A new run starts where the look changes, not where the mask does; that is why the mask
        // is set to one value below.
        if (runs.empty() || !EditSameFormat(runs.back().format, d->fmt[i])) {
            RichEditRun run;
            run.format = d->fmt[i];
            run.format.dwMask = CFM_ALL;
            runs.push_back(run);
        }
        runs.back().text += d->text[i];
    }
    return runs;
}

// Returns at least one paragraph for a rich edit. cpMax stops before the break: "ab\r\ncd" gives 0
// to 2 and 4 to 6. A text that ends in a break gets an empty last paragraph, formatted from
// lastPara.
std::vector<RichEditParagraph> PlatformRichEditParagraphs(HWND hWnd)
{
    std::vector<RichEditParagraph> paras;
    EditData* d = EditOf(hWnd);
    if (!d || !d->rich) return paras;
    for (size_t start = 0;;) {
        const RichEditParagraph* p = RichParagraphAt(d, start);
        RichEditParagraph one;
        if (p)
            one = *p;
        else
            one.format = RichDefaultParaFormat();
        size_t j = start;
        while (j < d->text.size() && d->text[j] != '\r' && d->text[j] != '\n') ++j;
        one.cpMin = (LONG)start;
        one.cpMax = (LONG)j;
        paras.push_back(one);
        if (j >= d->text.size()) break;
        start = j + (d->text.compare(j, 2, "\r\n") == 0 ? 2 : 1);
    }
    return paras;
}

std::vector<RichEditObject> PlatformRichEditObjects(HWND hWnd)
{
    std::vector<RichEditObject> objects;
    EditData* d = EditOf(hWnd);
    if (!d || !d->rich) return objects;
    // The index in extra is the picture's character position, so the objects come out in text
    // order.
    for (size_t i = 0; i < d->extra.size(); ++i)
        if (d->extra[i] && d->extra[i]->picture) {
            RichEditObject o;
            o.cp = (LONG)i;
            o.picture = d->extra[i]->pict;
            objects.push_back(o);
        }
    return objects;
}

BOOL PlatformRichEditDefaultFormat(HWND hWnd, CHARFORMAT* pcf)
{
    EditData* d = EditOf(hWnd);
    // On FALSE the caller's structure is left untouched.
    if (!d || !d->rich || !pcf) return FALSE;
    *pcf = d->defFmt;
    return TRUE;
}
