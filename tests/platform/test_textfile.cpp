#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* what;
    std::string bytes;
    Lines lines; // the lines without their line ends
};

std::vector<Case> Cases()
{
    const std::string longLine(100000, 'x');
    return {
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"last line without line end", "a\r\nlast", {"a", "last"}},
        {"empty lines", "\r\n\n\r\n", {"", "", ""}},
        {"lone CR is text", "a\rb\n", {"a\rb"}},
        {"CR at the very end is text", "a\r", {"a\r"}},
        {"GBK text", "\xB1\xED\r\n\xCA\xFD\n", {"\xB1\xED", "\xCA\xFD"}},
        {"nothing", "", {}},
        {"very long line", longLine + "\r\n" + longLine, {longLine, longLine}},
    };
}

FILE* OpenBytes(TempDir& tmp, const std::string& bytes)
{
    tmp.Write("t.txt", bytes);
    return v3d_fopen(tmp.File("t.txt").c_str(), "rt");
}

} // namespace

TEST(TextFile, ReadLineTakesLfAndCrLf)
{
    TempDir tmp;
    for (const Case& c : Cases()) {
        FILE* fp = OpenBytes(tmp, c.bytes);
        ASSERT_NE(fp, nullptr);
        Lines got;
        std::string line;
        while (v3d_read_line(fp, line)) got.push_back(line);
        EXPECT_TRUE(line.empty());
        fclose(fp);
        EXPECT_EQ(got, c.lines) << c.what;
    }
}

TEST(TextFile, FgetsKeepsTheLineFeedAndDropsTheCarriageReturn)
{
    TempDir tmp;
    // Buffer sizes that cut lines anywhere, including between the CR and the LF.
    for (int size : {2, 3, 4, 5, 7, 64, 4096}) {
        for (const Case& c : Cases()) {
            FILE* fp = OpenBytes(tmp, c.bytes);
            ASSERT_NE(fp, nullptr);
            std::vector<char> buf(size);
            std::string all;
            while (v3d_fgets(buf.data(), size, fp) != nullptr) {
                size_t n = strlen(buf.data());
                ASSERT_LT(n, static_cast<size_t>(size));
                all.append(buf.data(), n);
            }
            fclose(fp);
            // What fgets delivers, joined, is the text with LF line ends.
            std::string expected;
            for (size_t i = 0; i < c.lines.size(); ++i) {
                expected += c.lines[i];
                bool lastWithoutEnd = i + 1 == c.lines.size() && c.bytes.back() != '\n';
                if (!lastWithoutEnd) expected += '\n';
            }
            EXPECT_EQ(all, expected) << c.what << ", buffer " << size;
        }
    }
    // One call per line when the buffer is large enough.
    FILE* fp = OpenBytes(tmp, "ab\r\n\r\ncd");
    ASSERT_NE(fp, nullptr);
    char buf[16];
    ASSERT_NE(v3d_fgets(buf, sizeof buf, fp), nullptr);
    EXPECT_STREQ(buf, "ab\n");
    ASSERT_NE(v3d_fgets(buf, sizeof buf, fp), nullptr);
    EXPECT_STREQ(buf, "\n"); // an empty line still starts with the line feed
    ASSERT_NE(v3d_fgets(buf, sizeof buf, fp), nullptr);
    EXPECT_STREQ(buf, "cd");
    EXPECT_EQ(v3d_fgets(buf, sizeof buf, fp), nullptr);
    fclose(fp);
}

TEST(TextFile, StdioFileReadsAndWritesLines)
{
    TempDir tmp;
    const std::string path = tmp.File("s.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("first\n");
        f.WriteString("second\n");
        f.Close();
    }
    EXPECT_EQ(tmp.Read("s.txt"), "first\nsecond\n"); // writers write LF
    {
        // Appending: modeCreate | modeNoTruncate keeps the content.
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                       CFile::typeText);
        f.WriteString("third\r\nlast");
    }
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CString s;
    Lines got;
    while (f.ReadString(s)) got.push_back(s.GetString());
    EXPECT_EQ(got, (Lines{"first", "second", "third", "last"}));
    f.SeekToBegin();
    char buf[8];
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "first\n");
    EXPECT_EQ(f.GetLength(), 24u);
    f.Close();

    // Opening a missing file: FALSE with the cause, or an exception from the constructor.
    CFileException e;
    CStdioFile g;
    EXPECT_FALSE(g.Open(tmp.File("missing.txt").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    bool thrown = false;
    try {
        CFile h(tmp.File("missing.txt").c_str(), CFile::modeRead);
    } catch (CFileException* pe) {
        thrown = pe->m_cause == CFileException::fileNotFound;
        pe->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(TextFile, FilesSeekGrowAndShrink)
{
    TempDir tmp;
    // The same operations on a disk file and on a memory file give the same bytes.
    auto exercise = [](CFile& f) {
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetPosition(), 11u);
        EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
        f.Write("WORLD", 5);
        f.Seek(2, CFile::begin);
        char two[2];
        EXPECT_EQ(f.Read(two, 2), 2u);
        EXPECT_EQ(std::string(two, 2), "ll");
        EXPECT_EQ(f.Seek(3, CFile::current), 7u);
        f.Seek(14, CFile::begin); // past the end: the gap reads as zero bytes
        f.Write("!", 1);
        EXPECT_EQ(f.GetLength(), 15u);
        f.SetLength(13);
        EXPECT_EQ(f.SeekToEnd(), 13u);
        bool thrown = false;
        try {
            f.Seek(-20, CFile::current);
        } catch (CFileException* e) {
            thrown = e->m_cause == CFileException::badSeek;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        f.SeekToBegin();
        char all[32];
        UINT n = f.Read(all, sizeof all);
        return std::string(all, n);
    };
    CFile disk(tmp.File("d.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    CMemFile mem(4);
    const std::string expected("hello WORLD\0\0", 13);
    EXPECT_EQ(exercise(disk), expected);
    EXPECT_EQ(exercise(mem), expected);
    EXPECT_STREQ(disk.GetFileName().GetString(), "d.bin");
    EXPECT_STREQ(disk.GetFileTitle().GetString(), "d");
    EXPECT_STREQ(disk.GetFilePath().GetString(), tmp.File("d.bin").c_str());
    disk.Close();

    // A memory file on the caller's fixed buffer cannot grow; one with a grow step moves to
    // its own buffer and leaves the caller's alone.
    BYTE fixed[4] = {1, 2, 3, 4};
    CMemFile onFixed(fixed, sizeof fixed);
    EXPECT_EQ(onFixed.GetLength(), 4u);
    onFixed.Seek(0, CFile::end);
    bool thrown = false;
    try {
        onFixed.Write("x", 1);
    } catch (CMemoryException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    BYTE space[4] = {9, 9, 9, 9};
    CMemFile growing(space, sizeof space, 16);
    EXPECT_EQ(growing.GetLength(), 0u);
    growing.Write("ab", 2);
    EXPECT_EQ(space[0], 'a'); // written in place while it fits
    growing.Write("cdefgh", 6);
    EXPECT_EQ(growing.GetLength(), 8u);
    EXPECT_EQ(space[2], 9);
    BYTE* own = growing.Detach();
    EXPECT_NE(own, space);
    EXPECT_EQ(memcmp(own, "abcdefgh", 8), 0);
    free(own);

    // A folder is no file.
    CFile folder;
    CFileException e;
    EXPECT_FALSE(folder.Open(tmp.path().c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
}
