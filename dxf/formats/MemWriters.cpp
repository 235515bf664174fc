// The memory writers: a memory document saved whole as one text DXF file, in the R12 form
// (through the section writers of file mode and each record's R12 writer) or in the AC1015 form
// (handles, owners, subclass markers, the block-record table, the layout blocks and a fixed
// OBJECTS section).
//
// Handles are numbered per file from a start of at least 500, in the order the file is written;
// the fixed objects (hexadecimal 13 to 19) lie below every numbered handle.
//
// An empty line-type, layer or text-style table is written with the table's default record
// ("CONTINUOUS", "0", "STANDARD"), so that every file names the records its entities fall back
// on; the document itself keeps its empty table.
#include "dxf/formats/DxfIO.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "dxf/model/Document.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

namespace {

// Records in use in a table: never more than its array holds.
int InUse(const DXF* d, int table)
{
    const int n = d->m_Num[table];
    const int len = d->m_TableLen[table];
    return n < 0 ? 0 : (n < len ? n : len);
}

// For the time of one save, an empty line-type, layer or style table (or a missing array)
// stands in with one default record of its kind; the document's arrays are not touched.
class DefaultRecords {
public:
    explicit DefaultRecords(DXF& d) : m_d(d)
    {
        for (int t = 0; t < 3; ++t) {
            m_num[t] = d.m_Num[t];
            m_len[t] = d.m_TableLen[t];
        }
        m_lt = d.m_pLType;
        m_la = d.m_pLayer;
        m_st = d.m_pStyle;
        if (d.m_pLType == nullptr || InUse(&d, DXF_TABLE_LTYPE) < 1) {
            d.m_pLType = &m_defLType;
            Use(DXF_TABLE_LTYPE);
        }
        if (d.m_pLayer == nullptr || InUse(&d, DXF_TABLE_LAYER) < 1) {
            d.m_pLayer = &m_defLayer;
            Use(DXF_TABLE_LAYER);
        }
        if (d.m_pStyle == nullptr || InUse(&d, DXF_TABLE_STYLE) < 1) {
            d.m_pStyle = &m_defStyle;
            Use(DXF_TABLE_STYLE);
        }
    }
    ~DefaultRecords()
    {
        m_d.m_pLType = m_lt;
        m_d.m_pLayer = m_la;
        m_d.m_pStyle = m_st;
        for (int t = 0; t < 3; ++t) {
            m_d.m_Num[t] = m_num[t];
            m_d.m_TableLen[t] = m_len[t];
        }
    }
    DefaultRecords(const DefaultRecords&) = delete;
    DefaultRecords& operator=(const DefaultRecords&) = delete;

private:
    void Use(int t)
    {
        m_d.m_Num[t] = 1;
        m_d.m_TableLen[t] = 1;
    }

    DXF& m_d;
    int m_num[3];
    int m_len[3];
    ACAD_LTYPE* m_lt;
    ACAD_LAYER* m_la;
    ACAD_STYLE* m_st;
    ACAD_LTYPE m_defLType;
    ACAD_LAYER m_defLayer;
    ACAD_STYLE m_defStyle;
};

// The first handle of a file: the library's generator (0..32767) plus 500.
long FirstHandle()
{
    return static_cast<long>(rand() & 0x7FFF) + 500;
}

// The numbers the R12 tables section gave out: the application table and its three records
// take the four numbers before the first table record, the records the numbers from there on.
// Empty when no record was numbered.
void TableHandleRange(const DXF& d, long& lo, long& hi)
{
    lo = 0;
    hi = -1;
    bool any = false;
    auto take = [&](long h) {
        if (!any || h < lo) lo = h;
        if (!any || h > hi) hi = h;
        any = true;
    };
    for (int i = 0; i < InUse(&d, DXF_TABLE_LTYPE); ++i) take(d.m_pLType[i].m_Handle);
    for (int i = 0; i < InUse(&d, DXF_TABLE_LAYER); ++i) take(d.m_pLayer[i].m_Handle);
    for (int i = 0; i < InUse(&d, DXF_TABLE_STYLE); ++i) take(d.m_pStyle[i].m_Handle);
    if (d.m_pDimStyle != nullptr)
        for (int i = 0; i < InUse(&d, DXF_TABLE_DIMSTYLE); ++i) take(d.m_pDimStyle[i].m_Handle);
    if (any) lo -= 4;
}

// The AC1015 form of the tables. next runs on over every handle written.
// The writer puts the three layout blocks of a DXF 2000 file out itself; a document read from
// such a file holds them in its block list too, and writing them again would repeat their names.
bool IsLayoutBlock(const ACAD_BLOCK* b)
{
    static const char* const layouts[3] = {"*Model_Space", "*Paper_Space", "*Paper_Space0"};
    for (const char* name : layouts)
        if (_stricmp(b->Name, name) == 0) return true;
    return false;
}

long CountOwnBlocks(const DXF& d)
{
    long n = 0;
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr;)
        if (!IsLayoutBlock(static_cast<const ACAD_BLOCK*>(d.m_BlockList.GetNext(pos)))) ++n;
    return n;
}

