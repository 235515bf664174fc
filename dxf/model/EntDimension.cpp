/*
 * Reads and writes a dimension in the R12 and AC1015 forms. Read resets the record through Ini,
 * then offers each pair to the common entity groups, to the table kDimGroups, and at last to the
 * style block or the extended data. Both writers send the same table through DxfWriteGroups;
 * Write2000 then adds the points of the dimension's kind by hand. The text position travels apart
 * from the table, as extended data that WriteStyleBlock puts out and ReadStyleBlock takes back.
 */
#include "dxf/model/EntDimension.h"

#include <cstring>

#include "dxf/model/DxfRecordTable.h"
#include "foundation/Foundation.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

namespace {

// The groups in the order of the R12 form. The AC1015 form writes the same up to the text and then
// the groups of the dimension's kind under their subclass markers (written out in Write2000).
// Reals keep two decimals in the R12 form and six in the AC1015 form.
using DimGroup = DxfGroup<ACAD_DIMENSION>;
// Entries tagged kR12 stay out of the table's AC1015 output because Write2000 puts those groups
// under the marker of the dimension's kind; without the tag they would appear twice.
const DimGroup kDimGroups[] = {
    DimGroup::Text<&ACAD_DIMENSION::BlockName>("  2"),
    DimGroup::Text<&ACAD_DIMENSION::DimStyle>("  3"),
    DimGroup::Real(" 10", &ACAD_DIMENSION::x10, 2, 6),
    DimGroup::Real(" 20", &ACAD_DIMENSION::y10, 2, 6),
    DimGroup::Real(" 30", &ACAD_DIMENSION::z10, 2, 6),
    DimGroup::Real(" 11", &ACAD_DIMENSION::x11, 2, 6),
    DimGroup::Real(" 21", &ACAD_DIMENSION::y11, 2, 6),
    DimGroup::Real(" 31", &ACAD_DIMENSION::z11, 2, 6),
    DimGroup::Real(" 12", &ACAD_DIMENSION::x12, 2, 6),
    DimGroup::Real(" 22", &ACAD_DIMENSION::y12, 2, 6),
    DimGroup::Real(" 32", &ACAD_DIMENSION::z12, 2, 6),
    DimGroup::Int(" 70", &ACAD_DIMENSION::Type),
    DimGroup::Text<&ACAD_DIMENSION::Text>("  1"),
    DimGroup::Real(" 13", &ACAD_DIMENSION::x13, 2, 6, kR12),
    DimGroup::Real(" 23", &ACAD_DIMENSION::y13, 2, 6, kR12),
    DimGroup::Real(" 33", &ACAD_DIMENSION::z13, 2, 6, kR12),
    DimGroup::Real(" 14", &ACAD_DIMENSION::x14, 2, 6, kR12),
    DimGroup::Real(" 24", &ACAD_DIMENSION::y14, 2, 6, kR12),
    DimGroup::Real(" 34", &ACAD_DIMENSION::z14, 2, 6, kR12),
    DimGroup::Real(" 15", &ACAD_DIMENSION::x15, 2, 6, kR12),
    DimGroup::Real(" 25", &ACAD_DIMENSION::y15, 2, 6, kR12),
    DimGroup::Real(" 35", &ACAD_DIMENSION::z15, 2, 6, kR12),
    DimGroup::Real(" 16", &ACAD_DIMENSION::x16, 2, 6, kR12),
    DimGroup::Real(" 26", &ACAD_DIMENSION::y16, 2, 6, kR12),
    DimGroup::Real(" 36", &ACAD_DIMENSION::z16, 2, 6, kR12),
    DimGroup::Real(" 40", &ACAD_DIMENSION::LeaderLen, 2, 6, kR12),
    DimGroup::Real(" 50", &ACAD_DIMENSION::Angle, 2, 6, kR12),
};
const DxfEntityForm kDimForm = {"DIMENSION", "AcDbDimension", true};

void Point(DxfOut& out, const char* x, const char* y, const char* z, float a, float b, float c)
{
    out.Real(x, a, 6);
    out.Real(y, b, 6);
    out.Real(z, c, 6);
}

} // namespace

ACAD_DIMENSION::ACAD_DIMENSION()
{
    // Ini puts just a terminator into BlockName and Text; clearing the arrays first gives the
    // bytes behind it a defined value.
    memset(BlockName, 0, sizeof BlockName);
    memset(DimStyle, 0, sizeof DimStyle);
    memset(Text, 0, sizeof Text);
    memset(TextPos, 0, sizeof TextPos);
    Ini();
}

ACAD_DIMENSION::~ACAD_DIMENSION() {}

