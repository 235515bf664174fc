// A modal dialog that shows one table with OK and Cancel under it; its template is built in
// memory, so neither the library nor the host needs a dialog resource.
#pragma once

#include "platform/Platform.h"

class CTableWnd;

class V3D_API CDlgTabInput : public CDialog {
public:
    explicit CDlgTabInput(CWnd* parent = nullptr);
    ~CDlgTabInput() override;

    WORD* m_pTemplate = nullptr;
    CString m_strTitle;
    CString m_strOK;
    CString m_strCancel;
    int m_nTop = 20;
    int m_nLeft = 15;
    int m_nWidth = 200;
    int m_nHeight = 24;
    int m_bVScroll = 0;
    int m_bShowOK = 1;
    int m_bShowCancel = 1;
    CTableWnd* m_pTable = nullptr;

    BOOL OnInitDialog() override;
    int GetOkPos(int width, int height, int& x, int& y);
    int GetCancelPos(int width, int height, int& x, int& y);

    // Size of the template block in bytes.
    static constexpr int kTemplateSize = 2000;
    // Builds the template into a new zero-filled block of kTemplateSize bytes (local memory).
    static WORD* GetDlgInputTemplate();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
