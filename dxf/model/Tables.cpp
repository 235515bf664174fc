#include "dxf/model/Tables.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dxf/model/GroupCode.h"

namespace {

// The opening of a record in the AC1015 form: object name, handle and subclass markers.
void WriteHead2000(FILE* fp, const char* keyword, int handle, const char* subclass)
{
    DxfPrintf(fp, "  0\n%s\n", keyword);
    DxfPrintf(fp, "  5\n%X\n", static_cast<unsigned>(handle));
    DxfPrintf(fp, "100\nAcDbSymbolTableRecord\n");
    DxfPrintf(fp, "100\n%s\n", subclass);
}

// The groups of a line type after its opening; the AC1015 form follows each dash with its
// (empty) shape flags.
void WriteLTypeGroups(FILE* fp, const ACAD_LTYPE& t, bool ac1015)
{
    DxfPrintf(fp, "  2\n%s\n", t.m_Name);
    DxfPrintf(fp, " 70\n64\n");
    DxfPrintf(fp, "  3\n%s\n", t.m_Description);
    DxfPrintf(fp, " 72\n65\n");
    const int n =
        t.m_DashCount < 0
            ? 0
            : (t.m_DashCount > ACAD_LTYPE::MAX_DASHES ? ACAD_LTYPE::MAX_DASHES : t.m_DashCount);
    DxfPrintf(fp, " 73\n%d\n", n);
    // Dash lengths keep six decimals: short dashes must not turn into dots.
    DxfPrintf(fp, " 40\n%.6f\n", static_cast<double>(t.m_PatternLength));
    for (int i = 0; i < n; ++i) {
        DxfPrintf(fp, " 49\n%.6f\n", static_cast<double>(t.m_DashLengths[i]));
        if (ac1015) DxfPrintf(fp, " 74\n0\n");
    }
}

void WriteLayerGroups(FILE* fp, const ACAD_LAYER& l)
{
    DxfPrintf(fp, "  2\n%s\n", l.m_Name);
    DxfPrintf(fp, " 70\n%d\n", l.m_Flags);
    DxfPrintf(fp, " 62\n%d\n", l.m_Color);
    DxfPrintf(fp, "  6\n%s\n", l.m_LType);
}

// The groups of a text style after its opening, up to its extended data: reals with two
// decimals in the R12 form, six in the AC1015 form.
void WriteStyleGroups(FILE* fp, const ACAD_STYLE& t, bool ac1015)
{
    DxfPrintf(fp, "  2\n%s\n", t.m_Name);
    DxfPrintf(fp, " 70\n%d\n", t.m_Flags);
    DxfPrintf(fp, ac1015 ? " 40\n%.6f\n" : " 40\n%.2f\n", static_cast<double>(t.m_FixedHeight));
    DxfPrintf(fp, ac1015 ? " 41\n%.6f\n" : " 41\n%.2f\n", static_cast<double>(t.m_WidthFactor));
    DxfPrintf(fp, ac1015 ? " 50\n%.6f\n" : " 50\n%.2f\n", static_cast<double>(t.m_ObliqueAngle));
    DxfPrintf(fp, " 71\n%d\n", t.m_GenFlags);
    DxfPrintf(fp, ac1015 ? " 42\n%.6f\n" : " 42\n%.2f\n", static_cast<double>(t.m_LastHeight));
    DxfPrintf(fp, "  3\n%s\n", t.m_FontFile);
    DxfPrintf(fp, "  4\n%s\n", t.m_BigFontFile);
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

ACAD_LTYPE::ACAD_LTYPE(const ACAD_LTYPE& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_LTYPE& ACAD_LTYPE::operator=(const ACAD_LTYPE& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    memcpy(m_Name, other.m_Name, sizeof m_Name);
    memcpy(m_Description, other.m_Description, sizeof m_Description);
    m_Alignment = other.m_Alignment;
    m_DashCount = other.m_DashCount;
    m_PatternLength = other.m_PatternLength;
    memcpy(m_DashLengths, other.m_DashLengths, sizeof m_DashLengths);
    m_ScaleFactor = other.m_ScaleFactor;
    return *this;
}

int ACAD_LTYPE::Read(FILE* fp)
{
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
        } else if (r.code.Is("  3")) {
            r.value.CopyTo(m_Description);
        } else if (r.code.Is(" 72")) {
            m_Alignment = r.value.ToInt();
        } else if (r.code.Is(" 73")) {
            // The count decides how many dashes are kept: bound it to the array.
            const int n = r.value.ToInt();
            m_DashCount = n < 0 ? 0 : (n > MAX_DASHES ? MAX_DASHES : n);
        } else if (r.code.Is(" 40")) {
            m_PatternLength = r.value.ToFloat();
        } else if (r.code.Is(" 49")) {
            if (index >= m_DashCount) return 0;
            m_DashLengths[index++] = r.value.ToFloat();
        }
    }
    return 1;
}

int ACAD_LTYPE::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nLTYPE\n");
    WriteLTypeGroups(fp, *this, false);
    return 1;
}

