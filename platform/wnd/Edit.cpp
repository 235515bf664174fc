// The edit control: its text, selection, lines, undo buffer, clipboard commands, keys and mouse.
// Rich edits share it and add their character formats (RichEdit.cpp).
#include <algorithm>
#include <cstring>

#include "platform/wnd/Clipboard.h"
#include "platform/wnd/EditInternal.h"

using namespace v3d_internal;

namespace {

// Only the pair CR LF breaks a line. Empty text has one line, and "a\r\nb\r\n" has three, the last
// one empty.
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

// The end is the index of the CR, so the break is not part of the line; the last line ends at the
// text's size. The start must be a valid index, as LineStart gives for an existing line.
int LineEnd(const std::string& t, int start)
{
    size_t e = t.find("\r\n", (size_t)start);
    return e == std::string::npos ? (int)t.size() : (int)e;
}

// Moves an index off the trail byte of a double-byte character.
int Snap(const std::string& t, int i)
{
    // Clamping comes first so that the trail byte test stays inside the text. Both ends of the
    // text are character boundaries and need no test.
    if (i < 0) i = 0;
    if (i > (int)t.size()) i = (int)t.size();
    if (i > 0 && i < (int)t.size() && GbkIsTrailAt(t.data(), t.size(), (size_t)i)) --i;
    return i;
}

// Steps over CR LF as one character, so the caret does not stop between the two: in "a\r\n" it
// goes from 3 to 1.
int PrevChar(const std::string& t, int i)
{
    if (i <= 0) return 0;
    if (i >= 2 && t.compare((size_t)i - 2, 2, "\r\n") == 0) return i - 2;
    return (int)(GbkPrev(t.c_str(), t.c_str() + i) - t.c_str());
}

// The caret is the end of the selection opposite the anchor. For 2 to 5 it is 5 with the anchor at
// 2, and 2 with the anchor at 5.
int CaretOf(const EditData* d)
{
    return d->anchor == d->selStart ? d->selEnd : d->selStart;
}

int VisibleLines(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    // At least one, so that paging still moves in a window lower than a line.
    return std::max(1, (int)rc.bottom / kEditLineH);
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

// The flag is set before the parent hears of the change, so its handlers can read it. A rich edit
// sends only the notifications its event mask asks for.
void Changed(HWND h, EditData* d)
{
    d->modified = true;
    if (!d->rich || (d->eventMask & ENM_UPDATE)) ControlNotify(h, EN_UPDATE);
    // The EN_UPDATE handler may have destroyed the window and d with it, so IsWindow has to be
    // tested before d is read again.
    if (IsWindow(h) && (!d->rich || (d->eventMask & ENM_CHANGE))) ControlNotify(h, EN_CHANGE);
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
        // From here the clipboard owns the block, so it is not freed. The lock is given up before
        // the handover.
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
        // The search for the terminator stops at the block's size, since another program may have
        // supplied text without one. The block stays the clipboard's and is only unlocked.
        pText->assign(p, strnlen(p, n));
        GlobalUnlock(g);
        ok = true;
    }
    CloseClipboard();
    return ok;
}

// When extending, the anchor stays and the other end moves, across it if need be: anchor 5 with 5
// to 8 selected, moved to 2, gives 2 to 5. The target must already be a character boundary.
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
    // The insertion format was chosen for the old caret position and does not travel with it.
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
        // Without Shift an arrow key only drops the selection, leaving the caret at the edge on
        // that side; it does not also step a character.
        if (!shift && d->selStart != d->selEnd)
            MoveCaret(h, d, d->selStart, false);
        else
            MoveCaret(h, d, PrevChar(t, caret), shift);
        return 0;
    case VK_RIGHT:
        if (!shift && d->selStart != d->selEnd)
            MoveCaret(h, d, d->selEnd, false);
        else
            MoveCaret(h, d, EditNextChar(t, caret), shift);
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
        // A single-line edit has no line to go to, so Up and Down step one character like Left and
        // Right.
        if (!(r->style & ES_MULTILINE)) {
            MoveCaret(h, d, vk == VK_UP ? PrevChar(t, caret) : EditNextChar(t, caret), shift);
            return 0;
        }
        int line = LineOf(t, caret);
        // The column is counted in bytes and is not remembered between keys. From column 9 a line
        // of 4 bytes puts the caret at its end, and the next move starts from column 4.
        int col = caret - LineStart(t, line);
        int target = vk == VK_UP ? line - 1 : line + 1;
        if (target < 0 || target >= LineCount(t)) return 0;
        int s = LineStart(t, target);
        int e = LineEnd(t, s);
        // The same byte column can fall inside a double-byte character of the other line, hence
        // Snap.
        MoveCaret(h, d, Snap(t, std::min(s + col, e)), shift);
        return 0;
    }
    case VK_DELETE: {
        if (r->style & ES_READONLY) return 0;
        if (d->selStart == d->selEnd) {
            if (d->selEnd >= (int)t.size()) return 0;
            // With nothing selected, the next character is selected first, so that EditReplace
            // removes a whole CR LF or double-byte character.
            d->selEnd = EditNextChar(t, d->selEnd);
        }
        EditReplace(h, d, std::string(), true, true);
        return 0;
    }
    default: return DefWindowProc(h, WM_KEYDOWN, vk, 0);
    }
}

