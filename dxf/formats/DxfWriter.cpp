// The writer interface of the DXF document: starting a file or memory document, the table
// additions, the R12 HEADER and TABLES sections, the section and block brackets, and closing.
#include "dxf/formats/DxfIO.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "dxf/model/Document.h"
#include "foundation/Reporter.h"

namespace {

// Records in use in a table: never more than the array holds.
int InUse(const DXF* d, int table)
{
    // A count outside the array is clamped, so loops over a table stay inside it: a count of 5 in
    // an array of length 3 gives 3, and a negative count gives 0.
    const int n = d->m_Num[table];
    const int len = d->m_TableLen[table];
    return n < 0 ? 0 : (n < len ? n : len);
}

// A table takes another record only below both its capacity and its array's length.
bool IsFull(const DXF* d, int table)
{
    // Both limits are tested against the count after the addition. With 4 records in use, a
    // capacity of 5 and an array of length 4, 5 > 5 is false but 5 > 4 is true, so the table is
    // full. A negative count also reads as full, which keeps it from being used as an index.
    const int n = d->m_Num[table];
    return n < 0 || n + 1 > d->m_MaxNum[table] || n + 1 > d->m_TableLen[table];
}

// Linear search with an exact, case-sensitive comparison. The result points into the table's own
// array, not to a copy.
template <class Rec>
Rec* FindByName(Rec* arr, int n, const char* name)
{
    if (arr == nullptr || name == nullptr) return nullptr;
    for (int i = 0; i < n; ++i)
        if (strcmp(arr[i].m_Name, name) == 0) return &arr[i];
    return nullptr;
}

// Sets up the four tables of a started document: one default record in use in each.
int StartTables(DXF* d)
{
    if (d->AllocTables(1, 1, 1, 1)) return 1;
    tell_error(301, "Out of memery in New DXF File !");
    // Any mode other than 0 makes FileWritable refuse, so the section and block brackets write
    // nothing after a failed start.
    d->m_Mode = -1;
    return 0;
}

// True while sections may go to the document's file.
bool FileWritable(const DXF* d)
{
    return d->m_bMemDxf == 0 && d->m_Mode == 0 && d->m_fp != nullptr;
}

} // namespace

// Returns 1 while the stream is good, 0 when there is no file or a write has failed. The stream's
// error state persists, so one call after a group of writes also catches a failure in an earlier
// one.
int DxfCheckWrite(DXF* doc)
{
    if (doc->m_fp == nullptr) return 0;
    if (!ferror(doc->m_fp)) return 1;
    // The flag limits the report to one per document, however many later writes fail. New and
    // New_MemDxf reset it.
    if (!doc->m_WriteError) {
        doc->m_WriteError = 1;
        tell_error1(301, "Error writing DXF file %s !", doc->m_FileName);
    }
    return 0;
}

// ---- Starting and closing -------------------------------------------------------------------

int DXF::New(const char* path)
{
    Clear();
    m_bMemDxf = 0;
    m_WriteError = 0;
    if (path == nullptr) return 0;
    DxfCopyText(m_FileName, path);
    FILE* fp = v3d_fopen(path, "wt");
    if (fp == nullptr) {
        // Only lack of memory is reported here; for other open failures this method just returns
        // 0.
        if (errno == ENOMEM) tell_error(301, "Out of memery in New DXF File !");
        return 0;
    }
    // The buffer belongs to the document and is reused by the next file. It has to outlive the
    // stream, which uses it until fclose. If it can't be allocated, the stream keeps its default
    // buffering.
    if (!m_IOBuf) m_IOBuf.reset(new (std::nothrow) char[DXF_IO_BUFFER_SIZE]);
    if (m_IOBuf) setvbuf(fp, m_IOBuf.get(), _IOFBF, DXF_IO_BUFFER_SIZE);
    m_fp = fp;
    // Must come before StartTables, which sets the mode to -1 on failure; the other order would
    // hide that.
    m_Mode = 0;
    if (!StartTables(this)) {
        fclose(m_fp);
        m_fp = nullptr;
        return 0;
    }
    return 1;
}