void WriteTables2000(DXF& d, FILE* fp, long& next)
{
    fputs("  0\nSECTION\n  2\nTABLES\n", fp);

    fprintf(fp,
            "  0\nTABLE\n  2\nVPORT\n  5\n%lX\n  330\n0\n100\nAcDbSymbolTable\n 70\n0\n"
            "  0\nENDTAB\n",
            next++);

    fprintf(fp, "  0\nTABLE\n  2\nAPPID\n  5\n%lX\n330\n0\n100\nAcDbSymbolTable\n 70\n     3\n",
            next++);
    const char* const apps[3] = {"ACAD", "DEZUDO", "WQDIMSTY"};
    for (const char* app : apps) {
        fprintf(fp,
                "  0\nAPPID\n  5\n%lX\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n"
                "  2\n%s\n 70\n     0\n",
                next++, app);
    }
    fputs("  0\nENDTAB\n", fp);

    // Line types: the two fixed records, then the document's; the count holds them all.
    const int nLType = InUse(&d, DXF_TABLE_LTYPE);
    fprintf(fp, "  0\nTABLE\n  2\nLTYPE\n  5\n%lX\n100\nAcDbSymbolTable\n 70\n%ld\n", next++,
            static_cast<long>(nLType + 2));
    const char* const fixedLTypes[2] = {"ByBlock", "ByLayer"};
    for (const char* name : fixedLTypes) {
        fprintf(fp,
                "  0\nLTYPE\n  5\n%lX\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
                "  2\n%s\n 70\n0\n  3\n \n 72\n65\n 73\n0\n 40\n0.0\n",
                next++, name);
    }
    for (int i = 0; i < nLType; ++i) {
        d.m_pLType[i].m_Handle = static_cast<int>(next++);
        d.m_pLType[i].Write2000(fp);
    }
    fputs("  0\nENDTAB\n", fp);

    const int nLayer = InUse(&d, DXF_TABLE_LAYER);
    fprintf(fp, "  0\nTABLE\n  2\nLAYER\n  5\n%lX\n100\nAcDbSymbolTable\n 70\n%ld\n", next++,
            static_cast<long>(nLayer));
    for (int i = 0; i < nLayer; ++i) {
        d.m_pLayer[i].m_Handle = static_cast<int>(next++);
        d.m_pLayer[i].Write2000(fp);
    }
    fputs("  0\nENDTAB\n", fp);

    const int nStyle = InUse(&d, DXF_TABLE_STYLE);
    fprintf(fp, "  0\nTABLE\n  2\nSTYLE\n  5\n%lX\n100\nAcDbSymbolTable\n 70\n%ld\n", next++,
            static_cast<long>(nStyle));
    for (int i = 0; i < nStyle; ++i) {
        d.m_pStyle[i].m_Handle = static_cast<int>(next++);
        d.m_pStyle[i].Write2000(fp);
    }
    fputs("  0\nENDTAB\n", fp);

    const char* const emptyTables[2] = {"VIEW", "UCS"};
    for (const char* name : emptyTables) {
        fprintf(fp,
                "  0\nTABLE\n  2\n%s\n  5\n%lX\n  330\n0\n100\nAcDbSymbolTable\n 70\n0\n"
                "  0\nENDTAB\n",
                name, next++);
    }

    const int nDim = d.m_pDimStyle ? InUse(&d, DXF_TABLE_DIMSTYLE) : 0;
    if (nDim > 0) {
        fprintf(fp,
                "  0\nTABLE\n  2\nDIMSTYLE\n  5\n%lX\n  330\n0\n100\nAcDbSymbolTable\n"
                " 70\n%ld\n100\nAcDbDimStyleTable\n",
                next++, static_cast<long>(nDim));
        for (int i = 0; i < nDim; ++i) {
            d.m_pDimStyle[i].m_Handle = static_cast<int>(next++);
            d.m_pDimStyle[i].Write2000(fp);
        }
        fputs("  0\nENDTAB\n", fp);
    }

    // Block records: the three layouts and every block, owned by the table.
    const long table = next++;
    const long nRecords = 3 + CountOwnBlocks(d);
    fprintf(fp,
            "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n%lX\n  330\n0\n100\nAcDbSymbolTable\n"
            " 70\n%ld\n",
            table, nRecords);
    // The model space has no extension dictionary: an empty "{ACAD_XDICTIONARY" group without
    // its dictionary handle is refused by strict readers, so none is written.
    const char* const layouts[3] = {"*Model_Space", "*Paper_Space", "*Paper_Space0"};
    for (const char* name : layouts) {
        fprintf(fp,
                "  0\nBLOCK_RECORD\n  5\n%lX\n  330\n%lX\n  100\nAcDbSymbolTableRecord\n"
                "  100\nAcDbBlockTableRecord\n  2\n%s\n  340\n0\n",
                next++, table, name);
    }
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr;) {
        const ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(d.m_BlockList.GetNext(pos));
        if (IsLayoutBlock(b)) continue;
        fprintf(fp,
                "  0\nBLOCK_RECORD\n  5\n%lX\n  330\n%lX\n  100\nAcDbSymbolTableRecord\n"
                "  100\nAcDbBlockTableRecord\n  2\n%s\n  340\n0\n",
                next++, table, b->Name);
    }
    fputs("  0\nENDTAB\n", fp);
    fputs("  0\nENDSEC\n", fp);
}

