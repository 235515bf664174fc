// The control window classes (static, button, edit, rich edit, progress bar, scroll bar) and
// their class-library wrappers.
#include <algorithm>
#include <cstring>

#include "platform/wnd/AfxControls.h"
#include "platform/wnd/Clipboard.h"
#include "platform/wnd/ListInternal.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

namespace {

const int kCharW = 8;
const int kLineH = 16;

void Notify(HWND h, WORD code)
{
    WndRec* r = Rec(h);
    if (!r || !(r->style & WS_CHILD)) return;
    HWND parent = r->parent;
    WORD id = (WORD)r->id;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)h);
}

// ---- Static --------------------------------------------------------------------------------

struct StaticData : ControlData {
    HANDLE image = nullptr;
};

LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<StaticData>();
    auto* d = static_cast<StaticData*>(r->control.get());
    switch (m) {
    case WM_NCHITTEST: return (r->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (r->style & SS_NOTIFY) Notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (r->style & SS_NOTIFY) Notify(h, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
        HANDLE old = d->image;
        d->image = (HANDLE)(m == STM_SETICON ? w : l);
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)old;
    }
    case STM_GETIMAGE:
    case STM_GETICON: return (LRESULT)d->image;
    case WM_SETTEXT: {
        LRESULT res = DefWindowProc(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Button --------------------------------------------------------------------------------

struct ButtonData : ControlData {
    UINT check = 0;
    bool pushed = false;
    bool tracking = false;
    HANDLE image = nullptr;
};

UINT ButtonType(const WndRec* r)
{
    return r->style & BS_TYPEMASK;
}

void UncheckGroupSiblings(HWND h)
{
    // the radio buttons of h's group: from the group's first control to the next WS_GROUP
    WndRec* r = Rec(h);
    if (!r) return;
    WndRec* p = Rec(r->parent);
    if (!p) return;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), h);
    if (it == c.end()) return;
    auto start = it;
    while (start != c.begin() && !(Rec(*start)->style & WS_GROUP)) --start;
    for (auto k = start; k != c.end(); ++k) {
        if (k != start && (Rec(*k)->style & WS_GROUP)) break;
        if (*k == h) continue;
        WndRec* q = Rec(*k);
        if (q && q->cls == r->cls && ButtonType(q) == BS_AUTORADIOBUTTON)
            SendMessage(*k, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void ButtonClicked(HWND h)
{
    WndRec* r = Rec(h);
    if (!r) return;
    auto* d = static_cast<ButtonData*>(r->control.get());
    switch (ButtonType(r)) {
    case BS_AUTOCHECKBOX: d->check = d->check ? BST_UNCHECKED : BST_CHECKED; break;
    case BS_AUTO3STATE: d->check = (d->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        d->check = BST_CHECKED;
        UncheckGroupSiblings(h);
        break;
    default: break;
    }
    InvalidateRect(h, nullptr, FALSE);
    Notify(h, BN_CLICKED);
}

LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<ButtonData>();
    auto* d = static_cast<ButtonData*>(r->control.get());
    UINT type = ButtonType(r);
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        d->pushed = true;
        d->tracking = true;
        SetCapture(h);
        if (IsWindow(h) && GetFocus() != h) SetFocus(h);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (d->tracking) {
            RECT rc;
            GetClientRect(h, &rc);
            int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
            d->pushed = x >= 0 && y >= 0 && x < rc.right && y < rc.bottom;
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!d->tracking) return 0;
        d->tracking = false;
        RECT rc;
        GetClientRect(h, &rc);
        int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
        bool inside = x >= 0 && y >= 0 && x < rc.right && y < rc.bottom;
        d->pushed = false;
        if (GetCapture() == h) ReleaseCapture();
        if (inside && IsWindow(h)) ButtonClicked(h);
        return 0;
    }
    case WM_KEYDOWN:
        if (w == VK_SPACE && type != BS_GROUPBOX) {
            d->pushed = true;
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    case WM_KEYUP:
        if (w == VK_SPACE && d->pushed) {
            d->pushed = false;
            ButtonClicked(h);
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    case WM_CAPTURECHANGED:
        d->tracking = false;
        d->pushed = false;
        return 0;
    case BM_CLICK:
        if (!IsWindowEnabled(h)) return 0;
        ButtonClicked(h);
        return 0;
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK:
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
            type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
            UINT v = (UINT)w;
            if (v > 2 || (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
                v = BST_CHECKED;
            d->check = v;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case BM_GETSTATE:
        return d->check | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE: d->pushed = w != 0; return 0;
    case BM_SETSTYLE:
        r->style = (r->style & ~(DWORD)0xFFFF) | (DWORD)(w & 0xFFFF);
        if (LOWORD(l)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case BM_SETIMAGE: {
        HANDLE old = d->image;
        d->image = (HANDLE)l;
        return (LRESULT)old;
    }
    case BM_GETIMAGE: return (LRESULT)d->image;
    case WM_GETDLGCODE:
        switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_NCHITTEST:
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(h, m, w, l);
    case WM_SETTEXT: {
        LRESULT res = DefWindowProc(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        if (type == BS_OWNERDRAW && (r = Rec(h))) {
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_BUTTON;
            di.CtlID = (UINT)r->id;
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (d->pushed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0) |
                           (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
            di.hwndItem = h;
            di.hDC = ps.hdc;
            GetClientRect(h, &di.rcItem);
            SendMessage(r->parent, WM_DRAWITEM, di.CtlID, (LPARAM)&di);
        }
        EndPaint(h, &ps);
        return 0;
    }
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Edit and rich edit --------------------------------------------------------------------

struct EditData : ControlData {
    std::string text;
    std::vector<CHARFORMAT> fmt; // rich edits: one format per byte
    int selStart = 0;
    int selEnd = 0;
    int anchor = 0;
    int firstLine = 0;
    UINT limit = 30000;
    bool modified = false;
    bool rich = false;
    bool haveUndo = false;
    std::string undoText;
    std::vector<CHARFORMAT> undoFmt;
    int undoSel = 0;
    CHARFORMAT defFmt{};
    bool haveInsertFmt = false;
    CHARFORMAT insertFmt{};
    DWORD eventMask = 0;
    COLORREF back = 0;
    unsigned char pendingLead = 0;
};

CHARFORMAT DefaultCharFormat()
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

bool SameFormat(const CHARFORMAT& a, const CHARFORMAT& b)
{
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet &&
           a.bPitchAndFamily == b.bPitchAndFamily &&
           std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) == 0;
}

void ApplyFormat(CHARFORMAT& dst, const CHARFORMAT& src)
{
    DWORD m = src.dwMask;
    DWORD effBits =
        m & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK);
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

int LineCount(const std::string& t)
{
    int n = 1;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '\r' && t[i + 1] == '\n') ++n;
    return n;
}

int LineStart(const std::string& t, int line)
{
    if (line == 0) return 0;
    int n = 0;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '\r' && t[i + 1] == '\n' && ++n == line) return (int)i + 2;
    return -1;
}

int LineOf(const std::string& t, int pos)
{
    int n = 0;
    for (int i = 0; i + 1 < (int)t.size() && i + 1 < pos + 1; ++i)
        if (t[(size_t)i] == '\r' && t[(size_t)i + 1] == '\n' && i + 2 <= pos) ++n;
    return n;
}

int LineEnd(const std::string& t, int start)
{
    size_t e = t.find("\r\n", (size_t)start);
    return e == std::string::npos ? (int)t.size() : (int)e;
}

// Moves an index off the trail byte of a double-byte character.
int Snap(const std::string& t, int i)
{
    if (i < 0) i = 0;
    if (i > (int)t.size()) i = (int)t.size();
    if (i > 0 && i < (int)t.size() && GbkIsTrailAt(t.data(), t.size(), (size_t)i)) --i;
    return i;
}

int NextChar(const std::string& t, int i)
{
    if (i >= (int)t.size()) return (int)t.size();
    if (t.compare((size_t)i, 2, "\r\n") == 0) return i + 2;
    return i + GbkCharLen(t.data() + i, t.data() + t.size());
}

int PrevChar(const std::string& t, int i)
{
    if (i <= 0) return 0;
    if (i >= 2 && t.compare((size_t)i - 2, 2, "\r\n") == 0) return i - 2;
    return (int)(GbkPrev(t.c_str(), t.c_str() + i) - t.c_str());
}

int CaretOf(const EditData* d)
{
    return d->anchor == d->selStart ? d->selEnd : d->selStart;
}

EditData* EditOf(HWND h)
{
    WndRec* r = Rec(h);
    return r ? dynamic_cast<EditData*>(r->control.get()) : nullptr;
}

int VisibleLines(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return std::max(1, (int)rc.bottom / kLineH);
}

void ScrollCaret(HWND h, EditData* d)
{
    int line = LineOf(d->text, d->selEnd);
    int vis = VisibleLines(h);
    if (line < d->firstLine)
        d->firstLine = line;
    else if (line >= d->firstLine + vis)
        d->firstLine = line - vis + 1;
}

CHARFORMAT FormatAt(const EditData* d, int pos)
{
    if (d->haveInsertFmt) return d->insertFmt;
    if (d->fmt.empty()) return d->defFmt;
    if (pos > 0) return d->fmt[(size_t)pos - 1];
    return d->fmt[0];
}

void Changed(HWND h, EditData* d)
{
    d->modified = true;
    if (!d->rich || (d->eventMask & ENM_UPDATE)) Notify(h, EN_UPDATE);
    if (IsWindow(h) && (!d->rich || (d->eventMask & ENM_CHANGE))) Notify(h, EN_CHANGE);
}

// CF_TEXT of the clipboard: a GBK text with its terminator in a moveable block.
void CopyTextToClipboard(HWND h, const std::string& text)
{
    if (!OpenClipboard(h)) return;
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (auto* p = static_cast<char*>(GlobalLock(g))) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(g);
        SetClipboardData(CF_TEXT, g);
    }
    CloseClipboard();
}

// The clipboard's CF_TEXT up to its terminator or the end of its block.
bool TextFromClipboard(HWND h, std::string* pText)
{
    if (!OpenClipboard(h)) return false;
    bool ok = false;
    HANDLE g = GetClipboardData(CF_TEXT);
    if (auto* p = static_cast<const char*>(GlobalLock(g))) {
        size_t n = GlobalSize(g);
        pText->assign(p, strnlen(p, n));
        GlobalUnlock(g);
        ok = true;
    }
    CloseClipboard();
    return ok;
}

// Replaces the selection; false when nothing could be inserted (limit).
bool Replace(HWND h, EditData* d, std::string ins, bool undo, bool user)
{
    WndRec* r = Rec(h);
    if (!r) return false;
    bool multi = (r->style & ES_MULTILINE) != 0;
    if (!multi) {
        size_t nl = ins.find_first_of("\r\n");
        if (nl != std::string::npos) ins.resize(nl);
    }
    if (user && (r->style & ES_UPPERCASE))
        for (auto& c : ins)
            if (c >= 'a' && c <= 'z') c = (char)(c - 32);
    if (user && (r->style & ES_LOWERCASE))
        for (auto& c : ins)
            if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
    int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
    size_t room = d->limit > d->text.size() - (size_t)(b - a)
                      ? d->limit - (d->text.size() - (size_t)(b - a))
                      : 0;
    bool truncated = false;
    if (ins.size() > room) {
        ins.resize(GbkSafeLength(ins.data(), ins.size(), room));
        truncated = true;
    }
    if (truncated && ins.empty() && a == b) {
        Notify(h, EN_MAXTEXT);
        return false;
    }
    if (undo) {
        d->haveUndo = true;
        d->undoText = d->text;
        d->undoFmt = d->fmt;
        d->undoSel = a;
    }
    CHARFORMAT f = FormatAt(d, a);
    d->text.replace((size_t)a, (size_t)(b - a), ins);
    if (d->rich) {
        d->fmt.erase(d->fmt.begin() + a, d->fmt.begin() + b);
        d->fmt.insert(d->fmt.begin() + a, ins.size(), f);
    }
    d->haveInsertFmt = false;
    d->selStart = d->selEnd = d->anchor = a + (int)ins.size();
    ScrollCaret(h, d);
    InvalidateRect(h, nullptr, TRUE);
    Changed(h, d);
    if (truncated && IsWindow(h)) Notify(h, EN_MAXTEXT);
    return true;
}

// A start of -1 removes the selection: an edit keeps its caret, a rich edit puts it at the end
// of the text (the usual way to append). An end below 0 or past the text means the end.
void SetSel(EditData* d, int a, int b)
{
    int len = (int)d->text.size();
    if (a == -1) {
        if (d->rich)
            a = b = len;
        else
            a = b = CaretOf(d);
    }
    if (a < 0 || a > len) a = len;
    if (b < 0 || b > len) b = len;
    a = Snap(d->text, a);
    b = Snap(d->text, b);
    int s = std::min(a, b), e = std::max(a, b);
    // the insertion format set at the caret lasts until the selection really changes
    if (s != d->selStart || e != d->selEnd) d->haveInsertFmt = false;
    d->anchor = a;
    d->selStart = s;
    d->selEnd = e;
}

void MoveCaret(HWND h, EditData* d, int to, bool extend)
{
    if (extend) {
        int anchor = (d->anchor == d->selStart) ? d->selStart : d->selEnd;
        d->selStart = std::min(anchor, to);
        d->selEnd = std::max(anchor, to);
        d->anchor = anchor;
    } else {
        d->selStart = d->selEnd = d->anchor = to;
    }
    d->haveInsertFmt = false;
    ScrollCaret(h, d);
}

LRESULT EditKey(HWND h, WndRec* r, EditData* d, WPARAM vk)
{
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const std::string& t = d->text;
    int caret = CaretOf(d);
    switch (vk) {
    case VK_LEFT:
        if (!shift && d->selStart != d->selEnd)
            MoveCaret(h, d, d->selStart, false);
        else
            MoveCaret(h, d, PrevChar(t, caret), shift);
        return 0;
    case VK_RIGHT:
        if (!shift && d->selStart != d->selEnd)
            MoveCaret(h, d, d->selEnd, false);
        else
            MoveCaret(h, d, NextChar(t, caret), shift);
        return 0;
    case VK_HOME: {
        int ls = ctrl ? 0 : LineStart(t, LineOf(t, caret));
        MoveCaret(h, d, ls, shift);
        return 0;
    }
    case VK_END: {
        int le = ctrl ? (int)t.size() : LineEnd(t, LineStart(t, LineOf(t, caret)));
        MoveCaret(h, d, le, shift);
        return 0;
    }
    case VK_UP:
    case VK_DOWN: {
        if (!(r->style & ES_MULTILINE)) {
            MoveCaret(h, d, vk == VK_UP ? PrevChar(t, caret) : NextChar(t, caret), shift);
            return 0;
        }
        int line = LineOf(t, caret);
        int col = caret - LineStart(t, line);
        int target = vk == VK_UP ? line - 1 : line + 1;
        if (target < 0 || target >= LineCount(t)) return 0;
        int s = LineStart(t, target);
        int e = LineEnd(t, s);
        MoveCaret(h, d, Snap(t, std::min(s + col, e)), shift);
        return 0;
    }
    case VK_DELETE: {
        if (r->style & ES_READONLY) return 0;
        if (d->selStart == d->selEnd) {
            if (d->selEnd >= (int)t.size()) return 0;
            d->selEnd = NextChar(t, d->selEnd);
        }
        Replace(h, d, std::string(), true, true);
        return 0;
    }
    default: return DefWindowProc(h, WM_KEYDOWN, vk, 0);
    }
}

LRESULT EditChar(HWND h, WndRec* r, EditData* d, WPARAM w)
{
    unsigned char c = (unsigned char)w;
    if (d->pendingLead) {
        char pair[3] = {(char)d->pendingLead, (char)c, 0};
        d->pendingLead = 0;
        if (!(r->style & ES_READONLY)) Replace(h, d, pair, true, true);
        return 0;
    }
    if (r->style & ES_READONLY) return 0;
    bool multi = (r->style & ES_MULTILINE) != 0;
    if (c == '\b') {
        if (d->selStart == d->selEnd) {
            if (d->selStart == 0) return 0;
            d->selStart = PrevChar(d->text, d->selStart);
        }
        Replace(h, d, std::string(), true, true);
        return 0;
    }
    if (c == '\r' || c == '\n') {
        if (multi) Replace(h, d, "\r\n", true, true);
        return 0;
    }
    if (c == '\t') {
        if (multi) Replace(h, d, "\t", true, true);
        return 0;
    }
    if (c == 0x1A) { // Ctrl+Z
        SendMessage(h, EM_UNDO, 0, 0);
        return 0;
    }
    if (c == 0x01) { // Ctrl+A
        SetSel(d, 0, -1);
        return 0;
    }
    if (c < 0x20) return 0;
    if ((r->style & ES_NUMBER) && (c < '0' || c > '9')) return 0;
    if (GbkIsLeadByte(c)) {
        d->pendingLead = c;
        return 0;
    }
    char one[2] = {(char)c, 0};
    Replace(h, d, one, true, true);
    return 0;
}

LRESULT EditProcImpl(HWND h, UINT m, WPARAM w, LPARAM l, bool rich)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) {
        auto d = std::make_unique<EditData>();
        d->rich = rich;
        if (rich) {
            d->limit = 32767;
            d->defFmt = DefaultCharFormat();
        }
        r->control = std::move(d);
    }
    EditData* d = static_cast<EditData*>(r->control.get());
    switch (m) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            d->text = cs->lpszName;
            if (!(r->style & ES_MULTILINE)) {
                size_t nl = d->text.find_first_of("\r\n");
                if (nl != std::string::npos) d->text.resize(nl);
            }
            if (d->rich) d->fmt.assign(d->text.size(), d->defFmt);
        }
        return TRUE;
    }
    case WM_SETTEXT: {
        const char* s = l ? reinterpret_cast<const char*>(l) : "";
        d->text = s;
        if (!(r->style & ES_MULTILINE)) {
            size_t nl = d->text.find_first_of("\r\n");
            if (nl != std::string::npos) d->text.resize(nl);
        }
        if (d->text.size() > d->limit && !d->rich)
            d->text.resize(GbkSafeLength(d->text.data(), d->text.size(), d->limit));
        if (d->rich) d->fmt.assign(d->text.size(), d->defFmt);
        d->selStart = d->selEnd = d->anchor = 0;
        d->firstLine = 0;
        d->haveUndo = false;
        d->modified = false;
        d->haveInsertFmt = false;
        InvalidateRect(h, nullptr, TRUE);
        if (!d->rich || (d->eventMask & ENM_UPDATE)) Notify(h, EN_UPDATE);
        if (IsWindow(h) && (!d->rich || (d->eventMask & ENM_CHANGE))) Notify(h, EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT:
        if (!l || w == 0) return 0;
        return (LRESULT)GbkCopyTruncate(reinterpret_cast<char*>(l), (size_t)w, d->text.c_str());
    case WM_GETTEXTLENGTH: return (LRESULT)d->text.size();
    case EM_GETSEL: {
        if (w) *reinterpret_cast<DWORD*>(w) = (DWORD)d->selStart;
        if (l) *reinterpret_cast<DWORD*>(l) = (DWORD)d->selEnd;
        if (d->selStart > 0xFFFF || d->selEnd > 0xFFFF) return -1;
        return MAKELRESULT(d->selStart, d->selEnd);
    }
    case EM_SETSEL: SetSel(d, (int)(INT_PTR)w, (int)l); return 0;
    case EM_EXGETSEL:
        if (l) {
            auto* cr = reinterpret_cast<CHARRANGE*>(l);
            cr->cpMin = d->selStart;
            cr->cpMax = d->selEnd;
        }
        return 0;
    case EM_EXSETSEL:
        if (l) {
            auto* cr = reinterpret_cast<CHARRANGE*>(l);
            if (cr->cpMin == 0 && cr->cpMax == -1)
                SetSel(d, 0, -1);
            else
                SetSel(d, cr->cpMin, cr->cpMax);
        }
        return d->selEnd;
    case EM_REPLACESEL:
        Replace(h, d, l ? reinterpret_cast<const char*>(l) : "", w != 0, false);
        return 0;
    case EM_GETLINECOUNT: return (r->style & ES_MULTILINE) ? LineCount(d->text) : 1;
    case EM_LINESCROLL: {
        if (!(r->style & ES_MULTILINE)) return FALSE;
        int lines = (int)l;
        d->firstLine = std::max(0, std::min(d->firstLine + lines, LineCount(d->text) - 1));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case EM_SCROLL: {
        if (!(r->style & ES_MULTILINE)) return 0;
        int before = d->firstLine;
        int delta = w == SB_LINEUP     ? -1
                    : w == SB_LINEDOWN ? 1
                    : w == SB_PAGEUP   ? -VisibleLines(h)
                    : w == SB_PAGEDOWN ? VisibleLines(h)
                                       : 0;
        d->firstLine = std::max(0, std::min(d->firstLine + delta, LineCount(d->text) - 1));
        return MAKELRESULT(d->firstLine - before, 1);
    }
    case EM_SCROLLCARET: ScrollCaret(h, d); return TRUE;
    case EM_GETFIRSTVISIBLELINE: return d->firstLine;
    case EM_LINEINDEX: {
        int line = (int)(INT_PTR)w;
        if (line < 0) line = LineOf(d->text, CaretOf(d));
        return LineStart(d->text, line);
    }
    case EM_LINELENGTH: {
        int pos = (int)(INT_PTR)w;
        if (pos < 0) {
            // the unselected characters of the lines the selection touches
            int ls = LineStart(d->text, LineOf(d->text, d->selStart));
            int le = LineEnd(d->text, LineStart(d->text, LineOf(d->text, d->selEnd)));
            return (d->selStart - ls) + (le - d->selEnd);
        }
        if (pos > (int)d->text.size()) return 0;
        int s = LineStart(d->text, LineOf(d->text, pos));
        return LineEnd(d->text, s) - s;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        int pos = (int)(INT_PTR)(m == EM_EXLINEFROMCHAR ? (WPARAM)l : w);
        if (pos < 0) pos = d->selStart;
        return LineOf(d->text, std::min(pos, (int)d->text.size()));
    }
    case EM_GETLINE: {
        char* buf = reinterpret_cast<char*>(l);
        if (!buf) return 0;
        WORD max = *reinterpret_cast<WORD*>(buf);
        int s = LineStart(d->text, (int)w);
        if (s < 0) return 0;
        int n = std::min<int>(LineEnd(d->text, s) - s, max);
        std::memcpy(buf, d->text.data() + s, (size_t)n);
        return n;
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        UINT v = (UINT)(m == EM_EXLIMITTEXT ? (UINT)l : (UINT)w);
        d->limit = v ? v : (d->rich ? 0x7FFFFFFE : 0x7FFFFFFE);
        return 0;
    }
    case EM_GETLIMITTEXT: return (LRESULT)d->limit;
    case EM_GETMODIFY: return d->modified;
    case EM_SETMODIFY: d->modified = w != 0; return 0;
    case EM_CANUNDO: return d->haveUndo;
    case EM_UNDO:
    case WM_UNDO: {
        if (!d->haveUndo) return FALSE;
        std::swap(d->text, d->undoText);
        std::swap(d->fmt, d->undoFmt);
        d->selStart = d->selEnd = d->anchor = std::min(d->undoSel, (int)d->text.size());
        InvalidateRect(h, nullptr, TRUE);
        Changed(h, d);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER: d->haveUndo = false; return 0;
    case EM_SETREADONLY:
        if (w)
            r->style |= ES_READONLY;
        else
            r->style &= ~(DWORD)ES_READONLY;
        return TRUE;
    case WM_CLEAR:
        if (!(r->style & ES_READONLY) && d->selStart != d->selEnd)
            Replace(h, d, std::string(), true, true);
        return 0;
    case WM_COPY:
    case WM_CUT: {
        int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
        if (a == b || (r->style & ES_PASSWORD)) return 0;
        CopyTextToClipboard(h, d->text.substr((size_t)a, (size_t)(b - a)));
        if (m == WM_CUT && !(r->style & ES_READONLY)) Replace(h, d, std::string(), true, true);
        return 0;
    }
    case WM_PASTE: {
        if (r->style & ES_READONLY) return 0;
        std::string t;
        if (TextFromClipboard(h, &t)) Replace(h, d, t, true, true);
        return 0;
    }
    case EM_POSFROMCHAR: {
        int pos = (int)(INT_PTR)w;
        int line = LineOf(d->text, pos);
        int col = pos - LineStart(d->text, line);
        return MAKELRESULT((WORD)(1 + col * kCharW), (WORD)((line - d->firstLine) * kLineH));
    }
    case EM_CHARFROMPOS: {
        int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
        int line = std::max(0, std::min(d->firstLine + y / kLineH, LineCount(d->text) - 1));
        int s = LineStart(d->text, line);
        int pos = Snap(
            d->text, std::min(s + std::max(0, (x - 1 + kCharW / 2) / kCharW), LineEnd(d->text, s)));
        return MAKELRESULT((WORD)pos, (WORD)line);
    }
    case WM_KEYDOWN: return EditKey(h, r, d, w);
    case WM_CHAR: return EditChar(h, r, d, w);
    case WM_LBUTTONDOWN: {
        if (GetFocus() != h) SetFocus(h);
        if (!(d = EditOf(h))) return 0;
        LRESULT cp = SendMessage(h, EM_CHARFROMPOS, 0, l);
        MoveCaret(h, d, LOWORD(cp), (w & MK_SHIFT) != 0);
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == h && (w & MK_LBUTTON)) {
            LRESULT cp = SendMessage(h, EM_CHARFROMPOS, 0, l);
            MoveCaret(h, d, LOWORD(cp), true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK: {
        // selects the word under the caret
        int c = CaretOf(d);
        int a = c, b = c;
        auto word = [&](int i) {
            unsigned char ch = (unsigned char)d->text[(size_t)i];
            return ch > ' ' && ch != '\r' && ch != '\n';
        };
        while (a > 0 && word(a - 1)) --a;
        while (b < (int)d->text.size() && word(b)) ++b;
        SetSel(d, Snap(d->text, a), Snap(d->text, b));
        return 0;
    }
    case WM_SETFOCUS: Notify(h, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: Notify(h, EN_KILLFOCUS); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (r->style & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
        // a multi-line edit leaves Escape to the dialog
        if (l && (r->style & ES_MULTILINE)) {
            auto* msg = reinterpret_cast<MSG*>(l);
            if (msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_ESCAPE ||
                 (msg->wParam == VK_RETURN && !(r->style & ES_WANTRETURN))))
                code &= ~(LRESULT)DLGC_WANTALLKEYS;
            if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
                code &= ~(LRESULT)DLGC_WANTALLKEYS;
        }
        return code;
    }
    case WM_SETCURSOR:
        if (LOWORD(l) == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_IBEAM));
            return TRUE;
        }
        return DefWindowProc(h, m, w, l);
    // rich-edit messages
    case EM_SETCHARFORMAT: {
        if (!d->rich || !l) return 0;
        auto* cf = reinterpret_cast<const CHARFORMAT*>(l);
        if (cf->cbSize < sizeof(CHARFORMAT)) return 0;
        if (w & SCF_ALL) {
            for (auto& f : d->fmt) ApplyFormat(f, *cf);
            if (d->fmt.empty()) ApplyFormat(d->defFmt, *cf);
        } else if (w & SCF_SELECTION) {
            if (d->selStart == d->selEnd) {
                CHARFORMAT f = FormatAt(d, d->selStart);
                ApplyFormat(f, *cf);
                d->insertFmt = f;
                d->haveInsertFmt = true;
            } else {
                for (int i = d->selStart; i < d->selEnd; ++i) ApplyFormat(d->fmt[(size_t)i], *cf);
            }
        } else {
            ApplyFormat(d->defFmt, *cf);
        }
        InvalidateRect(h, nullptr, TRUE);
        return 1;
    }
    case EM_GETCHARFORMAT: {
        if (!d->rich || !l) return 0;
        auto* cf = reinterpret_cast<CHARFORMAT*>(l);
        UINT size = cf->cbSize;
        CHARFORMAT out;
        DWORD mask = CFM_ALL;
        if (w & SCF_SELECTION) {
            if (d->selStart == d->selEnd) {
                out = FormatAt(d, d->selStart);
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
        return (LRESULT)mask;
    }
    case EM_SETEVENTMASK: {
        DWORD old = d->eventMask;
        d->eventMask = (DWORD)l;
        return old;
    }
    case EM_GETEVENTMASK: return d->eventMask;
    case EM_SETBKGNDCOLOR: {
        COLORREF old = d->back;
        d->back = w ? GetSysColor(COLOR_WINDOW) : (COLORREF)l;
        return old;
    }
    case EM_HIDESELECTION: return 0;
    case EM_SETOPTIONS: return 0;
    case EM_GETOPTIONS: return 0;
    case EM_GETSELTEXT: {
        if (!l) return 0;
        std::string s = d->text.substr((size_t)d->selStart, (size_t)(d->selEnd - d->selStart));
        std::memcpy(reinterpret_cast<char*>(l), s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
    }
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGE*>(l);
        if (!tr || !tr->lpstrText) return 0;
        int a = std::max(0, (int)tr->chrg.cpMin);
        int b = tr->chrg.cpMax < 0 ? (int)d->text.size()
                                   : std::min((int)tr->chrg.cpMax, (int)d->text.size());
        if (b < a) b = a;
        std::memcpy(tr->lpstrText, d->text.data() + a, (size_t)(b - a));
        tr->lpstrText[b - a] = 0;
        return b - a;
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
        auto* ft = reinterpret_cast<FINDTEXTEX*>(l);
        if (!ft || !ft->lpstrText || !*ft->lpstrText) return -1;
        std::string what = ft->lpstrText;
        int from = std::max(0, (int)ft->chrg.cpMin);
        int to = ft->chrg.cpMax < 0 ? (int)d->text.size()
                                    : std::min((int)ft->chrg.cpMax, (int)d->text.size());
        bool down = (w & FR_DOWN) || true;
        (void)down;
        bool matchCase = (w & FR_MATCHCASE) != 0;
        for (int i = from; i + (int)what.size() <= to; i = NextChar(d->text, i)) {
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
                return i;
            }
        }
        return -1;
    }
    case EM_STREAMIN: {
        auto* es = reinterpret_cast<EDITSTREAM*>(l);
        if (!d->rich || !es || !es->pfnCallback || (w & SF_RTF)) return 0;
        std::string in;
        BYTE buf[4096];
        while (true) {
            LONG got = 0;
            es->dwError = es->pfnCallback(es->dwCookie, buf, (LONG)sizeof buf, &got);
            if (es->dwError || got <= 0) break;
            in.append(reinterpret_cast<char*>(buf), (size_t)got);
        }
        if (!(w & SFF_SELECTION)) SetSel(d, 0, -1);
        Replace(h, d, in, false, false);
        return (LRESULT)in.size();
    }
    case EM_STREAMOUT: {
        auto* es = reinterpret_cast<EDITSTREAM*>(l);
        if (!d->rich || !es || !es->pfnCallback || (w & SF_RTF)) return 0;
        std::string out = (w & SFF_SELECTION) ? d->text.substr((size_t)d->selStart,
                                                               (size_t)(d->selEnd - d->selStart))
                                              : d->text;
        LONG done = 0;
        es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(&out[0]),
                                      (LONG)out.size(), &done);
        return done;
    }
    default: return DefWindowProc(h, m, w, l);
    }
}

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return EditProcImpl(h, m, w, l, false);
}
LRESULT RichEditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return EditProcImpl(h, m, w, l, true);
}

// ---- Progress bar --------------------------------------------------------------------------

struct ProgressData : ControlData {
    int lo = 0, hi = 100, pos = 0, step = 10;
};

LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<ProgressData>();
    auto* d = static_cast<ProgressData*>(r->control.get());
    auto clamp = [d](int v) { return std::max(d->lo, std::min(v, d->hi)); };
    switch (m) {
    case PBM_SETRANGE: {
        LRESULT old = MAKELRESULT((WORD)d->lo, (WORD)d->hi);
        d->lo = (int)(short)LOWORD(l);
        d->hi = (int)(short)HIWORD(l);
        d->pos = clamp(d->pos);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case PBM_SETRANGE32: {
        LRESULT old = MAKELRESULT((WORD)d->lo, (WORD)d->hi);
        d->lo = (int)w;
        d->hi = (int)l;
        d->pos = clamp(d->pos);
        return old;
    }
    case PBM_GETRANGE:
        if (l) {
            reinterpret_cast<PBRANGE*>(l)->iLow = d->lo;
            reinterpret_cast<PBRANGE*>(l)->iHigh = d->hi;
        }
        return w ? d->lo : d->hi;
    case PBM_SETPOS: {
        int old = d->pos;
        d->pos = clamp((int)w);
        InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case PBM_DELTAPOS: {
        int old = d->pos;
        d->pos = clamp(d->pos + (int)w);
        return old;
    }
    case PBM_GETPOS: return d->pos;
    case PBM_SETSTEP: {
        int old = d->step;
        d->step = (int)w;
        return old;
    }
    case PBM_STEPIT: {
        int old = d->pos;
        int n = d->pos + d->step;
        if (n > d->hi) n = d->lo + (n - d->hi);
        d->pos = clamp(n);
        return old;
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: return (LRESULT)0xFF000000u;
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Scroll bar control --------------------------------------------------------------------

struct ScrollCtlData : ControlData {
    ScrollState s;
};

LRESULT ScrollBarProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<ScrollCtlData>();
    ScrollState& s = static_cast<ScrollCtlData*>(r->control.get())->s;
    auto clamp = [&s](int v) {
        int maxPos = s.nMax - std::max<int>((int)s.nPage - 1, 0);
        return std::max(s.nMin, std::min(v, maxPos));
    };
    switch (m) {
    case SBM_SETPOS: {
        int old = s.nPos;
        s.nPos = clamp((int)w);
        return old;
    }
    case SBM_GETPOS: return s.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s.nPos;
        s.nMin = (int)w;
        s.nMax = (int)l;
        s.nPos = clamp(s.nPos);
        return old;
    }
    case SBM_GETRANGE:
        if (w) *reinterpret_cast<int*>(w) = s.nMin;
        if (l) *reinterpret_cast<int*>(l) = s.nMax;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(l);
        if (!si) return s.nPos;
        if (si->fMask & SIF_RANGE) {
            s.nMin = si->nMin;
            s.nMax = si->nMax;
        }
        if (si->fMask & SIF_PAGE) s.nPage = si->nPage;
        if (si->fMask & SIF_POS) s.nPos = si->nPos;
        s.nPos = clamp(s.nPos);
        return s.nPos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(l);
        if (!si) return FALSE;
        if (si->fMask & SIF_RANGE) {
            si->nMin = s.nMin;
            si->nMax = s.nMax;
        }
        if (si->fMask & SIF_PAGE) si->nPage = s.nPage;
        if (si->fMask & SIF_POS) si->nPos = s.nPos;
        if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s.nTrackPos;
        return TRUE;
    }
    default: return DefWindowProc(h, m, w, l);
    }
}

template <class T>
CWnd* MakeWrapper()
{
    return new T;
}

void Register(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, CWnd* (*wrapper)())
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    RegisterClassRec(wc, wrapper);
}

} // namespace

namespace v3d_internal {

void RegisterControlClasses()
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR ibeam = LoadCursor(nullptr, IDC_IBEAM);
    Register("Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, arrow, &MakeWrapper<CStatic>);
    Register("Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, arrow,
             &MakeWrapper<CButton>);
    Register("Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, ibeam, &MakeWrapper<CEdit>);
    for (const char* n : {"RICHEDIT", "RichEdit20A", "RichEdit20W", "RICHEDIT50W", "RichEdit"})
        Register(n, RichEditProc, CS_DBLCLKS, ibeam, &MakeWrapper<CRichEditCtrl>);
    Register(PROGRESS_CLASS, ProgressProc, CS_HREDRAW | CS_VREDRAW, arrow,
             &MakeWrapper<CProgressCtrl>);
    Register("ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, arrow, &MakeWrapper<CScrollBar>);
    RegisterListClasses();
    RegisterComboClass();
}

} // namespace v3d_internal

// ---- Readers -------------------------------------------------------------------------------

std::vector<RichEditRun> PlatformRichEditRuns(HWND hWnd)
{
    std::vector<RichEditRun> runs;
    EditData* d = EditOf(hWnd);
    if (!d || !d->rich) return runs;
    for (size_t i = 0; i < d->text.size(); ++i) {
        if (runs.empty() || !SameFormat(runs.back().format, d->fmt[i])) {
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

BOOL PlatformEditState(HWND hWnd, std::string* pText, int* pSelStart, int* pSelEnd, int* pFirstLine)
{
    EditData* d = EditOf(hWnd);
    if (!d) return FALSE;
    if (pText) *pText = d->text;
    if (pSelStart) *pSelStart = d->selStart;
    if (pSelEnd) *pSelEnd = d->selEnd;
    if (pFirstLine) *pFirstLine = d->firstLine;
    return TRUE;
}

// ---- Wrappers ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("Static", text, style, rc, parent, id);
}
HICON CStatic::SetIcon(HICON h)
{
    return (HICON)SendMessage(STM_SETICON, (WPARAM)h);
}
HICON CStatic::GetIcon() const
{
    return (HICON)SendMessage(STM_GETICON);
}
HBITMAP CStatic::SetBitmap(HBITMAP h)
{
    return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h);
}
HBITMAP CStatic::GetBitmap() const
{
    return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP);
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("Button", caption, style, rc, parent, id);
}
UINT CButton::GetState() const
{
    return (UINT)SendMessage(BM_GETSTATE);
}
void CButton::SetState(BOOL b)
{
    SendMessage(BM_SETSTATE, (WPARAM)b);
}
int CButton::GetCheck() const
{
    return (int)SendMessage(BM_GETCHECK);
}
void CButton::SetCheck(int n)
{
    SendMessage(BM_SETCHECK, (WPARAM)n);
}
UINT CButton::GetButtonStyle() const
{
    return GetStyle() & 0xFFFF;
}
void CButton::SetButtonStyle(UINT n, BOOL b)
{
    SendMessage(BM_SETSTYLE, n, b);
}
HBITMAP CButton::SetBitmap(HBITMAP h)
{
    return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h);
}
HBITMAP CButton::GetBitmap() const
{
    return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP);
}
HICON CButton::SetIcon(HICON h)
{
    return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)h);
}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CEdit::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("Edit", nullptr, style, rc, parent, id);
}
BOOL CEdit::CanUndo() const
{
    return (BOOL)SendMessage(EM_CANUNDO);
}
int CEdit::GetLineCount() const
{
    return (int)SendMessage(EM_GETLINECOUNT);
}
BOOL CEdit::GetModify() const
{
    return (BOOL)SendMessage(EM_GETMODIFY);
}
void CEdit::SetModify(BOOL b)
{
    SendMessage(EM_SETMODIFY, (WPARAM)b);
}
DWORD CEdit::GetSel() const
{
    return (DWORD)SendMessage(EM_GETSEL);
}
void CEdit::GetSel(int& a, int& b) const
{
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    a = (int)s;
    b = (int)e;
}
void CEdit::SetSel(DWORD sel, BOOL)
{
    SendMessage(EM_SETSEL, (WPARAM)(int)(short)LOWORD(sel), (LPARAM)(int)(short)HIWORD(sel));
}
void CEdit::SetSel(int a, int b, BOOL)
{
    SendMessage(EM_SETSEL, (WPARAM)(INT_PTR)a, (LPARAM)b);
}
void CEdit::ReplaceSel(LPCTSTR s, BOOL u)
{
    SendMessage(EM_REPLACESEL, (WPARAM)u, (LPARAM)s);
}
void CEdit::LimitText(int n)
{
    SendMessage(EM_LIMITTEXT, (WPARAM)n);
}
void CEdit::SetLimitText(UINT n)
{
    SendMessage(EM_SETLIMITTEXT, n);
}
UINT CEdit::GetLimitText() const
{
    return (UINT)SendMessage(EM_GETLIMITTEXT);
}
int CEdit::LineIndex(int n) const
{
    return (int)SendMessage(EM_LINEINDEX, (WPARAM)(INT_PTR)n);
}
int CEdit::LineLength(int n) const
{
    return (int)SendMessage(EM_LINELENGTH, (WPARAM)(INT_PTR)n);
}
int CEdit::LineFromChar(int n) const
{
    return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)(INT_PTR)n);
}
int CEdit::GetLine(int n, LPTSTR buf, int max) const
{
    if (!buf || max < 2) return 0;
    *reinterpret_cast<WORD*>(buf) = (WORD)max;
    return (int)SendMessage(EM_GETLINE, (WPARAM)n, (LPARAM)buf);
}
void CEdit::LineScroll(int n, int c)
{
    SendMessage(EM_LINESCROLL, (WPARAM)c, (LPARAM)n);
}
int CEdit::GetFirstVisibleLine() const
{
    return (int)SendMessage(EM_GETFIRSTVISIBLELINE);
}
BOOL CEdit::SetReadOnly(BOOL b)
{
    return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)b);
}
BOOL CEdit::Undo()
{
    return (BOOL)SendMessage(EM_UNDO);
}
void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}
void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}
void CEdit::Copy()
{
    SendMessage(WM_COPY);
}
void CEdit::Cut()
{
    SendMessage(WM_CUT);
}
void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("RichEdit20A", nullptr, style, rc, parent, id);
}
int CRichEditCtrl::GetLineCount() const
{
    return (int)SendMessage(EM_GETLINECOUNT);
}
void CRichEditCtrl::GetSel(CHARRANGE& cr) const
{
    SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr);
}
void CRichEditCtrl::GetSel(long& a, long& b) const
{
    CHARRANGE cr{0, 0};
    GetSel(cr);
    a = cr.cpMin;
    b = cr.cpMax;
}
long CRichEditCtrl::SetSel(long a, long b)
{
    CHARRANGE cr{(LONG)a, (LONG)b};
    return (long)SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
}
long CRichEditCtrl::SetSel(CHARRANGE& cr)
{
    return (long)SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
}
void CRichEditCtrl::ReplaceSel(LPCTSTR s, BOOL u)
{
    SendMessage(EM_REPLACESEL, (WPARAM)u, (LPARAM)s);
}
CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr{0, 0};
    GetSel(cr);
    std::string buf((size_t)std::max<LONG>(0, cr.cpMax - cr.cpMin) + 1, '\0');
    LRESULT n = SendMessage(EM_GETSELTEXT, 0, (LPARAM)&buf[0]);
    return CString(buf.c_str(), (int)n);
}
long CRichEditCtrl::GetTextLength() const
{
    return (long)SendMessage(WM_GETTEXTLENGTH);
}
void CRichEditCtrl::LimitText(long n)
{
    SendMessage(EM_EXLIMITTEXT, 0, (LPARAM)n);
}
void CRichEditCtrl::LineScroll(int n, int c)
{
    SendMessage(EM_LINESCROLL, (WPARAM)c, (LPARAM)n);
}
int CRichEditCtrl::GetFirstVisibleLine() const
{
    return (int)SendMessage(EM_GETFIRSTVISIBLELINE);
}
int CRichEditCtrl::LineIndex(int n) const
{
    return (int)SendMessage(EM_LINEINDEX, (WPARAM)(INT_PTR)n);
}
int CRichEditCtrl::LineLength(int n) const
{
    return (int)SendMessage(EM_LINELENGTH, (WPARAM)(INT_PTR)n);
}
long CRichEditCtrl::LineFromChar(long n) const
{
    return (long)SendMessage(EM_EXLINEFROMCHAR, 0, (LPARAM)n);
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof cf;
    return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const
{
    cf.cbSize = sizeof cf;
    return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof cf;
    return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, (LPARAM)&cf);
}
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL b, COLORREF c)
{
    return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)b, (LPARAM)c);
}
DWORD CRichEditCtrl::GetEventMask() const
{
    return (DWORD)SendMessage(EM_GETEVENTMASK);
}
DWORD CRichEditCtrl::SetEventMask(DWORD m)
{
    return (DWORD)SendMessage(EM_SETEVENTMASK, 0, (LPARAM)m);
}
BOOL CRichEditCtrl::GetModify() const
{
    return (BOOL)SendMessage(EM_GETMODIFY);
}
void CRichEditCtrl::SetModify(BOOL b)
{
    SendMessage(EM_SETMODIFY, (WPARAM)b);
}
BOOL CRichEditCtrl::SetReadOnly(BOOL b)
{
    return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)b);
}
BOOL CRichEditCtrl::CanUndo() const
{
    return (BOOL)SendMessage(EM_CANUNDO);
}
BOOL CRichEditCtrl::Undo()
{
    return (BOOL)SendMessage(EM_UNDO);
}
void CRichEditCtrl::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}
void CRichEditCtrl::HideSelection(BOOL h, BOOL p)
{
    SendMessage(EM_HIDESELECTION, (WPARAM)h, (LPARAM)p);
}
long CRichEditCtrl::FindText(DWORD f, FINDTEXTEX* ft) const
{
    return (long)SendMessage(EM_FINDTEXTEX, f, (LPARAM)ft);
}
long CRichEditCtrl::GetTextRange(int a, int b, CString& s) const
{
    std::string buf((size_t)std::max(0, (b < 0 ? (int)GetTextLength() : b) - a) + 1, '\0');
    TEXTRANGE tr{{(LONG)a, (LONG)b}, &buf[0]};
    long n = (long)SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&tr);
    s = CString(buf.c_str(), (int)n);
    return n;
}
long CRichEditCtrl::StreamIn(int f, EDITSTREAM& es)
{
    return (long)SendMessage(EM_STREAMIN, (WPARAM)f, (LPARAM)&es);
}
long CRichEditCtrl::StreamOut(int f, EDITSTREAM& es)
{
    return (long)SendMessage(EM_STREAMOUT, (WPARAM)f, (LPARAM)&es);
}
void CRichEditCtrl::Clear()
{
    SendMessage(WM_CLEAR);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, style, rc, parent, id);
}
void CProgressCtrl::SetRange(short a, short b)
{
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(a, b));
}
void CProgressCtrl::SetRange32(int a, int b)
{
    SendMessage(PBM_SETRANGE32, (WPARAM)a, (LPARAM)b);
}
void CProgressCtrl::GetRange(int& a, int& b) const
{
    PBRANGE r{0, 0};
    SendMessage(PBM_GETRANGE, 0, (LPARAM)&r);
    a = r.iLow;
    b = r.iHigh;
}
int CProgressCtrl::GetPos() const
{
    return (int)SendMessage(PBM_GETPOS);
}
int CProgressCtrl::SetPos(int n)
{
    return (int)SendMessage(PBM_SETPOS, (WPARAM)n);
}
int CProgressCtrl::OffsetPos(int n)
{
    return (int)SendMessage(PBM_DELTAPOS, (WPARAM)n);
}
int CProgressCtrl::SetStep(int n)
{
    return (int)SendMessage(PBM_SETSTEP, (WPARAM)n);
}
int CProgressCtrl::StepIt()
{
    return (int)SendMessage(PBM_STEPIT);
}

BOOL CScrollBar::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("ScrollBar", nullptr, style, rc, parent, id);
}
int CScrollBar::GetScrollPos() const
{
    return (int)SendMessage(SBM_GETPOS);
}
int CScrollBar::SetScrollPos(int n, BOOL)
{
    return (int)SendMessage(SBM_SETPOS, (WPARAM)n);
}
void CScrollBar::GetScrollRange(LPINT a, LPINT b) const
{
    SendMessage(SBM_GETRANGE, (WPARAM)a, (LPARAM)b);
}
void CScrollBar::SetScrollRange(int a, int b, BOOL)
{
    SendMessage(SBM_SETRANGE, (WPARAM)a, (LPARAM)b);
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO si, BOOL)
{
    SendMessage(SBM_SETSCROLLINFO, TRUE, (LPARAM)si);
    return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO si, UINT mask)
{
    if (!si) return FALSE;
    si->cbSize = sizeof *si;
    si->fMask = mask;
    return (BOOL)SendMessage(SBM_GETSCROLLINFO, 0, (LPARAM)si);
}