int ACAD_LTYPE::Write2000(FILE* fp)
{
    WriteHead2000(fp, "LTYPE", m_Handle, "AcDbLinetypeTableRecord");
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

ACAD_LAYER::ACAD_LAYER(const ACAD_LAYER& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_LAYER& ACAD_LAYER::operator=(const ACAD_LAYER& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    memcpy(m_Name, other.m_Name, sizeof m_Name);
    m_Flags = other.m_Flags;
    m_Color = other.m_Color;
    memcpy(m_LType, other.m_LType, sizeof m_LType);
    return *this;
}

int ACAD_LAYER::Read(FILE* fp)
{
    DxfPairReader r(fp);
    if (!r.Open("LAYER")) return 0;
    while (r.Next()) {
        if (r.code.Is("  2"))
            r.value.CopyTo(m_Name);
        else if (r.code.Is(" 70"))
            m_Flags = r.value.ToInt();
        else if (r.code.Is(" 62"))
            m_Color = r.value.ToInt();
        else if (r.code.Is("  6"))
            r.value.CopyTo(m_LType);
    }
    return 1;
}

int ACAD_LAYER::Write(FILE* fp)
{
    DxfPrintf(fp, "  0\nLAYER\n");
    WriteLayerGroups(fp, *this);
    return 1;
}

int ACAD_LAYER::Write2000(FILE* fp)
{
    WriteHead2000(fp, "LAYER", m_Handle, "AcDbLayerTableRecord");
    WriteLayerGroups(fp, *this);
    DxfPrintf(fp, " 390\nF\n");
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

ACAD_STYLE::ACAD_STYLE(const ACAD_STYLE& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_STYLE& ACAD_STYLE::operator=(const ACAD_STYLE& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    memcpy(m_Name, other.m_Name, sizeof m_Name);
    m_Flags = other.m_Flags;
    m_FixedHeight = other.m_FixedHeight;
    m_WidthFactor = other.m_WidthFactor;
    m_ObliqueAngle = other.m_ObliqueAngle;
    m_GenFlags = other.m_GenFlags;
    m_LastHeight = other.m_LastHeight;
    memcpy(m_FontFile, other.m_FontFile, sizeof m_FontFile);
    memcpy(m_BigFontFile, other.m_BigFontFile, sizeof m_BigFontFile);
    memcpy(m_TrueTypeFace, other.m_TrueTypeFace, sizeof m_TrueTypeFace);
    return *this;
}

int ACAD_STYLE::Read(FILE* fp)
{
    DxfPairReader r(fp);
    if (!r.Open("STYLE")) return 0;
    while (r.Next()) {
        if (r.code.Is("  2"))
            r.value.CopyTo(m_Name);
        else if (r.code.Is(" 70"))
            m_Flags = r.value.ToInt();
        else if (r.code.Is(" 40"))
            m_FixedHeight = r.value.ToFloat();
        else if (r.code.Is(" 41"))
            m_WidthFactor = r.value.ToFloat();
        else if (r.code.Is(" 50"))
            m_ObliqueAngle = r.value.ToFloat();
        else if (r.code.Is(" 71"))
            m_GenFlags = r.value.ToInt();
        else if (r.code.Is(" 42"))
            m_LastHeight = r.value.ToFloat();
        else if (r.code.Is("  3"))
            r.value.CopyTo(m_FontFile);
        else if (r.code.Is("  4"))
            r.value.CopyTo(m_BigFontFile);
        else if (r.code.Is("1000"))
            r.value.CopyTo(m_TrueTypeFace);
    }
    return 1;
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
    DxfPrintf(fp, "  0\nSTYLE\n");
    WriteStyleGroups(fp, *this, false);
    WriteTrueType(fp);
    return 1;
}

int ACAD_STYLE::Write2000(FILE* fp)
{
    WriteHead2000(fp, "STYLE", m_Handle, "AcDbTextStyleTableRecord");
    WriteStyleGroups(fp, *this, true);
    WriteTrueType(fp);
    return 1;
}
