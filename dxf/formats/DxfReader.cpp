// The text DXF reader of the document: file mode (Open, then one entity at a time) and memory
// mode (Open_MemDxf, then the whole file into the tables and lists).
//
// The walk reads the file in pairs (a code line and a value line) and compares whole lines.
// Sections are found only from a "  0"/"SECTION" pair followed by its "  2" name pair. Every
// "  0" pair starts an object: the records read themselves up to the next one, and objects of
// a type the document does not keep are passed over whole.
#include "dxf/formats/DxfIO.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "dxf/model/DxfCodePage.h"
#include "dxf/model/DxfLineInline.h"
#include "dxf/model/Document.h"
#include "dxf/model/EntityClone.h"
#include "dxf/model/ReadShortage.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

using namespace v3d_internal;

namespace {

bool CanRead(const DXF* d)
{
    return d->m_Mode == 1 && d->m_fp != nullptr;
}

// Reads the next pair into the document's pair lines; false at the end of the file.
bool ReadPair(DXF* d)
{
    if (!d->m_CodeLine.ReadCode(d->m_fp)) return false;
    d->m_ValueLine.Read(d->m_fp);
    return true;
}

void SeekTo(FILE* fp, long pos)
{
    if (pos >= 0) DxfSeek(fp, pos);
}

// Finds the section of the given name: a "  0"/"SECTION" pair whose next pair is "  2" with
// the name; the file is left just after the name line. fromStart searches from the start of
// the file, else from where the file stands. stopAt: a section name ("*" for any other
// section) before which the search gives up, leaving the file at that section's first pair.
int FindSection(DXF* d, const char* name, bool fromStart, const char* stopAt)
{
    FILE* fp = d->m_fp;
    if (fromStart) fseek(fp, 0, SEEK_SET);
    const DxfLine& c = d->m_CodeLine;
    const DxfLine& v = d->m_ValueLine;
    bool afterSection = false;
    long sectionPos = -1;
    for (;;) {
        const long pos = DxfTell(fp);
        if (!ReadPair(d)) return 0;
        if (afterSection && c.Is("  2")) {
            if (v.Is(name)) return 1;
            if (stopAt != nullptr && (strcmp(stopAt, "*") == 0 || v.Is(stopAt))) {
                SeekTo(fp, sectionPos);
                return 0;
            }
        }
        afterSection = c.Is("  0") && v.Is("SECTION");
        if (afterSection) sectionPos = pos;
    }
}

// The 1-based number of the line that starts at byte offset pos; the file position is kept.
long LineNumberAt(FILE* fp, long pos)
{
    const long cur = DxfTell(fp);
    if (fseek(fp, 0, SEEK_SET) != 0) return 0;
    long line = 1;
    for (long i = 0; i < pos; ++i) {
        const int ch = getc(fp);
        if (ch == EOF) break;
        if (ch == '\n') ++line;
    }
    SeekTo(fp, cur);
    return line;
}

const char* const kTableNames[4] = {"LTYPE", "LAYER", "STYLE", "DIMSTYLE"};

int TableIndex(const DxfLine& v)
{
    for (int i = 0; i < 4; ++i)
        if (v.Is(kTableNames[i])) return i;
    return -1;
}

ACAD_TABLE* TableRecord(DXF* d, int table, int index)
{
    switch (table) {
    case DXF_TABLE_LTYPE: return d->m_pLType ? &d->m_pLType[index] : nullptr;
    case DXF_TABLE_LAYER: return d->m_pLayer ? &d->m_pLayer[index] : nullptr;
    case DXF_TABLE_STYLE: return d->m_pStyle ? &d->m_pStyle[index] : nullptr;
    case DXF_TABLE_DIMSTYLE: return d->m_pDimStyle ? &d->m_pDimStyle[index] : nullptr;
    default: return nullptr;
    }
}

// The reusable record and the type of an entity name; false for names the document does not
// keep. A lightweight polyline is read into the polyline record.
bool EntityKind(DXF* d, const DxfLine& v, ACAD_ENTITY*& rec, ACAD_Entity_Type& type)
{
    struct Kind {
        const char* name;
        size_t size;
        ACAD_Entity_Type type;
    };
#define V3D_KIND(name, type)                                                                       \
    {                                                                                              \
        name, sizeof name - 1, type                                                                \
    }
    static const Kind kinds[] = {
        V3D_KIND("LINE", ACAD_LINE_TYPE),           V3D_KIND("TEXT", ACAD_TEXT_TYPE),
        V3D_KIND("POLYLINE", ACAD_POLYLINE_TYPE),   V3D_KIND("LWPOLYLINE", ACAD_POLYLINE_TYPE),
        V3D_KIND("CIRCLE", ACAD_CIRCLE_TYPE),       V3D_KIND("ARC", ACAD_ARC_TYPE),
        V3D_KIND("INSERT", ACAD_INSERT_TYPE),       V3D_KIND("POINT", ACAD_POINT_TYPE),
        V3D_KIND("SOLID", ACAD_SOLID_TYPE),         V3D_KIND("3DFACE", ACAD_3DFACE_TYPE),
        V3D_KIND("DIMENSION", ACAD_DIMENSION_TYPE), V3D_KIND("HATCH", ACAD_HATCH_TYPE),
    };
#undef V3D_KIND
    for (const Kind& k : kinds) {
        if (v.size() != k.size || memcmp(v.c_str(), k.name, k.size) != 0) continue;
        type = k.type;
        ACAD_ENTITY* const r = DxfScratchRecord(*d, k.type);
        if (r == nullptr) return false;
        rec = r;
        return true;
    }
    return false;
}

// Outcome of reading one entity into its reusable record.
enum EntityRead {
    ENTITY_READ,   // a record of the returned type
    ENTITY_FAILED, // a record whose reader failed (reported and passed over)
    ENTITY_END,    // ENDSEC, EOF or the end of the file
};

EntityRead ReadEntity(DXF* d, ACAD_Entity_Type& type)
{
    FILE* fp = d->m_fp;
    const DxfLine& c = d->m_CodeLine;
    const DxfLine& v = d->m_ValueLine;
    for (;;) {
        const long pos = DxfTell(fp);
        if (!ReadPair(d)) return ENTITY_END;
        if (!c.Is("  0")) continue;
        if (v.Is("ENDSEC") || v.Is("EOF")) return ENTITY_END;
        ACAD_ENTITY* rec = nullptr;
        if (!EntityKind(d, v, rec, type)) continue; // an object of another type: passed over
        const bool lw = v.Is("LWPOLYLINE");
        SeekTo(fp, pos);
        if (type == ACAD_TEXT_TYPE) d->m_Text.WidthFlag = 0;
        int ok = 0;
        try {
            ok = lw ? d->m_Polyline.ReadLWPolyline(fp) : rec->Read(fp);
        } catch (CException* e) {
            e->Delete();
            ok = 0;
        }
        if (!ok) {
            // Report the record and pass over it up to the next object.
            const long line = LineNumberAt(fp, pos);
            SeekTo(fp, pos);
            ReadPair(d);
            tell_error1(201, "DXF entity %s at line %ld could not be read and is passed over.",
                        v.c_str(), line);
            for (;;) {
                const long p = DxfTell(fp);
                if (!ReadPair(d)) break;
                if (c.Is("  0")) {
                    SeekTo(fp, p);
                    break;
                }
            }
            return ENTITY_FAILED;
        }
        if (type == ACAD_TEXT_TYPE && !d->m_Text.WidthFlag && d->m_pStyle != nullptr) {
            // Without its own width factor a text takes its style's.
            int n = d->m_Num[DXF_TABLE_STYLE];
            if (n > d->m_TableLen[DXF_TABLE_STYLE]) n = d->m_TableLen[DXF_TABLE_STYLE];
            for (int i = 0; i < n; ++i) {
                if (strcmp(d->m_pStyle[i].m_Name, d->m_Text.Style) == 0) {
                    d->m_Text.Width = d->m_pStyle[i].m_WidthFactor;
                    break;
                }
            }
        }
        return ENTITY_READ;
    }
}

// Reports a code line of the document's file that held no group code (its reading ended there);
// true when there was one.
bool ReportCodeLineFault(DXF* d)
{
    long pos = -1;
    if (d->m_fp == nullptr || !DxfCodeLineFault(d->m_fp, pos)) return false;
    DxfClearCodeLineFault(d->m_fp);
    tell_error1(301, "DXF group code expected at line %ld: the file is read up to there.",
                LineNumberAt(d->m_fp, pos));
    return true;
}

// Clears the document after a failed opening: no file, no tables, no lists.
void ClearAll(DXF* d)
{
    d->Clear();
    for (int i = 0; i < 4; ++i) d->m_Num[i] = 0;
}

// The start of the reading of the document's file fp: its header and its tables; false after a
// report when the tables cannot be read.
bool ReadHeadAndTables(DXF* d, FILE* fp)
{
    d->m_fp = fp;
    d->m_Mode = 1;
    DxfClearCodeLineFault(fp);
    d->Read_Head();
    if (d->Read_Tables()) return true;
    ReportCodeLineFault(d);
    tell_error(301, "读入表段时错误");
    return false;
}

// The start of the entities: they follow the tables (and the blocks); a file in another order
// is searched from its start. False after a report when there is none.
bool FindEntities(DXF* d)
{
    if (FindSection(d, "ENTITIES", false, nullptr) || FindSection(d, "ENTITIES", true, nullptr))
        return true;
    ReportCodeLineFault(d);
    tell_error(301, "找不到实体段的开始标志 !");
    return false;
}

// The next block of the section into m_Block: 1, 0 at the end of the section, -1 when memory
// is short (the block then holds no entities).
int ReadOneBlock(DXF* d)
{
    if (!CanRead(d)) return 0;
    FILE* fp = d->m_fp;
    const DxfLine& c = d->m_CodeLine;
    const DxfLine& v = d->m_ValueLine;
    for (;;) {
        const long pos = DxfTell(fp);
        if (!ReadPair(d)) return 0;
        if (!c.Is("  0")) continue;
        if (v.Is("ENDSEC") || v.Is("EOF") || v.Is("ENDBLK")) return 0;
        if (v.Is("BLOCK")) {
            SeekTo(fp, pos);
            return DxfReadBlock(d->m_Block, fp);
        }
    }
}

// Appends a copy of the block just read (m_Block) to the block list; false when memory is short.
bool KeepBlock(DXF* d)
{
    return DxfAppendBlockCopy(d->m_BlockList, d->m_Block) != nullptr;
}

// The blocks from the current position up to the end of their section: false when memory is
// short (the blocks read so far are kept whole).
bool ReadBlocks(DXF* d)
{
    for (;;) {
        const int r = ReadOneBlock(d);
        if (r == 0) return true;
        if (r < 0 || !KeepBlock(d)) return false;
    }
}

// A copy of the reusable record of a type for the entity list; a polyline's vertices move into
// its copy. nullptr when memory is short.
ACAD_ENTITY* StoredCopy(DXF* d, ACAD_Entity_Type type)
{
    if (type == ACAD_POLYLINE_TYPE) return DxfPolylineAccess::Take(d->m_Polyline);
    return DxfCopyEntity(DxfScratchRecord(*d, type));
}

// Gives the reusable polyline record copies of the vertices of the polyline that took them, so
// that it ends holding the last polyline read, as a copy would have left it. When memory is
// short it keeps the vertices it could take.
void GiveBackVertices(DXF* d, ACAD_POLYLINE* taken)
{
    if (taken == nullptr || !d->m_Polyline.m_Vertex.IsEmpty()) return;
    for (POSITION pos = taken->m_Vertex.GetHeadPosition(); pos != nullptr;) {
        const auto* v = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(taken->m_Vertex.GetNext(pos));
        if (!DxfPolylineAccess::AddVertex(d->m_Polyline, *v)) return;
    }
}

// Memory mode: the whole file into the tables and lists. 1, 0 (reported) or -1 when memory is
// short (not reported yet; no half-built record is left in a list).
int ReadWholeFile(DXF* d, FILE* fp)
{
    ClearAll(d);
    if (!ReadHeadAndTables(d, fp)) return 0;
    // Blocks come after the tables and before the entities.
    bool haveBlocks = false;
    if (FindSection(d, "BLOCKS", false, "ENTITIES")) {
        haveBlocks = true;
        if (!ReadBlocks(d)) return -1;
    }
    if (!FindEntities(d)) return 0;
    ACAD_POLYLINE* lastPolyline = nullptr; // the copy that took the reusable record's vertices
    for (;;) {
        ACAD_Entity_Type type = ACAD_NONE_TYPE;
        const EntityRead r = ReadEntity(d, type);
        if (r == ENTITY_END) break;
        if (type == ACAD_POLYLINE_TYPE) lastPolyline = nullptr;
        if (r == ENTITY_FAILED) continue;
        if (type == ACAD_TEXT_TYPE && d->m_Text.IsEmpty()) continue; // a blank text is not kept
        ACAD_ENTITY* e = StoredCopy(d, type);
        if (e == nullptr) return -1;
        DxfAppendOwned(d->m_EntityList, e);
        if (type == ACAD_POLYLINE_TYPE) lastPolyline = static_cast<ACAD_POLYLINE*>(e);
    }
    GiveBackVertices(d, lastPolyline);
    // A file whose blocks follow its entities or come before its tables.
    if (!haveBlocks &&
        (FindSection(d, "BLOCKS", false, nullptr) || FindSection(d, "BLOCKS", true, "TABLES"))) {
        if (!ReadBlocks(d)) return -1;
    }
    int ok = ferror(fp) ? 0 : 1;
    if (!ok) tell_error1(301, "Error reading DXF file %s !", d->m_FileName);
    if (ReportCodeLineFault(d)) ok = 0;
    return ok;
}
} // namespace

