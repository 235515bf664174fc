// The file dialogs and the folder browser as modal dialogs built from templates made here.
#include "platform/wnd/CommDlg.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Gbk.h"
#include "platform/core/RuntimeCompat.h"
#include "platform/wnd/AfxDlgs.h"
#include "platform/wnd/PlatformTest.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/CommDlgInternal.h"
#include "platform/wnd/WinLists.h"

namespace v3d_internal {
namespace {

// Runs the open, save and folder dialogs from one dialog procedure and templates built in memory.
// The public functions fill a DialogState on their stack, run_dialog shows it modally, and the OK
// button leads to accept_file or accept_folder, which check the typed path and store it in chosen.
// After IDOK the caller copies that path into the client's structure or into an item list. The
// last error is shared by the dialogs and read with CommDlgExtendedError. CFileDialog wraps all
// this by pointing an OPENFILENAME at its own buffers.
DWORD g_lastError = 0;

bool is_sep(char c)
{
    return c == '/' || c == '\\';
}

// The 0x20 bit folds a drive letter to lower case. A drive without a separator, such as "C:x",
// also counts as absolute.
bool is_absolute(const std::string& p)
{
    return (!p.empty() && is_sep(p[0])) ||
           (p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z'));
}

// Where the last component of a GBK path starts (a trail byte may be 0x5C).
size_t name_start(const std::string& p)
{
    size_t start = 0;
    // "a/b.txt" gives 2, and a path without a separator gives 0. After a trailing separator the
    // result is the length, so the name is empty.
    for (size_t i = 0; i < p.size(); i += (size_t)GbkCharLen(p.c_str() + i))
        if (is_sep(p[i])) start = i + 1;
    return start;
}

// An absolute name replaces the folder completely, and an empty folder leaves the name as typed.
std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || is_absolute(name)) return name;
    std::string out = folder;
    if (!is_sep(out.back())) out += '/';
    return out + name;
}

bool exists(const std::string& path, bool folder)
{
    struct stat st;
    if (::stat(v3d_normalize_path(path.c_str()).c_str(), &st) != 0) return false;
    // The kind must match too: a folder does not count as an existing file, nor a file as a
    // folder.
    return folder ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
}

std::string current_folder()
{
    char* cwd = _getcwd(nullptr, 0);
    std::string out = cwd ? cwd : "";
    // With a null buffer _getcwd allocates the result, so it is freed here; on failure it is null
    // and the folder stays empty.
    std::free(cwd);
    return out;
}

// Copies text into a buffer of size bytes, cut at a character boundary.
void copy_cut(char* out, size_t size, const std::string& text)
{
    if (!out || size == 0) return;
    size_t n = 0;
    while (n < text.size()) {
        const size_t len = (size_t)GbkCharLen(text.c_str() + n);
        // The extra 1 keeps room for the terminator. Two characters of 2 bytes into a buffer of 4:
        // the first needs 3 and fits, the second would need 5, so 2 bytes are copied.
        if (n + len + 1 > size) break;
        n += len;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

enum class Kind { Open, Save, Folder };

// Lives on the stack of the function that opens the dialog, which works because the dialog is
// modal. File dialogs set ofn and the folder browser sets bi; the other pointer stays null.
struct DialogState {
    Kind kind;
    OPENFILENAME* ofn = nullptr;
    BROWSEINFO* bi = nullptr;
    std::string folder;      // the folder a typed relative name is taken in
    std::string initialName; // what the name box shows first
    std::vector<std::pair<std::string, std::string>> filters;
    // Filled only once OK has been accepted, so an empty string means that nothing has been chosen
    // yet.
    std::string chosen;
    int filterIndex = 0; // 1-based, 0 without filters
};

const char* dialog_title(const DialogState& s)
{
    // The folder case must come first, because ofn is null there.
    if (s.kind == Kind::Folder) return "浏览文件夹";
    if (s.ofn->lpstrTitle && *s.ofn->lpstrTitle) return s.ofn->lpstrTitle;
    return s.kind == Kind::Open ? "打开" : "另存为";
}

// The file dialog's OK: the typed name completed into a path and checked as the flags ask.
// False keeps the dialog open.
bool accept_file(HWND hDlg, DialogState& s)
{
    std::string name = window_text(GetDlgItem(hDlg, edt1));
    if (name.empty()) return false;
    if (name.find_first_of("*?") != std::string::npos) return false; // a pattern, not a file
    std::string path = join(s.folder, name);
    const size_t start = name_start(path);
    const std::string leaf = path.substr(start);
    // Only a name without any dot gets the default extension: "report" becomes "report.txt", while
    // "report.v2" stays. The test looks at the name alone, so a dot in a folder does not count.
    if (s.ofn->lpstrDefExt && *s.ofn->lpstrDefExt && leaf.find('.') == std::string::npos)
        path += std::string(".") + s.ofn->lpstrDefExt;
    const DWORD flags = s.ofn->Flags;
    const std::string title = dialog_title(s);
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !(flags & OFN_NOVALIDATE)) {
        // The folder part keeps its separator. A path without one is checked against the current
        // directory.
        const std::string folder = start ? path.substr(0, start) : std::string(".");
        if (!exists(folder, true)) {
            MessageBox(hDlg, (path + "\n路径不存在。\n请检查路径是否正确。").c_str(), title.c_str(),
                       MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    if (s.kind == Kind::Open && (flags & OFN_FILEMUSTEXIST) && !exists(path, false)) {
        MessageBox(hDlg, (path + "\n找不到文件。\n请检查文件名是否正确，然后重试。").c_str(),
                   title.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (s.kind == Kind::Save && (flags & OFN_OVERWRITEPROMPT) && exists(path, false)) {
        // No is the default button, so a hasty Enter does not overwrite the file.
        if (MessageBox(hDlg, (path + " 已存在。\n要替换它吗?").c_str(), title.c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    if (!s.filters.empty()) {
        const LRESULT sel = SendDlgItemMessage(hDlg, cmb1, CB_GETCURSEL, 0, 0);
        // The combo counts from 0 and the structure from 1; without a selection the first filter
        // is reported.
        s.filterIndex = sel >= 0 ? (int)sel + 1 : 1;
    }
    // Set after all the checks, so a refused name leaves it as it was.
    s.chosen = path;
    return true;
}

bool accept_folder(HWND hDlg, DialogState& s)
{
    std::string path = window_text(GetDlgItem(hDlg, IDC_BROWSE_EDIT));
    if (path.empty()) return false;
    // SHBrowseForFolder leaves s.folder empty, so the path is used here as typed.
    path = join(s.folder, path);
    if (!exists(path, true)) {
        MessageBox(hDlg, (path + "\n文件夹不存在。").c_str(), dialog_title(s),
                   MB_OK | MB_ICONWARNING);
        return false;
    }
    s.chosen = path;
    return true;
}

INT_PTR CALLBACK common_dialog_proc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores it. Messages can arrive before that, which is why WM_COMMAND
    // tests it.
    auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtr(hDlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtr(hDlg, DWLP_USER, lParam);
        if (s->kind == Kind::Folder) {
            SetDlgItemText(hDlg, IDC_BROWSE_EDIT, s->folder.c_str());
        } else {
            SetDlgItemText(hDlg, edt1, s->initialName.c_str());
            for (const auto& f : s->filters)
                SendDlgItemMessage(hDlg, cmb1, CB_ADDSTRING, 0, (LPARAM)f.first.c_str());
            if (!s->filters.empty())
                SendDlgItemMessage(hDlg, cmb1, CB_SETCURSEL, (WPARAM)(s->filterIndex - 1), 0);
        }
        return TRUE;
    case WM_COMMAND:
        if (!s) return FALSE;
        return OkOrCancel(hDlg, wParam, [&] {
            return s->kind == Kind::Folder ? accept_folder(hDlg, *s) : accept_file(hDlg, *s);
        });
    default: return FALSE;
    }
}

INT_PTR run_dialog(HWND owner, DialogState& s)
{
    TemplateBuilder tpl;
    if (s.kind == Kind::Folder) {
        // The count in the header must equal the number of items added below it: 4 here, and 6 for
        // a file dialog or 7 with the help button.
        tpl.Header(kDialogStyle, 4, 240, 70, dialog_title(s));
        tpl.Item(SS_LEFT, 7, 7, 226, 16, 0xFFFF, kStatic, s.bi->lpszTitle ? s.bi->lpszTitle : "");
        tpl.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 26, 226, 14, IDC_BROWSE_EDIT, kEdit,
                 "");
        tpl.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 49, 50, 14, IDOK, kButton, "确定");
        tpl.Item(WS_TABSTOP, 183, 49, 50, 14, IDCANCEL, kButton, "取消");
    } else {
        const bool help = (s.ofn->Flags & OFN_SHOWHELP) != 0;
        tpl.Header(kDialogStyle, help ? 7 : 6, 280, 60, dialog_title(s));
        tpl.Item(SS_LEFT, 7, 9, 60, 10, stc3, kStatic, "文件名(&N):");
        tpl.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 7, 150, 14, edt1, kEdit, "");
        tpl.Item(SS_LEFT, 7, 28, 60, 10, 0xFFFF, kStatic, "文件类型(&T):");
        // The height of 100 includes the drop-down list; the closed combo shows only its selection
        // field.
        tpl.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 26, 150, 100, cmb1, kCombo, "");
        tpl.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 224, 7, 50, 14, IDOK, kButton,
                 s.kind == Kind::Open ? "打开(&O)" : "保存(&S)");
        tpl.Item(WS_TABSTOP, 224, 26, 50, 14, IDCANCEL, kButton, "取消");
        if (help) tpl.Item(WS_TABSTOP, 224, 44, 50, 14, pshHelp, kButton, "帮助(&H)");
    }
    return DialogBoxIndirectParam(AfxGetInstanceHandle(), tpl.Get(), owner, common_dialog_proc,
                                  reinterpret_cast<LPARAM>(&s));
}

BOOL file_dialog(LPOPENFILENAME ofn, Kind kind)
{
    // Cleared at the start, so that after FALSE an error of 0 means the user cancelled.
    g_lastError = 0;
    if (!ofn || ofn->lStructSize < sizeof(OPENFILENAME)) {
        g_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    DialogState s;
    s.kind = kind;
    s.ofn = ofn;
    // The filter is a run of description and pattern pairs ended by an empty string:
    // "Text\0*.txt\0\0" gives one pair. If the last pattern is missing, p stays on the final
    // terminator and does not step past it.
    for (const char* p = ofn->lpstrFilter; p && *p;) {
        std::string desc = p;
        p += desc.size() + 1;
        std::string pattern = p;
        p += pattern.size() + (*p ? 1 : 0);
        s.filters.emplace_back(std::move(desc), std::move(pattern));
    }
    // An index out of range falls back to the first filter: with three filters, both 0 and 9 give
    // 1.
    if (!s.filters.empty())
        s.filterIndex = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size()
                            ? (int)ofn->nFilterIndex
                            : 1;
    // The buffer is read no further than its size.
    const std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    const size_t start = name_start(initial);
    s.initialName = initial.substr(start);
    // A folder in the initial file name wins over lpstrInitialDir, and the current directory comes
    // last.
    if (start > 0)
        s.folder = initial.substr(0, start);
    else if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        s.folder = ofn->lpstrInitialDir;
    else
        s.folder = current_folder();
    if (run_dialog(ofn->hwndOwner, s) != IDOK) return FALSE;

    if (s.chosen.size() + 1 > ofn->nMaxFile) {
        if (ofn->nMaxFile >= 2) {
            // The caller learns the size needed, terminator included, from the first two bytes,
            // low byte first: 300 is stored as 0x2C, 0x01. Nothing else of the path is copied.
            const size_t need = s.chosen.size() + 1;
            ofn->lpstrFile[0] = (char)(need & 0xFF);
            ofn->lpstrFile[1] = (char)((need >> 8) & 0xFF);
        }
        g_lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, s.chosen.c_str(), s.chosen.size() + 1);
    const size_t nameAt = name_start(s.chosen);
    const size_t dot = s.chosen.rfind('.');
    ofn->nFileOffset = (WORD)nameAt;
    // Only a dot within the name starts an extension. "d/x.txt" gives 4; "a.b/c" has none, so the
    // offset is 5, where the terminator stands.
    ofn->nFileExtension =
        (WORD)(dot != std::string::npos && dot >= nameAt ? dot + 1 : s.chosen.size());
    if (s.filterIndex > 0) ofn->nFilterIndex = (DWORD)s.filterIndex;
    copy_cut(ofn->lpstrFileTitle, ofn->nMaxFileTitle, s.chosen.substr(nameAt));
    return TRUE;
}

} // namespace

// Lets the code of other dialogs set the value that CommDlgExtendedError returns.
void SetCommDlgError(DWORD error)
{
    g_lastError = error;
}

} // namespace v3d_internal

using namespace v3d_internal;

// An item is its path with the terminator.
struct ITEMIDLIST {
    // Declared with one byte but allocated as long as the path needs, so sizeof does not give an
    // item's size.
    char path[1];
};

BOOL GetOpenFileName(LPOPENFILENAME lpofn)
{
    return file_dialog(lpofn, Kind::Open);
}
BOOL GetSaveFileName(LPOPENFILENAME lpofn)
{
    return file_dialog(lpofn, Kind::Save);
}
DWORD CommDlgExtendedError()
{
    return g_lastError;
}

// The caller owns the item and frees it with CoTaskMemFree. Null means a missing structure, a
// cancel or a failed allocation.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi)
{
    if (!lpbi) return nullptr;
    DialogState s;
    s.kind = Kind::Folder;
    s.bi = lpbi;
    if (run_dialog(lpbi->hwndOwner, s) != IDOK) return nullptr;
    auto* item = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(s.chosen.size() + 1));
    if (!item) return nullptr;
    std::memcpy(item->path, s.chosen.c_str(), s.chosen.size() + 1);
    // The name buffer has no size field, so the caller must provide MAX_PATH bytes.
    if (lpbi->pszDisplayName)
        copy_cut(lpbi->pszDisplayName, MAX_PATH, s.chosen.substr(name_start(s.chosen)));
    return item;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPTSTR pszPath)
{
    if (!pidl || !pszPath) return FALSE;
    // A path that does not fit is refused whole, since a cut path would name another folder.
    if (std::strlen(pidl->path) + 1 > MAX_PATH) {
        pszPath[0] = '\0';
        return FALSE;
    }
    std::strcpy(pszPath, pidl->path);
    return TRUE;
}

void* CoTaskMemAlloc(size_t cb)
{
    // malloc may return null for 0 bytes, which callers would take for a failure.
    return std::malloc(cb ? cb : 1);
}
void CoTaskMemFree(void* pv)
{
    std::free(pv);
}

// ---- Test drivers --------------------------------------------------------------------------

static BOOL answer(HWND hDlg, int box, const char* text)
{
    auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtr(hDlg, DWLP_USER));
    // The edit control exists only in the matching kind of dialog, so a driver used on the wrong
    // one gets FALSE.
    if (!s || !GetDlgItem(hDlg, box)) return FALSE;
    SetDlgItemText(hDlg, box, text);
    // Cleared before OK is sent, so the result tells whether this answer was accepted. The state
    // belongs to the dialog's caller, not to the window, so it can be read even after OK has ended
    // the dialog.
    s->chosen.clear();
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    return !s->chosen.empty();
}

// The filter counts from 1; 0 or less leaves the current one.
BOOL PlatformAnswerFileDialog(HWND hDlg, const char* name, int filterIndex)
{
    if (filterIndex > 0) SendDlgItemMessage(hDlg, cmb1, CB_SETCURSEL, (WPARAM)(filterIndex - 1), 0);
    return answer(hDlg, edt1, name);
}

BOOL PlatformAnswerFolderBrowser(HWND hDlg, const char* folder)
{
    return answer(hDlg, IDC_BROWSE_EDIT, folder);
}

// ---- CFileDialog ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    std::memset(&m_ofn, 0, sizeof(m_ofn));
    m_szFileName[0] = m_szFileTitle[0] = '\0';
    m_ofn.lStructSize = sizeof(m_ofn);
    // The structure points into this object's own buffers, so a plain copy of the object would
    // still write to the original's.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (lpszDefExt) {
        // Kept in a member because the structure holds only a pointer, which must stay valid until
        // DoModal.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName) copy_cut(m_szFileName, sizeof(m_szFileName), lpszFileName);
    if (lpszFilter) {
        // "Text|*.txt||" becomes terminated strings. The two terminators added at the end close
        // the list even if the caller left off the final bars.
        for (const char* p = lpszFilter; *p; ++p) m_filter.push_back(*p == '|' ? '\0' : *p);
        m_filter.push_back('\0');
        m_filter.push_back('\0');
        // Taken after the last push_back, because growing the buffer can move it.
        m_ofn.lpstrFilter = m_filter.data();
    }
}

INT_PTR CFileDialog::DoModal()
{
    if (!m_ofn.hwndOwner && m_pParentWnd) m_ofn.hwndOwner = m_pParentWnd->GetSafeHwnd();
    const BOOL ok = m_bOpenFileDialog ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
    // A failure also returns IDCANCEL; CommDlgExtendedError tells it from a real cancel.
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    const std::string path = m_ofn.lpstrFile;
    return CString(path.substr(name_start(path)).c_str());
}

CString CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName().GetString();
    const size_t dot = name.rfind('.');
    // Only the part after the last dot: "a.tar.gz" gives "gz".
    return dot == std::string::npos ? CString() : CString(name.substr(dot + 1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName().GetString();
    // Without a dot rfind returns npos, and substr then keeps the whole name; "a.tar.gz" gives
    // "a.tar".
    return CString(name.substr(0, name.rfind('.')).c_str());
}

CString CFileDialog::GetFolderPath() const
{
    const std::string path = m_ofn.lpstrFile;
    const size_t start = name_start(path);
    // Drops the separator: "d/x.txt" gives "d". The test for 0 keeps the unsigned subtraction from
    // wrapping when there is no folder.
    return CString(path.substr(0, start > 0 ? start - 1 : 0).c_str());
}
