// The part library of an open-source CAD program (Debian package librecad-data), drawings this
// library did not write: every one reads, and where python3-ezdxf is installed, the entities of
// each supported type are as many as ezdxf finds in the model space. Skipped with a message when
// the folder is not installed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FormatsTest.h"
#include "tests/common/Ezdxf.h"

#ifdef V3D_HAVE_DXFLIB
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#endif

using namespace v3dtest;

namespace {

// Root of the search for drawings; when it is not a directory the test skips rather than fails.
const char kLibrary[] = "/usr/share/librecad/library";

using Counts = std::map<std::string, int>;

// The returned names serve as map keys, so they have to be spelled exactly as in the Python
// script's kinds table and in DxflibCounter, or equal counts would compare as different.
const char* TypeName(ACAD_Entity_Type t)
{
    // Indexed by the numeric value of the type, so the names must stand in the order of the enum's
    // values.
    static const char* const names[] = {"POINT",  "LINE",      "TEXT",  "CIRCLE",
                                        "ARC",    "POLYLINE",  "SOLID", "3DFACE",
                                        "INSERT", "DIMENSION", "HATCH"};
    // The bound 11 is the length of names and has to grow with it; a value outside 0 to 10 gives
    // OTHER instead of reading past the array.
    return t >= 0 && t < 11 ? names[t] : "OTHER";
}

// Prints "path<TAB>TYPE=n ..." per file (or "path<TAB>ERROR name" when ezdxf cannot read it),
// counting the model-space entities of the types the library keeps: a lightweight polyline is a
// polyline, a text with nothing to show is left out, as the library's reader does.
const char kCount[] = R"PY(
import sys, ezdxf
kinds = {'POINT': 'POINT', 'LINE': 'LINE', 'TEXT': 'TEXT', 'CIRCLE': 'CIRCLE', 'ARC': 'ARC',
         'POLYLINE': 'POLYLINE', 'LWPOLYLINE': 'POLYLINE', 'SOLID': 'SOLID', '3DFACE': '3DFACE',
         'INSERT': 'INSERT', 'DIMENSION': 'DIMENSION', 'HATCH': 'HATCH'}
out = open(sys.argv[2], 'w', encoding='utf-8', errors='surrogateescape')
for path in open(sys.argv[1], encoding='utf-8', errors='surrogateescape').read().split('\n'):
    if not path:
        continue
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:
        out.write('%s\tERROR %s\n' % (path, type(e).__name__))
        continue
    c = {}
    for e in doc.modelspace():
        k = kinds.get(e.dxftype())
        if k is None or (k == 'TEXT' and e.dxf.text.strip(' ') == ''):
            continue
        c[k] = c.get(k, 0) + 1
    out.write('%s\t%s\n' % (path, ' '.join('%s=%d' % kv for kv in sorted(c.items()))))
)PY";

// Gives counts a canonical text, so that two readings can be compared as strings. The map iterates
// in key order, which matches sorted() in the Python script: three lines and one circle give
// "CIRCLE=1 LINE=3" on both sides. A drawing with no counted entity gives an empty string, as the
// script does after its tab.
std::string Format(const Counts& c)
{
    std::string s;
    for (const auto& kv : c)
        s += (s.empty() ? "" : " ") + kv.first + "=" + std::to_string(kv.second);
    return s;
}

#ifdef V3D_HAVE_DXFLIB
// Counts, per type the library keeps, the entities outside block definitions that dxflib
// reports: a lightweight polyline is a polyline, a text with nothing to show is left out, as
// the library's reader does; every kind of dimension is a DIMENSION.
class DxflibCounter : public DL_CreationAdapter {
public:
    // An entry appears only when its first entity is counted, so no type is listed with a zero
    // that would upset the string comparison.
    Counts counts;

    // Between this call and endBlock the entity callbacks still arrive, but Add ignores them.
    void addBlock(const DL_BlockData&) override { ++m_inBlock; }
    void endBlock() override
    {
        // The guard keeps a stray block end from taking the depth below zero, after which Add
        // would count nothing.
        if (m_inBlock > 0) --m_inBlock;
    }
    void addPoint(const DL_PointData&) override { Add("POINT"); }
    void addLine(const DL_LineData&) override { Add("LINE"); }
    void addArc(const DL_ArcData&) override { Add("ARC"); }
    void addCircle(const DL_CircleData&) override { Add("CIRCLE"); }
    void addPolyline(const DL_PolylineData&) override { Add("POLYLINE"); }
    void addInsert(const DL_InsertData&) override { Add("INSERT"); }
    void add3dFace(const DL_3dFaceData&) override { Add("3DFACE"); }
    void addSolid(const DL_SolidData&) override { Add("SOLID"); }
    void addHatch(const DL_HatchData&) override { Add("HATCH"); }
    void addText(const DL_TextData& d) override
    {
        // Only blanks count as nothing to show, the same test as strip(' ') in the script; a text
        // holding a tab is still counted.
        if (d.text.find_first_not_of(' ') != std::string::npos) Add("TEXT");
    }
    // dxflib has a separate callback for each kind of dimension, while the other two readers give
    // one type, so the seven overrides from here on all add to the same key.
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override
    {
        Add("DIMENSION");
    }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override
    {
        Add("DIMENSION");
    }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override
    {
        Add("DIMENSION");
    }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override
    {
        Add("DIMENSION");
    }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override
    {
        Add("DIMENSION");
    }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override
    {
        Add("DIMENSION");
    }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override
    {
        Add("DIMENSION");
    }

private:
    // The single place where counts change, so the rule about blocks holds for all callbacks.
    void Add(const char* type)
    {
        if (m_inBlock == 0) ++counts[type];
    }
    // Depth of open block definitions; zero means that the entity being reported belongs to the
    // drawing itself.
    int m_inBlock = 0;
};
#endif