FILE* DxfOpenForReading(const char* path, std::unique_ptr<char[]>& buf)
{
    if (path == nullptr) return nullptr;
    FILE* fp = v3d_fopen(path, "rt");
    if (fp == nullptr) return nullptr;
    if (!buf) buf.reset(new (std::nothrow) char[DXF_IO_BUFFER_SIZE]);
    if (buf) setvbuf(fp, buf.get(), _IOFBF, DXF_IO_BUFFER_SIZE);
    return fp;
}

// ---- Sections -------------------------------------------------------------------------------

int DXF::Find_Start_Head()
{
    return CanRead(this) ? FindSection(this, "HEADER", true, nullptr) : 0;
}

int DXF::Find_Start_Tables()
{
    return CanRead(this) ? FindSection(this, "TABLES", true, nullptr) : 0;
}

int DXF::Find_Start_Blocks()
{
    return CanRead(this) ? FindSection(this, "BLOCKS", true, nullptr) : 0;
}

int DXF::Find_Start_Entities()
{
    return CanRead(this) ? FindSection(this, "ENTITIES", true, nullptr) : 0;
}

// ---- Header ---------------------------------------------------------------------------------

int DXF::Read_Head()
{
    return DxfGuardReading("Read_Head", 0, [&]() -> int {
        if (!CanRead(this)) return 0;
        DxfNumberScope numbers(m_fp);
        // Text values are taken as GBK unless the header names another code page.
        DxfSetSourceCodePage(m_fp, nullptr);
        // The header stands before the entities: the search ends at the ENTITIES section.
        if (!FindSection(this, "HEADER", true, "ENTITIES")) return 0;
        const DxfLine& c = m_CodeLine;
        const DxfLine& v = m_ValueLine;
        std::string version, codePage;
        bool more = ReadPair(this);
        while (more && !(c.Is("  0") && v.Is("ENDSEC"))) {
            if (!c.Is("  9")) {
                more = ReadPair(this);
                continue;
            }
            const bool ltscale = v.Is("$LTSCALE");
            const bool acadver = v.Is("$ACADVER");
            const bool dwgcodepage = v.Is("$DWGCODEPAGE");
            more = ReadPair(this);
            if (!more) break;
            if (ltscale && c.Is(" 40"))
                m_LTScale = static_cast<float>(atof(v.c_str()));
            else if (acadver && c.Is("  1"))
                version = v.c_str();
            else if (dwgcodepage && c.Is("  3"))
                codePage = v.c_str();
            else
                continue; // the pair is read again as the next variable's start
            more = ReadPair(this);
        }
        const std::string source = DxfSourceCodePage(version.c_str(), codePage.c_str());
        if (!DxfSetSourceCodePage(m_fp, source.c_str()))
            tell_error1(201,
                        "The DXF file's code page %s is not known: its texts are taken as GBK.",
                        source.c_str());
        return 1;
    });
}

