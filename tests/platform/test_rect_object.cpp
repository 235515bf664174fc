// CRect edges and set operations, GBK helpers, run-time classes and the framework exceptions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace {

// A point is inside when left <= x < right and top <= y < bottom. For r that makes x 10 to 29 and
// y 20 to 39, so (29,39) is in while (30,20) and (10,40) are out.
TEST(CRectEdges, PtInRectExcludesRightAndBottom)
{
    CRect r(10, 20, 30, 40);
    struct Case {
        int x, y;
        bool in;
    } cases[] = {
        {10, 20, true},  {29, 39, true},  {30, 20, false}, {10, 40, false}, {9, 25, false},
        {15, 19, false}, {29, 40, false}, {30, 39, false}, {20, 30, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!!r.PtInRect(CPoint(c.x, c.y)), c.in) << c.x << "," << c.y;
    // Left 30 exceeds right 10 and top 40 exceeds bottom 20, so no x or y can satisfy both bounds.
    // NormalizeRect swaps each pair, which gives exactly r.
    CRect flipped(30, 40, 10, 20); // not normalised: holds nothing
    EXPECT_FALSE(flipped.PtInRect(CPoint(20, 30)));
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, r);
    // Empty and null differ: zero width is enough to be empty, but null needs all four sides to be
    // 0.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());
}

TEST(CRectEdges, IntersectAndUnion)
{
    struct Case {
        RECT a, b;
        bool meets;
        RECT both; // the overlap (0,0,0,0 when none)
        RECT all;  // the union
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}}, // edges touch only
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, false, {0, 0, 0, 0}, {0, 0, 10, 10}}, // empty one ignored
        {{4, 4, 4, 4}, {1, 1, 1, 1}, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{-5, -5, 0, 0}, {-1, -10, 3, -2}, true, {-1, -5, 0, -2}, {-5, -10, 3, 0}},
    };
    for (const Case& c : cases) {
        CRect r;
        // The overlap takes the larger left and top and the smaller right and bottom. In the last
        // row that is max(-5,-1) = -1, max(-5,-10) = -5, min(0,3) = 0 and min(0,-2) = -2. With no
        // overlap the result is zeroed as well as the return value.
        EXPECT_EQ(!!r.IntersectRect(&c.a, &c.b), c.meets);
        EXPECT_TRUE(EqualRect(&r, &c.both))
            << r.left << " " << r.top << " " << r.right << " " << r.bottom;
        EXPECT_EQ(CRect(c.a) & c.b, CRect(c.both));
        // The union takes the outermost sides, but an empty rectangle adds nothing. Two empty
        // ones, as in the {4,4,4,4} row, therefore give all zeros and not {1,1,4,4}.
        CRect u = CRect(c.a) | c.b;
        EXPECT_TRUE(EqualRect(&u, &c.all))
            << u.left << " " << u.top << " " << u.right << " " << u.bottom;
    }
    // Subtracting leaves a rectangle only when the cut spans a whole side.
    struct Sub {
        RECT a, b;
        RECT want;
    } subs[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 4}, {0, 4, 10, 10}},
        {{0, 0, 10, 10}, {6, -5, 20, 20}, {0, 0, 6, 10}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}}, // a hole: unchanged
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}},
    };
    for (const Sub& c : subs) {
        CRect r;
        // The first cut covers the full width, so the top moves down from 0 to 4. The second
        // covers the full height, so the right side moves in from 10 to 6. A cut that covers
        // everything leaves zeros.
        r.SubtractRect(&c.a, &c.b);
        EXPECT_EQ(r, CRect(c.want)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
    // In place, with the result one of the sources.
    CRect a(0, 0, 10, 10);
    // Here a is both input and output, so the operator must not lose a side it still has to read.
    a &= CRect(5, -5, 20, 5);
    EXPECT_EQ(a, CRect(5, 0, 10, 5));
    a |= CRect(0, 0, 1, 1);
    EXPECT_EQ(a, CRect(0, 0, 10, 5));
}

// One rectangle is carried through the whole test, so each expected value builds on the step
// before it.
TEST(CRectEdges, MovingAndSizing)
{
    CRect r(1, 2, 11, 22);
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.CenterPoint(), CPoint(6, 12));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-1, -1, 13, 25));
    // The four-argument form moves each side on its own: left and top in by 1, right and bottom in
    // by 2.
    r.DeflateRect(1, 1, 2, 2);
    EXPECT_EQ(r, CRect(0, 0, 11, 23));
    r.OffsetRect(CPoint(5, -5));
    EXPECT_EQ(r, CRect(5, -5, 16, 18));
    r += CSize(1, 1);
    r -= CPoint(1, 1);
    EXPECT_EQ(r, CRect(5, -5, 16, 18));
    // TopLeft gives a reference into the rectangle. Assigning to it leaves right and bottom in
    // place, so the size changes from 11x23 to 16x18, whereas MoveToXY below keeps the size.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 16, 18));
    EXPECT_EQ(r.BottomRight(), CPoint(16, 18));
    r.MoveToXY(100, 200);
    EXPECT_EQ(r, CRect(100, 200, 116, 218));
    EXPECT_EQ(r.Size(), CSize(16, 18));
    LPRECT lp = r;
    EXPECT_EQ(lp->left, 100);
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
    EXPECT_EQ(CPoint(3, 4) + CSize(1, 1), CPoint(4, 5));
    // MAKELPARAM keeps 16 bits of each value, so -3 is stored as 0xFFFD and has to be
    // sign-extended when the point is unpacked.
    EXPECT_EQ(CPoint((LPARAM)MAKELPARAM(-3, 7)), CPoint(-3, 7));
    // Halves round away from zero: 21/2 = 10.5 gives 11 and -10.5 gives -11. A zero divisor yields
    // -1.
    EXPECT_EQ(MulDiv(7, 3, 2), 11);
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(Gbk, TruncationNeverSplitsACharacter)
{
    // "a宋体b" = 61 CB CE CC E5 62
    struct Case {
        const char* src;
        size_t size;
        const char* want;
    } cases[] = {
        {"a宋体b", 1, ""},       {"a宋体b", 2, "a"},       {"a宋体b", 3, "a"},
        {"a宋体b", 4, "a宋"},    {"a宋体b", 5, "a宋"},     {"a宋体b", 6, "a宋体"},
        {"a宋体b", 7, "a宋体b"}, {"a宋体b", 70, "a宋体b"}, {"禱\\x", 2, ""},
        {"禱\\x", 3, "禱"},      {"\xB5", 5, "\xB5"},
    };
    for (const Case& c : cases) {
        char buf[80];
        std::memset(buf, 'Z', sizeof buf);
        // The size includes the terminator, the returned length does not. With size 3 there is
        // room for 61 CB, but CB is only half a character, so it is dropped and "a" with length 1
        // remains.
        size_t n = GbkCopyTruncate(buf, c.size, c.src);
        EXPECT_STREQ(buf, c.want) << c.src << " in " << c.size;
        EXPECT_EQ(n, std::strlen(c.want));
    }
    char one = 'Z';
    // With size 0 there is no room even for the terminator, so the buffer must stay untouched.
    EXPECT_EQ(GbkCopyTruncate(&one, 0, "abc"), 0u);
    EXPECT_EQ(one, 'Z');

    // The bytes are 61 CB CE 62: the two-byte character starts at index 1 and its trail byte is at
    // index 2. The helpers take the start of the string because a byte's role depends on those
    // before it.
    const char* s = "a宋b";
    EXPECT_EQ(GbkNext(s + 1), s + 3);
    EXPECT_EQ(GbkPrev(s, s + 3), s + 1);
    EXPECT_EQ(GbkPrev(s, s + 1), s);
    EXPECT_TRUE(GbkIsTrailAt(s, 4, 2));
    EXPECT_FALSE(GbkIsTrailAt(s, 4, 1));
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_FALSE(IsDBCSLeadByte(0xFF));
}