LRESULT EditChar(HWND h, WndRec* r, EditData* d, WPARAM w)
{
    unsigned char c = (unsigned char)w;
    // Tested before anything else because a GBK trail byte can have the value of an ASCII letter
    // and must not be taken for one. The pair goes in with one call, so undo also treats it as one
    // edit.
    if (d->pendingLead) {
        char pair[3] = {(char)d->pendingLead, (char)c, 0};
        d->pendingLead = 0;
        if (!(r->style & ES_READONLY)) EditReplace(h, d, pair, true, true);
        return 0;
    }
    if (r->style & ES_READONLY) return 0;
    bool multi = (r->style & ES_MULTILINE) != 0;
    if (c == '\b') {
        if (d->selStart == d->selEnd) {
            if (d->selStart == 0) return 0;
            d->selStart = PrevChar(d->text, d->selStart);
        }
        EditReplace(h, d, std::string(), true, true);
        return 0;
    }
    // Either key code is stored as the CR LF pair, the only break the line functions recognize.
    if (c == '\r' || c == '\n') {
        if (multi) EditReplace(h, d, "\r\n", true, true);
        return 0;
    }
    if (c == '\t') {
        if (multi) EditReplace(h, d, "\t", true, true);
        return 0;
    }
    if (c == 0x1A) { // Ctrl+Z
        // Sent as a message and not called directly, so that a subclassed window procedure sees it
        // too.
        SendMessage(h, EM_UNDO, 0, 0);
        return 0;
    }
    if (c == 0x01) { // Ctrl+A
        EditSetSel(d, 0, -1);
        return 0;
    }
    if (c < 0x20) return 0;
    // The digit rule applies to typed characters only; EditReplace, which also serves paste and
    // EM_REPLACESEL, does not test it.
    if ((r->style & ES_NUMBER) && (c < '0' || c > '9')) return 0;
    if (GbkIsLeadByte(c)) {
        // A lead byte waits for the next WM_CHAR, so the text does not hold half a character in
        // between.
        d->pendingLead = c;
        return 0;
    }
    char one[2] = {(char)c, 0};
    EditReplace(h, d, one, true, true);
    return 0;
}

