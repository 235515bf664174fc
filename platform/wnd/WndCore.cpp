// Window records, classes, creation and destruction, the window tree, geometry and text.
#include <algorithm>
#include <cstring>

#include <cctype>

#include "platform/core/RuntimeCompat.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

// Keeps the window system's records in one shared state: a map from handles to window records, the
// list of classes, and the focus, capture and active handles. Each window hangs in a tree under a
// lazily made desktop, with its rectangle held relative to its parent's client area, so screen
// positions are worked out by walking up the tree. Creation links a record before sending the
// first message, and destruction works down the tree before erasing it. Handlers run by a message
// may destroy windows, so code that goes on after a send looks the handle up again rather than
// trusting an old record pointer.
void (*g_pfnCreateHook)(HWND) = nullptr;
// DestroyTree calls this, when set, just before the record is erased. The pointer dies right after
// the call, so the callee must not keep it.
void (*g_pfnRecordFreed)(WndRec*) = nullptr;

// The window system's state outlives every global object (it is never destroyed), so that
// windows owned by globals can still be destroyed while the process exits.
State& S()
{
    static State* s = new State;
    return *s;
}

// Null and unknown or destroyed handles give null, which is how the rest of the code tests that a
// window still exists. The map owns each record through a smart pointer, so the returned address
// stays good while other windows come and go, but only until this window is erased.
WndRec* Rec(HWND h)
{
    if (!h) return nullptr;
    auto& w = S().windows;
    auto it = w.find(h);
    return it == w.end() ? nullptr : it->second.get();
}

// Builds the desktop record on first use and afterwards just looks it up. It is given no class
// record, so code that reads cls has to allow for null.
WndRec* Desktop()
{
    State& s = S();
    if (!s.desktop) {
        RegisterSystemClasses();
        auto r = std::make_unique<WndRec>();
        r->hwnd = reinterpret_cast<HWND>(s.nextHandle);
        s.nextHandle += 4;
        r->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        r->rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        r->proc = DefWindowProc;
        s.desktop = r->hwnd;
        s.windows[r->hwnd] = std::move(r);
    }
    return Rec(s.desktop);
}

// Folds case for ASCII only. Bytes from 0x80 up must match exactly, which keeps the result for
// double-byte lead bytes independent of the locale's tolower.
bool EqualNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// A null name gives an empty string. As in EqualNoCase, bytes from 0x80 up pass through unchanged.
std::string UpperName(LPCTSTR name)
{
    std::string s;
    if (!name) return s;
    for (const char* p = name; *p; ++p)
        s += (char)(((unsigned char)*p < 0x80) ? std::toupper((unsigned char)*p) : *p);
    return s;
}

// Maps the predefined class ordinals used in dialog templates to class names. The dialog class
// follows the same idea: 0x8002 is 32770 in decimal, hence "#32770".
static const char* AtomAlias(WORD atom)
{
    switch (atom) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    case 0x8002: return "#32770";
    default: return nullptr;
    }
}

// Accepts either a name or an atom packed into the pointer value. Real class atoms are tried
// first, then the predefined ordinals. The result is owned by the class list and is null when
// nothing matches.
ClassRec* FindClass(LPCTSTR name)
{
    RegisterSystemClasses();
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        WORD atom = (WORD)(uintptr_t)name;
        for (auto& c : S().classes)
            if (c->atom == atom) return c.get();
        // The alias is a real string, so this call takes the name branch and the recursion stops
        // after one level.
        if (const char* alias = AtomAlias(atom)) return FindClass(alias);
        return nullptr;
    }
    for (auto& c : S().classes)
        if (EqualNoCase(c->name, name)) return c.get();
    return nullptr;
}

// Returns null for a missing name, a name that is really an atom, or a name already taken when
// case is ignored. The wrapper factory is only stored here; plain RegisterClass passes null for
// it.
ClassRec* RegisterClassRec(const WNDCLASS& wc, CWnd* (*wrapper)())
{
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) return nullptr;
    for (auto& c : S().classes)
        if (EqualNoCase(c->name, wc.lpszClassName)) return nullptr;
    auto c = std::make_unique<ClassRec>();
    // The caller's strings may go away after registration, so the record keeps its own copies and
    // the stored WNDCLASS is pointed at those. An ordinal menu name is not a string and stays as
    // it came.
    c->name = wc.lpszClassName;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) c->menuName = wc.lpszMenuName;
    c->wc = wc;
    c->wc.lpszClassName = c->name.c_str();
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName))
        c->wc.lpszMenuName = c->menuName.c_str();
    static ATOM nextAtom = 0xC000;
    c->atom = nextAtom++;
    c->pfnWrapper = wrapper;
    // The list holds smart pointers, so growing it moves no ClassRec. Window records keep raw
    // pointers to their class and depend on this.
    S().classes.push_back(std::move(c));
    return S().classes.back().get();
}

// Decided by the tree position, not by style bits: a top-level window is a direct child of the
// desktop record.
bool IsTopLevel(const WndRec* r)
{
    return r && r->parent == S().desktop;
}

