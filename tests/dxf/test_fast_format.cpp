// The writers' fixed-notation formatter and formatted output against the C library's printf,
// and the line reader and stream position over the stream's own buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "dxf/model/GroupCode.h"
#include "tests/common/TempDir.h"
#include "tests/common/MemStream.h"

namespace {

using v3dtest::CaptureWrites;

// The reference: the C library's printf with a format from the tables below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string Printf(const char* fmt, double v)
{
    // The longest text the tables produce is the lowest double with 17 decimals: a sign, 309
    // digits, a point and 17 decimals make 328 characters, so 512 bytes hold it without
    // truncation.
    char buf[512];
    snprintf(buf, sizeof buf, fmt, v);
    return buf;
}
#pragma GCC diagnostic pop

// Formats through DxfFormatFixed and checks in passing that the returned count equals the length
// of the text. That holds only while the text fits, because a truncated result still returns the
// full length.
std::string Fixed(double v, int precision)
{
    char buf[512];
    const int n = DxfFormatFixed(buf, sizeof buf, v, precision);
    EXPECT_EQ(n, static_cast<int>(strlen(buf)));
    return buf;
}

// The ASSERT leaves this helper, not the test that called it, so the loops go on to the next value
// after a mismatch.
void ExpectLikePrintf(double v, int precision)
{
    char fmt[16];
    // The doubled percent sign comes out as a single one: precision 6 builds the format "%.6f".
    snprintf(fmt, sizeof fmt, "%%.%df", precision);
    // Hexfloat shows the exact bits of a failing value, where a short decimal could stand for
    // several neighbouring doubles.
    ASSERT_EQ(Fixed(v, precision), Printf(fmt, v)) << "value " << std::hexfloat << v;
}

TEST(FastFormat, FixedMatchesPrintfOnEdgeValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.125, 0.375 and 2.5 are exact in binary, so they are true ties at two or zero decimals and
    // go to the even digit: 0.12, 0.38 and 2. 2.675 is stored slightly below its decimal form and
    // gives 2.67. Small negatives keep their sign when they round to zero: -0.001 at two decimals
    // is "-0.00".
    const double values[] = {
        0.0,
        -0.0,
        0.001,
        -0.001,
        0.004999,
        -0.004999,
        0.005,
        -0.005,
        0.015,
        0.025,
        0.125,
        0.375,
        -0.125,
        0.5,
        1.5,
        2.5,
        -2.5,
        2.675,
        1.005,
        999.995,
        9.995,
        99.9999995,
        0.0000005,
        0.0000015,
        -0.0000005,
        999999.9999995,
        123456.789,
        -98765.4321,
        static_cast<double>(0.1f),
        static_cast<double>(100.25f),
        static_cast<double>(-3.3f),
        static_cast<double>(16777216.0f),
        static_cast<double>(3.4028235e38f),
        1e15,
        1e16,
        1e17,
        123456789012345678.0,
        9007199254740993.0,
        1e22,
        1e23,
        -1e300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        inf,
        -inf,
        nan,
        -nan,
    };
    for (double v : values)
        for (int precision : {0, 1, 2, 3, 6, 10, 17}) ExpectLikePrintf(v, precision);
}

TEST(FastFormat, FixedMatchesPrintfOnRandomValues)
{
    // The fixed seed repeats the same values in each run, so a failure can be reproduced.
    std::mt19937_64 gen(20240612);
    std::uniform_real_distribution<double> coord(-1e7, 1e7);
    std::uniform_real_distribution<double> small(-2.0, 2.0);
    for (int i = 0; i < 3000; ++i) {
        // Any bit pattern (huge, tiny, subnormal, non-finite), coordinates as floats and as
        // doubles, and values near the rounding point of the last digit.
        const uint64_t bits = gen();
        // Copying the bytes turns the random bits into a double without a numeric conversion,
        // which would rarely yield NaNs, infinities or subnormals.
        double any;
        memcpy(&any, &bits, sizeof any);
        const double c = coord(gen);
        // Lands close to a tie at two decimals: c = 12.3441 rounds to 12.34 and becomes 12.345,
        // whose binary value lies a little to one side of the tie. The formatter has to see which
        // side.
        const double half = std::round(c * 100.0) / 100.0 + 0.005;
        for (double v : {any, c, static_cast<double>(static_cast<float>(c)), small(gen), half}) {
            ExpectLikePrintf(v, 2);
            ExpectLikePrintf(v, 6);
        }
    }
}

TEST(FastFormat, FixedTruncatesLikeSnprintf)
{
    // -1234.5678 needs the 8 characters of "-1234.57". Five bytes hold four of them and the
    // terminator, yet the return value is still the 8 of the full text.
    char buf[5] = "xxxx";
    EXPECT_EQ(DxfFormatFixed(buf, sizeof buf, -1234.5678, 2), 8);
    EXPECT_STREQ(buf, "-123");
    // With a size of zero nothing may be stored, so a null buffer is accepted and the call just
    // measures "1.000000".
    EXPECT_EQ(DxfFormatFixed(nullptr, 0, 1.0, 6), 8);
}

TEST(FastFormat, PrintfWritesWhatFprintfWrites)
{
    const std::string longText(5000, 'a');
    const char* gbk = "宋体";
    struct Case {
        const char* name;
        // Both callables take the stream as their argument, so the same case can run once into
        // each capture.
        std::function<int(FILE*)> fast, libc;
    };
// Expands to two lambdas separated by a comma, which fill the members fast and libc in that order.
// Format and arguments are written once, so the two sides cannot drift apart.
#define BOTH(...)                                                                                  \
    [&](FILE* fp) { return DxfPrintf(fp, __VA_ARGS__); },                                          \
        [&](FILE* fp) { return fprintf(fp, __VA_ARGS__); }
    // The smallest int and long are written as a subtraction because the minus sign is not part of
    // a literal: 2147483648 alone is already too large for a 32-bit int.
    const Case cases[] = {
        {"plain", BOTH("  0\nLINE\n")},
        {"percent", BOTH("100%%\n%d%%\n", 5)},
        {"ints", BOTH(" 62\n%d\n 70\n%d\n 71\n%d\n", 0, -2147483647 - 1, 2147483647)},
        {"long", BOTH("%ld|%ld\n", -9223372036854775807L - 1, 1234567890123L)},
        {"hex", BOTH("  5\n%X\n  5\n%X\n", 0xABCDEFu, 0u)},
        {"hex negative", BOTH("%X\n", -1)},
        {"text", BOTH("  8\n%s\n  1\n%s\n", "WALL", gbk)},
        {"empty text", BOTH("  8\n%s\n", "")},
        {"long text", BOTH("  1\n%s\n%s\n", longText.c_str(), longText.c_str())},
        {"fixed", BOTH(" 10\n%.2f\n 20\n%.6f\n 30\n%.6f\n", -0.001, 2.675, -0.0)},
        {"fixed wide", BOTH("%.40f|%.0f|%.6f\n", 1.0 / 3.0, 2.5, 1e300)},
        {"non-finite", BOTH("%.2f %.6f %.2f %.6f\n", HUGE_VAL, -HUGE_VAL, NAN, -NAN)},
        // Forms the fast path leaves to the library.
        {"library forms",
         BOTH("%03d|%5.2f|%g|%-4s|%x|%+d|%c\n", 7, 3.14159, 0.5, "ab", 255, 4, 'z')},
        {"precision text", BOTH("%.3s\n", "ABCDEF")},
    };
#undef BOTH
    for (const Case& c : cases) {
        int fastResult = 0, libcResult = 0;
        // The lambda stores the return value through its reference while the output is captured,
        // so fastResult is valid once CaptureWrites has run it.
        const std::string fast = CaptureWrites([&](FILE* fp) { fastResult = c.fast(fp); });
        const std::string libc = CaptureWrites([&](FILE* fp) { libcResult = c.libc(fp); });
        EXPECT_EQ(fast, libc) << c.name;
        EXPECT_EQ(fastResult, libcResult) << c.name;
    }
}

// A file stream over text with a buffer of the given size, so that lines cross the buffer's
// end at every place.
class SmallBufferFile {
public:
    SmallBufferFile(const std::string& text, size_t bufSize) : m_buf(bufSize)
    {
        // Without a directory m_fp stays null, which is why the tests check fp() before they read.
        if (m_dir.path().empty()) return;
        const std::string path = m_dir.Write("lines.dxf", text);
        // Read only, as the readers open their files.
        m_fp = fopen(path.c_str(), "r");
        // setvbuf has to come before the first read. The stream then works in m_buf's storage, so
        // the vector must not be resized while the file is open.
        if (m_fp) setvbuf(m_fp, m_buf.data(), _IOFBF, m_buf.size());
    }
    ~SmallBufferFile()
    {
        // Closing here, before the members are destroyed, keeps the buffer alive for as long as
        // the stream uses it.
        if (m_fp) fclose(m_fp);
    }
    // A copy would close the same FILE a second time and leave the stream on the other object's
    // buffer.
    SmallBufferFile(const SmallBufferFile&) = delete;
    SmallBufferFile& operator=(const SmallBufferFile&) = delete;
    FILE* fp() const { return m_fp; }

private:
    TempDir m_dir;
    std::vector<char> m_buf;
    FILE* m_fp = nullptr;
};

TEST(FastRead, LinesAndPositionsAcrossBufferEnds)
{
    const std::string text = std::string("  0\nLINE\n  8\r\n") + std::string(300, 'W') +
                             "\n 10\n1.5\n  0\r\nCIRCLE\n 40\n\n  0\nEOF";
    const std::vector<std::string> lines = {"  0", "LINE", "  8", std::string(300, 'W'),
                                            " 10", "1.5",  "  0", "CIRCLE",
                                            " 40", "",     "  0", "EOF"};
    // The text is 347 bytes long: the small buffers split its lines at many places, while 4096
    // holds the text whole.
    for (size_t bufSize : {size_t(1), size_t(2), size_t(5), size_t(16), size_t(4096)}) {
        SCOPED_TRACE(bufSize);
        ASSERT_NE(SmallBufferFile(text, bufSize).fp(), nullptr);
        {
            // Every line whole, and the position after it where ftell has it.
            SmallBufferFile f(text, bufSize);
            DxfLine line;
            for (const std::string& want : lines) {
                ASSERT_TRUE(line.Read(f.fp()));
                EXPECT_EQ(std::string(line.c_str(), line.size()), want);
                EXPECT_EQ(DxfTell(f.fp()), ftell(f.fp()));
            }
            // The final "EOF" has no line end and still counted as a line. The read after it fails
            // and leaves the text empty rather than stale.
            EXPECT_FALSE(line.Read(f.fp()));
            EXPECT_STREQ(line.c_str(), "");
            // Back to every line start, then that line again.
            const long starts[] = {0, 4, 9, 14, 315};
            // The offsets count the line ends: 14 is 9 plus the five bytes of "  8" with CR LF,
            // and 315 is 14 plus 300 letters and a line feed.
            for (long pos : starts) {
                ASSERT_EQ(DxfSeek(f.fp(), pos), 0);
                EXPECT_EQ(ftell(f.fp()), pos);
                // The failed read above reached the end of the file, so DxfSeek has to clear that
                // state as fseek does.
                EXPECT_FALSE(feof(f.fp()));
                ASSERT_TRUE(line.Read(f.fp()));
            }
            EXPECT_EQ(std::string(line.c_str()), " 10");
        }
        {
            // A record's pairs stop at the next "  0" line and leave the stream before it.
            SmallBufferFile f(text, bufSize);
            DxfPairReader in(f.fp());
            ASSERT_TRUE(in.Open("LINE"));
            std::vector<std::string> codes;
            while (in.Next()) codes.push_back(in.code.c_str());
            EXPECT_EQ(codes, (std::vector<std::string>{"  8", " 10"}));
            // Works without a seek because the failed Next left the stream in front of the "  0"
            // line.
            ASSERT_TRUE(in.Open("CIRCLE"));
            ASSERT_TRUE(in.Next());
            // An empty line after " 40" is a value of its own, not the end of the record.
            EXPECT_STREQ(in.value.c_str(), "");
            EXPECT_FALSE(in.Next());
            ASSERT_TRUE(in.Open("EOF"));
            EXPECT_FALSE(in.Next());
        }
    }
}

// The value of a line as a float is what atof gives, whatever the line holds.
TEST(FastRead, FloatValuesAsAtofGivesThem)
{
    // The cases sit around limits: 15 and 16 digits, 9007199254740993 (2^53 + 1, not exact as a
    // double) and 16777217 (2^24 + 1, not exact as a float). The 39-digit number lies halfway
    // between the largest float and 2^128 and rounds to infinity.
    std::vector<std::string> texts = {
        "0",
        "-0",
        "+0",
        "-0.000000",
        "1",
        "-1",
        "1.5",
        "+.5",
        "-.5",
        "5.",
        ".",
        "",
        "-",
        "+",
        "100.250000",
        "0.1",
        "0.30000001192092896",
        "123456789012345",
        "1234567890123456",
        "9007199254740993",
        "0.000000000000000000001",
        "0.0000000000000000000000001",
        "3.4028235e38",
        "1e40",
        "1.5E-3",
        "1.5e",
        "0x1p3",
        "inf",
        "-nan",
        " 2.5",
        "\t-2.5",
        "2.5 ",
        "2.5abc",
        "1..2",
        "1_000",
        "16777217",
        "16777217.0",
        "0.3333333333333333",
        "340282356779733661637539395458142568448",
        "99999999999999.99",
        "-98765.432100",
        // Decimals that are all zeros.
        "10.000000",
        "-0.000",
        ".000",
        "12.000e3",
        "7.000x",
        "7.000 5",
        "999999999999999.0",
        "99999999999999.0",
        "1000000000000000.0",
        "1.0000000000000000",
        "0.0000000000000000000",
        "0.00000000000000000000",
        "00000.000",
        "-.0",
    };
    std::mt19937_64 gen(77);
    for (int i = 0; i < 3000; ++i) {
        char buf[64];
        const int decimals = static_cast<int>(gen() % 9);
        // The shift leaves 53 bits, which a double holds exactly. Scaling by up to 2^-63 then
        // spreads the magnitudes from below one to about 9e15.
        const double v =
            std::ldexp(static_cast<double>(gen() >> 11), -static_cast<int>(gen() % 64)) *
            ((gen() & 1) ? -1.0 : 1.0);
        snprintf(buf, sizeof buf, "%.*f", decimals, v);
        texts.push_back(buf);
    }
    // One text per line, in order, so the n-th read below belongs to the n-th text. An empty text
    // becomes an empty line.
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    SmallBufferFile f(all, 4096);
    ASSERT_NE(f.fp(), nullptr);
    DxfLine line;
    for (const std::string& t : texts) {
        ASSERT_TRUE(line.Read(f.fp()));
        // The reference rounds twice, first to double and then to float. ToFloat has to match that
        // result, which can differ in the last bit from a direct conversion to float.
        const float want = static_cast<float>(atof(t.c_str()));
        const float got = line.ToFloat();
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << t;
        } else {
            // Comparing bytes tells -0 from 0, which == would treat as equal. NaNs are handled
            // apart because their bits may differ.
            EXPECT_EQ(memcmp(&got, &want, sizeof got), 0) << t << ": " << got << " " << want;
        }
    }
}

