/*
 * Holds a drawing block as header fields plus a list of entities it owns, and copies, reads and
 * writes it. Reading first scans ahead for where the block ends, then goes back and parses one
 * entity at a time into the block's own scratch records, copying each into the list. Copying a
 * block is all or nothing for its entities: when memory runs short, the list is left empty instead
 * of partly filled. Both writers put out the header, the entities in list order and the end
 * record, and only the AC1015 form numbers handles.
 */
#include "dxf/model/Block.h"

#include <cstring>
#include <new>

#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/EntityClone.h"
#include "dxf/model/ReadShortage.h"
#include "dxf/model/RecordCopy.h"
#include "foundation/OutOfMemory.h"

using namespace v3d_internal;

namespace {

// The block's header; its entities follow it, then the end record.
using BlockGroup = DxfGroup<ACAD_BLOCK>;
// One table serves reading and both written forms, so a change here affects all three. Name is
// bound to two groups, "  2" and the kAC1015 entry "  3".
const BlockGroup kBlockGroups[] = {
    BlockGroup::Text<&ACAD_BLOCK::m_Layer>("  8", kReadOnly),
    BlockGroup::Text<&ACAD_BLOCK::Name>("  2"),
    BlockGroup::Int(" 70", &ACAD_BLOCK::Flags),
    BlockGroup::Real(" 10", &ACAD_BLOCK::x, 2, 6),
    BlockGroup::Real(" 20", &ACAD_BLOCK::y, 2, 6),
    BlockGroup::Real(" 30", &ACAD_BLOCK::z, 2, 6),
    BlockGroup::Text<&ACAD_BLOCK::Name>("  3", kAC1015, false),
    BlockGroup::Literal("  1", ""),
};
const DxfEntityForm kBlockForm = {"BLOCK", "AcDbBlockBegin", false};

} // namespace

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

// Frees the entities, then empties the list. Ini and the failure paths call this on blocks that
// stay in use, so the freed pointers must not remain in it.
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

// Reports a shortage of memory but cannot return it: the block then has the source's header and no
// entities. Code that must know the outcome calls DxfCopyBlock.
ACAD_BLOCK& ACAD_BLOCK::operator=(ACAD_BLOCK& src)
{
    if (!DxfCopyBlock(*this, src)) ReportOutOfMemory("ACAD_BLOCK::operator=");
    return *this;
}

namespace v3d_internal {

bool DxfCopyBlock(ACAD_BLOCK& dst, ACAD_BLOCK& src)
{
    // Ini below deletes the destination's entities, so copying a block onto itself would destroy
    // the source first.
    if (&dst == &src) return true;
    dst.Ini();
    memcpy(dst.m_Layer, src.m_Layer, sizeof dst.m_Layer);
    memcpy(dst.Name, src.Name, sizeof dst.Name);
    dst.m_Color = src.m_Color;
    dst.x = src.x, dst.y = src.y, dst.z = src.z;
    dst.Flags = src.Flags;
    dst.m_EntityID = src.m_EntityID;
    dst.m_bSelected = src.m_bSelected;
    POSITION pos = src.Entities.GetHeadPosition();
    while (pos) {
        ACAD_ENTITY* from = static_cast<ACAD_ENTITY*>(src.Entities.GetNext(pos));
        ACAD_ENTITY* e = DxfCopyEntity(from);
        if (e == nullptr) {
            // A null copy has two meanings. A null entry or a class that is not copied is left out
            // and the copy goes on; for a copied class it means a shortage, which fails the whole
            // block.
            if (from == nullptr || !DxfIsCopiedClass(from->GetType())) continue;
            dst.DeleteEntities();
            return false;
        }
        DxfAppendOwned(dst.Entities, e);
    }
    return true;
}

// Returns the appended copy, or null with the list unchanged when memory runs short; the caller
// does the reporting.
ACAD_BLOCK* DxfAppendBlockCopy(CPtrList& list, ACAD_BLOCK& src)
{
    ACAD_BLOCK* copy = new (std::nothrow) ACAD_BLOCK;
    if (copy == nullptr) return nullptr;
    bool whole = false;
    try {
        whole = DxfCopyBlock(*copy, src);
    } catch (CMemoryException*) {
        // The copy is not in the list yet, so nothing else would free it when the exception passes
        // on.
        delete copy;
        throw;
    }
    if (!whole) {
        delete copy;
        return nullptr;
    }
    DxfAppendOwned(list, copy);
    return copy;
}

} // namespace v3d_internal

