// Command targets, message-map dispatch and CWnd.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/AfxMenu.h"
#include "platform/wnd/AfxDialog.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

// Binds window handles to CWnd objects and carries each message from the window procedure to a
// handler or to default processing. CreateEx leaves its object in g_pWndInit, and CreateHook ties
// it to the new window's record and puts AfxWndProc in as the procedure. From there a message goes
// through WindowProc and OnWndMsg to a message-map entry, and to DefWindowProc when nothing takes
// it. Commands and control notifications are offered to the control's own object first, then go
// through OnCmdMsg. g_lastSent holds the message being dispatched, which Default and the
// reflection methods repeat, so these belong inside a handler. The window record owns temporary
// wrappers, while permanent objects outlive their window unless they delete themselves.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// ---- Message maps --------------------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null pfn ends the table; FindMapEntry stops there.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // A null base function ends the chain, so a lookup that reaches this map finishes with no
    // match.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Walks from the most derived map to the base maps, so a derived class's entry hides a base entry
// for the same message, and within one table the earlier entry wins. Returns null when nothing
// matches.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMapEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nMessage != nMessage || e->nCode != nCode) continue;
            // Only commands and notifications are told apart by id, and an entry covers the
            // inclusive range nID to nLastID: one for 100 to 105 takes 103. For other messages the
            // id passed in is ignored.
            if (nMessage == WM_COMMAND || nMessage == WM_NOTIFY) {
                if (nID >= e->nID && nID <= e->nLastID) return e;
            } else {
                return e;
            }
        }
        if (!map->pfnGetBaseMap) break;
    }
    return nullptr;
}

// The entry function's own result is returned, so a handler that was found can still answer FALSE
// and leave the command unhandled.
BOOL CCmdTarget::DispatchMapEntry(UINT nMessage, UINT nCode, UINT nID, AFX_MSGCALL& call)
{
    const AFX_MSGMAP_ENTRY* e = FindMapEntry(nMessage, nCode, nID);
    if (!e) return FALSE;
    return e->pfn(this, call);
}

// One entry point for three kinds of request, told apart by nCode: a command UI update, a
// notification (WM_NOTIFY in the high word), or a command or control code. What pExtra and
// pHandlerInfo point to depends on the kind, so the order of the tests matters.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    AFX_MSGCALL call{WM_COMMAND, 0, 0, nID, nCode, pExtra, 0};
    if ((UINT)nCode == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        if (!FindMapEntry(WM_COMMAND, CN_UPDATE_COMMAND_UI, nID)) return FALSE;
        // Cleared before the handler runs so that the handler can set it again. If it does, the
        // update counts as not handled here and a caller can go on to another target.
        if (ui) ui->m_bContinueRouting = FALSE;
        DispatchMapEntry(WM_COMMAND, CN_UPDATE_COMMAND_UI, nID, call);
        return ui ? !ui->m_bContinueRouting : TRUE;
    }
    if (HIWORD((DWORD)nCode) == WM_NOTIFY) {
        // OnNotify packed the notification code into the low word. In this branch pHandlerInfo is
        // the LRESULT to fill, not a handler-info structure.
        call.message = WM_NOTIFY;
        BOOL done = DispatchMapEntry(WM_NOTIFY, LOWORD((DWORD)nCode), nID, call);
        if (done && pHandlerInfo) *static_cast<LRESULT*>(pHandlerInfo) = call.result;
        return done;
    }
    // With handler info supplied, a plain command is only a question: the target is recorded and
    // no handler runs. CCmdUI::DoUpdate relies on this to test for a handler without carrying out
    // the command.
    if (pHandlerInfo && nCode == CN_COMMAND) {
        if (!FindMapEntry(WM_COMMAND, CN_COMMAND, nID)) return FALSE;
        static_cast<AFX_CMDHANDLERINFO*>(pHandlerInfo)->pTarget = this;
        return TRUE;
    }
    return DispatchMapEntry(WM_COMMAND, (UINT)(WORD)nCode, nID, call);
}

// ---- Command UI ----------------------------------------------------------------------------

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    // Set even when the state stays the same, because DoUpdate needs to know that a handler
    // decided, not that the value differed.
    m_bEnableChanged = TRUE;
    // The state is kept in the members in any case; a window is touched only when the item has one
    // in m_pOther.
    if (m_pOther && m_pOther->m_hWnd) ::EnableWindow(m_pOther->m_hWnd, bOn);
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    if (m_pOther && m_pOther->m_hWnd)
        ::SendMessage(m_pOther->m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    m_strText = lpszText;
    m_bTextSet = TRUE;
    if (m_pOther && m_pOther->m_hWnd) ::SetWindowText(m_pOther->m_hWnd, lpszText);
}

