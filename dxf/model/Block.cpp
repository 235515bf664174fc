#include "dxf/model/Block.h"

#include <cstring>

#include "dxf/model/EntityClone.h"

ACAD_BLOCK::ACAD_BLOCK() : Entities(10)
{
    Ini();
}

ACAD_BLOCK::ACAD_BLOCK(ACAD_BLOCK& src) : ACAD_ENTITY(), Entities(10)
{
    Ini();
    *this = src;
}

ACAD_BLOCK::~ACAD_BLOCK()
{
    DeleteEntities();
}

void ACAD_BLOCK::DeleteEntities()
{
    POSITION pos = Entities.GetHeadPosition();
    while (pos) delete static_cast<ACAD_ENTITY*>(Entities.GetNext(pos));
    Entities.RemoveAll();
}

void ACAD_BLOCK::Ini()
{
    DeleteEntities();
    ACAD_ENTITY::Ini();
    DxfCopyText(m_Layer, "0");
    m_Color = -1;
    DxfCopyText(Name, "0");
    Flags = 0;
    x = y = z = 0;
}

ACAD_BLOCK& ACAD_BLOCK::operator=(ACAD_BLOCK& src)
{
    if (this == &src) return *this;
    Ini();
    memcpy(m_Layer, src.m_Layer, sizeof m_Layer);
    memcpy(Name, src.Name, sizeof Name);
    m_Color = src.m_Color;
    x = src.x, y = src.y, z = src.z;
    Flags = src.Flags;
    m_EntityID = src.m_EntityID;
    m_bSelected = src.m_bSelected;
    POSITION pos = src.Entities.GetHeadPosition();
    while (pos) {
        ACAD_ENTITY* e = DxfCloneEntity(static_cast<ACAD_ENTITY*>(src.Entities.GetNext(pos)));
        if (e) Entities.AddTail(e);
    }
    return *this;
}

ACAD_Entity_Type ACAD_BLOCK::Read_One_Entity(FILE* fp)
{
    struct Kind {
        const char* name;
        ACAD_ENTITY* record;
        ACAD_Entity_Type type;
    };
    const Kind kinds[] = {
        {"POINT", &m_Point, ACAD_POINT_TYPE},
        {"LINE", &m_Line, ACAD_LINE_TYPE},
        {"TEXT", &m_Text, ACAD_TEXT_TYPE},
        {"CIRCLE", &m_Circle, ACAD_CIRCLE_TYPE},
        {"ARC", &m_Arc, ACAD_ARC_TYPE},
        {"POLYLINE", &m_Polyline, ACAD_POLYLINE_TYPE},
        {"SOLID", &m_Solid, ACAD_SOLID_TYPE},
        {"3DFACE", &m_3DFace, ACAD_3DFACE_TYPE},
        {"INSERT", &m_Insert, ACAD_INSERT_TYPE},
        {"DIMENSION", &m_Dimension, ACAD_DIMENSION_TYPE},
        {"HATCH", &m_Hatch, ACAD_HATCH_TYPE},
        // The AC1015 form of a polyline, as this library writes it in blocks too.
        {"LWPOLYLINE", &m_Polyline, ACAD_POLYLINE_TYPE},
    };
    DxfLine code, value;
    for (;;) {
        const long pos = DxfTell(fp);
        if (!code.Read(fp)) return ACAD_END_TYPE;
        value.Read(fp);
        if (!code.Is("  0")) continue;
        if (value.Is("ENDSEC") || value.Is("EOF") || value.Is("ENDBLK")) return ACAD_END_TYPE;
        for (const Kind& k : kinds) {
            if (!value.Is(k.name)) continue;
            if (pos >= 0) DxfSeek(fp, pos);
            return k.record->Read(fp) ? k.type : ACAD_NONE_TYPE;
        }
    }
}

int ACAD_BLOCK::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("BLOCK")) return 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (c.Is("  8"))
            v.CopyTo(m_Layer);
        else if (c.Is("  2"))
            v.CopyTo(Name);
        else if (c.Is(" 70"))
            Flags = v.ToInt();
        else if (c.Is(" 10"))
            x = v.ToFloat();
        else if (c.Is(" 20"))
            y = v.ToFloat();
        else if (c.Is(" 30"))
            z = v.ToFloat();
    }

    // The block ends just after its ENDBLK pair. A block left open ends before the next block,
    // the end of the section or of the file, which stay for the caller; else at the end of the
    // stream.
    const long start = DxfTell(fp);
    long end = -1;
    for (;;) {
        const long pos = DxfTell(fp);
        if (!in.NextAny()) break;
        if (!in.code.Is("  0")) continue;
        if (in.value.Is("ENDBLK")) {
            end = DxfTell(fp);
            break;
        }
        if (in.value.Is("BLOCK") || in.value.Is("ENDSEC") || in.value.Is("EOF")) {
            end = pos;
            break;
        }
    }
    if (end < 0) end = DxfTell(fp);
    DxfSeek(fp, start);

    while (DxfTell(fp) < end) {
        const ACAD_Entity_Type t = Read_One_Entity(fp);
        if (t == ACAD_END_TYPE) break;
        if (t == ACAD_NONE_TYPE) {
            // A record that failed to read is passed over up to the next object.
            while (in.Next()) {}
            continue;
        }
        ACAD_ENTITY* scratch = DxfScratchRecord(*this, t);
        ACAD_ENTITY* e = scratch ? DxfCloneEntity(scratch) : nullptr;
        if (e) Entities.AddTail(e);
    }
    DxfSeek(fp, end);
    return 1;
}

int ACAD_BLOCK::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nBLOCK\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    DxfPrintf(fp, "  2\n%s\n", Name);
    DxfPrintf(fp, " 70\n%d\n", Flags);
    DxfPrintf(fp, " 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", (double)x, (double)y, (double)z);
    DxfPrintf(fp, "  1\n\n");
    POSITION pos = Entities.GetHeadPosition();
    while (pos) static_cast<ACAD_ENTITY*>(Entities.GetNext(pos))->Write(fp);
    DxfPrintf(fp, "  0\nENDBLK\n");
    return 1;
}

int ACAD_BLOCK::Write2000(FILE* fp, long& next)
{
    DxfWriteEntityHead2000(fp, "BLOCK", m_Handle++, m_Layer);
    DxfPrintf(fp, "100\nAcDbBlockBegin\n");
    DxfPrintf(fp, "  2\n%s\n", Name);
    DxfPrintf(fp, " 70\n%d\n", Flags);
    DxfPrintf(fp, " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", (double)x, (double)y, (double)z);
    DxfPrintf(fp, "  3\n%s\n", Name);
    DxfPrintf(fp, "  1\n\n");
    POSITION pos = Entities.GetHeadPosition();
    while (pos) {
        ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(Entities.GetNext(pos));
        e->m_Handle = m_Handle++;
        e->Write2000(fp);
    }
    DxfWriteEntityHead2000(fp, "ENDBLK", m_Handle++, m_Layer);
    DxfPrintf(fp, "100\nAcDbBlockEnd\n");
    next = static_cast<long>(m_Handle);
    return 1;
}
