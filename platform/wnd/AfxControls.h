// Controls: static, button, edit, rich edit, progress bar and scroll bar, each a window class
// of the platform ("Static", "Button", "Edit", "RICHEDIT" / "RichEdit20A" / "RichEdit20W" /
// "RICHEDIT50W", "msctls_progress32", "ScrollBar") with its class-library wrapper. The wrappers
// hold no data of their own: all state is in the window.
//
// Edit controls keep GBK bytes; positions count bytes. Lines end with "\r\n" (also in rich
// edits); there is no word wrapping. For caret placement by mouse and for the lines a control
// shows, characters are taken as 8 x 16 pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/AfxWnd.h"

class V3D_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xFFFF);
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
};

class V3D_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON hIcon);
    // Owner-drawn buttons draw themselves here (WM_DRAWITEM reflected back).
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class V3D_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    int LineFromChar(int nIndex = -1) const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    void LineScroll(int nLines, int nChars = 0);
    int GetFirstVisibleLine() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};

// What a rich edit keeps besides text and character formats. A table row is one paragraph whose
// cells end in tabs; its format has PFE_TABLE and the cells' right boundaries, and the row keeps
// each cell's borders. A picture is one character of the text (a blank) with its data.
struct RichEditBorder {
    BYTE style = 0;  // RICHBORDER_*
    SHORT width = 0; // twips
};
#define RICHBORDER_NONE 0
#define RICHBORDER_SINGLE 1
#define RICHBORDER_DOUBLE 2
#define RICHBORDER_THICK 3
#define RICHBORDER_DOTTED 4
#define RICHBORDER_DASHED 5
struct RichEditCell {
    LONG right = 0;            // twips from the row's origin (\cellx)
    RichEditBorder borders[4]; // left, top, right, bottom
};
#define RICHPICT_WMF 1 // Windows metafile bits, with its mapping mode
#define RICHPICT_DIB 2 // a packed DIB (header, colours, bits)
#define RICHPICT_PNG 3 // a PNG file
struct RichEditPicture {
    int kind = 0;
    int mapMode = 0;                    // metafiles: MM_* of \wmetafile
    LONG width = 0, height = 0;         // \picw, \pich: pixels, or 0.01 mm for scalable metafiles
    LONG goalWidth = 0, goalHeight = 0; // \picwgoal, \pichgoal: twips (0: from the size)
    LONG scaleX = 100, scaleY = 100;    // percent
    std::string data;
};
struct RichEditParagraph {
    LONG cpMin = 0, cpMax = 0; // its text, the paragraph mark excluded
    PARAFORMAT2 format{};
    LONG rowLeft = 0, cellGap = 0;   // table rows: \trleft, \trgaph (twips)
    std::vector<RichEditCell> cells; // table rows only
};
struct RichEditObject {
    LONG cp = 0;
    RichEditPicture picture;
};

class V3D_API CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetLineCount() const;
    void GetSel(CHARRANGE& cr) const;
    void GetSel(long& nStartChar, long& nEndChar) const;
    long SetSel(long nStartChar, long nEndChar);
    long SetSel(CHARRANGE& cr);
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    CString GetSelText() const;
    long GetTextLength() const;
    void LimitText(long nChars = 0);
    void LineScroll(int nLines, int nChars = 0);
    int GetFirstVisibleLine() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    long LineFromChar(long nIndex) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT2& cf);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    BOOL SetWordCharFormat(CHARFORMAT& cf);
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD dwEventMask);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void HideSelection(BOOL bHide, BOOL bPerm);
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;
    long GetTextRange(int nFirst, int nLast, CString& refString) const;
    // Streaming: SF_TEXT or SF_RTF, with SFF_SELECTION for the selection only.
    long StreamIn(int nFormat, EDITSTREAM& es);
    long StreamOut(int nFormat, EDITSTREAM& es);
    void Clear();
    BOOL SetParaFormat(PARAFORMAT& pf);
    BOOL SetParaFormat(PARAFORMAT2& pf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    DWORD GetParaFormat(PARAFORMAT2& pf) const;
    // Pastes RTF, text or a picture (CF_ENHMETAFILE, CF_METAFILEPICT, CF_DIB) from the clipboard.
    void Paste();
    BOOL CanPaste(UINT nFormat = 0) const;
    // Lays out (bDisplay: also draws) the range of pfr on its page; the first character not
    // laid out.
    long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE);
    BOOL DisplayBand(LPRECT pDisplayRect);
};

class V3D_API CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();
};

class V3D_API CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
};

// ---- Readers for tests ---------------------------------------------------------------------

// One run of equally formatted text of a rich edit (dwMask CFM_ALL, the effects, height,
// colour, character set and face of the run).
struct RichEditRun {
    std::string text;
    CHARFORMAT format;
};
// The runs of a rich-edit control, in order; empty for another window.
V3D_API std::vector<RichEditRun> PlatformRichEditRuns(HWND hWnd);
// The paragraphs of a rich edit, with their formats and table cells; its pictures.
V3D_API std::vector<RichEditParagraph> PlatformRichEditParagraphs(HWND hWnd);
V3D_API std::vector<RichEditObject> PlatformRichEditObjects(HWND hWnd);
// The default character format of a rich edit.
V3D_API BOOL PlatformRichEditDefaultFormat(HWND hWnd, CHARFORMAT* pcf);
// The text of an edit or rich edit as stored (no conversion), its selection and first visible
// line; FALSE for another window.
V3D_API BOOL PlatformEditState(HWND hWnd, std::string* pText, int* pSelStart, int* pSelEnd,
                               int* pFirstLine);