// ---- Tables ---------------------------------------------------------------------------------

int DXF::Read_Tables()
{
    return DxfGuardReading("Read_Tables", 0, [&]() -> int {
        if (!CanRead(this)) return 0;
        DxfNumberScope numbers(m_fp);
        if (!FindSection(this, "TABLES", true, nullptr)) return 0;
        FILE* fp = m_fp;
        const long start = DxfTell(fp);
        const DxfLine& c = m_CodeLine;
        const DxfLine& v = m_ValueLine;

        // Counting pass: the records of the four tables.
        int counts[4] = {0, 0, 0, 0};
        while (ReadPair(this)) {
            if (!c.Is("  0")) continue;
            if (v.Is("ENDSEC")) break;
            const int t = TableIndex(v);
            if (t >= 0) ++counts[t];
        }
        // Arrays for every counted record, each at least as long as its table's capacity.
        if (!AllocTables(counts[0], counts[1], counts[2], counts[3])) {
            static const char* const kNoMemory[4] = {
                "Out of Memery When Read LType!", "Out of Memery When Read Layer!",
                "Out of Memery When Read Style!", "Out of Memery When Read Style!"};
            for (int i = 0; i < 4; ++i)
                if (counts[i] > m_MaxNum[i]) tell_error(301, kNoMemory[i]);
            // Keep what fits into arrays of the capacities.
            if (!AllocTables(0, 0, 0, 0)) return 0;
        }
        for (int i = 0; i < 4; ++i) m_Num[i] = 0;

        SeekTo(fp, start);
        while (ReadPair(this)) {
            if (!c.Is("  0")) continue;
            if (v.Is("ENDSEC")) return 1;
            if (v.Is("TABLE")) Read_One_Table();
        }
        return 0;
    });
}