int DXF::New_MemDxf()
{
    Clear();
    m_bMemDxf = 1;
    m_WriteError = 0;
    m_Mode = 0;
    return StartTables(this);
}

int DXF::Close()
{
    // Without an open file there is nothing to finish and that counts as success, so a second call
    // after closing does no harm.
    if (m_fp == nullptr || m_Mode != 0 || m_bMemDxf != 0) return 1;
    fputs("  0\nENDSEC\n  0\nEOF\n", m_fp);
    int ok = DxfCheckWrite(this);
    const int closed = fclose(m_fp);
    m_fp = nullptr;
    // fclose writes out what is still buffered, so it can fail although the check before it
    // passed. Testing ok as well avoids a second report for an error already told.
    if (closed != 0 && ok) {
        m_WriteError = 1;
        tell_error1(301, "Error writing DXF file %s !", m_FileName);
        ok = 0;
    }
    return ok;
}

// ---- Tables ---------------------------------------------------------------------------------

ACAD_LTYPE* DXF::Add_LType(const char* name, const char* description, int numDashes,
                           float patternLength, float* dashes, float scale)
{
    if (name == nullptr || m_pLType == nullptr) return nullptr;
    ACAD_LTYPE* old = FindByName(m_pLType, InUse(this, DXF_TABLE_LTYPE), name);
    // An existing name gives back the stored record unchanged and the other arguments are ignored.
    // The other table additions return null for a duplicate.
    if (old) return old;
    // From 0 to 30 dashes are accepted.
    if (IsFull(this, DXF_TABLE_LTYPE) || numDashes >= 31 || numDashes < 0) return nullptr;
    if (numDashes > 0 && dashes == nullptr) return nullptr;
    ACAD_LTYPE& r = m_pLType[m_Num[DXF_TABLE_LTYPE]];
    DxfCopyText(r.m_Name, name);
    DxfCopyText(r.m_Description, description ? description : "");
    r.m_DashCount = numDashes;
    r.m_PatternLength = patternLength;
    for (int i = 0; i < numDashes; ++i) r.m_DashLengths[i] = dashes[i];
    r.m_ScaleFactor = scale;
    // The count goes up only after the record is filled, so look-ups never see a half-set entry.
    ++m_Num[DXF_TABLE_LTYPE];
    return &r;
}

ACAD_LAYER* DXF::Add_Layer(const char* name, int color, const char* ltype)
{
    if (name == nullptr || ltype == nullptr || m_pLayer == nullptr) return nullptr;
    if (FindByName(m_pLayer, InUse(this, DXF_TABLE_LAYER), name)) return nullptr;
    if (IsFull(this, DXF_TABLE_LAYER)) return nullptr;
    // The line type must already be in its table, so line types have to be added before the layers
    // that use them.
    if (!FindByName(m_pLType, InUse(this, DXF_TABLE_LTYPE), ltype)) return nullptr;
    ACAD_LAYER& r = m_pLayer[m_Num[DXF_TABLE_LAYER]];
    DxfCopyText(r.m_Name, name);
    r.m_Color = color;
    DxfCopyText(r.m_LType, ltype);
    r.m_Flags = 0;
    ++m_Num[DXF_TABLE_LAYER];
    return &r;
}

ACAD_STYLE* DXF::Add_STyle(const char* name, const char* fontFile, const char* bigFontFile,
                           float fixedHeight, float widthFactor)
{
    if (name == nullptr || m_pStyle == nullptr) return nullptr;
    if (FindByName(m_pStyle, InUse(this, DXF_TABLE_STYLE), name)) return nullptr;
    if (IsFull(this, DXF_TABLE_STYLE)) return nullptr;
    ACAD_STYLE& r = m_pStyle[m_Num[DXF_TABLE_STYLE]];
    r.m_FixedHeight = fixedHeight;
    r.m_WidthFactor = widthFactor;
    DxfCopyText(r.m_Name, name);
    DxfCopyText(r.m_FontFile, fontFile ? fontFile : "");
    DxfCopyText(r.m_BigFontFile, bigFontFile ? bigFontFile : "");
    ++m_Num[DXF_TABLE_STYLE];
    return &r;
}