// Gives the thickness of the non-client area on each side, which ClientRect, the origin functions
// and AdjustWindowRectEx all share. The three frame kinds exclude each other, the thickest style
// winning, while the client and static edges add to whichever was chosen. A null record or the
// desktop has no insets.
RECT ClientInsets(const WndRec* r)
{
    RECT in{0, 0, 0, 0};
    if (!r || r->hwnd == S().desktop) return in;
    int frame = 0;
    if (r->style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((r->style & WS_DLGFRAME) || (r->exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (r->style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (r->exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
    if (r->exStyle & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
    in.left = in.top = in.right = in.bottom = frame;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask must match; a
    // plain non-zero test would give a caption to any bordered window. A captioned window without
    // a thick frame therefore also took the dialog frame width above.
    if ((r->style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics((r->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    in.top += r->clientInsetTop;
    if (r->sb[SB_VERT].shown) in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (r->sb[SB_HORZ].shown) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// Client coordinates start at 0,0, so only the size matters. It is clamped: a window 10 wide with
// insets of 8 on both sides gives width 0, not -6.
RECT ClientRect(const WndRec* r)
{
    RECT in = ClientInsets(r);
    int w = (r->rc.right - r->rc.left) - in.left - in.right;
    int h = (r->rc.bottom - r->rc.top) - in.top - in.bottom;
    return RECT{0, 0, std::max(0, w), std::max(0, h)};
}

// Works with ClientOrigin by mutual recursion up to the desktop, which sits at 0,0. For a
// top-level window at (100,50) with insets of 4 on the left and 23 on top, its client origin is
// (104,73), and a child at (10,10) starts at screen (114,83).
POINT WindowOrigin(const WndRec* r)
{
    if (!r || r->hwnd == S().desktop) return POINT{0, 0};
    POINT o = ClientOrigin(Rec(r->parent));
    return POINT{o.x + r->rc.left, o.y + r->rc.top};
}

POINT ClientOrigin(const WndRec* r)
{
    if (!r) return POINT{0, 0};
    POINT o = WindowOrigin(r);
    RECT in = ClientInsets(r);
    return POINT{o.x + in.left, o.y + in.top};
}

// A window shows only if it and each ancestor carry WS_VISIBLE. The walk has to reach the desktop;
// a chain that breaks off earlier counts as hidden.
bool VisibleChain(const WndRec* r)
{
    for (; r; r = Rec(r->parent)) {
        if (!(r->style & WS_VISIBLE)) return false;
        if (r->hwnd == S().desktop) return true;
    }
    return false;
}

// An ordinal in place of a name is not readable text, so it clears the title just as null does.
void SetStrFromCreate(WndRec* r, LPCTSTR name)
{
    if (name && !IS_INTRESOURCE(name))
        r->text = name;
    else
        r->text.clear();
}

// Takes the window out of its parent's child list but leaves r->parent as it was, so a caller that
// moves the window must set the new parent before linking again.
static void Unlink(WndRec* r)
{
    if (WndRec* p = Rec(r->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), r->hwnd), c.end());
    }
}

// The front of a child list is the top of the stacking order. A top-level window without
// WS_EX_TOPMOST goes in after the leading topmost ones: with T1, T2, A in the list, a new N gives
// T1, T2, N, A. Other windows go straight to the front. r->parent must already be set.
static void LinkTop(WndRec* r)
{
    WndRec* p = Rec(r->parent);
    if (!p) return;
    auto& c = p->children;
    if (IsTopLevel(r) && !(r->exStyle & WS_EX_TOPMOST)) {
        // below the topmost band
        auto it = c.begin();
        while (it != c.end()) {
            WndRec* q = Rec(*it);
            if (!q || !(q->exStyle & WS_EX_TOPMOST)) break;
            ++it;
        }
        c.insert(it, r->hwnd);
    } else {
        c.insert(c.begin(), r->hwnd);
    }
}

static void LinkBottom(WndRec* r)
{
    if (WndRec* p = Rec(r->parent)) p->children.push_back(r->hwnd);
}

} // namespace v3d_internal

using namespace v3d_internal;

// ---- Classes -------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    RegisterSystemClasses();
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ClassRec* c = RegisterClassRec(*lpWndClass, nullptr);
    if (!c) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return c->atom;
}

ATOM RegisterClassEx(const WNDCLASSEX* p)
{
    // The initializer is positional, so its order has to follow the field order of WNDCLASS. The
    // extra fields of the extended structure, such as the small icon, are dropped.
    if (!p) return 0;
    WNDCLASS wc{p->style, p->lpfnWndProc, p->cbClsExtra,    p->cbWndExtra,   p->hInstance,
                p->hIcon, p->hCursor,     p->hbrBackground, p->lpszMenuName, p->lpszClassName};
    return RegisterClass(&wc);
}

BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE)
{
    ClassRec* c = FindClass(lpClassName);
    if (!c) return FALSE;
    // Windows hold a raw pointer to their class, so a class in use is refused; erasing it would
    // leave those pointers dangling.
    for (auto& w : S().windows)
        if (w.second->cls == c) return FALSE;
    auto& v = S().classes;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [c](const std::unique_ptr<ClassRec>& p) { return p.get() == c; }),
            v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCTSTR lpClassName, WNDCLASS* lpWndClass)
{
    ClassRec* c = FindClass(lpClassName);
    if (!c) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    // The copy still points at the strings inside the class record, so its name and menu name are
    // good only while the class stays registered.
    if (lpWndClass) *lpWndClass = c->wc;
    return TRUE;
}

int GetClassName(HWND hWnd, LPTSTR buf, int n)
{
    WndRec* r = Rec(hWnd);
    if (!r || !buf || n <= 0) return 0;
    // A record without a class, as Desktop() makes it, reports the name Windows uses for its
    // desktop class.
    std::string name = r->cls ? r->cls->name : std::string("#32769");
    return (int)GbkCopyTruncate(buf, (size_t)n, name.c_str());
}

ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex)
{
    WndRec* r = Rec(hWnd);
    if (!r || !r->cls) return 0;
    switch (nIndex) {
    case GCL_STYLE: return r->cls->wc.style;
    case GCLP_HCURSOR: return (ULONG_PTR)r->cls->wc.hCursor;
    case GCLP_HBRBACKGROUND: return (ULONG_PTR)r->cls->wc.hbrBackground;
    default: return 0;
    }
}

// The class record is shared, so a change applies to each window of that class, not just hWnd. An
// index that isn't handled changes nothing and returns 0.
ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR v)
{
    WndRec* r = Rec(hWnd);
    if (!r || !r->cls) return 0;
    ULONG_PTR old = GetClassLongPtr(hWnd, nIndex);
    switch (nIndex) {
    case GCL_STYLE: r->cls->wc.style = (UINT)v; break;
    case GCLP_HCURSOR: r->cls->wc.hCursor = (HCURSOR)v; break;
    case GCLP_HBRBACKGROUND: r->cls->wc.hbrBackground = (HBRUSH)v; break;
    default: return 0;
    }
    return old;
}

// ---- Creation ------------------------------------------------------------------------------

HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, LPVOID lpParam)
{
    // Runs in a fixed order: resolve class, parent and owner, build and link the record, then
    // hooks, WM_NCCREATE, WM_CREATE, size and move, parent notice, and showing. Any of these
    // callbacks may destroy the window, hence the IsWindow check after each, and r is not used
    // once the first callback has run.
    State& s = S();
    WndRec* desk = Desktop();
    ClassRec* cls = FindClass(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    HWND parent = desk->hwnd;
    HWND owner = nullptr;
    // A child must have a living parent. For other windows the same argument names an owner
    // instead, and the tree parent stays the desktop.
    if (dwStyle & WS_CHILD) {
        WndRec* p = Rec(hWndParent);
        if (!p) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        parent = p->hwnd;
    } else if (hWndParent && hWndParent != HWND_MESSAGE) {
        WndRec* p = Rec(hWndParent);
        if (!p) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // the owner of a pop-up is always a top-level window
        while (p && !IsTopLevel(p) && p->hwnd != desk->hwnd) p = Rec(p->parent);
        // Naming a button inside a dialog as owner ends up with the dialog itself. Naming the
        // desktop means no owner.
        owner = (p && p->hwnd != desk->hwnd) ? p->hwnd : nullptr;
    }
    if (!(dwStyle & WS_CHILD) && !(dwStyle & WS_POPUP))
        dwStyle |= WS_CLIPSIBLINGS | WS_CAPTION; // an overlapped window always has a caption
    // Only x is tested; when it asks for the default, any y passed in is ignored. Width governs
    // height in the same way below.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (nWidth == CW_USEDEFAULT) {
        // Multiplying before dividing keeps the integer result exact: a screen of 1024 by 768
        // gives a window of 768 by 576.
        nWidth = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        nHeight = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;

    auto rec = std::make_unique<WndRec>();
    WndRec* r = rec.get();
    // Handles count upward and are not handed back on destruction, so a stale handle does not come
    // to name a newer window.
    r->hwnd = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    r->cls = cls;
    r->proc = cls->wc.lpfnWndProc ? cls->wc.lpfnWndProc : DefWindowProc;
    // WS_VISIBLE is held back until the end, so handlers of the creation messages see a hidden
    // window and ShowWindow later makes a real change from hidden to shown. The CREATESTRUCT still
    // carries the style bit.
    r->style = dwStyle & ~WS_VISIBLE;
    r->exStyle = dwExStyle;
    r->parent = parent;
    r->owner = owner;
    r->rc = RECT{x, y, x + nWidth, y + nHeight};
    r->id = (dwStyle & WS_CHILD) ? (UINT_PTR)hMenu : (UINT_PTR)hMenu;
    r->hInstance = hInstance;
    // Zero-filled storage that GetWindowLongPtr and SetWindowLongPtr address by byte offset.
    if (cls->wc.cbWndExtra > 0) r->extra.assign((size_t)cls->wc.cbWndExtra, 0);
    r->sb[SB_VERT].shown = (dwStyle & WS_VSCROLL) != 0;
    r->sb[SB_HORZ].shown = (dwStyle & WS_HSCROLL) != 0;
    HWND h = r->hwnd;
    // Ownership moves to the map, but r still points at the same heap record. From here on Rec(h)
    // finds it, which the message calls below rely on.
    s.windows[h] = std::move(rec);
    if (dwStyle & WS_CHILD)
        LinkBottom(r); // children stack in creation order
    else
        LinkTop(r);

    // Runs when the handle can be looked up and the window is in the tree, but before any message,
    // so whatever the hook sets up is in place for WM_NCCREATE.
    if (g_pfnCreateHook) g_pfnCreateHook(h);

    CREATESTRUCT cs{};
    // Handlers get the resolved position and size, not CW_USEDEFAULT, together with the caller's
    // own hWndParent rather than the top-level owner derived from it.
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = y;
    cs.x = x;
    cs.style = (LONG)dwStyle;
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    if (HasHooks(WH_CBT)) {
        CBT_CREATEWND cw{&cs, HWND_TOP};
        // A non-zero answer vetoes the creation. The record is already linked, so it has to go
        // through DestroyWindow rather than simply being dropped.
        if (CallHooks(WH_CBT, HCBT_CREATEWND, (WPARAM)h, (LPARAM)&cw)) {
            if (IsWindow(h)) DestroyWindow(h);
            return nullptr;
        }
        if (!IsWindow(h)) return nullptr;
    }
    // The two creation messages refuse in different ways: WM_NCCREATE by returning 0, WM_CREATE by
    // returning -1. A WM_CREATE handler that returns 0 lets creation go on.
    if (!SendMessage(h, WM_NCCREATE, 0, (LPARAM)&cs)) {
        if (IsWindow(h)) DestroyWindow(h);
        return nullptr;
    }
    if (!IsWindow(h)) return nullptr;
    if (SendMessage(h, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        if (IsWindow(h)) DestroyWindow(h);
        return nullptr;
    }
    if (!IsWindow(h)) return nullptr;
    SendSizeMove(h, true, true);
    if (!IsWindow(h)) return nullptr;
    if ((dwStyle & WS_CHILD) && !(dwExStyle & WS_EX_NOPARENTNOTIFY)) {
        if (WndRec* p = Rec(parent))
            SendMessage(p->hwnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)(UINT_PTR)hMenu),
                        (LPARAM)h);
    }
    if (!IsWindow(h)) return nullptr;
    if (dwStyle & WS_VISIBLE) {
        // If both bits are set, maximized wins over minimized.
        if (dwStyle & WS_MAXIMIZE)
            ShowWindow(h, SW_SHOWMAXIMIZED);
        else if (dwStyle & WS_MINIMIZE)
            ShowWindow(h, SW_SHOWMINIMIZED);
        else
            ShowWindow(h, SW_SHOW);
    }
    return IsWindow(h) ? h : nullptr;
}

HWND CreateWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                  LPVOID lpParam)
{
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          hMenu, hInstance, lpParam);
}