// Text, selection, limit and modified flag.
bool TextMessage(HWND h, WndRec* r, EditData* d, UINT m, WPARAM w, LPARAM l, LRESULT* res)
{
    // True means the message was taken and its result is in res; false lets EditProcImpl offer it
    // to the next group.
    switch (m) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
        // The name in CREATESTRUCT can be a resource number in place of a pointer, which must not
        // be read as text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            d->text = cs->lpszName;
            if (!(r->style & ES_MULTILINE)) {
                size_t nl = d->text.find_first_of("\r\n");
                if (nl != std::string::npos) d->text.resize(nl);
            }
            // In a rich edit fmt and extra run parallel to the text, one entry for each byte.
            // Whatever changes the text's length has to change them alike, or the erasing in
            // EditReplace goes out of range.
            if (d->rich) d->fmt.assign(d->text.size(), d->defFmt);
            if (d->rich) d->extra.assign(d->text.size(), nullptr);
        }
        return Handled(res, TRUE);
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
        if (d->rich) d->extra.assign(d->text.size(), nullptr);
        d->lastPara = nullptr;
        d->selStart = d->selEnd = d->anchor = 0;
        d->firstLine = 0;
        // The undo buffer belongs to the replaced text, so it is dropped with it.
        d->haveUndo = false;
        d->modified = false;
        d->haveInsertFmt = false;
        InvalidateRect(h, nullptr, TRUE);
        // The same notifications as in Changed, which is not used because it would set the
        // modified flag that was just cleared.
        if (!d->rich || (d->eventMask & ENM_UPDATE)) ControlNotify(h, EN_UPDATE);
        if (IsWindow(h) && (!d->rich || (d->eventMask & ENM_CHANGE))) ControlNotify(h, EN_CHANGE);
        return Handled(res, TRUE);
    }
    case WM_GETTEXT:
        if (!l || w == 0) return Handled(res, 0);
        return Handled(
            res, (LRESULT)GbkCopyTruncate(reinterpret_cast<char*>(l), (size_t)w, d->text.c_str()));
    case WM_GETTEXTLENGTH: return Handled(res, (LRESULT)d->text.size());
    case EM_GETSEL: {
        if (w) *reinterpret_cast<DWORD*>(w) = (DWORD)d->selStart;
        if (l) *reinterpret_cast<DWORD*>(l) = (DWORD)d->selEnd;
        // The result has 16 bits for each end. Beyond 65535 it is -1, and the caller has to use
        // the two pointers.
        if (d->selStart > 0xFFFF || d->selEnd > 0xFFFF) return Handled(res, -1);
        return Handled(res, MAKELRESULT(d->selStart, d->selEnd));
    }
    case EM_SETSEL: EditSetSel(d, (int)(INT_PTR)w, (int)l); return Handled(res, 0);
    case EM_EXGETSEL:
        if (l) {
            auto* cr = reinterpret_cast<CHARRANGE*>(l);
            cr->cpMin = d->selStart;
            cr->cpMax = d->selEnd;
        }
        return Handled(res, 0);
    case EM_EXSETSEL:
        if (l) {
            auto* cr = reinterpret_cast<CHARRANGE*>(l);
            if (cr->cpMin == 0 && cr->cpMax == -1)
                EditSetSel(d, 0, -1);
            else
                EditSetSel(d, cr->cpMin, cr->cpMax);
        }
        return Handled(res, d->selEnd);
    case EM_REPLACESEL:
        // wParam says whether the change can be undone. Text set by the program is not user input,
        // so the upper and lower case styles leave it alone.
        EditReplace(h, d, l ? reinterpret_cast<const char*>(l) : "", w != 0, false);
        return Handled(res, 0);
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        UINT v = (UINT)(m == EM_EXLIMITTEXT ? (UINT)l : (UINT)w);
        // Zero asks for the largest limit. Text already longer than a new limit is kept; the limit
        // takes effect at the next insertion.
        d->limit = v ? v : (d->rich ? 0x7FFFFFFE : 0x7FFFFFFE);
        return Handled(res, 0);
    }
    case EM_GETLIMITTEXT: return Handled(res, (LRESULT)d->limit);
    case EM_GETMODIFY: return Handled(res, d->modified);
    case EM_SETMODIFY: d->modified = w != 0; return Handled(res, 0);
    case EM_SETREADONLY:
        if (w)
            r->style |= ES_READONLY;
        else
            r->style &= ~(DWORD)ES_READONLY;
        return Handled(res, TRUE);
    default: return false;
    }
}

