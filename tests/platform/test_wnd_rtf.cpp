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
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/RichStream.h"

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
        ASSERT_TRUE(
            rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, id));
        rich.LimitText(1 << 20);
    }
    CWnd parent;
};

// Small pieces by default: markup split across reads.
long StreamIn(CRichEditCtrl& rich, const std::string& rtf, int flags = SF_RTF, size_t piece = 7)
{
    return richtest::StreamIn(rich, rtf, flags, piece);
}
using richtest::StreamOut;

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small Windows metafile: a red frame and a blue cross in a 100 x 50 window.
std::string MetafileBits()
{
    HDC mf = CreateMetaFile(nullptr);
    SetWindowExtEx(mf, 100, 50, nullptr);
    HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(mf, red);
    Rectangle(mf, 0, 0, 100, 50);
    MoveToEx(mf, 0, 0, nullptr);
    LineTo(mf, 100, 50);
    SelectObject(mf, old);
    DeleteObject(red);
    HMETAFILE h = CloseMetaFile(mf);
    std::string bits(GetMetaFileBitsEx(h, 0, nullptr), '\0');
    GetMetaFileBitsEx(h, (UINT)bits.size(), &bits[0]);
    DeleteMetaFile(h);
    return bits;
}

// A packed 24-bit DIB of 2 x 2 pixels (rows bottom-up, padded to 4 bytes).
std::string DibBits()
{
    const unsigned char rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    return richtest::PackedDib24(2, 2,
                                 std::string(reinterpret_cast<const char*>(rows), sizeof rows));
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
    Format(a, 28, 34, CFM_UNDERLINE | CFM_STRIKEOUT | CFM_OFFSET, CFE_UNDERLINE | CFE_STRIKEOUT, 0,
           0, nullptr, -60);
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
         "{\\info{\\title t}}{\\pict\\emfblip 0102}a{\\*\\unknown b}c}",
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

// A document's paragraphs, table rows and pictures: read with their formats, cells, borders and
// data, written out, and read back the same.
TEST_F(RtfTest, ParagraphsTablesAndPicturesComeBackTheSame)
{
    TempDir dir;
    GdiImage img;
    img.width = 3;
    img.height = 2;
    img.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x808080};
    ASSERT_TRUE(PlatformGdiWritePng(img, dir.File("p.png").c_str()));
    const std::string wmf = MetafileBits(), dib = DibBits(), png = Slurp(dir.File("p.png"));
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "\\pard\\qc\\li720\\fi-360\\ri240\\sb120\\sa60 \\'bc\\'c6\\'cb\\'e3\\'ca\\'e9\\par"
        "\\pard\\qj\\tx1440\\tx2880 a\\tab b\\par"
        "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\clbrdrb\\brdrdb"
        "\\clbrdrr\\brdrth\\cellx1500\\clbrdrb\\brdrdot\\cellx3000\\pard\\intbl \\'bf\\'ed\\cell "
        "300\\cell\\row\\trowd\\trgaph108\\cellx1000\\pard\\intbl a\\par b\\cell\\row"
        "\\pard\\qr{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal1500\\pichgoal750 " +
        richtest::Hex(wmf) + "}x{\\pict\\dibitmap0\\picw2\\pich2\\picwgoal300\\pichgoal300\\bin" +
        std::to_string(dib.size()) + " " + dib + "}{\\*\\shppict{\\pict\\pngblip\\picw3\\pich2" +
        "\\picscalex50\\picscaley200 " + richtest::Hex(png) +
        "}}{\\nonshppict{\\pict\\wmetafile8 " + richtest::Hex(wmf) + "}}\\par\\pard\\ri100 end}";
    CRichEditCtrl a, b;
    Make(a, 1);
    Make(b, 2);
    StreamIn(a, rtf);
    EXPECT_EQ(Text(a.m_hWnd), "计算书\r\na\tb\r\n宽\t300\t\r\na b\t\r\n x  \r\nend");

    const auto paras = PlatformRichEditParagraphs(a.m_hWnd);
    ASSERT_EQ(paras.size(), 6u);
    EXPECT_EQ(paras[0].format.wAlignment, PFA_CENTER);
    EXPECT_EQ(paras[0].format.dxStartIndent, 360); // first line: \li + \fi
    EXPECT_EQ(paras[0].format.dxOffset, 360);      // the others' indent relative to it
    EXPECT_EQ(paras[0].format.dxRightIndent, 240);
    EXPECT_EQ(paras[0].format.dySpaceBefore, 120);
    EXPECT_EQ(paras[0].format.dySpaceAfter, 60);
    EXPECT_EQ(paras[1].format.wAlignment, PFA_JUSTIFY);
    ASSERT_EQ(paras[1].format.cTabCount, 2);
    EXPECT_EQ(paras[1].format.rgxTabs[1], 2880);
    EXPECT_EQ(paras[1].format.dxStartIndent, 0); // \pard reset the first paragraph's format
    // the rows: cells with their boundaries and borders
    ASSERT_EQ(paras[2].cells.size(), 2u);
    EXPECT_TRUE(paras[2].format.wEffects & PFE_TABLE);
    EXPECT_EQ(paras[2].format.cTabCount, 2);
    EXPECT_EQ(paras[2].format.rgxTabs[0], 1500);
    EXPECT_EQ(paras[2].rowLeft, -108);
    EXPECT_EQ(paras[2].cellGap, 108);
    const RichEditCell& c0 = paras[2].cells[0];
    EXPECT_EQ(c0.borders[1].style, RICHBORDER_SINGLE);
    EXPECT_EQ(c0.borders[1].width, 10);
    EXPECT_EQ(c0.borders[0].style, RICHBORDER_SINGLE);
    EXPECT_EQ(c0.borders[3].style, RICHBORDER_DOUBLE);
    EXPECT_EQ(c0.borders[2].style, RICHBORDER_THICK);
    EXPECT_EQ(paras[2].cells[1].right, 3000);
    EXPECT_EQ(paras[2].cells[1].borders[3].style, RICHBORDER_DOTTED);
    EXPECT_EQ(paras[2].cells[1].borders[1].style, RICHBORDER_NONE);
    ASSERT_EQ(paras[3].cells.size(), 1u); // a paragraph inside a cell stays in its cell
    EXPECT_EQ(paras[4].format.wAlignment, PFA_RIGHT);
    EXPECT_FALSE(paras[4].format.wEffects & PFE_TABLE);
    EXPECT_EQ(paras[5].format.dxRightIndent, 100); // the last paragraph, without a mark

    // the pictures: one object character each, in the order of the text; the shape's picture
    // is taken and its stand-in for older readers is not
    const auto objects = PlatformRichEditObjects(a.m_hWnd);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].cp, (LONG)Text(a.m_hWnd).find(" x "));
    EXPECT_EQ(objects[0].picture.kind, RICHPICT_WMF);
    EXPECT_EQ(objects[0].picture.mapMode, MM_ANISOTROPIC);
    EXPECT_EQ(objects[0].picture.data, wmf);
    EXPECT_EQ(objects[0].picture.width, 2646);
    EXPECT_EQ(objects[0].picture.goalWidth, 1500);
    EXPECT_EQ(objects[0].picture.goalHeight, 750);
    EXPECT_EQ(objects[1].picture.kind, RICHPICT_DIB);
    EXPECT_EQ(objects[1].picture.data, dib); // \bin data
    EXPECT_EQ(objects[2].picture.kind, RICHPICT_PNG);
    EXPECT_EQ(objects[2].picture.data, png);
    EXPECT_EQ(objects[2].picture.scaleX, 50);
    EXPECT_EQ(objects[2].picture.scaleY, 200);

    const std::string out = StreamOut(a);
    StreamIn(b, out);
    EXPECT_EQ(Text(b.m_hWnd), Text(a.m_hWnd));
    const auto back = PlatformRichEditParagraphs(b.m_hWnd);
    ASSERT_EQ(back.size(), paras.size());
    for (size_t i = 0; i < paras.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].cpMin, paras[i].cpMin);
        EXPECT_EQ(back[i].cpMax, paras[i].cpMax);
        EXPECT_EQ(std::memcmp(&back[i].format, &paras[i].format, sizeof(PARAFORMAT2)), 0);
        EXPECT_EQ(back[i].rowLeft, paras[i].rowLeft);
        EXPECT_EQ(back[i].cellGap, paras[i].cellGap);
        ASSERT_EQ(back[i].cells.size(), paras[i].cells.size());
        for (size_t k = 0; k < paras[i].cells.size(); ++k) {
            EXPECT_EQ(back[i].cells[k].right, paras[i].cells[k].right);
            for (int side = 0; side < 4; ++side) {
                EXPECT_EQ(back[i].cells[k].borders[side].style,
                          paras[i].cells[k].borders[side].style);
                EXPECT_EQ(back[i].cells[k].borders[side].width,
                          paras[i].cells[k].borders[side].width);
            }
        }
    }
    const auto backObjects = PlatformRichEditObjects(b.m_hWnd);
    ASSERT_EQ(backObjects.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const RichEditPicture &x = objects[i].picture, &y = backObjects[i].picture;
        EXPECT_EQ(backObjects[i].cp, objects[i].cp);
        EXPECT_EQ(y.kind, x.kind);
        EXPECT_EQ(y.mapMode, x.mapMode);
        EXPECT_EQ(y.data, x.data);
        EXPECT_EQ(y.width, x.width);
        EXPECT_EQ(y.height, x.height);
        EXPECT_EQ(y.goalWidth, x.goalWidth);
        EXPECT_EQ(y.goalHeight, x.goalHeight);
        EXPECT_EQ(y.scaleX, x.scaleX);
        EXPECT_EQ(y.scaleY, x.scaleY);
    }
    EXPECT_EQ(StreamOut(b), out);

    // Deleting the text before a picture moves it with its character; deleting the picture's
    // character removes it.
    a.SetSel(0, paras[4].cpMin);
    a.ReplaceSel("");
    ASSERT_EQ(PlatformRichEditObjects(a.m_hWnd).size(), 3u);
    EXPECT_EQ(PlatformRichEditObjects(a.m_hWnd)[0].cp, 0);
    a.SetSel(0, 1);
    a.ReplaceSel("");
    EXPECT_EQ(PlatformRichEditObjects(a.m_hWnd).size(), 2u);
    EXPECT_EQ(PlatformRichEditParagraphs(a.m_hWnd)[0].format.wAlignment, PFA_RIGHT);
}

