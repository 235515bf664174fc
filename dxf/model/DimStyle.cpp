/*
 * Reads and writes the DIMSTYLE record of a text DXF file from one table that ties group codes to
 * members of ACAD_DIMSTYLE. The reader and both writers hand that table to shared record helpers,
 * so a variable is described once for all three. The constructor supplies a complete style, and a
 * read lays the groups found in the file over whatever the object holds at that moment. The
 * writers put out the record's opening with the handle first, then the groups.
 */
#include "dxf/model/DimStyle.h"

#include <cstring>

#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

namespace {

// Every group of the record in the order the writers put them; reals with six decimals in both
// forms.
using DimGroup = DxfGroup<ACAD_DIMSTYLE>;
// A variable takes part in file input and output only through its row here, so a new one needs a
// row as well as a start value in the constructor. Codes must stay unique, because the code alone
// tells the members apart: 41 belongs to DIMASZ, 141 to DIMCEN.
const DimGroup kGroups[] = {
    DimGroup::Text<&ACAD_DIMSTYLE::m_Name>("  2"),
    DimGroup::Int(" 70", &ACAD_DIMSTYLE::m_Flags),
    DimGroup::Text<&ACAD_DIMSTYLE::DIMPOST>("  3"),
    DimGroup::Text<&ACAD_DIMSTYLE::DIMAPOST>("  4"),
    DimGroup::Text<&ACAD_DIMSTYLE::DIMBLK>("  5"),
    DimGroup::Text<&ACAD_DIMSTYLE::DIMBLK1>("  6"),
    DimGroup::Text<&ACAD_DIMSTYLE::DIMBLK2>("  7"),
    DimGroup::Real(" 40", &ACAD_DIMSTYLE::DIMSCALE, 6, 6),
    DimGroup::Real(" 41", &ACAD_DIMSTYLE::DIMASZ, 6, 6),
    DimGroup::Real(" 42", &ACAD_DIMSTYLE::DIMEXO, 6, 6),
    DimGroup::Real(" 43", &ACAD_DIMSTYLE::DIMDLI, 6, 6),
    DimGroup::Real(" 44", &ACAD_DIMSTYLE::DIMEXE, 6, 6),
    DimGroup::Real(" 45", &ACAD_DIMSTYLE::DIMRND, 6, 6),
    DimGroup::Real(" 46", &ACAD_DIMSTYLE::DIMDLE, 6, 6),
    DimGroup::Real(" 47", &ACAD_DIMSTYLE::DIMTP, 6, 6),
    DimGroup::Real(" 48", &ACAD_DIMSTYLE::DIMTM, 6, 6),
    DimGroup::Real("140", &ACAD_DIMSTYLE::DIMTXT, 6, 6),
    DimGroup::Real("141", &ACAD_DIMSTYLE::DIMCEN, 6, 6),
    DimGroup::Real("142", &ACAD_DIMSTYLE::DIMTSZ, 6, 6),
    DimGroup::Real("143", &ACAD_DIMSTYLE::DIMALTF, 6, 6),
    DimGroup::Real("144", &ACAD_DIMSTYLE::DIMLFAC, 6, 6),
    DimGroup::Real("145", &ACAD_DIMSTYLE::DIMTVP, 6, 6),
    DimGroup::Real("146", &ACAD_DIMSTYLE::DIMTFAC, 6, 6),
    DimGroup::Real("147", &ACAD_DIMSTYLE::DIMGAP, 6, 6),
    DimGroup::Int(" 71", &ACAD_DIMSTYLE::DIMTOL),
    DimGroup::Int(" 72", &ACAD_DIMSTYLE::DIMLIM),
    DimGroup::Int(" 73", &ACAD_DIMSTYLE::DIMTIH),
    DimGroup::Int(" 74", &ACAD_DIMSTYLE::DIMTOH),
    DimGroup::Int(" 75", &ACAD_DIMSTYLE::DIMSE1),
    DimGroup::Int(" 76", &ACAD_DIMSTYLE::DIMSE2),
    DimGroup::Int(" 77", &ACAD_DIMSTYLE::DIMTAD),
    DimGroup::Int(" 78", &ACAD_DIMSTYLE::DIMZIN),
    DimGroup::Int("170", &ACAD_DIMSTYLE::DIMALT),
    DimGroup::Int("171", &ACAD_DIMSTYLE::DIMALTD),
    DimGroup::Int("172", &ACAD_DIMSTYLE::DIMTOFL),
    DimGroup::Int("173", &ACAD_DIMSTYLE::DIMSAH),
    DimGroup::Int("174", &ACAD_DIMSTYLE::DIMTIX),
    DimGroup::Int("175", &ACAD_DIMSTYLE::DIMSOXD),
    DimGroup::Int("176", &ACAD_DIMSTYLE::DIMCLRD),
    DimGroup::Int("177", &ACAD_DIMSTYLE::DIMCLRE),
    DimGroup::Int("178", &ACAD_DIMSTYLE::DIMCLRT),
    DimGroup::Int("270", &ACAD_DIMSTYLE::DIMUNIT),
    DimGroup::Int("271", &ACAD_DIMSTYLE::DIMDEC),
    DimGroup::Int("272", &ACAD_DIMSTYLE::DIMTDEC),
    DimGroup::Int("273", &ACAD_DIMSTYLE::DIMALTU),
    DimGroup::Int("274", &ACAD_DIMSTYLE::DIMALTTD),
    DimGroup::Int("275", &ACAD_DIMSTYLE::DIMAUNIT),
    DimGroup::Int("280", &ACAD_DIMSTYLE::DIMJUST),
    DimGroup::Int("281", &ACAD_DIMSTYLE::DIMSD1),
    DimGroup::Int("282", &ACAD_DIMSTYLE::DIMSD2),
    DimGroup::Int("283", &ACAD_DIMSTYLE::DIMTOLJ),
    DimGroup::Int("284", &ACAD_DIMSTYLE::DIMTZIN),
    DimGroup::Int("285", &ACAD_DIMSTYLE::DIMALTZ),
    DimGroup::Int("286", &ACAD_DIMSTYLE::DIMALTTZ),
    DimGroup::Int("287", &ACAD_DIMSTYLE::DIMFIT),
    DimGroup::Int("288", &ACAD_DIMSTYLE::DIMUPT),
};

} // namespace