class PartLibrary : public FormatsTest {};

// Works in three passes: this library reads all the files and fills ours, then dxflib and ezdxf,
// each where available, are compared with it. Only a failed reading here or a difference in counts
// fails the test; a file the other reader cannot read is just reported.
TEST_F(PartLibrary, EveryDrawingReadsWithTheEntitiesAnotherReaderFinds)
{
    namespace fs = std::filesystem;
    // The error_code overloads keep a missing or unreadable folder from throwing out of the test.
    std::error_code ec;
    if (!fs::is_directory(kLibrary, ec))
        GTEST_SKIP() << kLibrary << " is not installed (Debian package librecad-data)";
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(kLibrary, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lower-cased so that files named .DXF are taken too.
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (it->is_regular_file(ec) && ext == ".dxf") files.push_back(it->path().string());
    }
    // Directory iteration has no specified order; sorting makes the printed messages come in the
    // same order on each run.
    std::sort(files.begin(), files.end());
    // A folder that is installed but holds no drawing must not pass as if it had been compared.
    ASSERT_FALSE(files.empty());

    // Keyed by the full path, the same string that the script writes back in front of its tab.
    std::map<std::string, Counts> ours;
    Counts total;
    int read = 0;
    for (const std::string& f : files) {
        DXF d;
        // Has to come before the reading, which answers 0 for a document that is not a memory
        // document.
        d.Open_MemDxf();
        const int ok = d.Read_FileDxf_To_Mem(f.c_str());
        EXPECT_EQ(ok, 1) << f;
        if (ok == 1) ++read;
        // The reference creates the entry even when the drawing has no entities, so an empty
        // result is compared as well.
        Counts& c = ours[f];
        for (ACAD_ENTITY* e : Entities(d)) ++c[TypeName(e->GetType())];
        for (const auto& kv : c) total[kv.first] += kv.second;
    }
    // Takes the messages raised by the readings and drops them: what is reported about these
    // drawings does not decide the test.
    Boxes();
    std::printf("part library: %d of %zu drawings read; entities %s\n", read, files.size(),
                Format(total).c_str());

#ifdef V3D_HAVE_DXFLIB
    {
        int agree = 0, refused = 0;
        for (const std::string& f : files) {
            DxflibCounter counter;
            DL_Dxf dxf;
            if (!dxf.in(f, &counter)) {
                ++refused;
                std::printf("dxflib cannot read %s\n", f.c_str());
                continue;
            }
            // Compared as text, so a type found by one reader alone shows up as a difference too.
            if (Format(ours[f]) == Format(counter.counts)) {
                ++agree;
            } else {
                // Not fatal, so the remaining files are still compared and all differences show in
                // one run.
                ADD_FAILURE() << f << ": the library reads " << Format(ours[f]) << ", dxflib finds "
                              << Format(counter.counts);
            }
        }
        // Each file is either refused, agreeing or differing, so the subtraction cannot go below
        // zero in its unsigned type.
        std::printf("compared with dxflib: %d drawings agree, %zu differ, %d dxflib cannot read\n",
                    agree, files.size() - agree - refused, refused);
    }
#else
    std::printf("dxflib is not installed (libdxflib-dev): the counts are not compared with it\n");
#endif

    // Returning here passes the test on the checks already made above.
    if (!EzdxfAvailable()) {
        std::printf("python3-ezdxf is not installed: the counts are not compared\n");
        return;
    }
    std::string list;
    // One path per line; the empty piece after the last newline is skipped by the script.
    for (const std::string& f : files) list += f + "\n";
    const std::string listFile = tmp.Write("files.txt", list);
    const std::string script = tmp.Write("count.py", kCount);
    const std::string counted = tmp.File("counts.txt");
    std::string out;
    // The script catches errors of single drawings itself, so a nonzero status means that the
    // script as a whole failed.
    ASSERT_EQ(RunPythonScript(script, {listFile, counted}, out), 0) << out;
    std::istringstream lines(tmp.Read("counts.txt"));
    int compared = 0, theirErrors = 0, differ = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string path = line.substr(0, tab), rest = line.substr(tab + 1);
        // rfind with position 0 tests for a prefix; no type name begins this way, so a count line
        // cannot be taken for an error.
        if (rest.rfind("ERROR", 0) == 0) {
            ++theirErrors;
            std::printf("ezdxf cannot read %s (%s)\n", path.c_str(), rest.c_str());
            continue;
        }
        ++compared;
        if (Format(ours[path]) != rest) {
            ++differ;
            ADD_FAILURE() << path << ": the library reads " << Format(ours[path])
                          << ", ezdxf finds " << rest;
        }
    }
    std::printf("compared with ezdxf: %d drawings, %d differ, %d ezdxf cannot read\n", compared,
                differ, theirErrors);
    // The script writes one line per path, whether counts or an error, so a shorter total reveals
    // output that was cut off.
    EXPECT_EQ(compared + theirErrors, static_cast<int>(files.size()));
}

} // namespace