TEST(Gbk, Utf8RoundTrip)
{
    const char* gbk = "楷体_GB2312 礎碼 ok";
    std::string u = GbkToUtf8(gbk, std::strlen(gbk));
    EXPECT_EQ(u, u8"楷体_GB2312 礎碼 ok");
    EXPECT_EQ(Utf8ToGbk(u), std::string(gbk));
    // Bytes that do not convert become '?' and the rest still converts.
    EXPECT_EQ(GbkToUtf8(std::string("a\xFF"
                                    "b")),
              "a?b");
    // The emoji takes four bytes in UTF-8 but is replaced by a single '?', not one per byte.
    EXPECT_EQ(Utf8ToGbk(std::string(u8"x\U0001F600y")), "x?y");
    EXPECT_EQ(GbkToUtf8(nullptr, 0), "");
}

} // namespace

// Run-time classes of the test (outside the anonymous namespace: they are registered by name).
class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
public:
    // The initial value shows later that creation by name really ran the constructor.
    int m_n = 7;
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CCircleShape : public CShape {
    DECLARE_SERIAL(CCircleShape)
};
// The 2 is the schema number, read back below through m_wSchema.
IMPLEMENT_SERIAL(CCircleShape, CShape, 2)

class CNamedOnly : public CObject {
    DECLARE_DYNAMIC(CNamedOnly)
public:
    CNamedOnly() = default;
};
IMPLEMENT_DYNAMIC(CNamedOnly, CObject)

