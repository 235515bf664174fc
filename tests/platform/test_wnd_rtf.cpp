// Rich edits streaming RTF: formats and text written and read back the same, the reader's
// handling of the markup calculation books and other writers use, selections, damaged input,
// and a document converted by an outside word processor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"

namespace {

class RtfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 300, 200,
                                    nullptr, nullptr));
    }
    void TearDown() override { PlatformResetWindows(); }

    void Make(CRichEditCtrl& rich, UINT id)
    {
        ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100),
                                &parent, id));
        rich.LimitText(1 << 20);
    }
    CWnd parent;
};

struct Buffer {
    std::string bytes;
    size_t pos = 0;
    size_t piece = 1 << 20; // most bytes handed over per call
};

DWORD ReadCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got)
{
    auto* b = reinterpret_cast<Buffer*>(cookie);
    const size_t n = std::min({(size_t)cb, b->bytes.size() - b->pos, b->piece});
    std::memcpy(buf, b->bytes.data() + b->pos, n);
    b->pos += n;
    *got = (LONG)n;
    return 0;
}

DWORD WriteCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done)
{
    auto* b = reinterpret_cast<Buffer*>(cookie);
    b->bytes.append(reinterpret_cast<char*>(buf), (size_t)cb);
    *done = cb;
    return 0;
}

long StreamIn(CRichEditCtrl& rich, const std::string& rtf, int flags = SF_RTF, size_t piece = 7)
{
    Buffer b;
    b.bytes = rtf;
    b.piece = piece; // small pieces: markup split across reads
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, ReadCb};
    return rich.StreamIn(flags, es);
}

std::string StreamOut(CRichEditCtrl& rich, int flags = SF_RTF)
{
    Buffer b;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, WriteCb};
    rich.StreamOut(flags, es);
    return b.bytes;
}

std::string Text(HWND h)
{
    std::string t;
    PlatformEditState(h, &t, nullptr, nullptr, nullptr);
    return t;
}

void Format(CRichEditCtrl& rich, int a, int b, DWORD mask, DWORD effects, LONG height = 0,
            COLORREF colour = 0, const char* face = nullptr, LONG offset = 0)
{
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.yHeight = height;
    cf.crTextColor = colour;
    cf.yOffset = offset;
    if (face) {
        std::strcpy(cf.szFaceName, face);
        cf.bCharSet = 134;
    }
    rich.SetSel(a, b);
    rich.SetSelectionCharFormat(cf);
}

// Every run's format, as the runs reader gives them, survives writing and reading.
TEST_F(RtfTest, FormattedRunsComeBackTheSame)
{
    CRichEditCtrl a, b;
    Make(a, 1);
    Make(b, 2);
    a.SetSel(-1, -1);
    a.ReplaceSel("计算书 {x}\\y\t10m2\r\nH2O 红色 下划线\r\n末行");
    Format(a, 0, 6, CFM_BOLD | CFM_FACE | CFM_SIZE, CFE_BOLD, 320, 0, "黑体");
    Format(a, 16, 17, CFM_SUPERSCRIPT, CFE_SUPERSCRIPT);
    Format(a, 20, 21, CFM_SUBSCRIPT, CFE_SUBSCRIPT);
    Format(a, 23, 27, CFM_COLOR | CFM_ITALIC, CFE_ITALIC, 0, RGB(200, 0, 10));
    Format(a, 28, 34, CFM_UNDERLINE | CFM_STRIKEOUT | CFM_OFFSET, CFE_UNDERLINE | CFE_STRIKEOUT,
           0, 0, nullptr, -60);
    const std::string rtf = StreamOut(a);
    ASSERT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);
    EXPECT_EQ(StreamIn(b, rtf), a.GetTextLength());
    const auto ra = PlatformRichEditRuns(a.m_hWnd), rb = PlatformRichEditRuns(b.m_hWnd);
    ASSERT_EQ(ra.size(), rb.size());
    EXPECT_GE(ra.size(), 9u);
    for (size_t i = 0; i < ra.size(); ++i) {
        SCOPED_TRACE(ra[i].text);
        EXPECT_EQ(ra[i].text, rb[i].text);
        EXPECT_TRUE(std::memcmp(&ra[i].format, &rb[i].format, sizeof(CHARFORMAT)) == 0);
    }
    EXPECT_EQ(StreamOut(b), rtf);
}