void WriteBlocks2000(DXF& d, FILE* fp, long& next)
{
    fputs("  0\nSECTION\n  2\nBLOCKS\n", fp);
    const char* const layouts[3] = {"*Model_Space", "*Paper_Space", "*Paper_Space0"};
    for (const char* name : layouts) {
        const long begin = next++;
        const long end = next++;
        fprintf(fp,
                "  0\nBLOCK\n  5\n%lX\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n"
                "  2\n%s\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n%s\n  1\n\n"
                "  0\nENDBLK\n  5\n%lX\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n",
                begin, name, name, end);
    }
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr;) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(d.m_BlockList.GetNext(pos));
        if (IsLayoutBlock(b)) continue;
        const uint32_t handle = static_cast<uint32_t>(next);
        b->m_Handle = handle;
        b->Write2000(fp, next);
        // The block's writer counts on in the block's own field; it keeps its BLOCK line's.
        b->m_Handle = handle;
    }
    fputs("  0\nENDSEC\n", fp);
}

void WriteObjects2000(FILE* fp)
{
    fputs("  0\nSECTION\n  2\nOBJECTS\n"
          "  0\nDICTIONARY\n  5\n 13\n330\n0\n100\nAcDbDictionary\n281\n     1\n"
          "  3\nACAD_GROUP\n350\n 14\n 3\nACAD_MLINESTYLE\n350\n 16\n"
          "  3\nACAD_PLOTSETTINGS\n350\n 17\n  3\nACAD_PLOTSTYLENAME\n350\n 18\n"
          "  0\nDICTIONARY\n  5\n 14\n330\n 13\n100\nAcDbDictionary\n281\n     1\n"
          "  0\nDICTIONARY\n  5\n 16\n330\n 13\n100\nAcDbDictionary\n281\n     1\n"
          "  0\nDICTIONARY\n  5\n 17\n102\n{ACAD_REACTORS\n330\n 13\n102\n}\n330\n 13\n"
          "100\nAcDbDictionary\n281\n     1\n"
          "  0\nACDBDICTIONARYWDFLT\n  5\n 18\n102\n{ACAD_REACTORS\n330\n 13\n102\n}\n"
          "330\n 13\n100\nAcDbDictionary\n281\n     1\n  3\nNormal\n350\n 19\n"
          "100\nAcDbDictionaryWithDefault\n340\n 19\n"
          "  0\nACDBPLACEHOLDER\n  5\n 19\n102\n{ACAD_REACTORS\n330\n 18\n102\n}\n330\n 18\n"
          "  0\nENDSEC\n  0\nEOF\n",
          fp);
}

