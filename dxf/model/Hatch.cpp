/*
 * Reads, writes and copies a hatch record: its plain groups, one boundary path, a list of pattern
 * lines and two parallel arrays of seed coordinates. Read resets the record, offers each pair to
 * the two group tables, then hands counted lists to their own readers and whatever is left to the
 * extended data. WriteForm uses the same tables for both file forms, so a plain group is described
 * in one place. Copies go through CopyFrom, with TryCopyFrom turning a memory shortage into false.
 * PatLines holds plain pointers to records the hatch owns, so they have to be deleted explicitly.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/RecordCopy.h"
#include "foundation/OutOfMemory.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

namespace {

// The groups before the path (the writers write the one path they hold) and those of the pattern
// after it. The pattern angle and scale keep six decimals in both forms.
using HatchGroup = DxfGroup<ACAD_HATCH>;
const HatchGroup kHeadGroups[] = {
    HatchGroup::Text<&ACAD_HATCH::m_Layer>("  8", kReadOnly),
    HatchGroup::Int(" 62", &ACAD_HATCH::m_Color, kReadOnly),
    HatchGroup::Real(" 10", &ACAD_HATCH::x, 2, 6),
    HatchGroup::Real(" 20", &ACAD_HATCH::y, 2, 6),
    HatchGroup::Real(" 30", &ACAD_HATCH::z, 2, 6),
    HatchGroup::Real("210", &ACAD_HATCH::ExtX, 2, 6),
    HatchGroup::Real("220", &ACAD_HATCH::ExtY, 2, 6),
    HatchGroup::Real("230", &ACAD_HATCH::ExtZ, 2, 6),
    HatchGroup::Text<&ACAD_HATCH::PatternName>("  2"),
    HatchGroup::Int(" 70", &ACAD_HATCH::SolidFlag),
    HatchGroup::Int(" 71", &ACAD_HATCH::Associative),
    HatchGroup::Literal(" 91", "1"),
};
const HatchGroup kPatternGroups[] = {
    HatchGroup::Int(" 75", &ACAD_HATCH::HatchStyle),
    HatchGroup::Int(" 76", &ACAD_HATCH::PatternType),
    HatchGroup::Real(" 52", &ACAD_HATCH::PatternAngle, 6, 6),
    HatchGroup::Real(" 41", &ACAD_HATCH::PatternScale, 6, 6),
    HatchGroup::Int(" 77", &ACAD_HATCH::PatternDouble),
};

double D(float v)
{
    return static_cast<double>(v);
}

} // namespace

ACAD_HATCH::ACAD_HATCH() : PatLines(10)
{
    Ini();
}

// A shortage is reported here and the object still comes into being, without pattern lines or
// path. The constructor below reports nothing and hands the outcome back in whole.
ACAD_HATCH::ACAD_HATCH(const ACAD_HATCH& src) : ACAD_ENTITY(src), PatLines(10)
{
    if (!CopyWhole(src)) ReportOutOfMemory("ACAD_HATCH::ACAD_HATCH");
}

ACAD_HATCH::ACAD_HATCH(const ACAD_HATCH& src, bool& whole) : ACAD_ENTITY(src), PatLines(10)
{
    whole = CopyWhole(src);
}

// Handle and owning document are copied here because CopyFrom leaves them out; an assignment
// therefore keeps the target's own. They are set even when the copy then fails, unlike the entity
// id and the selection mark.
bool ACAD_HATCH::CopyWhole(const ACAD_HATCH& src)
{
    Ini();
    m_pDXF = src.m_pDXF;
    m_Handle = src.m_Handle;
    // TryCopyFrom answers bad_alloc with false, so only other exceptions reach the handler.
    try {
        if (!TryCopyFrom(src)) return false;
    } catch (...) {
        // The destructor does not run for an object whose construction fails.
        DeletePatLines();
        throw;
    }
    m_EntityID = src.m_EntityID;
    m_bSelected = src.m_bSelected;
    return true;
}

// On false the pattern lines and the path are empty, while plain fields already copied keep the
// source's values. The caller decides whether to report it.
bool ACAD_HATCH::TryCopyFrom(const ACAD_HATCH& src)
{
    try {
        CopyFrom(src);
    } catch (const std::bad_alloc&) {
        DeletePatLines();
        Boundary.Ini();
        return false;
    }
    return true;
}

ACAD_HATCH::~ACAD_HATCH()
{
    DeletePatLines();
}

// Also run by Read, so a record can be used again: old pattern lines are deleted, not leaked.
// Colour -1 makes DxfWriteColor write nothing, so a hatch read without a 62 group is written
// without one.
void ACAD_HATCH::Ini()
{
    ACAD_ENTITY::Ini();
    DxfCopyText(m_Layer, "0");
    m_Color = -1;
    x = 0, y = 0, z = 0; // the elevation point: a group the file leaves out means 0
    ExtX = 0, ExtY = 0, ExtZ = 1;
    memset(PatternName, 0, sizeof PatternName);
    SolidFlag = 1;
    Associative = 1;
    NumBoundary = 0;
    HatchStyle = 1;
    PatternType = 1;
    PatternAngle = 0;
    PatternScale = 1;
    PatternDouble = 0;
    NumSeeds = 0;
    SeedX.RemoveAll();
    SeedY.RemoveAll();
    DeletePatLines();
    Boundary.Ini();
}

// src must not be this object: the target's pattern lines are deleted before the source's are
// walked, which is why operator= and Copy test for it first.
void ACAD_HATCH::CopyFrom(const ACAD_HATCH& src)
{
    memcpy(m_Layer, src.m_Layer, sizeof m_Layer);
    memcpy(m_LType, src.m_LType, sizeof m_LType);
    m_Color = src.m_Color;
    m_XData = src.m_XData;
    x = src.x, y = src.y, z = src.z;
    ExtX = src.ExtX, ExtY = src.ExtY, ExtZ = src.ExtZ;
    memcpy(PatternName, src.PatternName, sizeof PatternName);
    SolidFlag = src.SolidFlag;
    Associative = src.Associative;
    NumBoundary = src.NumBoundary;
    HatchStyle = src.HatchStyle;
    PatternType = src.PatternType;
    PatternAngle = src.PatternAngle;
    PatternScale = src.PatternScale;
    PatternDouble = src.PatternDouble;
    NumSeeds = src.NumSeeds;
    SeedX.Copy(src.SeedX);
    SeedY.Copy(src.SeedY);
    Boundary = src.Boundary;
    DeletePatLines();
    POSITION pos = src.PatLines.GetHeadPosition();
    while (pos) {
        const HATCH_PATTERN_DATA* p =
            static_cast<const HATCH_PATTERN_DATA*>(src.PatLines.GetNext(pos));
        DxfAppendOwned(PatLines, new HATCH_PATTERN_DATA(*p));
    }
    // Counted from the new list, not taken from src, so the number matches the lines really held.
    NumPatLines = static_cast<int>(PatLines.GetCount());
}

void ACAD_HATCH::operator=(const ACAD_HATCH& src)
{
    if (this == &src) return;
    if (!TryCopyFrom(src)) {
        ReportOutOfMemory("ACAD_HATCH::operator=");
        return;
    }
    m_EntityID = src.m_EntityID;
    m_bSelected = src.m_bSelected;
}

// Unlike operator=, leaves the target's entity id and selection mark as they were.
void ACAD_HATCH::Copy(const ACAD_HATCH* src)
{
    if (src == nullptr || src == this) return;
    if (!TryCopyFrom(*src)) ReportOutOfMemory("ACAD_HATCH::Copy");
}

// Seed points: at most as many as announced and as the record holds; the count becomes the
// number of whole points read. The points end at the first group that is no 10 or 20, which
// stays for the record (its extended data, say, when fewer points came than announced).
void ACAD_HATCH::ReadSeeds(FILE* fp, int announced)
{
    SeedX.RemoveAll();
    SeedY.RemoveAll();
    const INT_PTR n = announced < 0 ? 0 : announced;
    DxfLine c, v;
    long pos;
    // The sizes are tested before a pair is read, so once both arrays are full nothing more is
    // taken from the stream. An announced count of 0 reads nothing.
    while ((SeedX.GetSize() < n || SeedY.GetSize() < n) && DxfReadPair(fp, c, v, pos)) {
        if (!c.Is(" 10") && !c.Is(" 20")) {
            DxfBack(fp, pos);
            break;
        }
        if (c.Is(" 10")) {
            // A surplus 10 that comes while a 20 is still due is read and dropped.
            if (SeedX.GetSize() < n) SeedX.Add(v.ToFloat());
        } else if (c.Is(" 20")) {
            if (SeedY.GetSize() < n) SeedY.Add(v.ToFloat());
        }
    }
    // With 3 announced and the groups 10, 20, 10, 20, 10 followed by another code, SeedX holds
    // three values and SeedY two; both are cut to 2 and NumSeeds is 2.
    const INT_PTR got = SeedX.GetSize() < SeedY.GetSize() ? SeedX.GetSize() : SeedY.GetSize();
    SeedX.SetSize(got);
    SeedY.SetSize(got);
    NumSeeds = static_cast<int>(got);
}

// Pattern lines: at most as many as announced, each starting at its 53 group.
void ACAD_HATCH::ReadPatLines(FILE* fp, int announced)
{
    DeletePatLines();
    DxfLine c, v;
    long pos;
    for (int i = 0; i < announced; ++i) {
        if (!DxfReadPair(fp, c, v, pos)) break;
        // The pair was only looked at: going back lets the pattern line read its own 53 group, or
        // leaves a foreign group for the record's loop.
        DxfBack(fp, pos);
        if (!c.Is(" 53")) break;
        // p owns the new record until the list has taken it, so an exception from Read or AddTail
        // does not leak it.
        std::unique_ptr<HATCH_PATTERN_DATA> p(new HATCH_PATTERN_DATA);
        p->Read(fp);
        PatLines.AddTail(p.get());
        p.release();
    }
    NumPatLines = static_cast<int>(PatLines.GetCount());
}

int ACAD_HATCH::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_HATCH::Read", [&]() -> int {
        Ini();
        DxfPairReader in(fp);
        // Answers 0 when the stream does not stand at a HATCH record; the two lines tested are
        // used up and the record is already reset.
        if (!in.Open("HATCH")) return 0;
        while (in.Next()) {
            const DxfLine& c = in.code;
            const DxfLine& v = in.value;
            if (DxfReadGroup(*this, kHeadGroups, c, v) || DxfReadGroup(*this, kPatternGroups, c, v))
                continue;
            if (c.Is("  5")) {
                // Handles are hexadecimal text: 1F gives 31.
                m_Handle = static_cast<uint32_t>(strtoul(v.c_str(), nullptr, 16));
            } else if (c.Is(" 91")) {
                NumBoundary = v.ToInt();
                Boundary.Read(fp);
                // The hatch keeps one path: the groups of any further path are passed over up to
                // the hatch style that follows the paths.
                DxfLine sc, sv;
                long pos;
                while (DxfReadPair(fp, sc, sv, pos)) {
                    // The 75 is put back so that the main loop reads it through kPatternGroups.
                    // Stopping at code 0 as well keeps a record without a 75 from running into the
                    // next entity.
                    if (sc.Is("  0") || sc.Is(" 75")) {
                        DxfBack(fp, pos);
                        break;
                    }
                }
            } else if (c.Is(" 78")) {
                ReadPatLines(fp, v.ToInt());
            } else if (c.Is(" 98")) {
                ReadSeeds(fp, v.ToInt());
            } else {
                ReadExtData(c.c_str(), v.c_str(), fp);
            }
        }
        return 1;
    });
}

// The record's opening carries its handle in both forms (and the handle after it as its owner's
// in the AC1015 form) and no line type; its path, pattern lines and seed points, each a counted
// list, stand between and after the two tables of its plain groups.
int ACAD_HATCH::WriteForm(FILE* fp, bool ac1015)
{
    {
        // The braces end out's life before Boundary writes to fp itself; the blocks further down
        // do the same around the other direct writers.
        DxfOut out(fp);
        out.Text("  0", "HATCH");
        out.Hex("  5", m_Handle);
        if (ac1015) out.Hex("  330", m_Handle + 1);
        out.Text("100", "AcDbEntity");
        out.Text("  8", m_Layer);
        DxfWriteColor(out, m_Color, ac1015);
        out.Text("100", "AcDbHatch");
        DxfWriteGroups(out, *this, kHeadGroups, ac1015);
    }
    if (ac1015)
        Boundary.Write2000(fp);
    else
        Boundary.Write(fp);
    {
        DxfOut out(fp);
        DxfWriteGroups(out, *this, kPatternGroups, ac1015);
        // Taken from the list, not from NumPatLines, so the count agrees with the lines written
        // next.
        out.Int(" 78", static_cast<int>(PatLines.GetCount()));
    }
    POSITION pos = PatLines.GetHeadPosition();
    while (pos) {
        HATCH_PATTERN_DATA* p = static_cast<HATCH_PATTERN_DATA*>(PatLines.GetNext(pos));
        if (ac1015)
            p->Write2000(fp);
        else
            p->Write(fp);
    }
    // The count must match the points that follow, so it is held to what both arrays contain:
    // NumSeeds 5 with 3 x and 4 y values writes 3 points.
    INT_PTR n = NumSeeds < 0 ? 0 : NumSeeds;
    if (n > SeedX.GetSize()) n = SeedX.GetSize();
    if (n > SeedY.GetSize()) n = SeedY.GetSize();
    {
        DxfOut out(fp);
        out.Int(" 98", static_cast<int>(n));
        for (INT_PTR i = 0; i < n; ++i) {
            out.Real(" 10", D(SeedX[i]), ac1015 ? 6 : 2);
            out.Real(" 20", D(SeedY[i]), ac1015 ? 6 : 2);
        }
    }
    WriteExtData(fp);
    return 1;
}

int ACAD_HATCH::Write(FILE* fp)
{
    return WriteForm(fp, false);
}

int ACAD_HATCH::Write2000(FILE* fp)
{
    return WriteForm(fp, true);
}

// ---- Set and get operations -----------------------------------------------------------------

void ACAD_HATCH::setLayer(const char* layer)
{
    // A null layer gives an empty name, not the "0" that Ini sets.
    DxfCopyText(m_Layer, layer ? layer : "");
}

void ACAD_HATCH::setElevation(float e)
{
    // Only z carries the elevation; an x and y read from the file are cleared.
    x = 0, y = 0, z = e;
}

void ACAD_HATCH::setNormal(float nx, float ny, float nz)
{
    ExtX = nx, ExtY = ny, ExtZ = nz;
}

void ACAD_HATCH::setSolidFlag(bool solid)
{
    SolidFlag = solid ? 1 : 0;
}

void ACAD_HATCH::setNumBoundary(int n)
{
    // Changes the field alone: the path stays as it is, and the writers still write a count of 1.
    NumBoundary = n;
}

void ACAD_HATCH::setAssociative(bool associative)
{
    Associative = associative ? 1 : 0;
}

void ACAD_HATCH::setHatchStyle(int style)
{
    HatchStyle = style;
}

char* ACAD_HATCH::layer()
{
    // The record's own buffer, not a copy: it lives as long as the hatch, and writing through it
    // changes the layer.
    return m_Layer;
}

int ACAD_HATCH::associative()
{
    return Associative;
}

float ACAD_HATCH::elevation()
{
    return z;
}

void ACAD_HATCH::normal(float& nx, float& ny, float& nz)
{
    nx = ExtX, ny = ExtY, nz = ExtZ;
}

int ACAD_HATCH::solidFlag()
{
    // After Read this is the number group 70 held, which need not be 0 or 1 as setSolidFlag stores
    // it.
    return SolidFlag;
}

int ACAD_HATCH::numBoundary()
{
    return NumBoundary;
}

int ACAD_HATCH::hatchStyle()
{
    return HatchStyle;
}

// Replaces the caller's arrays with copies, so changing them later leaves the hatch alone. Only
// the polyline part of the path is handed out.
void ACAD_HATCH::boundary(int& flags, CArray<float, float>& xs, CArray<float, float>& ys,
                          CArray<float, float>& bulges)
{
    flags = Boundary.PathFlags;
    xs.Copy(Boundary.Polyline.x);
    ys.Copy(Boundary.Polyline.y);
    bulges.Copy(Boundary.Polyline.Bulge);
}
