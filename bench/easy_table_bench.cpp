// Input tables of 100 and 10,000 rows by 8 bound columns (integers, floats, doubles, texts,
// lists, checks): a rebuild, a rebuild that sorts the rows again, a paint of an 800 x 600
// window, and a commit whose state rule sets the state of a row.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Vantrel3DBIM.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"

namespace {

// Times a table whose cells are bound by pointer to the vectors of a Data object, so those vectors
// must keep their size while the table is in use. ReSetCellData clears the table and describes it
// again from that data. Fixture starts from a reset window system and shows the table inside a
// host window, after which each benchmark repeats one action on it: an update, a repaint or a
// commit.
struct Data {
    explicit Data(int rows)
        : n((size_t)rows), ints(n), picks(n), checks(n), floats(n), doubles(n), texts(n), chars(n)
    {
        for (size_t r = 0; r < n; ++r) {
            ints[r] = (int)r;
            picks[r] = (int)(r % 3);
            floats[r] = 0.5f * (float)r;
            doubles[r] = 0.25 * (double)r;
            texts[r].Format("row %d", (int)r);
            std::snprintf(chars[r].b, sizeof chars[r].b, "C%d", (int)(r % 50));
        }
    }
    // Must stay the first member: members are initialised in the order of declaration, and the
    // vectors take their length from n.
    size_t n;
    std::vector<int> ints, picks, checks;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<CString> texts;
    // A vector can't hold plain arrays, so the struct gives each row its own 16-byte text buffer.
    struct Buf {
        char b[16];
    };
    std::vector<Buf> chars;
};

class BenchTable : public CEasyTableWnd {
public:
    explicit BenchTable(Data& d) : m_d(d) {}
    int ReSetCellData() override
    {
        ClearEasyTable();
        // Ten edges make nine columns, closed by -1; column 2 runs from 60 to 140. Column 1 shows
        // the row number and the other eight are bound.
        int edges[] = {0, 60, 140, 220, 300, 380, 460, 540, 620, 700, -1};
        IniEasyTable((int)m_d.n, 0, edges, nullptr);
        // Static, so the texts outlive this call. The picks are r % 3 and so stay within the three
        // items.
        static CString items[] = {"steel", "concrete", "timber"};
        for (int r = 1; r <= (int)m_d.n; ++r) {
            // Table rows count from 1, the vectors from 0.
            size_t k = (size_t)r - 1;
            AddText(r, 1, "%d", r);
            CETCell* c = AddInt(r, 2, &m_d.ints[k]);
            // A value above 100000 greys row r; otherwise the row can be edited.
            c->AddReact(ETCR_HANGSTATE, r, 0, "V,>,100000,?,GRAY,:,EDIT");
            AddFloat(r, 3, &m_d.floats[k], "%.2f");
            AddDouble(r, 4, &m_d.doubles[k], "%.3f");
            AddCString(r, 5, &m_d.texts[k]);
            AddInt(r, 6, &m_d.picks[k], 3, items);
            AddChar(r, 7, m_d.chars[k].b, 0, nullptr, 0, (int)sizeof m_d.chars[k].b);
            AddCheck(r, 8, &m_d.checks[k]);
            AddDouble(r, 9, &m_d.doubles[k], "%.1f");
        }
        return 1;
    }
    Data& m_d;
};

struct Fixture {
    explicit Fixture(int rows) : data(rows), table(data)
    {
        PlatformResetWindows();
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620,
                      nullptr, nullptr);
        table.Create(CRect(0, 0, 800, 600), &host, 1);
        table.ShowWindow(SW_SHOW);
        PlatformPumpMessages();
    }
    ~Fixture() { PlatformResetWindows(); }
    // Declared before the table, which keeps a reference to it and is therefore destroyed first.
    Data data;
    CWnd host;
    BenchTable table;
};

void BM_Rebuild(benchmark::State& state)
{
    Fixture f((int)state.range(0));
    for (auto _ : state) f.table.UpdateTable();
}
BENCHMARK(BM_Rebuild)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// A rebuild that sorts the rows again by the float column, as after a click on its title.
void BM_SortedRebuild(benchmark::State& state)
{
    Fixture f((int)state.range(0));
    f.table.m_bSortOnTitle = 1;
    f.table.m_nSortLie = 3;
    for (auto _ : state) f.table.UpdateTable();
}
BENCHMARK(BM_SortedRebuild)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state)
{
    Fixture f((int)state.range(0));
    for (auto _ : state) {
        f.table.Invalidate();
        // Paints at once, so that the work falls inside the iteration.
        f.table.UpdateWindow();
    }
}
BENCHMARK(BM_Paint)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CommitWithRowState(benchmark::State& state)
{
    Fixture f((int)state.range(0));
    int k = 0;
    // Alternates "5" and "200000", on either side of the rule's limit of 100000, so from the
    // second commit on each one changes the state of row 2.
    for (auto _ : state) f.table.DealChangeData(2, 2, (++k & 1) ? "5" : "200000");
}
BENCHMARK(BM_CommitWithRowState)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
