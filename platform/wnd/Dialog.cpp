// The dialog manager (templates, dialog windows, keyboard navigation, modal loops) and CDialog
// with its data exchange.
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/wnd/AfxDialog.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

// ---- Template reader -----------------------------------------------------------------------

namespace {

// Sequential little-endian reader over the template bytes. The first short read clears ok, and
// nothing sets it again, so a caller may read a whole run of fields and test ok once at the end;
// the values returned after the failure are placeholders.
struct Reader {
    const BYTE* base;
    size_t pos;
    size_t size; // SIZE_MAX when unknown
    bool ok = true;

    // Checks that n more bytes lie inside the template without moving pos. With size at its
    // maximum value the bound has no practical effect.
    bool Need(size_t n)
    {
        if (pos + n > size) {
            ok = false;
            return false;
        }
        return true;
    }
    WORD Word()
    {
        if (!Need(2)) return 0;
        WORD w = (WORD)(base[pos] | (base[pos + 1] << 8));
        pos += 2;
        return w;
    }
    // The two halves are read in separate statements because the low word comes first in the data,
    // and C++ would not fix the order of two Word() calls inside one expression. The bytes 78 56
    // 34 12 give 0x5678, then 0x1234, hence 0x12345678.
    DWORD Dword()
    {
        WORD lo = Word();
        WORD hi = Word();
        return (DWORD)lo | ((DWORD)hi << 16);
    }
    // Reads UTF-16 units up to the terminating zero and returns them converted to GBK. After a
    // short read the text collected so far is still returned, so the caller has to look at ok.
    std::string Wstr()
    {
        std::u16string w;
        while (ok) {
            WORD c = Word();
            if (!ok || c == 0) break;
            w += (char16_t)c;
            // When the template's size is unknown, a string without a terminator would otherwise
            // run on through memory. This cap turns it into a parse failure.
            if (w.size() > 65535) {
                ok = false;
                break;
            }
        }
        return WideToGbk(w.data(), w.size());
    }
    // a 0x0000 word, a 0xFFFF word and an ordinal, or a string
    std::string SzOrOrd(WORD* ordinal)
    {
        *ordinal = 0;
        if (!Need(2)) return std::string();
        // Peeks without advancing: if the word is neither 0 nor 0xFFFF it is already the first
        // character of the string, and Wstr has to read it again.
        WORD first = (WORD)(base[pos] | (base[pos + 1] << 8));
        if (first == 0) {
            pos += 2;
            return std::string();
        }
        if (first == 0xFFFF) {
            pos += 2;
            *ordinal = Word();
            return std::string();
        }
        return Wstr();
    }
    // Rounds pos up to a multiple of four, counted from the start of the template and not from the
    // memory address: 6 becomes 8, and 8 stays 8.
    void Align4() { pos = (pos + 3) & ~(size_t)3; }
};

} // namespace

// Parses a classic or an extended template into *pInfo. A cbSize of 0 means that the size is
// unknown, not that the template is empty. The result is built in a local object, so *pInfo is
// left untouched when FALSE is returned.
BOOL PlatformParseDialogTemplate(LPCDLGTEMPLATE lpTemplate, size_t cbSize,
                                 DialogTemplateInfo* pInfo)
{
    if (!lpTemplate || !pInfo) return FALSE;
    Reader rd{reinterpret_cast<const BYTE*>(lpTemplate), 0, cbSize ? cbSize : (size_t)-1};
    DialogTemplateInfo info;
    bool ex = false;
    // An extended template starts with the words 1 and 0xFFFF, where a classic one has its style.
    // Both words are read as a probe, then the position is rewound so that the classic branch can
    // read them as the style.
    WORD w0 = rd.Word(), w1 = rd.Word();
    rd.pos = 0;
    if (w0 == 1 && w1 == 0xFFFF) {
        ex = true;
        rd.pos = 4;
        rd.Dword(); // help id
        // The extended form stores the extended style before the style; the classic form below has
        // them the other way round. The same holds for the controls further down.
        info.exStyle = rd.Dword();
        info.style = rd.Dword();
    } else {
        info.style = rd.Dword();
        info.exStyle = rd.Dword();
    }
    WORD count = rd.Word();
    // Through short the 16-bit fields keep their sign: 0xFFF6 becomes -10, a dialog placed to the
    // left of its origin.
    info.x = (short)rd.Word();
    info.y = (short)rd.Word();
    info.cx = (short)rd.Word();
    info.cy = (short)rd.Word();
    WORD ord;
    // The menu is read just to move past it, since its length decides where the class name begins.
    rd.SzOrOrd(&ord); // menu (menus belong to frames)
    info.className = rd.SzOrOrd(&ord);
    // A class given by number becomes the text "#n", the form in which RegisterSystemClasses
    // registers the dialog class, so both kinds of name go through the same string lookup.
    if (ord) info.className = "#" + std::to_string(ord);
    info.title = rd.Wstr();
    // The font fields are in the data only when DS_SETFONT is set. Reading them without the flag,
    // or skipping them with it, would shift everything that follows.
    if (info.style & DS_SETFONT) {
        info.pointSize = rd.Word();
        if (ex) {
            rd.Word(); // weight
            rd.Word(); // italic and character set bytes
        }
        info.fontFace = rd.Wstr();
    }
    // count comes from the template, so ok is tested too: a damaged count stops at the end of the
    // data instead of adding up to 65535 empty items.
    for (WORD i = 0; i < count && rd.ok; ++i) {
        // Each control record starts on a four-byte boundary, while the strings before it may end
        // on any even offset.
        rd.Align4();
        DialogTemplateInfo::Item it;
        if (ex) {
            rd.Dword(); // help id
            it.exStyle = rd.Dword();
            it.style = rd.Dword();
        } else {
            it.style = rd.Dword();
            it.exStyle = rd.Dword();
        }
        it.x = (short)rd.Word();
        it.y = (short)rd.Word();
        it.cx = (short)rd.Word();
        it.cy = (short)rd.Word();
        // The id takes four bytes in an extended template and two in a classic one.
        it.id = ex ? rd.Dword() : rd.Word();
        WORD cls;
        it.className = rd.SzOrOrd(&cls);
        if (cls) {
            static const char* const names[] = {"Button",  "Edit",      "Static",
                                                "ListBox", "ScrollBar", "ComboBox"};
            // The ordinals 0x80 to 0x85 stand for the six predefined control classes in the order
            // of the table: 0x82 gives index 2, "Static". Other ordinals keep the "#n" form.
            if (cls >= 0x80 && cls <= 0x85)
                it.className = names[cls - 0x80];
            else
                it.className = "#" + std::to_string(cls);
        }
        it.text = rd.SzOrOrd(&it.textOrdinal);
        WORD extra = rd.Word();
        if (extra && rd.Need(extra)) rd.pos += extra;
        info.items.push_back(std::move(it));
    }
    // A short read anywhere above, in the header or in a control, ends up here, because ok stays
    // false once it has been cleared.
    if (!rd.ok) return FALSE;
    *pInfo = std::move(info);
    return TRUE;
}

