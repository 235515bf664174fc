#include "dxf/model/Tables.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

namespace {

// The line type's groups before its dashes. The record always writes the flags 64 and the
// alignment 65, whatever it read; its name (BYBLOCK and BYLAYER stand for CONTINUOUS) and its
// dashes (bounded by their count, each after the 49 group's count) are read and written out below.
using LTypeGroup = DxfGroup<ACAD_LTYPE>;
const LTypeGroup kLTypeGroups[] = {
    LTypeGroup::Text<&ACAD_LTYPE::m_Name>("  2", kBothForms, false),
    LTypeGroup::Literal(" 70", "64"),
    LTypeGroup::Text<&ACAD_LTYPE::m_Description>("  3"),
    LTypeGroup::Literal(" 72", "65"),
    LTypeGroup::Int(" 72", &ACAD_LTYPE::m_Alignment, kReadOnly),
    LTypeGroup::Real(" 40", &ACAD_LTYPE::m_PatternLength, 6, 6, kReadOnly),
};

using LayerGroup = DxfGroup<ACAD_LAYER>;
const LayerGroup kLayerGroups[] = {
    LayerGroup::Text<&ACAD_LAYER::m_Name>("  2"), LayerGroup::Int(" 70", &ACAD_LAYER::m_Flags),
    LayerGroup::Int(" 62", &ACAD_LAYER::m_Color), LayerGroup::Text<&ACAD_LAYER::m_LType>("  6"),
    LayerGroup::Literal(" 390", "F", kAC1015),
};

// Reals with two decimals in the R12 form, six in the AC1015 form; the TrueType face (1000) is
// written after the groups only for TrueType fonts.
using StyleGroup = DxfGroup<ACAD_STYLE>;
const StyleGroup kStyleGroups[] = {
    StyleGroup::Text<&ACAD_STYLE::m_Name>("  2"),
    StyleGroup::Int(" 70", &ACAD_STYLE::m_Flags),
    StyleGroup::Real(" 40", &ACAD_STYLE::m_FixedHeight, 2, 6),
    StyleGroup::Real(" 41", &ACAD_STYLE::m_WidthFactor, 2, 6),
    StyleGroup::Real(" 50", &ACAD_STYLE::m_ObliqueAngle, 2, 6),
    StyleGroup::Int(" 71", &ACAD_STYLE::m_GenFlags),
    StyleGroup::Real(" 42", &ACAD_STYLE::m_LastHeight, 2, 6),
    StyleGroup::Text<&ACAD_STYLE::m_FontFile>("  3"),
    StyleGroup::Text<&ACAD_STYLE::m_BigFontFile>("  4"),
    StyleGroup::Text<&ACAD_STYLE::m_TrueTypeFace>("1000", kReadOnly),
};

// The groups of a line type after its opening; the AC1015 form follows each dash with its
// (empty) shape flags.
void WriteLTypeGroups(FILE* fp, ACAD_LTYPE& t, bool ac1015)
{
    DxfOut out(fp);
    DxfWriteGroups(out, t, kLTypeGroups, ac1015);
    const int n =
        t.m_DashCount < 0
            ? 0
            : (t.m_DashCount > ACAD_LTYPE::MAX_DASHES ? ACAD_LTYPE::MAX_DASHES : t.m_DashCount);
    out.Int(" 73", n);
    // Dash lengths keep six decimals: short dashes must not turn into dots.
    out.Real(" 40", static_cast<double>(t.m_PatternLength), 6);
    for (int i = 0; i < n; ++i) {
        out.Real(" 49", static_cast<double>(t.m_DashLengths[i]), 6);
        if (ac1015) out.Text(" 74", "0");
    }
}

} // namespace

int ACAD_TABLE::NewHandle()
{
    return 5000 + rand();
}

// ---- ACAD_LTYPE -----------------------------------------------------------------------------

ACAD_LTYPE::ACAD_LTYPE()
    : m_Alignment(65), m_DashCount(0), m_PatternLength(0.0f), m_ScaleFactor(1.0f)
{
    m_Handle = NewHandle();
    DxfCopyText(m_Name, "CONTINUOUS");
    DxfCopyText(m_Description, "Solid Line");
    for (float& d : m_DashLengths) d = 0.0f;
}

