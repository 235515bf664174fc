// CArray bounds and growth, CList positions across inserts and removals, CMap iteration order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

// Runs f and tells whether it threw CInvalidArgException. The framework throws exceptions as
// pointers, so the handler must call Delete on the object it catches. Any other exception type
// passes through and fails the calling test.
template <class F>
bool RaisesInvalidArg(F f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// Copies the array through its const operator[], so one comparison covers both length and content
// and a failure prints the whole sequence.
template <class A>
std::vector<int> Items(const A& a)
{
    std::vector<int> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

TEST(CArrayBounds, IndexOutsideRaisesInvalidArgument)
{
    CArray<int, int> a;
    a.SetSize(3);
    // The const reference selects the const overload of operator[], which needs its own bounds
    // check.
    const CArray<int, int>& c = a;
    struct Case {
        const char* what;
        std::function<void()> op;
        bool raises;
    } cases[] = {
        {"GetAt(-1)", [&] { (void)a.GetAt(-1); }, true},
        {"GetAt(3)", [&] { (void)a.GetAt(3); }, true},
        {"GetAt(2)", [&] { (void)a.GetAt(2); }, false},
        {"const [3]", [&] { (void)c[3]; }, true},
        {"[ -1 ]", [&] { a[-1] = 1; }, true},
        {"ElementAt(3)", [&] { a.ElementAt(3) = 1; }, true},
        {"SetAt(3)", [&] { a.SetAt(3, 1); }, true},
        {"RemoveAt(3)", [&] { a.RemoveAt(3); }, true},
        {"RemoveAt(2, 2)", [&] { a.RemoveAt(2, 2); }, true},
        {"RemoveAt(-1)", [&] { a.RemoveAt(-1); }, true},
        {"RemoveAt(1, -1)", [&] { a.RemoveAt(1, -1); }, true},
        {"RemoveAt(3, 0)", [&] { a.RemoveAt(3, 0); }, false},
        {"InsertAt(-1)", [&] { a.InsertAt(-1, 5); }, true},
        {"InsertAt(0, null)", [&] { a.InsertAt(0, (const CArray<int, int>*)nullptr); }, true},
        {"SetAtGrow(-1)", [&] { a.SetAtGrow(-1, 5); }, true},
        {"SetSize(-1)", [&] { a.SetSize(-1); }, true},
    };
    // The cases share one array and run in order. Each must leave the size at 3, because later
    // indices are chosen against that size: RemoveAt(2, 2) would reach 4 and raises, while
    // RemoveAt(3, 0) is an empty range at the end and is allowed.
    for (const Case& k : cases) {
        EXPECT_EQ(RaisesInvalidArg(k.op), k.raises) << k.what;
        EXPECT_EQ(a.GetSize(), 3) << k.what; // nothing changed the array
    }
    // A size the machine cannot hold raises the memory exception and leaves the array alone.
    bool noMemory = false;
    try {
        // This is the smallest int count whose byte size exceeds the limit. The count is positive,
        // so it must fail as an allocation and not as an invalid argument the way SetSize(-1)
        // does.
        a.SetSize((INT_PTR)(AfxMaxAllocationBytes() / sizeof(int) + 1));
    } catch (CMemoryException* e) {
        noMemory = true;
        e->Delete();
    }
    EXPECT_TRUE(noMemory);
    EXPECT_EQ(a.GetSize(), 3);

    CArray<int, int> empty;
    // Index 0 is already outside an array of size 0, and the upper bound, size minus one, is then
    // -1.
    EXPECT_TRUE(RaisesInvalidArg([&] { (void)empty[0]; }));
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetUpperBound(), -1);
}

TEST(CArrayGrowth, NewElementsAreValueInitialised)
{
    // Pod has no constructor, so the zeros checked below can only come from the array clearing new
    // elements.
    struct Pod {
        int i;
        float f;
        void* p;
    };
    CArray<Pod, const Pod&> a;
    a.SetSize(2);
    a[0] = Pod{1, 2.0f, &a};
    a.SetSize(5, 16);
    // Starts at 1 because element 0 was set before the growth and must keep its value, which is
    // checked after the loop.
    for (INT_PTR i = 1; i < 5; ++i) {
        EXPECT_EQ(a[i].i, 0);
        EXPECT_EQ(a[i].f, 0.0f);
        EXPECT_EQ(a[i].p, nullptr);
    }
    EXPECT_EQ(a[0].i, 1);
    a.SetSize(1);
    a.SetSize(3);
    EXPECT_EQ(a[2].i, 0); // shrinking and growing again gives fresh zeros

    CArray<int, int> b;
    // Writing index 4 of an empty array sets the size to 5 and fills indices 0 to 3 with zeros.
    b.SetAtGrow(4, 9);
    EXPECT_EQ(Items(b), (std::vector<int>{0, 0, 0, 0, 9}));
    // The size is 5 here, so indices 5 and 6 become zeros first, then the two copies of 3 land at
    // 7 and 8, giving nine elements.
    b.InsertAt(7, 3, 2); // beyond the end: grows to 7, then inserts
    EXPECT_EQ(Items(b), (std::vector<int>{0, 0, 0, 0, 9, 0, 0, 3, 3}));
    // Dropping the four leading zeros leaves 9, 0, 0, 3, 3, and the 8 then goes in behind the 9.
    b.RemoveAt(0, 4);
    b.InsertAt(1, 8);
    EXPECT_EQ(Items(b), (std::vector<int>{9, 8, 0, 0, 3, 3}));
    // Add returns the index of the new element, 6 after six existing ones. The argument is read
    // from storage that Add may have to replace while growing, yet the stored value must still be
    // 9.
    EXPECT_EQ(b.Add(b[0]), 6); // an element of the array itself
    EXPECT_EQ(b[6], 9);
}

TEST(CArrayGrowth, CopyAppendInsertArray)
{
    CArray<int, int> a, b;
    for (int i = 1; i <= 3; ++i) a.Add(i);
    b.Add(9);
    // Append returns the index of the first element added, which is the old size.
    EXPECT_EQ(b.Append(a), 1);
    EXPECT_EQ(Items(b), (std::vector<int>{9, 1, 2, 3}));
    // Appending an array to itself must fix the source count at 3 before growing, or it would read
    // elements it has just added.
    EXPECT_EQ(a.Append(a), 3);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    a.InsertAt(1, &b);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 1, 2, 3, 2, 3, 1, 2, 3}));
    // The insertion moves part of its own source. The result must hold the four elements as they
    // were before: 9, 1, then 9, 1, 2, 3, then the displaced 2, 3.
    b.InsertAt(2, &b);
    EXPECT_EQ(Items(b), (std::vector<int>{9, 1, 9, 1, 2, 3, 2, 3}));
    a.Copy(b);
    EXPECT_EQ(Items(a), Items(b));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());

    // Moving leaves the source empty; a structure holding arrays can grow in a vector.
    struct Path {
        CArray<float, float> x;
    };
    std::vector<Path> paths(1);
    paths[0].x.Add(1.5f);
    // Growing from 1 to 40 makes the vector relocate the first Path, so its array has to arrive
    // with its element intact.
    paths.resize(40);
    EXPECT_EQ(paths[0].x.GetSize(), 1);
    CArray<int, int> moved(std::move(b));
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(moved.GetSize(), 8);

    CStringArray s;
    s.Add("x");
    s.Add(CString("y"));
    s.SetSize(3);
    EXPECT_TRUE(s[2].IsEmpty());
    EXPECT_EQ(std::string(s[0] + s[1]), "xy");
}

