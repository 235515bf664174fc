/*
 * Supplies the common state of drawing entities and the neutral behaviour that a class gets for an
 * operation it does not override. It also packs structural member numbers into three 32-bit tags
 * and carries them through the file as extended data. The setters fill the tags, WriteExtData
 * writes them by position, and ReadExtData restores them in the same order for the getters to
 * unpack. Ini clears the tags, so it has to run before a record is read, not after.
 */
#include "dxf/model/Entity.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Foundation.h"

namespace {

// The masks are unshifted: Field applies them before shifting up, Extract after shifting down.
// Changing a shift or mask changes the meaning of tags in files already written.
const uint32_t kGJTypeShift = 26, kGJTypeMask = 0x3F;
const uint32_t kXTTypeShift = 19, kXTTypeMask = 0x7F;
const uint32_t kXTIndexShift = 9, kXTIndexMask = 0x3FF;
const uint32_t kTSType1Shift = 25, kTSType1Mask = 0x7F;
const uint32_t kTSType2Shift = 21, kTSType2Mask = 0xF;
const uint32_t kTSIndexShift = 6, kTSIndexMask = 0x7FFF;
const uint32_t kTYIndexShift = 0, kTYIndexMask = 0x3F;

// A value too large for its field loses its high bits instead of spilling into the neighbour: an
// XTIndex of 1025 is stored as 1.
uint32_t Field(uint32_t v, uint32_t mask, uint32_t shift)
{
    return (v & mask) << shift;
}

// The shift is unsigned, so a field reaching bit 31 comes back without sign extension.
int Extract(uint32_t tag, uint32_t mask, uint32_t shift)
{
    return static_cast<int>((tag >> shift) & mask);
}

} // namespace

V3D_DXF_RECORD_STORAGE_OF(ACAD_ENTITY)

uint32_t ACAD_ENTITY::NewHandle()
{
    // The mask holds the handle within 5000..37767 even where RAND_MAX is larger.
    return 5000u + static_cast<uint32_t>(rand() & 0x7FFF);
}

ACAD_ENTITY::ACAD_ENTITY()
{
    // Fields no Ini of this class sets: an empty layer, BYLAYER line type and colour.
    memset(m_Layer, 0, sizeof m_Layer);
    memset(m_LType, 0, sizeof m_LType);
    strcpy(m_LType, "BYLAYER");
    m_Color = -1;
    // A derived class's own Ini cannot run yet, so only the common part is reset here; the derived
    // constructor does the rest.
    ACAD_ENTITY::Ini();
}

ACAD_ENTITY::~ACAD_ENTITY() {}

void ACAD_ENTITY::Ini()
{
    // A reader that starts with Ini, as ACAD_TEXT::Read does, loses its owner here, so the owner
    // must be set again after reading.
    m_pDXF = nullptr;
    m_XData.tag[0] = m_XData.tag[1] = m_XData.tag[2] = 0;
    m_EntityID = 0;
    m_bSelected = 0;
    m_Handle = NewHandle();
}

void ACAD_ENTITY::IniCommon()
{
    DxfSetText(m_Layer, "0");
    DxfSetText(m_LType, "BYLAYER");
    m_Color = -1;
}

void ACAD_ENTITY::WriteLTypeColor(FILE* fp, bool ac1015)
{
    DxfWriteLTypeColor(fp, m_LType, m_Color, ac1015);
}

// ---- Virtual operations: base behaviour -----------------------------------------------------

int ACAD_ENTITY::Read(FILE*)
{
    return 1;
}

int ACAD_ENTITY::Write(FILE*)
{
    // Base operations report success without touching the stream.
    return 1;
}

int ACAD_ENTITY::Write2000(FILE*)
{
    return 1;
}

ACAD_Entity_Type ACAD_ENTITY::GetType()
{
    return ACAD_NONE_TYPE;
}

CFRect ACAD_ENTITY::GetFRect()
{
    return CFRect(0, 0, 0, 0);
}

CFRect ACAD_ENTITY::GetFRect3D(float, float)
{
    return CFRect(0, 0, 0, 0);
}

void ACAD_ENTITY::Draw(CDC*, CFCoor*, float, float) {}

void ACAD_ENTITY::Draw3D(CDC*, CFCoor*, float, float) {}

int ACAD_ENTITY::HitTest(const CFRegion&, int, float, float)
{
    return 0;
}

int ACAD_ENTITY::HitTest(const CFRect&, int, float, float)
{
    return 0;
}

void ACAD_ENTITY::Draw3D_Opengl() {}

CFPoint ACAD_ENTITY::Get_Max_Point()
{
    // Without an override the extents are the origin, which is not the same as having no extents.
    return CFPoint(0, 0, 0);
}

CFPoint ACAD_ENTITY::Get_Min_Point()
{
    return CFPoint(0, 0, 0);
}

int ACAD_ENTITY::Transfer(float*, float*, float*)
{
    return 0;
}

// ---- Member tags ----------------------------------------------------------------------------

