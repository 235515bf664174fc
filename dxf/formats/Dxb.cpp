// The binary drawing files: the byte stream, the header, the table records, the block and
// entity framing with the common part of every entity, and SaveDxb and LoadDxb.
//
// Layout: a 32-byte header (the marker text, zero-filled), the line-type scale, the four table
// counts, the records of the four tables, the block count and the blocks, the entity count and
// the entities. Nothing follows the last entity.
#include "dxf/formats/Dxb.h"
#include "dxf/formats/DxbIO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

namespace v3d_internal {

namespace {

const char kHeaderText[] = "WqDxbFile Version1.1";
const char kMarker[] = "WqDxbFile";
const char kVersionChars[] = "WqDxbFile Version";
const size_t kHeaderSize = 32;
const float kVersion = 1.1f;
// Files up to this version have no member tags in the common part of their entities.
const float kLastVersionWithoutTags = 1.001f;
const size_t kSaveBuffer = 1 << 20;

const size_t kEntityBytes = 4; // the smallest entity record: its type tag alone

} // namespace

// ---- The byte stream --------------------------------------------------------------------------

DxbStream::DxbStream(FILE* fp) : m_out(fp)
{
    m_buf.reserve(kSaveBuffer);
}

DxbStream::DxbStream(const uint8_t* data, size_t size) : m_in(data), m_size(size)
{
    static const uint8_t kNone = 0;
    if (m_in == nullptr) m_in = &kNone; // an empty file still loads (and is short at once)
}

void DxbStream::Fail(const char* what)
{
    if (m_fault.empty()) m_fault = what;
}

void DxbStream::FailNoMemory()
{
    if (Ok()) m_noMemory = true;
    Fail("out of memory");
}

const uint8_t* DxbStream::Take(size_t n)
{
    if (!Ok()) return nullptr;
    if (n > Left()) {
        Fail("the file ends inside a record");
        return nullptr;
    }
    const uint8_t* p = m_in + m_pos;
    m_pos += n;
    return p;
}

void DxbStream::Move(void* field, size_t n)
{
    uint8_t* v = static_cast<uint8_t*>(field);
    if (Loading()) {
        const uint8_t* p = Take(n);
        for (size_t i = 0; i < n; ++i) v[i] = p ? p[i] : 0;
        return;
    }
    if (!Ok()) return;
    m_buf.insert(m_buf.end(), v, v + n);
    if (m_buf.size() >= kSaveBuffer) Flush();
}

// The fields are moved through their unsigned patterns, lowest byte first.
void DxbStream::UInt(uint32_t& v)
{
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    Move(b, 4);
    if (Loading())
        v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void DxbStream::Int(int32_t& v)
{
    uint32_t u = static_cast<uint32_t>(v);
    UInt(u);
    if (Loading()) v = static_cast<int32_t>(u);
}

void DxbStream::Float(float& v)
{
    uint32_t u = 0;
    memcpy(&u, &v, 4);
    UInt(u);
    if (Loading()) memcpy(&v, &u, 4);
}

void DxbStream::Byte(unsigned char& v)
{
    Move(&v, 1);
}

void DxbStream::U16(uint16_t& v)
{
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    Move(b, 2);
    if (Loading()) v = static_cast<uint16_t>(b[0] | b[1] << 8);
}

void DxbStream::Str(char* field, size_t cap)
{
    if (!Loading()) {
        int32_t n = static_cast<int32_t>(strnlen(field, cap));
        Int(n);
        Move(field, static_cast<size_t>(n));
        return;
    }
    int32_t n = 0;
    Int(n);
    field[0] = '\0';
    if (n <= 0 || !Ok()) return;
    const uint8_t* p = Take(static_cast<size_t>(n));
    if (p == nullptr) return;
    const size_t keep = std::min(static_cast<size_t>(n), cap - 1);
    std::string text(reinterpret_cast<const char*>(p), keep);
    DxfCopyText(field, cap, text.c_str());
}

bool DxbStream::Count(int32_t& n, size_t minBytes, int32_t most)
{
    Int(n);
    if (!Loading()) return Ok();
    n = std::max(0, std::min(n, most));
    if (Ok() && minBytes > 0 && static_cast<size_t>(n) > Left() / minBytes) {
        Fail("a count is larger than the file");
        n = 0;
    }
    return Ok();
}

bool DxbStream::Flush()
{
    if (m_out == nullptr || m_buf.empty()) return Ok();
    if (Ok() && fwrite(m_buf.data(), 1, m_buf.size(), m_out) != m_buf.size())
        Fail("the file could not be written");
    m_buf.clear();
    return Ok();
}

// ---- Table records ----------------------------------------------------------------------------

namespace {

// The line type's fields before its dash list (a count and the lengths) and its scale factor.
using LTypeField = DxbField<ACAD_LTYPE>;
constexpr LTypeField kLTypeHead[] = {
    LTypeField::Str<&ACAD_LTYPE::m_Name>(),
    LTypeField::Str<&ACAD_LTYPE::m_Description>(),
    LTypeField::Int(&ACAD_LTYPE::m_Alignment),
    LTypeField::Float(&ACAD_LTYPE::m_PatternLength),
};

// A layer.
using LayerField = DxbField<ACAD_LAYER>;
constexpr LayerField kLayerFields[] = {
    LayerField::Str<&ACAD_LAYER::m_Name>(),
    LayerField::Str<&ACAD_LAYER::m_LType>(),
    LayerField::Int(&ACAD_LAYER::m_Flags),
    LayerField::Int(&ACAD_LAYER::m_Color),
};

// A text style.
using StyleField = DxbField<ACAD_STYLE>;
constexpr StyleField kStyleFields[] = {
    StyleField::Str<&ACAD_STYLE::m_Name>(),         StyleField::Int(&ACAD_STYLE::m_Flags),
    StyleField::Float(&ACAD_STYLE::m_FixedHeight),  StyleField::Float(&ACAD_STYLE::m_WidthFactor),
    StyleField::Float(&ACAD_STYLE::m_ObliqueAngle), StyleField::Int(&ACAD_STYLE::m_GenFlags),
    StyleField::Float(&ACAD_STYLE::m_LastHeight),   StyleField::Str<&ACAD_STYLE::m_FontFile>(),
    StyleField::Str<&ACAD_STYLE::m_BigFontFile>(),  StyleField::Str<&ACAD_STYLE::m_TrueTypeFace>(),
};

// A dimension style.
using DimStyleField = DxbField<ACAD_DIMSTYLE>;
constexpr DimStyleField kDimStyleFields[] = {
    DimStyleField::Str<&ACAD_DIMSTYLE::m_Name>(),   DimStyleField::Int(&ACAD_DIMSTYLE::m_Flags),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMALT),     DimStyleField::Int(&ACAD_DIMSTYLE::DIMALTD),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMALTF),  DimStyleField::Int(&ACAD_DIMSTYLE::DIMALTTD),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMALTTZ),   DimStyleField::Int(&ACAD_DIMSTYLE::DIMALTU),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMALTZ),    DimStyleField::Str<&ACAD_DIMSTYLE::DIMAPOST>(),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMASZ),   DimStyleField::Int(&ACAD_DIMSTYLE::DIMAUNIT),
    DimStyleField::Str<&ACAD_DIMSTYLE::DIMBLK>(),   DimStyleField::Str<&ACAD_DIMSTYLE::DIMBLK1>(),
    DimStyleField::Str<&ACAD_DIMSTYLE::DIMBLK2>(),  DimStyleField::Float(&ACAD_DIMSTYLE::DIMCEN),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMCLRD),    DimStyleField::Int(&ACAD_DIMSTYLE::DIMCLRE),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMCLRT),    DimStyleField::Int(&ACAD_DIMSTYLE::DIMDEC),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMDLE),   DimStyleField::Float(&ACAD_DIMSTYLE::DIMDLI),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMEXE),   DimStyleField::Float(&ACAD_DIMSTYLE::DIMEXO),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMFIT),     DimStyleField::Float(&ACAD_DIMSTYLE::DIMGAP),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMJUST),    DimStyleField::Float(&ACAD_DIMSTYLE::DIMLFAC),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMLIM),     DimStyleField::Str<&ACAD_DIMSTYLE::DIMPOST>(),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMRND),   DimStyleField::Int(&ACAD_DIMSTYLE::DIMSAH),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMSCALE), DimStyleField::Int(&ACAD_DIMSTYLE::DIMSD1),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMSD2),     DimStyleField::Int(&ACAD_DIMSTYLE::DIMSE1),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMSE2),     DimStyleField::Int(&ACAD_DIMSTYLE::DIMSOXD),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMTAD),     DimStyleField::Int(&ACAD_DIMSTYLE::DIMTDEC),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMTFAC),  DimStyleField::Int(&ACAD_DIMSTYLE::DIMTIH),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMTIX),     DimStyleField::Float(&ACAD_DIMSTYLE::DIMTM),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMTOFL),    DimStyleField::Int(&ACAD_DIMSTYLE::DIMTOH),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMTOL),     DimStyleField::Int(&ACAD_DIMSTYLE::DIMTOLJ),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMTP),    DimStyleField::Float(&ACAD_DIMSTYLE::DIMTSZ),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMTVP),   DimStyleField::Str<&ACAD_DIMSTYLE::DIMTXSTY>(),
    DimStyleField::Float(&ACAD_DIMSTYLE::DIMTXT),   DimStyleField::Int(&ACAD_DIMSTYLE::DIMTZIN),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMUNIT),    DimStyleField::Int(&ACAD_DIMSTYLE::DIMUPT),
    DimStyleField::Int(&ACAD_DIMSTYLE::DIMZIN),
};