// Paragraph formats set on the selection's paragraphs, and read back with the fields that
// differ left out of the mask.
TEST_F(RtfTest, ParagraphFormatsApplyToTheSelectedParagraphs)
{
    CRichEditCtrl rich;
    Make(rich, 1);
    rich.SetSel(-1, -1);
    rich.ReplaceSel("one\r\ntwo\r\nthree");
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_ALIGNMENT | PFM_SPACEAFTER | PFM_STARTINDENT;
    pf.wAlignment = PFA_CENTER;
    pf.dySpaceAfter = 200;
    pf.dxStartIndent = 500;
    rich.SetSel(1, 6); // "one" and "two"
    EXPECT_TRUE(rich.SetParaFormat(pf));
    PARAFORMAT2 got{};
    got.cbSize = sizeof got;
    rich.SetSel(0, 0);
    EXPECT_TRUE(rich.GetParaFormat(got) & PFM_ALIGNMENT);
    EXPECT_EQ(got.wAlignment, PFA_CENTER);
    EXPECT_EQ(got.dySpaceAfter, 200);
    EXPECT_EQ(got.dxStartIndent, 500);
    rich.SetSel(6, 12); // "two" and "three"
    const DWORD mask = rich.GetParaFormat(got);
    EXPECT_FALSE(mask & PFM_ALIGNMENT);
    EXPECT_TRUE(mask & PFM_RIGHTINDENT);
    PARAFORMAT small{}; // the smaller structure sets no spacing
    small.cbSize = sizeof small;
    small.dwMask = PFM_ALIGNMENT;
    small.wAlignment = PFA_RIGHT;
    rich.SetSel(12, 12);
    EXPECT_TRUE(rich.SetParaFormat(small));
    const auto paras = PlatformRichEditParagraphs(rich.m_hWnd);
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_EQ(paras[1].format.wAlignment, PFA_CENTER);
    EXPECT_EQ(paras[2].format.wAlignment, PFA_RIGHT);
    EXPECT_EQ(paras[2].format.dySpaceAfter, 0);
    // streamed out and in, the formats stay with their paragraphs
    const std::string out = StreamOut(rich);
    CRichEditCtrl other;
    Make(other, 2);
    StreamIn(other, out);
    const auto back = PlatformRichEditParagraphs(other.m_hWnd);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].format.dxStartIndent, 500);
    EXPECT_EQ(back[2].format.wAlignment, PFA_RIGHT);
}