// ---- Modal hook and log --------------------------------------------------------------------

namespace {
// The function object is allocated once and not freed, so it can still be used while static
// objects are being destroyed at exit. ModalLog does the same.
std::function<void(HWND)>& ModalHook()
{
    static auto* h = new std::function<void(HWND)>;
    return *h;
}
std::vector<ModalRecord>& ModalLog()
{
    static auto* v = new std::vector<ModalRecord>;
    return *v;
}

// Dialog data of h, or null when h is no window or not a dialog. The pointer is good only while
// the window lives: code that has sent a message in between looks it up again rather than keep
// using it.
DialogData* Dlg(HWND h)
{
    WndRec* r = Rec(h);
    return r ? r->dlg.get() : nullptr;
}

// Horizontal dialog units are quarters of baseX, vertical ones eighths of baseY. With a 9 point
// font (baseX 6, baseY 12) a control of 100 x 50 units becomes 150 x 75 pixels.
int ToPixX(const DialogData* d, int v)
{
    return MulDiv(v, d->baseX, 4);
}
int ToPixY(const DialogData* d, int v)
{
    return MulDiv(v, d->baseY, 8);
}

HWND FirstTabStop(HWND hDlg)
{
    WndRec* r = Rec(hDlg);
    if (!r) return nullptr;
    for (HWND c : r->children) {
        WndRec* q = Rec(c);
        // Tests the control's own style bits, not whether it can be seen on the screen, so the
        // search also works while the dialog itself is still hidden, as it is during
        // WM_INITDIALOG.
        if (q && (q->style & WS_TABSTOP) && (q->style & WS_VISIBLE) && !(q->style & WS_DISABLED))
            return c;
    }
    return nullptr;
}

// The dialog manager gives the focus to a control; an edit gets its whole text selected.
void DlgSetFocus(HWND h)
{
    if (!h) return;
    SetFocus(h);
    // Focus handlers run inside SetFocus and may destroy the control or move the focus on, so both
    // are checked before the control is asked whether it takes a selection. The range 0 to -1
    // selects the whole text.
    if (IsWindow(h) && GetFocus() == h && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(h, EM_SETSEL, 0, -1);
}

} // namespace

void PlatformSetModalHook(std::function<void(HWND)> hook)
{
    ModalHook() = std::move(hook);
}
// Refers to the live log: a later dialog appends to it and may move the records, so neither
// references nor iterators into it should be held while dialogs run.
const std::vector<ModalRecord>& PlatformModalLog()
{
    return ModalLog();
}
void PlatformClearModalLog()
{
    ModalLog().clear();
}

// ---- Dialog windows ------------------------------------------------------------------------

LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WndRec* r = Rec(hDlg);
    if (!r) return 0;
    DialogData* d = r->dlg.get();
    // The dialog procedure sees a message first; zero from it means not handled and leads to the
    // default processing below. WM_NCDESTROY is kept from it.
    if (d && d->dlgProc && msg != WM_NCDESTROY) {
        // Cleared so that a result left over from an earlier message is not returned for this one.
        d->msgResult = 0;
        INT_PTR handled = d->dlgProc(hDlg, msg, wParam, lParam);
        if (handled) {
            // For these messages the procedure's return value is itself the answer (a focus flag,
            // a dialog code, a brush). For others it says merely "handled", and the answer is
            // taken from msgResult.
            if (msg == WM_INITDIALOG || msg == WM_GETDLGCODE ||
                (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC))
                return handled;
            DialogData* d2 = Dlg(hDlg);
            return d2 ? d2->msgResult : 0;
        }
        // The procedure may have destroyed the dialog, so the record and the dialog data are
        // fetched afresh before the default processing uses them.
        if (!(r = Rec(hDlg))) return 0;
        d = r->dlg.get();
    }
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: {
        // Closing is treated as pressing Cancel. A disabled Cancel button therefore blocks it,
        // while a dialog without such a button still gets the command, with a null control handle.
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
        return 0;
    }
    // The flag in the high word tells a caller such as IsDialogMessage that the low word holds a
    // real default id.
    case DM_GETDEFID: return d ? MAKELONG(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (d) d->defId = (WORD)wParam;
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND f = GetFocus();
            // Focus that is already on a control of this dialog is left alone. Otherwise it
            // returns to the control remembered at the last deactivation or by WM_INITDIALOG, then
            // to the first tab stop, then to the dialog itself.
            if (!f || !IsChild(hDlg, f)) {
                HWND to = (d && d->focusSaved && IsChild(hDlg, d->focusSaved)) ? d->focusSaved
                                                                               : FirstTabStop(hDlg);
                if (to)
                    DlgSetFocus(to);
                else
                    SetFocus(hDlg);
            }
        } else if (d) {
            HWND f = GetFocus();
            if (f && IsChild(hDlg, f)) d->focusSaved = f;
        }
        return 0;
    // The dialog window passes the focus on to a control. When it has no usable control it keeps
    // the focus, which is how the SetFocus(hDlg) above comes to rest.
    case WM_SETFOCUS: {
        HWND to = (d && d->focusSaved && IsChild(hDlg, d->focusSaved)) ? d->focusSaved
                                                                       : FirstTabStop(hDlg);
        if (to) DlgSetFocus(to);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hDlg, &rc);
        // The brush is a system-colour brush, which the installed provider has to resolve itself.
        // Returning 1 reports the background as erased.
        Provider()->FillBackground((HDC)wParam, rc, GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(hDlg, msg, wParam, lParam);
    }
}