namespace {

TEST(RuntimeClass, KindsNamesAndCreation)
{
    CCircleShape c;
    // Going through the base pointer checks that the most derived class is reported.
    CObject* o = &c;
    EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CCircleShape));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CNamedOnly)));
    EXPECT_FALSE(CShape().IsKindOf(RUNTIME_CLASS(CCircleShape)));
    EXPECT_TRUE(o->IsSerializable());
    EXPECT_FALSE(CShape().IsSerializable());
    EXPECT_STREQ(RUNTIME_CLASS(CCircleShape)->m_lpszClassName, "CCircleShape");
    EXPECT_EQ(RUNTIME_CLASS(CCircleShape)->m_wSchema, 2u);
    EXPECT_EQ(RUNTIME_CLASS(CCircleShape)->m_nObjectSize, (int)sizeof(CCircleShape));

    EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
    EXPECT_EQ(CRuntimeClass::FromName("CInvalidArgException"), RUNTIME_CLASS(CInvalidArgException));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    // The object is made on the heap and belongs to the caller, hence the delete below.
    CObject* made = CRuntimeClass::CreateObject("CCircleShape");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircleShape)));
    EXPECT_EQ(static_cast<CShape*>(made)->m_n, 7);
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CNamedOnly)->CreateObject(), nullptr); // not creatable by name

    // A module moves the classes registered so far into its own list; look-ups search it.
    CRuntimeClassList moduleList;
    int before = AfxGetRuntimeClassList().GetCount();
    AfxGetRuntimeClassList().MoveAllTo(moduleList);
    EXPECT_TRUE(AfxGetRuntimeClassList().IsEmpty());
    EXPECT_EQ(moduleList.GetCount(), before);
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), nullptr);
    AfxAddRuntimeClassSearchList(&moduleList);
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
    // The list is a local object, so it must leave the search before it is destroyed. The classes
    // then go back to the global list so that later look-ups by name still find them.
    AfxRemoveRuntimeClassSearchList(&moduleList);
    moduleList.MoveAllTo(AfxGetRuntimeClassList());
    EXPECT_EQ(AfxGetRuntimeClassList().GetCount(), before);
}

TEST(Exceptions, ThrownAsPointersWithCauses)
{
    try {
        AfxThrowArchiveException(CArchiveException::endOfFile, "a.dxb");
        FAIL();
    } catch (CException* e) {
        // This must hold before the downcast below is valid.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        auto* ae = static_cast<CArchiveException*>(e);
        EXPECT_EQ(ae->m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(std::string(ae->m_strFileName), "a.dxb");
        char msg[64];
        EXPECT_TRUE(e->GetErrorMessage(msg, sizeof msg));
        EXPECT_NE(std::strstr(msg, "a.dxb"), nullptr);
        // Four bytes leave room for three plus the terminator. The message is cut yet the call
        // still succeeds, and the GbkSafeLength check confirms the cut is not inside a character.
        char tiny[4];
        EXPECT_TRUE(e->GetErrorMessage(tiny, sizeof tiny));
        EXPECT_LE(std::strlen(tiny), 3u);
        EXPECT_EQ(GbkSafeLength(tiny, std::strlen(tiny), 3), std::strlen(tiny));
        // The exception is thrown as a pointer, so the handler has to release it.
        e->Delete();
    }
    try {
        AfxThrowFileException(CFileException::fileNotFound, 2, "x.dat");
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, 2);
        EXPECT_EQ(std::string(e->m_strFileName), "x.dat");
        e->Delete();
    }
    struct Case {
        void (*raise)();
        CRuntimeClass* kind;
    } cases[] = {
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            FAIL();
        } catch (CException* e) {
            // Comparing the exact class, not IsKindOf, also rejects a base or derived exception.
            EXPECT_EQ(e->GetRuntimeClass(), c.kind);
            e->Delete();
        }
    }
    EXPECT_EQ(CFileException::ErrnoToException(ENOENT), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::ErrnoToException(EACCES), CFileException::accessDenied);
    EXPECT_EQ(CFileException::ErrnoToException(ENOSPC), CFileException::diskFull);
}

} // namespace

TEST(RuntimeClass, SerialClassLoadsThroughTypedExtraction)
{
    CCircleShape c;
    c.m_n = 9;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<CObject*>(&c);
        // Closing flushes the archive's buffer into the file, which must happen before the file is
        // rewound and read.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CCircleShape* p = nullptr;
    ar >> p; // the class's own extraction checks the stored class
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CCircleShape));
    delete p;
}