// Searching: forward with FR_DOWN and backward without it, letters with or without case, whole
// words, and Chinese text matched by whole characters (a trail byte that looks like a letter is
// no letter).
TEST_F(RtfTest, FindTextSearchesWholeCharactersBothWays)
{
    CRichEditCtrl rich;
    Make(rich, 1);
    rich.SetSel(-1, -1);
    // 0x81 0x41 is one character whose trail byte is the letter A
    const std::string text = "Beam beam_1 BEAM 梁 \x81"
                             "AAm 梁 end";
    rich.ReplaceSel(text.c_str());
    const int first = (int)text.find("梁"), second = (int)text.rfind("梁");
    const int am = (int)text.find("Am");
    struct Case {
        const char* what;
        DWORD flags;
        LONG cpMin, cpMax;
        int found;
    };
    const Case cases[] = {
        {"beam", FR_DOWN, 0, -1, 0},
        {"beam", FR_DOWN | FR_MATCHCASE, 0, -1, 5},
        {"beam", FR_DOWN | FR_WHOLEWORD, 1, -1, 12}, // beam_1 runs on into a word
        {"BEAM", FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD, 0, -1, 12},
        {"beam", FR_DOWN, 1, 8, -1}, // the match must end in the range
        {"梁", FR_DOWN, 0, -1, first},
        {"梁", FR_DOWN, first + 1, -1, second},  // never from the middle of a character
        {"梁", 0, (LONG)text.size(), 0, second}, // backward: the last one first
        {"梁", 0, second, 0, first},
        {"梁", 0, second, first + 1, -1}, // backward down to cpMax only
        {"beam", 0, 12, -1, 5},
        {"Am", FR_DOWN | FR_WHOLEWORD, 0, -1, am}, // 譇's trail byte is not the letter A
        {"", FR_DOWN, 0, -1, -1},
        {"end", FR_DOWN, 500, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " flags " + std::to_string(c.flags));
        FINDTEXTEX ft{{c.cpMin, c.cpMax}, c.what, {0, 0}};
        EXPECT_EQ(rich.FindText(c.flags, &ft), c.found);
        EXPECT_EQ(ft.chrgText.cpMin, c.found);
        EXPECT_EQ(ft.chrgText.cpMax, c.found < 0 ? -1 : c.found + (LONG)std::strlen(c.what));
    }
    CString s;
    EXPECT_EQ(rich.GetTextRange(first, first + 2, s), 2);
    EXPECT_STREQ((const char*)s, "梁");
    EXPECT_EQ(rich.GetTextRange(0, -1, s), (long)text.size());
    EXPECT_EQ(rich.GetTextRange(900, 1000, s), 0); // past the end: nothing
    EXPECT_EQ(rich.GetTextRange(5, 2, s), 0);
}