// Lines, scrolling and character positions.
bool LineMessage(HWND h, WndRec* r, EditData* d, UINT m, WPARAM w, LPARAM l, LRESULT* res)
{
    switch (m) {
    case EM_GETLINECOUNT: return Handled(res, (r->style & ES_MULTILINE) ? LineCount(d->text) : 1);
    case EM_LINESCROLL: {
        if (!(r->style & ES_MULTILINE)) return Handled(res, FALSE);
        int lines = (int)l;
        // The first line stays between 0 and the last line, so scrolling down ends with the last
        // line at the top.
        d->firstLine = std::max(0, std::min(d->firstLine + lines, LineCount(d->text) - 1));
        InvalidateRect(h, nullptr, TRUE);
        return Handled(res, TRUE);
    }
    case EM_SCROLL: {
        if (!(r->style & ES_MULTILINE)) return Handled(res, 0);
        int before = d->firstLine;
        int delta = w == SB_LINEUP     ? -1
                    : w == SB_LINEDOWN ? 1
                    : w == SB_PAGEUP   ? -VisibleLines(h)
                    : w == SB_PAGEDOWN ? VisibleLines(h)
                                       : 0;
        d->firstLine = std::max(0, std::min(d->firstLine + delta, LineCount(d->text) - 1));
        return Handled(res, MAKELRESULT(d->firstLine - before, 1));
    }
    case EM_SCROLLCARET: ScrollCaret(h, d); return Handled(res, TRUE);
    case EM_GETFIRSTVISIBLELINE: return Handled(res, d->firstLine);
    case EM_LINEINDEX: {
        int line = (int)(INT_PTR)w;
        // A negative line number means the caret's line. A number past the last line gives -1,
        // from LineStart.
        if (line < 0) line = LineOf(d->text, CaretOf(d));
        return Handled(res, LineStart(d->text, line));
    }
    case EM_LINELENGTH: {
        int pos = (int)(INT_PTR)w;
        if (pos < 0) {
            // the unselected characters of the lines the selection touches
            int ls = LineStart(d->text, LineOf(d->text, d->selStart));
            int le = LineEnd(d->text, LineStart(d->text, LineOf(d->text, d->selEnd)));
            // With 2 to 4 selected in "abcdef" this is (2 - 0) + (6 - 4) = 4.
            return Handled(res, (d->selStart - ls) + (le - d->selEnd));
        }
        if (pos > (int)d->text.size()) return Handled(res, 0);
        // wParam is a character position, not a line number; the length is that of the line
        // holding it, without the break.
        int s = LineStart(d->text, LineOf(d->text, pos));
        return Handled(res, LineEnd(d->text, s) - s);
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        int pos = (int)(INT_PTR)(m == EM_EXLINEFROMCHAR ? (WPARAM)l : w);
        if (pos < 0) pos = d->selStart;
        return Handled(res, LineOf(d->text, std::min(pos, (int)d->text.size())));
    }
    case EM_GETLINE: {
        char* buf = reinterpret_cast<char*>(l);
        if (!buf) return Handled(res, 0);
        // The caller puts the buffer's size in its first word, which has to be read before the
        // copy overwrites it. No terminator is written: a line of 10 bytes with a size of 4 copies
        // 4 and returns 4.
        WORD max = *reinterpret_cast<WORD*>(buf);
        int s = LineStart(d->text, (int)w);
        if (s < 0) return Handled(res, 0);
        int n = std::min<int>(LineEnd(d->text, s) - s, max);
        std::memcpy(buf, d->text.data() + s, (size_t)n);
        return Handled(res, n);
    }
    case EM_POSFROMCHAR: {
        int pos = (int)(INT_PTR)w;
        int line = LineOf(d->text, pos);
        int col = pos - LineStart(d->text, line);
        // Each byte takes one cell of fixed width after a margin of 1. Lines above the first
        // visible one get a negative y.
        return Handled(res, MAKELRESULT((WORD)(1 + col * kEditCharW),
                                        (WORD)((line - d->firstLine) * kEditLineH)));
    }
    case EM_CHARFROMPOS: {
        int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
        int line = std::max(0, std::min(d->firstLine + y / kEditLineH, LineCount(d->text) - 1));
        int s = LineStart(d->text, line);
        // The reverse of EM_POSFROMCHAR. Half a cell is added so that a click goes to the nearer
        // boundary: if the cell were 8 wide, x = 22 would give (22 - 1 + 4) / 8 = 3. Clicks beyond
        // the line's end stay at its end.
        int pos = Snap(d->text, std::min(s + std::max(0, (x - 1 + kEditCharW / 2) / kEditCharW),
                                         LineEnd(d->text, s)));
        return Handled(res, MAKELRESULT((WORD)pos, (WORD)line));
    }
    default: return false;
    }
}