ACAD_STYLE* DXF::Add_TrueType_STyle(const char* name, const char* fontFile, float fixedHeight,
                                    float widthFactor)
{
    return Add_STyle(name, fontFile, "", fixedHeight, widthFactor);
}

ACAD_DIMSTYLE* DXF::Add_DimStyle(const char* name, float dimdle, float dimexe, float dimexo,
                                 float dimgap, float dimasz, int dimdec, const char* textStyle,
                                 float dimtxt, const char* arrowBlock, float dimscale,
                                 float dimlfac, float dimrnd, int dimclrt)
{
    if (name == nullptr || m_pDimStyle == nullptr) return nullptr;
    if (FindByName(m_pDimStyle, InUse(this, DXF_TABLE_DIMSTYLE), name)) return nullptr;
    if (IsFull(this, DXF_TABLE_DIMSTYLE)) return nullptr;
    // The record is built aside and assigned whole, so the slot keeps nothing from earlier use and
    // members not set here have the values of a fresh ACAD_DIMSTYLE.
    ACAD_DIMSTYLE s;
    DxfCopyText(s.m_Name, name);
    s.DIMDLE = dimdle;
    s.DIMEXE = dimexe;
    s.DIMEXO = dimexo;
    s.DIMGAP = dimgap;
    s.DIMASZ = dimasz;
    s.DIMDEC = dimdec;
    DxfCopyText(s.DIMTXSTY, textStyle ? textStyle : "");
    s.DIMTXT = dimtxt;
    // Replaced before the copy and before the first character is read below.
    if (arrowBlock == nullptr) arrowBlock = "";
    DxfCopyText(s.DIMBLK, arrowBlock);
    s.DIMSCALE = dimscale;
    s.DIMLFAC = dimlfac;
    s.DIMRND = dimrnd;
    s.DIMCLRT = dimclrt;
    // Whether an arrow block is named selects the pair DIMAUNIT and DIMTAD: 1 and 2 without one, 0
    // and 1 with one.
    if (arrowBlock[0] == '\0') {
        s.DIMAUNIT = 1;
        s.DIMTAD = 2;
    } else {
        s.DIMAUNIT = 0;
        s.DIMTAD = 1;
    }
    ACAD_DIMSTYLE& r = m_pDimStyle[m_Num[DXF_TABLE_DIMSTYLE]];
    r = s;
    ++m_Num[DXF_TABLE_DIMSTYLE];
    return &r;
}

// ---- HEADER and TABLES ----------------------------------------------------------------------

