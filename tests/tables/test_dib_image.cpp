// BMP pictures: files written by PIL read by CDibImage and drawn by DrawBMP with the pixels PIL
// reads; hand-made files for the header checks, top-down rows, bit fields and refusals.
#include <cstdlib>
#include <fstream>

#include "TablesTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/BmpBytes.h"
#include "tests/platform/PilBmp.h"
#include "tests/platform/GdiCanvas.h"

using namespace v3dtest;

namespace {

// Stored row 0 is the bottom of the picture, so the tests below turn y round whenever they compare
// GetRowBits with a list that starts at the top row.
class DibImage : public ::testing::Test {
protected:
    // The byte at (x, channel) of stored row y.
    static int At(CDibImage& d, int y, int x, int channel)
    {
        // Channel 0 is blue, 1 green and 2 red. With 3 bytes a pixel, x = 1 and channel 2 read
        // byte 1 * 3 + 2 = 5 of the row.
        return static_cast<unsigned char*>(d.GetRowBits(y))[x * d.m_nBytesPerPixel + channel];
    }
    TempDir dir;
};

TEST_F(DibImage, FilesWrittenByPilLoadAndDrawWithThePixelsPilReads)
{
    V3D_REQUIRE_PIL();
    ASSERT_TRUE(WritePilBmps(dir));
    for (const char* mode : {"RGB", "RGBA", "P"})
        for (int w = 1; w <= 5; ++w) {
            // A 24-bit row of 1 to 5 pixels holds 3, 6, 9, 12 or 15 bytes and needs 1, 2, 3, 0 or
            // 1 bytes of padding, so these widths reach every alignment case.
            const PilBmp file = ReadPilBmp(dir, mode, w);
            const std::string base = file.path.substr(0, file.path.size() - 4);
            SCOPED_TRACE(base);
            const int tw = file.width, th = file.height;
            std::vector<COLORREF> want;
            // The reference colours keep red in bits 16 to 23, while a COLORREF keeps it in the
            // low byte: 0x112233 becomes 0x332211.
            for (uint32_t c : file.rgb)
                want.push_back(RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF));
            // Must stop the test on a mismatch, since the loops below index want by tw and th.
            ASSERT_EQ(want.size(), static_cast<size_t>(tw) * th);
            CDibImage d;
            if (std::string(mode) == "P") {
                EXPECT_FALSE(d.LoadBmp((base + ".bmp").c_str())) << "8-bit files are refused";
                EXPECT_EQ(d.m_pBits, nullptr);
                continue;
            }
            ASSERT_TRUE(d.LoadBmp((base + ".bmp").c_str()));
            const int bpp = std::string(mode) == "RGB" ? 3 : 4;
            EXPECT_EQ(d.m_nWidth, tw);
            EXPECT_EQ(d.m_nHeight, th);
            EXPECT_EQ(d.m_nBytesPerPixel, bpp);
            // Rows are rounded up to four bytes: 3 pixels of 3 bytes make 9 and give 12, while 4
            // pixels make 12 and stay 12.
            EXPECT_EQ(d.m_nStride, (tw * bpp + 3) / 4 * 4);
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    COLORREF c = want[(size_t)(th - 1 - y) * tw + x]; // stored bottom-up
                    EXPECT_EQ(RGB(At(d, y, x, 2), At(d, y, x, 1), At(d, y, x, 0)), c)
                        << x << "," << y;
                }
            // Starting from -1 shows that both values were really written by the call.
            int gw = -1, gh = -1;
            GetBMPWH((base + ".bmp").c_str(), gw, gh);
            EXPECT_EQ(CSize(gw, gh), CSize(tw, th));
            GdiCanvas canvas(20, 20);
            DrawBMP((base + ".bmp").c_str(), CDC::FromHandle(canvas.dc), CRect(4, 5, 14, 15));
            GdiImage img;
            ASSERT_TRUE(PlatformGdiCapture(canvas.dc, &img));
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    EXPECT_EQ(img.At(5 + x, 6 + y), want[(size_t)y * tw + x]) << x << "," << y;
        }
}