// Undo and the clipboard commands.
bool CommandMessage(HWND h, WndRec* r, EditData* d, UINT m, LRESULT* res)
{
    switch (m) {
    case EM_CANUNDO: return Handled(res, d->haveUndo);
    case EM_UNDO:
    case WM_UNDO: {
        if (!d->haveUndo) return Handled(res, FALSE);
        // Swapping makes the undone text the new undo text, so a second undo works as a redo.
        // Text, formats and extras have to be swapped together to stay parallel.
        std::swap(d->text, d->undoText);
        std::swap(d->fmt, d->undoFmt);
        std::swap(d->extra, d->undoExtra);
        // The text swapped in may be shorter than the stored position, so the caret is held to its
        // end.
        d->selStart = d->selEnd = d->anchor = std::min(d->undoSel, (int)d->text.size());
        InvalidateRect(h, nullptr, TRUE);
        Changed(h, d);
        return Handled(res, TRUE);
    }
    case EM_EMPTYUNDOBUFFER: d->haveUndo = false; return Handled(res, 0);
    case WM_CLEAR:
        if (!(r->style & ES_READONLY) && d->selStart != d->selEnd)
            EditReplace(h, d, std::string(), true, true);
        return Handled(res, 0);
    case WM_COPY:
    case WM_CUT: {
        int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
        // A password edit gives nothing to the clipboard, and a cut there leaves the text in place
        // as well.
        if (a == b || (r->style & ES_PASSWORD)) return Handled(res, 0);
        CopyTextToClipboard(h, d->text.substr((size_t)a, (size_t)(b - a)));
        // In a read-only edit a cut comes down to a copy.
        if (m == WM_CUT && !(r->style & ES_READONLY)) EditReplace(h, d, std::string(), true, true);
        return Handled(res, 0);
    }
    case WM_PASTE: {
        if (r->style & ES_READONLY) return Handled(res, 0);
        if (d->rich) return Handled(res, (RichPaste(h, d), 0));
        std::string t;
        // If the clipboard has no text to give, the selection is left as it was.
        if (TextFromClipboard(h, &t)) EditReplace(h, d, t, true, true);
        return Handled(res, 0);
    }
    default: return false;
    }
}

