#include "dxf/model/EntDimension.h"

#include <cstring>

#include "foundation/Foundation.h"

namespace {

void P3(FILE* fp, const char* codes[3], float a, float b, float c, bool ac1015)
{
    const char* f = ac1015 ? "%s\n%.6f\n" : "%s\n%.2f\n";
    DxfPrintf(fp, f, codes[0], (double)a);
    DxfPrintf(fp, f, codes[1], (double)b);
    DxfPrintf(fp, f, codes[2], (double)c);
}

const char* k10[3] = {" 10", " 20", " 30"};
const char* k11[3] = {" 11", " 21", " 31"};
const char* k12[3] = {" 12", " 22", " 32"};
const char* k13[3] = {" 13", " 23", " 33"};
const char* k14[3] = {" 14", " 24", " 34"};
const char* k15[3] = {" 15", " 25", " 35"};
const char* k16[3] = {" 16", " 26", " 36"};

} // namespace

ACAD_DIMENSION::ACAD_DIMENSION()
{
    memset(BlockName, 0, sizeof BlockName);
    memset(DimStyle, 0, sizeof DimStyle);
    memset(Text, 0, sizeof Text);
    memset(TextPos, 0, sizeof TextPos);
    Ini();
}

ACAD_DIMENSION::ACAD_DIMENSION(const ACAD_DIMENSION& src) : ACAD_ENTITY(src)
{
    *this = src;
}

ACAD_DIMENSION& ACAD_DIMENSION::operator=(const ACAD_DIMENSION& src)
{
    ACAD_ENTITY::operator=(src);
    memcpy(BlockName, src.BlockName, sizeof BlockName);
    memcpy(DimStyle, src.DimStyle, sizeof DimStyle);
    x10 = src.x10, y10 = src.y10, z10 = src.z10;
    x11 = src.x11, y11 = src.y11, z11 = src.z11;
    x12 = src.x12, y12 = src.y12, z12 = src.z12;
    Type = src.Type;
    memcpy(Text, src.Text, sizeof Text);
    x13 = src.x13, y13 = src.y13, z13 = src.z13;
    x14 = src.x14, y14 = src.y14, z14 = src.z14;
    x15 = src.x15, y15 = src.y15, z15 = src.z15;
    x16 = src.x16, y16 = src.y16, z16 = src.z16;
    LeaderLen = src.LeaderLen;
    Angle = src.Angle;
    SizeScale = src.SizeScale;
    Scale2 = src.Scale2;
    memcpy(TextPos, src.TextPos, sizeof TextPos);
    TextAlign[0] = src.TextAlign[0];
    TextAlign[1] = src.TextAlign[1];
    TextAlign[2] = src.TextAlign[2];
    return *this;
}

ACAD_DIMENSION::~ACAD_DIMENSION() {}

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
        const long pos = DxfTell(fp);
        if (!code.Read(fp)) return;
        if (code.Is("  0")) {
            if (pos >= 0) DxfSeek(fp, pos);
            return;
        }
        if (!value.Read(fp)) return;
        if (code.Is("1002") && value.Is("}")) return;
        if (code.Is("1070")) continue;
        if (code.Is("1000")) value.CopyTo(TextPos);
    }
}

int ACAD_DIMENSION::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("DIMENSION")) return 0;
    struct Code {
        const char* code;
        float* field;
    };
    const Code points[] = {
        {" 10", &x10}, {" 20", &y10},       {" 30", &z10},   {" 11", &x11}, {" 21", &y11},
        {" 31", &z11}, {" 12", &x12},       {" 22", &y12},   {" 32", &z12}, {" 13", &x13},
        {" 23", &y13}, {" 33", &z13},       {" 14", &x14},   {" 24", &y14}, {" 34", &z14},
        {" 15", &x15}, {" 25", &y15},       {" 35", &z15},   {" 16", &x16}, {" 26", &y16},
        {" 36", &z16}, {" 40", &LeaderLen}, {" 50", &Angle},
    };
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (c.Is("  8")) {
            v.CopyTo(m_Layer);
            continue;
        }
        if (c.Is("  6")) {
            v.CopyTo(m_LType);
            continue;
        }
        if (c.Is(" 62")) {
            m_Color = v.ToInt();
            continue;
        }
        if (c.Is("  2")) {
            v.CopyTo(BlockName);
            continue;
        }
        if (c.Is("  3")) {
            v.CopyTo(DimStyle);
            continue;
        }
        if (c.Is(" 70")) {
            Type = v.ToInt();
            continue;
        }
        if (c.Is("  1")) {
            v.CopyTo(Text);
            continue;
        }
        bool done = false;
        for (const Code& p : points) {
            if (c.Is(p.code)) {
                *p.field = v.ToFloat();
                done = true;
                break;
            }
        }
        if (done) continue;
        if (c.Is("1000") && v.Is("DSTYLE")) {
            ReadStyleBlock(fp);
            continue;
        }
        ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