static LRESULT DialogClassProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefDlgProc(h, m, w, l);
}

namespace v3d_internal {

// Called before every dialog is created; only the first call does the work. The atom 0x8002 is
// 32770 in decimal, the number in the class name.
void RegisterSystemClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DialogClassProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32770";
    ClassRec* c = RegisterClassRec(wc, nullptr);
    if (c) c->atom = 0x8002;
    RegisterControlClasses();
}

} // namespace v3d_internal

// Makes the HFONT for a dialog from face name and point size. While it is null, dialogs get no
// font here and their controls no WM_SETFONT, but sizes are still computed from the template's
// point size.
static HFONT (*g_dialogFontFactory)(const char*, int) = nullptr;

void PlatformSetDialogFontFactory(HFONT (*pfn)(const char* face, int pointSize))
{
    g_dialogFontFactory = pfn;
}

// FALSE when hDlg is no dialog or its template named no font, which shows as a point size of 0.
// Either output pointer may be null.
BOOL PlatformGetDialogFont(HWND hDlg, std::string* pFace, int* pPointSize)
{
    WndRec* r = Rec(hDlg);
    if (!r || !r->dlg || r->dlg->fontPoint == 0) return FALSE;
    if (pFace) *pFace = r->dlg->fontFace;
    if (pPointSize) *pPointSize = r->dlg->fontPoint;
    return TRUE;
}

// Greatest width or height, in pixels, of a dialog or of one of its controls: a template that
// asks for more (a huge font point size, huge dialog units) is refused rather than given a
// window whose drawing surface no memory holds: no dialog is larger than a 3840 x 2160 screen.
static const int kMaxDialogPixels = 4096;

// Negative sizes are bounded as well, since template sizes are signed.
static bool DialogSizeFits(int cx, int cy)
{
    return cx >= -kMaxDialogPixels && cx <= kMaxDialogPixels && cy >= -kMaxDialogPixels &&
           cy <= kMaxDialogPixels;
}

// A template the dialog manager cannot take: the reason goes to the error output and to
// GetLastError.
static std::nullptr_t RefuseTemplate(const char* why)
{
    std::fprintf(stderr, "对话框模板无效: %s\n", why);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
}