// Skips groups until a known entity name or an end mark. Unknown entities are thus passed over
// group by group. ACAD_END_TYPE also stands for the end of the stream, ACAD_NONE_TYPE for a known
// entity whose record failed to read.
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
        if (!code.ReadCode(fp)) return ACAD_END_TYPE;
        value.Read(fp);
        if (!code.Is("  0")) continue;
        if (value.Is("ENDSEC") || value.Is("EOF") || value.Is("ENDBLK")) return ACAD_END_TYPE;
        for (const Kind& k : kinds) {
            if (!value.Is(k.name)) continue;
            // Steps back before the "  0" pair, so that the record's own Read starts at its
            // opening pair.
            if (pos >= 0) DxfSeek(fp, pos);
            return k.record->Read(fp) ? k.type : ACAD_NONE_TYPE;
        }
    }
}

int ACAD_BLOCK::Read(FILE* fp)
{
    const int r = v3d_internal::DxfReadBlock(*this, fp);
    if (r < 0) ReportOutOfMemory("ACAD_BLOCK::Read");
    return r > 0 ? 1 : 0;
}

// Returns 1 for a block read, 0 when the stream does not open with BLOCK, and -1 for a shortage of
// memory, which ACAD_BLOCK::Read reports and turns into 0.
int v3d_internal::DxfReadBlock(ACAD_BLOCK& b, FILE* fp)
{
    b.Ini();
    DxfPairReader in(fp);
    if (!in.Open("BLOCK")) return 0;
    while (in.Next()) DxfReadGroup(b, kBlockGroups, in.code, in.value);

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

    bool copied = true;
    try {
        // The records read here leave a shortage to this operation.
        DxfReadingScope reading;
        // The limit found by the scan keeps a block without ENDBLK from taking in entities of the
        // next one, since Read_One_Entity does not stop at BLOCK.
        while (copied && DxfTell(fp) < end) {
            const ACAD_Entity_Type t = b.Read_One_Entity(fp);
            if (t == ACAD_END_TYPE) break;
            if (t == ACAD_NONE_TYPE) {
                // A record that failed to read is passed over up to the next object.
                while (in.Next()) {}
                continue;
            }
            ACAD_ENTITY* scratch = DxfScratchRecord(b, t);
            if (scratch == nullptr) continue;
            // The scratch record is filled again by the next entity of its kind, so the list needs
            // a copy of its own.
            ACAD_ENTITY* e = DxfCopyEntity(scratch);
            if (e == nullptr)
                copied = false;
            else
                DxfAppendOwned(b.Entities, e);
        }
    } catch (const std::bad_alloc&) {
        copied = false; // a record being read could not keep its vertices or pattern lines
    }
    // Wherever parsing stopped, the caller goes on from the end found by the scan.
    DxfSeek(fp, end);
    if (!copied) {
        // Short of memory: no block with part of its entities; the stream is past the block.
        b.DeleteEntities();
        return -1;
    }
    return 1;
}

int ACAD_BLOCK::Write(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, *this, kBlockForm, false);
        DxfWriteGroups(out, *this, kBlockGroups, false);
    }
    POSITION pos = Entities.GetHeadPosition();
    while (pos) static_cast<ACAD_ENTITY*>(Entities.GetNext(pos))->Write(fp);
    DxfPrintf(fp, "  0\nENDBLK\n");
    return 1;
}

// Numbers upward from m_Handle, which the caller must set first; next is only an output. With
// m_Handle 600 and three entities, the entities get 601 to 603, ENDBLK 604, and next becomes 605.
// The field itself is left at 605, so the caller has to restore it.
int ACAD_BLOCK::Write2000(FILE* fp, long& next)
{
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, *this, kBlockForm, true);
        DxfWriteGroups(out, *this, kBlockGroups, true);
    }
    ++m_Handle;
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