int ACAD_ENTITY::ReadExtData(const char* codeLine, const char* valueLine, FILE* fp)
{
    // Every path answers 1, so the result does not tell whether the pair was used.
    if (codeLine == nullptr || valueLine == nullptr || fp == nullptr) return 1;
    // A true colour (group 420, 0xRRGGBB) replaces the index colour read before it.
    if (strcmp(codeLine, "420") == 0) {
        // A negative value leaves the colour as it was; otherwise only the low 24 bits count, so
        // 16711680 is 0xFF0000.
        const long long v = strtoll(valueLine, nullptr, 10);
        if (v >= 0)
            m_Color = DxfColorFromTrueColor(static_cast<unsigned int>(v & 0xFFFFFF), m_Color);
        return 1;
    }
    if (strcmp(codeLine, "1000") != 0 || strcmp(valueLine, "WQEX") != 0) return 1;
    // The member-tag block ends at 1002/}; a block left open ends at the next record's
    // "  0" line, where the stream is left for the record's reader.
    DxfLine code, value;
    int count = 0;
    for (;;) {
        // The position is noted before each code line so that a record start can be handed back
        // unread.
        const long pos = DxfTell(fp);
        if (!code.ReadCode(fp)) break;
        if (code.Is("  0")) {
            if (pos >= 0) DxfSeek(fp, pos);
            break;
        }
        // If the input ends inside the block, the tags read so far stay.
        if (!value.Read(fp)) break;
        if (code.Is("1002") && value.Is("}")) break;
        if (code.Is("1071")) {
            ++count;
            // A tag without its own 1071 group keeps its earlier value; groups after the third are
            // skipped.
            if (count <= 3) m_XData.tag[count - 1] = value.ToBits();
        }
    }
    return 1;
}

int ACAD_ENTITY::WriteExtData(FILE* fp)
{
    if (m_XData.tag[0] == 0) return 1;
    v3d_internal::DxfOut out(fp);
    out.Text("1001", "DEZUDO");
    out.Text("1000", "WQEX");
    out.Text("1002", "{");
    // With GJType 32 or more, bit 31 of tag 1 is set and the decimal is negative; the bits are
    // what count.
    out.Int("1071", static_cast<int32_t>(m_XData.tag[0]));
    // A zero tag 1 still holds its place: tags 7, 0, 64 written without the 0 would read back as
    // 7, 64, 0.
    if (m_XData.tag[1] != 0 || m_XData.tag[2] != 0)
        out.Int("1071", static_cast<int32_t>(m_XData.tag[1]));
    if (m_XData.tag[2] != 0) out.Int("1071", static_cast<int32_t>(m_XData.tag[2]));
    out.Text("1002", "}");
    return 1;
}

int ACAD_ENTITY::SetXData1(int gjIndex)
{
    // Index 0 keeps the whole block out of the file, even when the other tags are set.
    m_XData.tag[0] = static_cast<uint32_t>(gjIndex);
    return 1;
}

int ACAD_ENTITY::SetXData2(int gjType, int xtType, int xtIndex)
{
    // Replaces all three fields at once. Types 1 and 2 with index 3 give 67108864 + 1048576 + 1536
    // = 68158976.
    m_XData.tag[1] = Field(static_cast<uint32_t>(gjType), kGJTypeMask, kGJTypeShift) |
                     Field(static_cast<uint32_t>(xtType), kXTTypeMask, kXTTypeShift) |
                     Field(static_cast<uint32_t>(xtIndex), kXTIndexMask, kXTIndexShift);
    return 1;
}

int ACAD_ENTITY::SetXData3(int tsType1, int tsType2, int tsIndex, int tyIndex)
{
    // TSIndex holds 0..32767 and TYIndex 0..63; larger values wrap.
    m_XData.tag[2] = Field(static_cast<uint32_t>(tsType1), kTSType1Mask, kTSType1Shift) |
                     Field(static_cast<uint32_t>(tsType2), kTSType2Mask, kTSType2Shift) |
                     Field(static_cast<uint32_t>(tsIndex), kTSIndexMask, kTSIndexShift) |
                     Field(static_cast<uint32_t>(tyIndex), kTYIndexMask, kTYIndexShift);
    return 1;
}

int ACAD_ENTITY::GetGJIndex()
{
    // The index fills its whole tag, so a negative one survives, unlike the packed fields.
    return static_cast<int>(m_XData.tag[0]);
}
int ACAD_ENTITY::GetGJType()
{
    return Extract(m_XData.tag[1], kGJTypeMask, kGJTypeShift);
}
int ACAD_ENTITY::GetXTType()
{
    return Extract(m_XData.tag[1], kXTTypeMask, kXTTypeShift);
}
int ACAD_ENTITY::GetXTIndex()
{
    return Extract(m_XData.tag[1], kXTIndexMask, kXTIndexShift);
}
int ACAD_ENTITY::GetTSType1()
{
    return Extract(m_XData.tag[2], kTSType1Mask, kTSType1Shift);
}
int ACAD_ENTITY::GetTSType2()
{
    return Extract(m_XData.tag[2], kTSType2Mask, kTSType2Shift);
}
int ACAD_ENTITY::GetTSIndex()
{
    return Extract(m_XData.tag[2], kTSIndexMask, kTSIndexShift);
}
int ACAD_ENTITY::GetTYIndex()
{
    return Extract(m_XData.tag[2], kTYIndexMask, kTYIndexShift);
}
