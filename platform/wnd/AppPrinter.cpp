// The application's printer: its DEVMODE and DEVNAMES blocks, the printer context made from
// them and the print-setup command.
#include "platform/core/Memory.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxDlgs.h"

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (!bForceDefaults && m_hDevNames && GlobalSize(m_hDevNames) > 0) return;
    // The defaults replace a choice only when forced or when there is none.
    CPrintDialog pd(TRUE);
    if (!pd.GetDefaults()) return;
    SelectPrinter(pd.m_pd.hDevNames, pd.m_pd.hDevMode, TRUE);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (!m_hDevNames || !pPrintDlg) return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    UpdatePrinterSelection(m_hDevNames == nullptr);
    HDC hdc = AfxCreateDC(m_hDevNames, m_hDevMode);
    if (!hdc) return FALSE;
    dc.DeleteDC();
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    return TRUE;
}

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    if (bFreeOld) {
        // A block handed back (a dialog that changed it in place) is kept, not freed.
        if (m_hDevNames && m_hDevNames != hDevNames) GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode) GlobalFree(m_hDevMode);
    }
    m_hDevNames = static_cast<HGLOBAL>(hDevNames);
    m_hDevMode = static_cast<HGLOBAL>(hDevMode);
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    if (!pPD) return IDCANCEL;
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    const INT_PTR result = pPD->DoModal();
    // The dialog may have replaced the blocks (they are the application's either way).
    SelectPrinter(pPD->m_pd.hDevNames, pPD->m_pd.hDevMode, TRUE);
    return result;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}
