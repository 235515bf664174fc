// Comparison of a saved drawing with what python3-ezdxf reads from it: the script, run on the R12
// or the AC1015 file, checks the auditor's findings, the layers, every entity of the model
// space and of every block (type, layer, colour, points, texts, radii, angles, block names,
// bulges, member tags) against a JSON description of the drawing in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/core/Gbk.h"
#include "tests/common/Ezdxf.h"
#include "tests/common/TempDir.h"
#include "dxf/formats/DxfFormats.h"

namespace v3dtest {

// Compares one file with the expected drawing. Prints "FAIL ..." for every difference and
// audit error, "NOTE ..." for the auditor's fixes; exits 1 when anything failed.
inline const char* const kEzdxfCompareScript = R"PY(
import json, sys
import ezdxf

expected = json.load(open(sys.argv[1], encoding='utf-8'))
path, form = sys.argv[2], sys.argv[3]
# Fixes the auditor may make on this library's files (see the writer's notes).
# A POLYLINE inside a block of an R12 file has its SEQEND removed by the auditor (it does so on
# R12 files of its own making too); the polyline and its vertices stay.
allowed_fixes = {'AC1015': ['orphaned layout BLOCK_RECORD'],
                 'R12': ['Deleted SEQEND']}
failed = []

def fail(msg):
    failed.append(msg)
    print('FAIL', form, msg)

def points(e):
    t = e.dxftype()
    if t == 'POINT': return [e.dxf.location]
    if t == 'LINE': return [e.dxf.start, e.dxf.end]
    if t == 'TEXT': return [e.dxf.insert]
    if t in ('CIRCLE', 'ARC'): return [e.dxf.center]
    if t == 'POLYLINE': return [v.dxf.location for v in e.vertices]
    if t == 'LWPOLYLINE':
        z = e.dxf.elevation
        return [(x, y, z) for x, y in e.get_points('xy')]
    if t in ('SOLID', '3DFACE'): return [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    if t == 'INSERT': return [e.dxf.insert]
    if t == 'DIMENSION': return [e.dxf.defpoint]
    if t == 'HATCH': return [(v[0], v[1], 0.0) for v in e.paths[0].vertices]
    return []

def close(a, b):
    return abs(float(a) - float(b)) <= 0.006

def compare(where, got, want):
    t = want['type']
    if form == 'AC1015' and t == 'POLYLINE': t = 'LWPOLYLINE'
    if got.dxftype() != t:
        fail('%s: type %s, expected %s' % (where, got.dxftype(), t)); return
    # The hatch record writes its R12 form with the subclass markers of its AC1015 form, so an
    # R12 reader finds no layer or colour in it (a behaviour of the record, kept).
    r12_hatch = form == 'R12' and t == 'HATCH'
    if not r12_hatch and got.dxf.layer != want['layer']:
        fail('%s: layer %s, expected %s' % (where, got.dxf.layer, want['layer']))
    if not r12_hatch and 'color' in want and got.dxf.color != want['color']:
        fail('%s: colour %s, expected %s' % (where, got.dxf.color, want['color']))
    pts = points(got)
    if len(pts) != len(want['points']):
        fail('%s: %d points, expected %d' % (where, len(pts), len(want['points'])))
    else:
        for p, q in zip(pts, want['points']):
            if not all(close(a, b) for a, b in zip(p, q)):
                fail('%s: point %s, expected %s' % (where, tuple(p), q))
    if 'text' in want and got.dxf.text != want['text']:
        fail('%s: text %r, expected %r' % (where, got.dxf.text, want['text']))
    if 'radius' in want and not close(got.dxf.radius, want['radius']):
        fail('%s: radius %s' % (where, got.dxf.radius))
    if 'angles' in want:
        if not (close(got.dxf.start_angle, want['angles'][0]) and
                close(got.dxf.end_angle, want['angles'][1])):
            fail('%s: angles %s %s' % (where, got.dxf.start_angle, got.dxf.end_angle))
    if 'block' in want:
        name = got.dxf.geometry if t == 'DIMENSION' else got.dxf.name
        if name != want['block']:
            fail('%s: block %s, expected %s' % (where, name, want['block']))
    if 'bulges' in want:
        b = ([v.dxf.bulge for v in got.vertices] if t == 'POLYLINE'
             else [v[2] for v in got.get_points('xyb')])
        if not all(close(x, y) for x, y in zip(b, want['bulges'])):
            fail('%s: bulges %s' % (where, b))
    tags = []
    if got.has_xdata('DEZUDO'):
        tags = [v for c, v in got.get_xdata('DEZUDO') if c == 1071]
    if tags != want['tags']:
        fail('%s: member tags %s, expected %s' % (where, tags, want['tags']))

doc = ezdxf.readfile(path, encoding='gbk')
auditor = doc.audit()
for e in auditor.errors:
    fail('audit error %s: %s' % (e.code, e.message))
for e in auditor.fixes:
    ok = any(a in e.message for a in allowed_fixes.get(form, []))
    if ok:
        print('NOTE', form, 'audit fix %s: %s' % (e.code, e.message))
    else:
        fail('audit fix %s: %s' % (e.code, e.message))

layers = [l.dxf.name for l in doc.layers]
for name in expected['layers']:
    if name not in layers: fail('layer %s missing' % name)

msp = list(doc.modelspace())
if len(msp) != len(expected['entities']):
    fail('%d entities, expected %d' % (len(msp), len(expected['entities'])))
for i, (got, want) in enumerate(zip(msp, expected['entities'])):
    compare('entity %d' % i, got, want)

for blk in expected['blocks']:
    if blk['name'] not in doc.blocks:
        fail('block %s missing' % blk['name']); continue
    got = list(doc.blocks.get(blk['name']))
    if len(got) != len(blk['entities']):
        fail('block %s: %d entities, expected %d' % (blk['name'], len(got), len(blk['entities'])))
    for i, (g, w) in enumerate(zip(got, blk['entities'])):
        compare('block %s entity %d' % (blk['name'], i), g, w)
print('CHECKED', form, len(msp), 'entities')
sys.exit(1 if failed else 0)
)PY";

// Turns a GBK string of the drawing into a quoted JSON string. The conversion has to come before
// the escaping: the second byte of a GBK character can equal a backslash, while in UTF-8 each byte
// of a multi-byte character is 0x80 or above, so only real quotes and backslashes get escaped.
inline std::string Quote(const char* gbk)
{
    const std::string s = GbkToUtf8(std::string(gbk));
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Four decimals, so 12.5 becomes 12.5000. The rounding error of at most 0.00005 is far below the
// script's tolerance of 0.006.
inline std::string Num(double v)
{
    char b[40];
    snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// Gives a JSON array in the order x, y, z; the script pairs the values with the coordinates it
// read by position.
inline std::string Point(double x, double y, double z)
{
    return "[" + Num(x) + "," + Num(y) + "," + Num(z) + "]";
}

// The fields of an entity the script compares, as a JSON object.
inline std::string EntityJson(ACAD_ENTITY* e)
{
    // Indexed by GetType, so the order has to follow the ACAD_..._TYPE numbers and a new entity
    // type needs its name at the matching place. The spelling must be that of ezdxf's dxftype,
    // because the script compares the two as strings; it turns POLYLINE into LWPOLYLINE itself for
    // the AC1015 file.
    static const char* const names[] = {"POINT",  "LINE",      "TEXT",  "CIRCLE",
                                        "ARC",    "POLYLINE",  "SOLID", "3DFACE",
                                        "INSERT", "DIMENSION", "HATCH"};
    const int t = e->GetType();
    std::ostringstream o;
    o << "{\"type\":\"" << names[t] << "\",\"layer\":" << Quote(e->m_Layer);
    // For points, inserts and dimensions the key is left out, and the script then skips the colour
    // check because it tests for the key first. A negative colour in memory is expected as 256,
    // the DXF number for BYLAYER.
    if (t != ACAD_POINT_TYPE && t != ACAD_INSERT_TYPE && t != ACAD_DIMENSION_TYPE)
        o << ",\"color\":" << (e->m_Color < 0 ? 256 : e->m_Color);
    // Points gather in a string of their own, so that the cases below can write their special
    // fields straight to the stream; the list is added once after the switch.
    std::string pts;
    // Puts a comma before each point but the first, judged by whether anything has been collected
    // yet.
    auto add = [&pts](double x, double y, double z) {
        pts += (pts.empty() ? "" : ",") + Point(x, y, z);
    };
    switch (t) {
    case ACAD_POINT_TYPE: {
        auto* p = static_cast<ACAD_POINT*>(e);
        add(p->x, p->y, p->z);
        break;
    }
    case ACAD_LINE_TYPE: {
        auto* p = static_cast<ACAD_LINE*>(e);
        add(p->x1, p->y1, p->z1);
        add(p->x2, p->y2, p->z2);
        break;
    }
    case ACAD_TEXT_TYPE: {
        auto* p = static_cast<ACAD_TEXT*>(e);
        add(p->x, p->y, p->z);
        // Goes through Quote like the layer and block names, since the text may hold GBK
        // characters.
        o << ",\"text\":" << Quote(p->Text);
        break;
    }
    case ACAD_CIRCLE_TYPE: {
        auto* p = static_cast<ACAD_CIRCLE*>(e);
        add(p->x, p->y, p->z);
        o << ",\"radius\":" << Num(p->R);
        break;
    }
    case ACAD_ARC_TYPE: {
        auto* p = static_cast<ACAD_ARC*>(e);
        add(p->x, p->y, p->z);
        // The start angle comes first and the end angle second; the script checks them by index.
        o << ",\"radius\":" << Num(p->R) << ",\"angles\":[" << Num(p->StartAngle) << ","
          << Num(p->EndAngle) << "]";
        break;
    }
    case ACAD_POLYLINE_TYPE: {
        auto* p = static_cast<ACAD_POLYLINE*>(e);
        std::string bulges;
        // GetNext returns the element at pos and moves pos on, so the loop ends once pos turns
        // null after the last vertex.
        for (POSITION pos = p->m_Vertex.GetHeadPosition(); pos != nullptr;) {
            auto* v = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(p->m_Vertex.GetNext(pos));
            add(v->x, v->y, v->z);
            // Adds one bulge per vertex, zeros included, so that bulge i belongs to point i. The
            // script pairs them by position for both the R12 vertices and the AC1015 points.
            bulges += (bulges.empty() ? "" : ",") + Num(v->Bulge);
        }
        o << ",\"bulges\":[" << bulges << "]";
        break;
    }
    case ACAD_SOLID_TYPE: {
        auto* p = static_cast<ACAD_SOLID*>(e);
        // The corners go out in stored order, without swapping the third and fourth, and are
        // matched with vtx0 to vtx3.
        add(p->x1, p->y1, p->z1);
        add(p->x2, p->y2, p->z2);
        add(p->x3, p->y3, p->z3);
        add(p->x4, p->y4, p->z4);
        break;
    }
    case ACAD_3DFACE_TYPE: {
        auto* p = static_cast<ACAD_3DFACE*>(e);
        add(p->x1, p->y1, p->z1);
        add(p->x2, p->y2, p->z2);
        add(p->x3, p->y3, p->z3);
        add(p->x4, p->y4, p->z4);
        break;
    }
    // Only the insertion point and the block name are described, so a wrong scale or rotation
    // would pass this comparison.
    case ACAD_INSERT_TYPE: {
        auto* p = static_cast<ACAD_INSERT*>(e);
        add(p->x, p->y, p->z);
        o << ",\"block\":" << Quote(p->BlockName);
        break;
    }
    case ACAD_DIMENSION_TYPE: {
        auto* p = static_cast<ACAD_DIMENSION*>(e);
        // Matched with ezdxf's defpoint. The other points of the dimension are not compared.
        add(p->x10, p->y10, p->z10);
        o << ",\"block\":" << Quote(p->BlockName);
        break;
    }
    case ACAD_HATCH_TYPE: {
        auto* p = static_cast<ACAD_HATCH*>(e);
        const auto& poly = p->Boundary.Polyline;
        // The boundary is flat, so z is 0 here just as in the script, which reads the first
        // boundary path alone.
        for (INT_PTR i = 0; i < poly.x.GetSize(); ++i) add(poly.x[i], poly.y[i], 0);
        break;
    }
    default: break;
    }
    o << ",\"points\":[" << pts << "]";
    // The member tags as the record writes them: tag 0 when set, tag 1 when 1 or 2 is set...
    std::string tags;
    const XDataTag& x = e->m_XData;
    // Without tag 0 the list stays empty, even if tag 1 or 2 is set.
    if (x.tag[0] != 0) {
        // The cast makes the number signed, as ezdxf returns 1071 values: a tag of 0x80000001 has
        // to appear as -2147483647 and not as 2147483649.
        tags = std::to_string(static_cast<int32_t>(x.tag[0]));
        // A zero tag 1 is kept as a placeholder when tag 2 is set, so that tag 2 stays in third
        // place: tags 5, 0, 9 give [5,0,9], while 5, 0, 0 give just [5].
        if (x.tag[1] != 0 || x.tag[2] != 0)
            tags += "," + std::to_string(static_cast<int32_t>(x.tag[1]));
        if (x.tag[2] != 0) tags += "," + std::to_string(static_cast<int32_t>(x.tag[2]));
    }
    // The key is present even for an untagged entity, because the script reads it without a test
    // and expects an empty list there.
    o << ",\"tags\":[" << tags << "]}";
    return o.str();
}

// Describes the whole drawing in the shape the script loads: layer names, entities of the model
// space, and blocks with their own entities. Entities keep their list order since the script
// compares them by index, so one entity missing from the file shifts all that follow it.
inline std::string DrawingJson(DXF& d)
{
    std::ostringstream o;
    o << "{\"layers\":[";
    // The script only looks for these names in the file; further layers in the file are no
    // failure.
    for (int i = 0; i < d.m_Num[DXF_TABLE_LAYER]; ++i)
        o << (i ? "," : "") << Quote(d.m_pLayer[i].m_Name);
    o << "],\"entities\":[";
    bool first = true;
    // The flag is cleared in the loop's step, after the body has used it, so the first entity
    // alone goes without a comma.
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr; first = false)
        o << (first ? "" : ",")
          << EntityJson(static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos)));
    o << "],\"blocks\":[";
    first = true;
    // Blocks are looked up by name, so their order does not matter, and a block found only in the
    // file goes unreported.
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr; first = false) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(d.m_BlockList.GetNext(pos));
        o << (first ? "" : ",") << "{\"name\":" << Quote(b->Name) << ",\"entities\":[";
        // A separate flag for the inner list; sharing the outer one would upset the commas between
        // blocks.
        bool f2 = true;
        for (POSITION p2 = b->Entities.GetHeadPosition(); p2 != nullptr; f2 = false)
            o << (f2 ? "" : ",") << EntityJson(static_cast<ACAD_ENTITY*>(b->Entities.GetNext(p2)));
        o << "]}";
    }
    o << "]}";
    return o.str();
}

