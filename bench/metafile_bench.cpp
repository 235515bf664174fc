// Windows metafiles: writing 1,000,000 line and text records into a file through a metafile
// context, then reading the file and playing it into a 1920 x 1080 memory context.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"

namespace {

// Times the two directions of metafile work on the same generated data. Write records kGroups
// groups into the file named by TempPath; BM_WriteWmf times that call, while BM_ReadAndPlayWmf
// makes it once before its loop and times loading, playing and freeing. Both turn kRecords into a
// records/s rate and remove the file at the end.
const int kGroups = 333334;       // a move, a line and a text each
const int kRecords = 3 * kGroups; // 1,000,002 records

std::string TempPath()
{
    const char* base = getenv("V3D_TEST_TMP");
    std::string dir = (base && *base) ? base : "/tmp";
    // The process id keeps benchmark processes running at the same time from overwriting each
    // other's file.
    return dir + "/metafile_bench." + std::to_string(getpid()) + ".wmf";
}

void Write(const std::string& path)
{
    HDC mdc = CreateMetaFile(path.c_str());
    PlatformGdiSetLogging(mdc, false);
    SetBkMode(mdc, TRANSPARENT); // as drawings write their texts
    char text[8];
    for (int i = 0; i < kGroups; ++i) {
        // Keeps every line inside 1920 x 1080: x is at most 1899 and y at most 1059, so line ends
        // reach at most 1919 and 1074.
        int x = (i * 37) % 1900, y = (i * 53) % 1060;
        MoveToEx(mdc, x, y, nullptr);
        LineTo(mdc, x + 20, y + 15);
        int n = std::snprintf(text, sizeof text, "%d", i % 1000);
        TextOut(mdc, x, y, text, n);
    }
    // Deleting the handle frees only the metafile object; the file on disk stays for the reader.
    DeleteMetaFile(CloseMetaFile(mdc));
}

void BM_WriteWmf(benchmark::State& state)
{
    std::string path = TempPath();
    for (auto _ : state) Write(path);
    state.counters["records/s"] =
        benchmark::Counter((double)kRecords, benchmark::Counter::kIsIterationInvariantRate);
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteWmf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndPlayWmf(benchmark::State& state)
{
    std::string path = TempPath();
    Write(path);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 1920, 1080);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    PlatformGdiSetLogging(mem, false);
    for (auto _ : state) {
        HMETAFILE h = GetMetaFile(path.c_str());
        if (!h || !PlayMetaFile(mem, h)) state.SkipWithError("the metafile did not play");
        DeleteMetaFile(h);
    }
    state.counters["records/s"] =
        benchmark::Counter((double)kRecords, benchmark::Counter::kIsIterationInvariantRate);
    // The bitmap must be out of the context before it is deleted.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadAndPlayWmf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
