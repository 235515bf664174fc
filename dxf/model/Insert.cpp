#include "dxf/model/Insert.h"

#include <cstring>

ACAD_INSERT::ACAD_INSERT()
{
    Ini();
}

ACAD_INSERT::ACAD_INSERT(const ACAD_INSERT& src) : ACAD_ENTITY(src)
{
    *this = src;
}

ACAD_INSERT& ACAD_INSERT::operator=(const ACAD_INSERT& src)
{
    if (this == &src) return *this;
    ACAD_ENTITY::operator=(src);
    memcpy(BlockName, src.BlockName, sizeof BlockName);
    x = src.x, y = src.y, z = src.z;
    XScale = src.XScale;
    YScale = src.YScale;
    Angle = src.Angle;
    return *this;
}

ACAD_INSERT::~ACAD_INSERT() {}

void ACAD_INSERT::Ini()
{
    ACAD_ENTITY::Ini();
    DxfCopyText(m_Layer, "0");
    m_Color = -1;
    memset(BlockName, 0, sizeof BlockName);
    x = y = z = 0;
    XScale = YScale = 1.0f;
    Angle = 0;
}

int ACAD_INSERT::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("INSERT")) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (c.Is("  8"))
            v.CopyTo(m_Layer);
        else if (c.Is("  2"))
            v.CopyTo(BlockName);
        else if (c.Is(" 10"))
            x = v.ToFloat();
        else if (c.Is(" 20"))
            y = v.ToFloat();
        else if (c.Is(" 30"))
            z = v.ToFloat();
        else if (c.Is(" 41"))
            XScale = v.ToFloat();
        else if (c.Is(" 42"))
            YScale = v.ToFloat();
        else if (c.Is(" 50"))
            Angle = v.ToFloat();
        else if (c.Is("420"))
            continue; // an insert keeps no colour of its own
        else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

namespace {

// The groups of an insert after its opening, the same in both forms. Scale factors keep six
// decimals: a small scale must not come out as 0.
void WriteInsertGroups(FILE* fp, const ACAD_INSERT& e)
{
    DxfPrintf(fp, "  2\n%s\n", e.BlockName);
    DxfPrintf(fp, " 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", (double)e.x, (double)e.y, (double)e.z);
    DxfPrintf(fp, " 41\n%.6f\n 42\n%.6f\n", (double)e.XScale, (double)e.YScale);
    DxfPrintf(fp, " 50\n%.2f\n", (double)e.Angle);
}

} // namespace

int ACAD_INSERT::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nINSERT\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    WriteInsertGroups(fp, *this);
    WriteExtData(fp);
    return 1;
}

int ACAD_INSERT::Write2000(FILE* fp)
{
    DxfWriteEntityHead2000(fp, "INSERT", m_Handle, m_Layer);
    DxfPrintf(fp, "100\nAcDbBlockReference\n");
    WriteInsertGroups(fp, *this);
    WriteExtData(fp);
    return 1;
}