// Smallest record sizes: what a record takes with empty strings and empty lists.
constexpr size_t kLTypeBytes = DxbMinBytes(kLTypeHead) + 8; // and the dash count and scale factor
constexpr size_t kLayerBytes = DxbMinBytes(kLayerFields);
constexpr size_t kStyleBytes = DxbMinBytes(kStyleFields);
constexpr size_t kDimStyleBytes = DxbMinBytes(kDimStyleFields);
static_assert(kLTypeBytes == 24 && kLayerBytes == 16 && kStyleBytes == 40 && kDimStyleBytes == 228,
              "table record sizes of the format");

} // namespace

int DxbContext::LType(DxbStream& s, ACAD_LTYPE& r)
{
    Fields(s, r, kLTypeHead);
    if (!s.Loading()) r.m_DashCount = std::max(0, std::min<int>(r.m_DashCount, r.MAX_DASHES));
    int32_t n = r.m_DashCount;
    s.Count(n, 4, r.MAX_DASHES);
    r.m_DashCount = n;
    for (int i = 0; i < r.m_DashCount; ++i) s.Float(r.m_DashLengths[i]);
    s.Float(r.m_ScaleFactor);
    return s.Ok();
}

// ---- Name references --------------------------------------------------------------------------

namespace {

// The records of a table in use (count, bounded by the array's length); 0 without an array.
int InUse(const DXF* d, int table)
{
    const void* array = table == DXF_TABLE_LTYPE   ? static_cast<const void*>(d->m_pLType)
                        : table == DXF_TABLE_LAYER ? static_cast<const void*>(d->m_pLayer)
                        : table == DXF_TABLE_STYLE ? static_cast<const void*>(d->m_pStyle)
                                                   : static_cast<const void*>(d->m_pDimStyle);
    if (array == nullptr) return 0;
    return std::max(0, std::min(d->m_Num[table], d->m_TableLen[table]));
}

const char* RecordName(const DXF* d, int table, int i)
{
    switch (table) {
    case DXF_TABLE_LTYPE: return d->m_pLType[i].m_Name;
    case DXF_TABLE_LAYER: return d->m_pLayer[i].m_Name;
    default: return d->m_pStyle[i].m_Name;
    }
}

} // namespace