// Creates the dialog hidden, then its controls, then sends WM_INITDIALOG. A modal dialog is left
// hidden for its caller to show. Any of these steps can run handlers that destroy the window,
// hence the repeated IsWindow tests; null is returned in that case.
static HWND CreateDialogWindow(HINSTANCE hInst, LPCDLGTEMPLATE tpl, HWND hParent, DLGPROC proc,
                               LPARAM init, bool modal)
{
    // The template is read no further than the block or resource that holds it.
    size_t bound = 0;
    if (v3d_internal::MemoryExtent(tpl, &bound) || ResourceExtent(tpl, &bound)) {
        // An extent of 0 has to stop here, because the parser takes a size of 0 as unknown and
        // would read without a bound.
        if (bound == 0) return RefuseTemplate("模板所在的内存块或资源是空的");
    }
    DialogTemplateInfo info;
    if (!PlatformParseDialogTemplate(tpl, bound, &info))
        return RefuseTemplate("模板的字节不完整或格式错误");
    RegisterSystemClasses();
    DialogData tmp;
    if (info.style & DS_SETFONT) {
        // Converts points to pixels at 96 per inch and takes half the height, rounded up, as the
        // width: 9 points give 12 and 6; 8 points give 10.67, rounded to 11, and 6.
        tmp.baseY = MulDiv(info.pointSize, 96, 72);
        // A point size of 0 falls back to a height of 16 and thus a width of 8, so that no control
        // collapses to nothing.
        if (tmp.baseY < 1) tmp.baseY = 16;
        // Refuses anything above 3072 points, which is 4096 pixels. The sizes computed from the
        // font are checked separately below.
        if (tmp.baseY > kMaxDialogPixels) return RefuseTemplate("对话框字体的磅值太大");
        tmp.baseX = (tmp.baseY + 1) / 2;
        tmp.fontFace = info.fontFace;
        tmp.fontPoint = info.pointSize;
    }
    // the dialog styles (DS_*) stay in the window's style, as on Windows
    DWORD style = info.style & ~(DWORD)WS_VISIBLE;
    bool child = (info.style & WS_CHILD) != 0;
    DWORD exStyle = info.exStyle | ((info.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    // client size from dialog units, window size with the frame
    RECT rc{0, 0, ToPixX(&tmp, info.cx), ToPixY(&tmp, info.cy)};
    if (!DialogSizeFits(rc.right, rc.bottom)) return RefuseTemplate("对话框的尺寸太大");
    for (const auto& it : info.items)
        if (!DialogSizeFits(ToPixX(&tmp, it.cx), ToPixY(&tmp, it.cy)))
            return RefuseTemplate("控件的尺寸太大");
    // The template gives the size of the client area; this enlarges rc by the frame and caption.
    // Its left and top can become negative, so the size is taken as a difference.
    AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = ToPixX(&tmp, info.x), y = ToPixY(&tmp, info.y);
    // A popup's position counts from the client area of its parent, so it is moved to screen
    // coordinates. A child window already uses parent coordinates, and DS_ABSALIGN means that the
    // template holds screen coordinates.
    if (!child && !(info.style & DS_ABSALIGN) && hParent) {
        POINT o{0, 0};
        ClientToScreen(hParent, &o);
        x += o.x;
        y += o.y;
    }
    if (!child && (info.style & DS_CENTER)) {
        x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    }
    LPCTSTR cls = info.className.empty() ? "#32770" : info.className.c_str();
    HWND hDlg = CreateWindowEx(exStyle, cls, info.title.c_str(), style, x, y, w, h, hParent,
                               nullptr, hInst, (LPVOID)init);
    if (!hDlg) return nullptr;
    WndRec* r = Rec(hDlg);
    if (!r) return nullptr;
    // The units and the font have to be stored before the controls are created, as their positions
    // are computed from d. The procedure is set after CreateWindowEx, so it does not get the
    // dialog's own creation messages.
    if (!r->dlg) r->dlg = std::make_unique<DialogData>();
    DialogData* d = r->dlg.get();
    if (g_dialogFontFactory && (info.style & DS_SETFONT))
        r->font = g_dialogFontFactory(info.fontFace.c_str(), info.pointSize);
    d->baseX = tmp.baseX;
    d->baseY = tmp.baseY;
    d->fontFace = tmp.fontFace;
    d->fontPoint = tmp.fontPoint;
    d->dlgProc = proc;
    d->modal = modal;
    // controls, in template order (which is the tab order)
    for (auto& it : info.items) {
        DWORD cs = it.style | WS_CHILD;
        int cx = ToPixX(d, it.x), cy = ToPixY(d, it.y);
        int cw = ToPixX(d, it.cx), ch = ToPixY(d, it.cy);
        std::string text = it.text;
        if (it.textOrdinal) text.clear();
        HWND hc =
            CreateWindowEx(it.exStyle | WS_EX_NOPARENTNOTIFY, it.className.c_str(), text.c_str(),
                           cs, cx, cy, cw, ch, hDlg, (HMENU)(UINT_PTR)it.id, hInst, nullptr);
        // Creating a control can send messages to the dialog, whose handler may destroy it. Past
        // this point d would dangle.
        if (!IsWindow(hDlg)) return nullptr;
        // One control that cannot be created, for example of an unregistered class, fails the
        // whole dialog unless the template carries DS_NOFAILCREATE.
        if (!hc && !(info.style & DS_NOFAILCREATE)) {
            DestroyWindow(hDlg);
            return nullptr;
        }
        if (hc && Rec(hDlg) && Rec(hDlg)->font)
            SendMessage(hc, WM_SETFONT, (WPARAM)Rec(hDlg)->font, 0);
        // The low style bits mean a push button type only for the Button class; in an edit or a
        // list box the same bits mean something else, so the class is compared too. With several
        // default buttons the last one wins.
        if (hc && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            FindClass("Button") == Rec(hc)->cls)
            d->defId = (WORD)it.id;
    }
    HWND first = FirstTabStop(hDlg);
    // A nonzero answer asks for the default focus: the first tab stop is noted in focusSaved, and
    // WM_ACTIVATE or WM_SETFOCUS puts the focus there later. After zero, nothing is noted, and a
    // focus set by the handler stands.
    if (SendMessage(hDlg, WM_INITDIALOG, (WPARAM)first, init)) {
        if (IsWindow(hDlg) && first && IsWindow(first) &&
            (info.style & WS_VISIBLE || modal || true)) {
            if (WndRec* q = Rec(hDlg))
                if (q->dlg) q->dlg->focusSaved = first;
        }
    }
    if (!IsWindow(hDlg)) return nullptr;
    if ((info.style & WS_VISIBLE) && !modal) ShowWindow(hDlg, SW_SHOWNORMAL);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

HWND CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return CreateDialogWindow(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCTSTR name, HWND hWndParent, DLGPROC fn, LPARAM init)
{
    HRSRC r = FindResource(hInstance, name, RT_DIALOG);
    if (!r) return nullptr;
    // The template pointer refers to the resource itself, which is why CreateDialogWindow can look
    // up its extent.
    auto* tpl = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(hInstance, r)));
    return CreateDialogIndirectParam(hInstance, tpl, hWndParent, fn, init);
}

// Pumps messages until running() is false. Once the queue is empty the modal hook gets one chance
// to drive the dialog; if the queue runs dry again, the dialog is cancelled instead of waiting for
// input. The loop therefore ends even with nobody at the keyboard.
static INT_PTR RunDialogLoop(HWND hDlg, const std::function<bool()>& running,
                             const std::function<void()>& cancel)
{
    bool hooked = false;
    bool idleEnded = false;
    std::string title;
    if (WndRec* r = Rec(hDlg)) title = r->text;
    // The position is kept rather than a reference: a nested dialog appends to the log and may
    // move it, and the hook may clear it, which is why the index is tested again at the end.
    size_t logIndex = ModalLog().size();
    ModalLog().push_back(ModalRecord{hDlg, title, false, 0});
    while (running()) {
        MSG m;
        // The null window takes messages for all windows of the thread, so other windows go on
        // painting and handling timers while the dialog is up.
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // The quit message has been removed from the queue, so it is posted again for the
                // loop outside; without that the program would lose its request to end.
                PostQuitMessage((int)m.wParam);
                cancel();
                break;
            }
            if (!AfxPreTranslateMessage(&m) && !IsDialogMessage(hDlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            continue;
        }
        if (!hooked) {
            hooked = true;
            // A copy is called, so that the hook may install another hook or none while it is
            // running.
            auto hook = ModalHook();
            if (hook) hook(hDlg);
            continue;
        }
        // nothing left to do and no user to come: Escape
        idleEnded = true;
        cancel();
        // If cancelling did not end the dialog, the loop gives up here, since a further round
        // would find the same empty queue.
        if (running()) {
            break;
        }
    }
    if (logIndex < ModalLog().size()) ModalLog()[logIndex].endedByIdle = idleEnded;
    return 0;
}

// Returns -1 when the dialog could not be created or was destroyed before its result could be
// read, otherwise the value given to EndDialog.
INT_PTR DialogBoxIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE tpl, HWND hParent, DLGPROC fn,
                               LPARAM init)
{
    HWND owner = hParent ? GetAncestor(hParent, GA_ROOT) : nullptr;
    // The owner is enabled again afterwards only if it was enabled before, so a nested dialog does
    // not wake a window that an outer one has disabled.
    bool reenable = owner && IsWindowEnabled(owner);
    if (reenable) EnableWindow(owner, FALSE);
    HWND hDlg = CreateDialogWindow(hInstance, tpl, hParent, fn, init, true);
    INT_PTR result = -1;
    if (hDlg) {
        DialogData* d = Dlg(hDlg);
        // WM_INITDIALOG may already have called EndDialog. The dialog is then neither shown nor
        // run, and its result is picked up below.
        if (d && !d->ended) {
            ShowWindow(hDlg, SW_SHOWNORMAL);
            RunDialogLoop(
                hDlg,
                [hDlg] {
                    DialogData* q = Dlg(hDlg);
                    return q && !q->ended;
                },
                [hDlg] {
                    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                (LPARAM)GetDlgItem(hDlg, IDCANCEL));
                    // The command handler may ignore Cancel; the dialog is then ended by force so
                    // that an unattended loop cannot hang.
                    if (DialogData* q = Dlg(hDlg))
                        if (!q->ended) EndDialog(hDlg, IDCANCEL);
                });
        }
        if ((d = Dlg(hDlg))) result = d->result;
        if (!ModalLog().empty()) ModalLog().back().result = result;
        // The owner is enabled and activated before the dialog is destroyed. If it were still
        // disabled at that moment, the activation could go to some other window.
        if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
        if (owner && IsWindow(owner) && GetActiveWindow() == hDlg) SetActiveWindow(owner);
        DestroyWindow(hDlg);
    } else if (reenable && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    return result;
}

