#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"

namespace {

std::vector<Node*> RingFrom(Node* start)
{
    std::vector<Node*> out;
    Node* n = start;
    do {
        out.push_back(n);
        EXPECT_EQ(n->next()->prev(), n);
        n = n->next();
    } while (n != start && out.size() < 20);
    return out;
}

TEST(RingNode, InsertRemoveSplice)
{
    Node a, b, c, d, e;
    EXPECT_EQ(a.insert(&b), &b);
    EXPECT_EQ(RingFrom(&a), (std::vector<Node*>{&a, &b}));
    EXPECT_EQ(b.remove(), &b);
    EXPECT_EQ(RingFrom(&a), (std::vector<Node*>{&a}));
    EXPECT_EQ(RingFrom(&b), (std::vector<Node*>{&b}));

    c.insert(&d)->insert(&e);
    a.splice(&c); // a lone node joins the ring c, d, e after c
    EXPECT_EQ(RingFrom(&c), (std::vector<Node*>{&c, &a, &d, &e}));

    Node p, q;
    p.insert(&q);
    p.splice(&q); // a node with its own successor on a ring of two: two lone nodes
    EXPECT_EQ(RingFrom(&p), (std::vector<Node*>{&p}));
    EXPECT_EQ(RingFrom(&q), (std::vector<Node*>{&q}));
}

TEST(SortedInsert, NearDuplicatesAndOrder)
{
    struct Case {
        std::vector<float> start;
        float value;
        int descending;
        float tol;
        int result;
        std::vector<float> after;
    };
    const Case cases[] = {
        {{1, 3}, 2, 0, 0.01f, 1, {1, 2, 3}},
        {{1, 3}, 2.995f, 0, 0.01f, 0, {1, 3}},
        {{1, 3}, 3, 0, 0, 1, {1, 3, 3}},
        {{1, 3}, 5, 0, 0.01f, 1, {1, 3, 5}},
        {{5, 3, 1}, 4, 1, 0.01f, 1, {5, 4, 3, 1}},
        {{5, 3, 1}, 0, 1, 0.01f, 1, {5, 3, 1, 0}},
        {{}, 7, 0, 0.01f, 1, {7}},
    };
    for (const Case& c : cases) {
        CArray<float, float> values;
        for (float v : c.start) values.Add(v);
        EXPECT_EQ(AddOneX2Array(&values, c.value, c.descending, c.tol), c.result) << c.value;
        std::vector<float> got(values.GetData(), values.GetData() + values.GetSize());
        EXPECT_EQ(got, c.after) << c.value;
    }
    CArray<int, int> ints;
    ints.Add(10);
    ints.Add(20);
    EXPECT_EQ(AddOneX2Array(&ints, 15, 0, 0.5f), 1);
    EXPECT_EQ(AddOneX2Array(&ints, 20, 0, 0.5f), 0);
    EXPECT_EQ(ints.GetSize(), 3);
    EXPECT_EQ(ints[1], 15);
}

TEST(CommaLists, StringsAndInts)
{
    struct Case {
        const char* list;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {",", {""}},
        {"", {}},
        {" x , y", {" x ", " y"}},
        {"钢筋,混凝土", {"钢筋", "混凝土"}},
    };
    for (const Case& c : cases) {
        CStringArray items;
        items.Add("kept");
        EXPECT_EQ(StringListToStringArray(CString(c.list), items),
                  static_cast<int>(c.pieces.size()) + 1)
            << c.list;
        std::vector<std::string> got;
        for (INT_PTR i = 1; i < items.GetSize(); ++i)
            got.push_back(static_cast<const char*>(items[i]));
        EXPECT_EQ(got, c.pieces) << c.list;
    }
    // A list longer than any fixed buffer.
    std::string big;
    for (int i = 0; i < 3000; ++i) big += std::to_string(i) + ",";
    CArray<int, int> values;
    EXPECT_EQ(StringListToIntArray(CString(big.c_str()), values), 3000);
    EXPECT_EQ(values[2999], 2999);

    CArray<int, int> small;
    EXPECT_EQ(StringListToIntArray(CString("1,2,x"), small), 3);
    EXPECT_EQ(small[2], 0);
}

TEST(IntegerLists, RangesAndTheirLimit)
{
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"1,3~5,8", {1, 3, 4, 5, 8}},
        {"5~3", {3, 4, 5}},
        {"3 ~ 5", {3, 0, 5}},
        {"-2~0\t7", {-2, -1, 0, 7}},
    };
    for (const Case& c : cases) {
        CArray<int, int> values;
        FenXi_String1(c.text, &values);
        std::vector<int> got(values.GetData(), values.GetData() + values.GetSize());
        EXPECT_EQ(got, c.values) << c.text;
    }
    // A huge range is cut so that the whole list holds the documented count, and reported as
    // a warning; an upper bound of INT_MAX ends.
    QV_ERROR_CODE = 0;
    CArray<int, int> values;
    values.Add(-9); // what the array held is kept and not counted
    FenXi_String1("2147483600~2147483647,1~2000000000", &values);
    ASSERT_EQ(values.GetSize(), 1 + FENXI_MAX_RANGE_COUNT);
    EXPECT_EQ(values[0], -9);
    EXPECT_EQ(values[48], 2147483647);
    EXPECT_EQ(values[49], 1);
    EXPECT_EQ(values[values.GetSize() - 1], FENXI_MAX_RANGE_COUNT - 48);
}

