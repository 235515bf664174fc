// The rich edit's character formats, event mask, text ranges, search and its text and RTF
// streams;
// the rest of its behaviour is the edit control's (Edit.cpp).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/wnd/EditInternal.h"
#include "platform/wnd/RtfInternal.h"

namespace v3d_internal {

CHARFORMAT EditDefaultCharFormat()
{
    CHARFORMAT cf{};
    cf.cbSize = sizeof(CHARFORMAT);
    cf.dwMask = CFM_ALL;
    cf.dwEffects = CFE_AUTOCOLOR;
    cf.yHeight = 200;
    cf.crTextColor = 0;
    cf.bCharSet = 1;
    std::strcpy(cf.szFaceName, "System");
    return cf;
}

bool EditSameFormat(const CHARFORMAT& a, const CHARFORMAT& b)
{
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet &&
           a.bPitchAndFamily == b.bPitchAndFamily &&
           std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) == 0;
}

void EditApplyFormat(CHARFORMAT& dst, const CHARFORMAT& src)
{
    DWORD m = src.dwMask;
    DWORD effBits =
        m & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK |
             CFM_SUBSCRIPT);
    dst.dwEffects = (dst.dwEffects & ~effBits) | (src.dwEffects & effBits);
    if (m & CFM_COLOR) {
        dst.dwEffects = (dst.dwEffects & ~(DWORD)CFE_AUTOCOLOR) | (src.dwEffects & CFE_AUTOCOLOR);
        dst.crTextColor = src.crTextColor;
    }
    if (m & CFM_SIZE) dst.yHeight = src.yHeight;
    if (m & CFM_OFFSET) dst.yOffset = src.yOffset;
    if (m & CFM_CHARSET) dst.bCharSet = src.bCharSet;
    if (m & CFM_FACE) {
        std::memset(dst.szFaceName, 0, LF_FACESIZE);
        GbkCopyTruncate(dst.szFaceName, LF_FACESIZE, src.szFaceName);
        dst.bPitchAndFamily = src.bPitchAndFamily;
    }
    dst.dwMask = CFM_ALL;
    dst.cbSize = sizeof(CHARFORMAT);
}

CHARFORMAT EditFormatAt(const EditData* d, int pos)
{
    if (d->haveInsertFmt) return d->insertFmt;
    if (d->fmt.empty()) return d->defFmt;
    if (pos > 0) return d->fmt[(size_t)pos - 1];
    return d->fmt[0];
}