// ---- Destruction ---------------------------------------------------------------------------

static void DestroyTree(HWND h)
{
    // Sends WM_DESTROY on the way down and WM_NCDESTROY on the way up. For a dialog D with a
    // button B the order is D WM_DESTROY, B WM_DESTROY, B WM_NCDESTROY, B erased, D WM_NCDESTROY,
    // D erased. The caller marks the window as destroying beforehand.
    WndRec* r = Rec(h);
    if (!r) return;
    SendMessage(h, WM_DESTROY, 0, 0);
    // children, topmost first, each destroyed whole
    while (true) {
        // The search starts afresh each round, because destroying a child changes this list and
        // may even remove h. Children already marked are passed over, so a child whose destruction
        // is under way further up the call stack cannot hold the loop forever.
        r = Rec(h);
        if (!r) return;
        HWND child = nullptr;
        for (HWND c : r->children) {
            WndRec* cr = Rec(c);
            if (cr && !cr->destroying) {
                child = c;
                break;
            }
        }
        if (!child) break;
        if (WndRec* cr = Rec(child)) {
            cr->destroying = true;
            RemoveTimersOf(child);
            DestroyTree(child);
        }
    }
    if (!Rec(h)) return;
    RemoveTimersOf(h);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    r = Rec(h);
    if (!r) return;
    // free it and whatever children remain (a child made during WM_DESTROY)
    std::vector<HWND> rest = r->children;
    // Iterates over a copy, since each DestroyTree unlinks its window from r->children. Unlike the
    // loop above, this pass also takes children already marked as destroying, so none is left with
    // an erased parent.
    for (HWND c : rest) {
        if (WndRec* cr = Rec(c)) {
            cr->destroying = true;
            DestroyTree(c);
        }
    }
    r = Rec(h);
    if (!r) return;
    // Told while the record still exists, after the last message to the window.
    Provider()->WindowDestroyed(h);
    State& s = S();
    // Clears the shared handles that still name this window, so later input or focus code does not
    // find a dead handle there.
    if (s.focus == h) s.focus = nullptr;
    if (s.capture == h) s.capture = nullptr;
    if (s.active == h) s.active = nullptr;
    if (s.lastClickWnd == h) s.lastClickWnd = nullptr;
    // Entries are rewritten in place, which leaves the queue's length and the order of the other
    // messages alone.
    for (auto& m : s.posted)
        if (m.hwnd == h)
            m.message = WM_NULL, m.hwnd = reinterpret_cast<HWND>(1); // dropped when read
    // Needs r->parent, so it must come before the erase, which frees r.
    Unlink(r);
    if (g_pfnRecordFreed) g_pfnRecordFreed(r);
    s.windows.erase(h);
}