INT_PTR DialogBoxParam(HINSTANCE hInstance, LPCTSTR name, HWND hParent, DLGPROC fn, LPARAM init)
{
    HRSRC r = FindResource(hInstance, name, RT_DIALOG);
    if (!r) return -1;
    auto* tpl = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(hInstance, r)));
    return DialogBoxIndirectParam(hInstance, tpl, hParent, fn, init);
}

// Records the result and marks the dialog as ended without destroying it. The modal loop notices
// the flag and its caller destroys the window; a modeless dialog is merely hidden, and its owner
// still has to destroy it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    DialogData* d = Dlg(hDlg);
    if (!d) return FALSE;
    d->result = nResult;
    d->ended = true;
    if (!d->modal) ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT r)
{
    DialogData* d = Dlg(hDlg);
    if (!d || !r) return FALSE;
    r->left = ToPixX(d, r->left);
    r->right = ToPixX(d, r->right);
    r->top = ToPixY(d, r->top);
    r->bottom = ToPixY(d, r->bottom);
    return TRUE;
}

// Returns the tab stop after or before hCtl in child order, wrapping at the ends, or null when no
// control is a visible, enabled tab stop. For a window nested inside a control, the search starts
// from that control.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    WndRec* r = Rec(hDlg);
    if (!r) return nullptr;
    std::vector<HWND> stops;
    for (HWND c : r->children) {
        WndRec* q = Rec(c);
        if (q && (q->style & WS_TABSTOP) && (q->style & WS_VISIBLE) && !(q->style & WS_DISABLED))
            stops.push_back(c);
    }
    if (stops.empty()) return nullptr;
    while (hCtl && GetParent(hCtl) != hDlg && (Rec(hCtl)->style & WS_CHILD)) hCtl = GetParent(hCtl);
    auto it = std::find(stops.begin(), stops.end(), hCtl);
    // A start that is no tab stop, such as no focus at all, leads to the first control going
    // forward and to the last going back.
    if (it == stops.end()) return bPrevious ? stops.back() : stops.front();
    size_t i = (size_t)(it - stops.begin());
    size_t n = stops.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with three
    // stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
    return stops[bPrevious ? (i + n - 1) % n : (i + 1) % n];
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    return GetNextDlgTabItem(hDlg, hCtl, bPrevious);
}