// The rich-edit messages; plain edits answer some of them too.
bool RichEditMessage(HWND h, EditData* d, UINT m, WPARAM w, LPARAM l, LRESULT* res)
{
    switch (m) {
    case EM_SETCHARFORMAT: {
        if (!d->rich || !l) return Handled(res, 0);
        auto* cf = reinterpret_cast<const CHARFORMAT*>(l);
        if (cf->cbSize < sizeof(CHARFORMAT)) return Handled(res, 0);
        if (w & SCF_ALL) {
            for (auto& f : d->fmt) EditApplyFormat(f, *cf);
            if (d->fmt.empty()) EditApplyFormat(d->defFmt, *cf);
        } else if (w & SCF_SELECTION) {
            if (d->selStart == d->selEnd) {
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
        d->back = w ? GetSysColor(COLOR_WINDOW) : (COLORREF)l;
        return Handled(res, old);
    }
    case EM_HIDESELECTION: return Handled(res, 0);
    case EM_SETOPTIONS: return Handled(res, 0);
    case EM_GETOPTIONS: return Handled(res, 0);
    case EM_GETSELTEXT: {
        if (!l) return Handled(res, 0);
        std::string s = d->text.substr((size_t)d->selStart, (size_t)(d->selEnd - d->selStart));
        std::memcpy(reinterpret_cast<char*>(l), s.c_str(), s.size() + 1);
        return Handled(res, (LRESULT)s.size());
    }
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGE*>(l);
        if (!tr || !tr->lpstrText) return Handled(res, 0);
        int a = std::max(0, (int)tr->chrg.cpMin);
        int b = tr->chrg.cpMax < 0 ? (int)d->text.size()
                                   : std::min((int)tr->chrg.cpMax, (int)d->text.size());
        if (b < a) b = a;
        std::memcpy(tr->lpstrText, d->text.data() + a, (size_t)(b - a));
        tr->lpstrText[b - a] = 0;
        return Handled(res, b - a);
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
        auto* ft = reinterpret_cast<FINDTEXTEX*>(l);
        if (!ft || !ft->lpstrText || !*ft->lpstrText) return Handled(res, -1);
        std::string what = ft->lpstrText;
        int from = std::max(0, (int)ft->chrg.cpMin);
        int to = ft->chrg.cpMax < 0 ? (int)d->text.size()
                                    : std::min((int)ft->chrg.cpMax, (int)d->text.size());
        bool down = (w & FR_DOWN) || true;
        (void)down;
        bool matchCase = (w & FR_MATCHCASE) != 0;
        for (int i = from; i + (int)what.size() <= to; i = EditNextChar(d->text, i)) {
            bool eq = true;
            for (size_t k = 0; k < what.size() && eq; ++k) {
                char x = d->text[(size_t)i + k], y = what[k];
                if (!matchCase && (unsigned char)x < 0x80 && (unsigned char)y < 0x80)
                    eq = std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
                else
                    eq = x == y;
            }
            if (eq) {
                if (m == EM_FINDTEXTEX) {
                    ft->chrgText.cpMin = i;
                    ft->chrgText.cpMax = i + (LONG)what.size();
                }
                return Handled(res, i);
            }
        }
        return Handled(res, -1);
    }
    case EM_STREAMIN: {
        auto* es = reinterpret_cast<EDITSTREAM*>(l);
        if (!d->rich || !es || !es->pfnCallback || !(w & (SF_TEXT | SF_RTF)))
            return Handled(res, 0);
        std::string in;
        BYTE buf[4096];
        while (true) {
            LONG got = 0;
            es->dwError = es->pfnCallback(es->dwCookie, buf, (LONG)sizeof buf, &got);
            if (es->dwError || got <= 0) break;
            in.append(reinterpret_cast<char*>(buf), (size_t)std::min<LONG>(got, sizeof buf));
        }
        if (!(w & SFF_SELECTION)) EditSetSel(d, 0, -1);
        if (!(w & SF_RTF)) {
            EditReplace(h, d, in, false, false);
            return Handled(res, (LRESULT)in.size());
        }
        const int at = std::min(d->selStart, d->selEnd);
        RtfText rtf = RtfRead(in.data(), in.size(), EditFormatAt(d, at));
        const size_t before = d->text.size() - (size_t)std::abs(d->selEnd - d->selStart);
        if (!EditReplace(h, d, rtf.text, false, false)) return Handled(res, 0);
        // What the limit let in takes the formats read.
        const size_t taken = d->text.size() - before;
        if (IsWindow(h) && d == EditOf(h))
            std::copy(rtf.fmt.begin(), rtf.fmt.begin() + (std::ptrdiff_t)taken,
                      d->fmt.begin() + at);
        return Handled(res, (LRESULT)taken);
    }
    case EM_STREAMOUT: {
        auto* es = reinterpret_cast<EDITSTREAM*>(l);
        if (!d->rich || !es || !es->pfnCallback || !(w & (SF_TEXT | SF_RTF)))
            return Handled(res, 0);
        const bool sel = (w & SFF_SELECTION) != 0;
        const size_t a = sel ? (size_t)std::min(d->selStart, d->selEnd) : 0;
        const size_t n = sel ? (size_t)std::abs(d->selEnd - d->selStart) : d->text.size();
        std::string out = d->text.substr(a, n);
        if (w & SF_RTF)
            out = RtfWrite(out, std::vector<CHARFORMAT>(d->fmt.begin() + (std::ptrdiff_t)a,
                                                        d->fmt.begin() + (std::ptrdiff_t)(a + n)));
        // Handed over in pieces, as long as the callback takes them.
        LONG done = 0;
        es->dwError = 0;
        while ((size_t)done < out.size()) {
            const LONG piece = (LONG)std::min<size_t>(out.size() - (size_t)done, 4096);
            LONG wrote = 0;
            es->dwError = es->pfnCallback(
                es->dwCookie, reinterpret_cast<LPBYTE>(&out[(size_t)done]), piece, &wrote);
            if (es->dwError || wrote <= 0) break;
            done += std::min(wrote, piece);
        }
        return Handled(res, done);
    }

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

BOOL PlatformRichEditDefaultFormat(HWND hWnd, CHARFORMAT* pcf)
{
    EditData* d = EditOf(hWnd);
    if (!d || !d->rich || !pcf) return FALSE;
    *pcf = d->defFmt;
    return TRUE;
}