// Keys, mouse, focus and the dialog code.
bool InputMessage(HWND h, WndRec* r, EditData* d, UINT m, WPARAM w, LPARAM l, LRESULT* res)
{
    switch (m) {
    case WM_KEYDOWN: return Handled(res, EditKey(h, r, d, w));
    case WM_CHAR: return Handled(res, EditChar(h, r, d, w));
    case WM_LBUTTONDOWN: {
        if (GetFocus() != h) SetFocus(h);
        // SetFocus notifies the parent, whose handler may destroy this control, so the state is
        // looked up again and not used from before the call.
        if (!(d = EditOf(h))) return Handled(res, 0);
        LRESULT cp = SendMessage(h, EM_CHARFROMPOS, 0, l);
        MoveCaret(h, d, LOWORD(cp), (w & MK_SHIFT) != 0);
        // With the capture, a drag goes on selecting after the pointer leaves the window;
        // WM_MOUSEMOVE extends only while it is held.
        SetCapture(h);
        return Handled(res, 0);
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == h && (w & MK_LBUTTON)) {
            LRESULT cp = SendMessage(h, EM_CHARFROMPOS, 0, l);
            MoveCaret(h, d, LOWORD(cp), true);
        }
        return Handled(res, 0);
    case WM_LBUTTONUP:
        if (GetCapture() == h) ReleaseCapture();
        return Handled(res, 0);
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
        // The word test works on single bytes, so the ends found are moved off trail bytes. In "ab
        // cd" with the caret at 4 the selection becomes 3 to 5.
        EditSetSel(d, Snap(d->text, a), Snap(d->text, b));
        return Handled(res, 0);
    }
    case WM_SETFOCUS: ControlNotify(h, EN_SETFOCUS); return Handled(res, 0);
    case WM_KILLFOCUS: ControlNotify(h, EN_KILLFOCUS); return Handled(res, 0);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (r->style & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
        // a multi-line edit leaves Escape to the dialog
        if (l && (r->style & ES_MULTILINE)) {
            // lParam, when given, is the message the dialog is asking about, so the answer can
            // differ by key.
            auto* msg = reinterpret_cast<MSG*>(l);
            if (msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_ESCAPE ||
                 (msg->wParam == VK_RETURN && !(r->style & ES_WANTRETURN))))
                code &= ~(LRESULT)DLGC_WANTALLKEYS;
            // Tab is left to the dialog too, so it still moves the focus out of a multi-line edit.
            if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
                code &= ~(LRESULT)DLGC_WANTALLKEYS;
        }
        return Handled(res, code);
    }
    case WM_SETCURSOR:
        if (LOWORD(l) == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_IBEAM));
            return Handled(res, TRUE);
        }
        return Handled(res, DefWindowProc(h, m, w, l));
    default: return false;
    }
}

LRESULT EditProcImpl(HWND h, UINT m, WPARAM w, LPARAM l, bool rich)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    // The state is made on whichever message arrives first, so the handlers below can rely on d.
    // The kind is fixed at that moment.
    if (!r->control) {
        auto d = std::make_unique<EditData>();
        d->rich = rich;
        if (rich) {
            d->limit = 32767;
            d->defFmt = EditDefaultCharFormat();
        }
        r->control = std::move(d);
    }
    EditData* d = static_cast<EditData*>(r->control.get());
    LRESULT res = 0;
    // The groups are tried in order and the first to take the message ends the search, so
    // RichEditMessage sees only what the others left. Afterwards only res is read, because a
    // handler may have led to the window being destroyed.
    if (TextMessage(h, r, d, m, w, l, &res) || LineMessage(h, r, d, m, w, l, &res) ||
        CommandMessage(h, r, d, m, &res) || InputMessage(h, r, d, m, w, l, &res) ||
        RichEditMessage(h, d, m, w, l, &res))
        return res;
    return DefWindowProc(h, m, w, l);
}

} // namespace