int DXF::Read_One_Table()
{
    return DxfGuardReading("Read_One_Table", 0, [&]() -> int {
        if (!CanRead(this)) return 0;
        DxfNumberScope numbers(m_fp);
        FILE* fp = m_fp;
        const DxfLine& c = m_CodeLine;
        const DxfLine& v = m_ValueLine;
        int table = -1;
        bool named = false;
        for (;;) {
            const long pos = DxfTell(fp);
            if (!ReadPair(this)) return table >= 0 ? 1 : 0;
            if (c.Is("  0")) {
                if (v.Is("ENDTAB")) return table >= 0 ? 1 : 0;
                if (v.Is("ENDSEC")) {
                    // A table without its end: the section ends here.
                    SeekTo(fp, pos);
                    return table >= 0 ? 1 : 0;
                }
                if (table < 0 || !v.Is(kTableNames[table])) continue;
                // One record, appended while the array has room.
                if (m_Num[table] >= m_TableLen[table]) continue;
                ACAD_TABLE* rec = TableRecord(this, table, m_Num[table]);
                if (rec == nullptr) continue;
                SeekTo(fp, pos);
                rec->Read(fp);
                ++m_Num[table];
                continue;
            }
            if (!named && c.Is("  2")) {
                // The table's name is its first group 2.
                named = true;
                table = TableIndex(v);
            }
        }
    });
}

