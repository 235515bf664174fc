// Contour crossing points and tracing.
#include <algorithm>
#include <sstream>

#include "ContoursTest.h"

using namespace v3dtest;

namespace {

using Pts = std::vector<std::pair<float, float>>;

Pts Xy(const std::vector<CDengGaoDian>& line)
{
    Pts out;
    for (const CDengGaoDian& p : line) out.push_back({p.x, p.y});
    return out;
}

void ExpectPoints(const std::vector<CDengGaoDian>& line, const Pts& want, const char* what)
{
    ASSERT_EQ(line.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(line[i].x, want[i].first, 1e-5) << what << " point " << i;
        EXPECT_NEAR(line[i].y, want[i].second, 1e-5) << what << " point " << i;
    }
}

class TraceTest : public ContoursTest {};

// Two triangles of a unit square with the value x + y.
TEST_F(TraceTest, SquareLinesLevelByLevel)
{
    CChang c;
    GridField(c, 1, 1, [](float x, float y) { return x + y; });
    struct Case {
        float level;
        Pts points;
    } cases[] = {
        {0.5f, {{0.5f, 0}, {0.25f, 0.25f}, {0.25f, 0.25f}, {0, 0.5f}}},
        {1.5f, {{1, 0.5f}, {0.75f, 0.75f}, {0.75f, 0.75f}, {0.5f, 1}}},
        // The level of two corners: both triangles hold three marks.
        {1.0f, {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 1}}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.TraceOne(k.level), 1);
        EXPECT_EQ(c.m_fCurLevel, k.level);
        ASSERT_EQ(c.m_arrayDGX.GetSize(), 1) << k.level;
        ExpectPoints(Line(c, 0), k.points, "square");
    }
    // Outside the values: no line, and the last level's lines are gone.
    EXPECT_EQ(c.TraceOne(5), 1);
    EXPECT_EQ(c.m_arrayDGX.GetSize(), 0);
}

// A level equal to a node's value: the crossings lie on that node, and a value below zero is
// treated like its mirror above zero.
TEST_F(TraceTest, LevelOnANodeGivesTheSameLinesWhateverTheSign)
{
    struct Centre {
        float others, centre;
    } centres[] = {{5, 1}, {5, 0}, {5, -3}, {-5, 3}, {-5, 0}, {-5, -1}};
    for (const Centre& k : centres) {
        CChang c;
        GridField(c, 2, 2,
                  [&](float x, float y) { return x == 1 && y == 1 ? k.centre : k.others; });
        c.TraceOne(k.centre);
        ASSERT_EQ(c.m_arrayDGX.GetSize(), 1) << k.others << " " << k.centre;
        const std::vector<CDengGaoDian> line = Line(c, 0);
        EXPECT_EQ(line.size(), 12u) << k.others << " " << k.centre;
        for (const CDengGaoDian& p : line) EXPECT_TRUE(Near(p.x, 1) && Near(p.y, 1));
    }

    // Rows of values, the middle row on the level: a line through the triangles below it and
    // one through those above it, every point on a node of the middle row.
    const float rows[][3] = {{1, 2, 3}, {-3, -2, -1}, {-1, 0, 1}};
    for (const auto& r : rows) {
        CChang c;
        GridField(c, 2, 2, [&](float, float y) { return r[static_cast<int>(y)]; });
        c.TraceOne(r[1]);
        ASSERT_EQ(c.m_arrayDGX.GetSize(), 2) << r[1];
        for (int l = 0; l < 2; ++l) {
            const std::vector<CDengGaoDian> line = Line(c, l);
            EXPECT_EQ(line.size(), 8u) << r[1];
            for (const CDengGaoDian& p : line) {
                EXPECT_TRUE(Near(p.y, 1)) << r[1];
                EXPECT_TRUE(Near(p.x, 0) || Near(p.x, 1) || Near(p.x, 2)) << r[1];
            }
        }
    }
}

// A flat triangle or an edge of nearly equal ends gets no mark.
TEST_F(TraceTest, FlatPartsAreNotMarked)
{
    CChang c;
    GridField(c, 1, 1, [](float x, float) { return x < 0.5f ? 2.0f : 2.00000005f; });
    c.FormDengGaoDian(2);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(c.m_arrayTri[t].m_byteEdgeFlag[k], 1);
    c.TraceOne(2);
    EXPECT_EQ(c.m_arrayDGX.GetSize(), 0);
}

// A linear field gives straight open lines from boundary to boundary at the right places.
TEST_F(TraceTest, LinearFieldGivesStraightLines)
{
    CChang c;
    GridField(c, 8, 6, [](float x, float y) { return 0.5f * x + y; });
    for (float level : {0.3f, 2.7f, 5.55f}) {
        c.TraceOne(level);
        ASSERT_EQ(c.m_arrayDGX.GetSize(), 1) << level;
        const std::vector<CDengGaoDian> line = Line(c, 0);
        ASSERT_GE(line.size(), 4u);
        for (const CDengGaoDian& p : line) EXPECT_NEAR(0.5f * p.x + p.y, level, 1e-4) << level;
        // Its ends lie on the net's boundary, and consecutive points move one way.
        for (const CDengGaoDian* e : {&line.front(), &line.back()})
            EXPECT_TRUE(Near(e->x, 0) || Near(e->x, 8) || Near(e->y, 0) || Near(e->y, 6));
        const float dir = line.back().x - line.front().x;
        for (size_t i = 1; i < line.size(); ++i)
            EXPECT_GE((line[i].x - line[i - 1].x) * dir, -1e-5f);
    }
}