// Paste takes RTF before text and text before pictures; a picture becomes an object character
// with its size, from an enhanced metafile, a metafile picture or a DIB.
TEST_F(RtfTest, PasteTakesRtfTextAndPictures)
{
    CRichEditCtrl rich;
    Make(rich, 1);
    auto put = [&](UINT format, HANDLE h) {
        ASSERT_TRUE(OpenClipboard(parent.m_hWnd));
        EmptyClipboard();
        SetClipboardData(format, h);
        CloseClipboard();
    };
    auto block = [](const std::string& bytes) {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
        char* p = static_cast<char*>(GlobalLock(g));
        std::memcpy(p, bytes.c_str(), bytes.size() + 1);
        GlobalUnlock(g);
        return g;
    };
    // RTF and text both there: the RTF is taken, with its format
    ASSERT_TRUE(OpenClipboard(parent.m_hWnd));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block("plain"));
    SetClipboardData(RegisterClipboardFormat(CF_RTF), block("{\\rtf1 {\\b bold}}"));
    CloseClipboard();
    EXPECT_TRUE(rich.CanPaste());
    rich.Paste();
    EXPECT_EQ(Text(rich.m_hWnd), "bold");
    EXPECT_TRUE(PlatformRichEditRuns(rich.m_hWnd)[0].format.dwEffects & CFE_BOLD);
    EXPECT_TRUE(rich.CanUndo());
    put(CF_TEXT, block("+t"));
    rich.Paste();
    EXPECT_EQ(Text(rich.m_hWnd), "bold+t");

    // an enhanced metafile: its frame (0.01 mm) gives the size
    const std::string wmf = MetafileBits();
    METAFILEPICT mfp{MM_ANISOTROPIC, 2540, 1270, nullptr};
    HENHMETAFILE emf = SetWinMetaFileBits((UINT)wmf.size(),
                                          reinterpret_cast<const BYTE*>(wmf.data()), nullptr, &mfp);
    ASSERT_NE(emf, nullptr);
    put(CF_ENHMETAFILE, emf);
    rich.Paste();
    // a metafile picture
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(g));
    *pict = METAFILEPICT{
        MM_ANISOTROPIC, 5080, 2540,
        SetMetaFileBitsEx((UINT)wmf.size(), reinterpret_cast<const BYTE*>(wmf.data()))};
    GlobalUnlock(g);
    put(CF_METAFILEPICT, g);
    rich.Paste();
    // a DIB, and a damaged one that is refused
    put(CF_DIB, block(DibBits()));
    rich.Paste();
    put(CF_DIB, block("short"));
    rich.Paste();
    EXPECT_EQ(Text(rich.m_hWnd), "bold+t   ");
    const auto objects = PlatformRichEditObjects(rich.m_hWnd);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].cp, 6);
    EXPECT_EQ(objects[0].picture.kind, RICHPICT_WMF);
    EXPECT_EQ(objects[0].picture.goalWidth, 1440);
    EXPECT_EQ(objects[0].picture.goalHeight, 720);
    EXPECT_FALSE(objects[0].picture.data.empty());
    EXPECT_EQ(objects[1].picture.kind, RICHPICT_WMF);
    EXPECT_EQ(objects[1].picture.data, wmf);
    EXPECT_EQ(objects[1].picture.goalWidth, 2880);
    EXPECT_EQ(objects[2].picture.kind, RICHPICT_DIB);
    EXPECT_EQ(objects[2].picture.width, 2);
    EXPECT_EQ(objects[2].picture.goalWidth, 30); // 96 pixels per inch
    // undo takes the last picture away again
    EXPECT_TRUE(rich.Undo());
    EXPECT_EQ(PlatformRichEditObjects(rich.m_hWnd).size(), 2u);
}