TEST_F(DibImage, RowsSkipTheFilesPadding)
{
    // 3 x 2, 24-bit: 9 bytes a row and 3 of padding; the bottom row first
    Bytes px;
    // The 0xEE filler gives a wrong stride away: with rows taken as 9 bytes, the second would
    // begin with 0xEE instead of 11.
    px.Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE});
    px.Raw({11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE});
    CDibImage d;
    ASSERT_TRUE(d.LoadBmp(dir.Write("pad.bmp", File(3, 2, 24, 0, px, 0)).c_str()));
    EXPECT_EQ(d.m_nStride, 12);
    const unsigned char* row0 = static_cast<unsigned char*>(d.GetRowBits(0));
    const unsigned char* row1 = static_cast<unsigned char*>(d.GetRowBits(1));
    EXPECT_EQ(std::vector<int>(row0, row0 + 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(row1[0], 11);
    EXPECT_EQ(row1[8], 19);
}

TEST_F(DibImage, HeadersAndKindsOfFile)
{
    Bytes one32;
    one32.Raw({10, 20, 30, 40, 50, 60, 70, 80});
    Bytes masks; // bit-field masks of a V3 header, then the pixels
    // The three masks take 12 bytes, the number the bit-field case passes to File; pixels read
    // without skipping them would be mask bytes.
    masks.U32(0xFF0000).U32(0xFF00).U32(0xFF).Raw({10, 20, 30, 40, 50, 60, 70, 80});
    Bytes two24;
    two24.Raw({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    Bytes eight;
    eight.Raw({0, 0, 0, 0}).Raw({0, 0, 0, 0});
    // For a refused file, a nonzero w means the size fields are still expected to be filled in. In
    // the overflow case a row is 0x40000000 * 4 = 2^32 bytes, which wraps to 0 in 32 bits.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool loads;
        int w, h, bpp;
    } cases[] = {
        {"plain 32-bit", File(2, 1, 32, 0, one32, 0), true, 2, 1, 4},
        {"bit fields load as plain", File(2, 1, 32, 3, masks, 12), true, 2, 1, 4},
        {"a larger header: the pixel offset", File(2, 1, 32, 0, one32, 0, 124), true, 2, 1, 4},
        {"top-down rows", File(2, -2, 24, 0, two24, 0), true, 2, 2, 3},
        {"8-bit", File(2, 2, 8, 0, eight, 0), false, 0, 0, 0},
        {"RLE", File(2, 2, 8, 1, eight, 0), false, 0, 0, 0},
        {"negative width", File(-2, 1, 32, 0, one32, 0), false, 0, 0, 0},
        {"zero height", File(2, 0, 32, 0, one32, 0), false, 0, 0, 0},
        {"zero width", File(0, 1, 32, 0, one32, 0), false, 0, 0, 0},
        {"stride x height beyond 32 bits", File(0x40000000, 0x40000000, 32, 0, one32, 0), false, 0,
         0, 0},
        {"beyond the pixel limit", File(20000, -20000, 24, 0, one32, 0), false, 0, 0, 0},
        {"rows missing", File(2, 3, 32, 0, one32, 0), false, 2, 3, 4},
    };
    for (const Case& c : cases) {
        CDibImage d;
        EXPECT_EQ(d.LoadBmp(dir.Write("case.bmp", c.file).c_str()), c.loads) << c.name;
        // Only the file with missing rows is refused yet has a w: it needs 2 * 3 * 4 = 24 bytes of
        // pixels and holds 8, and its size stays readable after the failure.
        if (c.loads || c.w) {
            EXPECT_EQ(d.m_nWidth, c.w) << c.name;
            EXPECT_EQ(d.m_nHeight, c.h) << c.name << ": the height is positive";
            EXPECT_EQ(d.m_nBytesPerPixel, c.bpp) << c.name;
        } else {
            EXPECT_EQ(d.m_pBits, nullptr) << c.name << ": nothing was made";
        }
    }
    // the top-down file is stored bottom-up: its last stored row is the file's first
    CDibImage d;
    ASSERT_TRUE(d.LoadBmp(dir.Write("top.bmp", File(2, -2, 24, 0, two24, 0)).c_str()));
    EXPECT_EQ(At(d, 1, 0, 0), 1) << "the file's first row is the picture's top";
    EXPECT_EQ(At(d, 0, 0, 0), 7);
    // Pixel 1, channel 2 is byte 5 of the file's second row, 7 to 12, hence 12.
    EXPECT_EQ(At(d, 0, 1, 2), 12);
}

TEST_F(DibImage, MissingFilesAndOtherRefusals)
{
    CDibImage d;
    EXPECT_FALSE(d.LoadBmp(nullptr));
    EXPECT_FALSE(d.LoadBmp((dir.path() + "none.bmp").c_str()));
    EXPECT_FALSE(d.LoadBmp(dir.Write("short.bmp", std::vector<uint8_t>{'B', 'M', 0, 0}).c_str()));
    // Sixty bytes are enough for the 14-byte file header and the 40-byte info header, so the
    // missing BM signature is what sets this file apart from the short one.
    std::vector<uint8_t> notBmp(60, 0);
    EXPECT_FALSE(d.LoadBmp(dir.Write("zero.bmp", notBmp).c_str()));
    // Nonzero starting values prove that a failed read sets both to zero.
    int w = 5, h = 5;
    GetBMPWH((dir.path() + "none.bmp").c_str(), w, h);
    EXPECT_EQ(CSize(w, h), CSize(0, 0));
    GdiCanvas canvas(8, 8);
    DrawBMP((dir.path() + "none.bmp").c_str(), CDC::FromHandle(canvas.dc), CRect(0, 0, 8, 8));
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCapture(canvas.dc, &img));
    EXPECT_EQ(img.At(3, 3), 0xFFFFFFu) << "nothing drawn";
    // The object that refused four files must still be usable: 3 pixels of 3 bytes are 9, rounded
    // up to a stride of 12.
    ASSERT_TRUE(d.Create(3, 2, 3));
    EXPECT_EQ(d.m_nStride, 12);
    d.Free();
    EXPECT_EQ(d.m_hBitmap, nullptr);
    EXPECT_EQ(d.m_nWidth, 0);
}

// The pair 3 and 12 tells the two orders apart, because as text "12" would sort before "3".
TEST_F(DibImage, BitmapComboComparesIdsAsNumbers)
{
    CBitmapComBox box;
    COMPAREITEMSTRUCT cis{};
    struct Case {
        int a, b, r;
    } cases[] = {{3, 12, -1}, {12, 3, 1}, {7, 7, 0}, {-1, 2, -1}};
    for (const Case& c : cases) {
        // The cast through UINT leaves the upper half of a 64-bit item value zero, so -1 arrives
        // as 0xFFFFFFFF. It is still expected to sort below 2, which holds only if the ids are
        // compared as signed 32-bit numbers.
        cis.itemData1 = (ULONG_PTR)(UINT)c.a;
        cis.itemData2 = (ULONG_PTR)(UINT)c.b;
        EXPECT_EQ(box.CompareItem(&cis), c.r) << c.a << " " << c.b;
    }
}

} // namespace
