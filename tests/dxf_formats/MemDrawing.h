// A memory drawing with every entity class, tables beyond the defaults, blocks with inserts, a
// hatch, a dimension with its block and member tags, for the tests of the memory writers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "dxf/formats/DxfFormats.h"
#include "tests/common/TempDir.h"

namespace v3dtest {

// One group of a text DXF file: the code as a number and the value line.
struct Pair {
    int code;
    std::string value;
};

inline std::vector<Pair> ReadPairs(const std::string& path)
{
    std::vector<Pair> pairs;
    std::ifstream in(path, std::ios::binary);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        pairs.push_back({atoi(code.c_str()), value});
    }
    return pairs;
}

// A one-pattern hatch file in dir (a folder path ending with '/'); returns its path.
inline std::string WritePatternFile(const std::string& dir)
{
    const std::string path = dir + "test.pat";
    FILE* fp = fopen(path.c_str(), "w");
    if (fp) {
        fputs("*ANSI31, ANSI Iron, Brick, Stone masonry\n45, 0,0, 0,3.175\n", fp);
        fclose(fp);
    }
    return path;
}

inline ACAD_LINE* NewLine(const char* layer, float x1, float y1, float x2, float y2)
{
    ACAD_LINE* l = new ACAD_LINE;
    DxfCopyText(l->m_Layer, layer);
    l->x1 = x1, l->y1 = y1, l->z1 = 0;
    l->x2 = x2, l->y2 = y2, l->z2 = 0;
    return l;
}

// A block of its own entities, appended to the document's block list.
inline ACAD_BLOCK* AddBlock(DXF& d, const char* name, int flags, float bx, float by)
{
    ACAD_BLOCK* b = new ACAD_BLOCK;
    DxfCopyText(b->Name, name);
    b->Flags = flags;
    b->x = bx, b->y = by, b->z = 0;
    d.m_BlockList.AddTail(b);
    return b;
}

inline ACAD_INSERT* AddInsert(DXF& d, const char* block, float x, float y, float scale, float angle)
{
    ACAD_INSERT* i = new ACAD_INSERT;
    DxfCopyText(i->BlockName, block);
    DxfCopyText(i->m_Layer, "AXIS");
    i->x = x, i->y = y, i->z = 0;
    i->XScale = i->YScale = scale;
    i->Angle = angle;
    d.m_EntityList.AddTail(i);
    return i;
}

// The boundary of the sample drawings' hatch: the square (200, 0) - (240, 30), straight edges.
inline void SampleHatchBoundary(CArray<float, float>& x, CArray<float, float>& y,
                                CArray<float, float>& bulge)
{
    const float xs[4] = {200, 240, 240, 200}, ys[4] = {0, 0, 30, 30};
    for (int i = 0; i < 4; ++i) {
        x.Add(xs[i]);
        y.Add(ys[i]);
        bulge.Add(0.0f);
    }
}