// A parent that changes the text when told of a change: the formats and pictures read are laid
// on no more than the bytes read and never past the text, wherever the handler left it.
class CMeddlingParent : public CWnd {
public:
    CRichEditCtrl* rich = nullptr;
    int changes = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == EN_CHANGE && rich && changes++ == 0) {
            rich->SetSel(0, 0);
            rich->ReplaceSel(std::string(5000, 'x').c_str());
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST_F(RtfTest, StreamingInSurvivesAChangeHandlerThatEdits)
{
    CMeddlingParent host;
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &host, 7));
    rich.LimitText(1 << 20);
    rich.SetEventMask(ENM_CHANGE);
    host.rich = &rich;
    const long taken = StreamIn(rich, "{\\rtf1 {\\b ab}{\\pict\\dibitmap0 0011}cd}");
    EXPECT_GT(host.changes, 0);
    EXPECT_LE(taken, 5);
    const std::string t = Text(rich.m_hWnd);
    EXPECT_EQ(t.size(), 5005u);
    EXPECT_EQ(PlatformRichEditParagraphs(rich.m_hWnd).size(), 1u);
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
        "{\\rtf1 \\'cb}",           // a lead byte without its trail
        "{\\rtf1 \\'cb\\'41\\'ff}", // an invalid pair
        "{\\rtf1 \\fs99999999999999 \\up-5 \\u99999999 \\uc99999 \\cf-3 x}",
        "{\\rtf1 \\bin999999999 x}",
        "{\\rtf1 \\u-40000 \\u55296 ab}", // a lone surrogate
        "{\\rtf1{\\fonttbl{\\f0" + std::string(5000, 'F') + ";}}\\f0 a}",
        "{\\rtf1 \\" + std::string(10000, 'a') + " z}",
        std::string(200000, '{') + "deep" + std::string(100, '}'),
        std::string("{\\rtf1 a\0b\x01\x1f c}", 16),
        "{\\rtf1{\\pict\\dibitmap0 zz0}x}",                  // an odd hex digit
        "{\\rtf1{\\pict\\pngblip\\bin99 ab}}",               // \\bin past the end of a picture
        "{\\rtf1{\\pict{\\pict\\wmetafile8 01}02}{\\pict}}", // nested and empty pictures
        "{\\rtf1\\trowd\\clbrdrt\\brdrw99999\\brdrs\\cellx-5\\cell\\row\\intbl\\par}",
    };
    std::string cells = "{\\rtf1\\trowd";
    for (int i = 0; i < 1000; ++i) cells += "\\cellx" + std::to_string(i * 10);
    inputs.push_back(cells + " a\\cell\\row}");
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
    StreamIn(rich, cells + " a\\cell\\row}");
    EXPECT_EQ(PlatformRichEditParagraphs(rich.m_hWnd)[0].cells.size(), 63u); // a row's most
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
    const std::string cmd =
        "cd " + dir.path() + " && timeout 120 soffice --headless -env:UserInstallation=file://" +
        dir.File("profile") + " --convert-to rtf:\"Rich Text Format\" page.html >/dev/null 2>&1";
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
    // the rows keep their two cells and the cells' borders
    int rows = 0;
    for (const auto& p : PlatformRichEditParagraphs(rich.m_hWnd)) {
        if (p.cells.empty()) continue;
        ++rows;
        ASSERT_EQ(p.cells.size(), 2u);
        EXPECT_LT(p.cells[0].right, p.cells[1].right);
        EXPECT_NE(p.cells[0].borders[0].style, RICHBORDER_NONE);
        EXPECT_NE(p.cells[1].borders[3].style, RICHBORDER_NONE);
    }
    EXPECT_EQ(rows, 2);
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