// A memory document turned into a file document writing to a new file, and back.
class SaveSession {
public:
    SaveSession(DXF& d, const char* where) : m_d(d), m_where(where) {}
    ~SaveSession()
    {
        if (m_d.m_fp != nullptr && m_opened) fclose(m_d.m_fp);
        if (m_opened) m_d.m_fp = nullptr;
        m_d.m_bMemDxf = 1;
    }
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    // Creates the file and makes it the document's: 0 when it cannot be created.
    int Open(const char* path)
    {
        DxfCopyText(m_d.m_FileName, path);
        errno = 0;
        FILE* fp = v3d_fopen(path, "wt");
        if (fp == nullptr) {
            if (errno == ENOMEM) v3d_internal::ReportOutOfMemory(m_where);
            return 0;
        }
        // A file left open by an earlier reading is not the one written now.
        if (m_d.m_fp != nullptr) fclose(m_d.m_fp);
        if (!m_d.m_IOBuf) m_d.m_IOBuf.reset(new (std::nothrow) char[DXF_IO_BUFFER_SIZE]);
        if (m_d.m_IOBuf) setvbuf(fp, m_d.m_IOBuf.get(), _IOFBF, DXF_IO_BUFFER_SIZE);
        m_d.m_fp = fp;
        m_d.m_Mode = 0;
        m_d.m_bMemDxf = 0;
        m_d.m_WriteError = 0;
        m_opened = true;
        return 1;
    }

    // Flushes and closes the file: 1 when every byte reached it, else 0 with one report.
    int Finish()
    {
        int ok = DxfCheckWrite(&m_d);
        const int closed = fclose(m_d.m_fp);
        m_d.m_fp = nullptr;
        m_opened = false;
        if (closed != 0 && ok) {
            m_d.m_WriteError = 1;
            tell_error1(301, "Error writing DXF file %s !", m_d.m_FileName);
            ok = 0;
        }
        return ok;
    }

private:
    DXF& m_d;
    const char* m_where; // the writer, named in a report of a shortage of memory
    bool m_opened = false;
};

} // namespace

int DXF::Write_MemDxf_To_File(const char* path)
{
    if (!m_bMemDxf || path == nullptr) return 0;
    SaveSession session(*this, __func__);
    if (!session.Open(path)) return 0;
    DefaultRecords defaults(*this);
    FILE* fp = m_fp;

    Write_Tables();

    // The blocks and entities are numbered clear of the numbers the tables took, so that the
    // handles of the hatches never repeat those of the application records.
    long next = FirstHandle();
    const long used = static_cast<long>(m_BlockList.GetCount() + m_EntityList.GetCount());
    long lo = 0, hi = -1;
    TableHandleRange(*this, lo, hi);
    if (hi >= lo && next <= hi && next + used > lo) next = hi + 1;
    Begin_AllBlocks();
    for (POSITION pos = m_BlockList.GetHeadPosition(); pos != nullptr;) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(m_BlockList.GetNext(pos));
        b->m_Handle = static_cast<uint32_t>(next++);
        b->Write(fp);
    }
    End_AllBlocks();

    Begin_Entity();
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(m_EntityList.GetNext(pos));
        e->m_Handle = static_cast<uint32_t>(next++);
        e->Write(fp);
    }
    End_Entity();
    return session.Finish();
}

int DXF::Write_MemDxf_To_File2000(const char* path)
{
    if (!m_bMemDxf || path == nullptr) return 0;
    SaveSession session(*this, __func__);
    if (!session.Open(path)) return 0;
    DefaultRecords defaults(*this);
    FILE* fp = m_fp;

    fprintf(fp,
            "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n 1\nAC1015\n  9\n$DWGCODEPAGE\n"
            "  3\nANSI_936\n  9\n$LTSCALE\n 40\n%.6f\n  0\nENDSEC\n",
            static_cast<double>(m_LTScale));

    long next = FirstHandle();
    WriteTables2000(*this, fp, next);
    WriteBlocks2000(*this, fp, next);

    fputs("  0\nSECTION\n  2\nENTITIES\n", fp);
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(m_EntityList.GetNext(pos));
        e->m_Handle = static_cast<uint32_t>(next++);
        e->Write2000(fp);
    }
    fputs("  0\nENDSEC\n", fp);

    WriteObjects2000(fp);
    return session.Finish();
}