// Does the work that surrounds DestroyTree: hook veto, owned pop-ups, focus, capture, activation
// and parent notice. Only the window itself gets these steps, not its descendants. The desktop is
// refused.
BOOL DestroyWindow(HWND hWnd)
{
    State& s = S();
    WndRec* r = Rec(hWnd);
    if (!r || hWnd == s.desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Makes a nested call harmless, for example a WM_DESTROY handler that destroys its own window
    // again: it reports success and leaves the work to the outer call.
    if (r->destroying) return TRUE;
    // The veto comes before anything has changed, so a refused window stays fully intact.
    if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, (WPARAM)hWnd, 0)) return FALSE;
    if (!(r = Rec(hWnd))) return TRUE;
    r->destroying = true;
    // owned pop-ups go first
    while (true) {
        // The map is searched again after each pop-up because the nested call erases entries,
        // which would invalidate an iterator kept across it.
        HWND owned = nullptr;
        for (auto& w : s.windows)
            if (w.second->owner == hWnd && !w.second->destroying) {
                owned = w.first;
                break;
            }
        if (!owned) break;
        DestroyWindow(owned);
    }
    r = Rec(hWnd);
    if (!r) return TRUE;
    // hide without messages, move focus and activation away
    bool wasVisible = (r->style & WS_VISIBLE) != 0;
    FocusLeaving(hWnd);
    r = Rec(hWnd);
    if (!r) return TRUE;
    // Capture is released when this window or any descendant holds it, while the handle can still
    // be resolved.
    if (s.capture && (s.capture == hWnd || IsChild(hWnd, s.capture))) ReleaseCapture();
    r = Rec(hWnd);
    if (!r) return TRUE;
    if (wasVisible) {
        // Clears the bit directly instead of calling ShowWindow, then repaints the area uncovered
        // in the parent. r->rc is already in the parent's client coordinates, so it needs no
        // conversion.
        r->style &= ~WS_VISIBLE;
        if (WndRec* p = Rec(r->parent))
            if (p->hwnd != s.desktop) Invalidate(p, &r->rc, true);
    }
    r = Rec(hWnd);
    if (r && IsTopLevel(r) && s.active == hWnd) {
        // Cleared first so that the dying window is no longer the active one when SetActiveWindow
        // runs. Without a visible owner, no window is active afterwards.
        s.active = nullptr;
        HWND next = r->owner && IsWindowVisible(r->owner) ? r->owner : nullptr;
        if (next) SetActiveWindow(next);
    }
    // Mirrors the notice sent at creation, and must go out while the record is there to supply the
    // id.
    if ((r = Rec(hWnd)) && (r->style & WS_CHILD) && !(r->exStyle & WS_EX_NOPARENTNOTIFY)) {
        if (WndRec* p = Rec(r->parent))
            SendMessage(p->hwnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)r->id),
                        (LPARAM)hWnd);
    }
    if (!Rec(hWnd)) return TRUE;
    RemoveTimersOf(hWnd);
    DestroyTree(hWnd);
    return TRUE;
}

