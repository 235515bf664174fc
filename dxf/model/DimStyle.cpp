#include "dxf/model/DimStyle.h"

#include <cstring>

#include "dxf/model/GroupCode.h"

namespace {

// One dimension variable: its code line and where it lives in the record.
struct DimGroup {
    const char* code;
    int ACAD_DIMSTYLE::*i;
    float ACAD_DIMSTYLE::*f;
    char (ACAD_DIMSTYLE::*s)[100];
};

#define TEXT(c, m)                                                                                 \
    {                                                                                              \
        c, nullptr, nullptr, &ACAD_DIMSTYLE::m                                                     \
    }
#define REAL(c, m)                                                                                 \
    {                                                                                              \
        c, nullptr, &ACAD_DIMSTYLE::m, nullptr                                                     \
    }
#define INT(c, m)                                                                                  \
    {                                                                                              \
        c, &ACAD_DIMSTYLE::m, nullptr, nullptr                                                     \
    }

// Every group of the record in the order the writers put them.
const DimGroup kGroups[] = {
    TEXT("  2", m_Name),  INT(" 70", m_Flags),  TEXT("  3", DIMPOST), TEXT("  4", DIMAPOST),
    TEXT("  5", DIMBLK),  TEXT("  6", DIMBLK1), TEXT("  7", DIMBLK2), REAL(" 40", DIMSCALE),
    REAL(" 41", DIMASZ),  REAL(" 42", DIMEXO),  REAL(" 43", DIMDLI),  REAL(" 44", DIMEXE),
    REAL(" 45", DIMRND),  REAL(" 46", DIMDLE),  REAL(" 47", DIMTP),   REAL(" 48", DIMTM),
    REAL("140", DIMTXT),  REAL("141", DIMCEN),  REAL("142", DIMTSZ),  REAL("143", DIMALTF),
    REAL("144", DIMLFAC), REAL("145", DIMTVP),  REAL("146", DIMTFAC), REAL("147", DIMGAP),
    INT(" 71", DIMTOL),   INT(" 72", DIMLIM),   INT(" 73", DIMTIH),   INT(" 74", DIMTOH),
    INT(" 75", DIMSE1),   INT(" 76", DIMSE2),   INT(" 77", DIMTAD),   INT(" 78", DIMZIN),
    INT("170", DIMALT),   INT("171", DIMALTD),  INT("172", DIMTOFL),  INT("173", DIMSAH),
    INT("174", DIMTIX),   INT("175", DIMSOXD),  INT("176", DIMCLRD),  INT("177", DIMCLRE),
    INT("178", DIMCLRT),  INT("270", DIMUNIT),  INT("271", DIMDEC),   INT("272", DIMTDEC),
    INT("273", DIMALTU),  INT("274", DIMALTTD), INT("275", DIMAUNIT), INT("280", DIMJUST),
    INT("281", DIMSD1),   INT("282", DIMSD2),   INT("283", DIMTOLJ),  INT("284", DIMTZIN),
    INT("285", DIMALTZ),  INT("286", DIMALTTZ), INT("287", DIMFIT),   INT("288", DIMUPT),
};

#undef TEXT
#undef REAL
#undef INT

} // namespace

ACAD_DIMSTYLE::ACAD_DIMSTYLE()
{
    m_Handle = NewHandle();
    DxfCopyText(m_Name, "STANDARD");
    m_Flags = 0;
    DIMALT = 0;
    DIMALTD = 0;
    DIMALTF = 1.0f;
    DIMALTTD = 0;
    DIMALTTZ = 0;
    DIMALTU = 0;
    DIMALTZ = 0;
    DxfCopyText(DIMAPOST, "");
    DIMASZ = 1.0f;
    DIMAUNIT = 0;
    DxfCopyText(DIMBLK, "ARCHITECTURE");
    DxfCopyText(DIMBLK1, "");
    DxfCopyText(DIMBLK2, "");
    DIMCEN = 0.0f;
    DIMCLRD = 256;
    DIMCLRE = 256;
    DIMCLRT = 7;
    DIMDEC = 0;
    DIMDLE = 0.0f;
    DIMDLI = 100.0f;
    DIMEXE = 2.5f;
    DIMEXO = 0.0f;
    DIMFIT = 5;
    DIMGAP = 0.5f;
    DIMJUST = 0;
    DIMLFAC = 1.0f;
    DIMLIM = 0;
    DxfCopyText(DIMPOST, "");
    DIMRND = 0.0f;
    DIMSAH = 0;
    DIMSCALE = 1.0f;
    DIMSD1 = 0;
    DIMSD2 = 0;
    DIMSE1 = 0;
    DIMSE2 = 0;
    DIMSOXD = 0;
    DIMTAD = 1;
    DIMTDEC = 0;
    DIMTFAC = 1.0f;
    DIMTIH = 0;
    DIMTIX = 1;
    DIMTM = 0.0f;
    DIMTOFL = 1;
    DIMTOH = 0;
    DIMTOL = 0;
    DIMTOLJ = 0;
    DIMTP = 0.0f;
    DIMTSZ = 0.0f;
    DIMTVP = 0.0f;
    DxfCopyText(DIMTXSTY, "STANDARD");
    DIMTXT = 0.0f;
    DIMTZIN = 0;
    DIMUNIT = 2;
    DIMUPT = 0;
    DIMZIN = 0;
}

ACAD_DIMSTYLE::ACAD_DIMSTYLE(const ACAD_DIMSTYLE& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_DIMSTYLE& ACAD_DIMSTYLE::operator=(const ACAD_DIMSTYLE& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    for (const DimGroup& g : kGroups) {
        if (g.i)
            this->*g.i = other.*g.i;
        else if (g.f)
            this->*g.f = other.*g.f;
        else
            memcpy(this->*g.s, other.*g.s, sizeof(this->*g.s));
    }
    memcpy(DIMTXSTY, other.DIMTXSTY, sizeof DIMTXSTY);
    return *this;
}

int ACAD_DIMSTYLE::Read(FILE* fp)
{
    DxfPairReader r(fp);
    if (!r.Open("DIMSTYLE")) return 0;
    while (r.Next()) {
        for (const DimGroup& g : kGroups) {
            if (!r.code.Is(g.code)) continue;
            if (g.i)
                this->*g.i = r.value.ToInt();
            else if (g.f)
                this->*g.f = r.value.ToFloat();
            else
                r.value.CopyTo(this->*g.s);
            break;
        }
    }
    return 1;
}

void ACAD_DIMSTYLE::WriteGroups(FILE* fp) const
{
    for (const DimGroup& g : kGroups) {
        if (g.i)
            DxfPrintf(fp, "%s\n%d\n", g.code, this->*g.i);
        else if (g.f)
            DxfPrintf(fp, "%s\n%.6f\n", g.code, static_cast<double>(this->*g.f));
        else
            DxfPrintf(fp, "%s\n%s\n", g.code, this->*g.s);
    }
}

int ACAD_DIMSTYLE::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nDIMSTYLE\n");
    WriteGroups(fp);
    return 1;
}

int ACAD_DIMSTYLE::Write2000(FILE* fp)
{
    DxfPrintf(fp, "  0\nDIMSTYLE\n");
    DxfPrintf(fp, "  105\n%X\n", static_cast<unsigned>(m_Handle));
    DxfPrintf(fp, "100\nAcDbSymbolTableRecord\n");
    DxfPrintf(fp, "100\nAcDbDimStyleTableRecord\n");
    WriteGroups(fp);
    return 1;
}