// Asks the target's update handler to set the item's state. When none handled it and the caller
// allows it, the item is enabled only if some target has a handler for the command. The result
// says whether an update handler took it, not whether the item is enabled.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Reset for each update, or an Enable call made for an earlier item would suppress the
    // automatic disabling below.
    m_bEnableChanged = FALSE;
    BOOL handled =
        pTarget ? pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr) : FALSE;
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        // a handler anywhere along the target's command route keeps the item enabled
        AFX_CMDHANDLERINFO info{nullptr};
        BOOL hasCommand = pTarget ? pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info) : FALSE;
        Enable(hasCommand);
    }
    return handled;
}

// ---- Object attachment ---------------------------------------------------------------------

namespace {

// The object waiting for its window, set by AfxHookWindowCreate and taken by CreateHook. Null
// means no object is waiting.
CWnd* g_pWndInit = nullptr;
// The message AfxWndProc is dispatching now; nested messages save and restore it.
MSG g_lastSent{};
CWnd* g_pMainWnd = nullptr;

void CreateHook(HWND h)
{
    CWnd* p = g_pWndInit;
    if (!p) return;
    // Taken before the binding is done, so a second window created before CreateEx returns, such
    // as a child, is not bound to the same object.
    g_pWndInit = nullptr;
    WndRec* r = Rec(h);
    if (!r) return;
    p->m_hWnd = h;
    r->pWnd = p;
    // The class's own procedure is kept so that CWnd::DefWindowProc can still give the window its
    // built-in behavior.
    p->m_pfnSuper = r->proc;
    r->proc = &CWnd::AfxWndProc;
}

// Cuts the links between a dying record and its objects. A permanent object survives with a null
// handle, since its owner decides its lifetime; a temporary wrapper belongs to the record and is
// deleted here.
void RecordFreed(WndRec* r)
{
    if (r->pWnd) {
        CWnd* p = r->pWnd;
        r->pWnd = nullptr;
        p->m_hWnd = nullptr;
        p->m_pfnSuper = nullptr;
    }
    if (r->pTemp) {
        CWnd* t = r->pTemp;
        r->pTemp = nullptr;
        // With the handle cleared first, the wrapper's destructor does not look up the record that
        // is being freed.
        t->m_hWnd = nullptr;
        delete t;
    }
}

// The constructor installs both hooks during static initialization. The order of that across
// source files is not fixed by the language, and AfxHookWindowCreate sets the same pointers again
// before each creation.
struct HookInstaller {
    HookInstaller()
    {
        g_pfnCreateHook = &CreateHook;
        g_pfnRecordFreed = &RecordFreed;
    }
} g_hookInstaller;

} // namespace

void AfxHookWindowCreate(CWnd* pWnd)
{
    g_pfnCreateHook = &CreateHook;
    g_pfnRecordFreed = &RecordFreed;
    g_pWndInit = pWnd;
}

// TRUE when the hook has already taken the object, which means a window record was bound to it.
// Clearing the pointer also keeps an object whose creation failed from being bound to the next
// window created.
BOOL AfxUnhookWindowCreate()
{
    BOOL was = g_pWndInit == nullptr;
    g_pWndInit = nullptr;
    return was;
}

const MSG* AfxGetCurrentMessage()
{
    return &g_lastSent;
}
CWnd* AfxGetMainWnd()
{
    return g_pMainWnd;
}
void AfxSetMainWnd(CWnd* pWnd)
{
    g_pMainWnd = pWnd;
}

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

// A temporary wrapper only takes itself out of the record, while a permanent object destroys its
// window. By then the derived destructors have run, so messages sent during the destruction reach
// only CWnd's own virtuals and message map. A derived class that must handle WM_DESTROY has to
// destroy the window in its own destructor.
CWnd::~CWnd()
{
    // the static z-order markers hold pseudo handles that name no window
    bool pseudo = (uintptr_t)m_hWnd < 0x10000 || (intptr_t)m_hWnd < 0;
    if (!pseudo && Rec(m_hWnd)) {
        WndRec* r = Rec(m_hWnd);
        if (m_bTemporary) {
            if (r->pTemp == this) r->pTemp = nullptr;
        } else if (r->pWnd == this) {
            ::DestroyWindow(m_hWnd);
            // The record is looked up again because DestroyWindow may have freed it. If it still
            // names this object, the link is cut and the old procedure restored, so no later
            // message reaches a deleted object.
            if (WndRec* q = Rec(m_hWnd))
                if (q->pWnd == this) {
                    q->pWnd = nullptr;
                    if (m_pfnSuper) q->proc = m_pfnSuper;
                }
        }
    }
    if (g_pMainWnd == this) g_pMainWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    return r ? r->pWnd : nullptr;
}

