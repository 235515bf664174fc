// Private to the window system: the state of an edit or rich-edit control and the routines its
// two message handlers share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wnd/AfxControls.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

// Fixed cell of the headless edit's text layout, in pixels.
const int kEditCharW = 8;
const int kEditLineH = 16;

// What a rich edit keeps of one byte besides its character format: the paragraph mark ('\r' of
// "\r\n") holds its paragraph's format and table row, an object character its picture.
struct RichExtra {
    bool picture = false;
    RichEditParagraph para; // paragraph marks
    RichEditPicture pict;   // object characters
};
typedef std::shared_ptr<const RichExtra> RichExtraPtr;

struct EditData;

// The paragraph format of a new paragraph.
PARAFORMAT2 RichDefaultParaFormat();
bool RichSameParaFormat(const PARAFORMAT2& a, const PARAFORMAT2& b);
// Marks a paragraph with cells as a table row (PFE_TABLE, the cells' boundaries as its tabs).
void RichMarkRow(RichEditParagraph& p);
// The paragraph (its mark's extra, or the last paragraph's) holding position pos.
const RichEditParagraph* RichParagraphAt(const EditData* d, size_t pos);

struct EditData : ControlData {
    std::string text;
    std::vector<CHARFORMAT> fmt;     // rich edits: one format per byte
    std::vector<RichExtraPtr> extra; // rich edits: one per byte, mostly null
    RichExtraPtr lastPara;           // the format of the paragraph without a mark
    std::vector<RichExtraPtr> undoExtra;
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

// Replaces the selection by RTF; the bytes taken.
size_t RichInsertRtf(HWND h, EditData* d, const std::string& in, bool selection, bool undo);
// EM_FORMATRANGE: lays out (and with `display` draws) the range of fr on its page; the first
// position not laid out. A null fr answers 0.
LRESULT RichFormatRange(const EditData* d, bool display, const FORMATRANGE* fr);
// Pastes the clipboard's RTF, text or picture into the selection.
void RichPaste(HWND h, EditData* d);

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