// Handles Tab, Enter and Escape for a dialog. TRUE means the message is used up and must be
// neither translated nor dispatched; FALSE leaves it to the caller.
BOOL IsDialogMessage(HWND hDlg, LPMSG m)
{
    if (!m || !IsWindow(hDlg) || !m->hwnd) return FALSE;
    if (m->hwnd != hDlg && !IsChild(hDlg, m->hwnd)) return FALSE;
    if (m->message != WM_KEYDOWN && m->message != WM_CHAR) return FALSE;
    // The control that receives the key is asked first, with the message at hand, so that for
    // instance a multi-line edit can claim it.
    LRESULT code = SendMessage(m->hwnd, WM_GETDLGCODE, m->wParam, (LPARAM)m);
    // The query can destroy the dialog. TRUE then keeps the caller from dispatching to a window
    // that is gone.
    if (!IsWindow(hDlg)) return TRUE;
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return FALSE;
    if (m->message == WM_CHAR) {
        UINT ch = (UINT)m->wParam;
        if (ch == '\t' || ch == '\r' || ch == 0x1B)
            return (code & DLGC_WANTCHARS) && ch != '\t' ? FALSE : TRUE;
        return FALSE;
    }
    switch (m->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return FALSE;
        bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        HWND next = GetNextDlgTabItem(hDlg, GetFocus(), back);
        DlgSetFocus(next);
        return TRUE;
    }
    case VK_RETURN: {
        HWND f = GetFocus();
        // Enter presses the focused push button if there is one, otherwise the dialog's default
        // button, and falls back to IDOK when no default id is reported.
        WORD id = IDOK;
        LRESULT fcode = f ? SendMessage(f, WM_GETDLGCODE, 0, 0) : 0;
        if (f && (fcode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            id = (WORD)GetDlgCtrlID(f);
        else {
            LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
            if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
        }
        HWND btn = GetDlgItem(hDlg, id);
        // A disabled button uses up the key without a command. A missing button does not stop it:
        // the command goes out with a null handle, so dialogs without an OK button still react to
        // Enter.
        if (btn && !IsWindowEnabled(btn)) return TRUE;
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)btn);
        return TRUE;
    }
    case VK_ESCAPE: {
        HWND btn = GetDlgItem(hDlg, IDCANCEL);
        if (btn && !IsWindowEnabled(btn)) return TRUE;
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)btn);
        return TRUE;
    }
    default: return FALSE;
    }
}

// ---- Data exchange -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException()
{
    // Thrown by pointer and released with Delete() by the catch in UpdateData, so code that
    // catches it elsewhere takes over that duty.
    throw new CUserException;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{}

// Remembers the control for Fail and for DDV_MaxChars, which act on the last one prepared; a DDV
// call therefore belongs directly after the DDX call of its field. Returns null when the dialog
// has no such control, and the DDX functions then leave the variable alone.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_idLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return h;
}

// Does not return: it throws. The DDX functions rely on this, since the code after their Fail call
// uses the parsed value. Focus and selection move only while reading back from the controls.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl && IsWindow(m_idLastControl)) {
        SetFocus(m_idLastControl);
        if (m_bEditLastControl) SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// Runs DoDataExchange in one direction: TRUE copies from the controls to the variables, FALSE the
// other way. A failed check stops the exchange midway, so fields handled before it keep their new
// values. Only CUserException is turned into FALSE; other exceptions pass through.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

static std::string ControlText(HWND h)
{
    int n = GetWindowTextLength(h);
    // One byte more than the text for the terminator that GetWindowText writes; the string is then
    // cut to the length actually copied.
    std::string s((size_t)n + 1, '\0');
    int got = GetWindowText(h, &s[0], n + 1);
    s.resize((size_t)got);
    return s;
}

// Accepts one decimal integer with blanks or tabs around it and nothing else: " 42 " gives 42,
// while an empty text, "42a" and "4 2" are refused. *out is written on success only.
static bool ParseLong(const std::string& s, long long* out)
{
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return false;
    // strtoll reports overflow only through errno and does not clear it, so a value left by an
    // earlier call would otherwise look like an overflow.
    errno = 0;
    char* end;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *out = v;
    return true;
}

