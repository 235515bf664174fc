// Private to the window system: the state of an edit or rich-edit control and the routines its
// two message handlers share.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/AfxControls.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

// Fixed cell of the headless edit's text layout, in pixels.
const int kEditCharW = 8;
const int kEditLineH = 16;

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

// Sends a control's notification code to its parent (children only).
void ControlNotify(HWND h, WORD code);

EditData* EditOf(HWND h);
// The start of the character after the one at i (GBK pairs count as one).
int EditNextChar(const std::string& t, int i);
// Replaces the selection by `ins`; `undo` keeps the old text for undo, `user` marks a user edit.
bool EditReplace(HWND h, EditData* d, std::string ins, bool undo, bool user);
void EditSetSel(EditData* d, int a, int b);

CHARFORMAT EditDefaultCharFormat();
bool EditSameFormat(const CHARFORMAT& a, const CHARFORMAT& b);
void EditApplyFormat(CHARFORMAT& dst, const CHARFORMAT& src);
CHARFORMAT EditFormatAt(const EditData* d, int pos);

// The rich-edit messages; answers whether it handled m, its result in *res.
bool RichEditMessage(HWND h, EditData* d, UINT m, WPARAM w, LPARAM l, LRESULT* res);

inline bool Handled(LRESULT* res, LRESULT value)
{
    *res = value;
    return true;
}

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT RichEditProc(HWND h, UINT m, WPARAM w, LPARAM l);

} // namespace v3d_internal