// Prefers the permanent object, then the wrapper already cached in the record, and makes a new
// wrapper only when there is neither. The record owns the wrapper and deletes it with the window,
// so callers must neither delete it nor keep it. Null when the handle has no record.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    if (!r) return nullptr;
    if (r->pWnd) return r->pWnd;
    if (!r->pTemp) {
        // A class registered with a wrapper function gets an object of its own type, so a handle
        // to such a control can be used as that control class.
        CWnd* t = (r->cls && r->cls->pfnWrapper) ? r->cls->pfnWrapper() : new CWnd;
        t->m_hWnd = hWnd;
        t->m_bTemporary = TRUE;
        r->pTemp = t;
    }
    return r->pTemp;
}

// Links object and window one to one, and refuses when either already has a partner. The window
// procedure stays as it was, so attaching alone routes no messages through the message map;
// SubclassWindow does that.
BOOL CWnd::Attach(HWND hWndNew)
{
    WndRec* r = Rec(hWndNew);
    if (!r || m_hWnd || r->pWnd) return FALSE;
    m_hWnd = hWndNew;
    r->pWnd = this;
    return TRUE;
}

// Gives the window up without destroying it. The procedure is not restored here; UnsubclassWindow
// does that first.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (WndRec* r = Rec(h))
        if (r->pWnd == this) r->pWnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd)) return FALSE;
    // Called after Attach, so the override already has a valid m_hWnd to work with.
    PreSubclassWindow();
    // Looked up again because the override above may have destroyed the window.
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    // Saving AfxWndProc as the super procedure would make DefWindowProc call back into this object
    // without end.
    if (r->proc != &CWnd::AfxWndProc) {
        m_pfnSuper = r->proc;
        r->proc = &CWnd::AfxWndProc;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = pParent ? ::GetDlgItem(pParent->m_hWnd, (int)nID) : nullptr;
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    WndRec* r = Rec(m_hWnd);
    if (r && m_pfnSuper) {
        // The procedure is put back before Detach, because Detach clears the handle by which the
        // record is found.
        r->proc = m_pfnSuper;
        m_pfnSuper = nullptr;
    }
    return Detach();
}

// ---- Creation and destruction --------------------------------------------------------------

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Without a class name the window gets a shared class with the arrow cursor, which reports
    // double clicks and repaints fully on resizing.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    // An object can hold one window at a time; a handle whose window no longer exists does not
    // block a new creation.
    if (m_hWnd && ::IsWindow(m_hWnd)) return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    // The override may change any field of cs, and the changed values are the ones used. On
    // refusal PostNcDestroy still runs, so a class that deletes itself there is cleaned up, and
    // the caller must not touch such an object after FALSE.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The hook binds this object while CreateWindowEx is still running, so m_hWnd is valid before
    // the call returns.
    AfxHookWindowCreate(this);
    HWND h =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // Uses the local handle and not m_hWnd: when creation fails midway, PostNcDestroy may already
    // have deleted this object.
    return h != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Edges become a size, so left 10 and right 110 give a width of 100. The child id travels in
    // the menu parameter, as CreateWindowEx expects for child windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxSafeHwnd(pParentWnd),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is always added, so this overload makes child windows only. The create context
    // arrives in the window's lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// ---- Dispatch ------------------------------------------------------------------------------

LRESULT CWnd::AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    WndRec* r = Rec(hWnd);
    CWnd* p = r ? r->pWnd : nullptr;
    // A window whose object is detached or gone still gets the system's default handling.
    if (!p) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    // Saved and put back below, because a handler that sends other messages re-enters this
    // function. Without that, a later Default call in the outer handler would repeat the inner
    // message.
    MSG saved = g_lastSent;
    g_lastSent.hwnd = hWnd;
    g_lastSent.message = nMsg;
    g_lastSent.wParam = wParam;
    g_lastSent.lParam = lParam;
    LRESULT res = p->WindowProc(nMsg, wParam, lParam);
    // p may be gone now; only the window record is looked up again
    if (nMsg == WM_NCDESTROY) {
        // The record still naming p shows that neither OnNcDestroy nor the destructor unlinked it,
        // so p is alive and its handle can be cleared.
        if (WndRec* q = Rec(hWnd))
            if (q->pWnd == p) {
                q->pWnd = nullptr;
                p->m_hWnd = nullptr;
            }
    }
    g_lastSent = saved;
    return res;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// A subclassed or hooked window goes back to the procedure it had before, and any other to the