void ACAD_DIMENSION::WriteHead(FILE* fp, bool ac1015)
{
    DxfPrintf(fp, "  2\n%s\n", BlockName);
    DxfPrintf(fp, "  3\n%s\n", DimStyle);
    P3(fp, k10, x10, y10, z10, ac1015);
    P3(fp, k11, x11, y11, z11, ac1015);
    P3(fp, k12, x12, y12, z12, ac1015);
    DxfPrintf(fp, " 70\n%d\n", Type);
    DxfPrintf(fp, "  1\n%s\n", Text);
}

void ACAD_DIMENSION::WriteStyleBlock(FILE* fp)
{
    DxfPrintf(fp, "1001\n%s\n", "WQDIMSTY");
    DxfPrintf(fp, "1000\n%s\n", "DSTYLE");
    DxfPrintf(fp, "1002\n%s\n", "{");
    DxfPrintf(fp, "1000\n%s\n", TextPos);
    DxfPrintf(fp, "1002\n%s\n", "}");
}

int ACAD_DIMENSION::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nDIMENSION\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    WriteLTypeColor(fp, false);
    WriteHead(fp, false);
    P3(fp, k13, x13, y13, z13, false);
    P3(fp, k14, x14, y14, z14, false);
    P3(fp, k15, x15, y15, z15, false);
    P3(fp, k16, x16, y16, z16, false);
    DxfPrintf(fp, " 40\n%.2f\n", (double)LeaderLen);
    DxfPrintf(fp, " 50\n%.2f\n", (double)Angle);
    WriteStyleBlock(fp);
    WriteExtData(fp);
    return 1;
}

int ACAD_DIMENSION::Write2000(FILE* fp)
{
    DxfWriteEntityHead2000(fp, "DIMENSION", m_Handle, m_Layer);
    WriteLTypeColor(fp, true);
    DxfPrintf(fp, "100\nAcDbDimension\n");
    WriteHead(fp, true);
    // The low three bits give the kind; the higher bits are flags of the same value.
    switch (Type & 7) {
    case 0:
    case 1:
        DxfPrintf(fp, "100\nAcDbAlignedDimension\n");
        P3(fp, k13, x13, y13, z13, true);
        P3(fp, k14, x14, y14, z14, true);
        if ((Type & 7) == 0) {
            DxfPrintf(fp, " 50\n%.6f\n", (double)Angle);
            DxfPrintf(fp, "100\nAcDbRotatedDimension\n");
        }
        break;
    case 3:
    case 4:
        DxfPrintf(fp,
                  (Type & 7) == 3 ? "100\nAcDbDiametricDimension\n" : "100\nAcDbRadialDimension\n");
        P3(fp, k15, x15, y15, z15, true);
        DxfPrintf(fp, " 40\n%.6f\n", (double)LeaderLen);
        break;
    case 2:
    case 5:
        DxfPrintf(fp, (Type & 7) == 2 ? "100\nAcDb2LineAngularDimension\n"
                                      : "100\nAcDb3PointAngularDimension\n");
        P3(fp, k16, x16, y16, z16, true);
        break;
    case 6:
        DxfPrintf(fp, "100\nAcDbOrdinateDimension\n");
        P3(fp, k13, x13, y13, z13, true);
        P3(fp, k14, x14, y14, z14, true);
        break;
    default: break;
    }
    WriteStyleBlock(fp);
    WriteExtData(fp);
    return 1;
}
