#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "tests/foundation/WorkFolderTest.h"
#include "tests/common/TempDir.h"

namespace {

class TextFileTest : public WorkFolderTest {
protected:
    FILE* Open(const std::string& name, const std::string& bytes, const char* mode = "rb")
    {
        dir.Write(name, bytes);
        return std::fopen(dir.File(name).c_str(), mode);
    }
};

TEST_F(TextFileTest, OpenFileJoinsTheWorkPathAndReportsByName)
{
    dir.Write("a.dat", "x\n");
    FILE* fp = open_file("a.dat", "rt");
    ASSERT_NE(fp, nullptr);
    std::fclose(fp);
    EXPECT_EQ(QV_ERROR_CODE, 0);

    EXPECT_EQ(open_file_no_comment("none.dat", "rt"), nullptr);
    EXPECT_EQ(QV_ERROR_CODE, 0);
    EXPECT_EQ(open_file("none.dat", "rt"), nullptr);
    EXPECT_EQ(QV_ERROR_CODE, 301);

    // A work path longer than the old fixed buffers still works.
    const std::string deep = dir.path() + std::string(200, 'd') + "/" + std::string(200, 'e') + "/";
    ASSERT_EQ(MakeDirectory(CString(deep.c_str())), 1);
    G_strWorkPath = deep.c_str();
    FILE* w = open_file("long.txt", "wt");
    ASSERT_NE(w, nullptr);
    std::fclose(w);
    EXPECT_EQ(if_file_exist((deep + "long.txt").c_str()), 1);
}

// Lines the first convention returns, in order, and what the buffer holds at the end.
TEST_F(TextFileTest, SkipCommentLinesFirstConvention)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
        const char* last; // buffer after the call that answers 0
    };
    const Case cases[] = {
        // The last line ends the file without a line feed: the next call finds the end.
        {"##head\n1,2\n//c\n\n ## x\n3", {"1,2\n", " ## x\n", "3"}, ""},
        {"a\r\n\r\n##c\r\nb\r\n", {"a\n", "b\n"}, "b\n"},
        // Only comments: the buffer keeps the last of them and the call answers 0.
        {"##a\n//b\n\n", {}, "\n"},
        {"#x\n/y\n", {"#x\n", "/y\n"}, "/y\n"},
    };
    for (const Case& c : cases) {
        FILE* fp = Open("f.txt", c.bytes);
        ASSERT_NE(fp, nullptr);
        char buf[100] = "";
        std::vector<std::string> got;
        while (fgets_skip_comment(buf, sizeof buf, fp)) got.push_back(buf);
        EXPECT_EQ(got, c.lines) << c.bytes;
        EXPECT_TRUE(std::feof(fp));
        EXPECT_STREQ(buf, c.last) << c.bytes;
        // A further call at the end gives the empty string.
        EXPECT_EQ(fgets_skip_comment(buf, sizeof buf, fp), 0);
        EXPECT_STREQ(buf, "");
        std::fclose(fp);
    }
}

TEST_F(TextFileTest, SkipCommentLinesMarkerConvention)
{
    FILE* fp = Open("l.lin", ";; text\n  ;;x\n;x\n\n*DASHED,__ __\n;;end");
    ASSERT_NE(fp, nullptr);
    char buf[300];
    std::vector<std::string> got;
    while (fgets_skip_comment(buf, sizeof buf, fp, ";;")) got.push_back(buf);
    EXPECT_EQ(got, (std::vector<std::string>{";x\n", "\n", "*DASHED,__ __\n"}));
    std::fclose(fp);
}

TEST_F(TextFileTest, UnitsOfFilesAndStrings)
{
    FILE* fp = Open("u.txt", "  ab,cd\r\n" + std::string(150, 'z') + " q");
    ASSERT_NE(fp, nullptr);
    char unit[TEXT_UNIT_MAX + 1];
    std::vector<std::string> got;
    for (int i = 0; i < 7; ++i) {
        read_one_unit(unit, fp);
        got.push_back(unit);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"ab", "cd", std::string(100, 'z'),
                                             std::string(50, 'z'), "q", "", ""}));
    std::fclose(fp);

    struct Step {
        const char* unit;
        int position;
    };
    const char* text = "1, 22 ,333\tx";
    const Step steps[] = {{"1", 2}, {"22", 6}, {"333\tx", 12}, {"", 12}};
    int pos = 0;
    for (const Step& s : steps) {
        read_one_unit_from_string(unit, text, &pos);
        EXPECT_STREQ(unit, s.unit);
        EXPECT_EQ(pos, s.position);
    }
    pos = 50; // beyond the text: nothing, position kept
    read_one_unit_from_string(unit, text, &pos);
    EXPECT_STREQ(unit, "");
    EXPECT_EQ(pos, 50);
}