static bool ParseDouble(const std::string& s, double* out)
{
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return false;
    char* end;
    double v = std::strtod(p, &end);
    // Refuses infinity and not-a-number, which strtod would accept as words or return for numbers
    // that are too large.
    if (end == p || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *out = v;
    return true;
}

template <class T>
static void TextInt(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v;
        // The range is tested in long long before the value is narrowed. For a BYTE, "256" is
        // refused instead of becoming 0, and for a UINT so is "-1".
        if (!ParseLong(ControlText(h), &v) || v < lo || v > hi) {
            AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", (long long)value);
        SetWindowText(h, buf);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& v)
{
    TextInt(pDX, nIDC, v, INT32_MIN, INT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& v)
{
    TextInt(pDX, nIDC, v, 0, UINT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& v)
{
    TextInt(pDX, nIDC, v, INT64_MIN, INT64_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& v)
{
    TextInt(pDX, nIDC, v, INT16_MIN, INT16_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& v)
{
    TextInt(pDX, nIDC, v, 0, 255);
}

template <class T>
static void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        double v;
        if (!ParseDouble(ControlText(h), &v)) {
            AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*g", digits, (double)value);
        SetWindowText(h, buf);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& v)
{
    // Six significant digits for a float and fifteen for a double are what the types hold
    // reliably, so 0.1f shows as 0.1 rather than 0.100000001. A value with more digits is rounded
    // by a trip through the control.
    TextReal(pDX, nIDC, v, 6);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& v)
{
    TextReal(pDX, nIDC, v, 15);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        std::string s = ControlText(h);
        // The length is passed along, so the copy does not depend on finding a terminator.
        value = CString(s.c_str(), (int)s.size());
    } else {
        SetWindowText(h, value);
    }
}

// Check states are 0, 1 and 2 (undetermined). Any other value in the variable is shown as
// unchecked.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        value = (int)SendMessage(h, BM_GETCHECK, 0, 0);
    else
        SendMessage(h, BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value), 0);
}

// Maps a radio group to the zero-based index of its checked button. nIDC names the first button,
// and the group ends before the next sibling with WS_GROUP. With the second of three buttons
// checked, value becomes 1; with none it becomes -1, and writing -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND c = h; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != h && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
        // Other controls between the buttons are skipped without using up an index.
        if (!(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (SendMessage(c, BM_GETCHECK, 0, 0)) value = index;
        } else {
            SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // UpdateData runs many times, but the control is attached just once; later calls find the
    // handle set and return.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (WndRec* r = Rec(h))
        if (r->pTemp) {
            // a temporary wrapper gives way to the permanent object
            CWnd* t = r->pTemp;
            r->pTemp = nullptr;
            // The handle is detached on both sides before the delete, so the dying wrapper no
            // longer refers to the live control. A pointer to it kept elsewhere becomes invalid
            // here.
            t->m_hWnd = nullptr;
            delete t;
        }
    rControl.SubclassWindow(h);
}

// Reading back, a text that is too long fails the exchange. Writing, the limit is handed to the
// edit control prepared last, so that longer input is stopped while typing.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Enter no more than %d characters.", nChars);
        AfxMessageBox(buf, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl && pDX->m_bEditLastControl) {
        SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

// The range check of the DDV_MinMax functions: a value read back outside lo..hi shows the range
// message and fails the exchange.
__attribute__((format(printf, 2, 3))) static void FailRange(CDataExchange* pDX, const char* format,
                                                            ...)
{
    char buf[160];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    AfxMessageBox(buf, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <class T>
static bool InRange(CDataExchange* pDX, T v, T lo, T hi)
{
    // Values are checked only when read back. By then the DDX function has already stored the
    // value, so a variable can hold a number out of range after UpdateData returned FALSE.
    return !pDX->m_bSaveAndValidate || (v >= lo && v <= hi);
}

void DDV_MinMaxInt(CDataExchange* pDX, int v, int lo, int hi)
{
    if (!InRange(pDX, v, lo, hi)) FailRange(pDX, "Enter an integer between %d and %d.", lo, hi);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT v, UINT lo, UINT hi)
{
    if (!InRange(pDX, v, lo, hi)) FailRange(pDX, "Enter an integer between %u and %u.", lo, hi);
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& v, double lo, double hi)
{
    if (!InRange(pDX, v, lo, hi)) FailRange(pDX, "Enter a number between %g and %g.", lo, hi);
}
void DDV_MinMaxFloat(CDataExchange* pDX, const float& v, float lo, float hi)
{
    // Compared as double, which represents every float exactly, so the widening does not move the
    // limits.
    if (!InRange(pDX, (double)v, (double)lo, (double)hi))
        FailRange(pDX, "Enter a number between %g and %g.", (double)lo, (double)hi);
}

// ---- CDialog -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd)
{}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{}

CDialog::~CDialog()
{
    // Destroys the window only if its record still names this object. The derived part is already
    // gone here, so a derived class that has to react to the destruction must destroy its window
    // earlier.
    if (m_hWnd && Rec(m_hWnd) && Rec(m_hWnd)->pWnd == this) ::DestroyWindow(m_hWnd);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

// Fills the controls through UpdateData, which also attaches DDX_Control members. An override that
// uses such members has to call this first.
BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE)) return FALSE;
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation leaves the dialog open, with the focus on the offending control when
    // there is one.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Ends a modal dialog with nResult as the return value of DoModal. A modeless dialog is merely
// hidden: its window stays until DestroyWindow.
void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE tpl, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (!tpl) return FALSE;
    // Ties this object to the window about to be created, so its message map is already in place
    // for WM_INITDIALOG. The unhook below runs whether or not the creation worked, or a later
    // window could be attached to this object.
    AfxHookWindowCreate(this);
    // No dialog procedure is passed, as the message map does that work. The modal flag keeps
    // CreateDialogWindow from showing the window itself.
    HWND h = CreateDialogWindow(hInst, tpl, AfxSafeHwnd(pParentWnd), nullptr,
                                (LPARAM)m_lpDialogInit, (m_nFlags & WF_CONTINUEMODAL) != 0);
    AfxUnhookWindowCreate();
    if (!h) {
        // Creation can fail after the window was attached and destroyed again; the stale handle is
        // dropped so that the object can be used for another attempt.
        if (m_hWnd && !::IsWindow(m_hWnd)) m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Writes *pInst only when the template is found, so the caller's default instance survives a miss.
static LPCDLGTEMPLATE LoadTemplate(LPCTSTR name, HINSTANCE* pInst)
{
    HINSTANCE h = AfxFindResourceHandle(name, RT_DIALOG);
    HRSRC r = FindResource(h, name, RT_DIALOG);
    if (!r) return nullptr;
    *pInst = h;
    return static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(h, r)));
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A numeric template name also serves as the help id unless one has been set.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = (UINT)(uintptr_t)lpszTemplateName;
    if (!pParentWnd) pParentWnd = m_pParentWnd;
    HINSTANCE inst = nullptr;
    LPCDLGTEMPLATE tpl = LoadTemplate(lpszTemplateName, &inst);
    if (!tpl) return FALSE;
    return CreateDlgIndirect(tpl, pParentWnd, inst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE tpl, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    return CreateDlgIndirect(tpl, pParentWnd, AfxGetInstanceHandle());
}

BOOL CDialog::CreateIndirect(HGLOBAL h, CWnd* pParentWnd)
{
    auto* tpl = static_cast<LPCDLGTEMPLATE>(GlobalLock(h));
    if (!tpl) return FALSE;
    BOOL ok = CreateIndirect(tpl, pParentWnd, nullptr);
    // The parser copied everything it needs, so the block can be unlocked once creation is over.
    GlobalUnlock(h);
    return ok;
}

// Stores the pointer without copying the template, which therefore has to stay valid until DoModal
// has read it. DoModal prefers it to a global handle, and the handle to a template name.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE tpl, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = tpl;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return tpl != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL h, CWnd* pParentWnd)
{
    m_hDialogTemplate = h;
    m_pParentWnd = pParentWnd;
    return h != nullptr;
}

// Chooses the window to disable: the given parent, else the active window, else the main window.
// Its top-level ancestor is used because disabling a child alone would leave the rest of its frame
// usable.
HWND CDialog::PreModal()
{
    HWND parent = m_pParentWnd ? AfxSafeHwnd(m_pParentWnd) : nullptr;
    if (!parent) parent = ::GetActiveWindow();
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    return parent ? ::GetAncestor(parent, GA_ROOT) : nullptr;
}

void CDialog::PostModal() {}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE tpl = m_lpDialogTemplate;
    HINSTANCE inst = AfxGetInstanceHandle();
    HGLOBAL locked = nullptr;
    if (!tpl && m_hDialogTemplate) {
        tpl = static_cast<LPCDLGTEMPLATE>(GlobalLock(m_hDialogTemplate));
        if (tpl) locked = m_hDialogTemplate;
    }
    // Unlocks the global block on every way out of DoModal, including the early return and an
    // exception.
    struct Unlock {
        HGLOBAL h;
        ~Unlock()
        {
            if (h) GlobalUnlock(h);
        }
    } unlock{locked};
    if (!tpl && m_lpszTemplateName) tpl = LoadTemplate(m_lpszTemplateName, &inst);
    if (!tpl) return -1;
    HWND parent = PreModal();
    bool enableParent = false;
    if (parent && ::IsWindowEnabled(parent)) {
        ::EnableWindow(parent, FALSE);
        enableParent = true;
    }
    // Both are set before creation: the result so that a failed creation returns -1, the flag so
    // that EndDialog called from OnInitDialog is treated as the end of a modal dialog.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    CWnd* parentWnd = parent ? CWnd::FromHandle(parent) : nullptr;
    if (CreateDlgIndirect(tpl, parentWnd, inst)) {
        // The flag may have been cleared during OnInitDialog, in which case the dialog is not
        // shown and no loop runs.
        if (m_nFlags & WF_CONTINUEMODAL) {
            HWND h = m_hWnd;
            ::ShowWindow(h, SW_SHOWNORMAL);
            m_nFlags |= WF_MODALLOOP;
            RunDialogLoop(
                h, [this, h] { return ::IsWindow(h) && (m_nFlags & WF_CONTINUEMODAL) != 0; },
                [this, h] {
                    if (!::IsWindow(h)) return;
                    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                  (LPARAM)::GetDlgItem(h, IDCANCEL));
                    // An OnCancel override may keep the dialog open; when the loop has run idle it
                    // is closed regardless.
                    if (::IsWindow(h) && (m_nFlags & WF_CONTINUEMODAL)) EndDialog(IDCANCEL);
                });
            m_nFlags &= ~(UINT)WF_MODALLOOP;
            if (!ModalLog().empty()) ModalLog().back().result = m_nModalResult;
        }
        // The order matters from here on: hide the dialog, enable the parent, activate it, and
        // destroy the dialog last, so that the activation finds an enabled window to go to. The
        // object's members outlive the window and can be read after DoModal.
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE |
                               SWP_NOZORDER);
    }
    m_nFlags &= ~(UINT)WF_CONTINUEMODAL;
    if (enableParent && ::IsWindow(parent)) ::EnableWindow(parent, TRUE);
    if (parent && ::IsWindow(parent) && (!::GetActiveWindow() || ::GetActiveWindow() == m_hWnd))
        ::SetActiveWindow(parent);
    if (m_hWnd) DestroyWindow();
    PostModal();
    return m_nModalResult;
}

// Runs the modal loop for a window that already exists. It neither disables a parent nor shows or
// destroys the window; that is the caller's part. Cancelling ends the loop directly, without
// sending an IDCANCEL command.
int CWnd::RunModalLoop(DWORD)
{
    HWND h = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    RunDialogLoop(
        h, [this, h] { return ::IsWindow(h) && ContinueModal(); },
        [this] { EndModalLoop(IDCANCEL); });
    m_nFlags &= ~(UINT)WF_MODALLOOP;
    return m_nModalResult;
}

void CDialog::NextDlgCtrl() const
{
    // Moves the focus without selecting the text of an edit, unlike the Tab key and GotoDlgCtrl.
    HWND n = GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (n) ::SetFocus(n);
}

void CDialog::PrevDlgCtrl() const
{
    HWND n = GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (n) ::SetFocus(n);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl && pWndCtrl->m_hWnd) {
        ::SetFocus(pWndCtrl->m_hWnd);
        if (::SendMessage(pWndCtrl->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            ::SendMessage(pWndCtrl->m_hWnd, EM_SETSEL, 0, -1);
    }
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}
// The id is in the low word; the high word carries the DC_HASDEFID flag, so compare LOWORD of the
// result with a control id.
DWORD CDialog::GetDefID() const
{
    return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0);
}
void CDialog::MapDialogRect(LPRECT r) const
{
    ::MapDialogRect(m_hWnd, r);
}
BOOL CDialog::CheckAutoCenter()
{
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are offered to IsDialogMessage. This gives a modeless dialog its Tab,
    // Enter and Escape handling in whatever loop calls this function.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, pMsg);
    return FALSE;
}
