// Binary drawing files: the byte layout, a round trip of a drawing with every entity class,
// what the format does not keep, and short or damaged files refused without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <unistd.h>

#include "tests/common/ByteFiles.h"
#include "tests/dxf_formats/FormatsTest.h"
#include "tests/dxf_formats/MemDrawing.h"

namespace {

using Bytes = std::vector<uint8_t>;

using v3dtest::ReadFileBytes;
using v3dtest::WriteFileBytes;

// The four bytes are put together by hand, so the result does not depend on the byte order of the
// machine. An offset past the end makes at() throw, which fails the test instead of reading beyond
// the buffer.
int32_t I32(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    // The highest byte goes in first: 2A 00 00 00 gives 0, 0, 0 and then 0x2A, that is 42. The sum
    // is unsigned so that shifting a set top bit stays defined.
    for (int i = 3; i >= 0; --i) v = v << 8 | b.at(at + i);
    return static_cast<int32_t>(v);
}

float F32(const Bytes& b, size_t at)
{
    // The bits are copied and not converted, so a comparison with EXPECT_EQ checks the stored
    // float exactly.
    const uint32_t u = static_cast<uint32_t>(I32(b, at));
    float f;
    memcpy(&f, &u, 4);
    return f;
}

// Overwrites four bytes in place and leaves the length alone, so the records after the patched one
// keep their offsets.
void PutI32(Bytes& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8 * i);
}