TEST_F(TextFileTest, FindMarkerWrapsRoundToTheStart)
{
    const std::string body = "[A]\n1\n[B] rest\n2\n[Bx]\n";
    FILE* fp = Open("m.txt", body);
    ASSERT_NE(fp, nullptr);
    const long end = static_cast<long>(body.size());
    char line[50];

    ASSERT_EQ(Find_BiaoShi(fp, "[B]", 0, end), 1);
    EXPECT_EQ(std::ftell(fp), 6);
    ASSERT_NE(std::fgets(line, sizeof line, fp), nullptr);
    EXPECT_STREQ(line, "[B] rest\n");
    // [A] lies before the current position: found on the second pass.
    ASSERT_EQ(Find_BiaoShi(fp, "[A]", 0, end), 1);
    EXPECT_EQ(std::ftell(fp), 0);
    // A prefix of a field is not the field; a marker past end is not found.
    EXPECT_EQ(Find_BiaoShi(fp, "[", 0, end), 0);
    EXPECT_EQ(Find_BiaoShi(fp, "[Bx]", 0, 10), 0);
    std::fclose(fp);
}

TEST_F(TextFileTest, OneStringRecordsRoundTrip)
{
    const std::string longText(3000, 'L');
    const std::vector<std::string> texts = {"abc", "", "中文 名称", longText, "tail"};
    FILE* fp = std::fopen(dir.File("b.bin").c_str(), "w+b");
    ASSERT_NE(fp, nullptr);
    for (const std::string& t : texts) EXPECT_EQ(SaveOneCString(fp, CString(t.c_str()), 1), 1);
    std::rewind(fp);
    for (const std::string& t : texts) {
        CString got("junk");
        EXPECT_EQ(LoadOneCString(fp, got, 1), 1);
        // A long text keeps its first ONE_STRING_MAX bytes; the stream stays in step.
        EXPECT_EQ(std::string(got), t.substr(0, ONE_STRING_MAX));
    }
    std::fclose(fp);
    // The binary layout: a little-endian 32-bit length and the bytes.
    EXPECT_EQ(dir.Read("b.bin").substr(0, 7), std::string("\x03\0\0\0abc", 7));

    // Text form: comment and empty lines are skipped when read back.
    FILE* tf = std::fopen(dir.File("t.txt").c_str(), "w+");
    ASSERT_NE(tf, nullptr);
    for (const char* t : {"one", "", "##two", "three"}) SaveOneCString(tf, CString(t), 0);
    std::rewind(tf);
    CString got;
    LoadOneCString(tf, got, 0);
    EXPECT_EQ(std::string(got), "one");
    LoadOneCString(tf, got, 0);
    EXPECT_EQ(std::string(got), "three");
    LoadOneCString(tf, got, 0);
    EXPECT_EQ(std::string(got), "");
    std::fclose(tf);
}

TEST_F(TextFileTest, BadBinaryRecordLengthsAreRefused)
{
    struct Case {
        std::string bytes;
    };
    const Case cases[] = {
        {std::string("\xff\xff\xff\xff", 4)}, // negative
        {std::string("\x10\0\0\0abc", 7)},    // runs past the end
        {std::string("\x01\0", 2)},           // length cut short
    };
    for (const Case& c : cases) {
        QV_ERROR_CODE = 0;
        FILE* fp = Open("bad.bin", c.bytes);
        ASSERT_NE(fp, nullptr);
        CString got("junk");
        EXPECT_EQ(LoadOneCString(fp, got, 1), 0);
        EXPECT_TRUE(got.IsEmpty());
        EXPECT_EQ(QV_ERROR_CODE, 301);
        std::fclose(fp);
    }
}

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

} // namespace
