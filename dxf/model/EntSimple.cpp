#include "dxf/model/EntSimple.h"

#include <algorithm>
#include <cstring>

#include "foundation/Foundation.h"

namespace {

// Corner fields shared by the solid and the 3D face.
template <class T>
void IniCorners(T& e)
{
    e.x1 = e.y1 = e.z1 = 0;
    e.x2 = e.y2 = e.z2 = 0;
    e.x3 = e.y3 = e.z3 = 0;
    e.x4 = e.y4 = e.z4 = 0;
}

template <class T>
void CopyCorners(T& d, const T& s)
{
    d.x1 = s.x1, d.y1 = s.y1, d.z1 = s.z1;
    d.x2 = s.x2, d.y2 = s.y2, d.z2 = s.z2;
    d.x3 = s.x3, d.y3 = s.y3, d.z3 = s.z3;
    d.x4 = s.x4, d.y4 = s.y4, d.z4 = s.z4;
}

// Stores a corner group; false when the code is none of the twelve.
template <class T>
bool ReadCorner(T& e, const DxfLine& c, const DxfLine& v)
{
    float* f = nullptr;
    if (c.Is(" 10"))
        f = &e.x1;
    else if (c.Is(" 20"))
        f = &e.y1;
    else if (c.Is(" 30"))
        f = &e.z1;
    else if (c.Is(" 11"))
        f = &e.x2;
    else if (c.Is(" 21"))
        f = &e.y2;
    else if (c.Is(" 31"))
        f = &e.z2;
    else if (c.Is(" 12"))
        f = &e.x3;
    else if (c.Is(" 22"))
        f = &e.y3;
    else if (c.Is(" 32"))
        f = &e.z3;
    else if (c.Is(" 13"))
        f = &e.x4;
    else if (c.Is(" 23"))
        f = &e.y4;
    else if (c.Is(" 33"))
        f = &e.z4;
    if (f == nullptr) return false;
    *f = v.ToFloat();
    return true;
}

template <class T>
void WriteCorners(FILE* fp, const T& e, bool ac1015)
{
    if (ac1015) {
        DxfPrintf(fp, " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", (double)e.x1, (double)e.y1,
                  (double)e.z1);
        DxfPrintf(fp, " 11\n%.6f\n 21\n%.6f\n 31\n%.6f\n", (double)e.x2, (double)e.y2,
                  (double)e.z2);
        DxfPrintf(fp, " 12\n%.6f\n 22\n%.6f\n 32\n%.6f\n", (double)e.x3, (double)e.y3,
                  (double)e.z3);
        DxfPrintf(fp, " 13\n%.6f\n 23\n%.6f\n 33\n%.6f\n", (double)e.x4, (double)e.y4,
                  (double)e.z4);
    } else {
        DxfPrintf(fp, " 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", (double)e.x1, (double)e.y1,
                  (double)e.z1);
        DxfPrintf(fp, " 11\n%.2f\n 21\n%.2f\n 31\n%.2f\n", (double)e.x2, (double)e.y2,
                  (double)e.z2);
        DxfPrintf(fp, " 12\n%.2f\n 22\n%.2f\n 32\n%.2f\n", (double)e.x3, (double)e.y3,
                  (double)e.z3);
        DxfPrintf(fp, " 13\n%.2f\n 23\n%.2f\n 33\n%.2f\n", (double)e.x4, (double)e.y4,
                  (double)e.z4);
    }
}

// Reads a SOLID or 3DFACE record after its Ini.
template <class T>
int ReadFace(T& e, FILE* fp, const char* keyword)
{
    DxfPairReader in(fp);
    if (!in.Open(keyword)) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (DxfReadCommonGroup(e, c, v)) continue;
        if (!ReadCorner(e, c, v)) e.ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

// Writes a SOLID or 3DFACE record: the R12 form when subclass is null, else the AC1015 form
// with subclass as the record's own marker.
template <class T>
void WriteFace(FILE* fp, T& e, const char* keyword, const char* subclass)
{
    const bool ac1015 = subclass != nullptr;
    if (ac1015) {
        DxfWriteEntityHead2000(fp, keyword, e.m_Handle, e.m_Layer);
    } else {
        DxfPrintf(fp, "  0\n%s\n", keyword);
        DxfPrintf(fp, "  8\n%s\n", e.m_Layer);
    }
    DxfWriteLTypeColor(fp, e.m_LType, e.m_Color, ac1015);
    if (ac1015) DxfPrintf(fp, "100\n%s\n", subclass);
    WriteCorners(fp, e, ac1015);
    e.WriteExtData(fp);
}

} // namespace

// ---- ACAD_POINT -----------------------------------------------------------------------------

ACAD_POINT::ACAD_POINT()
{
    Ini();
}

ACAD_POINT::ACAD_POINT(const ACAD_POINT& src) : ACAD_ENTITY(src)
{
    x = src.x, y = src.y, z = src.z;
}

ACAD_POINT& ACAD_POINT::operator=(const ACAD_POINT& src)
{
    ACAD_ENTITY::operator=(src);
    x = src.x, y = src.y, z = src.z;
    return *this;
}

ACAD_POINT::~ACAD_POINT() {}

void ACAD_POINT::Ini()
{
    ACAD_ENTITY::Ini();
    // The point reads its line type and colour, so a reset gives them their BYLAYER values.
    IniCommon();
    x = y = z = 0;
}

int ACAD_POINT::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("POINT")) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (DxfReadCommonGroup(*this, c, v)) continue;
        if (c.Is(" 10"))
            x = v.ToFloat();
        else if (c.Is(" 20"))
            y = v.ToFloat();
        else if (c.Is(" 30"))
            z = v.ToFloat();
        else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