// What the reader makes of the markup: each case's text, and the formats of marked bytes.
TEST_F(RtfTest, ReaderTakesTheMarkupOfWriters)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        // GBK pairs as \'hh bytes, and as \u with its fallback (one byte by default, \uc2 two)
        {"{\\rtf1\\ansi\\ansicpg936 \\'bc\\'c6\\'cb\\'e3\\par}", "计算\r\n"},
        {"{\\rtf1 \\u35745?\\uc2\\u31639\\'cb\\'e3 a}", "计算 a"},
        {"{\\rtf1 \\uc0\\u26753 x}", "梁x"},
        // destinations that hold no text, known or marked ignorable
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\*\\gen x}"
         "{\\info{\\title t}}{\\pict\\wmetafile8 0102}a{\\*\\unknown b}c}",
         "ac"},
        // tables: cells end in tabs, rows in paragraph marks
        {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row}", "A\tB\t\r\n"},
        {"{\\rtf1 a\\line b\\tab c\\page d\\{\\}\\\\\\~e}", "a\r\nb\tc\r\nd{}\\ e"},
        {"{\\rtf1 x\\bin3 {}\\y}", "xy"},
    };
    CRichEditCtrl rich;
    Make(rich, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        StreamIn(rich, c.rtf);
        EXPECT_EQ(Text(rich.m_hWnd), c.text);
    }

    StreamIn(rich, "{\\rtf1{\\fonttbl{\\f1\\fswiss\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                   "{\\colortbl;\\red255\\green0\\blue0;}\\f1\\fs30 a{\\b\\cf1 b\\super c}"
                   "d\\up4 e\\dn2 f\\plain g\\ul h\\ul0 i}");
    const auto runs = PlatformRichEditRuns(rich.m_hWnd);
    std::string joined;
    for (const auto& r : runs) joined += r.text + "|";
    EXPECT_EQ(joined, "a|b|c|d|e|f|g|h|i|");
    ASSERT_EQ(runs.size(), 9u);
    EXPECT_STREQ(runs[0].format.szFaceName, "宋体");
    EXPECT_EQ(runs[0].format.bCharSet, 134);
    EXPECT_EQ(runs[0].format.yHeight, 300);
    EXPECT_EQ(runs[1].format.dwEffects & (CFE_BOLD | CFE_AUTOCOLOR), (DWORD)CFE_BOLD);
    EXPECT_EQ(runs[1].format.crTextColor, RGB(255, 0, 0));
    EXPECT_TRUE(runs[2].format.dwEffects & CFE_SUPERSCRIPT);
    EXPECT_EQ(runs[3].format.dwEffects & (CFE_BOLD | CFE_SUPERSCRIPT), 0u); // the group ended
    EXPECT_EQ(runs[4].format.yOffset, 40);
    EXPECT_EQ(runs[5].format.yOffset, -20);
    EXPECT_STRNE(runs[6].format.szFaceName, "宋体"); // \plain: the format streamed in on
    EXPECT_TRUE(runs[7].format.dwEffects & CFE_UNDERLINE);
    EXPECT_FALSE(runs[8].format.dwEffects & CFE_UNDERLINE);

    // A style's words apply where it is named (its base style's first); \loch and \dbch name
    // the fonts of single-byte and double-byte characters, and \ab after \dbch makes only the
    // double-byte characters bold.
    StreamIn(rich,
             "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}"
             "{\\stylesheet{\\s0\\fs20 Normal;}{\\s1\\sbasedon0\\b Heading;}}"
             "\\s1 H\\par\\pard\\plain\\loch\\f0\\dbch\\af1 a\\'bc\\'c6{\\dbch\\ab \\'cb\\'e3}}");
    const auto styled = PlatformRichEditRuns(rich.m_hWnd);
    ASSERT_EQ(styled.size(), 4u);
    EXPECT_EQ(styled[0].text, "H\r\n");
    EXPECT_EQ(styled[0].format.dwEffects & CFE_BOLD, (DWORD)CFE_BOLD);
    EXPECT_EQ(styled[0].format.yHeight, 200);
    EXPECT_EQ(styled[1].text, "a");
    EXPECT_STREQ(styled[1].format.szFaceName, "Arial");
    EXPECT_EQ(styled[2].text, "计");
    EXPECT_STREQ(styled[2].format.szFaceName, "SimSun");
    EXPECT_EQ(styled[2].format.dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(styled[3].text, "算");
    EXPECT_EQ(styled[3].format.dwEffects & CFE_BOLD, (DWORD)CFE_BOLD);
}

// With SFF_SELECTION the RTF replaces the selection and only the selection is written out.
TEST_F(RtfTest, SelectionStreamsInAndOut)
{
    CRichEditCtrl rich;
    Make(rich, 1);
    rich.SetSel(-1, -1);
    rich.ReplaceSel("head tail");
    rich.SetSel(5, 5);
    EXPECT_EQ(StreamIn(rich, "{\\rtf1 {\\b mid }}", SF_RTF | SFF_SELECTION), 4);
    EXPECT_EQ(Text(rich.m_hWnd), "head mid tail");
    rich.SetSel(5, 8);
    const std::string out = StreamOut(rich, SF_RTF | SFF_SELECTION);
    EXPECT_NE(out.find("\\b mid}"), std::string::npos) << out;
    EXPECT_EQ(out.find("head"), std::string::npos);
    rich.SetSel(0, 4);
    EXPECT_EQ(StreamOut(rich, SF_TEXT | SFF_SELECTION), "head");
}

