// The calculation-information window.
#include "foundation/PromptDialog.h"

#include <cstring>

#include "foundation/Module.h"

// The owning pointer of the information window (constructed first among the module's globals).
CDlgPrompt*& QvPromptSlot();

// Shows running text in a rich edit control that fills the dialog. The control is attached during
// initialisation, and AppendLine then adds text at the end in the colour and height currently held
// in the members.
BEGIN_MESSAGE_MAP(CDlgPrompt, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgPrompt::CDlgPrompt(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgPrompt::~CDlgPrompt() = default;

void CDlgPrompt::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RICHEDIT, m_RichEdit);
}

BOOL CDlgPrompt::OnInitDialog()
{
    CDialog::OnInitDialog();
    CHARFORMAT cf;
    std::memset(&cf, 0, sizeof cf);
    cf.cbSize = sizeof cf;
    m_RichEdit.GetDefaultCharFormat(cf);
    // Limits the change to charset and face, leaving the other defaults as they were read.
    cf.dwMask = CFM_CHARSET | CFM_FACE;
    cf.bCharSet = 134;
    GbkCopyTruncate(cf.szFaceName, sizeof cf.szFaceName, "宋体");
    m_RichEdit.SetDefaultCharFormat(cf);
    return TRUE;
}

void CDlgPrompt::OnOK()
{
    CDialog::OnOK();
}

void CDlgPrompt::OnCancel()
{
    CDialog::OnCancel();
}

void CDlgPrompt::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before the control is attached, so its handle is checked first.
    if (m_RichEdit.GetSafeHwnd() && m_RichEdit.IsWindowVisible()) {
        CRect rc;
        GetClientRect(&rc);
        m_RichEdit.MoveWindow(&rc);
        m_RichEdit.Invalidate();
    }
}

void CDlgPrompt::AppendLine(const char* text)
{
    char buf[1000];
    GbkCopyTruncate(buf, sizeof buf, text);
    size_t len = std::strlen(buf);
    // Text sent before the control exists is dropped, not queued.
    if (len == 0 || !m_RichEdit.GetSafeHwnd()) return;
    // The caret goes to the end first, so that the format set below is the one the inserted
    // text takes (moving the selection afterwards would drop it).
    const long end = m_RichEdit.GetTextLength();
    m_RichEdit.SetSel(end, end);
    CHARFORMAT cf;
    std::memset(&cf, 0, sizeof cf);
    cf.cbSize = sizeof cf;
    m_RichEdit.GetSelectionCharFormat(cf);
    cf.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE |
                 CFM_CHARSET | CFM_FACE;
    // With the mask bits set, zero effects switch bold, italic, underline and strikeout off, and
    // also the automatic colour that would override crTextColor.
    cf.dwEffects = 0;
    cf.crTextColor = static_cast<COLORREF>(m_nColor);
    cf.yHeight = m_nHeight;
    cf.bCharSet = 134;
    GbkCopyTruncate(cf.szFaceName, sizeof cf.szFaceName, "宋体");
    m_RichEdit.SetSelectionCharFormat(cf);
    // A trailing newline becomes one CR LF whatever m_bAutoEnter says, so "abc\n" never yields two
    // breaks.
    if (buf[len - 1] == '\n') {
        buf[--len] = '\0';
        m_RichEdit.ReplaceSel(buf, FALSE);
        m_RichEdit.ReplaceSel("\r\n", FALSE);
        m_RichEdit.LineScroll(1);
    } else {
        m_RichEdit.ReplaceSel(buf, FALSE);
        if (m_bAutoEnter) {
            m_RichEdit.ReplaceSel("\r\n", FALSE);
            m_RichEdit.LineScroll(1);
        }
    }
}

// Returns whatever the slot currently holds, without creating a window.
CDlgPrompt* GetQvxxWindow()
{
    return QvPromptSlot();
}