// system default. This keeps a control's built-in painting and input working behind the message
// map.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the current message with its original parameters. A handler that changes its arguments
// before calling this does not change what the default processing sees.
LRESULT CWnd::Default()
{
    return DefWindowProc(g_lastSent.message, g_lastSent.wParam, g_lastSent.lParam);
}

// Messages a parent receives on behalf of a control. WM_COMMAND and WM_NOTIFY are missing because
// OnWndMsg handles them earlier, and the scroll messages because they need a test of lParam.
static bool IsNotification(UINT message)
{
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return true;
    default: return false;
    }
}

// Offers the message in a fixed order: commands and notifications on their own paths, then the
// control the message is about, then the shared color entry, then this window's map, and last the
// owner-drawn menus. FALSE makes WindowProc run the default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        if (OnNotify(wParam, lParam, &lResult)) {
            if (pResult) *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    // notifications from controls go to the control first
    HWND ctrl = nullptr;
    if (IsNotification(message)) {
        // For a menu item the structure carries a menu handle and not a window, so nothing is
        // reflected. WM_MEASUREITEM names its control only by id, so that one is looked up among
        // this window's children.
        if (message == WM_DRAWITEM && lParam)
            ctrl = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU
                       ? nullptr
                       : reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
        else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            ctrl = reinterpret_cast<HWND>(lParam);
        else if (message == WM_MEASUREITEM && lParam)
            ctrl = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_MENU
                       ? nullptr
                       : ::GetDlgItem(m_hWnd,
                                      (int)reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID);
        else if (message == WM_COMPAREITEM && lParam)
            ctrl = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        else if (message == WM_DELETEITEM && lParam)
            ctrl = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
    } else if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) {
        // A null lParam means the window's own scroll bar, which has no control to ask.
        ctrl = reinterpret_cast<HWND>(lParam);
    }
    if (ctrl && ctrl != m_hWnd) {
        // Only a permanent object can hold handlers of its own, so no temporary wrapper is created
        // just to ask.
        if (CWnd* child = FromHandlePermanent(ctrl))
            if (child->OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The separate color messages share one WM_CTLCOLOR entry, and the offset from the first
        // tells the kind: WM_CTLCOLORSTATIC is 0x0138 and WM_CTLCOLORMSGBOX 0x0132, which gives 6,
        // the value of CTLCOLOR_STATIC.
        AFX_MSGCALL call{WM_CTLCOLOR, wParam, lParam, 0, (int)(message - WM_CTLCOLORMSGBOX),
                         nullptr,     0};
        if (DispatchMapEntry(WM_CTLCOLOR, 0, 0, call)) {
            if (pResult) *pResult = call.result;
            return TRUE;
        }
    }
    AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr, 0};
    const AFX_MSGMAP_ENTRY* e = FindMapEntry(message, 0, 0);
    if (!e) {
        // owner-drawn menu items go to their menu object
        if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) &&
            v3d_internal::DispatchMenuOwnerDraw(m_hWnd, message, lParam)) {
            if (pResult) *pResult = TRUE;
            return TRUE;
        }
        return FALSE;
    }
    // The entry's return value is not used: once an entry exists the message counts as handled. A
    // handler that wants the normal behavior as well must call Default itself.
    e->pfn(this, call);
    // nothing of this object is touched any more: the handler may have deleted it
    if (pResult) *pResult = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hCtrl) {
        // A command that names this very window as its control is not reflected, since it would
        // only come back to the same object.
        if (hCtrl == m_hWnd) return FALSE;
        if (ReflectLastMsg(hCtrl)) return TRUE;
    } else {
        // The high word is 0 for a menu and 1 for an accelerator; setting it to CN_COMMAND lets
        // one map entry serve both.
        nCode = CN_COMMAND; // menus and accelerators
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm) return FALSE;
    if (nm->hwndFrom && ReflectLastMsg(nm->hwndFrom, pResult)) return TRUE;
    // The code goes into the low word and WM_NOTIFY into the high word, the mark OnCmdMsg tests
    // for. A code of -2, for example, travels as 0xFFFE. pResult goes along as the place for the
    // handler's result.
    return OnCmdMsg((UINT)nm->idFrom, (int)MAKELONG((WORD)nm->code, WM_NOTIFY), nm, pResult);
}

