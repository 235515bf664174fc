// What the common dialogs share: a dialog template written in code, the control classes, the
// text of a control.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/wnd/WinUser.h"

namespace v3d_internal {

// Writes a dialog template word by word.
class TemplateBuilder {
public:
    void Header(DWORD style, WORD items, short cx, short cy, const char* title)
    {
        Dword(style | DS_SETFONT);
        Dword(0);
        Word(items);
        Word(0), Word(0), Word((WORD)cx), Word((WORD)cy);
        Word(0); // no menu
        Word(0); // the dialog class
        Text(title);
        Word(9);
        Text("宋体");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
              const char* text)
    {
        while (m_w.size() % 2) Word(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word((WORD)x), Word((WORD)y), Word((WORD)cx), Word((WORD)cy);
        Word(id);
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);
    }
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_w.data()); }
    const void* Data() const { return m_w.data(); }
    DWORD Size() const { return (DWORD)(m_w.size() * sizeof(WORD)); }

private:
    void Word(WORD w) { m_w.push_back(w); }
    void Dword(DWORD d)
    {
        Word((WORD)(d & 0xFFFF));
        Word((WORD)(d >> 16));
    }
    void Text(const char* gbk)
    {
        const int n = MultiByteToWideChar(CP_ACP, 0, gbk, -1, nullptr, 0);
        std::vector<WCHAR> w((size_t)(n > 0 ? n : 1), 0);
        if (n > 0) MultiByteToWideChar(CP_ACP, 0, gbk, -1, w.data(), n);
        for (WCHAR c : w) Word((WORD)c);
    }
    std::vector<WORD> m_w;
};

inline const WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kCombo = 0x0085;
inline const DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The text of a window (GBK).
inline std::string window_text(HWND h)
{
    std::string s((size_t)GetWindowTextLength(h) + 1, '\0');
    GetWindowText(h, &s[0], (int)s.size());
    s.resize(std::strlen(s.c_str()));
    return s;
}

// A common dialog's WM_COMMAND: OK ends the dialog with IDOK when accept() takes the answer,
// Cancel ends it with IDCANCEL. FALSE for other commands.
template <class Accept>
BOOL OkOrCancel(HWND hDlg, WPARAM wParam, Accept accept)
{
    if (LOWORD(wParam) == IDOK) {
        if (accept()) EndDialog(hDlg, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// What CommDlgExtendedError answers next.
void SetCommDlgError(DWORD error);

} // namespace v3d_internal