int ACAD_POINT::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nPOINT\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    DxfPrintf(fp, " 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", (double)x, (double)y, (double)z);
    WriteExtData(fp);
    return 1;
}

int ACAD_POINT::Write2000(FILE* fp)
{
    DxfWriteEntityHead2000(fp, "POINT", m_Handle, m_Layer);
    DxfPrintf(fp, "100\nAcDbPoint\n");
    DxfPrintf(fp, " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", (double)x, (double)y, (double)z);
    WriteExtData(fp);
    return 1;
}

CFPoint ACAD_POINT::Get_Max_Point()
{
    return CFPoint(x, y, z);
}

CFPoint ACAD_POINT::Get_Min_Point()
{
    return CFPoint(x, y, z);
}

// ---- ACAD_LINE ------------------------------------------------------------------------------

ACAD_LINE::ACAD_LINE()
{
    Ini();
}

ACAD_LINE::ACAD_LINE(const ACAD_LINE& src) : ACAD_ENTITY(src)
{
    *this = src;
}

ACAD_LINE& ACAD_LINE::operator=(const ACAD_LINE& src)
{
    ACAD_ENTITY::operator=(src);
    x1 = src.x1, y1 = src.y1, z1 = src.z1;
    x2 = src.x2, y2 = src.y2, z2 = src.z2;
    LTScale = src.LTScale;
    return *this;
}

ACAD_LINE::~ACAD_LINE() {}

void ACAD_LINE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    x1 = y1 = z1 = 0;
    x2 = y2 = z2 = 1.0f;
    LTScale = 1.0f;
}

int ACAD_LINE::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("LINE")) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (DxfReadCommonGroup(*this, c, v)) continue;
        if (c.Is(" 10"))
            x1 = v.ToFloat();
        else if (c.Is(" 20"))
            y1 = v.ToFloat();
        else if (c.Is(" 30"))
            z1 = v.ToFloat();
        else if (c.Is(" 11"))
            x2 = v.ToFloat();
        else if (c.Is(" 21"))
            y2 = v.ToFloat();
        else if (c.Is(" 31"))
            z2 = v.ToFloat();
        else if (c.Is(" 48"))
            LTScale = v.ToFloat();
        else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

int ACAD_LINE::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nLINE\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    WriteLTypeColor(fp, false);
    DxfPrintf(fp, " 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", (double)x1, (double)y1, (double)z1);
    DxfPrintf(fp, " 11\n%.2f\n 21\n%.2f\n 31\n%.2f\n", (double)x2, (double)y2, (double)z2);
    DxfPrintf(fp, " 48\n%.2f\n", (double)LTScale);
    WriteExtData(fp);
    return 1;
}

int ACAD_LINE::Write2000(FILE* fp)
{
    DxfWriteEntityHead2000(fp, "LINE", m_Handle, m_Layer);
    WriteLTypeColor(fp, true);
    DxfPrintf(fp, "100\nAcDbLine\n");
    DxfPrintf(fp, " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", (double)x1, (double)y1, (double)z1);
    DxfPrintf(fp, " 11\n%.6f\n 21\n%.6f\n 31\n%.6f\n", (double)x2, (double)y2, (double)z2);
    DxfPrintf(fp, " 48\n%.6f\n", (double)LTScale);
    WriteExtData(fp);
    return 1;
}

CFPoint ACAD_LINE::Get_Max_Point()
{
    return CFPoint(std::max(x1, x2), std::max(y1, y2), std::max(z1, z2));
}

CFPoint ACAD_LINE::Get_Min_Point()
{
    return CFPoint(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2));
}

// ---- ACAD_SOLID -----------------------------------------------------------------------------

ACAD_SOLID::ACAD_SOLID()
{
    Ini();
}

ACAD_SOLID::ACAD_SOLID(const ACAD_SOLID& src) : ACAD_ENTITY(src)
{
    CopyCorners(*this, src);
}

ACAD_SOLID& ACAD_SOLID::operator=(const ACAD_SOLID& src)
{
    ACAD_ENTITY::operator=(src);
    CopyCorners(*this, src);
    return *this;
}

ACAD_SOLID::~ACAD_SOLID() {}

void ACAD_SOLID::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCorners(*this);
}

int ACAD_SOLID::Read(FILE* fp)
{
    Ini();
    return ReadFace(*this, fp, "SOLID");
}

int ACAD_SOLID::Write(FILE* fp)
{
    WriteFace(fp, *this, "SOLID", nullptr);
    return 1;
}

int ACAD_SOLID::Write2000(FILE* fp)
{
    WriteFace(fp, *this, "SOLID", "AcDbTrace");
    return 1;
}

// ---- ACAD_3DFACE ----------------------------------------------------------------------------

ACAD_3DFACE::ACAD_3DFACE()
{
    Ini();
}

ACAD_3DFACE::ACAD_3DFACE(const ACAD_3DFACE& src) : ACAD_ENTITY(src)
{
    CopyCorners(*this, src);
}

ACAD_3DFACE& ACAD_3DFACE::operator=(const ACAD_3DFACE& src)
{
    ACAD_ENTITY::operator=(src);
    CopyCorners(*this, src);
    return *this;
}

ACAD_3DFACE::~ACAD_3DFACE() {}

void ACAD_3DFACE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCorners(*this);
}

int ACAD_3DFACE::Read(FILE* fp)
{
    Ini();
    return ReadFace(*this, fp, "3DFACE");
}

int ACAD_3DFACE::Write(FILE* fp)
{
    WriteFace(fp, *this, "3DFACE", nullptr);
    return 1;
}

int ACAD_3DFACE::Write2000(FILE* fp)
{
    WriteFace(fp, *this, "3DFACE", "AcDbFace");
    return 1;
}
