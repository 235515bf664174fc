// BMP images: files written by PIL in every depth it writes and widths 1 to 5 load with the
// pixels PIL reads back; hand-made RLE, bit-field, core, V5 and top-down files; malformed files
// refused cleanly (every truncation of a good file as well); palettes and colour tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/BmpBytes.h"
#include "tests/platform/PilBmp.h"

namespace {

using v3dtest::Bytes;
using v3dtest::File;

// The picture of a loaded bitmap as 0x00RRGGBB, top-down.
GdiImage Pixels(HBITMAP hb)
{
    // gtest's ASSERT macros cannot be used in a function that returns a value, so a failed capture
    // is reported but the image is still returned; code that indexes its pixels relies on the
    // capture having worked.
    GdiImage img;
    EXPECT_TRUE(PlatformGdiCaptureBitmap(hb, &img));
    return img;
}

// gtest builds a new fixture for each test, so window state is reset and a separate TempDir is
// made before every test body runs.
class BmpTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetWindows(); }
    // The default flag asks for a DIB section, whose bits and DIBSECTION data can be read
    // afterwards; passing 0 asks for an ordinary bitmap. The zero sizes make the file's own
    // dimensions count. The caller owns the handle and releases it with DeleteObject.
    HBITMAP Load(const std::string& path, UINT flags = LR_CREATEDIBSECTION)
    {
        return (HBITMAP)LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                  LR_LOADFROMFILE | LR_DEFAULTSIZE | flags);
    }
    TempDir dir;
};

TEST_F(BmpTest, FilesWrittenByPilLoadWithThePixelsPilReads)
{
    V3D_REQUIRE_PIL();
    ASSERT_TRUE(v3dtest::WritePilBmps(dir));
    const struct {
        const char* mode;
        int bpp;
    } modes[] = {{"1", 1}, {"P", 8}, {"RGB", 24}, {"RGBA", 32}};
    for (const auto& m : modes)
        for (int w = 1; w <= 5; ++w) {
            const v3dtest::PilBmp want = v3dtest::ReadPilBmp(dir, m.mode, w);
            SCOPED_TRACE(want.path);
            const int tw = want.width, th = want.height;
            // Guards the y * tw + x lookups into want.rgb further down.
            ASSERT_EQ(want.rgb.size(), static_cast<size_t>(tw) * th);
            HBITMAP hb = Load(want.path);
            ASSERT_NE(hb, nullptr);
            DIBSECTION ds{};
            // GetObject fills a whole DIBSECTION only for a DIB section; for a plain bitmap it
            // would return just the size of a BITMAP, so this also proves the kind of bitmap.
            ASSERT_EQ(GetObject(hb, sizeof ds, &ds), (int)sizeof ds);
            EXPECT_EQ(ds.dsBm.bmWidth, tw);
            EXPECT_EQ(ds.dsBm.bmHeight, th);
            // Only 24-bit files keep their depth; 1-bit, 8-bit and 32-bit files all come out as
            // 32-bit sections.
            EXPECT_EQ(ds.dsBm.bmBitsPixel, m.bpp == 24 ? 24 : 32);
            // Rows are rounded up to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31)
            // / 32 = 3 words, so 12 bytes.
            EXPECT_EQ(ds.dsBm.bmWidthBytes, (tw * ds.dsBm.bmBitsPixel + 31) / 32 * 4);
            GdiImage img = Pixels(hb);
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    EXPECT_EQ(img.pixels[(size_t)y * tw + x], want.rgb[(size_t)y * tw + x])
                        << "pixel " << x << "," << y;
            // Paletted files arrive as 32-bit sections, yet their colour table must still be
            // available. GetDIBColorTable reads it from the section selected into a context, hence
            // the memory DC; the old bitmap goes back before the DC and hb are deleted.
            if (m.bpp <= 8) {
                HDC mem = CreateCompatibleDC(nullptr);
                HGDIOBJ old = SelectObject(mem, hb);
                RGBQUAD table[256];
                // Two is the bound that suits both depths, since a 1-bit file has just two
                // entries.
                EXPECT_GE(GetDIBColorTable(mem, 0, 256, table), 2u) << "the file's table";
                SelectObject(mem, old);
                DeleteDC(mem);
            }
            DeleteObject(hb);
        }
}

// Colours of the hand-made files' tables.
const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Entries are stored as blue, green, red, reserved, so {0, 0, 255, 0} is red. Pixel indexes 1, 2
// and 3 in the cases below therefore mean red, green and blue.
Bytes Table4()
{
    Bytes t;
    t.Raw({0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}); // black red green blue
    return t;
}