int ACAD_LTYPE::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_LTYPE::Read", [&]() -> int {
        m_DashCount = 0;
        int index = 0;
        DxfPairReader r(fp);
        if (!r.Open("LTYPE")) return 0;
        while (r.Next()) {
            if (r.code.Is("  2")) {
                if (r.value.Is("BYBLOCK") || r.value.Is("BYLAYER"))
                    DxfCopyText(m_Name, "CONTINUOUS");
                else
                    r.value.CopyTo(m_Name);
            } else if (r.code.Is(" 73")) {
                // The count decides how many dashes are kept: bound it to the array.
                const int n = r.value.ToInt();
                m_DashCount = n < 0 ? 0 : (n > MAX_DASHES ? MAX_DASHES : n);
            } else if (r.code.Is(" 49")) {
                if (index >= m_DashCount) return 0;
                m_DashLengths[index++] = r.value.ToFloat();
            } else {
                DxfReadGroup(*this, kLTypeGroups, r.code, r.value);
            }
        }
        return 1;
    });
}

int ACAD_LTYPE::Write(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteTableOpening(out, "LTYPE", "  5", m_Handle, "AcDbLinetypeTableRecord", false);
    }
    WriteLTypeGroups(fp, *this, false);
    return 1;
}

int ACAD_LTYPE::Write2000(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteTableOpening(out, "LTYPE", "  5", m_Handle, "AcDbLinetypeTableRecord", true);
    }
    WriteLTypeGroups(fp, *this, true);
    return 1;
}

// ---- ACAD_LAYER -----------------------------------------------------------------------------

ACAD_LAYER::ACAD_LAYER() : m_Flags(64), m_Color(7)
{
    m_Handle = NewHandle();
    DxfCopyText(m_Name, "0");
    DxfCopyText(m_LType, "CONTINUOUS");
}

int ACAD_LAYER::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_LAYER::Read", [&]() -> int {
        return DxfReadTableRecord(fp, *this, "LAYER", kLayerGroups);
    });
}

int ACAD_LAYER::Write(FILE* fp)
{
    DxfOut out(fp);
    DxfWriteTableOpening(out, "LAYER", "  5", m_Handle, "AcDbLayerTableRecord", false);
    DxfWriteGroups(out, *this, kLayerGroups, false);
    return 1;
}

int ACAD_LAYER::Write2000(FILE* fp)
{
    DxfOut out(fp);
    DxfWriteTableOpening(out, "LAYER", "  5", m_Handle, "AcDbLayerTableRecord", true);
    DxfWriteGroups(out, *this, kLayerGroups, true);
    return 1;
}

// ---- ACAD_STYLE -----------------------------------------------------------------------------

ACAD_STYLE::ACAD_STYLE()
    : m_Flags(64), m_FixedHeight(0.0f), m_WidthFactor(0.85f), m_ObliqueAngle(0.0f), m_GenFlags(0),
      m_LastHeight(0.2f)
{
    m_Handle = NewHandle();
    DxfCopyText(m_Name, "STANDARD");
    DxfCopyText(m_FontFile, "txt");
    m_BigFontFile[0] = '\0';
    m_TrueTypeFace[0] = '\0';
}

int ACAD_STYLE::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_STYLE::Read", [&]() -> int {
        return DxfReadTableRecord(fp, *this, "STYLE", kStyleGroups);
    });
}

// The face name goes out only for styles that draw with a TrueType font: an empty font file or
// one whose name holds ".ttf" in any letter case.
void ACAD_STYLE::WriteTrueType(FILE* fp) const
{
    char lower[sizeof m_FontFile];
    size_t i = 0;
    for (; i + 1 < sizeof lower && m_FontFile[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(m_FontFile[i]);
        lower[i] = (c < 0x80) ? static_cast<char>(tolower(c)) : static_cast<char>(c);
    }
    lower[i] = '\0';
    if (lower[0] == '\0' || strstr(lower, ".ttf") != nullptr) {
        DxfPrintf(fp, "1001\nACAD\n");
        DxfPrintf(fp, "1000\n%s\n", m_TrueTypeFace);
    }
}

int ACAD_STYLE::Write(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteTableOpening(out, "STYLE", "  5", m_Handle, "AcDbTextStyleTableRecord", false);
        DxfWriteGroups(out, *this, kStyleGroups, false);
    }
    WriteTrueType(fp);
    return 1;
}

int ACAD_STYLE::Write2000(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteTableOpening(out, "STYLE", "  5", m_Handle, "AcDbTextStyleTableRecord", true);
        DxfWriteGroups(out, *this, kStyleGroups, true);
    }
    WriteTrueType(fp);
    return 1;
}
