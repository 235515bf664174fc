// The open and save dialogs and the folder browser answered through the modal hook.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetWindows(); }
    void TearDown() override
    {
        PlatformResetWindows();
        PlatformSetMessageBoxHook(nullptr);
        PlatformClearMessageBoxLog();
    }
    TempDir dir;
};

const char kFilter[] = "文本文件(*.TXT)\0*.TXT\0数据文件(*.DAT)\0*.DAT\0";

struct Ofn {
    OPENFILENAME ofn = {};
    char file[MAX_PATH] = "";
    char title[64] = "";
    Ofn()
    {
        ofn.lStructSize = sizeof(ofn);
        ofn.lpstrFilter = kFilter;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof(file);
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof(title);
    }
};

std::string ItemText(HWND hDlg, int id)
{
    char buf[256] = "";
    GetDlgItemText(hDlg, id, buf, sizeof(buf));
    return buf;
}

// The save dialog shows the filter given, completes the typed name with the default extension in
// the initial folder and gives back the type chosen, the offsets and the title.
TEST_F(FileDialogTest, SaveCompletesTheNameAndGivesTheFilterBack)
{
    Ofn o;
    o.ofn.nFilterIndex = 2;
    o.ofn.lpstrDefExt = "DAT";
    o.ofn.lpstrInitialDir = dir.path().c_str();
    std::strcpy(o.file, "*.DAT");
    int shown = -1;
    std::string box, title;
    PlatformSetModalHook([&](HWND hDlg) {
        shown = (int)SendDlgItemMessage(hDlg, cmb1, CB_GETCURSEL, 0, 0);
        box = ItemText(hDlg, edt1);
        char t[64] = "";
        GetWindowText(hDlg, t, sizeof(t));
        title = t;
        EXPECT_FALSE(PlatformAnswerFileDialog(hDlg, "*.DAT")); // a pattern is no file
        EXPECT_TRUE(PlatformAnswerFileDialog(hDlg, "结果", 1));
    });
    ASSERT_TRUE(GetSaveFileName(&o.ofn));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(box, "*.DAT");
    EXPECT_EQ(title, "另存为");
    const std::string want = dir.File("结果.DAT");
    EXPECT_EQ(std::string(o.file), want);
    EXPECT_EQ(o.ofn.nFilterIndex, 1u);
    EXPECT_EQ(std::string(o.title), "结果.DAT");
    EXPECT_EQ(o.ofn.nFileOffset, want.size() - std::strlen("结果.DAT"));
    EXPECT_EQ(std::string(o.file + o.ofn.nFileExtension), "DAT");
}

// The overwrite prompt: No keeps the dialog open (it ends cancelled with no error), Yes takes
// the file. Cancelled, the buffer keeps what it held.
TEST_F(FileDialogTest, OverwritePromptDecides)
{
    const std::string existing = dir.Write("a.txt", "x");
    for (int answer : {IDNO, IDYES}) {
        Ofn o;
        o.ofn.Flags = OFN_OVERWRITEPROMPT;
        std::strcpy(o.file, "start");
        PlatformClearMessageBoxLog();
        PlatformSetMessageBoxHook([answer](const MessageBoxRecord&) { return answer; });
        PlatformSetModalHook([&](HWND hDlg) { PlatformAnswerFileDialog(hDlg, existing.c_str()); });
        const BOOL ok = GetSaveFileName(&o.ofn);
        ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
        EXPECT_NE(PlatformMessageBoxLog()[0].text.find("已存在"), std::string::npos);
        EXPECT_EQ(PlatformMessageBoxLog()[0].type & 0xFu, (UINT)MB_YESNO);
        if (answer == IDNO) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(CommDlgExtendedError(), 0u);
            EXPECT_STREQ(o.file, "start");
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(std::string(o.file), existing);
        }
    }
}

// Opening a file that must exist: a missing one is refused with a message and the dialog stays
// for another answer; the name box's folder comes from the initial name's folder.
TEST_F(FileDialogTest, OpenRefusesAMissingFileAndTakesTheInitialNamesFolder)
{
    dir.Write("in.dat", "1");
    Ofn o;
    o.ofn.Flags = OFN_FILEMUSTEXIST;
    o.ofn.lpstrInitialDir = "/nonexistent"; // the folder in the name wins
    std::strcpy(o.file, dir.File("x.dat").c_str());
    std::string box;
    PlatformSetModalHook([&](HWND hDlg) {
        box = ItemText(hDlg, edt1);
        EXPECT_FALSE(PlatformAnswerFileDialog(hDlg, "missing.dat"));
        EXPECT_TRUE(PlatformAnswerFileDialog(hDlg, "in.dat"));
    });
    ASSERT_TRUE(GetOpenFileName(&o.ofn));
    EXPECT_EQ(box, "x.dat");
    EXPECT_EQ(std::string(o.file), dir.File("in.dat"));
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
    EXPECT_NE(PlatformMessageBoxLog()[0].text.find("找不到文件"), std::string::npos);
}