TEST_F(BmpTest, HandMadeFilesOfEveryKind)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int w, h;
        // The low 24 bits are RRGGBB; the top byte matters only where alpha is set.
        std::vector<uint32_t> want; // top-down
        bool alpha;
    };
    std::vector<Case> cases;
    { // RLE8, 4 x 2: bottom row red red green blue, top row an absolute run then a delta
        Bytes r = Table4();
        // Each pair is a count and an index. RLE rows are stored bottom-up, so this first row is
        // the second half of want.
        r.Raw({2, 1, 1, 2, 1, 3, 0, 0});       // bottom: 2 red, green, blue, end of line
        // 0, 3 opens an absolute run of three literal indexes 3, 2, 1, with one zero byte to keep
        // the data 16-bit aligned. The row's fourth pixel is never written and must read as index
        // 0, black.
        r.Raw({0, 3, 3, 2, 1, 0, 0, 0, 0, 1}); // top: absolute blue green red (padded), eol, end
        cases.push_back({"rle8",
                         File(4, 2, 8, BI_RLE8, r, 16, 40, 4),
                         4,
                         2,
                         {kBlue, kGreen, kRed, 0, kRed, kRed, kGreen, kBlue},
                         false});
    }
    { // RLE4, 5 x 1: a run of alternating red/green, a delta, then the end
        Bytes r = Table4();
        // 3, 0x12 alternates the two nibbles for three pixels: 1, 2, 1. The escape 0, 2 with
        // offsets 1, 0 skips column 3, which stays black, and 1, 0x30 puts blue in column 4.
        r.Raw({3, 0x12, 0, 2, 1, 0, 1, 0x30, 0, 1});
        cases.push_back({"rle4",
                         File(5, 1, 4, BI_RLE4, r, 16, 40, 4),
                         5,
                         1,
                         {kRed, kGreen, kRed, 0, kBlue},
                         false});
    }
    { // 16-bit 5-6-5 bit fields after a 40-byte header
        Bytes r;
        // The three masks sit between the header and the pixels, which is the 12 passed to File. A
        // full 5-bit or 6-bit field must widen to 255, or the pure colours would not match.
        r.U32(0xF800).U32(0x07E0).U32(0x001F);
        r.U16(0xF800).U16(0x07E0).U16(0x001F).U16(0xFFFF);
        cases.push_back({"rgb565",
                         File(4, 1, 16, BI_BITFIELDS, r, 12),
                         4,
                         1,
                         {kRed, kGreen, kBlue, kWhite},
                         false});
    }
    { // 16-bit default 5-5-5
        Bytes r;
        // Without masks, 16-bit pixels are 5-5-5: 0x7C00 is 31 << 10, full red, and 0x001F is full
        // blue.
        r.U16(0x7C00).U16(0x001F);
        cases.push_back({"rgb555", File(2, 1, 16, BI_RGB, r, 0), 2, 1, {kRed, kBlue}, false});
    }
    { // 32-bit bit fields in a V5 header, with alpha
        Bytes r;
        r.U32(0x80FF0000).U32(0xFF00FF00);
        std::vector<uint8_t> f = File(2, 1, 32, BI_BITFIELDS, r, 0, 124);
        const uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        // This header holds its masks itself, 40 bytes in, after the 14-byte file header. They are
        // written low byte first, so 0x00FF0000 becomes 0, 0, 255, 0 at offsets 54 to 57.
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) f[14 + 40 + 4 * i + k] = (uint8_t)(masks[i] >> (8 * k));
        cases.push_back({"v5alpha", f, 2, 1, {0x80FF0000, 0xFF00FF00}, true});
    }
    { // top-down 24-bit, 2 x 2 (rows padded to 8 bytes)
        Bytes r;
        // The height of -2 makes the first stored row the top one, so want follows file order.
        r.Raw({0, 0, 255, 0, 255, 0, 0, 0}).Raw({255, 0, 0, 255, 255, 255, 0, 0});
        cases.push_back({"topdown",
                         File(2, (uint32_t)-2, 24, BI_RGB, r, 0),
                         2,
                         2,
                         {kRed, kGreen, kBlue, kWhite},
                         false});
    }
    { // core header, 8 bits, RGB triples, 3 x 1
        Bytes f;
        // The file size field is left 0, so this case loads only if that field is not insisted on.
        // The pixel offset is 14 + 12 + 768 = 794.
        f.Raw({'B', 'M'}).U32(0).U32(0).U32(14 + 12 + 256 * 3);
        f.U32(12).U16(3).U16(1).U16(1).U16(8);
        // Entry i is blue i, green 0, red 255 - i, so index 7 gives red 248 and blue 7, which is
        // 0xF80007.
        for (int i = 0; i < 256; ++i) f.Raw({(unsigned)i, 0, (unsigned)(255 - i)});
        f.Raw({0, 255, 7, 0});
        cases.push_back({"core", f.v, 3, 1, {0xFF0000, 0x0000FF, 0xF80007}, false});
    }
    { // 4-bit uncompressed, 3 x 1, and a colour count below the depth's
        Bytes r = Table4();
        // The high nibble is the left pixel: 1, 2, 3, then a spare nibble and two bytes of row
        // padding.
        r.Raw({0x12, 0x30, 0, 0});
        cases.push_back(
            {"4bit", File(3, 1, 4, BI_RGB, r, 16, 40, 4), 3, 1, {kRed, kGreen, kBlue}, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Write((std::string(c.name) + ".bmp").c_str(), c.bytes);
        // A DIB section and an ordinary bitmap made from the same file must show the same picture.
        for (UINT flags : {(UINT)LR_CREATEDIBSECTION, 0u}) {
            HBITMAP hb = Load(path, flags);
            ASSERT_NE(hb, nullptr) << "flags " << flags;
            GdiImage img = Pixels(hb);
            ASSERT_EQ(img.width, c.w);
            ASSERT_EQ(img.height, c.h);
            for (size_t i = 0; i < c.want.size(); ++i)
                EXPECT_EQ(img.pixels[i], c.want[i] & 0xFFFFFF) << "pixel " << i;
            // Pixels drops alpha, so it is read from the section's own memory. The alpha case is
            // one row high, so bits[0] is the first pixel whichever way rows are stored.
            if (c.alpha && flags) {
                BITMAP bm{};
                GetObject(hb, sizeof bm, &bm);
                const auto* bits = static_cast<const uint32_t*>(bm.bmBits);
                EXPECT_EQ(bits[0] >> 24, c.want[0] >> 24) << "alpha kept";
            }
            DeleteObject(hb);
        }
    }
}

TEST_F(BmpTest, MalformedFilesAreRefused)
{
    Bytes px;
    px.Raw({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
    const std::vector<uint8_t> good = File(2, 2, 24, BI_RGB, px, 0);
    // Copies the good file and overwrites bytes from one offset on, without a bounds check, so a
    // patch must fit inside the file. Offsets count the 14-byte file header: 14 is the header
    // size, 18 the width, 22 the height, 26 planes, 28 bit count, 30 compression.
    auto patched = [&](size_t at, std::initializer_list<unsigned> b) {
        std::vector<uint8_t> f = good;
        size_t i = at;
        for (unsigned x : b) f[i++] = (uint8_t)x;
        return f;
    };
    Bytes rle = Table4();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one rule of a file. The most negative height, 0x80000000, has no positive
    // counterpart in 32 bits, and the pixel limit case asks for 16384 x 16384, or 2^28 pixels.
    // Bytes(rle) copies the table, so cases do not add to each other's data.
    const Case cases[] = {
        {"not BM", patched(0, {'M', 'B'})},
        {"header size 41", patched(14, {41})},
        {"header size 8", patched(14, {8})},
        {"width 0", patched(18, {0, 0, 0, 0})},
        {"height 0", patched(22, {0, 0, 0, 0})},
        {"huge", patched(18, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"most negative height", patched(22, {0, 0, 0, 0x80})},
        {"above the pixel limit", patched(18, {0, 0x40, 0, 0, 0, 0x40, 0, 0})},
        {"planes 2", patched(26, {2})},
        {"bit count 0", patched(28, {0})},
        {"bit count 7", patched(28, {7})},
        {"compression 4", patched(30, {4})},
        {"RLE8 on 24 bits", patched(30, {1})},
        {"pixel offset past the end", patched(10, {0xFF, 0xFF, 0, 0})},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"colour count above the depth", File(1, 1, 4, BI_RGB, Table4(), 16, 40, 17)},
        {"RLE8 top-down",
         File(1, (uint32_t)-1, 8, BI_RLE8, Bytes(rle).Raw({1, 1, 0, 1}), 16, 40, 4)},
        {"RLE run leaves the row", File(2, 1, 8, BI_RLE8, Bytes(rle).Raw({3, 1, 0, 1}), 16, 40, 4)},
        {"RLE delta leaves", File(2, 1, 8, BI_RLE8, Bytes(rle).Raw({0, 2, 9, 9, 0, 1}), 16, 40, 4)},
        {"RLE without its end", File(2, 1, 8, BI_RLE8, Bytes(rle).Raw({2, 1, 0, 0}), 16, 40, 4)},
        {"RLE absolute run cut", File(8, 1, 8, BI_RLE8, Bytes(rle).Raw({0, 8, 1, 2}), 16, 40, 4)},
        {"bit fields on 24 bits", patched(30, {3})},
        {"masks cut short", File(1, 1, 16, BI_BITFIELDS, Bytes().U32(0xF800), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Write("bad.bmp", c.bytes);
        // Cleared so that the code checked below comes from this load and not from an earlier
        // case.
        SetLastError(0);
        EXPECT_EQ(Load(path), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA);
    }
    // every truncation of a good file of each kind is refused
    Bytes r8 = Table4();
    r8.Raw({2, 1, 0, 0, 2, 2, 0, 1});
    for (const std::vector<uint8_t>& whole : {good, File(2, 2, 8, BI_RLE8, r8, 16, 40, 4)}) {
        // Shows the uncut file loads, so the refusals that follow are due to the cut alone.
        ASSERT_NE(Load(dir.Write("whole.bmp", whole)), nullptr);
        // Runs from an empty file up to one that lacks only its last byte.
        for (size_t n = 0; n < whole.size(); ++n) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + (std::ptrdiff_t)n);
            EXPECT_EQ(Load(dir.Write("cut.bmp", cut)), nullptr) << n << " bytes";
        }
    }
    EXPECT_EQ(Load(dir.path() + "missing.bmp"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST_F(BmpTest, BitmapResourcesAndPalettes)
{
    // an RT_BITMAP resource is a packed DIB: header, table, pixels
    std::vector<uint8_t> file =
        File(3, 1, 4, BI_RGB, Bytes(Table4()).Raw({0x12, 0x30, 0, 0}), 16, 40, 4);
    HINSTANCE host = AfxGetInstanceHandle();
    // Skips the 14-byte file header, which a resource does not carry.
    PlatformRegisterResource(host, RT_BITMAP, MAKEINTRESOURCE(32708), 0, file.data() + 14,
                             (DWORD)file.size() - 14);
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(32708));
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
    // The third pixel is index 3, blue, so the table was found as well as the pixels.
    EXPECT_EQ(Pixels(bmp).pixels[2], kBlue);
    // Must come before 32709 is registered below; here the resource does not exist, while there it
    // exists but its 20 bytes are less than the 40-byte header.
    EXPECT_FALSE(CBitmap().LoadBitmap(32709));
    PlatformRegisterResource(host, RT_BITMAP, MAKEINTRESOURCE(32709), 0, file.data() + 14, 20);
    EXPECT_EQ(LoadBitmap(host, MAKEINTRESOURCE(32709)), nullptr) << "a cut resource";
    PlatformUnregisterResource(host, RT_BITMAP, MAKEINTRESOURCE(32708), 0);
    PlatformUnregisterResource(host, RT_BITMAP, MAKEINTRESOURCE(32709), 0);

    HDC screen = GetDC(nullptr);
    HPALETTE half = CreateHalftonePalette(screen);
    ASSERT_NE(half, nullptr);
    // With no buffer the call returns the number of entries in the palette.
    EXPECT_EQ(GetPaletteEntries(half, 0, 0, nullptr), 256u);
    WORD count = 0;
    EXPECT_EQ(GetObject(half, sizeof count, &count), (int)sizeof count);
    EXPECT_EQ(count, 256);
    // LOGPALETTE already includes one entry, so three entries need room for two more.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[2] = PALETTEENTRY{1, 2, 3, 0};
    HPALETTE mine = CreatePalette(lp);
    PALETTEENTRY e{};
    // Five entries are asked for from index 2 of 3, but only one is left, so only e is written.
    EXPECT_EQ(GetPaletteEntries(mine, 2, 5, &e), 1u);
    EXPECT_EQ(e.peBlue, 3);
    lp->palVersion = 0x200;
    EXPECT_EQ(CreatePalette(lp), nullptr);
    HPALETTE def = SelectPalette(screen, mine, FALSE);
    EXPECT_NE(def, nullptr) << "the default palette";
    EXPECT_EQ(RealizePalette(screen), 0u) << "nothing to realise on a true-colour surface";
    // Selecting the default back returns mine and frees it from the context, so it can be deleted.
    EXPECT_EQ(SelectPalette(screen, def, FALSE), mine);
    EXPECT_TRUE(GdiFlush());
    DeleteObject(mine);
    DeleteObject(half);
    ReleaseDC(nullptr, screen);
}

} // namespace