// A little-endian byte builder for hand-made files.
struct Builder {
    Bytes b;
    // The append methods return the builder, so a record can be written as one chain whose order
    // is the order of the bytes in the file.
    Builder& I(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8 * i));
        return *this;
    }
    Builder& F(float f)
    {
        uint32_t u;
        memcpy(&u, &f, 4);
        return I(static_cast<int32_t>(u));
    }
    Builder& U16(uint16_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // A string is its length in four bytes and then its characters, with no terminator: "L1" takes
    // six bytes, and an empty string is just a zero count.
    Builder& S(const std::string& s)
    {
        I(static_cast<int32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The header has a fixed size of 32 bytes, with zeros after the text. The default text has 20
    // characters, which leaves 12 zeros; a text of more than 32 would overrun h.
    Builder& Header(const char* text = "WqDxbFile Version1.1")
    {
        char h[32] = {};
        memcpy(h, text, strlen(text));
        b.insert(b.end(), h, h + 32);
        return *this;
    }
    // A layer table of one record and no other records.
    Builder& OneLayerTables(const char* layer = "L1")
    {
        // The line scale comes first, then the four table counts, of which only the second, the
        // layers, is 1. The caller still has to append the block count and the entity count, since
        // both follow the table records.
        F(1.0f).I(0).I(1).I(0).I(0);
        return S(layer).S("CONTINUOUS").I(0).I(7);
    }
};

// Entities inside blocks are not counted on their own; a block counts as one however much it
// holds.
int TagCount(DXF& d)
{
    return static_cast<int>(d.m_EntityList.GetCount() + d.m_BlockList.GetCount());
}

// The four table counts must be zero too, so tables left over from a refused file are noticed even
// when no entity was read.
bool IsEmpty(DXF& d)
{
    return TagCount(d) == 0 && d.m_Num[0] == 0 && d.m_Num[1] == 0 && d.m_Num[2] == 0 &&
           d.m_Num[3] == 0;
}

class DxbTest : public v3dtest::FormatsTest {
protected:
    // No separator is put between the two parts; the name is joined directly to the end of
    // tmp.path().
    std::string Path(const char* name) { return tmp.path() + name; }

    // The test drawing with every entity class, saved; its bytes.
    Bytes SavedDrawing(DXF& d, const std::string& path)
    {
        // The ASSERT macros need a function returning void, so a failure here is only recorded and
        // the caller goes on with whatever bytes the file holds.
        EXPECT_TRUE(v3dtest::Build(d, v3dtest::WritePatternFile(tmp.path())));
        EXPECT_EQ(1, SaveDxb(&d, path.c_str()));
        return ReadFileBytes(path);
    }
};

TEST_F(DxbTest, EmptyDocumentIsHeaderScaleAndSixZeroCounts)
{
    DXF d;
    d.New_MemDxf();
    d.Clear();
    // 2.5 has an exact float form, so both the stored bytes and the loaded value can be compared
    // for equality.
    d.m_LTScale = 2.5f;
    const std::string path = Path("empty.dxb");
    ASSERT_EQ(1, SaveDxb(&d, path.c_str()));
    const Bytes b = ReadFileBytes(path);
    // 32 bytes of header, 4 of scale and six counts of 4 bytes make 60. With empty tables the
    // block and entity counts directly follow the four table counts.
    ASSERT_EQ(60u, b.size());
    const char marker[] = "WqDxbFile Version1.1";
    EXPECT_EQ(0, memcmp(b.data(), marker, 20));
    for (size_t i = 20; i < 32; ++i) EXPECT_EQ(0, b[i]) << i;
    EXPECT_EQ(2.5f, F32(b, 32));
    for (size_t at = 36; at < 60; at += 4) EXPECT_EQ(0, I32(b, at)) << at;

    DXF loaded;
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    EXPECT_EQ(2.5f, loaded.m_LTScale);
    EXPECT_TRUE(IsEmpty(loaded));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DxbTest, HeaderCountsAndFirstRecordsFollowTheLayout)
{
    DXF d;
    const Bytes b = SavedDrawing(d, Path("drawing.dxb"));
    EXPECT_EQ(d.m_LTScale, F32(b, 32));
    for (int t = 0; t < 4; ++t) EXPECT_EQ(d.m_Num[t], I32(b, 36 + 4 * t)) << t;
    // The first line type: name, description, flags, pattern length, dashes, scale factor.
    const ACAD_LTYPE& lt = d.m_pLType[0];
    // 32 bytes of header, 4 of scale and 16 of table counts put the first record at 52. The block
    // count is not met here, because it comes after the table records.
    size_t at = 52;
    const size_t nameLen = strlen(lt.m_Name);
    ASSERT_EQ(static_cast<int32_t>(nameLen), I32(b, at));
    EXPECT_EQ(0, memcmp(&b[at + 4], lt.m_Name, nameLen));
    at += 4 + nameLen;
    const size_t descLen = strlen(lt.m_Description);
    ASSERT_EQ(static_cast<int32_t>(descLen), I32(b, at));
    at += 4 + descLen;
    EXPECT_EQ(lt.m_Alignment, I32(b, at));
    EXPECT_EQ(lt.m_PatternLength, F32(b, at + 4));
    EXPECT_EQ(lt.m_DashCount, I32(b, at + 8));
    // The three fixed fields take 12 bytes and each dash 4, so the place of the scale factor
    // depends on the dash count just checked.
    at += 12 + 4 * static_cast<size_t>(lt.m_DashCount);
    EXPECT_EQ(lt.m_ScaleFactor, F32(b, at));
}

// Everything the format keeps comes back: a second save of the loaded drawing gives the same
// bytes, and the fields the tests can name are the ones saved.
TEST_F(DxbTest, RoundTripOfEveryEntityClassKeepsEveryStoredField)
{
    DXF d;
    const std::string first = Path("first.dxb"), second = Path("second.dxb");
    const Bytes saved = SavedDrawing(d, first);

    DXF loaded;
    ASSERT_EQ(1, LoadDxb(&loaded, first.c_str()));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(1, loaded.m_bMemDxf);
    ASSERT_EQ(1, SaveDxb(&loaded, second.c_str()));
    // Comparing whole files also covers the fields not named below. It cannot show a mistake that
    // loading and saving make alike, which is why single values are compared with the source
    // drawing as well.
    EXPECT_EQ(saved, ReadFileBytes(second));

    for (int t = 0; t < 4; ++t) EXPECT_EQ(d.m_Num[t], loaded.m_Num[t]);
    for (int i = 0; i < d.m_Num[DXF_TABLE_LAYER]; ++i) {
        EXPECT_STREQ(d.m_pLayer[i].m_Name, loaded.m_pLayer[i].m_Name);
        EXPECT_STREQ(d.m_pLayer[i].m_LType, loaded.m_pLayer[i].m_LType);
        EXPECT_EQ(d.m_pLayer[i].m_Color, loaded.m_pLayer[i].m_Color);
    }
    EXPECT_STREQ(d.m_pStyle[1].m_BigFontFile, loaded.m_pStyle[1].m_BigFontFile);
    EXPECT_EQ(d.m_pDimStyle[1].DIMSCALE, loaded.m_pDimStyle[1].DIMSCALE);
    EXPECT_STREQ(d.m_pDimStyle[1].DIMTXSTY, loaded.m_pDimStyle[1].DIMTXSTY);

    const std::vector<ACAD_ENTITY*> a = v3dtest::Entities(d), b = v3dtest::Entities(loaded);
    ASSERT_EQ(a.size(), b.size());
    std::set<int> types;
    for (size_t i = 0; i < a.size(); ++i) {
        // Stops at the first difference, because the casts further down rely on both lists having
        // the same types in the same places.
        ASSERT_EQ(a[i]->GetType(), b[i]->GetType()) << i;
        types.insert(a[i]->GetType());
        EXPECT_STREQ(a[i]->m_Layer, b[i]->m_Layer) << i;
        EXPECT_EQ(a[i]->m_Color, b[i]->m_Color) << i;
        // The whole member-tag structure is compared as raw bytes, so each of its tags has to
        // survive and not just the first.
        EXPECT_EQ(0, memcmp(&a[i]->m_XData, &b[i]->m_XData, sizeof a[i]->m_XData)) << i;
    }
    EXPECT_EQ(11u, types.size()); // every entity class

    const std::vector<ACAD_BLOCK*> ba = v3dtest::Blocks(d), bb = v3dtest::Blocks(loaded);
    ASSERT_EQ(ba.size(), bb.size());
    for (size_t i = 0; i < ba.size(); ++i) {
        EXPECT_STREQ(ba[i]->Name, bb[i]->Name);
        EXPECT_EQ(ba[i]->Flags, bb[i]->Flags);
        EXPECT_EQ(ba[i]->Entities.GetCount(), bb[i]->Entities.GetCount());
    }

    // A few bodies by name: the Chinese text with its style, the polyline's vertices and the
    // hatch's pattern line and boundary.
    const ACAD_TEXT* hz = static_cast<ACAD_TEXT*>(b[4]);
    EXPECT_STREQ("钢筋混凝土梁", hz->Text);
    EXPECT_STREQ("HZ", hz->Style);
    EXPECT_EQ(30.0f, hz->Angle);
    // The fixed positions 4, 7 and 11 depend on the order in which Build adds its entities; a
    // change there has to be followed here.
    ACAD_POLYLINE* pl = static_cast<ACAD_POLYLINE*>(b[7]);
    ASSERT_EQ(4, pl->GetVertexCount());
    EXPECT_EQ(0.5f, v3dtest::Vertices(*pl)[1]->Bulge);
    // Bit 1 of the polyline flag marks a closed polyline.
    EXPECT_EQ(1, pl->Flag);
    const ACAD_HATCH* ha = static_cast<ACAD_HATCH*>(b[11]);
    const ACAD_HATCH* ho = static_cast<ACAD_HATCH*>(a[11]);
    EXPECT_STREQ("ANSI31", ha->PatternName);
    EXPECT_EQ(ho->PatLines.GetCount(), ha->PatLines.GetCount());
    EXPECT_EQ(ho->Boundary.Polyline.NumVertices, ha->Boundary.Polyline.NumVertices);
    EXPECT_EQ(ho->m_Handle, ha->m_Handle);

    // The loaded document is a memory document: it has its extents and the text writers save
    // it.
    EXPECT_EQ(d.Get_Max_Point().x, loaded.Get_Max_Point().x);
    EXPECT_EQ(d.Get_Min_Point().y, loaded.Get_Min_Point().y);
    EXPECT_EQ(1, loaded.Write_MemDxf_To_File(Path("loaded.dxf").c_str()));
}

// What the format does not keep, by design of the stored files.
TEST_F(DxbTest, NamesBecomeTableIndicesAndVertexFlagsAreNotKept)
{
    DXF d;
    ASSERT_TRUE(d.New_MemDxf());
    d.Add_Layer("WALL", 1, "CONTINUOUS");
    d.Write_Tables();
    ACAD_LINE* off = new ACAD_LINE;
    // A record stores a table index and not the name. A name missing from the table is saved as an
    // index that leads back to the first record, as the checks after loading show.
    DxfCopyText(off->m_Layer, "NOT-A-LAYER");
    d.m_EntityList.AddTail(off);
    ACAD_TEXT* t = new ACAD_TEXT;
    DxfCopyText(t->m_Layer, "WALL");
    DxfCopyText(t->Style, "NO-SUCH-STYLE");
    d.m_EntityList.AddTail(t);
    ACAD_POLYLINE* pl = new ACAD_POLYLINE;
    DxfCopyText(pl->m_Layer, "WALL");
    ACAD_POLYLINE::ACAD_VERTEX v;
    // Set to something other than zero, so that its loss can be seen after loading.
    v.Flag = 8;
    for (int i = 0; i < 3; ++i) pl->AddVertex(v);
    d.m_EntityList.AddTail(pl);
    const std::string path = Path("names.dxb");
    ASSERT_EQ(1, SaveDxb(&d, path.c_str()));
    const Bytes b = ReadFileBytes(path);
    // The polyline is the last record: tag, common part (2 + 2 + 4 + 12), 8 floats, flags,
    // scale, the count 3 and three vertex records of 32 bytes.
    ASSERT_GT(b.size(), 60u + 4 + 20 + 44 + 96);
    // Counted back from the end: 4 for the tag, 20 for the common part, 44 for eight floats,
    // flags, scale and count, and 3 * 32 = 96 for the vertices, 164 bytes in all.
    const size_t polyAt = b.size() - (4 + 20 + 44 + 96);
    EXPECT_EQ(ACAD_POLYLINE_TYPE, I32(b, polyAt));
    // Tag and common part take 24 bytes, then eight floats, flags and scale take 40, so the vertex
    // count stands 64 bytes into the record.
    EXPECT_EQ(3, I32(b, polyAt + 24 + 40));

    DXF loaded;
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    const std::vector<ACAD_ENTITY*> e = v3dtest::Entities(loaded);
    ASSERT_EQ(3u, e.size());
    EXPECT_STREQ(loaded.m_pLayer[0].m_Name, e[0]->m_Layer); // the first layer of the table
    // BYLAYER has no record of its own: the first line type's name comes back.
    EXPECT_STREQ(loaded.m_pLType[0].m_Name, e[0]->m_LType);
    EXPECT_STREQ(loaded.m_pStyle[0].m_Name, static_cast<ACAD_TEXT*>(e[1])->Style);
    for (ACAD_POLYLINE::ACAD_VERTEX* lv : v3dtest::Vertices(*static_cast<ACAD_POLYLINE*>(e[2])))
        EXPECT_EQ(0, lv->Flag);
}

TEST_F(DxbTest, LineTypeDashesAreCappedAtOneHundred)
{
    DXF d;
    ASSERT_TRUE(d.New_MemDxf());
    d.Write_Tables();
    ACAD_LTYPE& lt = d.m_pLType[0];
    lt.m_DashCount = 120; // more than the record holds: the format keeps 100
    // Each dash gets its own index as length, so the last one kept can be recognised: number 99
    // must come back as 99.
    for (int i = 0; i < ACAD_LTYPE::MAX_DASHES; ++i) lt.m_DashLengths[i] = static_cast<float>(i);
    lt.m_Description[0] = '\0';
    const std::string path = Path("dashes.dxb");
    ASSERT_EQ(1, SaveDxb(&d, path.c_str()));
    // Saving writes the capped count back into the document, so the drawing in memory is changed
    // as well as the file.
    EXPECT_EQ(100, lt.m_DashCount);
    DXF loaded;
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    EXPECT_EQ(100, loaded.m_pLType[0].m_DashCount);
    EXPECT_EQ(99.0f, loaded.m_pLType[0].m_DashLengths[99]);
    EXPECT_STREQ("", loaded.m_pLType[0].m_Description); // not the record's default text

    // A file that says 120 is read as 100 dashes, the scale factor following them.
    Builder f;
    f.Header().F(1.0f).I(1).I(0).I(0).I(0).S("MANY").S("").I(65).F(0).I(120);
    // Only 100 dashes are written although the count says 120. Reading 20 more would need 80 bytes
    // where just 12 are left: the scale factor and the block and entity counts.
    for (int i = 0; i < 100; ++i) f.F(1.0f);
    f.F(3.0f).I(0).I(0);
    WriteFileBytes(path, f.b);
    // The same document is loaded again without being cleared first; the new file must replace
    // what the earlier load left in it.
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    EXPECT_EQ(100, loaded.m_pLType[0].m_DashCount);
    EXPECT_EQ(3.0f, loaded.m_pLType[0].m_ScaleFactor);
}

TEST_F(DxbTest, HatchEdgesOfEveryClassAndAnUnknownTag)
{
    using B = ACAD_HATCH::HATCH_BOUNDARY_DATA;
    DXF d;
    ASSERT_TRUE(d.New_MemDxf());
    d.Write_Tables();
    ACAD_HATCH* h = new ACAD_HATCH;
    B::HATCH_LINE_EDGEDATA* line = new B::HATCH_LINE_EDGEDATA;
    line->x1 = 1, line->y1 = 2, line->x2 = 3, line->y2 = 4;
    B::HATCH_ARC_EDGEDATA* arc = new B::HATCH_ARC_EDGEDATA;
    arc->x = 5, arc->Radius = 2, arc->EndAngle = 90, arc->IsCCW = 1;
    B::HATCH_ELLIPSE_EDGEDATA* el = new B::HATCH_ELLIPSE_EDGEDATA;
    el->MajorX = 4, el->Ratio = 0.5f, el->IsCCW = 1;
    B::HATCH_SPLINE_EDGEDATA* sp = new B::HATCH_SPLINE_EDGEDATA;
    // The knot count and the control point count differ on purpose: the record holds no more knots
    // than control points, so the fourth knot is lost while NumKnots still says 4.
    sp->Degree = 3, sp->NumKnots = 4, sp->NumCtrlPoints = 3;
    // The array is emptied first so that it holds exactly the four knots added below.
    sp->Knots.RemoveAll();
    for (float k : {0.0f, 0.5f, 1.0f, 1.0f}) sp->Knots.Add(k);
    sp->CtrlX[0] = 7, sp->CtrlY[0] = 8;
    // The edges are added in the order of their tags, 0 to 3, and the loop over the loaded edges
    // depends on that order.
    for (B::HATCH_EDGE_DATA* e : std::initializer_list<B::HATCH_EDGE_DATA*>{line, arc, el, sp})
        h->Boundary.Edges.AddTail(e);
    // The counts are fields of their own beside the lists, so they are set by hand to agree with
    // what was added.
    h->Boundary.NumEdges = 4;
    h->Boundary.NumSources = 2;
    h->Boundary.SourceHandles.Add(0x2A);
    h->Boundary.SourceHandles.Add(0x2B);
    h->NumSeeds = 1;
    h->SeedX.Add(9);
    h->SeedY.Add(10);
    d.m_EntityList.AddTail(h);
    const std::string path = Path("hatch.dxb");
    ASSERT_EQ(1, SaveDxb(&d, path.c_str()));

    Bytes b = ReadFileBytes(path);
    DXF loaded;
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    ACAD_HATCH* lh = static_cast<ACAD_HATCH*>(v3dtest::Entities(loaded).at(0));
    ASSERT_EQ(4, lh->Boundary.Edges.GetCount());
    EXPECT_EQ(4, lh->Boundary.NumEdges);
    POSITION pos = lh->Boundary.Edges.GetHeadPosition();
    for (int tag = 0; tag < 4; ++tag) {
        B::HATCH_EDGE_DATA* e = static_cast<B::HATCH_EDGE_DATA*>(lh->Boundary.Edges.GetNext(pos));
        EXPECT_EQ(tag, e->GetEdgeType());
        // The file holds both a tag and a type for an edge, and the type is one higher: the line
        // is tag 0 and type 1, the spline tag 3 and type 4.
        EXPECT_EQ(tag + 1, e->EdgeType);
    }
    auto* lsp = static_cast<B::HATCH_SPLINE_EDGEDATA*>(lh->Boundary.Edges.GetTail());
    EXPECT_EQ(3, lsp->Degree);
    EXPECT_EQ(4, lsp->NumKnots);
    ASSERT_EQ(3, lsp->Knots.GetSize()); // as many knots as control points are kept
    EXPECT_EQ(1.0f, lsp->Knots[2]);
    EXPECT_EQ(7.0f, lsp->CtrlX[0]);
    EXPECT_EQ(8.0f, lsp->CtrlY[0]);
    ASSERT_EQ(2, lh->Boundary.SourceHandles.GetSize());
    EXPECT_EQ(0x2B, lh->Boundary.SourceHandles[1]);
    EXPECT_EQ(9.0f, lh->SeedX[0]);
    EXPECT_EQ(10.0f, lh->SeedY[0]);

    // The line edge record (tag 0, type 1, four floats) replaced by a record of tag 7 alone,
    // the edge count kept: the other three edges and everything after them still read.
    const std::vector<uint8_t> lineRecord = [&] {
        Builder r;
        r.I(0).I(1).F(1).F(2).F(3).F(4);
        return r.b;
    }();
    // The record is found by its 24 bytes, built from the line's coordinates 1 to 4, so the test
    // needs no offset that would shift with the tables before it.
    auto at = std::search(b.begin(), b.end(), lineRecord.begin(), lineRecord.end());
    ASSERT_NE(b.end(), at);
    const size_t off = static_cast<size_t>(at - b.begin());
    // Bytes 4 to 23 of the record go, that is the type and the four floats. The first four stay as
    // the slot in which the new tag is written.
    b.erase(b.begin() + static_cast<long>(off) + 4, b.begin() + static_cast<long>(off) + 24);
    PutI32(b, off, 7);
    WriteFileBytes(path, b);
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    lh = static_cast<ACAD_HATCH*>(v3dtest::Entities(loaded).at(0));
    EXPECT_EQ(3, lh->Boundary.Edges.GetCount());
    // The file still claims four edges; the loaded count is brought down to the three that were
    // really read.
    EXPECT_EQ(3, lh->Boundary.NumEdges);
    EXPECT_EQ(0x2B, lh->Boundary.SourceHandles[1]); // the fields after it at their place
    EXPECT_EQ(10.0f, lh->SeedY[0]);
}

TEST_F(DxbTest, VersionOneZeroHasNoMemberTagsAndUnknownTagsHaveNoBody)
{
    Builder f;
    // After the tables come no blocks and three entity tags, of which one will not give an entity.
    f.Header("WqDxbFile Version1.0").OneLayerTables().I(0).I(3);
    // Layer index, line type index and colour are followed directly by the coordinates. Version
    // 1.1 has 12 bytes of member tags in between; a reader expecting them here would take the
    // three coordinates for tags.
    f.I(ACAD_POINT_TYPE).U16(0).U16(0).I(3).F(1).F(2).F(3);
    f.I(42); // a tag of no entity class: nothing follows it
    f.I(ACAD_POINT_TYPE).U16(0).U16(0).I(4).F(5).F(6).F(7);
    const std::string path = Path("v10.dxb");
    WriteFileBytes(path, f.b);
    DXF d;
    ASSERT_EQ(1, LoadDxb(&d, path.c_str()));
    const std::vector<ACAD_ENTITY*> e = v3dtest::Entities(d);
    // The unknown tag counts as one of the three announced records but leaves nothing in the list.
    // The second point being right shows that exactly four bytes were passed over.
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ(4, e[1]->m_Color);
    EXPECT_EQ(5.0f, static_cast<ACAD_POINT*>(e[1])->x);
    EXPECT_STREQ("L1", e[1]->m_Layer);
    EXPECT_EQ(0u, e[1]->m_XData.tag[0]);
}

TEST_F(DxbTest, WrongMarkerShowsTheBoxAndLeavesTheDocument)
{
    DXF d;
    const std::string good = Path("good.dxb");
    SavedDrawing(d, good);
    const int entities = static_cast<int>(d.m_EntityList.GetCount());
    // Takes the boxes gathered so far out of the log, so the loop sees only the one its own load
    // shows.
    Boxes();
    // A changed first letter, a changed last letter of the first word, a marker cut short and no
    // marker at all. The comparison has to be exact in case and length.
    for (const char* header : {"wqdxbfile Version1.1", "WqDxbFilE Version1.1", "WqDxb", ""}) {
        Builder f;
        // What follows the header is a well-formed file, so nothing but the marker can be the
        // reason for the refusal.
        f.Header(header).OneLayerTables().I(0).I(0);
        const std::string path = Path("marker.dxb");
        WriteFileBytes(path, f.b);
        EXPECT_EQ(0, LoadDxb(&d, path.c_str())) << header;
        EXPECT_EQ(std::vector<std::string>{"DXB文件标志错误 !"}, Boxes()) << header;
        // The marker is checked before the old content is dropped, so the drawing loaded earlier
        // keeps its entities.
        EXPECT_EQ(entities, static_cast<int>(d.m_EntityList.GetCount()));
    }
    EXPECT_EQ(0, LoadDxb(&d, Path("missing.dxb").c_str())); // no file: no box either
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(entities, static_cast<int>(d.m_EntityList.GetCount()));
}

// Every prefix of a saved drawing is refused with one report and leaves the document empty.
TEST_F(DxbTest, EveryTruncationIsRefused)
{
    DXF d;
    const Bytes full = SavedDrawing(d, Path("full.dxb"));
    Boxes();
    const std::string path = Path("cut.dxb");
    // One document serves for the whole loop, so anything a refused load leaves behind would still
    // be there in the next round.
    DXF loaded;
    // Nine bytes hold the word WqDxbFile, so from there on the marker is whole and the report
    // expected is the one about damage. The full length is left out because that file is valid.
    for (size_t n = 9; n < full.size(); ++n) {
        WriteFileBytes(path, Bytes(full.begin(), full.begin() + static_cast<long>(n)));
        // Asserting ends the test at the first bad length instead of reporting a failure for
        // thousands of cuts.
        ASSERT_EQ(0, LoadDxb(&loaded, path.c_str())) << n;
        ASSERT_TRUE(IsEmpty(loaded)) << n;
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(1u, boxes.size()) << n;
        ASSERT_NE(std::string::npos, boxes[0].find("damaged")) << n;
    }
}

// Counts, lengths and indices that the bytes cannot hold or the tables do not have.
TEST_F(DxbTest, InconsistentFilesAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Writes a complete version 1.1 point: tag, layer index, line type index 0, colour 1, three
    // member tags and the coordinates. Only the layer index can then make the record wrong.
    auto point = [](Builder& f, uint16_t layer) {
        f.I(ACAD_POINT_TYPE).U16(layer).U16(0).I(1).I(0).I(0).I(0).F(0).F(0).F(0);
    };
    std::vector<Case> cases;
    {
        Builder f;
        f.Header().F(1).I(0x7FFFFFFF).I(0).I(0).I(0);
        cases.push_back({"huge line-type count", f.b});
    }
    {
        Builder f;
        // Three thousand records are announced, but only 17 bytes follow the counts: 5 for the
        // name, 4 for the empty string and 8 for two integers.
        f.Header().F(1).I(0).I(1000).I(1000).I(1000).S("A").S("").I(0).I(7);
        cases.push_back({"table counts together larger than the file", f.b});
    }
    {
        Builder f;
        // The last number is the length of the layer's name, and only 32 bytes come after it.
        f.Header().F(1).I(0).I(1).I(0).I(0).I(0x7FFFFFF0);
        for (int i = 0; i < 8; ++i) f.I(0);
        cases.push_back({"string longer than the file", f.b});
    }
    {
        Builder f;
        // Multiplied by four, 0x40000000 wraps to zero in 32 bits, so a size check done in that
        // width would let this count through.
        f.Header().OneLayerTables().I(0x40000000).I(0);
        cases.push_back({"huge block count", f.b});
    }
    {
        Builder f;
        f.Header().OneLayerTables().I(0).I(0x7FFFFFFF);
        cases.push_back({"huge entity count", f.b});
    }
    {
        Builder f;
        f.Header().OneLayerTables().I(0).I(1);
        point(f, 1); // one layer: index 1 is past it
        cases.push_back({"layer index past the table", f.b});
    }
    {
        Builder f;
        f.Header().F(1).I(0).I(0).I(0).I(0).I(0).I(1);
        point(f, 1); // an empty table has only its default record, index 0
        cases.push_back({"index into an empty table", f.b});
    }
    {
        Builder f;
        f.Header().OneLayerTables().I(0).I(1).I(ACAD_POLYLINE_TYPE).U16(0).U16(0).I(0);
        f.I(0).I(0).I(0);
        for (int i = 0; i < 8; ++i) f.F(0);
        // With 32 bytes to a vertex, 0x10000000 of them make 2 to the power 33, which is again
        // zero in 32 bits. Nothing follows the count.
        f.I(0).F(1).I(0x10000000);
        cases.push_back({"vertex count larger than the file", f.b});
    }
    {
        Builder f;
        f.Header().OneLayerTables().I(0).I(1).I(ACAD_HATCH_TYPE).U16(0).U16(0).I(0);
        f.I(0).I(0).I(0);
        for (int i = 0; i < 6; ++i) f.F(0);
        f.S("").I(1).I(1).I(1).I(2).I(0).I(0).I(0); // flags, empty path
        f.I(1).I(0).I(2).F(0).F(0).F(1).F(1);       // one edge: tag 0 with the arc's type
        f.I(0).I(1).I(1).F(0).F(1).I(0).I(0).I(0).I(0).F(0);
        cases.push_back({"edge type not matching its tag", f.b});
    }
    {
        Builder f;
        f.Header().OneLayerTables().I(0).I(1).I(ACAD_HATCH_TYPE).U16(0).U16(0).I(0);
        f.I(0).I(0).I(0);
        for (int i = 0; i < 6; ++i) f.F(0);
        f.S("").I(1).I(1).I(1).I(2).I(0).I(0).I(0x20000000);
        cases.push_back({"hatch path vertex count larger than the file", f.b});
    }
    const std::string path = Path("bad.dxb");
    for (const Case& c : cases) {
        WriteFileBytes(path, c.bytes);
        DXF d;
        EXPECT_EQ(0, LoadDxb(&d, path.c_str())) << c.what;
        EXPECT_TRUE(IsEmpty(d)) << c.what;
        // A refused load still leaves a memory document, which the two saves at the end of the
        // loop rely on.
        EXPECT_EQ(1, d.m_bMemDxf) << c.what;
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(1u, boxes.size()) << c.what;
        EXPECT_NE(std::string::npos, boxes[0].find("damaged")) << c.what;
        // What is left can still be saved in both forms.
        EXPECT_EQ(1, d.Write_MemDxf_To_File(Path("after.dxf").c_str())) << c.what;
        EXPECT_EQ(1, SaveDxb(&d, Path("after.dxb").c_str())) << c.what;
    }
}

TEST_F(DxbTest, LongStringsAreCutToTheirFieldsAndNegativeCountsAreEmpty)
{
    Builder f;
    const std::string longName(300, 'N');
    // Of the four table counts, styles are -5 and dimension styles -1; the block count after the
    // layer record is -3. Each has to be read as zero, with no record skipped for it.
    f.Header().F(1).I(0).I(1).I(-5).I(-1).S(longName).S("CONTINUOUS").I(0).I(7).I(-3).I(1);
    f.I(ACAD_TEXT_TYPE).U16(0).U16(0).I(1).I(0).I(0).I(0).F(0).F(0).F(0).F(2.5f);
    f.S(std::string(600, 'T')).U16(0).F(0).F(1).I(0).I(0).F(0).F(0).F(0);
    const std::string path = Path("long.dxb");
    WriteFileBytes(path, f.b);
    DXF d;
    ASSERT_EQ(1, LoadDxb(&d, path.c_str()));
    // The name is cut to 99 characters and a terminator, but all 300 bytes must be consumed, or
    // the fields after it would be read from the middle of the name.
    EXPECT_EQ(99u, strlen(d.m_pLayer[0].m_Name));
    EXPECT_EQ(0, d.m_Num[DXF_TABLE_STYLE]);
    ACAD_TEXT* t = static_cast<ACAD_TEXT*>(v3dtest::Entities(d).at(0));
    EXPECT_EQ(static_cast<size_t>(ACAD_TEXT_SIZE - 1), strlen(t->Text));
    EXPECT_EQ(2.5f, t->Height);
    EXPECT_STREQ(d.m_pStyle[0].m_Name, t->Style); // the empty table's default record
}

// Bytes changed at random never crash the loader or leave a half-read document behind.
TEST_F(DxbTest, RandomDamageIsHandledSafely)
{
    DXF d;
    const Bytes full = SavedDrawing(d, Path("full.dxb"));
    const std::string path = Path("noise.dxb");
    // The fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 rng(23);
    for (int round = 0; round < 400; ++round) {
        Bytes b = full;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < changes; ++k) {
            // The first 32 bytes are left alone, so the marker stays valid and the damage always
            // falls on the part behind it.
            const size_t at = 32 + rng() % (b.size() - 32);
            // About a third of the changes write 0xFF, which as the top byte of a count or length
            // makes it negative. The rest take a random byte.
            b[at] = static_cast<uint8_t>(rng() % 3 == 0 ? 0xFF : rng());
        }
        WriteFileBytes(path, b);
        DXF loaded;
        // Damage may also leave a readable file, for instance with one coordinate changed, so both
        // results are accepted. Only a refusal has a fixed outcome, an empty document.
        if (LoadDxb(&loaded, path.c_str()) == 0) {
            EXPECT_TRUE(IsEmpty(loaded));
        }
        Boxes();
        // Both text writers walk through whatever was loaded, so a bad count or an unterminated
        // string that got past the loader would come to light here.
        loaded.Write_MemDxf_To_File(Path("noise.dxf").c_str());
        loaded.Write_MemDxf_To_File2000(Path("noise2000.dxf").c_str());
    }
}

TEST_F(DxbTest, LoadedDocumentKeepsRoomForNewRecords)
{
    DXF d;
    const std::string path = Path("room.dxb");
    SavedDrawing(d, path);
    DXF loaded;
    ASSERT_TRUE(loaded.New_MemDxf());
    ASSERT_EQ(1, LoadDxb(&loaded, path.c_str()));
    const int layers = loaded.m_Num[DXF_TABLE_LAYER];
    // The tables must have space beyond the records read from the file, or adding a layer to a
    // loaded drawing would fail.
    ASSERT_NE(nullptr, loaded.Add_Layer("NEW", 2, "CONTINUOUS"));
    EXPECT_EQ(layers + 1, loaded.m_Num[DXF_TABLE_LAYER]);
    EXPECT_NE(nullptr, loaded.Write_Line(0, 0, 0, 1, 1, 0, 1, "NEW", "BYLAYER", "BYLAYER"));
}

TEST_F(DxbTest, AFileThatCannotBeWrittenIsReported)
{
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
    DXF d;
    ASSERT_TRUE(v3dtest::Build(d, v3dtest::WritePatternFile(tmp.path())));
    Boxes();
    // On Linux this device can be opened, but writes to it fail as on a full disk. The error
    // therefore comes after the opening and must be reported with a box.
    EXPECT_EQ(0, SaveDxb(&d, "/dev/full"));
    EXPECT_EQ(1u, Boxes().size());
    // Here the file cannot be opened at all. The call fails without a box, as loading a missing
    // file does.
    EXPECT_EQ(0, SaveDxb(&d, Path("no/such/folder.dxb").c_str()));
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
