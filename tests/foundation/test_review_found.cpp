#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/common/TempDir.h"

namespace {

// A text-form one-string record longer than a record holds: the text keeps at most
// ONE_STRING_MAX bytes, ends on a whole character, and the next record is read in step.
TEST(OneStringTextRecord, LongLinesAreCutOnWholeCharacters)
{
    const std::string gbk = "\xB1\xED"; // one double-byte character
    struct Case {
        std::string line;
        std::string kept;
    };
    const Case cases[] = {
        {std::string(1023, 'a'), std::string(1023, 'a')},
        {std::string(1024, 'a'), std::string(1023, 'a')},
        {std::string(1500, 'a'), std::string(1023, 'a')},
        {std::string(1021, 'a') + gbk, std::string(1021, 'a') + gbk},
        // The 1,023rd byte is the first half of a character: the character is left out.
        {std::string(1022, 'a') + gbk + "tail", std::string(1022, 'a')},
    };
    TempDir dir;
    for (const Case& c : cases) {
        dir.Write("r.txt", c.line + "\nnext\r\n");
        FILE* fp = std::fopen(dir.File("r.txt").c_str(), "rb");
        ASSERT_NE(fp, nullptr);
        CString got;
        EXPECT_EQ(LoadOneCString(fp, got, 0), 1);
        const std::string text(got);
        EXPECT_EQ(text.size(), c.kept.size()) << c.line.size();
        EXPECT_TRUE(text == c.kept) << c.line.size();
        EXPECT_EQ(LoadOneCString(fp, got, 0), 1);
        EXPECT_EQ(std::string(got), "next") << c.line.size();
        std::fclose(fp);
    }
}

// The folder browser's answer gets a separator unless its last character is one; a GBK
// character whose second byte is 0x5C ("\xDB\x5C") does not end with a separator.
TEST(FolderBrowserAnswer, TrailByteIsNoSeparator)
{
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
