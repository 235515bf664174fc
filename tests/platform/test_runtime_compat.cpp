/*
 * Checks that the platform layer's runtime and file calls behave as Windows callers expect on a
 * host with '/' paths. Each test stands alone: those that need files build them in a TempDir, call
 * the function, then compare the result, the files left on disk and, for several failures, the
 * code in errno or GetLastError. Those codes are read straight after the failing call, since a
 * later call may replace them. Double-byte GBK text runs through the path, search and string
 * tests, because its second byte can look like a separator or a letter. The random seed and the
 * time source are shared state, so the tests seed before drawing and put the old clock back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TempDir.h"

// A GBK character whose trail byte is '\' (0x5C), and one whose trail byte is 'a'.
#define GBK_BACKSLASH "\xD8\x5C"
// A function that changes case byte by byte would turn the trail byte 0x61 into 0x41 and so make
// another character of it.
#define GBK_LOWER_A "\x81\x61"

TEST(RuntimeCompat, SplitPathOnWindowsAndLinuxPaths)
{
    // One path with the four parts expected from it. Nothing is lost in a split: drive, dir, fname
    // and ext joined in that order give the path again.
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // A drive is a letter and a colon, so "1:not/a/drive" keeps "1:" in its folder part. The
    // extension starts at the last dot behind the last separator: "x.tar.gz" gives "x.tar" and
    // ".gz", while the dot in "/a.b/noext" stays with the folder. Both separators count, even
    // mixed in one path.
    const Case cases[] = {
        {"c:\\w\\a.txt", "c:", "\\w\\", "a", ".txt"},
        {"C:/data/sub/x.dxf", "C:", "/data/sub/", "x", ".dxf"},
        {"C:name.ext", "C:", "", "name", ".ext"},
        {"\\\\server\\share\\f", "", "\\\\server\\share\\", "f", ""},
        {"/home/u/x.tar.gz", "", "/home/u/", "x.tar", ".gz"},
        {"relative/dir/", "", "relative/dir/", "", ""},
        {"noext", "", "", "noext", ""},
        {"/a.b/noext", "", "/a.b/", "noext", ""},
        {"dir/.profile", "", "dir/", "", ".profile"},
        {"mixed\\seps/last.", "", "mixed\\seps/", "last", "."},
        {"", "", "", "", ""},
        // The '\' inside a double-byte character separates nothing.
        {"d/" GBK_BACKSLASH "x.txt", "", "d/", GBK_BACKSLASH "x", ".txt"},
        {"1:not/a/drive", "", "1:not/a/", "drive", ""},
    };
    for (const Case& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        // With the buffer full of 'x', a path without a drive passes only if the call itself
        // writes the terminator.
        memset(drive, 'x', sizeof drive);
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
        // Null outputs are skipped.
        _splitpath(c.path, nullptr, nullptr, fname, nullptr);
        EXPECT_STREQ(fname, c.fname) << c.path;
    }

    // Overlong parts are cut to their buffers, never overrun.
    std::string longName(400, 'n');
    char fname[_MAX_FNAME];
    char ext[_MAX_EXT];
    // Of the 400 characters, _MAX_FNAME - 1 are kept and the last byte holds the terminator. The
    // extension must still be found behind the part that was cut.
    _splitpath((longName + ".e").c_str(), nullptr, nullptr, fname, ext);
    EXPECT_EQ(strlen(fname), size_t(_MAX_FNAME - 1));
    EXPECT_STREQ(ext, ".e");
}

TEST(RuntimeCompat, MakePathJoinsParts)
{
    struct Case {
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
        const char* path;
    };
    // Missing punctuation is filled in: "C" gets its colon, "DXF" its dot and "/tmp/work" a '/'. A
    // null or empty part adds nothing, not even punctuation. In the last row the folder ends in
    // byte 0x5C, but that is the trail byte of a character and no separator, so a '/' is still
    // added.
    const Case cases[] = {
        {"C:", "\\W\\", "A", "DXF", "C:\\W\\A.DXF"},
        {"C", "\\W\\", "A", ".DXF", "C:\\W\\A.DXF"},
        {"", "/tmp/work", "a", "txt", "/tmp/work/a.txt"},
        {nullptr, "/tmp/", "a", nullptr, "/tmp/a"},
        {nullptr, nullptr, "a", "", "a"},
        {nullptr, "d" GBK_BACKSLASH, "n", "e", "d" GBK_BACKSLASH "/n.e"},
    };
    for (const Case& c : cases) {
        char path[_MAX_PATH];
        _makepath(path, c.drive, c.dir, c.fname, c.ext);
        EXPECT_STREQ(path, c.path);
    }
    // Split and join give the path back.
    for (const char* p : {"c:\\w\\a.txt", "/home/u/x.tar.gz", "rel/name"}) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT], path[_MAX_PATH];
        // The split leaves the colon, the closing separator and the dot on their parts, so the
        // join has nothing to add and the text comes back unchanged.
        _splitpath(p, drive, dir, fname, ext);
        _makepath(path, drive, dir, fname, ext);
        EXPECT_STREQ(path, p);
    }
}

namespace {
// Returns the matches in the order the search delivers them. No match gives an empty list and must
// leave ENOENT in errno. When attribs is given, one value is appended per name, so with a vector
// that starts empty, index i means the same entry in both.
std::vector<std::string> FindAll(const std::string& spec, std::vector<unsigned>* attribs = nullptr)
{
    std::vector<std::string> names;
    _finddata_t fd;
    intptr_t h = _findfirst(spec.c_str(), &fd);
    if (h == -1) {
        EXPECT_EQ(errno, ENOENT) << spec;
        return names;
    }
    // _findfirst has already filled fd with the first match, so it is stored before _findnext
    // overwrites it.
    do {
        names.push_back(fd.name);
        if (attribs) attribs->push_back(fd.attrib);
    } while (_findnext(h, &fd) == 0);
    EXPECT_EQ(_findclose(h), 0);
    return names;
}
} // namespace

TEST(RuntimeCompat, FindFirstMatchesWildcardsWithoutCase)
{
    TempDir tmp;
    for (const char* n : {"a.txt", "B.TXT", "ab1.txt", "c.dat", "noext", "x.txt.bak",
                          "\xB1\xED"
                          "1.dxf"})
        tmp.Write(n, "12345");
    ASSERT_EQ(mkdir(tmp.File("sub").c_str(), 0777), 0);

    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        // The vectors are compared in order as well: names are expected sorted without regard to
        // case, so "B.TXT" follows "ab1.txt", where plain byte order would put it first.
        V names;
    };
    // The dot in a pattern can also stand for the end of a name that has none: "noext.*" finds
    // "noext", "*." finds the names without extension along with "." and "..", and "*.*" finds
    // everything. "x.txt.bak" fits "*.TXT*" but not "*.txt", because the pattern has to cover the
    // whole name.
    const Case cases[] = {
        {"*.txt", V{"a.txt", "ab1.txt", "B.TXT"}},
        {"?.txt", V{"a.txt", "B.TXT"}},
        {"A*", V{"a.txt", "ab1.txt"}},
        {"*.TXT*", V{"a.txt", "ab1.txt", "B.TXT", "x.txt.bak"}},
        {"noext.*", V{"noext"}},
        {"*.", V{".", "..", "noext", "sub"}},
        {"*.*", V{".", "..", "a.txt", "ab1.txt", "B.TXT", "c.dat", "noext", "sub", "x.txt.bak",
                  "\xB1\xED"
                  "1.dxf"}},
        {"?1.dxf", V{"\xB1\xED"
                     "1.dxf"}}, // '?' takes a double-byte character whole
        {"\xB1\xED*", V{"\xB1\xED"
                        "1.dxf"}},
        {"c.dat", V{"c.dat"}},
        {"C.DAT", V{"c.dat"}},
        {"z*", V{}},
        {"s?b", V{"sub"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindAll(tmp.path() + c.pattern), c.names) << c.pattern;

    // Windows separators in the folder part; attributes and sizes.
    std::string winSpec = tmp.path() + "*";
    for (char& ch : winSpec)
        if (ch == '/') ch = '\\';
    std::vector<unsigned> attribs;
    V all = FindAll(winSpec, &attribs);
    // Seven files, the folder "sub", "." and ".." make ten.
    ASSERT_EQ(all.size(), 10u);
    for (size_t i = 0; i < all.size(); ++i) {
        bool folder = all[i] == "." || all[i] == ".." || all[i] == "sub";
        EXPECT_EQ((attribs[i] & _A_SUBDIR) != 0, folder) << all[i];
    }
    _finddata_t fd;
    intptr_t h = _findfirst((tmp.path() + "c.dat").c_str(), &fd);
    ASSERT_NE(h, -1);
    EXPECT_EQ(fd.size, 5u);
    EXPECT_GT(fd.time_write, 0);
    // A pattern without wildcards has a single match, so the next step already reports the end.
    EXPECT_EQ(_findnext(h, &fd), -1);
    _findclose(h);
    EXPECT_EQ(_findclose(h), -1); // a closed handle is no longer valid
    EXPECT_EQ(_findfirst((tmp.path() + "missing/*").c_str(), &fd), -1);
}

// POSIX rename silently replaces an existing target, while Windows callers rely on the refusal to
// keep the old file.
TEST(RuntimeCompat, RenameRefusesAnExistingTarget)
{
    TempDir tmp;
    tmp.Write("from.txt", "from");
    tmp.Write("to.txt", "to");
    const std::string from = tmp.File("from.txt"), to = tmp.File("to.txt");

    EXPECT_EQ(v3d_rename(from.c_str(), to.c_str()), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // The two calls report failure differently: v3d_rename gives -1, MoveFile gives 0. Both must
    // leave the two files as they were.
    EXPECT_EQ(MoveFile(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(tmp.Read("from.txt"), "from");
    EXPECT_EQ(tmp.Read("to.txt"), "to");

    // Onto a new name (given with Windows separators) it moves.
    std::string fresh = tmp.File("fresh.txt");
    for (char& ch : fresh)
        if (ch == '/') ch = '\\';
    EXPECT_EQ(v3d_rename(from.c_str(), fresh.c_str()), 0);
    EXPECT_EQ(tmp.Read("fresh.txt"), "from");
    EXPECT_EQ(tmp.Read("from.txt"), "<missing>");

    // Replacing needs MOVEFILE_REPLACE_EXISTING.
    EXPECT_NE(MoveFileEx(tmp.File("fresh.txt").c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING), 0);
    EXPECT_EQ(tmp.Read("to.txt"), "from");

    // CFile::Rename throws for an existing target.
    tmp.Write("other.txt", "other");
    bool thrown = false;
    try {
        CFile::Rename(tmp.File("other.txt").c_str(), to.c_str());
    } catch (CFileException* e) {
        // MFC exceptions are thrown as pointers, and the catcher has to release them with Delete.
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(tmp.Read("to.txt"), "from");
}

TEST(RuntimeCompat, CopyDeleteAndAttributes)
{
    TempDir tmp;
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a". This way a copy that treats the content as text is noticed.
    tmp.Write("src.bin", std::string("a\0b", 3));
    tmp.Write("dst.bin", "old");
    const std::string src = tmp.File("src.bin"), dst = tmp.File("dst.bin");

    // The third argument TRUE forbids overwriting, so the old content has to survive; FALSE below
    // allows it.
    EXPECT_EQ(CopyFile(src.c_str(), dst.c_str(), TRUE), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_EQ(tmp.Read("dst.bin"), "old");
    EXPECT_NE(CopyFile(src.c_str(), dst.c_str(), FALSE), 0);
    EXPECT_EQ(tmp.Read("dst.bin"), std::string("a\0b", 3));
    // A file copied onto itself must not be emptied.
    EXPECT_EQ(CopyFile(src.c_str(), src.c_str(), FALSE), 0);
    EXPECT_EQ(tmp.Read("src.bin"), std::string("a\0b", 3));
    EXPECT_EQ(CopyFile(tmp.File("none").c_str(), dst.c_str(), FALSE), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(GetFileAttributes(src.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributes(tmp.path().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributes(tmp.File("none").c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(_access(src.c_str(), 0), 0);
    // Mode 6 is read (4) plus write (2); mode 0 asks only whether the file exists.
    EXPECT_EQ(_access(src.c_str(), 6), 0);
    EXPECT_EQ(_access(tmp.File("none").c_str(), 0), -1);
    EXPECT_EQ(_access(src.c_str(), 1), -1); // not a Windows mode
    EXPECT_EQ(errno, EINVAL);

    // Folders: made, not deleted as files, removed as folders.
    const std::string sub = tmp.File("sub");
    EXPECT_EQ(_mkdir(sub.c_str()), 0);
    EXPECT_EQ(_mkdir(sub.c_str()), -1);
    EXPECT_EQ(DeleteFile(sub.c_str()), 0);
    // On POSIX, remove also takes an empty folder. Here it has to fail, and the folder must still
    // be there for the attribute check and for _rmdir.
    EXPECT_EQ(v3d_remove(sub.c_str()), -1);
    EXPECT_EQ(GetFileAttributes(sub.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(DeleteFile(dst.c_str()), 0);
    EXPECT_EQ(tmp.Read("dst.bin"), "<missing>");
    EXPECT_EQ(DeleteFile(dst.c_str()), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_rmdir(sub.c_str()), 0);

    char buf[MAX_PATH];
    DWORD n = GetTempPath(sizeof buf, buf);
    // Must hold before buf[n - 1] is read below, since n == 0 would index in front of the buffer.
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, strlen(buf));
    EXPECT_EQ(buf[n - 1], '/');
    // On success the length excludes the terminator, but the size needed includes it: for "/tmp/"
    // that would be 5 and then 6.
    EXPECT_EQ(GetTempPath(1, buf), n + 1); // too small: the size needed
}

TEST(RuntimeCompat, FopenTakesWindowsModesAndPaths)
{
    TempDir tmp;
    std::string path = tmp.File("t.txt");
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    FILE* fp = v3d_fopen(path.c_str(), "wt");
    ASSERT_NE(fp, nullptr);
    fputs("a\nb\n", fp);
    fclose(fp);
    EXPECT_EQ(tmp.Read("t.txt"), "a\nb\n"); // LF stays LF
    fp = v3d_fopen(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    fclose(fp);
    fp = v3d_fopen(path.c_str(), "a+b");
    ASSERT_NE(fp, nullptr);
    fclose(fp);
    EXPECT_EQ(v3d_fopen(tmp.File("none").c_str(), "rt"), nullptr);
    // On Linux, plain fopen opens a folder for reading and the error shows only at the first read,
    // so the refusal has to come earlier.
    EXPECT_EQ(v3d_fopen(tmp.path().c_str(), "rt"), nullptr); // a folder is no file

    char full[4096];
    // "x/.." cancels out and "./" drops away. Neither x nor y is created here, so the path must
    // resolve without its folders existing.
    std::string rel = tmp.path() + "x/../y/./z.txt";
    ASSERT_NE(_fullpath(full, rel.c_str(), sizeof full), nullptr);
    EXPECT_EQ(std::string(full), tmp.path() + "y/z.txt");
    EXPECT_EQ(_fullpath(full, rel.c_str(), 4), nullptr);
}

TEST(RuntimeCompat, RandHasTheWindowsRangeAndSequence)
{
    // The generator of the Windows runtime: seed 1 starts 41, 18467, 6334, 26500, 19169.
    v3d_srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(v3d_rand(), e);

    v3d_srand(12345);
    std::vector<int> first;
    // The limits start at the opposite ends, so that the first draw replaces them. 200000 draws
    // over 32768 values are about six for each, and the fixed seed makes the outcome the same on
    // every run.
    int lo = 32767, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        int r = v3d_rand();
        if (i < 100) first.push_back(r);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
    // The same seed must restart the same sequence, checked on the first 100 values.
    v3d_srand(12345);
    for (int f : first) ASSERT_EQ(v3d_rand(), f);
    // That the host's own rand is left alone is a property of the shared library: see
    // tests/shared_library.
}

TEST(RuntimeCompat, StringFunctionsLeaveTrailBytesAlone)
{
    struct Cmp {
        const char* a;
        const char* b;
        int sign;
    };
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so comparing in upper case would turn the
    // result of the last row around.
    const Cmp cmps[] = {
        {"ABC", "abc", 0},
        {"abc", "ABD", -1},
        {"b", "A", 1},
        {"", "a", -1},
        {GBK_LOWER_A, "\x81\x41", 1}, // trail bytes 'a' and 'A' are different characters
        {"X" GBK_LOWER_A "y", "x" GBK_LOWER_A "Y", 0},
        {"_", "a", -1}, // compared in lower case, as on Windows ('_' < 'a')
    };
    // Reduces a result to -1, 0 or 1, because only the sign of a comparison has a meaning.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Cmp& c : cmps) EXPECT_EQ(sign(_stricmp(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
    // Two bytes are one whole character here, so the differing trail bytes must count.
    EXPECT_NE(_strnicmp(GBK_LOWER_A, "\x81\x41", 2), 0);

    struct Map {
        const char* in;
        const char* upper;
        const char* lower;
        const char* reversed;
    };
    // Reversal works by character: the lead byte stays in front of its trail byte, so "z" moves
    // behind or ahead of the pair but never into it.
    const Map maps[] = {
        {"aBc", "ABC", "abc", "cBa"},
        {"a" GBK_LOWER_A "b", "A" GBK_LOWER_A "B", "a" GBK_LOWER_A "b", "b" GBK_LOWER_A "a"},
        {"\x81\x41"
         "z",
         "\x81\x41"
         "Z",
         "\x81\x41"
         "z",
         "z\x81\x41"},
        {"", "", "", ""},
    };
    for (const Map& m : maps) {
        // The functions change the text in place, so the input is copied in afresh before each
        // one.
        char buf[32];
        strcpy(buf, m.in);
        EXPECT_STREQ(_strupr(buf), m.upper);
        strcpy(buf, m.in);
        EXPECT_STREQ(_strlwr(buf), m.lower);
        strcpy(buf, m.in);
        EXPECT_STREQ(_strrev(buf), m.reversed);
    }

    char num[72];
    EXPECT_STREQ(_itoa(-123, num, 10), "-123");
    // Only base 10 writes a minus sign; in base 16 the value -1 appears as its 32-bit pattern.
    EXPECT_STREQ(_itoa(-1, num, 16), "ffffffff");
    EXPECT_STREQ(_itoa(255, num, 2), "11111111");
    EXPECT_STREQ(_ltoa(-9876543210L, num, 10), "-9876543210");

    // Bounded formatting always terminates and says when it cut.
    char small[6];
    EXPECT_EQ(_snprintf(small, sizeof small, "%d", 12345), 5);
    EXPECT_STREQ(small, "12345");
    EXPECT_EQ(_snprintf(small, sizeof small, "%d", 123456), -1);
    EXPECT_STREQ(small, "12345");
    // The text needs six bytes and five fit. The fifth would be 0xB1, the lead byte of a split
    // character, so it is dropped as well and four remain.
    EXPECT_EQ(_snprintf(small, sizeof small, "abcd%s", "\xB1\xED"), -1);
    EXPECT_STREQ(small, "abcd"); // no half character at the end
}

namespace {
// The clock counts milliseconds since 1970: this value splits into 1769936703 seconds and 123
// milliseconds, the numbers expected below.
int64_t FixedClock()
{
    return 1769936703123LL;
} // 2026-02-01 09:05:03.123 UTC
}

TEST(RuntimeCompat, TimeComesFromTheReplaceableClock)
{
    // Setting a source returns the previous one, which is kept so that it can be put back for code
    // that runs later.
    v3d_time_source old = v3d_set_time_source(FixedClock);
    __timeb64 tb;
    _ftime64(&tb);
    EXPECT_EQ(tb.time, 1769936703LL);
    EXPECT_EQ(tb.millitm, 123);
    EXPECT_EQ(v3d_time(nullptr), 1769936703LL);
    EXPECT_EQ(sizeof(tb.time), 8u);
    __time64_t t = 0;
    EXPECT_EQ(_time64(&t), 1769936703LL);
    EXPECT_EQ(t, 1769936703LL);
    ASSERT_NE(_localtime64(&t), nullptr);
    // tm_year counts from 1900. The moment lies a month into the year, so no zone offset can move
    // it into another one.
    EXPECT_EQ(_localtime64(&t)->tm_year, 126); // 2026 in any time zone
    v3d_set_time_source(old);
    _ftime64(&tb);
    EXPECT_GT(tb.time, 1769936703LL - 86400LL * 365 * 10); // the real clock again
}