void DxbContext::Index(DxbStream& s, char* name, size_t cap, int table)
{
    const int n = InUse(m_pDXF, table);
    uint16_t index = 0;
    if (!s.Loading()) {
        int& last = m_lastIndex[table];
        if (last < n && strncmp(RecordName(m_pDXF, table, last), name, cap) == 0) {
            index = static_cast<uint16_t>(last);
        } else {
            for (int i = 0; i < n && i <= 0xFFFF; ++i) {
                if (strncmp(RecordName(m_pDXF, table, i), name, cap) == 0) {
                    index = static_cast<uint16_t>(i);
                    last = i;
                    break;
                }
            }
        }
        s.U16(index);
        return;
    }
    s.U16(index);
    if (!s.Ok()) return;
    // An empty table is saved with index 0 for every name: that is the table's default record,
    // which every table array holds.
    if (index >= std::max(n, 1) || m_pDXF->m_TableLen[table] < 1) {
        s.Fail("a name index lies outside its table");
        return;
    }
    DxfCopyText(name, cap, RecordName(m_pDXF, table, index));
}

// ---- Blocks and entities ----------------------------------------------------------------------

namespace {

// The common part of every entity before its member tags (files of version 1.001 and earlier
// have none).
using EntityField = DxbField<ACAD_ENTITY>;
constexpr EntityField kCommonHead[] = {
    EntityField::Index<&ACAD_ENTITY::m_Layer>(DXF_TABLE_LAYER),
    EntityField::Index<&ACAD_ENTITY::m_LType>(DXF_TABLE_LTYPE),
    EntityField::Int(&ACAD_ENTITY::m_Color),
};

// A block header; its entity list follows.
using BlockField = DxbField<ACAD_BLOCK>;
constexpr BlockField kBlockHead[] = {
    BlockField::Str<&ACAD_BLOCK::Name>(),
    BlockField::Int(&ACAD_BLOCK::Flags),
    BlockField::Point(&ACAD_BLOCK::x, &ACAD_BLOCK::y, &ACAD_BLOCK::z),
};

constexpr size_t kBlockBytes = DxbMinBytes(kBlockHead) + 4; // and the entity count
static_assert(kBlockBytes == 24, "block header size of the format");

} // namespace

