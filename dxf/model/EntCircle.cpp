#include "dxf/model/EntCircle.h"

#include "foundation/Foundation.h"

namespace {

// Fields the circle and the arc share: centre, radius and line-type scale.
template <class T>
void IniCircleFields(T& e)
{
    e.x = e.y = e.z = 0;
    e.R = 1.0f;
    e.LTScale = 1.0f;
}

template <class T>
void CopyCircleFields(T& d, const T& s)
{
    d.x = s.x, d.y = s.y, d.z = s.z;
    d.R = s.R;
    d.LTScale = s.LTScale;
}

template <class T>
void WriteCentreRadius(FILE* fp, const T& e)
{
    DxfPrintf(fp, " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", (double)e.x, (double)e.y, (double)e.z);
    DxfPrintf(fp, " 40\n%.6f\n", (double)e.R);
}

// Stores a group the circle and the arc share (the common fields, centre, radius and line-type
// scale); false when the code is none of them.
template <class T>
bool ReadCircleGroup(T& e, const DxfLine& c, const DxfLine& v)
{
    if (DxfReadCommonGroup(e, c, v)) return true;
    if (c.Is(" 48"))
        e.LTScale = v.ToFloat();
    else if (c.Is(" 10"))
        e.x = v.ToFloat();
    else if (c.Is(" 20"))
        e.y = v.ToFloat();
    else if (c.Is(" 30"))
        e.z = v.ToFloat();
    else if (c.Is(" 40"))
        e.R = v.ToFloat();
    else
        return false;
    return true;
}

} // namespace

// ---- ACAD_CIRCLE ----------------------------------------------------------------------------

ACAD_CIRCLE::ACAD_CIRCLE()
{
    Ini();
}

ACAD_CIRCLE::ACAD_CIRCLE(const ACAD_CIRCLE& src) : ACAD_ENTITY(src)
{
    *this = src;
}

ACAD_CIRCLE& ACAD_CIRCLE::operator=(const ACAD_CIRCLE& src)
{
    ACAD_ENTITY::operator=(src);
    CopyCircleFields(*this, src);
    return *this;
}

ACAD_CIRCLE::~ACAD_CIRCLE() {}

void ACAD_CIRCLE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCircleFields(*this);
}

int ACAD_CIRCLE::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("CIRCLE")) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (ReadCircleGroup(*this, c, v)) continue;
        ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

int ACAD_CIRCLE::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nCIRCLE\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    WriteLTypeColor(fp, false);
    WriteCentreRadius(fp, *this);
    DxfPrintf(fp, " 48\n%.6f\n", (double)LTScale);
    WriteExtData(fp);
    return 1;
}

int ACAD_CIRCLE::Write2000(FILE* fp)
{
    DxfWriteEntityHead2000(fp, "CIRCLE", m_Handle, m_Layer);
    WriteLTypeColor(fp, true);
    DxfPrintf(fp, "100\nAcDbCircle\n");
    WriteCentreRadius(fp, *this);
    DxfPrintf(fp, " 48\n%.6f\n", (double)LTScale);
    WriteExtData(fp);
    return 1;
}

// ---- ACAD_ARC -------------------------------------------------------------------------------

ACAD_ARC::ACAD_ARC()
{
    Ini();
}

ACAD_ARC::ACAD_ARC(const ACAD_ARC& src) : ACAD_ENTITY(src)
{
    *this = src;
}

ACAD_ARC& ACAD_ARC::operator=(const ACAD_ARC& src)
{
    ACAD_ENTITY::operator=(src);
    CopyCircleFields(*this, src);
    StartAngle = src.StartAngle;
    EndAngle = src.EndAngle;
    return *this;
}

ACAD_ARC::~ACAD_ARC() {}

void ACAD_ARC::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCircleFields(*this);
    StartAngle = 0;
    EndAngle = 90.0f;
}

int ACAD_ARC::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("ARC")) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (ReadCircleGroup(*this, c, v)) continue;
        if (c.Is(" 50"))
            StartAngle = v.ToFloat();
        else if (c.Is(" 51"))
            EndAngle = v.ToFloat();
        else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

int ACAD_ARC::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nARC\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    WriteLTypeColor(fp, false);
    WriteCentreRadius(fp, *this);
    DxfPrintf(fp, " 50\n%.6f\n 51\n%.6f\n", (double)StartAngle, (double)EndAngle);
    DxfPrintf(fp, " 48\n%.6f\n", (double)LTScale);
    WriteExtData(fp);
    return 1;
}

int ACAD_ARC::Write2000(FILE* fp)
{
    DxfWriteEntityHead2000(fp, "ARC", m_Handle, m_Layer);
    WriteLTypeColor(fp, true);
    DxfPrintf(fp, "100\nAcDbCircle\n");
    WriteCentreRadius(fp, *this);
    DxfPrintf(fp, "100\nAcDbArc\n");
    DxfPrintf(fp, " 50\n%.6f\n 51\n%.6f\n", (double)StartAngle, (double)EndAngle);
    DxfPrintf(fp, " 48\n%.6f\n", (double)LTScale);
    WriteExtData(fp);
    return 1;
}