// Lets the control's permanent object handle its own notification before the parent does. The
// message comes from g_lastSent, so this is valid only while that notification is being
// dispatched.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    if (!child) return FALSE;
    return child->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    return OnChildNotify(g_lastSent.message, g_lastSent.wParam, g_lastSent.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks the notification up under its number plus WM_REFLECT_BASE, so the control's entries for
// its own notifications cannot be mistaken for ordinary messages sent to it.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        AFX_MSGCALL call{WM_REFLECT_BASE + WM_COMMAND, wParam,  lParam, 0,
                         (int)HIWORD(wParam),          nullptr, 0};
        const AFX_MSGMAP_ENTRY* e = FindMapEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!e) return FALSE;
        // The handler's answer decides whether the parent sees the command too: FALSE passes it
        // on. The same holds for WM_NOTIFY below, while other reflected messages count as handled
        // as soon as an entry exists.
        BOOL done = e->pfn(this, call);
        if (done && pResult) *pResult = 1;
        return done;
    }
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (!nm) return FALSE;
        AFX_MSGCALL call{WM_REFLECT_BASE + WM_NOTIFY, wParam, lParam, 0, (int)nm->code, nm, 0};
        const AFX_MSGMAP_ENTRY* e = FindMapEntry(WM_REFLECT_BASE + WM_NOTIFY, nm->code, 0);
        if (!e) return FALSE;
        BOOL done = e->pfn(this, call);
        if (done && pResult) *pResult = call.result;
        return done;
    }
    // other notifications: an ON_MESSAGE entry for WM_REFLECT_BASE + message takes them
    const AFX_MSGMAP_ENTRY* e = FindMapEntry(WM_REFLECT_BASE + message, 0, 0);
    if (!e) return FALSE;
    AFX_MSGCALL call{WM_REFLECT_BASE + message, wParam, lParam, 0, 0, nullptr, 0};
    e->pfn(this, call);
    if (pResult) *pResult = call.result;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers a queued message to the target window's object and then to each parent up to and
// including the top-level window. The first that returns TRUE stops the walk; windows without a
// permanent object are passed over.
BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd) return FALSE;
    HWND h = pMsg->hwnd;
    while (h) {
        WndRec* r = Rec(h);
        if (!r) break;
        // Both values are read before the call below, because PreTranslateMessage may destroy the
        // window and with it the record.
        bool top = IsTopLevel(r);
        HWND parent = r->parent;
        if (CWnd* p = r->pWnd)
            if (p->PreTranslateMessage(pMsg)) return TRUE;
        if (top) break;
        h = parent;
    }
    return FALSE;
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

// ---- Thin forwarders -----------------------------------------------------------------------

DWORD CWnd::GetStyle() const
{
    return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE);
}
DWORD CWnd::GetExStyle() const
{
    return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE);
}

static BOOL ModifyStyleImpl(HWND h, int index, DWORD remove, DWORD add, UINT flags)
{
    DWORD st = (DWORD)::GetWindowLong(h, index);
    // Bits are removed first and then added, so a bit named in both ends up set: 5 with 1 removed
    // and 2 added gives 6. FALSE means the style was already as asked and nothing was redrawn.
    DWORD nst = (st & ~remove) | add;
    if (st == nst) return FALSE;
    ::SetWindowLong(h, index, (LONG)nst);
    // The position call moves and resizes nothing; it only carries the caller's flags, such as
    // SWP_FRAMECHANGED to have the border recomputed.
    if (flags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD r, DWORD a, UINT f)
{
    return ModifyStyleImpl(m_hWnd, GWL_STYLE, r, a, f);
}
BOOL CWnd::ModifyStyleEx(DWORD r, DWORD a, UINT f)
{
    return ModifyStyleImpl(m_hWnd, GWL_EXSTYLE, r, a, f);
}
int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int nID)
{
    return (int)::SetWindowLong(m_hWnd, GWL_ID, nID);
}
// Like the other lookups here that go through FromHandle, this may return a temporary wrapper that
// lives only as long as its window.
CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::SetParent(CWnd* p)
{
    return FromHandle(::SetParent(m_hWnd, AfxSafeHwnd(p)));
}
CWnd* CWnd::GetOwner() const
{
    HWND o = ::GetWindow(m_hWnd, GW_OWNER);
    // A window without an owner, such as a child, reports its parent instead.
    return FromHandle(o ? o : ::GetParent(m_hWnd));
}
void CWnd::SetOwner(CWnd* p)
{
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)AfxSafeHwnd(p));
}
CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}
CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* ph) const
{
    if (ph) *ph = ::GetDlgItem(m_hWnd, nID);
}
CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}
CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