int DxbContext::Common(DxbStream& s, ACAD_ENTITY& e)
{
    Fields(s, e, kCommonHead);
    if (!s.Loading() || m_Version > kLastVersionWithoutTags)
        for (uint32_t& tag : e.m_XData.tag) s.UInt(tag);
    return s.Ok();
}

int DxbContext::Entity(DxbStream& s, ACAD_ENTITY* e, ACAD_ENTITY*& made)
{
    made = nullptr;
    int32_t tag = e != nullptr ? static_cast<int32_t>(e->GetType()) : ACAD_NONE_TYPE;
    s.Int(tag);
    if (!s.Ok() || tag < ACAD_POINT_TYPE || tag > ACAD_HATCH_TYPE) return s.Ok();
    if (s.Loading()) {
        e = made = DxbNewEntity(tag);
        if (e == nullptr) {
            s.FailNoMemory();
            return 0;
        }
    }
    Common(s, *e);
    Body(s, *e);
    return s.Ok();
}

int DxbContext::EntityList(DxbStream& s, CPtrList& list)
{
    int32_t n = static_cast<int32_t>(list.GetCount());
    if (!s.Count(n, kEntityBytes)) return 0;
    if (!s.Loading()) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr && s.Ok();) {
            ACAD_ENTITY* made = nullptr;
            Entity(s, static_cast<ACAD_ENTITY*>(list.GetNext(pos)), made);
        }
        return s.Ok();
    }
    for (int32_t i = 0; i < n && s.Ok(); ++i) {
        ACAD_ENTITY* made = nullptr;
        Entity(s, nullptr, made);
        // An entity is kept even when its record was cut short, so that it is freed with the
        // list.
        if (made != nullptr) list.AddTail(made);
    }
    return s.Ok();
}

int DxbContext::Block(DxbStream& s, ACAD_BLOCK& b)
{
    Fields(s, b, kBlockHead);
    return EntityList(s, b.Entities);
}

namespace {

// ---- The document -----------------------------------------------------------------------------

// The records of a table whose fields come in one order.
template <class Record, size_t N>
int MoveTable(DxbStream& s, Record* records, int n, DxbContext& c,
              const DxbField<Record> (&fields)[N])
{
    for (int i = 0; i < n && s.Ok(); ++i) c.Fields(s, records[i], fields);
    return s.Ok();
}

// Everything after the header, in file order.
int MoveDocument(DxbStream& s, DxbContext& c)
{
    DXF* d = c.m_pDXF;
    s.Float(d->m_LTScale);

    const size_t minBytes[4] = {kLTypeBytes, kLayerBytes, kStyleBytes, kDimStyleBytes};
    int32_t n[4];
    for (int t = 0; t < 4; ++t) {
        n[t] = InUse(d, t);
        s.Int(n[t]);
        if (n[t] < 0) n[t] = 0;
    }
    if (s.Loading()) {
        // The four tables' records together must fit in what is left of the file.
        size_t need = 0;
        for (int t = 0; t < 4 && s.Ok(); ++t) {
            if (static_cast<size_t>(n[t]) > (s.Left() - need) / minBytes[t])
                s.Fail("a table count is larger than the file");
            else
                need += static_cast<size_t>(n[t]) * minBytes[t];
        }
        if (!s.Ok()) return 0;
        // Arrays at least as long as the capacities, so the writer interface can still add
        // records to a loaded document; the counts are those of the file.
        if (!d->AllocTables(n[0], n[1], n[2], n[3])) {
            s.FailNoMemory();
            return 0;
        }
    }
    for (int i = 0; i < n[0] && s.Ok(); ++i) c.LType(s, d->m_pLType[i]);
    MoveTable(s, d->m_pLayer, n[1], c, kLayerFields);
    MoveTable(s, d->m_pStyle, n[2], c, kStyleFields);
    MoveTable(s, d->m_pDimStyle, n[3], c, kDimStyleFields);
    if (!s.Ok()) return 0;

    int32_t blocks = static_cast<int32_t>(d->m_BlockList.GetCount());
    if (!s.Count(blocks, kBlockBytes)) return 0;
    if (s.Loading()) {
        for (int32_t i = 0; i < blocks && s.Ok(); ++i) {
            ACAD_BLOCK* b = new (std::nothrow) ACAD_BLOCK;
            if (b == nullptr) {
                s.FailNoMemory();
                break;
            }
            d->m_BlockList.AddTail(b);
            c.Block(s, *b);
        }
    } else {
        for (POSITION pos = d->m_BlockList.GetHeadPosition(); pos != nullptr && s.Ok();)
            c.Block(s, *static_cast<ACAD_BLOCK*>(d->m_BlockList.GetNext(pos)));
    }
    if (!s.Ok()) return 0;
    return c.EntityList(s, d->m_EntityList);
}

// The whole file in memory; false when it cannot be read.
bool ReadWhole(FILE* fp, std::vector<uint8_t>& data)
{
    uint8_t chunk[1 << 16];
    for (;;) {
        const size_t got = fread(chunk, 1, sizeof chunk, fp);
        data.insert(data.end(), chunk, chunk + got);
        if (got < sizeof chunk) return ferror(fp) == 0;
    }
}

// Clears the document down to no records at all (Clear frees the table arrays but leaves
// their counts).
void Empty(DXF* d)
{
    d->Clear();
    for (int& n : d->m_Num) n = 0;
}

// The version of a header text: the text without the leading characters that belong to
// "WqDxbFile Version" (taken as a set), read as a decimal number.
float HeaderVersion(const char* text)
{
    while (*text != '\0' && strchr(kVersionChars, *text) != nullptr) ++text;
    return static_cast<float>(atof(text));
}

} // namespace

} // namespace v3d_internal

