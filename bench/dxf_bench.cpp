// Writing and reading a drawing of about 200,000 entities (lines, texts, circles, polylines of
// ten vertices, inserts) in the R12 and AC1015 forms: entities per second, megabytes per second
// and, for the readers, the heap a read drawing takes against the file's size. Where dxflib is
// installed (libdxflib-dev), a small reader of it that stores every entity reads the same R12
// file, so that the two readers are compared in one run.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dxf/formats/DxfFormats.h"

#ifdef V3D_HAVE_DXFLIB
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <vector>
#endif

namespace {

// Builds one drawing in memory, writes it to files and reads files of it back, with only the
// writing or reading meant to be timed. Drawing() fills a single DXF object that stays alive for
// the whole process, so whichever benchmark asks for it first pays for the building before its own
// loop starts. WriteBench writes the same path over and over, while the readers write their input
// file once before the loop and then load it into a new object on each iteration. File size and
// entity count turn the times into rates.
const int kPerKind = 40000; // five kinds: 200,000 entities
const int kEntities = 5 * kPerKind;

std::string TempPath(const char* name)
{
    // An unset or empty V3D_TEST_TMP falls back to /tmp. The process id keeps two runs at once
    // from sharing a file: "read12" in process 812 becomes /tmp/read12.812.dxf.
    const char* base = getenv("V3D_TEST_TMP");
    std::string dir = (base && *base) ? base : "/tmp";
    return dir + "/" + name + "." + std::to_string(getpid()) + ".dxf";
}

// Gives 0 when the file can't be examined, so a caller that divides by the size has to test it
// first, as ReadBench does.
long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The generated drawing, built once through the writer interface.
DXF& Drawing()
{
    static std::unique_ptr<DXF> doc;
    // Only the first call builds; later calls return the same object, so a change made to it by
    // one benchmark would be seen by those that run after it.
    if (doc) return *doc;
    doc.reset(new DXF);
    DXF& d = *doc;
    d.New_MemDxf();
    d.Add_Layer("WALL", 1, "CONTINUOUS");
    d.Add_Layer("AXIS", 5, "CONTINUOUS");
    d.Add_STyle("HZ", "txt", "hztxt", 0.0f, 0.75f);
    // The inserts below refer to this block by the name MARK, so both names must stay equal. The
    // lists take pointers, which is why the block and its entities come from new and not from
    // local variables.
    ACAD_BLOCK* mark = new ACAD_BLOCK;
    DxfCopyText(mark->Name, "MARK");
    ACAD_LINE* l = new ACAD_LINE;
    l->x1 = -5, l->x2 = 5;
    mark->Entities.AddTail(l);
    ACAD_CIRCLE* c = new ACAD_CIRCLE;
    c->R = 4;
    mark->Entities.AddTail(c);
    d.m_BlockList.AddTail(mark);

    // z, b and w stay zero for all the polylines; only x and y are refilled on each pass.
    float x[10], y[10], z[10] = {}, b[10] = {}, w[10] = {};
    for (int i = 0; i < kPerKind; ++i) {
        // Places the groups on a grid 200 wide with a step of 150. For i = 450 the column is 50
        // and the row 2, so ox = 7500 and oy = 300. The division by 200 must stay an integer one,
        // or the rows would slope.
        const float ox = static_cast<float>(i % 200) * 150.0f;
        const float oy = static_cast<float>(i / 200) * 150.0f;
        d.Write_Line(ox, oy, 0, ox + 100.25f, oy + 50.5f, 0, 1.0f, "WALL", "BYLAYER", "BYLAYER");
        d.Write_Text(ox, oy + 60, 0, 3.5f, 0, "Beam B-12 300x600", "STANDARD", "AXIS", "7",
                     "BYLAYER");
        d.Write_Circle(ox + 50, oy + 50, 0, 12.5f, 1.0f, "WALL", "3", "BYLAYER");
        // Gives a zigzag from ox to ox + 90 whose odd vertices lie 5 higher than the even ones.
        for (int k = 0; k < 10; ++k) {
            x[k] = ox + 10.0f * k;
            y[k] = oy + ((k & 1) ? 5.0f : 0.0f);
        }
        ACAD_POLYLINE* p =
            d.Write_Pline(10, x, y, z, b, 0, w, w, 1.0f, "AXIS", "BYLAYER", "BYLAYER");
        // One polyline in four, 10,000 in all, also carries its index as extended data, so the
        // files hold both kinds.
        if (p && (i % 4) == 0) p->SetXData1(i);
        ACAD_INSERT* in = new ACAD_INSERT;
        DxfCopyText(in->BlockName, "MARK");
        in->x = ox + 75, in->y = oy + 25;
        d.m_EntityList.AddTail(in);
    }
    return d;
}

// Each pass writes the same drawing to the same path, so the size found once after the loop stands
// for all the iterations when the bytes are added up.
void WriteBench(benchmark::State& state, bool ac1015)
{
    DXF& d = Drawing();
    const std::string path = TempPath(ac1015 ? "bench2000" : "bench12");
    for (auto _ : state) {
        const int ok = ac1015 ? d.Write_MemDxf_To_File2000(path.c_str())
                              : d.Write_MemDxf_To_File(path.c_str());
        if (!ok) state.SkipWithError("the file could not be written");
    }
    const long size = FileSize(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    // The library multiplies this value by the iterations and divides by the time, so it must be
    // the count for one pass: 200,000 entities written in 0.5 s show as 400,000 per second.
    state.counters["entities/s"] =
        benchmark::Counter(kEntities, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    remove(path.c_str());
}

// The input file is written before the loop, so its cost stays out of the result. Building the
// empty object, the heap readings and the clearing are done with the timer paused.
void ReadBench(benchmark::State& state, bool ac1015)
{
    DXF& d = Drawing();
    const std::string path = TempPath(ac1015 ? "read2000" : "read12");
    const int ok =
        ac1015 ? d.Write_MemDxf_To_File2000(path.c_str()) : d.Write_MemDxf_To_File(path.c_str());
    if (!ok) {
        state.SkipWithError("the file could not be written");
        return;
    }
    const long size = FileSize(path);
    double heapRatio = 0;
    INT_PTR read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Taken before r exists, so that whatever its constructor allocates counts as part of the
        // drawing's heap.
        const size_t before = mallinfo2().uordblks;
        DXF r;
        state.ResumeTiming();
        // Opening the empty drawing is timed together with the reading.
        r.Open_MemDxf();
        if (!r.Read_FileDxf_To_Mem(path.c_str())) state.SkipWithError("the file was not read");
        state.PauseTiming();
        const size_t after = mallinfo2().uordblks;
        // Bytes of heap gained per byte of file: a 20 MB file that adds 30 MB gives 1.5. Each pass
        // overwrites the value, so the counter shows the last one.
        heapRatio = size > 0 ? static_cast<double>(after - before) / static_cast<double>(size) : 0;
        read = r.m_EntityList.GetCount();
        // Emptied while the timer is paused, because r's destructor runs only after ResumeTiming
        // and would otherwise free the whole drawing on the clock.
        r.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    // Uses the number of entities found in the list, not kEntities, so the rate reflects what was
    // really read.
    state.counters["entities/s"] = benchmark::Counter(
        static_cast<double>(read), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["heap/file"] = heapRatio;
    remove(path.c_str());
}

#ifdef V3D_HAVE_DXFLIB
// Keeps every entity dxflib reports, with its layer, as a program that shows the drawing does.
class StoringReader : public DL_CreationAdapter {
public:
    // The layer is copied beside the data because dxflib keeps the current attributes in the
    // adapter and replaces them for the next entity.
    struct Line {
        DL_LineData d;
        std::string layer;
    };
    struct Text {
        DL_TextData d;
        std::string layer;
    };
    struct Circle {
        DL_CircleData d;
        std::string layer;
    };
    struct Insert {
        DL_InsertData d;
        std::string layer;
    };
    // dxflib reports a polyline first and its vertices afterwards, one call each, so the vector
    // starts empty and addVertex fills it.
    struct Polyline {
        DL_PolylineData d;
        std::string layer;
        std::vector<DL_VertexData> vertices;
    };
    void addLine(const DL_LineData& d) override { lines.push_back({d, attributes.getLayer()}); }
    void addText(const DL_TextData& d) override { texts.push_back({d, attributes.getLayer()}); }
    void addCircle(const DL_CircleData& d) override
    {
        circles.push_back({d, attributes.getLayer()});
    }
    void addInsert(const DL_InsertData& d) override
    {
        inserts.push_back({d, attributes.getLayer()});
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        polylines.push_back({d, attributes.getLayer(), {}});
    }
    void addVertex(const DL_VertexData& d) override
    {
        // A vertex belongs to the polyline added last; one that comes before any polyline is
        // dropped.
        if (!polylines.empty()) polylines.back().vertices.push_back(d);
    }
    // Vertices are left out, so a polyline of ten vertices counts as one entity.
    size_t Count() const
    {
        return lines.size() + texts.size() + circles.size() + inserts.size() + polylines.size();
    }

    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Circle> circles;
    std::vector<Insert> inserts;
    std::vector<Polyline> polylines;
};
#endif

void BM_ReadR12Dxflib(benchmark::State& state)
{
#ifdef V3D_HAVE_DXFLIB
    DXF& d = Drawing();
    const std::string path = TempPath("read12dxflib");
    if (!d.Write_MemDxf_To_File(path.c_str())) {
        state.SkipWithError("the file could not be written");
        return;
    }
    const long size = FileSize(path);
    size_t read = 0;
    for (auto _ : state) {
        // Held by pointer so that it can be freed at a chosen moment, inside the pause below; a
        // local object would be destroyed after the timer had resumed.
        std::unique_ptr<StoringReader> r(new StoringReader);
        DL_Dxf dxf;
        if (!dxf.in(path, r.get())) state.SkipWithError("dxflib did not read the file");
        read = r->Count();
        state.PauseTiming();
        r.reset(); // freeing what was read is not part of the reading
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["entities/s"] = benchmark::Counter(
        static_cast<double>(read), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    remove(path.c_str());
#else
    state.SkipWithError("dxflib is not installed (libdxflib-dev): no peer to compare with");
    for (auto _ : state) {}
#endif
}

// BENCHMARK registers functions that take only the state, so these four wrappers fix the file
// form.
void BM_WriteR12(benchmark::State& s)
{
    WriteBench(s, false);
}
void BM_Write2000(benchmark::State& s)
{
    WriteBench(s, true);
}
void BM_ReadR12(benchmark::State& s)
{
    ReadBench(s, false);
}
void BM_Read2000(benchmark::State& s)
{
    ReadBench(s, true);
}

} // namespace

// Wall-clock time is used because waiting for the disk does not show up in CPU time.
BENCHMARK(BM_WriteR12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadR12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadR12Dxflib)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