// Checks all direct children before going deeper, so the nearest match wins over one nested in an
// earlier sibling. With bOnlyPerm, a window with the right id but no permanent object is skipped
// and the search goes on.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    WndRec* r = Rec(m_hWnd);
    if (!r) return nullptr;
    std::vector<HWND> kids = r->children;
    for (HWND c : kids) {
        if (::GetDlgCtrlID(c) == nID) {
            CWnd* w = bOnlyPerm ? FromHandlePermanent(c) : FromHandle(c);
            if (w) return w;
        }
    }
    for (HWND c : kids) {
        CWnd tmp(c);
        CWnd* w = tmp.GetDescendantWindow(nID, bOnlyPerm);
        // tmp only borrows the handle; clearing it keeps the destructor from treating the window
        // as its own.
        tmp.m_hWnd = nullptr;
        if (w) return w;
    }
    return nullptr;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    WndRec* r = Rec(m_hWnd);
    if (!r) return;
    // Works on a copy, because handlers may create or destroy children while the loop runs. For
    // the same reason each handle is checked again before it is used.
    std::vector<HWND> kids = r->children;
    for (HWND c : kids) {
        if (!::IsWindow(c)) continue;
        // With bOnlyPerm the message goes straight to the WindowProc of permanent objects, and
        // windows without one are not sent it, though their children are still visited when bDeep
        // is set.
        if (!bOnlyPerm)
            ::SendMessage(c, message, wParam, lParam);
        else if (CWnd* w = FromHandlePermanent(c))
            w->WindowProc(message, wParam, lParam);
        if (bDeep && ::IsWindow(c)) {
            CWnd tmp(c);
            tmp.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            tmp.m_hWnd = nullptr;
        }
    }
}

