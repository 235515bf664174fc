#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Vantrel3DBIM.h"

namespace {

// One row: a data line, a format of up to three items and what each destination receives.
struct ScanCase {
    const char* text;
    const char* format;
    int result;
    const char* expect; // the stored values joined by '|', as the test prints them
};

// Destinations of every kind; the format decides which ones are used.
std::string ScanAndPrint(const char* text, const char* format, int& result)
{
    char s1[SCANNER_FIELD_SIZE] = "?", s2[SCANNER_FIELD_SIZE] = "?";
    int d = -99;
    int32_t l = -99;
    float f = -99;
    double g = -99;
    std::string out;
    char buf[64];
    // Map the letters of the format to the argument list in the order they appear.
    if (std::strcmp(format, "%d,%f,%s") == 0) {
        result = vsscanf(text, format, &d, &f, s1);
        std::snprintf(buf, sizeof buf, "%d|%g|", d, f);
        out = buf + std::string(s1);
    } else if (std::strcmp(format, "%d,%d,%g") == 0) {
        int d2 = -99;
        result = vsscanf(text, format, &d, &d2, &g);
        std::snprintf(buf, sizeof buf, "%d|%d|%g", d, d2, g);
        out = buf;
    } else if (std::strcmp(format, "%d,%d") == 0 || std::strcmp(format, "%d,%d\n") == 0) {
        int d2 = -99;
        result = vsscanf(text, format, &d, &d2);
        std::snprintf(buf, sizeof buf, "%d|%d", d, d2);
        out = buf;
    } else if (std::strcmp(format, "%*,%s") == 0) {
        result = vsscanf(text, format, s1);
        out = s1;
    } else if (std::strcmp(format, "%s,%s") == 0) {
        result = vsscanf(text, format, s1, s2);
        out = std::string(s1) + "|" + s2;
    } else if (std::strcmp(format, "%s") == 0) {
        result = vsscanf(text, format, s1);
        out = s1;
    } else if (std::strcmp(format, "%lf,%ld,%l") == 0) {
        result = vsscanf(text, format, &f, &d, &l);
        std::snprintf(buf, sizeof buf, "%g|%d|%d", f, d, static_cast<int>(l));
        out = buf;
    } else if (std::strcmp(format, "%s%d,,%g") == 0) {
        result = vsscanf(text, format, &d, &g);
        std::snprintf(buf, sizeof buf, "%d|%g", d, g);
        out = buf;
    } else {
        ADD_FAILURE() << "no argument list for " << format;
    }
    return out;
}

TEST(FieldScanner, FormatLettersOnDataLines)
{
    const ScanCase cases[] = {
        {"12, 3.5,abc", "%d,%f,%s", 3, "12|3.5|abc"},
        {"12\n", "%d,%d,%g", 1, "12|0|0"},
        {"  7\t8", "%d,%d", 2, "7|8"},
        {"a,b", "%*,%s", 1, "b"},
        {"", "%s", 0, ""},
        {"\n", "%s", 0, ""},
        // A blank before a comma makes an empty field, which counts.
        {"1 , 2", "%s,%s", 2, "1|"},
        {"1,,2", "%d,%d,%g", 3, "1|0|2"},
        // The last letter decides: %lf is a float, %ld an int, %l a 32-bit long.
        {"2.5,-7,123456", "%lf,%ld,%l", 3, "2.5|-7|123456"},
        // "%s%d" is one int conversion; an item with no letter takes no argument.
        {"41,x,0.25", "%s%d,,%g", 2, "41|0"},
        // The text ends at a line feed; the format ends at one too.
        {"5\n6", "%d,%d\n", 1, "5|0"},
        {"3.25e2,-1,x", "%d,%d,%g", 3, "3|-1|0"},
        // Blanks and tabs mixed: the blank before the comma ends "200", so the comma then
        // starts an empty field.
        {"  100.5\t 200 ,HRB400", "%d,%f,%s", 3, "100|200|"},
        {"  100.5\t 200,HRB400", "%d,%f,%s", 3, "100|200|HRB400"},
    };
    for (const ScanCase& c : cases) {
        int result = -1;
        const std::string got = ScanAndPrint(c.text, c.format, result);
        EXPECT_EQ(result, c.result) << "text '" << c.text << "' format " << c.format;
        EXPECT_EQ(got, c.expect) << "text '" << c.text << "' format " << c.format;
    }
}

TEST(FieldScanner, NullTextStoresMissingValues)
{
    char s[SCANNER_FIELD_SIZE] = "junk";
    int d = 5;
    double g = 5;
    EXPECT_EQ(vsscanf(static_cast<const char*>(nullptr), "%s,%d,%g", s, &d, &g), 0);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(d, 0);
    EXPECT_EQ(g, 0.0);
}

TEST(FieldScanner, LongFieldIsCutAndFullyConsumed)
{
    std::string text(1500, 'x');
    text += ",42";
    std::string dest(2000, '#');
    int d = 0;
    EXPECT_EQ(vsscanf(text.c_str(), "%s,%d", &dest[0], &d), 2);
    EXPECT_EQ(std::strlen(dest.c_str()), static_cast<size_t>(SCANNER_FIELD_SIZE - 1));
    // Nothing beyond the terminator was written.
    EXPECT_EQ(dest[SCANNER_FIELD_SIZE], '#');
    EXPECT_EQ(d, 42);
}

TEST(FieldScanner, StringObjectForm)
{
    CString line("3,4.5,名称");
    int d = 0;
    double g = 0;
    char s[SCANNER_FIELD_SIZE];
    EXPECT_EQ(vsscanf(line, "%d,%g,%s", &d, &g, s), 3);
    EXPECT_EQ(d, 3);
    EXPECT_DOUBLE_EQ(g, 4.5);
    EXPECT_STREQ(s, "名称");
}

TEST(FieldScanner, CoexistsWithTheCLibraryScanner)
{
    // A va_list call still reaches the C library's vsscanf.
    auto c_scan = [](const char* text, const char* format, ...) {
        va_list ap;
        va_start(ap, format);
        const int n = vsscanf(text, format, ap);
        va_end(ap);
        return n;
    };
    int a = 0, b = 0;
    EXPECT_EQ(c_scan("10 20", "%d %d", &a, &b), 2);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    // The same text through the library's scanner: a blank separates fields there too.
    a = b = 0;
    EXPECT_EQ(vsscanf("10 20", "%d,%d", &a, &b), 2);
    EXPECT_EQ(b, 20);
}

TEST(FieldScanner, NextFieldFromTheSharedPosition)
{
    char s[SCANNER_FIELD_SIZE];
    sscanf_next_begin();
    EXPECT_EQ(sscanf_next("1~3,5", "%s", s), 1);
    EXPECT_STREQ(s, "1~3");
    EXPECT_EQ(sscanf_next("1~3,5", "%s", s), 1);
    EXPECT_STREQ(s, "5");
    EXPECT_EQ(sscanf_next("1~3,5", "%s", s), 0);
    EXPECT_STREQ(s, "\n");
    // The end stays the end until the position is restarted.
    int d = 7;
    EXPECT_EQ(sscanf_next("9", "%d", &d), 0);
    EXPECT_EQ(d, 0);
    sscanf_next_begin();
    EXPECT_EQ(sscanf_next("9, 8", "%d", &d), 1);
    EXPECT_EQ(d, 9);
    EXPECT_EQ(sscanf_next("9, 8", "%*", nullptr), 1); // dropped, still a field
    EXPECT_EQ(sscanf_next("9, 8", "%d", &d), 0);
    // Null text and a format without an item answer 0.
    sscanf_next_begin();
    EXPECT_EQ(sscanf_next(nullptr, "%d", &d), 0);
    EXPECT_EQ(sscanf_next("1", ",%d", &d), 0);
    // A position beyond the end of a shorter text is the end, never a read past it.
    sscanf_next_begin();
    EXPECT_EQ(sscanf_next("abcdefgh,1", "%s", s), 1);
    EXPECT_EQ(sscanf_next("ab", "%s", s), 0);
    EXPECT_STREQ(s, "\n");
}

} // namespace