// A radial field gives one closed loop per level, its last point on its first.
TEST_F(TraceTest, RadialFieldGivesClosedLoops)
{
    CChang c;
    GridField(c, 10, 10, [](float x, float y) { return std::hypot(x - 5.0f, y - 5.0f); });
    for (float level : {1.3f, 2.45f, 3.7f}) {
        c.TraceOne(level);
        ASSERT_EQ(c.m_arrayDGX.GetSize(), 1) << level;
        const std::vector<CDengGaoDian> line = Line(c, 0);
        EXPECT_GT(line.size(), 8u);
        EXPECT_NEAR(line.front().x, line.back().x, 1e-5);
        EXPECT_NEAR(line.front().y, line.back().y, 1e-5);
        for (const CDengGaoDian& p : line)
            EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), level, 0.1) << level;
    }
}

// Which value the crossings follow, and the height that every crossing gets.
TEST_F(TraceTest, CrossingsFollowTheTracedIndexAndCarryTheirHeight)
{
    CChang c;
    GridField(c, 2, 2, [](float x, float) { return x; });
    for (int i = 0; i < c.m_arrayNode.GetSize(); ++i) {
        CChangNode& n = c.m_arrayNode[i];
        n.value[0] = 10 * n.y; // the height
        n.value[1] = n.x;
        n.value[2] = n.y;
    }
    struct Case {
        int alt, altIndex, cur;
        bool alongX; // the lines are lines of constant x
    } cases[] = {{0, 2, 1, true}, {1, 2, 1, false}, {2, 2, 1, true}, {1, 1, 2, true}};
    for (const Case& k : cases) {
        c.m_bAltIndex = k.alt;
        c.m_nAltIndex = k.altIndex;
        c.m_nCurIndex = k.cur;
        c.TraceOne(0.5f);
        ASSERT_EQ(c.m_arrayDGX.GetSize(), 1) << k.alt;
        for (const CDengGaoDian& p : Line(c, 0)) {
            EXPECT_NEAR(k.alongX ? p.x : p.y, 0.5f, 1e-5) << k.alt;
            // Heights follow value[0] along the edge, whatever index is traced.
            EXPECT_NEAR(p.z, 10 * p.y, 1e-4) << k.alt;
        }
    }
}

// The crossing points of each level against matplotlib's tricontour on the same net.
TEST_F(TraceTest, CrossingPointsMatchMatplotlib)
{
    V3D_REQUIRE_MATPLOTLIB();
    CChang c;
    // An irregular field on a sheared grid, with levels between the node values.
    GridField(c, 12, 9, [](float x, float y) {
        return std::sin(0.6f * x) * 3 + std::cos(0.45f * y) * 2 + 0.1f * x * y;
    });
    for (int i = 0; i < c.m_arrayNode.GetSize(); ++i)
        c.m_arrayNode[i].x += 0.3f * c.m_arrayNode[i].y;
    const std::string path = tmp.File("net.chg");
    ASSERT_EQ(c.SaveData(path.c_str()), 1);
    CChang d; // the field as written, six decimals
    ASSERT_EQ(d.LoadData(path.c_str()), 1);
    float lo = 0, hi = 0;
    d.GetMinMaxZ(lo, hi);
    std::vector<float> levels;
    for (int k = 0; k < 7; ++k) levels.push_back(lo + (hi - lo) * (k + 0.37f) / 7);
    std::string out;
    std::ostringstream cmd;
    cmd << PythonPath() << " '" << TricontourScript() << "' points '" << path << "'";
    for (float l : levels) cmd << " " << l;
    ASSERT_EQ(RunCommand(cmd.str(), out), 0) << out;
    std::istringstream in(out);
    for (float level : levels) {
        std::string word;
        size_t n = 0;
        in >> word >> n;
        ASSERT_EQ(word, "level") << out;
        Pts theirs(n);
        for (auto& p : theirs) in >> p.first >> p.second;
        // Distinct crossing points on both sides.
        auto distinct = [](Pts pts) {
            std::sort(pts.begin(), pts.end());
            Pts u;
            for (const auto& p : pts)
                if (std::none_of(u.begin(), u.end(), [&](const auto& q) {
                        return std::fabs(p.first - q.first) < 1e-4f &&
                               std::fabs(p.second - q.second) < 1e-4f;
                    }))
                    u.push_back(p);
            return u;
        };
        d.TraceOne(level);
        Pts ours;
        for (int l = 0; l < d.m_arrayDGX.GetSize(); ++l)
            for (const auto& p : Xy(Line(d, l))) ours.push_back(p);
        const Pts mine = distinct(ours), peer = distinct(theirs);
        EXPECT_GT(mine.size(), 0u) << level;
        EXPECT_EQ(mine.size(), peer.size()) << level;
        for (const auto& p : mine)
            EXPECT_TRUE(std::any_of(peer.begin(), peer.end(),
                                    [&](const auto& q) {
                                        return std::fabs(p.first - q.first) < 1e-4f &&
                                               std::fabs(p.second - q.second) < 1e-4f;
                                    }))
                << level << ": " << p.first << ", " << p.second;
    }
}

} // namespace
