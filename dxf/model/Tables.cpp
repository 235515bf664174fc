#include "dxf/model/Tables.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dxf/model/GroupCode.h"

int ACAD_TABLE::NewHandle()
{
    return 5000 + rand();
}

// ---- ACAD_LTYPE -----------------------------------------------------------------------------

ACAD_LTYPE::ACAD_LTYPE()
    : alignment(65), dashCount(0), patternLength(0.0f), scaleFactor(1.0f)
{
    handle = NewHandle();
    DxfCopyText(name, "CONTINUOUS");
    DxfCopyText(description, "Solid Line");
    for (float& d : dashLengths) d = 0.0f;
}

ACAD_LTYPE::ACAD_LTYPE(const ACAD_LTYPE& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_LTYPE& ACAD_LTYPE::operator=(const ACAD_LTYPE& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    memcpy(name, other.name, sizeof name);
    memcpy(description, other.description, sizeof description);
    alignment = other.alignment;
    dashCount = other.dashCount;
    patternLength = other.patternLength;
    memcpy(dashLengths, other.dashLengths, sizeof dashLengths);
    scaleFactor = other.scaleFactor;
    return *this;
}

int ACAD_LTYPE::Read(FILE* fp)
{
    dashCount = 0;
    int index = 0;
    DxfPairReader r(fp);
    if (!r.Open("LTYPE")) return 0;
    while (r.Next()) {
        if (r.code.Is("  2")) {
            if (r.value.Is("BYBLOCK") || r.value.Is("BYLAYER"))
                DxfCopyText(name, "CONTINUOUS");
            else
                r.value.CopyTo(name);
        } else if (r.code.Is("  3")) {
            r.value.CopyTo(description);
        } else if (r.code.Is(" 72")) {
            alignment = r.value.ToInt();
        } else if (r.code.Is(" 73")) {
            // The count decides how many dashes are kept: bound it to the array.
            const int n = r.value.ToInt();
            dashCount = n < 0 ? 0 : (n > MAX_DASHES ? MAX_DASHES : n);
        } else if (r.code.Is(" 40")) {
            patternLength = r.value.ToFloat();
        } else if (r.code.Is(" 49")) {
            if (index >= dashCount) return 0;
            dashLengths[index++] = r.value.ToFloat();
        }
    }
    return 1;
}

int ACAD_LTYPE::Write(FILE* fp)
{
    fprintf(fp, "  0\nLTYPE\n");
    fprintf(fp, "  2\n%s\n", name);
    fprintf(fp, " 70\n64\n");
    fprintf(fp, "  3\n%s\n", description);
    fprintf(fp, " 72\n65\n");
    const int n = dashCount < 0 ? 0 : (dashCount > MAX_DASHES ? MAX_DASHES : dashCount);
    fprintf(fp, " 73\n%d\n", n);
    // Dash lengths keep six decimals: short dashes must not turn into dots.
    fprintf(fp, " 40\n%.6f\n", static_cast<double>(patternLength));
    for (int i = 0; i < n; ++i) fprintf(fp, " 49\n%.6f\n", static_cast<double>(dashLengths[i]));
    return 1;
}

int ACAD_LTYPE::Write2000(FILE* fp)
{
    fprintf(fp, "  0\nLTYPE\n");
    fprintf(fp, "  5\n%X\n", static_cast<unsigned>(handle));
    fprintf(fp, "100\nAcDbSymbolTableRecord\n");
    fprintf(fp, "100\nAcDbLinetypeTableRecord\n");
    fprintf(fp, "  2\n%s\n", name);
    fprintf(fp, " 70\n64\n");
    fprintf(fp, "  3\n%s\n", description);
    fprintf(fp, " 72\n65\n");
    const int n = dashCount < 0 ? 0 : (dashCount > MAX_DASHES ? MAX_DASHES : dashCount);
    fprintf(fp, " 73\n%d\n", n);
    fprintf(fp, " 40\n%.6f\n", static_cast<double>(patternLength));
    for (int i = 0; i < n; ++i) {
        fprintf(fp, " 49\n%.6f\n", static_cast<double>(dashLengths[i]));
        fprintf(fp, " 74\n0\n");
    }
    return 1;
}

// ---- ACAD_LAYER -----------------------------------------------------------------------------

ACAD_LAYER::ACAD_LAYER() : flags(64), color(7)
{
    handle = NewHandle();
    DxfCopyText(name, "0");
    DxfCopyText(ltypeName, "CONTINUOUS");
}

ACAD_LAYER::ACAD_LAYER(const ACAD_LAYER& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_LAYER& ACAD_LAYER::operator=(const ACAD_LAYER& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    memcpy(name, other.name, sizeof name);
    flags = other.flags;
    color = other.color;
    memcpy(ltypeName, other.ltypeName, sizeof ltypeName);
    return *this;
}

int ACAD_LAYER::Read(FILE* fp)
{
    DxfPairReader r(fp);
    if (!r.Open("LAYER")) return 0;
    while (r.Next()) {
        if (r.code.Is("  2"))
            r.value.CopyTo(name);
        else if (r.code.Is(" 70"))
            flags = r.value.ToInt();
        else if (r.code.Is(" 62"))
            color = r.value.ToInt();
        else if (r.code.Is("  6"))
            r.value.CopyTo(ltypeName);
    }
    return 1;
}

int ACAD_LAYER::Write(FILE* fp)
{
    fprintf(fp, "  0\nLAYER\n");
    fprintf(fp, "  2\n%s\n", name);
    fprintf(fp, " 70\n%d\n", flags);
    fprintf(fp, " 62\n%d\n", color);
    fprintf(fp, "  6\n%s\n", ltypeName);
    return 1;
}

int ACAD_LAYER::Write2000(FILE* fp)
{
    fprintf(fp, "  0\nLAYER\n");
    fprintf(fp, "  5\n%X\n", static_cast<unsigned>(handle));
    fprintf(fp, "100\nAcDbSymbolTableRecord\n");
    fprintf(fp, "100\nAcDbLayerTableRecord\n");
    fprintf(fp, "  2\n%s\n", name);
    fprintf(fp, " 70\n%d\n", flags);
    fprintf(fp, " 62\n%d\n", color);
    fprintf(fp, "  6\n%s\n", ltypeName);
    fprintf(fp, " 390\nF\n");
    return 1;
}

// ---- ACAD_STYLE -----------------------------------------------------------------------------

ACAD_STYLE::ACAD_STYLE()
    : flags(64), fixedHeight(0.0f), widthFactor(0.85f), obliqueAngle(0.0f), genFlags(0),
      lastHeight(0.2f)
{
    handle = NewHandle();
    DxfCopyText(name, "STANDARD");
    DxfCopyText(fontFile, "txt");
    bigFontFile[0] = '\0';
    trueTypeFace[0] = '\0';
}

ACAD_STYLE::ACAD_STYLE(const ACAD_STYLE& other) : ACAD_TABLE(other)
{
    *this = other;
}

ACAD_STYLE& ACAD_STYLE::operator=(const ACAD_STYLE& other)
{
    if (this == &other) return *this;
    ACAD_TABLE::operator=(other);
    memcpy(name, other.name, sizeof name);
    flags = other.flags;
    fixedHeight = other.fixedHeight;
    widthFactor = other.widthFactor;
    obliqueAngle = other.obliqueAngle;
    genFlags = other.genFlags;
    lastHeight = other.lastHeight;
    memcpy(fontFile, other.fontFile, sizeof fontFile);
    memcpy(bigFontFile, other.bigFontFile, sizeof bigFontFile);
    memcpy(trueTypeFace, other.trueTypeFace, sizeof trueTypeFace);
    return *this;
}

int ACAD_STYLE::Read(FILE* fp)
{
    DxfPairReader r(fp);
    if (!r.Open("STYLE")) return 0;
    while (r.Next()) {
        if (r.code.Is("  2"))
            r.value.CopyTo(name);
        else if (r.code.Is(" 70"))
            flags = r.value.ToInt();
        else if (r.code.Is(" 40"))
            fixedHeight = r.value.ToFloat();
        else if (r.code.Is(" 41"))
            widthFactor = r.value.ToFloat();
        else if (r.code.Is(" 50"))
            obliqueAngle = r.value.ToFloat();
        else if (r.code.Is(" 71"))
            genFlags = r.value.ToInt();
        else if (r.code.Is(" 42"))
            lastHeight = r.value.ToFloat();
        else if (r.code.Is("  3"))
            r.value.CopyTo(fontFile);
        else if (r.code.Is("  4"))
            r.value.CopyTo(bigFontFile);
        else if (r.code.Is("1000"))
            r.value.CopyTo(trueTypeFace);
    }
    return 1;
}

// The face name goes out only for styles that draw with a TrueType font: an empty font file or
// one whose name holds ".ttf" in any letter case.
void ACAD_STYLE::WriteTrueType(FILE* fp) const
{
    char lower[sizeof fontFile];
    size_t i = 0;
    for (; i + 1 < sizeof lower && fontFile[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(fontFile[i]);
        lower[i] = (c < 0x80) ? static_cast<char>(tolower(c)) : static_cast<char>(c);
    }
    lower[i] = '\0';
    if (lower[0] == '\0' || strstr(lower, ".ttf") != nullptr) {
        fprintf(fp, "1001\nACAD\n");
        fprintf(fp, "1000\n%s\n", trueTypeFace);
    }
}

int ACAD_STYLE::Write(FILE* fp)
{
    fprintf(fp, "  0\nSTYLE\n");
    fprintf(fp, "  2\n%s\n", name);
    fprintf(fp, " 70\n%d\n", flags);
    fprintf(fp, " 40\n%.2f\n", static_cast<double>(fixedHeight));
    fprintf(fp, " 41\n%.2f\n", static_cast<double>(widthFactor));
    fprintf(fp, " 50\n%.2f\n", static_cast<double>(obliqueAngle));
    fprintf(fp, " 71\n%d\n", genFlags);
    fprintf(fp, " 42\n%.2f\n", static_cast<double>(lastHeight));
    fprintf(fp, "  3\n%s\n", fontFile);
    fprintf(fp, "  4\n%s\n", bigFontFile);
    WriteTrueType(fp);
    return 1;
}

int ACAD_STYLE::Write2000(FILE* fp)
{
    fprintf(fp, "  0\nSTYLE\n");
    fprintf(fp, "  5\n%X\n", static_cast<unsigned>(handle));
    fprintf(fp, "100\nAcDbSymbolTableRecord\n");
    fprintf(fp, "100\nAcDbTextStyleTableRecord\n");
    fprintf(fp, "  2\n%s\n", name);
    fprintf(fp, " 70\n%d\n", flags);
    fprintf(fp, " 40\n%.6f\n", static_cast<double>(fixedHeight));
    fprintf(fp, " 41\n%.6f\n", static_cast<double>(widthFactor));
    fprintf(fp, " 50\n%.6f\n", static_cast<double>(obliqueAngle));
    fprintf(fp, " 71\n%d\n", genFlags);
    fprintf(fp, " 42\n%.6f\n", static_cast<double>(lastHeight));
    fprintf(fp, "  3\n%s\n", fontFile);
    fprintf(fp, "  4\n%s\n", bigFontFile);
    WriteTrueType(fp);
    return 1;
}
