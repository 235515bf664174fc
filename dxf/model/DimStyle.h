// Dimension style record (DIMSTYLE): a named set of dimension variables. Every variable but
// DIMTXSTY is a DXF group of the record; DIMTXSTY (the text style of the dimension text) is set by
// the document's writers and never read from or written to a file.
#pragma once

#include <cstdio>

#include "dxf/model/Tables.h"

class V3D_API ACAD_DIMSTYLE : public ACAD_TABLE {
public:
    ACAD_DIMSTYLE();
    ACAD_DIMSTYLE(const ACAD_DIMSTYLE& other) = default;
    ACAD_DIMSTYLE& operator=(const ACAD_DIMSTYLE& other) = default;

    // Keeps every variable the record does not give; 0 when the first pair is no DIMSTYLE start.
    int Read(FILE* fp) override;
    int Write(FILE* fp) override;
    int Write2000(FILE* fp);

    char m_Name[100];   // group 2
    int m_Flags;        // group 70
    int DIMALT;         // group 170
    int DIMALTD;        // group 171
    float DIMALTF;      // group 143
    int DIMALTTD;       // group 274
    int DIMALTTZ;       // group 286
    int DIMALTU;        // group 273
    int DIMALTZ;        // group 285
    char DIMAPOST[100]; // group 4
    float DIMASZ;       // group 41
    int DIMAUNIT;       // group 275
    char DIMBLK[100];   // group 5
    char DIMBLK1[100];  // group 6
    char DIMBLK2[100];  // group 7
    float DIMCEN;       // group 141
    int DIMCLRD;        // group 176
    int DIMCLRE;        // group 177
    int DIMCLRT;        // group 178
    int DIMDEC;         // group 271
    float DIMDLE;       // group 46
    float DIMDLI;       // group 43
    float DIMEXE;       // group 44
    float DIMEXO;       // group 42
    int DIMFIT;         // group 287
    float DIMGAP;       // group 147
    int DIMJUST;        // group 280
    float DIMLFAC;      // group 144
    int DIMLIM;         // group 72
    char DIMPOST[100];  // group 3
    float DIMRND;       // group 45
    int DIMSAH;         // group 173
    float DIMSCALE;     // group 40
    int DIMSD1;         // group 281
    int DIMSD2;         // group 282
    int DIMSE1;         // group 75
    int DIMSE2;         // group 76
    int DIMSOXD;        // group 175
    int DIMTAD;         // group 77
    int DIMTDEC;        // group 272
    float DIMTFAC;      // group 146
    int DIMTIH;         // group 73
    int DIMTIX;         // group 174
    float DIMTM;        // group 48
    int DIMTOFL;        // group 172
    int DIMTOH;         // group 74
    int DIMTOL;         // group 71
    int DIMTOLJ;        // group 283
    float DIMTP;        // group 47
    float DIMTSZ;       // group 142
    float DIMTVP;       // group 145
    char DIMTXSTY[100]; // not a DXF group
    float DIMTXT;       // group 140
    int DIMTZIN;        // group 284
    int DIMUNIT;        // group 270
    int DIMUPT;         // group 288
    int DIMZIN;         // group 78
};