// Many long ranges: the list as a whole is capped (one report, the rest unread) and the work
// stays linear in the values kept (this list took minutes and gigabytes when each range grew
// the array and only single ranges were capped).
TEST(IntegerLists, ManyRangesAreCappedAsAWhole)
{
    std::string text;
    for (int i = 0; i < 200; ++i) text += "1~1000000,";
    text += "7";
    PlatformClearMessageBoxLog();
    CArray<int, int> values;
    FenXi_String1(text.c_str(), &values);
    ASSERT_EQ(values.GetSize(), FENXI_MAX_RANGE_COUNT);
    EXPECT_EQ(values[values.GetSize() - 1], 1000000);
    EXPECT_EQ(PlatformMessageBoxLog().size(), 1u);

    // A single value past a full list is the item cut to nothing.
    PlatformClearMessageBoxLog();
    values.RemoveAll();
    FenXi_String1("1~1000000,5,6", &values);
    EXPECT_EQ(values.GetSize(), FENXI_MAX_RANGE_COUNT);
    EXPECT_EQ(PlatformMessageBoxLog().size(), 1u);
}

TEST(PlaneInterpolation, ThroughThreePoints)
{
    float x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 1, 2};
    EXPECT_FLOAT_EQ(PinMianChaZhi(x, y, z, 1, 1), 3.0f);
    EXPECT_FLOAT_EQ(PinMianChaZhi(x, y, z, 0.5f, 0), 0.5f);
    // Collinear points: the normal's z is replaced, the answer stays finite.
    float cx[3] = {0, 1, 2}, cy[3] = {0, 1, 2}, cz[3] = {0, 0, 0};
    EXPECT_FLOAT_EQ(PinMianChaZhi(cx, cy, cz, 5, 5), 0.0f);
}

TEST(RandomPermutation, IsAPermutationAndLeavesRandAlone)
{
    int one = -1;
    RandomArray(1, &one);
    EXPECT_EQ(one, 0);
    int untouched = -1;
    EXPECT_EQ(RandomArray(0, &untouched), 0);
    EXPECT_EQ(untouched, -1);

    v3d_srand(1234);
    const int r1 = v3d_rand();
    v3d_srand(1234);
    std::vector<int> order(1000, -1);
    EXPECT_EQ(RandomArray(1000, order.data()), 0);
    // The library's handle generator goes on as if RandomArray had not run.
    EXPECT_EQ(v3d_rand(), r1);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(sorted[i], i);
    // Large n: no overflow, still a permutation.
    std::vector<int> big(100000);
    RandomArray(100000, big.data());
    std::sort(big.begin(), big.end());
    EXPECT_EQ(big.front(), 0);
    EXPECT_EQ(big.back(), 99999);
    EXPECT_EQ(std::adjacent_find(big.begin(), big.end()), big.end());
}

int64_t FixedClock()
{
    // 2026-02-01 09:05:03.250 UTC
    return 1769936703250LL;
}

TEST(TimeStamp, FormatsLocalTime)
{
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    v3d_time_source old = v3d_set_time_source(FixedClock);
    EXPECT_EQ(std::string(GetTimeString()), "2026-02-01 09:05:03");
    v3d_set_time_source(old);
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ScriptBlocks, LinesAndInlineStyles)
{
    TempDir dir;
    FILE* fp = std::fopen(dir.File("book.txt").c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(MorvekScript(fp, "InsertDxf=a_jt_01.dxf"), 1);
    EXPECT_EQ(ColorText(fp, "NG", 0), 1);
    EXPECT_EQ(ColorText(fp, "OK", 1), 1);
    const std::string longText(12000, 'w');
    EXPECT_EQ(MorvekScript_Text(fp, longText.c_str(), 0x00FF00, 1.5f), 1);
    std::fclose(fp);
    EXPECT_EQ(MorvekScript_Text(nullptr, "x", 0, 1.0f), 0);
    EXPECT_EQ(ColorText(nullptr, "x", 1), 1);

    const std::string b = "%%%[MorvekScript%%%", e = "%%%MorvekScript]%%%";
    const std::string expect = "\n" + b + "InsertDxf=a_jt_01.dxf" + e + "\n" + b +
                               "TextStyle=        255     1.000NG" + e + b +
                               "TextStyle=          0     1.000OK" + e + b +
                               "TextStyle=      65280     1.500" + longText + e;
    EXPECT_EQ(dir.Read("book.txt"), expect);
}

} // namespace