// In a newly built record these values stand for every group that the file leaves out.
ACAD_DIMSTYLE::ACAD_DIMSTYLE()
{
    // Each constructed record takes a handle, so an array of 100 styles asks for 100 of them, even
    // if few of its records are ever used.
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
    // No row of kGroups covers this member, so a read leaves it alone and STANDARD holds until
    // other code sets it.
    DxfCopyText(DIMTXSTY, "STANDARD");
    DIMTXT = 0.0f;
    DIMTZIN = 0;
    DIMUNIT = 2;
    DIMUPT = 0;
    DIMZIN = 0;
}

// A missing group keeps the current value, not the default: reading a record without group 40 into
// an object whose DIMSCALE is 50 leaves 50. Start from a newly constructed object when the
// defaults should fill the gaps.
int ACAD_DIMSTYLE::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_DIMSTYLE::Read", [&]() -> int {
        return DxfReadTableRecord(fp, *this, "DIMSTYLE", kGroups);
    });
}

int ACAD_DIMSTYLE::Write(FILE* fp)
{
    DxfOut out(fp);
    // The handle goes under 105 because group 5, the usual handle code, carries DIMBLK in this
    // record.
    DxfWriteTableOpening(out, "DIMSTYLE", "  105", m_Handle, "AcDbDimStyleTableRecord", false);
    DxfWriteGroups(out, *this, kGroups, false);
    return 1;
}

int ACAD_DIMSTYLE::Write2000(FILE* fp)
{
    DxfOut out(fp);
    // The flag is true here and in the group call below, false in both calls of Write; the opening
    // and the groups must agree on the form.
    DxfWriteTableOpening(out, "DIMSTYLE", "  105", m_Handle, "AcDbDimStyleTableRecord", true);
    DxfWriteGroups(out, *this, kGroups, true);
    return 1;
}
