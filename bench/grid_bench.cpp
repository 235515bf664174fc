// Grid window: a paint and the scrolls with their repaints, for a grid whose 10 columns take
// their texts from the callbacks, in an 800 x 600 window; 100 rows against 10,000 rows (no cost
// may grow with the row count).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Vantrel3DBIMTest.h"

namespace {

// Times a grid that stores no cell texts: GetHangLieString makes each one when asked. Scene shows
// the grid in a host window and paints it once before the timing starts. Its Scroll sends a scroll
// request and then repaints, so a benchmark step covers both. The scroll benchmarks go back and
// forth, which keeps the position from settling at an end of the range.
class BenchGrid : public CTableWnd {
public:
    explicit BenchGrid(int rows) : m_rows(rows) {}
    // The widths are emptied first, so a second call doesn't add columns. One of 50 and nine of 90
    // make 860, wider than the 800 window.
    void InitialAllData() override
    {
        m_nHangNum = m_rows;
        m_nTitleHeight = 24;
        m_nHangHeight = 20;
        m_arWidth.RemoveAll();
        m_arWidth.Add(50);
        for (int c = 2; c <= 10; ++c) m_arWidth.Add(90);
    }
    CString GetHangLieString(int row, int col) override
    {
        CString s;
        // Row 0 is the title row. For other cells the text follows from the position alone: row
        // 12, column 9 gives "12.63".
        if (row == 0)
            s.Format("列%d", col);
        else
            s.Format("%d.%02d", row, col * 7 % 100);
        return s;
    }
    // Edits are ignored, as the texts are computed and there is nothing to store them in.
    void DealChangeData(int, int, CString) override {}

private:
    int m_rows;
};

struct Scene {
    CWnd host;
    BenchGrid grid;
    explicit Scene(int rows) : grid(rows)
    {
        PlatformResetWindows();
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700,
                      nullptr, nullptr);
        grid.Create(CRect(0, 0, 800, 600), &host, 100);
        grid.ShowWindow(SW_SHOW);
        grid.SetFocus(); // the wheel goes to the focus window
        Repaint();
    }
    // Runs before the members are destroyed, so the windows are reset while host and grid still
    // exist.
    ~Scene() { PlatformResetWindows(); }
    void Repaint()
    {
        // UpdateWindow paints what is invalid right away; pumping then handles the messages still
        // queued.
        grid.UpdateWindow();
        PlatformPumpMessages();
    }
    void Scroll(int code, int pos = 0)
    {
        PlatformScroll(grid.m_hWnd, SB_VERT, code, pos);
        Repaint();
    }
};

void BM_Paint(benchmark::State& state)
{
    Scene s((int)state.range(0));
    for (auto _ : state) {
        s.grid.Invalidate();
        s.Repaint();
    }
}

void BM_LineScroll(benchmark::State& state)
{
    Scene s((int)state.range(0));
    bool down = true;
    for (auto _ : state) {
        s.Scroll(down ? SB_LINEDOWN : SB_LINEUP);
        down = !down;
    }
}

void BM_PageScroll(benchmark::State& state)
{
    Scene s((int)state.range(0));
    bool down = true;
    for (auto _ : state) {
        s.Scroll(down ? SB_PAGEDOWN : SB_PAGEUP);
        down = !down;
    }
}

void BM_ThumbToMiddle(benchmark::State& state)
{
    Scene s((int)state.range(0));
    // Read from the grid once it is shown, since the range depends on the row count. The thumb
    // then jumps between this position and the top, starting with the middle.
    const int middle = s.grid.m_nVScrollMax / 2;
    bool there = false;
    for (auto _ : state) {
        s.Scroll(SB_THUMBPOSITION, there ? 0 : middle);
        there = !there;
    }
}

void BM_HundredWheelSteps(benchmark::State& state)
{
    Scene s((int)state.range(0));
    bool down = true;
    for (auto _ : state) {
        // One iteration is 100 wheel steps, each with its own repaint, so its time is not that of
        // a single step. A negative delta scrolls down.
        for (int i = 0; i < 100; ++i) {
            PlatformWheel(s.grid.m_hWnd, 400, 300, down ? -WHEEL_DELTA : WHEEL_DELTA);
            s.Repaint();
        }
        // back and forth over the same 100 rows (the 100-row table scrolls 75 of them)
        down = !down;
    }
}

} // namespace

// Each benchmark runs with 100 and 10,000 rows, so the two times can be compared directly.
BENCHMARK(BM_Paint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineScroll)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageScroll)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThumbToMiddle)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredWheelSteps)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