int DXF::Write_Tables()
{
    if (m_bMemDxf) return 1;
    if (m_Mode != 0 || m_fp == nullptr) return 0;
    FILE* fp = m_fp;
    // Six decimals: a small scale such as 0.004 must not become 0.
    // The code page tells other readers that the texts are GBK.
    fprintf(fp,
            "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n  9\n$LTSCALE\n"
            " 40\n%.6f\n  0\nENDSEC\n",
            (double)m_LTScale);
    fputs("  0\nSECTION\n  2\nTABLES\n", fp);
    long h = static_cast<long>(ACAD_ENTITY::NewHandle());
    fprintf(fp, "  0\nTABLE\n  2\nAPPID\n  5\n%lX\n 70\n     3\n", h);
    const char* const apps[3] = {"ACAD", "DEZUDO", "WQDIMSTY"};
    for (int i = 0; i < 3; ++i)
        fprintf(fp, "  0\nAPPID\n  5\n%lX\n  2\n%s\n 70\n     0\n", h + 1 + i, apps[i]);
    fputs("  0\nENDTAB\n", fp);
    // The APPID table took h and its three records h + 1 to h + 3. With h = 10 hex the records
    // print 11, 12 and 13, and the tables below number their records from 14 on, in one run
    // through DIMSTYLE.
    long next = h + 4;

    struct Table {
        const char* name;
        const char* empty;
        int index;
    };
    // Line types go first, so a reader meets them before the layers that name them.
    const Table tables[3] = {{"LTYPE", "Num_LType <= 0 !", DXF_TABLE_LTYPE},
                             {"LAYER", "Num_Layer <= 0 !", DXF_TABLE_LAYER},
                             {"STYLE", "Num_Style <= 0 !", DXF_TABLE_STYLE}};
    for (const Table& t : tables) {
        fputs("  0\nTABLE\n", fp);
        const int n = InUse(this, t.index);
        // These three tables must each hold at least one record; an empty one is reported and ends
        // the writing.
        if (n < 1) {
            tell_error(301, t.empty);
            return 0;
        }
        fprintf(fp, "  2\n%s\n 70\n%ld\n", t.name, static_cast<long>(n));
        for (int i = 0; i < n; ++i) {
            ACAD_TABLE* rec = nullptr;
            if (t.index == DXF_TABLE_LTYPE)
                rec = &m_pLType[i];
            else if (t.index == DXF_TABLE_LAYER)
                rec = &m_pLayer[i];
            else
                rec = &m_pStyle[i];
            rec->m_Handle = static_cast<int>(next++);
            if (!rec->Write(fp)) return 0;
        }
        fputs("  0\nENDTAB\n", fp);
    }
    // Unlike the three tables above, this one may be empty and is then left out without a report.
    const int nDim = InUse(this, DXF_TABLE_DIMSTYLE);
    if (nDim >= 1) {
        fprintf(fp, "  0\nTABLE\n  2\nDIMSTYLE\n 70\n%ld\n", static_cast<long>(nDim));
        for (int i = 0; i < nDim; ++i) {
            m_pDimStyle[i].m_Handle = static_cast<int>(next++);
            if (!m_pDimStyle[i].Write(fp)) return 0;
        }
        fputs("  0\nENDTAB\n", fp);
    }
    fputs("  0\nENDSEC\n", fp);
    return DxfCheckWrite(this);
}

// ---- Sections and blocks --------------------------------------------------------------------

int DXF::Begin_AllBlocks()
{
    // In memory mode the brackets succeed without writing, so a caller can run the same sequence
    // of calls in both modes.
    if (m_bMemDxf) return 1;
    if (!FileWritable(this)) return 0;
    fputs("  0\nSECTION\n  2\nBLOCKS\n", m_fp);
    return DxfCheckWrite(this);
}

int DXF::End_AllBlocks()
{
    if (m_bMemDxf) return 1;
    if (!FileWritable(this)) return 0;
    fputs("  0\nENDSEC\n", m_fp);
    return DxfCheckWrite(this);
}

int DXF::Begin_OneBlock(const char* name, float x, float y, float z, const char* layer,
                        const char* /*text1*/, const char* /*text2*/)
{
    if (m_bMemDxf) return 1;
    if (!FileWritable(this)) return 0;
    // The name is indexed below and both texts are printed with %s, so neither may stay null.
    if (name == nullptr) name = "";
    if (layer == nullptr) layer = "0";
    // Block-type flags: 1 for an anonymous block ("*D1", "*U2", ...), 0 for a named one.
    const int flags = name[0] == '*' ? 1 : 0;
    fprintf(m_fp, "  0\nBLOCK\n  8\n%s\n  2\n%s\n 70\n%d\n 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", layer,
            name, flags, (double)x, (double)y, (double)z);
    return DxfCheckWrite(this);
}

int DXF::End_OneBlock()
{
    if (m_bMemDxf) return 1;
    if (!FileWritable(this)) return 0;
    fputs("  0\nENDBLK\n", m_fp);
    return DxfCheckWrite(this);
}

int DXF::Begin_Entity()
{
    // In memory mode the entity writers append to m_EntityList, which needs no section around it.
    if (m_bMemDxf) return 1;
    if (!FileWritable(this)) return 0;
    fputs("  0\nSECTION\n  2\nENTITIES\n", m_fp);
    return DxfCheckWrite(this);
}

int DXF::End_Entity()
{
    if (m_bMemDxf) return 1;
    if (!FileWritable(this)) return 0;
    fputs("  0\nENDSEC\n  0\nEOF\n", m_fp);
    return DxfCheckWrite(this);
}