// Returns true only when the whole text has reached the file.
inline bool WriteText(const std::string& path, const std::string& text)
{
    FILE* fp = fopen(path.c_str(), "w");
    if (!fp) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), fp) == text.size();
    // fclose stands first so that it runs even after a short write. Its result counts because
    // buffered data may fail only when it is flushed there.
    return fclose(fp) == 0 && ok;
}

// Saves the drawing as R12 and as AC1015 into the folder and has the script compare each file
// with it; a difference fails the test with the script's output.
inline void ExpectEzdxfReadsBothForms(DXF& d, const TempDir& tmp)
{
    std::string out;
    const std::string r12 = tmp.File("drawing12.dxf"), r2000 = tmp.File("drawing2000.dxf");
    // A failed save ends the function here, so the script never runs on a missing or partial file.
    ASSERT_EQ(1, d.Write_MemDxf_To_File(r12.c_str()));
    ASSERT_EQ(1, d.Write_MemDxf_To_File2000(r2000.c_str()));
    const std::string script = tmp.File("check.py"), expected = tmp.File("expected.json");
    ASSERT_TRUE(WriteText(script, kEzdxfCompareScript));
    // The description is taken after both saves, so it shows the drawing as the writers left it.
    ASSERT_TRUE(WriteText(expected, DrawingJson(d)));
    // The path member is a reference to r12 or r2000, both of which outlive the array.
    const struct {
        const std::string& path;
        const char* form;
    } files[] = {{r12, "R12"}, {r2000, "AC1015"}};
    for (const auto& f : files) {
        // Names the form in each failure below, as both files go through the same lines.
        SCOPED_TRACE(f.form);
        // The arguments must keep this order: the script takes the description, the path and the
        // form by position.
        const int rc = RunPythonScript(script, {expected, f.path, f.form}, out);
        EXPECT_EQ(0, rc) << out;
        // The script prints CHECKED after its last comparison, so its absence shows that the run
        // broke off early, for instance when the file could not be read.
        EXPECT_NE(std::string::npos, out.find("CHECKED")) << out;
        // The auditor's notes, for the record of the run.
        std::istringstream lines(out);
        // A search with rfind from position 0 can match only at the start of the line, so NOTE
        // further inside a message does not count.
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("NOTE", 0) == 0) std::printf("%s\n", line.c_str());
    }
}

} // namespace v3dtest