BOOL CWnd::IsChild(const CWnd* p) const
{
    return ::IsChild(m_hWnd, AfxSafeHwnd(p));
}
CWnd* CWnd::ChildWindowFromPoint(POINT pt) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, pt));
}
CWnd* CWnd::WindowFromPoint(POINT pt)
{
    return FromHandle(::WindowFromPoint(pt));
}
CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}
CWnd* CWnd::FindWindow(LPCTSTR c, LPCTSTR n)
{
    return FromHandle(::FindWindow(c, n));
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL b)
{
    return ::EnableWindow(m_hWnd, b);
}
BOOL CWnd::ShowWindow(int n)
{
    return ::ShowWindow(m_hWnd, n);
}
BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL b)
{
    ::MoveWindow(m_hWnd, x, y, w, h, b);
}
void CWnd::MoveWindow(LPCRECT r, BOOL b)
{
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, b);
}
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT f)
{
    // A null pointer passes HWND_TOP, so without SWP_NOZORDER the window moves to the top.
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, f);
}
void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}
void CWnd::GetWindowRect(LPRECT r) const
{
    ::GetWindowRect(m_hWnd, r);
}
void CWnd::GetClientRect(LPRECT r) const
{
    ::GetClientRect(m_hWnd, r);
}
void CWnd::ClientToScreen(LPPOINT p) const
{
    ::ClientToScreen(m_hWnd, p);
}
void CWnd::ClientToScreen(LPRECT r) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}
void CWnd::ScreenToClient(LPPOINT p) const
{
    ::ScreenToClient(m_hWnd, p);
}
void CWnd::ScreenToClient(LPRECT r) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const
{
    ::MapWindowPoints(m_hWnd, AfxSafeHwnd(to), p, n);
}
// A rectangle is mapped as two points, its top-left and bottom-right corners.
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const
{
    ::MapWindowPoints(m_hWnd, AfxSafeHwnd(to), reinterpret_cast<POINT*>(r), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    RECT area;
    HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    DWORD style = GetStyle();
    // A child is placed in its parent's client coordinates and pAlternateOwner is ignored: a 100
    // by 50 child in a 400 by 300 client area goes to 150, 125.
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        int w = wr.right - wr.left, h = wr.bottom - wr.top;
        ::SetWindowPos(m_hWnd, nullptr, (area.right - w) / 2, (area.bottom - h) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (!center) center = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimized owner gives no useful rectangle, so the whole screen is used instead.
    if (center && ::IsWindowVisible(center) && !::IsIconic(center))
        ::GetWindowRect(center, &area);
    else
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // The middle of the area less half the size: an area from 100 to 500 and a width of 200 give
    // 300 - 100 = 200.
    int x = (area.left + area.right) / 2 - w / 2;
    int y = (area.top + area.bottom) / 2 - h / 2;
    int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    // The right and bottom limits come first and the left and top ones last, so a window larger
    // than the screen keeps its top-left corner visible. On an 800 pixel screen a width of 1000
    // gives -200, which becomes 0.
    if (x + w > sx) x = sx - w;
    if (y + h > sy) y = sy - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* p) const
{
    return ::GetWindowPlacement(m_hWnd, p);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* p)
{
    return ::SetWindowPlacement(m_hWnd, p);
}
void CWnd::SetWindowText(LPCTSTR s)
{
    ::SetWindowText(m_hWnd, s);
}
int CWnd::GetWindowText(LPTSTR b, int n) const
{
    return ::GetWindowText(m_hWnd, b, n);
}
void CWnd::GetWindowText(CString& s) const
{
    int n = ::GetWindowTextLength(m_hWnd);
    // One character more than the text length, for the terminating null that GetWindowText writes.
    std::string buf((size_t)n + 1, '\0');
    int got = ::GetWindowText(m_hWnd, &buf[0], n + 1);
    s = CString(buf.c_str(), got);
}
int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}
void CWnd::SetDlgItemText(int id, LPCTSTR s)
{
    ::SetDlgItemText(m_hWnd, id, s);
}
int CWnd::GetDlgItemText(int id, LPTSTR b, int n) const
{
    return (int)::GetDlgItemText(m_hWnd, id, b, n);
}
int CWnd::GetDlgItemText(int id, CString& s) const
{
    // Emptied first, so a missing control leaves an empty string and not the caller's old text.
    s.Empty();
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (!h) return 0;
    CWnd tmp(h);
    tmp.GetWindowText(s);
    tmp.m_hWnd = nullptr;
    return s.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT v, BOOL s)
{
    ::SetDlgItemInt(m_hWnd, id, v, s);
}
UINT CWnd::GetDlgItemInt(int id, BOOL* t, BOOL s) const
{
    return ::GetDlgItemInt(m_hWnd, id, t, s);
}
void CWnd::CheckDlgButton(int id, UINT c)
{
    ::CheckDlgButton(m_hWnd, id, c);
}
UINT CWnd::IsDlgButtonChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id);
}
void CWnd::CheckRadioButton(int a, int b, int c)
{
    ::CheckRadioButton(m_hWnd, a, b, c);
}
int CWnd::GetCheckedRadioButton(int a, int b)
{
    // Both ends of the id range are included; 0 means that no button in it is checked.
    for (int id = a; id <= b; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id)) return id;
    return 0;
}
LRESULT CWnd::SendMessage(UINT m, WPARAM w, LPARAM l) const
{
    return ::SendMessage(m_hWnd, m, w, l);
}
BOOL CWnd::PostMessage(UINT m, WPARAM w, LPARAM l) const
{
    return ::PostMessage(m_hWnd, m, w, l);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT m, WPARAM w, LPARAM l) const
{
    return ::SendDlgItemMessage(m_hWnd, id, m, w, l);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT e, void (*fn)(HWND, UINT, UINT_PTR, DWORD))
{
    return ::SetTimer(m_hWnd, id, e, fn);
}
BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}
void CWnd::Invalidate(BOOL b)
{
    ::InvalidateRect(m_hWnd, nullptr, b);
}
void CWnd::InvalidateRect(LPCRECT r, BOOL b)
{
    ::InvalidateRect(m_hWnd, r, b);
}
void CWnd::ValidateRect(LPCRECT r)
{
    ::ValidateRect(m_hWnd, r);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT r, CRgn*, UINT f)
{
    return ::RedrawWindow(m_hWnd, r, nullptr, f);
}
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL b)
{
    return ::GetUpdateRect(m_hWnd, r, b);
}
void CWnd::ScrollWindow(int x, int y, LPCRECT r, LPCRECT c)
{
    ::ScrollWindow(m_hWnd, x, y, r, c);
}
int CWnd::SetScrollPos(int b, int p, BOOL r)
{
    return ::SetScrollPos(m_hWnd, b, p, r);
}
int CWnd::GetScrollPos(int b) const
{
    return ::GetScrollPos(m_hWnd, b);
}
void CWnd::SetScrollRange(int b, int a, int z, BOOL r)
{
    ::SetScrollRange(m_hWnd, b, a, z, r);
}
void CWnd::GetScrollRange(int b, LPINT a, LPINT z) const
{
    ::GetScrollRange(m_hWnd, b, a, z);
}
BOOL CWnd::SetScrollInfo(int b, LPSCROLLINFO si, BOOL r)
{
    // The system call returns the scroll position, for which 0 is a valid value, so it cannot
    // serve as a success flag and the result is TRUE in any case.
    return ::SetScrollInfo(m_hWnd, b, si, r) != 0 || TRUE;
}
BOOL CWnd::GetScrollInfo(int b, LPSCROLLINFO si, UINT mask)
{
    if (!si) return FALSE;
    // The size and mask are filled in here, so the caller need not prepare the structure; whatever
    // it had in these two fields is overwritten.
    si->cbSize = sizeof *si;
    si->fMask = mask;
    return ::GetScrollInfo(m_hWnd, b, si);
}
int CWnd::GetScrollLimit(int b)
{
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, b, &si);
    // The last position that still shows a full page: a maximum of 99 with a page of 10 gives 90.
    // A page of 0 takes nothing off, since the signed subtraction is held at 0.
    return si.nMax - std::max<int>((int)si.nPage - 1, 0);
}
void CWnd::ShowScrollBar(UINT b, BOOL s)
{
    ::ShowScrollBar(m_hWnd, (int)b, s);
}
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}
CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// ---- Handlers ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // This and most handlers below ignore their arguments and repeat the current message through
    // Default. An override that calls its base version therefore gets the default processing with
    // the original parameters, whatever values it passes.
    return (int)Default();
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcDestroy()
{
    // Has to run first, because default processing still needs the handle and the super procedure
    // that are cleared below.
    Default();
    if (g_pMainWnd == this) g_pMainWnd = nullptr;
    HWND h = m_hWnd;
    if (WndRec* r = Rec(h))
        if (r->pWnd == this) r->pWnd = nullptr;
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    // Must stay last: an override may delete the object, so no member may be touched after it.
    PostNcDestroy();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return (BOOL)Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return (HBRUSH)Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return (BOOL)Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return (BOOL)Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return (UINT)Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return (int)Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Owner-drawn menu items are offered to their menu object first; only what no menu takes goes
    // on to the default processing.
    if (!v3d_internal::DispatchMenuOwnerDraw(m_hWnd, WM_DRAWITEM, (LPARAM)lpDrawItemStruct))
        Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}
CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // A null menu removes the window's current one.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}
void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (!v3d_internal::DispatchMenuOwnerDraw(m_hWnd, WM_MEASUREITEM, (LPARAM)lpMeasureItemStruct))
        Default();
}
void CWnd::OnCancelMode()
{
    Default();
}

// ---- Modal loop ----------------------------------------------------------------------------

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// Destroys no window: it stores the result and clears the flag that ContinueModal reports. The
// result is set first, so it is in place once the flag is seen cleared.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    m_nFlags &= ~(UINT)WF_CONTINUEMODAL;
}

// ---- Window classes ------------------------------------------------------------------------

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The class name is built from the arguments, so equal arguments find the class registered
    // earlier and return the same name.
    static std::unordered_map<std::string, std::string> names;
    char buf[128];
    // With 64-bit pointers printed in up to 18 characters, four of them, eight hex digits and
    // eight fixed characters make 88, which fits the buffer.
    std::snprintf(buf, sizeof buf, "Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle,
                  (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    auto it = names.find(buf);
    if (it != names.end()) return it->second.c_str();
    // The returned pointer refers to the string kept in the map. An unordered_map does not move
    // its elements when it grows, so names handed out earlier stay valid.
    std::string& stored = names[buf];
    stored = buf;
    WNDCLASS wc{};
    wc.style = nClassStyle;
    // Only a starting procedure: for a window made through CreateEx, CreateHook puts AfxWndProc in
    // its place and keeps this one as the super procedure.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = stored.c_str();
    ::RegisterClass(&wc);
    return stored.c_str();
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    if (!lpWndClass) return FALSE;
    WNDCLASS existing;
    // A class that already exists under this name counts as success and is left as it is, even if
    // its other fields differ from the ones passed.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}

// Registers a control class together with the function FromHandle uses to make wrappers for its
// windows. For a class that already exists only that function is replaced. Returns 0 when the
// class can be neither registered nor found.
ATOM PlatformRegisterControlClass(const WNDCLASS& wc, CWnd* (*pfnWrapper)())
{
    RegisterSystemClasses();
    ClassRec* c = RegisterClassRec(wc, pfnWrapper);
    if (!c) {
        // already registered: give it the wrapper
        c = FindClass(wc.lpszClassName);
        if (!c) return 0;
        c->pfnWrapper = pfnWrapper;
    }
    return c->atom;
}

// ---- Message boxes -------------------------------------------------------------------------

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // The active window owns the box, so that it is the one blocked; the main window stands in
    // when none is active.
    HWND owner = ::GetActiveWindow();
    if (CWnd* main = AfxGetMainWnd())
        if (!owner) owner = main->m_hWnd;
    // An icon is chosen only when the caller gave none: MB_YESNO (0x04) becomes 0x24 with the
    // question mark. The retry types are left without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        case MB_ABORTRETRYIGNORE:
        case MB_RETRYCANCEL: break;
        default: break;
        }
    }
    return ::MessageBox(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString s;
    AfxLoadString(nIDPrompt, s);
    // A help id of -1 means the prompt's own id is used for help as well.
    return AfxMessageBox(s, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}