// The value of a line as an integer is what atoi gives.
TEST(FastRead, IntegerValuesAsAtoiGivesThem)
{
    // Parsing stops at the first character that does not fit: "12abc" gives 12, "-1.9" gives -1,
    // and "+-3" gives 0 since one sign is accepted. The padded "0000000000012" is still 12, so the
    // number of digits says nothing about the size of the value.
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "+7",
        "62",
        "  62",
        "\t5",
        "-",
        "+",
        "",
        "abc",
        "12abc",
        "1.9",
        "-1.9",
        "999999999",
        "-999999999",
        "1000000000",
        "2147483647",
        "-2147483648",
        "2147483648",
        "99999999999",
        "0000000000012",
        "-0000000000012",
        "256 ",
        "+-3",
        "--3",
    };
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    SmallBufferFile f(all, 4096);
    ASSERT_NE(f.fp(), nullptr);
    DxfLine line;
    for (const std::string& t : texts) {
        ASSERT_TRUE(line.Read(f.fp()));
        EXPECT_EQ(line.ToInt(), atoi(t.c_str())) << t;
    }
}

TEST(FastRead, PushedBackCharacterIsReadFirst)
{
    SmallBufferFile f(" 10\n2.5\n", 4096);
    DxfLine line;
    ASSERT_TRUE(line.Read(f.fp()));
    // The file has a line feed before "2.5", so the pushed-back 'X' cannot be had by stepping back
    // one byte. A reader that works on the stream's buffer must still deliver it first.
    ASSERT_EQ(ungetc('X', f.fp()), 'X');
    ASSERT_TRUE(line.Read(f.fp()));
    EXPECT_STREQ(line.c_str(), "X2.5");
}

} // namespace