// ---- Queries -------------------------------------------------------------------------------

BOOL IsWindow(HWND hWnd)
{
    return Rec(hWnd) != nullptr;
}

BOOL IsWindowVisible(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    return r && VisibleChain(r);
}

// Looks only at the window's own bit: a child of a disabled dialog still counts as enabled.
BOOL IsWindowEnabled(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    return r && !(r->style & WS_DISABLED);
}

BOOL IsIconic(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    return r && r->iconic;
}

BOOL IsZoomed(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    return r && r->zoomed;
}

// Returns whether the window was disabled before, not whether the call worked. Asking for the
// state it already has sends no WM_ENABLE but still repaints.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    BOOL wasDisabled = (r->style & WS_DISABLED) ? TRUE : FALSE;
    if (bEnable && wasDisabled) {
        r->style &= ~WS_DISABLED;
        SendMessage(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !wasDisabled) {
        r->style |= WS_DISABLED;
        State& s = S();
        // Focus leaves if the window or any descendant has it, since neither should go on
        // receiving keys.
        if (s.focus && (s.focus == hWnd || IsChild(hWnd, s.focus))) SetFocus(nullptr);
        if (s.capture == hWnd) ReleaseCapture();
        SendMessage(hWnd, WM_ENABLE, FALSE, 0);
    }
    if (WndRec* q = Rec(hWnd)) Invalidate(q, nullptr, true);
    return wasDisabled;
}

HWND GetDesktopWindow()
{
    return Desktop()->hwnd;
}

// For a window without WS_CHILD this is the owner, possibly null, and not the desktop that is its
// parent in the tree.
HWND GetParent(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    if (!r) return nullptr;
    if (r->style & WS_CHILD) return r->parent;
    return r->owner;
}

HWND GetAncestor(HWND hWnd, UINT flags)
{
    WndRec* r = Rec(hWnd);
    if (!r || hWnd == S().desktop) return nullptr;
    switch (flags) {
    case GA_PARENT: return r->parent;
    case GA_ROOT:
        while (r && !IsTopLevel(r)) r = Rec(r->parent);
        return r ? r->hwnd : nullptr;
    // Alternates nothing but owners after the first climb, since CreateWindowEx stores only
    // top-level owners. For an edit box in a dialog owned by a frame, GA_ROOT gives the dialog and
    // GA_ROOTOWNER the frame.
    case GA_ROOTOWNER: {
        HWND h = GetAncestor(hWnd, GA_ROOT);
        while (WndRec* q = Rec(h)) {
            if (!q->owner) break;
            h = q->owner;
        }
        return h;
    }
    default: return nullptr;
    }
}

// A null new parent means the desktop. The rectangle is left alone, so the window keeps its offset
// but now measured from the new parent, and no messages are sent from here.
HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    WndRec* r = Rec(hWndChild);
    if (!r) return nullptr;
    HWND old = r->parent;
    WndRec* np = hWndNewParent ? Rec(hWndNewParent) : Desktop();
    if (!np) return nullptr;
    // Refuses a parent that is the window itself or one of its descendants. Such a loop would make
    // the upward walks, such as WindowOrigin, run without end.
    for (WndRec* a = np; a; a = Rec(a->parent))
        if (a == r) return nullptr;
    Unlink(r);
    r->parent = np->hwnd;
    // The style bits must agree with the tree, because GetParent and IsChild decide by WS_CHILD.
    if (np->hwnd == S().desktop) {
        r->style &= ~WS_CHILD;
        r->style |= WS_POPUP;
    } else {
        r->style |= WS_CHILD;
        r->style &= ~WS_POPUP;
    }
    LinkTop(r);
    return old == S().desktop ? GetDesktopWindow() : old;
}

// Climbs only through windows that have WS_CHILD, so an owned pop-up is not a child of its owner.
// A window is not its own child either.
BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    if (!r || !Rec(hWndParent)) return FALSE;
    while (r && (r->style & WS_CHILD)) {
        if (r->parent == hWndParent) return TRUE;
        r = Rec(r->parent);
    }
    return FALSE;
}