namespace v3d_internal {

// Null for a window without a record and, through dynamic_cast, for one whose control is not an
// edit. The pointer is good only as long as the control lives, so look it up again after calls
// that can reach the parent.
EditData* EditOf(HWND h)
{
    WndRec* r = Rec(h);
    return r ? dynamic_cast<EditData*>(r->control.get()) : nullptr;
}

// The counterpart of PrevChar: CR LF counts as one character, so "a\r\nb" goes from 1 to 3, and
// the end of the text is not passed.
int EditNextChar(const std::string& t, int i)
{
    if (i >= (int)t.size()) return (int)t.size();
    if (t.compare((size_t)i, 2, "\r\n") == 0) return i + 2;
    return i + GbkCharLen(t.data() + i, t.data() + t.size());
}

// Replaces the selection; false when nothing could be inserted (limit).
bool EditReplace(HWND h, EditData* d, std::string ins, bool undo, bool user)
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
    // The room counts the selection as already removed: limit 10, size 9 and 3 selected leave 10 -
    // 6 = 4. The comparison keeps the unsigned subtraction from wrapping when the rest already
    // fills the limit.
    size_t room = d->limit > d->text.size() - (size_t)(b - a)
                      ? d->limit - (d->text.size() - (size_t)(b - a))
                      : 0;
    bool truncated = false;
    if (ins.size() > room) {
        ins.resize(GbkSafeLength(ins.data(), ins.size(), room));
        truncated = true;
    }
    // Nothing fits and nothing is selected, so the text and the undo buffer stay untouched. With a
    // selection the call goes on and still deletes it.
    if (truncated && ins.empty() && a == b) {
        ControlNotify(h, EN_MAXTEXT);
        return false;
    }
    // There is one level of undo: a full copy from before the change, with the caret position to
    // return to.
    if (undo) {
        d->haveUndo = true;
        d->undoText = d->text;
        d->undoFmt = d->fmt;
        d->undoExtra = d->extra;
        d->undoSel = a;
    }
    // Has to be read before the replacement, while position a still refers to the old text and
    // formats.
    CHARFORMAT f = EditFormatAt(d, a);
    d->text.replace((size_t)a, (size_t)(b - a), ins);
    if (d->rich) {
        d->fmt.erase(d->fmt.begin() + a, d->fmt.begin() + b);
        d->fmt.insert(d->fmt.begin() + a, ins.size(), f);
        d->extra.erase(d->extra.begin() + a, d->extra.begin() + b);
        d->extra.insert(d->extra.begin() + a, ins.size(), nullptr);
    }
    d->haveInsertFmt = false;
    d->selStart = d->selEnd = d->anchor = a + (int)ins.size();
    ScrollCaret(h, d);
    InvalidateRect(h, nullptr, TRUE);
    Changed(h, d);
    // The handlers called by Changed may have destroyed the window, so it is tested again and d is
    // not touched any more.
    if (truncated && IsWindow(h)) ControlNotify(h, EN_MAXTEXT);
    return true;
}

// A start of -1 removes the selection: an edit keeps its caret, a rich edit puts it at the end
// of the text (the usual way to append). An end below 0 or past the text means the end.
void EditSetSel(EditData* d, int a, int b)
{
    int len = (int)d->text.size();
    if (a == -1) {
        if (d->rich)
            a = b = len;
        else
            a = b = CaretOf(d);
    }
    // With 10 bytes of text, 3 to -1 becomes 3 to 10, and 8 to 20 becomes 8 to 10.
    if (a < 0 || a > len) a = len;
    if (b < 0 || b > len) b = len;
    a = Snap(d->text, a);
    b = Snap(d->text, b);
    int s = std::min(a, b), e = std::max(a, b);
    // the insertion format set at the caret lasts until the selection really changes
    if (s != d->selStart || e != d->selEnd) d->haveInsertFmt = false;
    // The anchor is the first value given, even if it is the larger: 7 to 3 selects 3 to 7 with
    // the caret at 3, and Shift with an arrow key then moves that end.
    d->anchor = a;
    d->selStart = s;
    d->selEnd = e;
}

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return EditProcImpl(h, m, w, l, false);
}

LRESULT RichEditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return EditProcImpl(h, m, w, l, true);
}

} // namespace v3d_internal

// What tests read of an edit.
BOOL PlatformEditState(HWND hWnd, std::string* pText, int* pSelStart, int* pSelEnd, int* pFirstLine)
{
    // Each output pointer may be null; when the window is not an edit, none of them is written.
    EditData* d = EditOf(hWnd);
    if (!d) return FALSE;
    if (pText) *pText = d->text;
    if (pSelStart) *pSelStart = d->selStart;
    if (pSelEnd) *pSelEnd = d->selEnd;
    if (pFirstLine) *pFirstLine = d->firstLine;
    return TRUE;
}