using v3d_internal::DxbContext;
using v3d_internal::DxbStream;

int SaveDxb(DXF* pDxf, const char* path)
{
    if (pDxf == nullptr || path == nullptr) return 0;
    FILE* fp = v3d_fopen(path, "wb");
    if (fp == nullptr) return 0;
    int ok = 0;
    try {
        DxbStream s(fp);
        char header[v3d_internal::kHeaderSize] = {};
        memcpy(header, v3d_internal::kHeaderText, sizeof v3d_internal::kHeaderText - 1);
        for (char& ch : header) {
            unsigned char b = static_cast<unsigned char>(ch);
            s.Byte(b);
        }
        DxbContext c(pDxf, v3d_internal::kVersion);
        v3d_internal::MoveDocument(s, c);
        s.Flush();
        ok = s.Ok();
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("SaveDxb");
        fclose(fp);
        return 0;
    }
    if (fclose(fp) != 0) ok = 0;
    if (!ok) tell_error1(301, "DXB file %s could not be written !", path);
    return ok;
}

int LoadDxb(DXF* pDxf, const char* path)
{
    if (pDxf == nullptr || path == nullptr) return 0;
    FILE* fp = v3d_fopen(path, "rb");
    if (fp == nullptr) return 0;
    std::vector<uint8_t> data;
    bool read = false;
    try {
        read = v3d_internal::ReadWhole(fp, data);
    } catch (const std::bad_alloc&) {
        fclose(fp);
        v3d_internal::ReportOutOfMemory("LoadDxb");
        return 0;
    }
    fclose(fp);

    // The header text: its bytes up to the first zero byte, at most 32.
    const size_t headerBytes = std::min(data.size(), v3d_internal::kHeaderSize);
    char header[v3d_internal::kHeaderSize + 1] = {};
    if (headerBytes > 0) memcpy(header, data.data(), headerBytes);
    if (strncmp(header, v3d_internal::kMarker, sizeof v3d_internal::kMarker - 1) != 0) {
        AfxMessageBox("DXB文件标志错误 !", MB_OK);
        return 0;
    }

    v3d_internal::Empty(pDxf);
    pDxf->m_bMemDxf = 1;
    DxbContext c(pDxf, v3d_internal::HeaderVersion(header));
    int ok = 0;
    bool noMemory = false;
    std::string fault;
    try {
        DxbStream s(data.data() + headerBytes, data.size() - headerBytes);
        if (!read) s.Fail("the file could not be read");
        if (headerBytes < v3d_internal::kHeaderSize) s.Fail("the file ends inside its header");
        v3d_internal::MoveDocument(s, c);
        ok = s.Ok();
        noMemory = s.OutOfMemory();
        fault = s.Fault();
    } catch (const std::bad_alloc&) {
        noMemory = true;
    }
    if (!ok) {
        // Whatever was read of a file that cannot be read whole is dropped.
        v3d_internal::Empty(pDxf);
        if (noMemory)
            v3d_internal::ReportOutOfMemory("LoadDxb");
        else
            tell_error1(301, "DXB file %s is damaged: %s !", path, fault.c_str());
    }
    return ok;
}