// Collects the list from head to tail. The loop has no step expression because GetNext returns the
// current element and advances p, leaving it null after the tail.
std::vector<int> ListItems(const CList<int, int>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

TEST(CListPositions, StayValidAcrossInsertsAndRemovals)
{
    // The elements are added out of order on purpose, so that each kind of insertion has
    // neighbours to link: 2, 4, then 1 in front, 3 and 5 behind their positions, and 0 before 1.
    CList<int, int> l;
    POSITION p2 = l.AddTail(2);
    POSITION p4 = l.AddTail(4);
    POSITION p1 = l.AddHead(1);
    POSITION p3 = l.InsertAfter(p2, 3);
    POSITION p5 = l.InsertAfter(p4, 5);
    POSITION p0 = l.InsertBefore(p1, 0);
    EXPECT_EQ(ListItems(l), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(l.GetHeadPosition(), p0);
    EXPECT_EQ(l.GetTailPosition(), p5);

    // Removing around a position leaves it pointing at the same element.
    l.RemoveAt(p2);
    l.RemoveAt(p4);
    // This removes 0, so p0 must not be used from here on and p1 becomes the head.
    l.RemoveHead();
    // Three elements remain (1, 3, 5). Fifty more go between 1 and 3, which gives the count of 53
    // below and enough allocation to disturb positions if nodes ever moved.
    for (int i = 0; i < 50; ++i) l.InsertBefore(p3, 100 + i);
    EXPECT_EQ(l.GetAt(p3), 3);
    EXPECT_EQ(l.GetAt(p1), 1);
    EXPECT_EQ(l.GetAt(p5), 5);
    EXPECT_EQ(l.GetCount(), 53);
    l.SetAt(p3, 33);

    // GetNext and GetPrev move the position; null past either end.
    POSITION p = p3;
    EXPECT_EQ(l.GetNext(p), 33);
    EXPECT_EQ(p, p5);
    EXPECT_EQ(l.GetNext(p), 5);
    EXPECT_EQ(p, nullptr);
    p = p1;
    EXPECT_EQ(l.GetPrev(p), 1);
    EXPECT_EQ(p, nullptr);

    // Removing the element just visited while walking forward.
    for (POSITION q = l.GetHeadPosition(); q;) {
        POSITION cur = q;
        // GetNext has already moved q on before cur is removed, so the walk never reads a removed
        // node. Reversing the two steps would break that.
        if (l.GetNext(q) >= 100) l.RemoveAt(cur);
    }
    EXPECT_EQ(ListItems(l), (std::vector<int>{1, 33, 5}));
    EXPECT_EQ(l.Find(5), p5);
    // The search begins after the given position, so the 1 stored at p1 itself is not found.
    EXPECT_EQ(l.Find(1, p1), nullptr);
    EXPECT_EQ(l.FindIndex(1), p3);
    EXPECT_EQ(l.FindIndex(3), nullptr);
    EXPECT_EQ(l.FindIndex(-1), nullptr);

    CList<int, int> other;
    other.AddTail(7);
    l.AddHead(&other);
    // Adding a list to its own tail must stop after the elements present at the start (7, 1, 33,
    // 5); following the growing tail would never end.
    l.AddTail(&l);
    EXPECT_EQ(ListItems(l), (std::vector<int>{7, 1, 33, 5, 7, 1, 33, 5}));
    EXPECT_EQ(l.RemoveTail(), 5);
    EXPECT_EQ(l.RemoveHead(), 7);
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
}

TEST(CListPositions, MisuseRaisesInvalidArgument)
{
    CList<int, int> l;
    EXPECT_TRUE(RaisesInvalidArg([&] { l.GetHead(); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { l.RemoveTail(); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { l.GetAt(nullptr); }));
    // GetNext changes the position passed to it, so the null has to sit in a variable.
    POSITION none = nullptr;
    EXPECT_TRUE(RaisesInvalidArg([&] { l.GetNext(none); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { l.RemoveAt(nullptr); }));
    // A null position inserts at the ends.
    l.InsertBefore(nullptr, 2);
    // InsertAfter with null appends at the tail and InsertBefore with null goes to the head, so
    // the list grows as 2, then 2 3, then 1 2 3.
    l.InsertAfter(nullptr, 3);
    l.InsertBefore(nullptr, 1);
    EXPECT_EQ(ListItems(l), (std::vector<int>{1, 2, 3}));

    CStringList sl;
    sl.AddTail("b");
    sl.AddHead(CString("a"));
    EXPECT_EQ(std::string(sl.GetHead() + sl.GetTail()), "ab");
    EXPECT_NE(sl.Find("b"), nullptr);
    EXPECT_EQ(sl.Find("c"), nullptr);
}

// Nodes come in blocks and removed ones serve later elements: strings (which own memory) are
// destroyed when removed and built again in reused nodes, across block boundaries, with any
// block size (the sanitizer build sees a leak or a double destruction).
TEST(CListPositions, NodesReusedAcrossBlocksKeepElementsWhole)
{
    for (INT_PTR blockSize : {0, 1, 3, 10}) {
        CStringList l(blockSize);
        std::vector<POSITION> pos;
        for (int i = 0; i < 10; ++i)
            pos.push_back(l.AddTail(CString(std::string(40, static_cast<char>('a' + i)).c_str())));
        // Frees five nodes, those of the even indices, and leaves b, d, f, h, j.
        for (int i = 0; i < 10; i += 2) l.RemoveAt(pos[i]);
        // Seven additions outnumber the five freed nodes, so both reused and further nodes are
        // needed. The list then holds 7 + 5 = 12 items, with the z strings at indices 0 to 6 and b
        // at 7.
        for (int i = 0; i < 7; ++i) l.AddHead(CString(std::string(30, 'z').c_str()));
        std::vector<std::string> items;
        for (POSITION p = l.GetHeadPosition(); p;) items.push_back(std::string(l.GetNext(p)));
        ASSERT_EQ(items.size(), 12u) << blockSize;
        EXPECT_EQ(items[6], std::string(30, 'z'));
        EXPECT_EQ(items[7], std::string(40, 'b'));
        EXPECT_EQ(items[11], std::string(40, 'j'));
        EXPECT_EQ(std::string(l.GetAt(pos[9])), std::string(40, 'j')) << blockSize;
        // Emptied one by one, then used again.
        while (!l.IsEmpty()) l.RemoveTail();
        l.AddTail("again");
        EXPECT_EQ(std::string(l.GetHead()), "again");
    }
}

// K and V cannot be deduced from the argument, so callers name all three types. They also wrap the
// call in parentheses, since the commas between template arguments would otherwise split the
// EXPECT_EQ macro's arguments.
template <class M, class K, class V>
std::vector<std::pair<K, V>> Walk(const M& m)
{
    std::vector<std::pair<K, V>> v;
    K k;
    V val;
    for (POSITION p = m.GetStartPosition(); p;) {
        m.GetNextAssoc(p, k, val);
        v.push_back({k, val});
    }
    return v;
}

TEST(CMapOrder, InsertionOrderIndependentOfHashing)
{
    typedef std::vector<std::pair<DWORD, int>> Pairs;
    // With a single bucket all keys collide, so an order that depended on buckets would show up as
    // a difference between the sizes.
    for (UINT hashSize : {1u, 2u, 17u, 997u}) {
        CMap<DWORD, DWORD, int, int> m;
        m.InitHashTable(hashSize);
        EXPECT_EQ(m.GetHashTableSize(), hashSize);
        const DWORD keys[] = {50, 3, 0x01000001, 17, 34, 0xFFFFFFFF, 0};
        for (int i = 0; i < 7; ++i) m.SetAt(keys[i], i);
        m[17] = 100;    // an existing key keeps its place
        m.RemoveKey(3); // a removed key ...
        m[3] = 200;     // ... comes back at the end
        EXPECT_FALSE(m.RemoveKey(12345));
        Pairs want = {{50, 0},         {0x01000001, 2}, {17, 100}, {34, 4},
                      {0xFFFFFFFF, 5}, {0, 6},          {3, 200}};
        EXPECT_EQ((Walk<decltype(m), DWORD, int>(m)), want) << hashSize;
        // Seven pairs in five buckets force at least one collision after the rehash.
        m.InitHashTable(5); // rehashing a full table keeps pairs and order
        EXPECT_EQ((Walk<decltype(m), DWORD, int>(m)), want) << hashSize;
        int v = 0;
        EXPECT_TRUE(m.Lookup(0x01000001, v));
        EXPECT_EQ(v, 2);
        EXPECT_FALSE(m.Lookup(4, v));
        EXPECT_EQ(m.GetCount(), 7);
    }
}

TEST(CMapOrder, RemovingTheVisitedPairWhileWalking)
{
    CMapStringToPtr m;
    int values[6];
    const char* names[] = {"梁", "柱", "beam", "Beam", "墙", "slab"};
    for (int i = 0; i < 6; ++i) m.SetAt(names[i], &values[i]);
    EXPECT_EQ(m.GetCount(), 6); // keys compare exactly: "beam" and "Beam" differ
    CString key;
    void* val = nullptr;
    std::string seen;
    for (POSITION p = m.GetStartPosition(); p;) {
        m.GetNextAssoc(p, key, val);
        seen += std::string(key) + "|";
        // GetNextAssoc has already advanced p, so removing the pair just returned does not disturb
        // the walk. Two of six pairs go, leaving 4.
        if (val == &values[1] || val == &values[3]) m.RemoveKey(key);
    }
    EXPECT_EQ(seen, std::string("梁|柱|beam|Beam|墙|slab|"));
    EXPECT_EQ(m.GetCount(), 4);
    EXPECT_FALSE(m.Lookup("Beam", val));
    EXPECT_TRUE(m.Lookup(CString("墙"), val));
    EXPECT_EQ(val, &values[4]);
    m.RemoveAll();
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    // Using operator[] creates the pair even though the value stored is null, so the count rises
    // to 1.
    m["x"] = nullptr;
    EXPECT_EQ(m.GetCount(), 1);

    m.SetAt("b", &values[0]);
    auto* pair = m.PLookup("b");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(std::string(pair->key), "b");
    // PLookup gives access to the stored pair itself, so this write changes the map, as the walk
    // below confirms. The first pair is "x" and "b" follows it as the last.
    pair->value = &values[2];
    EXPECT_EQ(m.PLookup("c"), nullptr);
    EXPECT_EQ(m.PGetNextAssoc(m.PGetFirstAssoc())->value, &values[2]);
    EXPECT_EQ(m.PGetNextAssoc(pair), nullptr);

    CMap<BYTE, BYTE, DWORD, DWORD> serial(10);
    EXPECT_EQ(serial[7], 0u); // operator[] adds a zero value
    serial[7] += 1;
    EXPECT_EQ(serial[7], 1u);
}

} // namespace
