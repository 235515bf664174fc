/*
 * Checks the byte layout CArchive stores, that the same bytes load back, and which exception cause
 * each kind of bad input raises. Most tests store through Stored or RawBytes into a memory file,
 * compare the bytes with literals, and hand them to Loaded. LoadFailure runs Loaded and turns a
 * raised exception into a number that a table can list. Separate tests cover a disk file shared
 * with the archive, text lines, and objects that point at each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TempDir.h"

namespace {

// Gives pairs of upper-case digits with one space between bytes and none at the end, the form in
// which the tables write their expected bytes: 0x34 0x12 becomes "34 12".
std::string Hex(const BYTE* p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// The bytes a storing archive leaves in a memory file.
std::string Stored(const std::function<void(CArchive&)>& put)
{
    CMemFile mf;
    {
        CArchive ar(&mf, CArchive::store);
        put(ar);
        // Close flushes the archive's buffer into mf; without it the bytes read below could be
        // incomplete.
        ar.Close();
    }
    return Hex(mf.GetBufferData(), static_cast<size_t>(mf.GetLength()));
}

// Returns the bytes themselves, for feeding to Loaded. No Close is called here: the archive's
// destructor flushes at the end of the inner block, so that block must end before mf is read.
std::string RawBytes(const std::function<void(CArchive&)>& put)
{
    CMemFile mf;
    {
        CArchive ar(&mf, CArchive::store);
        put(ar);
    }
    return std::string(reinterpret_cast<const char*>(mf.GetBufferData()),
                       static_cast<size_t>(mf.GetLength()));
}

// Runs get on a loading archive over the given bytes.
void Loaded(const std::string& bytes, const std::function<void(CArchive&)>& get)
{
    CMemFile mf;
    mf.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing left the position at the end, where a load would find nothing.
    mf.SeekToBegin();
    CArchive ar(&mf, CArchive::load);
    get(ar);
}

// The cause of the CArchiveException that get raises on these bytes, -1 when none.
int LoadFailure(const std::string& bytes, const std::function<void(CArchive&)>& get)
{
    try {
        Loaded(bytes, get);
    } catch (CArchiveException* e) {
        // The exception is caught by pointer and Delete may free it, so the cause is copied out
        // first.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Tests compare bits because == can't tell -0 from +0 and says a NaN differs from itself.
uint32_t BitsOf(float f)
{
    uint32_t b;
    memcpy(&b, &f, 4);
    return b;
}
// Builds values that have no plain literal, such as a NaN with a chosen payload.
float FloatOf(uint32_t b)
{
    float f;
    memcpy(&f, &b, 4);
    return f;
}
uint64_t BitsOf(double d)
{
    uint64_t b;
    memcpy(&b, &d, 8);
    return b;
}
double DoubleOf(uint64_t b)
{
    double d;
    memcpy(&d, &b, 8);
    return d;
}

} // namespace

TEST(Archive, ValuesAreStoredLittleEndianWithWindowsWidths)
{
    struct Case {
        const char* what;
        std::function<void(CArchive&)> put;
        const char* bytes;
    };
    // The type of each operand picks the operator<< under test, which is why the casts matter: -2
    // as a short stores FE FF, while as an int it stores four bytes. A CString's length counts
    // bytes, so the single GBK character B1 ED has length 2.
    const Case cases[] = {
        {"BYTE", [](CArchive& ar) { ar << (BYTE)0xAB; }, "AB"},
        {"char", [](CArchive& ar) { ar << 'A'; }, "41"},
        {"bool", [](CArchive& ar) { ar << true << false; }, "01 00"},
        {"WORD", [](CArchive& ar) { ar << (WORD)0x1234; }, "34 12"},
        {"short", [](CArchive& ar) { ar << (short)-2; }, "FE FF"},
        {"int", [](CArchive& ar) { ar << -2; }, "FE FF FF FF"},
        {"LONG", [](CArchive& ar) { ar << (LONG)0x01020304; }, "04 03 02 01"},
        {"DWORD", [](CArchive& ar) { ar << (DWORD)0xA1B2C3D4u; }, "D4 C3 B2 A1"},
        {"LONGLONG", [](CArchive& ar) { ar << (LONGLONG)-2; }, "FE FF FF FF FF FF FF FF"},
        {"ULONGLONG", [](CArchive& ar) { ar << (ULONGLONG)0x0102030405060708ull; },
         "08 07 06 05 04 03 02 01"},
        {"float 1", [](CArchive& ar) { ar << 1.0f; }, "00 00 80 3F"},
        {"float -0", [](CArchive& ar) { ar << -0.0f; }, "00 00 00 80"},
        {"float -2.5", [](CArchive& ar) { ar << -2.5f; }, "00 00 20 C0"},
        {"double 1", [](CArchive& ar) { ar << 1.0; }, "00 00 00 00 00 00 F0 3F"},
        {"point of three floats", [](CArchive& ar) { ar << 1.0f << 2.0f << 0.5f; },
         "00 00 80 3F 00 00 00 40 00 00 00 3F"},
        {"CString", [](CArchive& ar) { ar << CString("ab"); }, "02 61 62"},
        {"GBK CString", [](CArchive& ar) { ar << CString("\xB1\xED"); }, "02 B1 ED"},
        {"empty CString", [](CArchive& ar) { ar << CString(); }, "00"},
        {"count", [](CArchive& ar) { ar.WriteCount(5); }, "05 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stored(c.put), c.bytes) << c.what;
}

TEST(Archive, FloatsAndDoublesRoundTripBitExact)
{
    const std::vector<uint32_t> floats = {
        0x00000000u, 0x80000000u,              // +0, -0
        0x00000001u, 0x807FFFFFu,              // denormals
        0x7F800000u, 0xFF800000u,              // infinities
        0x7FC00000u, 0x7FC12345u, 0xFFC00001u, // quiet NaNs with payloads
        0x7F800001u, 0x7FA00000u,              // signalling NaNs
        0x3F800000u, 0x7F7FFFFFu, 0x00800000u};
    const std::vector<uint64_t> doubles = {0x8000000000000000ull, 0x0000000000000001ull,
                                           0x7FF8000000000ABCull, 0x7FF0000000000001ull,
                                           0x3FF0000000000000ull, 0xFFEFFFFFFFFFFFFFull};
    std::string bytes = RawBytes([&](CArchive& ar) {
        for (uint32_t b : floats) ar << FloatOf(b);
        for (uint64_t b : doubles) ar << DoubleOf(b);
    });
    // 14 floats and 6 doubles make 56 + 48 = 104 bytes, with no padding or type marks between
    // them.
    ASSERT_EQ(bytes.size(), 4 * floats.size() + 8 * doubles.size());
    // The first value's bytes are its bit pattern, low byte first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 7 + 0]), 0x45);
    // Offset 4 * 7 is the eighth float, 0x7FC12345, so its low byte 0x45 comes first and its high
    // byte 0x7F last.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 7 + 3]), 0x7F);
    Loaded(bytes, [&](CArchive& ar) {
        for (uint32_t b : floats) {
            float f;
            ar >> f;
            EXPECT_EQ(BitsOf(f), b) << std::hex << b;
        }
        for (uint64_t b : doubles) {
            double d;
            ar >> d;
            EXPECT_EQ(BitsOf(d), b) << std::hex << b;
        }
        // Holds when the loads consumed exactly what was stored, with no byte left over.
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
}

TEST(Archive, StringLengthPrefixesAtTheirBoundaries)
{
    struct Case {
        int length;
        const char* prefix;
    };
    // Lengths up to 0xFE take one byte. From 0xFF on, an FF byte announces a WORD, and a WORD of
    // FFFF announces a DWORD. So 0x100 becomes FF, then 00 01.
    const Case cases[] = {
        {0, "00"},
        {1, "01"},
        {0xFE, "FE"},
        {0xFF, "FF FF 00"},
        {0x100, "FF 00 01"},
        {0xFFFD, "FF FD FF"},
        // 0xFFFE after 0xFF marks a string of 16-bit characters, so this length goes to a DWORD.
        {0xFFFE, "FF FF FF FE FF 00 00"},
        {0xFFFF, "FF FF FF FF FF 00 00"},
        {0x10000, "FF FF FF 00 00 01 00"},
    };
    for (const Case& c : cases) {
        std::string text;
        // The repeating alphabet makes a lost or shifted byte show up in the comparison, which
        // equal letters would hide.
        for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        CString s(text.c_str(), c.length);
        std::string bytes = RawBytes([&](CArchive& ar) { ar << s; });
        // Each byte takes two digits and a space, except that the last has no space: "FF 00 01"
        // has 8 characters, and (8 + 1) / 3 gives 3 bytes.
        size_t prefixLen = (strlen(c.prefix) + 1) / 3;
        // This must stop the test on a mismatch, because the next checks read prefixLen bytes and
        // cut the string there.
        ASSERT_EQ(bytes.size(), prefixLen + c.length) << c.length;
        EXPECT_EQ(Hex(reinterpret_cast<const BYTE*>(bytes.data()), prefixLen), c.prefix)
            << c.length;
        EXPECT_EQ(bytes.substr(prefixLen), text) << c.length;
        Loaded(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back.GetLength(), c.length);
            EXPECT_TRUE(back == s) << c.length;
        });
    }
}

// Characters are stored low byte first, so U+8868 arrives as 68 88. The explicit length of 10
// keeps the zero bytes that would otherwise end the literal, and the literal is split before 'b'
// because a hex escape would take that letter as another digit.
TEST(Archive, SixteenBitStringsLoadAsGbk)
{
    // 0xFF 0xFFFE, then the character count 3: 'A', U+8868 (GBK B1 ED), 'b'.
    const std::string bytes("\xFF\xFE\xFF\x03"
                            "A\x00\x68\x88"
                            "b\x00",
                            10);
    Loaded(bytes, [](CArchive& ar) {
        CString s;
        ar >> s;
        // Three 16-bit characters become four bytes, since the middle one needs two in GBK.
        EXPECT_STREQ(s, "A\xB1\xED"
                        "b");
    });
}

TEST(Archive, CountsUseTheirEscapes)
{
    struct Case {
        DWORD_PTR count;
        const char* bytes;
    };
    // A count starts as a WORD, and the largest value of each width is reserved to announce the
    // next. 0xFFFF therefore can't stand for itself: it is written as FF FF followed by a DWORD.
    // Unlike in a string length, 0xFFFE has no special meaning here and stays a plain WORD.
    const Case cases[] = {
        {0, "00 00"},
        {0xFFFE, "FE FF"},
        {0xFFFF, "FF FF FF FF 00 00"},
        {0x12345678, "FF FF 78 56 34 12"},
        {0xFFFFFFFFull, "FF FF FF FF FF FF FF FF FF FF 00 00 00 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Stored([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        std::string bytes = RawBytes([&](CArchive& ar) { ar.WriteCount(c.count); });
        Loaded(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(Archive, LoadingPastTheEndRaisesEndOfFile)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(CArchive&)> get;
    };
    const Case cases[] = {
        {"int from 3 bytes", std::string("\x01\x02\x03", 3),
         [](CArchive& ar) {
             int i;
             ar >> i;
         }},
        {"float from nothing", std::string(),
         [](CArchive& ar) {
             float f;
             ar >> f;
         }},
        {"double after an int", std::string(8, '\0'),
         [](CArchive& ar) {
             // The int takes four of the eight bytes, which leaves four where the double needs
             // eight.
             int i;
             double d;
             ar >> i >> d;
         }},
        {"string cut short",
         std::string("\x0A"
                     "abcde",
                     6),
         [](CArchive& ar) {
             // The prefix 0A promises ten characters and five follow.
             CString s;
             ar >> s;
         }},
        {"string length cut short", std::string("\xFF\x10", 2),
         [](CArchive& ar) {
             // FF announces a two-byte length, of which one byte is present.
             CString s;
             ar >> s;
         }},
        // A corrupt length must not make the archive allocate gigabytes before failing.
        {"absurd string length",
         std::string("\xFF\xFF\xFF\xF0\xFF\xFF\x7F"
                     "abc",
                     10),
         [](CArchive& ar) {
             // FF and then FFFF lead to the DWORD 0x7FFFFFF0, a length of nearly 2 GB with three
             // bytes behind it.
             CString s;
             ar >> s;
         }},
        {"count cut short", std::string("\xFF\xFF\x01", 3), [](CArchive& ar) { ar.ReadCount(); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailure(c.bytes, c.get), CArchiveException::endOfFile) << c.what;

    // Read itself reports a short count instead.
    Loaded(std::string("xyz", 3), [](CArchive& ar) {
        char buf[8];
        // Eight bytes are asked for and three exist; the second call finds none and returns 0
        // without raising.
        EXPECT_EQ(ar.Read(buf, sizeof buf), 3u);
        EXPECT_EQ(ar.Read(buf, sizeof buf), 0u);
    });
}

TEST(Archive, WrongDirectionRaises)
{
    CMemFile mf;
    CArchive st(&mf, CArchive::store);
    int i = 0;
    try {
        st >> i;
        ADD_FAILURE() << "loading from a storing archive";
    } catch (CArchiveException* e) {
        // The cause names what the archive is, not what was tried: a storing archive is writeOnly,
        // and the loading one below is readOnly.
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    // Ends the storing archive before a second one is attached to the same file.
    st.Abort();
    CArchive ld(&mf, CArchive::load);
    try {
        ld << 1;
        ADD_FAILURE() << "storing on a loading archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
}

TEST(Archive, OnADiskFileLargeDataAndFilePosition)
{
    TempDir tmp;
    const std::string path = tmp.File("data.bin");
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.37f - 100.0f;
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        // Declared before ar so that it outlives the archive it is lent to. The archive stores
        // 40009 bytes, far more than the size given here, so the buffer has to be emptied into the
        // file many times.
        BYTE own[32]; // a small buffer of the caller's
        CArchive ar(&f, CArchive::store, sizeof own, own);
        ar << static_cast<int>(values.size());
        for (float v : values) ar << v;
        ar << CString("tail");
        // The direct write below goes straight to the file, so the buffered bytes must be there
        // first or "!" would land ahead of them.
        ar.Close();
        f.Write("!", 1); // after the archive's bytes
    }
    // An int for the count, four bytes per float, a length byte with the four letters of "tail",
    // and the "!": 40010 in all.
    ASSERT_EQ(tmp.Read("data.bin").size(), 4 + 4 * values.size() + 5 + 1);

    // Opened outside the block so that it is still open, with its position intact, once the
    // archive has closed.
    CFile f(path.c_str(), CFile::modeRead);
    {
        CArchive ar(&f, CArchive::load, 256);
        int n = 0;
        ar >> n;
        ASSERT_EQ(n, static_cast<int>(values.size()));
        for (float v : values) {
            float got;
            ar >> got;
            // ASSERT stops at the first wrong value; after one misplaced byte nearly all the later
            // floats would fail as well.
            ASSERT_EQ(BitsOf(got), BitsOf(v));
        }
        CString tail;
        ar >> tail;
        EXPECT_STREQ(tail, "tail");
        ar.Close();
    }
    // The archive read ahead; closing it gives the unread byte back to the file.
    char c = 0;
    EXPECT_EQ(f.Read(&c, 1), 1u);
    EXPECT_EQ(c, '!');
}

TEST(Archive, TextLinesReadWithEitherLineEnd)
{
    Loaded(std::string("one\r\ntwo\nlast"), [](CArchive& ar) {
        CString s;
        std::vector<std::string> lines;
        while (ar.ReadString(s)) lines.push_back(s.GetString());
        // The CString overload drops the line end, and a last line without one still counts as a
        // line.
        EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "last"}));
    });
    Loaded(std::string("ab\r\ncd"), [](CArchive& ar) {
        // The overload for a char buffer keeps the line end, reduced from CR LF to a single \n,
        // and signals the end of the data with a null pointer.
        char buf[16];
        ASSERT_NE(ar.ReadString(buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, "ab\n");
        ASSERT_NE(ar.ReadString(buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, "cd");
        EXPECT_EQ(ar.ReadString(buf, sizeof buf), nullptr);
    });
}

// A serialisable class for the object tests.
class CArchivedItem : public CObject {
    // Together with IMPLEMENT_SERIAL this registers the class by name, so that a load can create
    // an object from the name in the stream. That needs the default constructor.
    DECLARE_SERIAL(CArchivedItem)
public:
    int m_value = 0;
    // Not owned: there is no destructor to delete it, so whoever loads a group of items must
    // delete each one.
    CArchivedItem* m_pOther = nullptr;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
            // Stored as an object reference: null and objects already written become a short
            // index, and that is what ends the recursion when items form a cycle.
            ar << static_cast<CObject*>(m_pOther);
        } else {
            ar >> m_value;
            // ReadObject checks the loaded object against the given class, which the static_cast
            // relies on.
            m_pOther = static_cast<CArchivedItem*>(ar.ReadObject(RUNTIME_CLASS(CArchivedItem)));
        }
    }
};
// The 3 is the schema number, which appears in the stream as 03 00 and is compared on loading.
IMPLEMENT_SERIAL(CArchivedItem, CObject, 3)

TEST(Archive, ObjectsKeepTheirClassAndIdentity)
{
    CArchivedItem a, b;
    a.m_value = 7;
    b.m_value = 9;
    a.m_pOther = &b;
    b.m_pOther = &a; // a cycle
    // Storing a reaches b through m_pOther, so b is written inside a. The store of b that follows,
    // and b's pointer back to a, each add just an index.
    std::string bytes = RawBytes([&](CArchive& ar) {
        ar << static_cast<CObject*>(&a);
        ar << static_cast<CObject*>(&b);
        ar << static_cast<CObject*>(nullptr);
    });
    // New class: FFFF, schema 3, name length, name; then a's int; then b: class tag 0x8001.
    const std::string head = std::string("\xFF\xFF\x03\x00\x0D\x00", 6) + "CArchivedItem" +
                             std::string("\x07\0\0\0", 4) + std::string("\x01\x80\x09\0\0\0", 6);
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(bytes.substr(0, head.size()), head);

    Loaded(bytes, [](CArchive& ar) {
        CObject* p1 = nullptr;
        CObject* p2 = nullptr;
        // Starts as a non-null value so that the check for null below proves the load assigned it.
        CObject* p3 = reinterpret_cast<CObject*>(1);
        // Loading p1 creates both items. An item gets its index before its Serialize runs, so b's
        // reference to a resolves while a is still being read, and p2 receives the b that already
        // exists.
        ar >> p1 >> p2 >> p3;
        ASSERT_NE(p1, nullptr);
        ASSERT_TRUE(p1->IsKindOf(RUNTIME_CLASS(CArchivedItem)));
        auto* x = static_cast<CArchivedItem*>(p1);
        auto* y = static_cast<CArchivedItem*>(p2);
        EXPECT_EQ(x->m_value, 7);
        EXPECT_EQ(y->m_value, 9);
        // Pointer equality shows that the cycle came back as two objects and not as copies.
        EXPECT_EQ(x->m_pOther, y);
        EXPECT_EQ(y->m_pOther, x);
        EXPECT_EQ(p3, nullptr);
        delete x;
        delete y;
    });

    // A stored index that names a class where an object belongs (or nothing) is refused.
    std::string bad = std::string("\xFF\xFF\x03\x00\x0D\x00", 6) + "CArchivedItem" +
                      std::string("\x07\0\0\0\x01\x00", 6);
    // The class was the first entry and holds index 1, so the reference 01 00 inside the item's
    // data points at a class. The exception comes from the nested ReadObject in Serialize.
    EXPECT_EQ(LoadFailure(bad,
                          [](CArchive& ar) {
                              CObject* p;
                              ar >> p;
                              delete p;
                          }),
              CArchiveException::badIndex);
    // Index 5 is used before anything has been loaded, so there is no entry to find.
    EXPECT_EQ(LoadFailure(std::string("\x05\x00", 2),
                          [](CArchive& ar) {
                              CObject* p;
                              ar >> p;
                          }),
              CArchiveException::badIndex);
    std::string unknown = std::string("\xFF\xFF\x01\x00\x04\x00", 6) + "CBad";
    // The header is well formed, with schema 1 and a name of 4 letters, but no class is registered
    // under that name, so the failure is about the class and not the index.
    EXPECT_EQ(LoadFailure(unknown,
                          [](CArchive& ar) {
                              CObject* p;
                              ar >> p;
                          }),
              CArchiveException::badClass);
}