// ---- Blocks and entities --------------------------------------------------------------------

int DXF::Read_One_Block()
{
    DxfNumberScope numbers(m_fp);
    const int r = ReadOneBlock(this);
    if (r < 0) ReportOutOfMemory("Read_One_Block");
    return r > 0 ? 1 : 0;
}

ACAD_Entity_Type DXF::Read_One_Entity()
{
    if (!CanRead(this)) return ACAD_NONE_TYPE;
    DxfNumberScope numbers(m_fp);
    ACAD_Entity_Type type = ACAD_NONE_TYPE;
    EntityRead r = ENTITY_FAILED;
    // A shortage: the record's vertices or pattern lines.
    if (!DxfGuardReading("Read_One_Entity", false, [&] {
            r = ReadEntity(this, type);
            return true;
        }))
        return ACAD_NONE_TYPE;
    switch (r) {
    case ENTITY_READ: return type;
    case ENTITY_FAILED: return ACAD_NONE_TYPE;
    default: ReportCodeLineFault(this); return ACAD_END_TYPE;
    }
}

// ---- Openings -------------------------------------------------------------------------------

int DXF::Open(const char* path)
{
    ClearAll(this);
    m_bMemDxf = 0;
    if (path == nullptr) return 0;
    DxfCopyText(m_FileName, path);
    FILE* fp = DxfOpenForReading(path, m_IOBuf);
    if (fp == nullptr) {
        if (errno == ENOMEM) ReportOutOfMemory("Open");
        return 0;
    }
    DxfNumberScope numbers(fp);
    const bool ok = DxfGuardReading(
        "Open", false, [&] { return ReadHeadAndTables(this, fp) && FindEntities(this); });
    if (!ok) ClearAll(this);
    return ok ? 1 : 0;
}