// Siblings are ordered from top to bottom, so "next" is the one below and "previous" the one
// above. Child and owner are answered first because they need no parent record.
HWND GetWindow(HWND hWnd, UINT uCmd)
{
    WndRec* r = Rec(hWnd);
    if (!r) return nullptr;
    if (uCmd == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
    if (uCmd == GW_OWNER) return r->owner;
    WndRec* p = Rec(r->parent);
    if (!p) return nullptr;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST: return c.empty() ? nullptr : c.front();
    case GW_HWNDLAST: return c.empty() ? nullptr : c.back();
    case GW_HWNDNEXT: return (it == c.end() || it + 1 == c.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == c.end() || it == c.begin()) ? nullptr : *(it - 1);
    case GW_ENABLEDPOPUP:
        for (auto& w : S().windows)
            if (w.second->owner == hWnd && (w.second->style & WS_VISIBLE) &&
                !(w.second->style & WS_DISABLED))
                return w.first;
        return nullptr;
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    WndRec* r = hWnd ? Rec(hWnd) : Desktop();
    return (r && !r->children.empty()) ? r->children.front() : nullptr;
}

HWND GetNextWindow(HWND hWnd, UINT wCmd)
{
    return GetWindow(hWnd, wCmd);
}

// Searches direct children only and compares the low 16 bits of the ids, so -1 and 65535 name the
// same control. With duplicates, the first in stacking order wins.
HWND GetDlgItem(HWND hDlg, int nID)
{
    WndRec* r = Rec(hDlg);
    if (!r) return nullptr;
    for (HWND c : r->children) {
        WndRec* cr = Rec(c);
        if (cr && (int)(WORD)cr->id == (int)(WORD)nID && (cr->style & WS_CHILD)) return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    return (r && (r->style & WS_CHILD)) ? (int)r->id : 0;
}

// Finds the deepest visible window at a screen point, trying siblings from the top down. Right and
// bottom edges are exclusive, so two windows side by side never both claim a pixel.
static HWND HitChild(WndRec* r, POINT screen)
{
    for (HWND c : r->children) {
        WndRec* cr = Rec(c);
        if (!cr || !(cr->style & WS_VISIBLE)) continue;
        POINT o = WindowOrigin(cr);
        RECT wr{o.x, o.y, o.x + (cr->rc.right - cr->rc.left), o.y + (cr->rc.bottom - cr->rc.top)};
        if (screen.x < wr.left || screen.x >= wr.right || screen.y < wr.top ||
            screen.y >= wr.bottom)
            continue;
        if ((cr->style & WS_DISABLED) && (cr->style & WS_CHILD))
            continue; // a disabled child lets the parent take the input
        HWND deeper = HitChild(cr, screen);
        HWND hit = deeper ? deeper : c;
        // A window answering HTTRANSPARENT is passed over and the siblings below it are tried. If
        // all children of c pass, the inner call returns null and c itself is asked.
        LRESULT ht = SendMessage(hit, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (ht == HTTRANSPARENT) {
            if (deeper) return c;
            continue;
        }
        return hit;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT pt)
{
    HWND h = HitChild(Desktop(), pt);
    return h;
}

// Takes client coordinates and looks at direct children only, counting hidden and disabled ones
// too. A point outside the client area gives null; one inside that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND hWndParent, POINT pt)
{
    WndRec* r = Rec(hWndParent);
    if (!r) return nullptr;
    RECT cr = ClientRect(r);
    if (pt.x < cr.left || pt.y < cr.top || pt.x >= cr.right || pt.y >= cr.bottom) return nullptr;
    POINT o = ClientOrigin(r);
    POINT screen{pt.x + o.x, pt.y + o.y};
    for (HWND c : r->children) {
        WndRec* q = Rec(c);
        if (!q) continue;
        POINT wo = WindowOrigin(q);
        if (screen.x >= wo.x && screen.y >= wo.y && screen.x < wo.x + (q->rc.right - q->rc.left) &&
            screen.y < wo.y + (q->rc.bottom - q->rc.top))
            return c;
    }
    return hWndParent;
}

// Checks top-level windows from the top down. A null argument matches anything; the class ignores
// case through FindClass, while the title must match exactly.
HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName)
{
    for (HWND c : Desktop()->children) {
        WndRec* r = Rec(c);
        if (!r) continue;
        if (lpClassName && (!r->cls || FindClass(lpClassName) != r->cls)) continue;
        if (lpWindowName && r->text != lpWindowName) continue;
        return c;
    }
    return nullptr;
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC fn, LPARAM lParam)
{
    WndRec* r = hWndParent ? Rec(hWndParent) : Desktop();
    if (!r || !fn) return FALSE;
    // Works on a copy because the callback may create or destroy windows; those gone by their turn
    // are skipped.
    std::vector<HWND> kids = r->children;
    for (HWND c : kids) {
        if (!IsWindow(c)) continue;
        if (!fn(c, lParam)) return FALSE;
        // Each window is reported before its descendants, and a FALSE from the callback unwinds
        // the whole enumeration. With a null parent only the top-level windows are visited.
        if (hWndParent && !EnumChildWindows(c, fn, lParam)) return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM lParam)
{
    std::vector<HWND> tops = Desktop()->children;
    for (HWND c : tops)
        if (IsWindow(c) && !fn(c, lParam)) return FALSE;
    return TRUE;
}

// ---- Window longs and properties -----------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    WndRec* r = Rec(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex) {
    case GWL_STYLE: {
        // The scroll bar records hold the current state, so the two scroll bits are taken from
        // there rather than from the stored style.
        DWORD st = r->style;
        if (r->sb[SB_VERT].shown)
            st |= WS_VSCROLL;
        else
            st &= ~WS_VSCROLL;
        if (r->sb[SB_HORZ].shown)
            st |= WS_HSCROLL;
        else
            st &= ~WS_HSCROLL;
        return (LONG_PTR)st;
    }
    case GWL_EXSTYLE: return (LONG_PTR)r->exStyle;
    case GWLP_WNDPROC: return (LONG_PTR)r->proc;
    case GWLP_HINSTANCE: return (LONG_PTR)r->hInstance;
    case GWLP_HWNDPARENT: return (LONG_PTR)GetParent(hWnd);
    case GWLP_ID: return (LONG_PTR)r->id;
    case GWLP_USERDATA: return r->userData;
    default:
        // The dialog slots are small non-negative offsets, the same range as the extra bytes, so
        // for a dialog they must be tested first.
        if (r->dlg) {
            if (nIndex == DWLP_MSGRESULT) return r->dlg->msgResult;
            if (nIndex == DWLP_DLGPROC) return (LONG_PTR)r->dlg->dlgProc;
            if (nIndex == DWLP_USER) return r->dlg->user;
        }
        // The whole value has to fit: with 16 extra bytes and an 8-byte LONG_PTR, index 8 is
        // accepted and 9 is not. The copy by memcpy allows unaligned offsets.
        if (nIndex >= 0 && (size_t)nIndex + sizeof(LONG_PTR) <= r->extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, &r->extra[(size_t)nIndex], sizeof v);
            return v;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR v)
{
    WndRec* r = Rec(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before the change, since callers often save the old value, such as a window procedure,
    // to restore or chain to it.
    LONG_PTR old = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE: {
        DWORD st = (DWORD)v;
        bool vis = (r->style & WS_VISIBLE) != 0;
        // Visibility is kept at its present state here and then changed through ShowWindow, so
        // that the change is not just a silent flip of a bit.
        r->style = (st & ~WS_VISIBLE) | (vis ? WS_VISIBLE : 0);
        r->sb[SB_VERT].shown = (st & WS_VSCROLL) != 0;
        r->sb[SB_HORZ].shown = (st & WS_HSCROLL) != 0;
        if ((st & WS_VISIBLE) && !vis)
            ShowWindow(hWnd, SW_SHOWNA);
        else if (!(st & WS_VISIBLE) && vis)
            ShowWindow(hWnd, SW_HIDE);
        break;
    }
    case GWL_EXSTYLE: r->exStyle = (DWORD)v; break;
    case GWLP_WNDPROC: r->proc = (WNDPROC)v; break;
    case GWLP_HINSTANCE: r->hInstance = (HINSTANCE)v; break;
    case GWLP_HWNDPARENT:
        // Changes the owner only; for a child window the request is ignored, and moving it in the
        // tree takes SetParent.
        if (!(r->style & WS_CHILD)) r->owner = (HWND)v;
        break;
    case GWLP_ID: r->id = (UINT_PTR)v; break;
    case GWLP_USERDATA: r->userData = v; break;
    default:
        if (r->dlg) {
            if (nIndex == DWLP_MSGRESULT) {
                r->dlg->msgResult = v;
                break;
            }
            if (nIndex == DWLP_DLGPROC) {
                r->dlg->dlgProc = (DLGPROC)v;
                break;
            }
            if (nIndex == DWLP_USER) {
                r->dlg->user = v;
                break;
            }
        }
        if (nIndex >= 0 && (size_t)nIndex + sizeof(LONG_PTR) <= r->extra.size())
            std::memcpy(&r->extra[(size_t)nIndex], &v, sizeof v);
        break;
    }
    return old;
}

// Narrows the result to a LONG, so pointer-sized values need the Ptr versions in a 64-bit build.
LONG GetWindowLong(HWND hWnd, int nIndex)
{
    return (LONG)GetWindowLongPtr(hWnd, nIndex);
}
LONG SetWindowLong(HWND hWnd, int nIndex, LONG v)
{
    return (LONG)SetWindowLongPtr(hWnd, nIndex, v);
}

// Turns both kinds of property name into one string key. The integer 123 becomes "#123", the same
// key as the string "#123", and other names ignore ASCII case.
static std::string PropKey(LPCTSTR s)
{
    if (IS_INTRESOURCE(s)) return "#" + std::to_string((unsigned)(uintptr_t)s);
    return UpperName(s);
}

BOOL SetProp(HWND hWnd, LPCTSTR lpString, HANDLE hData)
{
    WndRec* r = Rec(hWnd);
    if (!r || !lpString) return FALSE;
    // Replaces any earlier value under the same key without releasing it; the handle remains the
    // caller's to free.
    r->props[PropKey(lpString)] = hData;
    return TRUE;
}

HANDLE GetProp(HWND hWnd, LPCTSTR lpString)
{
    WndRec* r = Rec(hWnd);
    if (!r || !lpString) return nullptr;
    auto it = r->props.find(PropKey(lpString));
    return it == r->props.end() ? nullptr : it->second;
}

// Hands the stored value back so the caller can release it. Null means the property was absent, or
// was set to null.
HANDLE RemoveProp(HWND hWnd, LPCTSTR lpString)
{
    WndRec* r = Rec(hWnd);
    if (!r || !lpString) return nullptr;
    auto it = r->props.find(PropKey(lpString));
    if (it == r->props.end()) return nullptr;
    HANDLE h = it->second;
    r->props.erase(it);
    return h;
}

// ---- Text ----------------------------------------------------------------------------------

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString)
{
    // Text travels by message, so a window procedure can store or supply it in its own way instead
    // of having r->text read directly.
    if (!IsWindow(hWnd)) return FALSE;
    return SendMessage(hWnd, WM_SETTEXT, 0, (LPARAM)(lpString ? lpString : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPTSTR buf, int n)
{
    if (!buf || n <= 0) return 0;
    // Emptied before the window check, so the caller has a valid string even when the handle is
    // bad.
    buf[0] = 0;
    if (!IsWindow(hWnd)) return 0;
    return (int)SendMessage(hWnd, WM_GETTEXT, (WPARAM)n, (LPARAM)buf);
}

int GetWindowTextLength(HWND hWnd)
{
    if (!IsWindow(hWnd)) return 0;
    return (int)SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetDlgItemText(HWND hDlg, int id, LPCTSTR s)
{
    HWND h = GetDlgItem(hDlg, id);
    return h ? SetWindowText(h, s) : FALSE;
}

UINT GetDlgItemText(HWND hDlg, int id, LPTSTR buf, int n)
{
    HWND h = GetDlgItem(hDlg, id);
    if (!h) {
        if (buf && n > 0) buf[0] = 0;
        return 0;
    }
    return (UINT)GetWindowText(h, buf, n);
}

BOOL SetDlgItemInt(HWND hDlg, int id, UINT v, BOOL bSigned)
{
    char buf[32];
    // The same bits print differently: 0xFFFFFFFF gives "-1" when signed and "4294967295" when
    // not.
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", (int)v);
    else
        std::snprintf(buf, sizeof buf, "%u", v);
    return SetDlgItemText(hDlg, id, buf);
}

// Accepts only a whole number with optional blanks around it; "12a" or empty text fails. A return
// of 0 is ambiguous, so ok is set to FALSE first and becomes TRUE only at the end.
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* ok, BOOL bSigned)
{
    char buf[64];
    if (ok) *ok = FALSE;
    if (!GetDlgItem(hDlg, id)) return 0;
    GetDlgItemText(hDlg, id, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ' || *p == '\t') ++p;
    bool neg = false;
    if (bSigned && (*p == '-' || *p == '+')) neg = (*p++ == '-');
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (unsigned)(*p++ - '0');
        // Checked after each digit, so v stays far below the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return 0;
    // The negative range reaches one further: "-2147483648" passes while "2147483648" fails when
    // signed.
    if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (ok) *ok = TRUE;
    // Negated in 64 bits so that the lowest value does not overflow; "-5" comes back as
    // 0xFFFFFFFB.
    return neg ? (UINT)(-(long long)v) : (UINT)v;
}

LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT msg, WPARAM w, LPARAM l)
{
    HWND h = GetDlgItem(hDlg, id);
    return h ? SendMessage(h, msg, w, l) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int id, UINT uCheck)
{
    HWND h = GetDlgItem(hDlg, id);
    if (!h) return FALSE;
    SendMessage(h, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int id)
{
    HWND h = GetDlgItem(hDlg, id);
    return h ? (UINT)SendMessage(h, BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int first, int last, int check)
{
    // Ids without a control are skipped, and a check id outside the range leaves the whole group
    // cleared.
    for (int id = first; id <= last; ++id)
        CheckDlgButton(hDlg, id, id == check ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// ---- Geometry ------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WndRec* r = Rec(hWnd);
    if (!r || !lpRect) return FALSE;
    // r->rc is relative to the parent's client area, so only its size is used here and the
    // position comes from the walk up the tree.
    POINT o = WindowOrigin(r);
    *lpRect = RECT{o.x, o.y, o.x + (r->rc.right - r->rc.left), o.y + (r->rc.bottom - r->rc.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WndRec* r = Rec(hWnd);
    if (!r || !lpRect) return FALSE;
    *lpRect = ClientRect(r);
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT p)
{
    WndRec* r = Rec(hWnd);
    if (!r || !p) return FALSE;
    POINT o = ClientOrigin(r);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT p)
{
    WndRec* r = Rec(hWnd);
    if (!r || !p) return FALSE;
    POINT o = ClientOrigin(r);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

// A null handle stands for the screen, whose offset is zero. Going from a client origin of
// (104,73) to one of (114,83) shifts each point by (-10,-10). The shift is also returned, x in the
// low word and y in the high word, so 0 can mean either a bad handle or no shift.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n)
{
    POINT a{0, 0}, b{0, 0};
    if (from) {
        WndRec* r = Rec(from);
        if (!r) return 0;
        a = ClientOrigin(r);
    }
    if (to) {
        WndRec* r = Rec(to);
        if (!r) return 0;
        b = ClientOrigin(r);
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < n; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    return MAKELONG((WORD)(short)dx, (WORD)(short)dy);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL, DWORD dwExStyle)
{
    if (!lpRect) return FALSE;
    // A scratch record that is not put in the map, used only to run the style bits through
    // ClientInsets. Scroll bars are switched off, so scroll styles add nothing, and the menu
    // argument is ignored.
    WndRec tmp;
    tmp.style = dwStyle;
    tmp.exStyle = dwExStyle;
    tmp.sb[SB_VERT].shown = false;
    tmp.sb[SB_HORZ].shown = false;
    RECT in = ClientInsets(&tmp);
    lpRect->left -= in.left;
    lpRect->top -= in.top;
    lpRect->right += in.right;
    lpRect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

// Either output may be null when the caller wants only the other rectangle.
BOOL v3d_internal::PlatformGetWindowScreenRects(HWND hWnd, RECT* pWindow, RECT* pClient)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    if (pWindow) GetWindowRect(hWnd, pWindow);
    if (pClient) {
        POINT o = ClientOrigin(r);
        RECT c = ClientRect(r);
        *pClient = RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
    }
    return TRUE;
}

std::vector<HWND> PlatformAllWindows()
{
    std::vector<HWND> v;
    for (auto& w : S().windows)
        if (w.first != S().desktop) v.push_back(w.first);
    // Handles are given out in rising order, so sorting by value lists the windows in order of
    // creation, whatever order the map has.
    std::sort(v.begin(), v.end(), [](HWND a, HWND b) { return (uintptr_t)a < (uintptr_t)b; });
    return v;
}
