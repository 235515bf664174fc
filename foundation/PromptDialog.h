// The calculation-information window that tell_error writes its reports into.
#pragma once

#include "foundation/Reporter.h"
#include "platform/wnd/AfxControls.h"
#include "platform/wnd/AfxDialog.h"

// The calculation-information window: a modeless dialog holding one rich-edit control.
class V3D_API CDlgPrompt : public CDialog {
public:
    enum { IDD = 32727 };
    enum { IDC_RICHEDIT = 32728 };

    explicit CDlgPrompt(CWnd* pParent = nullptr);
    ~CDlgPrompt() override;

    CRichEditCtrl m_RichEdit;
    int m_nColor = 0;     // text colour of the following lines (RGB)
    int m_nHeight = 180;  // character height of the following lines, in twips
    int m_bAutoEnter = 1; // end every line that does not end itself

    // Appends text at the end in the current colour and height (see tell_error).
    void AppendLine(const char* text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};

// The information window while it exists (null before the first report and after -8899).
V3D_API CDlgPrompt* GetQvxxWindow();
