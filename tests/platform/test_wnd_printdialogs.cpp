// The print dialog and the page-setup dialog answered through the modal hook.
#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"

namespace {

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        PlatformResetPrinter();
        PlatformClearMessageBoxLog();
        m_blocks = PlatformMemoryBlockCount();
    }
    void TearDown() override
    {
        PlatformSetModalHook(nullptr);
        PlatformResetWindows();
        PlatformClearMessageBoxLog();
    }
    size_t m_blocks = 0;
};

std::string ItemText(HWND hDlg, int id)
{
    char buf[64] = "";
    GetDlgItemText(hDlg, id, buf, sizeof buf);
    return buf;
}

// The range typed into the dialog comes back in the flags and page numbers, with copies; a
// range outside the document is refused and the dialog stays open for the next answer.
TEST_F(PrintDialogTest, PageRangeAndCopiesComeBack)
{
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION);
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 12;
    std::string shownFrom;
    PlatformSetModalHook([&](HWND hDlg) {
        shownFrom = ItemText(hDlg, edt1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, rad2))); // no selection to print
        EXPECT_FALSE(PlatformAnswerPrintDialog(hDlg, 5, 13));
        EXPECT_FALSE(PlatformAnswerPrintDialog(hDlg, 6, 4));
        EXPECT_FALSE(PlatformAnswerPrintDialog(hDlg, 1, 2, 10000));
        EXPECT_TRUE(PlatformAnswerPrintDialog(hDlg, 3, 7, 2));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownFrom, "1");
    EXPECT_EQ(PlatformMessageBoxLog().size(), 3u);
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(dlg.GetFromPage(), 3);
    EXPECT_EQ(dlg.GetToPage(), 7);
    EXPECT_EQ(dlg.GetCopies(), 2);
    EXPECT_EQ(dlg.GetDeviceName(), CString("PNG Printer"));
    ASSERT_NE(dlg.GetPrinterDC(), nullptr); // PD_RETURNDC
    EXPECT_EQ(GetDeviceCaps(dlg.GetPrinterDC(), PHYSICALWIDTH), 2480);
    DeleteDC(dlg.GetPrinterDC());

    // All pages again; a cancelled dialog changes nothing and reports no error.
    PlatformSetModalHook([](HWND hDlg) { EXPECT_TRUE(PlatformAnswerPrintDialog(hDlg, 0)); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.PrintAll());
    DeleteDC(dlg.GetPrinterDC());
    PlatformSetModalHook(nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    GlobalFree(dlg.m_pd.hDevMode);
    GlobalFree(dlg.m_pd.hDevNames);
    EXPECT_EQ(PlatformMemoryBlockCount(), m_blocks);
}

// The defaults come without a dialog, but only into empty handles; a structure of the wrong
// size is refused.
TEST_F(PrintDialogTest, DefaultsAndBadStructures)
{
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_TRUE(PlatformModalLog().empty());
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 300);
    DeleteDC(pd.hDC);
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_RETDEFFAILURE);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);

    PRINTDLG small{};
    small.lStructSize = sizeof small - 4;
    EXPECT_FALSE(PrintDlg(&small));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    PAGESETUPDLG psd{};
    EXPECT_FALSE(PageSetupDlg(&psd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    EXPECT_EQ(PlatformMemoryBlockCount(), m_blocks);
}

// Margins in hundredths of a millimetre show as millimetres and come back exactly; the
// printer's blocks are filled in place, and margins that leave no paper are refused.
TEST_F(PrintDialogTest, PageSetupMarginsRoundTrip)
{
    CWinApp* app = AfxGetApp();
    app->SelectPrinter(nullptr, nullptr);
    PRINTDLG defaults{};
    ASSERT_TRUE(app->GetPrinterDeviceDefaults(&defaults));
    const size_t blocks = PlatformMemoryBlockCount();

    CPageSetupDialog dlg(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS);
    dlg.m_psd.hDevMode = defaults.hDevMode;
    dlg.m_psd.hDevNames = defaults.hDevNames;
    dlg.m_psd.rtMargin = CRect(2000, 1997, 2005, 3333);
    std::string shown[4], title;
    PlatformSetModalHook([&](HWND hDlg) {
        char t[32] = "";
        GetWindowText(hDlg, t, sizeof t);
        title = t;
        const int boxes[4] = {edt4, edt5, edt6, edt7};
        for (int i = 0; i < 4; ++i) shown[i] = ItemText(hDlg, boxes[i]);
        const RECT tooWide{11000, 2500, 10000, 2500};
        EXPECT_FALSE(PlatformAnswerPageSetup(hDlg, &tooWide));
        const RECT m{2500, 2510, 1999, 1};
        EXPECT_TRUE(PlatformAnswerPageSetup(hDlg, &m, 0, DMORIENT_LANDSCAPE));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title, "页面设置");
    EXPECT_EQ(shown[0], "20");
    EXPECT_EQ(shown[1], "19.97");
    EXPECT_EQ(shown[2], "20.05");
    EXPECT_EQ(shown[3], "33.33");
    EXPECT_EQ(PlatformMessageBoxLog().size(), 1u);
    RECT got{};
    dlg.GetMargins(&got, nullptr);
    EXPECT_EQ(got.left, 2500);
    EXPECT_EQ(got.top, 2510);
    EXPECT_EQ(got.right, 1999);
    EXPECT_EQ(got.bottom, 1);
    EXPECT_EQ(dlg.GetPaperSize(), CSize(29700, 21000)); // landscape A4
    EXPECT_EQ(dlg.m_psd.hDevMode, defaults.hDevMode);
    EXPECT_EQ(PlatformMemoryBlockCount(), blocks);
    app->SelectPrinter(dlg.m_psd.hDevNames, dlg.m_psd.hDevMode);
    CDC dc;
    ASSERT_TRUE(app->CreatePrinterDC(dc));
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 3508);

    // Thousandths of an inch; without PSD_MARGINS the dialog starts at one inch.
    CPageSetupDialog inches(PSD_INTHOUSANDTHSOFINCHES);
    PlatformSetModalHook([&](HWND hDlg) {
        shown[0] = ItemText(hDlg, edt4);
        EXPECT_TRUE(PlatformAnswerPageSetup(hDlg, nullptr));
    });
    ASSERT_EQ(inches.DoModal(), IDOK);
    EXPECT_EQ(shown[0], "1");
    EXPECT_EQ(inches.m_psd.rtMargin.right, 1000);
    EXPECT_EQ(inches.GetPaperSize(), CSize(8268, 11693));
    GlobalFree(inches.m_psd.hDevMode);
    GlobalFree(inches.m_psd.hDevNames);
    app->SelectPrinter(nullptr, nullptr);
}

} // namespace
