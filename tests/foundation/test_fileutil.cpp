/*
 * Checks the file helpers on real files in a temporary folder, and the folder choice of SelectPath
 * with browsers that answer by themselves. The FileUtilTest cases rely on WorkFolderTest to point
 * the work folder at that temporary folder, which is where the helpers ending in InWorkPath look
 * up bare names. The SelectPath cases use no files; they swap process-wide hooks and must put them
 * back before they end. Both groups use GBK names in which a byte looks like a backslash but
 * belongs to a character.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/foundation/WorkFolderTest.h"

namespace {

class FileUtilTest : public WorkFolderTest {};

TEST_F(FileUtilTest, WorkFolderOperations)
{
    char full[300];
    get_full_path_name("x.dat", full);
    EXPECT_EQ(std::string(full), dir.File("x.dat"));
    // Eight bytes hold seven characters and the terminator. The folder's path comes first in the
    // full name, so its first seven characters are what must be left.
    char small[8];
    get_full_path_name("x.dat", small, sizeof small);
    EXPECT_EQ(std::string(small), dir.path().substr(0, 7));

    dir.Write("a.dat", "alpha");
    dir.Write("b.dat", "beta");
    EXPECT_NE(CopyFile_InWorkPath("a.dat", "b.dat"), 0); // replaces the target
    EXPECT_EQ(dir.Read("b.dat"), "alpha");

    // SetUp cleared the error code, so 0 here shows that a rename that works reports nothing. The
    // code is not cleared between the two renames.
    RenameFile_InWorkPath("a.dat", "c.dat");
    EXPECT_EQ(QV_ERROR_CODE, 0);
    EXPECT_EQ(dir.Read("c.dat"), "alpha");
    // Onto an existing file: fails with an error report.
    RenameFile_InWorkPath("c.dat", "b.dat");
    EXPECT_EQ(QV_ERROR_CODE, 301);
    EXPECT_TRUE(dir.Exists("c.dat"));

    RemoveFile_InWorkPath("c.dat");
    RemoveFile_InWorkPath("never.dat");
    EXPECT_FALSE(dir.Exists("c.dat"));
}

TEST_F(FileUtilTest, ExistAndCompare)
{
    // "r" has the length of "p" and differs only in its last byte, so comparing sizes or a first
    // part of the files is not enough.
    dir.Write("p", "same bytes");
    dir.Write("q", "same bytes");
    dir.Write("r", "same bytez");
    dir.Write("e1", "");
    dir.Write("e2", "");
    struct Case {
        const char* a;
        const char* b;
        int equal;
    };
    // Two empty files count as equal, but a file that is missing is equal to nothing, not even in
    // part.
    const Case cases[] = {
        {"p", "q", 1}, {"p", "r", 0}, {"e1", "e2", 1}, {"p", "e1", 0}, {"p", "missing", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FileCompare(dir.File(c.a).c_str(), dir.File(c.b).c_str()), c.equal)
            << c.a << " " << c.b;
    EXPECT_EQ(if_file_exist(dir.File("p").c_str()), 1);
    EXPECT_EQ(if_file_exist(dir.File("missing").c_str()), 0);
}

TEST_F(FileUtilTest, RemoveAndCopyByPattern)
{
    const CString folder(dir.path().c_str());
    // No match gives 0, the same answer as a failed deletion, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(remove_files(folder, "*.tmp"), 0);
    dir.Write("1.tmp", "1");
    dir.Write("2.tmp", "2");
    dir.Write("keep.dat", "k");
    ASSERT_EQ(MakeDirectory(CString(dir.File("out").c_str())), 1);
    dir.Write("out/2.tmp", "old");
    copy_files(folder, CString(dir.File("out/").c_str()), "*.tmp");
    EXPECT_EQ(dir.Read("out/1.tmp"), "1");
    EXPECT_EQ(dir.Read("out/2.tmp"), "old"); // never replaced

    // Two files go but the answer is 1: it is a flag, not a count.
    EXPECT_EQ(remove_files(folder, "*.tmp"), 1);
    EXPECT_FALSE(dir.Exists("1.tmp"));
    EXPECT_TRUE(dir.Exists("keep.dat"));

    // A deletion that fails is no success. (Running as root, a read-only folder does not
    // stop the deletion, so the failure cannot be staged there.)
    if (geteuid() != 0) {
        // On POSIX systems, deleting a file needs write permission on its folder, not on the file;
        // 0555 takes that away from out/ while 2.tmp is still in it.
        const std::string locked = dir.File("out/");
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
        EXPECT_EQ(remove_files(CString(locked.c_str()), "*.tmp"), 0);
        // Without the write permission back, nothing in out/ could be deleted later on.
        chmod(locked.c_str(), 0755);
    }
}

TEST_F(FileUtilTest, ForcedExtensionKeepsThePathsCase)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    };
    // The extension is put in upper case and may come with or without its dot; the rest of the
    // path keeps its case. A dot in a folder name starts no extension: "Dir.v2/name" gains ".QX7"
    // at its end instead of being cut after "Dir".
    const Case cases[] = {
        {"c:\\w\\a.txt", "dxf", "c:\\w\\a.DXF"},
        {"/home/Work/Plan.dxf", ".bak", "/home/Work/Plan.BAK"},
        {"/home/Work/Plan", "dxf", "/home/Work/Plan.DXF"},
        {"Dir.v2/name", "Qx7", "Dir.v2/name.QX7"},
        {"图纸/平面.txt", "dxf", "图纸/平面.DXF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ConfirmFileExt(CString(c.path), CString(c.ext))), c.result) << c.path;
}

TEST_F(FileUtilTest, FolderChains)
{
    // A root cannot be created, so it has to count as a folder that exists already.
    EXPECT_EQ(MakeDirectory(CString("C:\\")), 1);
    EXPECT_EQ(MakeDirectory(CString("/")), 1);
    dir.Write("plain", "x");
    // A plain file of that name is in the way, so the answer is 0 although the path exists.
    EXPECT_EQ(MakeDirectory(CString(dir.File("plain").c_str())), 0);
    EXPECT_EQ(MakeDirectory(CString(dir.File("a/b/c/").c_str())), 1);
    EXPECT_EQ(GetFileAttributes(dir.File("a/b/c").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(MakeDirectory(CString(dir.File("a/b").c_str())), 1); // exists already

    // A GBK name whose trail byte is 0x5C ('\'): "表" is B1 ED, "圹" is DB 5C.
    const std::string gbk = dir.File("\xDB\x5C"
                                     "dir\\sub");
    // Splitting at every 0x5C byte would cut the first name in two: a folder named by the lone
    // byte DB, and "dir" inside it.
    EXPECT_EQ(MakeDirectory(CString(gbk.c_str())), 1);
    // The literal is split after \x5C because a hex escape takes in all hex digits that follow,
    // and the d of "dir" is one.
    EXPECT_EQ(GetFileAttributes(dir.File("\xDB\x5C"
                                         "dir/sub")
                                    .c_str()) &
                  FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);

    char before[PATH_MAX];
    // The working directory belongs to the whole process, so MakeMutDir must leave it as it found
    // it; it is read again after the loop.
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    struct Case {
        const char* rel;
        int result;
        const char* made; // a folder that exists afterwards
    };
    // The order of the rows matters: "m/n" gives 1 only because the first row made it. Without
    // that row it would be like "p/q", where p is made and q is not.
    const Case cases[] = {
        {"m/n/", 1, "m/n"},
        {"p/q", 0, "p"},   // only components followed by a separator are made
        {"m/n", 1, "m/n"}, // the whole path exists now
        {"g\\h\\", 1, "g/h"},
        {"\xDB\x5C"
         "x/",
         1,
         "\xDB\x5C"
         "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeMutDir(dir.File(c.rel).c_str()), c.result) << c.rel;
        EXPECT_NE(GetFileAttributes(dir.File(c.made).c_str()), INVALID_FILE_ATTRIBUTES) << c.rel;
    }
    EXPECT_EQ(GetFileAttributes(dir.File("p/q").c_str()), INVALID_FILE_ATTRIBUTES);
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_EQ(std::string(after), std::string(before));
}

} // namespace

namespace {

// The browser's parameters leave no room for data of the test's own, so these globals carry the
// answer in and the title and flags out. Set g_browserAnswer before each call of SelectPath; null
// plays a user who cancels.
std::string g_browserTitle;
UINT g_browserFlags = 0;
const char* g_browserAnswer = nullptr;
BOOL TestBrowser(HWND, const char* title, UINT flags, CString& chosen)
{
    g_browserTitle = title;
    g_browserFlags = flags;
    if (!g_browserAnswer) return FALSE;
    chosen = g_browserAnswer;
    return TRUE;
}

TEST(SelectFolder, AnswersOfTheBrowser)
{
    // Without a browser nobody can choose: as if cancelled.
    EXPECT_EQ(std::string(SelectPath(nullptr, "选择文件夹")), "");
    V3dFolderBrowser old = V3dSetFolderBrowser(TestBrowser);
    struct Case {
        const char* answer;
        const char* result;
    };
    // A separator is added only where one is missing, and "" stays empty: turning it into "/"
    // would make an empty answer mean the root folder.
    const Case cases[] = {{nullptr, ""},
                          {"D:\\", "D:\\"},
                          {"/home/w", "/home/w/"},
                          {"/home/w/", "/home/w/"},
                          {"", ""}};
    for (const Case& c : cases) {
        g_browserAnswer = c.answer;
        EXPECT_EQ(std::string(SelectPath(nullptr, "选择文件夹")), c.result);
    }
    // The title and flags are those of the last call in the loop. The flags come from SelectPath
    // itself, since its caller gives none.
    EXPECT_EQ(g_browserTitle, "选择文件夹");
    EXPECT_EQ(g_browserFlags, 25u);
    // This browser would otherwise go on answering in the tests that run later, among them the one
    // that needs the platform's default.
    V3dSetFolderBrowser(old);
}

// The default browser is the platform's: the modal hook answers it, with the owner and title
// SelectPath gives.
TEST(SelectFolder, DefaultBrowserIsThePlatforms)
{
    std::string title;
    // The hook runs while SelectPath is still waiting, so it must read the title before it answers
    // the dialog. It holds a reference to the local title and must not outlive this test.
    PlatformSetModalHook([&](HWND hDlg) {
        char t[64] = "";
        GetDlgItemText(hDlg, 0xFFFF, t, sizeof(t));
        title = t;
        PlatformAnswerFolderBrowser(hDlg, "/tmp");
    });
    EXPECT_EQ(std::string(SelectPath(nullptr, "选择工作目录")), "/tmp/");
    EXPECT_EQ(title, "选择工作目录");
    PlatformSetModalHook([](HWND hDlg) { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(std::string(SelectPath(nullptr, "选择工作目录")), "");
    // A hook left in place would go on cancelling the dialogs of later tests.
    PlatformSetModalHook(nullptr);
}

// The folder browser's answer gets a separator unless its last character is one; a GBK
// character whose second byte is 0x5C ("\xDB\x5C") does not end with a separator.
TEST(SelectPath, TrailByteOfTheAnswerIsNoSeparator)
{
    // Being static, it can be used in the lambda without a capture, so the lambda converts to a
    // plain function pointer.
    static const char* answer = nullptr;
    V3dFolderBrowser old =
        V3dSetFolderBrowser([](HWND, const char*, UINT, CString& chosen) -> BOOL {
            chosen = answer;
            return TRUE;
        });
    struct Case {
        const char* answer;
        const char* result;
    };
    // The separator added is '/', even after a path written with backslashes, as the third row
    // shows. In the fourth the last 0x5C stands alone and is a real separator.
    const Case cases[] = {
        {"/home/\xDB\x5C", "/home/\xDB\x5C/"},
        {"/home/\xDB\x5C/", "/home/\xDB\x5C/"},
        {"D:\\\xDB\x5C", "D:\\\xDB\x5C/"},
        {"D:\\\xDB\x5C\\", "D:\\\xDB\x5C\\"},
        {"D:\\", "D:\\"},
        {"/w", "/w/"},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        EXPECT_EQ(std::string(SelectPath(nullptr, "")), c.result) << c.answer;
    }
    V3dSetFolderBrowser(old);
}

} // namespace