int DXF::Open_MemDxf()
{
    ClearAll(this);
    m_bMemDxf = 1;
    m_Mode = 1;
    return 1;
}

int DXF::Read_FileDxf_To_Mem(const char* path)
{
    if (path == nullptr) return 0;
    std::unique_ptr<char[]> buf;
    FILE* fp = DxfOpenForReading(path, buf);
    if (fp == nullptr) {
        if (errno == ENOMEM) ReportOutOfMemory("Read_FileDxf_To_Mem");
        return 0;
    }
    // Closed on every way out, the framework's exceptions included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fp, fclose);
    DxfCopyText(m_FileName, path);
    return Read_FileDxf_To_Mem(fp);
}

int DXF::Read_FileDxf_To_Mem(FILE* fp)
{
    if (fp == nullptr || m_bMemDxf == 0) return 0;
    // The stream is the document's only while it is read.
    struct Release {
        DXF* d;
        FILE* fp;
        ~Release()
        {
            DxfSetSourceCodePage(fp, nullptr);
            d->m_fp = nullptr;
        }
    } release{this, fp};
    DxfNumberScope numbers(fp);
    // -1: a copy the reading made was refused; -2: a refused allocation the guard reported.
    const int ok =
        DxfGuardReading("Read_FileDxf_To_Mem", -2, [&] { return ReadWholeFile(this, fp); });
    if (ok == -1) ReportOutOfMemory("Read_FileDxf_To_Mem");
    return ok > 0 ? 1 : 0;
}