// Damaged and hostile input: the reader stops at nothing and keeps valid GBK text.
TEST_F(RtfTest, HostileInputIsReadWithoutHarm)
{
    std::vector<std::string> inputs = {
        "",
        "{",
        "}}}}a",
        "{\\rtf1 \\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'c",
        "{\\rtf1 \\'cb}",             // a lead byte without its trail
        "{\\rtf1 \\'cb\\'41\\'ff}",     // an invalid pair
        "{\\rtf1 \\fs99999999999999 \\up-5 \\u99999999 \\uc99999 \\cf-3 x}",
        "{\\rtf1 \\bin999999999 x}",
        "{\\rtf1 \\u-40000 \\u55296 ab}", // a lone surrogate
        "{\\rtf1{\\fonttbl{\\f0" + std::string(5000, 'F') + ";}}\\f0 a}",
        "{\\rtf1 \\" + std::string(10000, 'a') + " z}",
        std::string(200000, '{') + "deep" + std::string(100, '}'),
        std::string("{\\rtf1 a\0b\x01\x1f c}", 16),
    };
    std::string colours = "{\\rtf1{\\colortbl";
    for (int i = 0; i < 10000; ++i) colours += "\\red1;";
    inputs.push_back(colours + "}\\cf9999 x}");
    CRichEditCtrl rich;
    Make(rich, 1);
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in.substr(0, 40));
        StreamIn(rich, in, SF_RTF, 4096);
        const std::string t = Text(rich.m_hWnd);
        for (size_t i = 0; i < t.size(); ++i) {
            const unsigned char c = (unsigned char)t[i];
            ASSERT_TRUE(c >= 0x20 || c == '\t' || c == '\r' || c == '\n') << i;
            if (c >= 0x81) {
                ASSERT_LT(i + 1, t.size());
                ++i;
            }
        }
    }
    StreamIn(rich, "{\\rtf1 \\'cb\\'20\\'ff}");
    EXPECT_EQ(Text(rich.m_hWnd), "? ?");
    StreamIn(rich, std::string(200000, '{') + "deep");
    EXPECT_EQ(Text(rich.m_hWnd), "deep");
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An outside word processor's RTF of a small page: the text, the bold and superscript runs and
// the table's cells come through.
TEST_F(RtfTest, OutsideWriterDocumentIsRead)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice (libreoffice-writer-nogui) is not installed";
    TempDir dir;
    // The page in UTF-8, as the converter reads HTML.
    std::ofstream(dir.File("page.html"))
        << "<html><head><meta charset=\"utf-8\"></head><body>"
           "<p>\xe6\xa2\x81\xe7\x9a\x84 <b>\xe9\x85\x8d\xe7\xad\x8b</b> A<sup>2</sup></p>"
           "<table border=\"1\"><tr><td>\xe5\xae\xbd</td><td>300</td></tr>"
           "<tr><td>\xe9\xab\x98</td><td>600</td></tr></table></body></html>";
    const std::string cmd = "cd " + dir.path() +
                            " && timeout 120 soffice --headless -env:UserInstallation=file://" +
                            dir.File("profile") +
                            " --convert-to rtf:\"Rich Text Format\" page.html >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string rtf = Slurp(dir.File("page.rtf"));
    ASSERT_FALSE(rtf.empty());
    CRichEditCtrl rich;
    Make(rich, 1);
    StreamIn(rich, rtf, SF_RTF, 4096);
    const std::string text = Text(rich.m_hWnd);
    EXPECT_NE(text.find("梁的"), std::string::npos) << text;
    EXPECT_NE(text.find("宽\t300\t"), std::string::npos) << text;
    EXPECT_NE(text.find("高\t600\t"), std::string::npos) << text;
    bool bold = false, super = false;
    for (const auto& r : PlatformRichEditRuns(rich.m_hWnd)) {
        if (r.text.find("配筋") != std::string::npos)
            bold = (r.format.dwEffects & CFE_BOLD) != 0 && r.text.find("梁") == std::string::npos;
        // a superscript is written either as \super or as a raised run (\up)
        if (r.text == "2")
            super = (r.format.dwEffects & CFE_SUPERSCRIPT) != 0 || r.format.yOffset > 0;
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(super);
}

} // namespace