// Buffers: a path longer than the file buffer fails with the size it needs in its first two
// bytes; a short title buffer is cut at a character boundary; a bad structure is refused.
TEST_F(FileDialogTest, BufferSizesAreKept)
{
    const std::string longName(MAX_PATH, 'n');
    {
        Ofn o;
        o.ofn.lpstrInitialDir = "/tmp";
        PlatformSetModalHook([&](HWND hDlg) { PlatformAnswerFileDialog(hDlg, longName.c_str()); });
        EXPECT_FALSE(GetSaveFileName(&o.ofn));
        EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
        const unsigned need = (unsigned char)o.file[0] | ((unsigned char)o.file[1] << 8);
        EXPECT_EQ(need, std::strlen("/tmp/") + longName.size() + 1);
    }
    {
        Ofn o;
        o.ofn.nMaxFileTitle = 6; // "a" and two double-byte characters fit, the third does not
        o.ofn.lpstrInitialDir = "/tmp";
        PlatformSetModalHook([&](HWND hDlg) { PlatformAnswerFileDialog(hDlg, "a结果集"); });
        ASSERT_TRUE(GetSaveFileName(&o.ofn));
        EXPECT_STREQ(o.title, "a结果");
    }
    Ofn bad;
    bad.ofn.lStructSize = 8;
    EXPECT_FALSE(GetOpenFileName(&bad.ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
}

TEST_F(FileDialogTest, ClassLibraryDialogTakesBarFiltersAndNamesTheParts)
{
    CFileDialog dlg(FALSE, "txt", "*.txt", OFN_OVERWRITEPROMPT | OFN_SHOWHELP,
                    "文本(*.txt)|*.txt|全部(*.*)|*.*||");
    dlg.m_ofn.nFilterIndex = 2;
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    std::vector<std::string> types;
    bool help = false;
    PlatformSetModalHook([&](HWND hDlg) {
        const int n = (int)SendDlgItemMessage(hDlg, cmb1, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char t[64] = "";
            SendDlgItemMessage(hDlg, cmb1, CB_GETLBTEXT, (WPARAM)i, (LPARAM)t);
            types.push_back(t);
        }
        help = GetDlgItem(hDlg, pshHelp) != nullptr;
        PlatformAnswerFileDialog(hDlg, "sub/报告");
    });
    _mkdir(dir.File("sub").c_str());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(types, (std::vector<std::string>{"文本(*.txt)", "全部(*.*)"}));
    EXPECT_TRUE(help);
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(std::string(dlg.GetPathName()), dir.File("sub/报告.txt"));
    EXPECT_EQ(std::string(dlg.GetFileName()), "报告.txt");
    EXPECT_EQ(std::string(dlg.GetFileExt()), "txt");
    EXPECT_EQ(std::string(dlg.GetFileTitle()), "报告");
    EXPECT_EQ(std::string(dlg.GetFolderPath()), dir.File("sub"));

    CFileDialog open(TRUE);
    PlatformSetModalHook(nullptr); // nobody answers: cancelled
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    ASSERT_FALSE(PlatformModalLog().empty());
    EXPECT_TRUE(PlatformModalLog().back().endedByIdle);
}

TEST_F(FileDialogTest, FolderBrowserGivesAnExistingFolder)
{
    BROWSEINFO bi = {};
    char name[MAX_PATH] = "";
    bi.pszDisplayName = name;
    bi.lpszTitle = "选择文件夹";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    _mkdir(dir.File("工程").c_str());
    std::string shown;
    PlatformSetModalHook([&](HWND hDlg) {
        char t[64] = "";
        GetDlgItemText(hDlg, 0xFFFF, t, sizeof(t));
        shown = t;
        EXPECT_FALSE(PlatformAnswerFolderBrowser(hDlg, dir.File("none").c_str()));
        EXPECT_TRUE(PlatformAnswerFolderBrowser(hDlg, dir.File("工程").c_str()));
    });
    LPITEMIDLIST item = SHBrowseForFolder(&bi);
    ASSERT_NE(item, nullptr);
    char path[MAX_PATH] = "";
    EXPECT_TRUE(SHGetPathFromIDList(item, path));
    CoTaskMemFree(item);
    EXPECT_EQ(std::string(path), dir.File("工程"));
    EXPECT_STREQ(name, "工程");
    EXPECT_EQ(shown, "选择文件夹");

    PlatformSetModalHook([](HWND hDlg) { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
    EXPECT_FALSE(SHGetPathFromIDList(nullptr, path));
}

} // namespace