// Read starts here too, so these values also stand for groups a file leaves out: a record without
// group 40 ends with a LeaderLen of 100, one without group 3 with the style STANDARD.
void ACAD_DIMENSION::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    BlockName[0] = '\0';
    DxfCopyText(DimStyle, "STANDARD");
    x10 = y10 = z10 = 0;
    x11 = y11 = z11 = 0;
    x12 = y12 = z12 = 0;
    Type = 0;
    Text[0] = '\0';
    x13 = y13 = z13 = 0;
    x14 = y14 = z14 = 0;
    x15 = y15 = z15 = 0;
    x16 = y16 = z16 = 0;
    LeaderLen = 100.0f;
    Angle = 0;
    SizeScale = 1.0f;
    Scale2 = 1.0f;
    DxfCopyText(TextPos, "TC");
    TextAlign[0] = 0;
    TextAlign[1] = 3;
    TextAlign[2] = 1;
}

// The 1000/DSTYLE block: its last "1000" value is the text-position code. It ends at 1002/},
// or, left open, at the next record's "  0" line, where the stream is left.
void ACAD_DIMENSION::ReadStyleBlock(FILE* fp)
{
    DxfLine code, value;
    for (;;) {
        // Taken before the code line is read, so that seeking back leaves the next record's
        // opening line unread for the caller.
        const long pos = DxfTell(fp);
        if (!code.ReadCode(fp)) return;
        if (code.Is("  0")) {
            if (pos >= 0) DxfSeek(fp, pos);
            return;
        }
        if (!value.Read(fp)) return;
        if (code.Is("1002") && value.Is("}")) return;
        if (code.Is("1070")) continue;
        // In a block from WriteStyleBlock the "{" pair matches no test and is passed over, 1000/TC
        // lands here, and "}" ends the loop.
        if (code.Is("1000")) value.CopyTo(TextPos);
    }
}

int ACAD_DIMENSION::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_DIMENSION::Read", [&]() -> int {
        Ini();
        DxfPairReader in(fp);
        if (!in.Open("DIMENSION")) return 0;
        while (in.Next()) {
            const DxfLine& c = in.code;
            const DxfLine& v = in.value;
            if (DxfReadCommonGroup(*this, c, v) || DxfReadGroup(*this, kDimGroups, c, v)) continue;
            if (c.Is("1000") && v.Is("DSTYLE"))
                ReadStyleBlock(fp);
            else
                ReadExtData(c.c_str(), v.c_str(), fp);
        }
        return 1;
    });
}

void ACAD_DIMENSION::WriteStyleBlock(FILE* fp)
{
    // Group 1001 names the application that owns the values after it, so it has to come first;
    // Read recognises the block by the DSTYLE value.
    DxfOut out(fp);
    out.Text("1001", "WQDIMSTY");
    out.Text("1000", "DSTYLE");
    out.Text("1002", "{");
    out.Text("1000", TextPos);
    out.Text("1002", "}");
}

int ACAD_DIMENSION::Write(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, *this, kDimForm, false);
        DxfWriteGroups(out, *this, kDimGroups, false);
    }
    WriteStyleBlock(fp);
    WriteExtData(fp);
    return 1;
}

int ACAD_DIMENSION::Write2000(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, *this, kDimForm, true);
        DxfWriteGroups(out, *this, kDimGroups, true);
        // The groups of the dimension's kind: the low three bits of the type give the kind, the
        // higher bits are flags of the same value.
        switch (Type & 7) {
        // Type 33 is 32 + 1 and gives kind 1, aligned; type 160 is 128 + 32 and gives kind 0,
        // rotated. Both share this marker and the two points, and only kind 0 adds the angle and a
        // second marker.
        case 0:
        case 1:
            out.Text("100", "AcDbAlignedDimension");
            Point(out, " 13", " 23", " 33", x13, y13, z13);
            Point(out, " 14", " 24", " 34", x14, y14, z14);
            if ((Type & 7) == 0) {
                out.Real(" 50", Angle, 6);
                out.Text("100", "AcDbRotatedDimension");
            }
            break;
        case 3:
        case 4:
            out.Text("100", (Type & 7) == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
            Point(out, " 15", " 25", " 35", x15, y15, z15);
            out.Real(" 40", LeaderLen, 6);
            break;
        case 2:
        case 5:
            out.Text("100",
                     (Type & 7) == 2 ? "AcDb2LineAngularDimension" : "AcDb3PointAngularDimension");
            Point(out, " 16", " 26", " 36", x16, y16, z16);
            break;
        case 6:
            out.Text("100", "AcDbOrdinateDimension");
            Point(out, " 13", " 23", " 33", x13, y13, z13);
            Point(out, " 14", " 24", " 34", x14, y14, z14);
            break;
        // Only 7 is left here: the record then ends without a subclass for its kind but still gets
        // its style block and extended data.
        default: break;
        }
    }
    WriteStyleBlock(fp);
    WriteExtData(fp);
    return 1;
}