// Builds the drawing in d (a new memory document). patFile: a hatch pattern file holding
// ANSI31. Returns false when a table or writer call fails.
inline bool Build(DXF& d, const std::string& patFile)
{
    if (!d.New_MemDxf()) return false;
    float dashes[2] = {10.0f, -5.0f};
    if (!d.Add_LType("DASHED", "Dashed __ __ __", 2, 15.0f, dashes, 1.0f)) return false;
    if (!d.Add_Layer("WALL", 1, "CONTINUOUS")) return false;
    if (!d.Add_Layer("AXIS", 5, "DASHED")) return false;
    if (!d.Add_Layer("TEXT", 3, "CONTINUOUS")) return false;
    if (!d.Add_STyle("HZ", "txt", "hztxt", 0.0f, 0.75f)) return false;
    if (!d.Add_DimStyle("WQ", 0.0f, 2.0f, 0.0f, 0.7f, 1.0f, 0, "STANDARD", 3.0f, "ARCHITECTURE",
                        100.0f, 1.0f, 1.0f, 7))
        return false;
    d.Write_Tables();

    // A named block with two lines and a circle, and an anonymous dimension block.
    ACAD_BLOCK* mark = AddBlock(d, "MARK", 0, 0.0f, 0.0f);
    mark->Entities.AddTail(NewLine("WALL", -5, 0, 5, 0));
    mark->Entities.AddTail(NewLine("WALL", 0, -5, 0, 5));
    ACAD_CIRCLE* ring = new ACAD_CIRCLE;
    ring->x = 0, ring->y = 0, ring->z = 0, ring->R = 4;
    mark->Entities.AddTail(ring);
    ACAD_BLOCK* dimBlock = AddBlock(d, "*D1", 1, 0.0f, 0.0f);
    dimBlock->Entities.AddTail(NewLine("0", 0, -10, 100, -10));
    ACAD_TEXT* dimText = new ACAD_TEXT;
    dimText->x = 50, dimText->y = -9, dimText->Height = 2.5f;
    DxfCopyText(dimText->Text, "100");
    dimBlock->Entities.AddTail(dimText);

    d.SetCurEntityID(7);
    ACAD_POINT* pt = d.Write_Point(1.25f, 2.5f, 0.0f, "0");
    ACAD_LINE* ln = d.Write_Line(0, 0, 0, 100, 0, 0, 1.0f, "WALL", "BYLAYER", "BYLAYER");
    ACAD_LINE* dashed = d.Write_Line(0, 10, 0, 100, 10, 0, 2.0f, "AXIS", "1", "DASHED");
    ACAD_TEXT* tx =
        d.Write_Text(10, 20, 0, 3.5f, 0, "Section A-A", "STANDARD", "TEXT", "7", "BYLAYER");
    ACAD_TEXT* hz = d.Write_Text(10, 30, 0, 5.0f, 30, "钢筋混凝土梁", "HZ", "TEXT", "2", "BYLAYER");
    ACAD_CIRCLE* ci = d.Write_Circle(50, 50, 0, 12.5f, 1.0f, "WALL", "BYLAYER", "BYLAYER");
    ACAD_ARC* ar = d.Write_Arc(80, 50, 0, 10, 0, 90, 1.0f, "WALL", "4", "BYLAYER");
    float px[4] = {0, 40, 40, 0}, py[4] = {60, 60, 90, 90}, pz[4] = {0, 0, 0, 0};
    float pb[4] = {0, 0.5f, 0, 0}, w0[4] = {0, 0, 0, 0}, w1[4] = {0, 0, 0, 0};
    ACAD_POLYLINE* pl =
        d.Write_Pline(4, px, py, pz, pb, 1, w0, w1, 1.0f, "WALL", "BYLAYER", "BYLAYER");
    ACAD_POLYLINE* pl2 =
        d.Write_Pline(0, 100, 0, 50, 100, 0, 0.5f, 0.5f, 1.0f, "AXIS", "BYLAYER", "BYLAYER");
    ACAD_SOLID* so =
        d.Write_Solid(120, 0, 0, 130, 0, 0, 120, 10, 0, 130, 10, 0, "WALL", "1", "BYLAYER");
    ACAD_3DFACE* fa =
        d.Write_3DFace(140, 0, 0, 150, 0, 0, 150, 10, 5, 140, 10, 5, "WALL", "BYLAYER", "BYLAYER");
    CArray<float, float> hx, hy, hb;
    SampleHatchBoundary(hx, hy, hb);
    ACAD_HATCH* ha = d.Write_Hatch(hx, hy, hb, patFile.c_str(), "ANSI31", 0.0f, 1.0f, false, false,
                                   0, "WALL", "8");
    if (!pt || !ln || !dashed || !tx || !hz || !ci || !ar || !pl || !pl2 || !so || !fa || !ha)
        return false;

    ACAD_INSERT* in1 = AddInsert(d, "MARK", 20, 100, 1.0f, 0.0f);
    AddInsert(d, "MARK", 60, 100, 2.0f, 45.0f);

    ACAD_DIMENSION* dim = new ACAD_DIMENSION;
    DxfCopyText(dim->BlockName, "*D1");
    DxfCopyText(dim->DimStyle, "WQ");
    DxfCopyText(dim->m_Layer, "AXIS");
    dim->Type = 0;
    dim->x10 = 100, dim->y10 = -10, dim->z10 = 0;
    dim->x11 = 50, dim->y11 = -9, dim->z11 = 0;
    dim->x13 = 0, dim->y13 = 0, dim->z13 = 0;
    dim->x14 = 100, dim->y14 = 0, dim->z14 = 0;
    d.m_EntityList.AddTail(dim);

    // Member tags: all three, the first alone, and a tag with its sign bit set.
    ln->SetXData1(12);
    ln->SetXData2(3, 4, 5);
    ln->SetXData3(1, 2, 3, 4);
    tx->SetXData1(7);
    pl->SetXData1(21);
    pl->SetXData2(40, 1, 2); // GJType 40 sets bit 31
    in1->SetXData1(99);
    ha->SetXData1(5);
    return true;
}

} // namespace v3dtest
