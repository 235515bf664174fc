// Table records of a DXF drawing: line types, layers and text styles. Each record reads its own
// group codes from a text DXF stream and writes them in the R12 form (Write) and the AC1015 form
// (Write2000). A record's Read keeps the values the file does not give (only the line type
// forgets its dashes), so the document's tables can be refilled in place.
#pragma once

#include <cstdio>

#include "platform/core/Export.h"

// Common base of the table records. The handle is a placeholder drawn when a record is made;
// the AC1015 document writer renumbers the handles before it writes them.
class V3D_API ACAD_TABLE {
public:
    ACAD_TABLE() {}
    ACAD_TABLE(const ACAD_TABLE& other) = default;
    ACAD_TABLE& operator=(const ACAD_TABLE& other) = default;
    virtual ~ACAD_TABLE() {}

    virtual int Read(FILE*) { return 1; }
    virtual int Write(FILE*) { return 1; }

    int m_Handle = 0;

protected:
    // 5000 plus a value of the library's pseudo-random generator (0..32767).
    static int NewHandle();
};

// Line type (LTYPE).
class V3D_API ACAD_LTYPE : public ACAD_TABLE {
public:
    enum { MAX_DASHES = 100 };

    ACAD_LTYPE();
    ACAD_LTYPE(const ACAD_LTYPE& other) = default;
    ACAD_LTYPE& operator=(const ACAD_LTYPE& other) = default;

    // 0 when the first pair is no LTYPE start, or when a 49 group comes after the announced
    // number of dashes (the name, description and the dashes read so far are kept).
    int Read(FILE* fp) override;
    int Write(FILE* fp) override;
    int Write2000(FILE* fp);

    char m_Name[100];                // group 2
    char m_Description[100];         // group 3
    int m_Alignment;                 // group 72, read only (the writers write 65)
    int m_DashCount;                 // group 73, 0..MAX_DASHES
    float m_PatternLength;           // group 40
    float m_DashLengths[MAX_DASHES]; // group 49: >0 dash, <0 gap, 0 dot
    float m_ScaleFactor;             // applied by the document's writers; not a DXF group
};

// Layer (LAYER).
class V3D_API ACAD_LAYER : public ACAD_TABLE {
public:
    ACAD_LAYER();
    ACAD_LAYER(const ACAD_LAYER& other) = default;
    ACAD_LAYER& operator=(const ACAD_LAYER& other) = default;

    int Read(FILE* fp) override;
    int Write(FILE* fp) override;
    int Write2000(FILE* fp);

    char m_Name[100];  // group 2
    int m_Flags;       // group 70
    int m_Color;       // group 62
    char m_LType[100]; // group 6
};

// Text style (STYLE).
class V3D_API ACAD_STYLE : public ACAD_TABLE {
public:
    ACAD_STYLE();
    ACAD_STYLE(const ACAD_STYLE& other) = default;
    ACAD_STYLE& operator=(const ACAD_STYLE& other) = default;

    int Read(FILE* fp) override;
    int Write(FILE* fp) override;
    int Write2000(FILE* fp);

    char m_Name[100];         // group 2
    int m_Flags;              // group 70
    float m_FixedHeight;      // group 40 (0: not fixed)
    float m_WidthFactor;      // group 41
    float m_ObliqueAngle;     // group 50
    int m_GenFlags;           // group 71
    float m_LastHeight;       // group 42
    char m_FontFile[255];     // group 3
    char m_BigFontFile[255];  // group 4
    char m_TrueTypeFace[100]; // group 1000 of the style's extended data

private:
    void WriteTrueType(FILE* fp) const;
};
