/*
 * Checks how drawing records are written to and read from DXF text, in an R12 form and an AC1015
 * form. Small factories build default or filled records, and one table pairs each of them with its
 * exact text in both forms. The writing test compares against that table, while the read-back test
 * feeds the written text to a new record and demands that it write the same text again. The
 * remaining tests feed hand-made records to the readers or set fields directly, covering defaults,
 * copying, packed tags, symbol escapes and justification groups. AC1015 output has to go through
 * the local helper, because the handle in that text otherwise differs from run to run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Vantrel3DBIM.h"
#include "tests/dxf/DxfTestText.h"

using v3dtest::CaptureWrites;
using v3dtest::Same;
using v3dtest::TextStream;

namespace {

// Must stay equal to the hexadecimal handle under group 5 in kHead2000, or the AC1015 comparisons
// with the table fail.
const uint32_t kHandle = 0x1A2B;

// The R12 texts carry no handle, so the record is written just as it stands.
std::string R12(ACAD_ENTITY& e)
{
    return v3dtest::WrittenR12(e);
}

// The AC1015 form with the handle the expected texts give.
std::string AC1015(ACAD_ENTITY& e)
{
    // Ini gives a record a varying handle, so it is overwritten before writing. This changes the
    // caller's record, and it also means that the read-back test cannot tell whether a handle was
    // read.
    e.m_Handle = kHandle;
    return v3dtest::WrittenAC1015(e);
}

// The suffix is the number of decimals: two in the R12 form of most records, six in the AC1015
// form and in some R12 records such as circles and arcs.
const std::string kZero3_2 = Same({" 10", " 20", " 30"}, "0.00");
const std::string kZero3_6 = Same({" 10", " 20", " 30"}, "0.000000");
const std::string kHead2000 = "  5\n1A2B\n100\nAcDbEntity\n";
// Tags 5, 0 and 9 as FilledLine sets them. The zero in the middle is written because a value
// follows it and tags are told apart only by position; without it, 9 would read back as the second
// tag.
const std::string kTags5_0_9 =
    "1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n5\n1071\n0\n1071\n9\n1002\n}\n";
// Only the first tag is set, so the two zeros after it are left out.
const std::string kTags7 = "1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n7\n1002\n}\n";
// The block of a dimension whose TextPos is still TC, its default. It is written even for an
// untouched dimension, unlike the member tags, which need a non-zero first tag.
const std::string kStyleTC = "1001\nWQDIMSTY\n1000\nDSTYLE\n1002\n{\n1000\nTC\n1002\n}\n";

// ---- Records, default and filled ------------------------------------------------------------

std::unique_ptr<ACAD_ENTITY> FilledLine()
{
    // The values show rounding and optional groups: 1.004 becomes 1.00 in R12 but 1.004000 in
    // AC1015, and line type and colour appear as groups 6 and 62, which a default line leaves out.
    auto* e = new ACAD_LINE;
    strcpy(e->m_Layer, "WALL");
    strcpy(e->m_LType, "DASHED");
    e->m_Color = 256;
    e->x1 = 1.004f, e->y1 = 2.5f, e->z1 = 0;
    e->x2 = 3, e->y2 = -4.25f, e->z2 = 1;
    e->LTScale = 2;
    e->SetXData1(5);
    // SetXData1 fills only the first tag, so the third is set directly to leave a zero between two
    // values.
    e->m_XData.tag[2] = 9;
    return std::unique_ptr<ACAD_ENTITY>(e);
}

std::unique_ptr<ACAD_ENTITY> FilledPoint()
{
    auto* e = new ACAD_POINT;
    strcpy(e->m_Layer, "PT");
    e->x = -1.5f, e->y = 2.25f, e->z = 3;
    e->SetXData1(7);
    return std::unique_ptr<ACAD_ENTITY>(e);
}

// Serves both ACAD_SOLID and ACAD_3DFACE, which share these member names. The twelve coordinates
// are all different, so a swapped corner or axis shows up in the text.
template <class T>
std::unique_ptr<ACAD_ENTITY> FilledFace()
{
    auto* e = new T;
    strcpy(e->m_Layer, "F");
    e->m_Color = 1;
    e->x1 = 1, e->y1 = 2, e->z1 = 3;
    e->x2 = 4, e->y2 = 5, e->z2 = 6;
    e->x3 = 7, e->y3 = 8, e->z3 = 9;
    e->x4 = 10, e->y4 = 11, e->z4 = 12;
    return std::unique_ptr<ACAD_ENTITY>(e);
}

std::unique_ptr<ACAD_ENTITY> FilledText()
{
    auto* e = new ACAD_TEXT;
    strcpy(e->m_Layer, "TXT");
    e->m_Color = 3;
    e->x = 10, e->y = 20;
    e->Height = 2.5f;
    // 0x84 is 132, so this byte is written as %%132. The space after it matters: followed by B,
    // the byte would count as the first half of a double-byte character and be written unescaped.
    strcpy(e->Text, "A\x84 B"); // a lone symbol byte
    strcpy(e->Style, "HZ");
    e->Angle = 90;
    e->Width = 0.8f;
    e->HJust = 1;
    e->VJust = 2;
    e->x2 = 12, e->y2 = 20;
    return std::unique_ptr<ACAD_ENTITY>(e);
}

std::unique_ptr<ACAD_ENTITY> FilledCircle()
{
    auto* e = new ACAD_CIRCLE;
    strcpy(e->m_Layer, "C");
    // The default is BYLAYER in capitals, which is not written. The lower-case spelling does come
    // out as group 6, so the writer's comparison with the default is case-sensitive.
    strcpy(e->m_LType, "bylayer");
    e->x = 1, e->y = 2, e->z = 0;
    e->R = 2.5f;
    e->LTScale = 0.5f;
    return std::unique_ptr<ACAD_ENTITY>(e);
}

std::unique_ptr<ACAD_ENTITY> FilledArc()
{
    auto* e = new ACAD_ARC;
    strcpy(e->m_Layer, "A");
    // Colour 0 is a real value and is written as group 62; a default record has no such group, so
    // 0 must not be used to mean unset.
    e->m_Color = 0;
    e->x = 1, e->y = 2;
    e->R = 3;
    e->StartAngle = 45, e->EndAngle = 270;
    e->LTScale = 4;
    return std::unique_ptr<ACAD_ENTITY>(e);
}

// Leaves layer, flag and handle as the constructor sets them, which is why the expected vertices
// lie on layer 0 even when their polyline does not.
ACAD_POLYLINE::ACAD_VERTEX Vertex(float x, float y, float z, float w0, float w1, float bulge)
{
    ACAD_POLYLINE::ACAD_VERTEX v;
    v.x = x, v.y = y, v.z = z;
    v.StartWidth = w0, v.EndWidth = w1, v.Bulge = bulge;
    return v;
}

std::unique_ptr<ACAD_ENTITY> FilledPolyline()
{
    auto* e = new ACAD_POLYLINE;
    strcpy(e->m_Layer, "PL");
    // Flag 9 is written whole in R12, but the AC1015 form keeps only the lowest bit: 9 is 8 + 1,
    // and the expected group 70 there is 1.
    e->Flag = 9;
    // The argument is a temporary that is gone after this statement, so the polyline has to hold a
    // vertex of its own.
    e->AddVertex(Vertex(0, 0, 0, 0.5f, 0.5f, 0));
    e->AddVertex(Vertex(10, 5, 0, 0, 0, 0.414214f));
    e->SetXData1(7);
    return std::unique_ptr<ACAD_ENTITY>(e);
}

std::unique_ptr<ACAD_ENTITY> FilledDimension()
{
    auto* e = new ACAD_DIMENSION;
    strcpy(e->m_Layer, "DIM");
    strcpy(e->BlockName, "*D3");
    e->x10 = 10, e->y10 = 5;
    e->x11 = 5, e->y11 = 6;
    e->Type = 1;
    strcpy(e->Text, "<>");
    e->x14 = 10;
    // Appears as group 40 in the R12 text only, in place of the default 100. The AC1015 text has
    // no such group, so this value is lost when a dimension goes through that form.
    e->LeaderLen = 5;
    strcpy(e->TextPos, "BR");
    return std::unique_ptr<ACAD_ENTITY>(e);
}

// Gives each record type a plain function with one common signature, which is what RecordCase
// stores. The record is later deleted through the base pointer, so ACAD_ENTITY needs a virtual
// destructor.
template <class T>
std::unique_ptr<ACAD_ENTITY> Default()
{
    return std::unique_ptr<ACAD_ENTITY>(new T);
}

// Holds functions instead of records because each test, and each form within the read-back test,
// starts from a new object. Here make builds the record to write and fresh an untouched one of the
// same type to read into.
struct RecordCase {
    const char* name;
    std::unique_ptr<ACAD_ENTITY> (*make)();
    std::unique_ptr<ACAD_ENTITY> (*fresh)();
    std::string r12;
    std::string ac1015;
};

std::vector<RecordCase> RecordCases()
{
    // The R12 text includes the layer, while the six-decimal texts below hold coordinates only: in
    // AC1015 a subclass marker stands between layer and coordinates, and it differs between the
    // two face types.
    const std::string faceR12Default = "  8\n0\n" + Same({" 10", " 20", " 30", " 11", " 21", " 31",
                                                          " 12", " 22", " 32", " 13", " 23", " 33"},
                                                         "0.00");
    const std::string face6Default =
        Same({" 10", " 20", " 30", " 11", " 21", " 31", " 12", " 22", " 32", " 13", " 23", " 33"},
             "0.000000");
    const std::string faceR12Filled =
        "  8\nF\n 62\n1\n 10\n1.00\n 20\n2.00\n 30\n3.00\n 11\n4.00\n 21\n5.00\n 31\n6.00\n"
        " 12\n7.00\n 22\n8.00\n 32\n9.00\n 13\n10.00\n 23\n11.00\n 33\n12.00\n";
    const std::string face6Filled =
        " 10\n1.000000\n 20\n2.000000\n 30\n3.000000\n 11\n4.000000\n 21\n5.000000\n 31\n6.000000\n"
        " 12\n7.000000\n 22\n8.000000\n 32\n9.000000\n 13\n10.000000\n 23\n11.000000\n "
        "33\n12.000000\n";
    const std::string dimPts2 =
        Same({" 10", " 20", " 30", " 11", " 21", " 31", " 12", " 22", " 32"}, "0.00");
    const std::string dimPts6 =
        Same({" 10", " 20", " 30", " 11", " 21", " 31", " 12", " 22", " 32"}, "0.000000");
    // Groups 15 and 16 occur only in the R12 dimension. The AC1015 form stops at 13, 14 and the
    // angle in group 50.
    const std::string dimRest2 =
        Same({" 13", " 23", " 33", " 14", " 24", " 34", " 15", " 25", " 35", " 16", " 26", " 36"},
             "0.00");

    std::vector<RecordCase> v;
    v.push_back({"point", Default<ACAD_POINT>, Default<ACAD_POINT>,
                 "  0\nPOINT\n  8\n0\n" + kZero3_2,
                 "  0\nPOINT\n" + kHead2000 + "  8\n0\n100\nAcDbPoint\n" + kZero3_6});
    v.push_back({"filled point", FilledPoint, Default<ACAD_POINT>,
                 "  0\nPOINT\n  8\nPT\n 10\n-1.50\n 20\n2.25\n 30\n3.00\n" + kTags7,
                 "  0\nPOINT\n" + kHead2000 +
                     "  8\nPT\n100\nAcDbPoint\n 10\n-1.500000\n 20\n2.250000\n 30\n3.000000\n" +
                     kTags7});
    v.push_back(
        {"line", Default<ACAD_LINE>, Default<ACAD_LINE>,
         "  0\nLINE\n  8\n0\n" + kZero3_2 + Same({" 11", " 21", " 31"}, "0.00") + " 48\n1.00\n",
         "  0\nLINE\n" + kHead2000 + "  8\n0\n100\nAcDbLine\n" + kZero3_6 +
             Same({" 11", " 21", " 31"}, "0.000000") + " 48\n1.000000\n"});
    // Group 62 is written with 256 because the filled line sets it; leaving the colour alone
    // leaves the group out. The tag block closes the record in both forms.
    v.push_back(
        {"filled line", FilledLine, Default<ACAD_LINE>,
         "  0\nLINE\n  8\nWALL\n  6\nDASHED\n 62\n256\n 10\n1.00\n 20\n2.50\n 30\n0.00\n"
         " 11\n3.00\n 21\n-4.25\n 31\n1.00\n 48\n2.00\n" +
             kTags5_0_9,
         "  0\nLINE\n" + kHead2000 +
             "  8\nWALL\n  6\nDASHED\n 62\n256\n100\nAcDbLine\n 10\n1.004000\n 20\n2.500000\n"
             " 30\n0.000000\n 11\n3.000000\n 21\n-4.250000\n 31\n1.000000\n 48\n2.000000\n" +
             kTags5_0_9});
    v.push_back({"solid", Default<ACAD_SOLID>, Default<ACAD_SOLID>, "  0\nSOLID\n" + faceR12Default,
                 "  0\nSOLID\n" + kHead2000 + "  8\n0\n100\nAcDbTrace\n" + face6Default});
    v.push_back({"filled solid", FilledFace<ACAD_SOLID>, Default<ACAD_SOLID>,
                 "  0\nSOLID\n" + faceR12Filled,
                 "  0\nSOLID\n" + kHead2000 + "  8\nF\n 62\n1\n100\nAcDbTrace\n" + face6Filled});
    v.push_back({"3dface", Default<ACAD_3DFACE>, Default<ACAD_3DFACE>,
                 "  0\n3DFACE\n" + faceR12Default,
                 "  0\n3DFACE\n" + kHead2000 + "  8\n0\n100\nAcDbFace\n" + face6Default});
    v.push_back({"filled 3dface", FilledFace<ACAD_3DFACE>, Default<ACAD_3DFACE>,
                 "  0\n3DFACE\n" + faceR12Filled,
                 "  0\n3DFACE\n" + kHead2000 + "  8\nF\n 62\n1\n100\nAcDbFace\n" + face6Filled});
    // R12 writes the alignment point and group 72 even when both justifications are 0, whereas
    // AC1015 leaves them out. The empty text still takes a line of its own after group 1, which
    // keeps code and value lines in step.
    v.push_back(
        {"text", Default<ACAD_TEXT>, Default<ACAD_TEXT>,
         "  0\nTEXT\n  8\n0\n" + kZero3_2 + " 40\n0.20\n" + Same({" 11", " 21", " 31"}, "0.00") +
             " 41\n0.75\n 72\n0\n  1\n\n  7\nSTANDARD\n 50\n0.00\n",
         "  0\nTEXT\n" + kHead2000 + "  8\n0\n100\nAcDbText\n" + kZero3_6 +
             " 40\n0.200000\n 41\n0.750000\n  1\n\n  7\nSTANDARD\n 50\n0.000000\n100\nAcDbText\n"});
    // AC1015 splits the justification: group 72 and the alignment point come before the second
    // AcDbText marker and group 73 after it. R12 writes 72 and 73 together ahead of the text.
    v.push_back(
        {"filled text", FilledText, Default<ACAD_TEXT>,
         "  0\nTEXT\n  8\nTXT\n 62\n3\n 10\n10.00\n 20\n20.00\n 30\n0.00\n 40\n2.50\n"
         " 11\n12.00\n 21\n20.00\n 31\n0.00\n 41\n0.80\n 72\n1\n 73\n2\n  1\nA%%132 B\n"
         "  7\nHZ\n 50\n90.00\n",
         "  0\nTEXT\n" + kHead2000 +
             "  8\nTXT\n 62\n3\n100\nAcDbText\n 10\n10.000000\n 20\n20.000000\n 30\n0.000000\n"
             " 40\n2.500000\n 41\n0.800000\n  1\nA%%132 B\n  7\nHZ\n 50\n90.000000\n 72\n1\n"
             " 11\n12.000000\n 21\n20.000000\n 31\n0.000000\n100\nAcDbText\n 73\n2\n"});
    v.push_back({"circle", Default<ACAD_CIRCLE>, Default<ACAD_CIRCLE>,
                 "  0\nCIRCLE\n  8\n0\n" + kZero3_6 + " 40\n1.000000\n 48\n1.000000\n",
                 "  0\nCIRCLE\n" + kHead2000 + "  8\n0\n100\nAcDbCircle\n" + kZero3_6 +
                     " 40\n1.000000\n 48\n1.000000\n"});
    v.push_back({"filled circle", FilledCircle, Default<ACAD_CIRCLE>,
                 "  0\nCIRCLE\n  8\nC\n  6\nbylayer\n 10\n1.000000\n 20\n2.000000\n 30\n0.000000\n"
                 " 40\n2.500000\n 48\n0.500000\n",
                 "  0\nCIRCLE\n" + kHead2000 +
                     "  8\nC\n  6\nbylayer\n100\nAcDbCircle\n 10\n1.000000\n 20\n2.000000\n"
                     " 30\n0.000000\n 40\n2.500000\n 48\n0.500000\n"});
    v.push_back(
        {"arc", Default<ACAD_ARC>, Default<ACAD_ARC>,
         "  0\nARC\n  8\n0\n" + kZero3_6 +
             " 40\n1.000000\n 50\n0.000000\n 51\n90.000000\n"
             " 48\n1.000000\n",
         "  0\nARC\n" + kHead2000 + "  8\n0\n100\nAcDbCircle\n" + kZero3_6 +
             " 40\n1.000000\n100\nAcDbArc\n 50\n0.000000\n 51\n90.000000\n 48\n1.000000\n"});
    v.push_back(
        {"filled arc", FilledArc, Default<ACAD_ARC>,
         "  0\nARC\n  8\nA\n 62\n0\n 10\n1.000000\n 20\n2.000000\n 30\n0.000000\n"
         " 40\n3.000000\n 50\n45.000000\n 51\n270.000000\n 48\n4.000000\n",
         "  0\nARC\n" + kHead2000 +
             "  8\nA\n 62\n0\n100\nAcDbCircle\n 10\n1.000000\n 20\n2.000000\n 30\n0.000000\n"
             " 40\n3.000000\n100\nAcDbArc\n 50\n45.000000\n 51\n270.000000\n 48\n4.000000\n"});
    // One class writes two record types: POLYLINE with separate vertex records up to SEQEND in
    // R12, and a single LWPOLYLINE in AC1015. With no vertices, the latter has a count of 0 and no
    // elevation in group 38.
    v.push_back({"polyline", Default<ACAD_POLYLINE>, Default<ACAD_POLYLINE>,
                 "  0\nPOLYLINE\n  8\n0\n 48\n1.00\n 66\n  1\n" + kZero3_2 +
                     " 40\n0.00\n 41\n0.00\n 70\n0\n  0\nSEQEND\n",
                 "  0\nLWPOLYLINE\n" + kHead2000 +
                     "  8\n0\n 48\n1.000000\n100\nAcDbPolyline\n"
                     " 90\n0\n 70\n0\n"});
    // The tag block follows the R12 header, before the first VERTEX, but comes last in AC1015,
    // after the vertex list. The R12 header keeps widths of 0.00 although the first vertex has
    // 0.5, so header widths are not derived from the vertices.
    v.push_back(
        {"filled polyline", FilledPolyline, Default<ACAD_POLYLINE>,
         "  0\nPOLYLINE\n  8\nPL\n 48\n1.00\n 66\n  1\n" + kZero3_2 +
             " 40\n0.00\n 41\n0.00\n 70\n9\n" + kTags7 + "  0\nVERTEX\n  8\n0\n" + kZero3_6 +
             " 70\n0\n 40\n0.500000\n 41\n0.500000\n 42\n0.000000\n"
             "  0\nVERTEX\n  8\n0\n 10\n10.000000\n 20\n5.000000\n 30\n0.000000\n"
             " 70\n0\n 40\n0.000000\n 41\n0.000000\n 42\n0.414214\n  0\nSEQEND\n",
         "  0\nLWPOLYLINE\n" + kHead2000 +
             "  8\nPL\n 48\n1.000000\n100\nAcDbPolyline\n"
             " 90\n2\n 70\n1\n 38\n0.000000\n"
             " 10\n0.000000\n 20\n0.000000\n 40\n0.500000\n 41\n0.500000\n 42\n0.000000\n"
             " 10\n10.000000\n 20\n5.000000\n 40\n0.000000\n 41\n0.000000\n 42\n0.414214\n" +
             kTags7});
    v.push_back({"dimension", Default<ACAD_DIMENSION>, Default<ACAD_DIMENSION>,
                 "  0\nDIMENSION\n  8\n0\n  2\n\n  3\nSTANDARD\n" + dimPts2 + " 70\n0\n  1\n\n" +
                     dimRest2 + " 40\n100.00\n 50\n0.00\n" + kStyleTC,
                 "  0\nDIMENSION\n" + kHead2000 +
                     "  8\n0\n100\nAcDbDimension\n  2\n\n  3\nSTANDARD\n" + dimPts6 +
                     " 70\n0\n  1\n\n100\nAcDbAlignedDimension\n" +
                     Same({" 13", " 23", " 33", " 14", " 24", " 34", " 50"}, "0.000000") +
                     "100\nAcDbRotatedDimension\n" + kStyleTC});
    v.push_back(
        {"filled dimension", FilledDimension, Default<ACAD_DIMENSION>,
         "  0\nDIMENSION\n  8\nDIM\n  2\n*D3\n  3\nSTANDARD\n 10\n10.00\n 20\n5.00\n 30\n0.00\n"
         " 11\n5.00\n 21\n6.00\n 31\n0.00\n" +
             Same({" 12", " 22", " 32"}, "0.00") + " 70\n1\n  1\n<>\n" +
             Same({" 13", " 23", " 33"}, "0.00") + " 14\n10.00\n 24\n0.00\n 34\n0.00\n" +
             Same({" 15", " 25", " 35", " 16", " 26", " 36"}, "0.00") +
             " 40\n5.00\n 50\n0.00\n1001\nWQDIMSTY\n1000\nDSTYLE\n1002\n{\n1000\nBR\n1002\n}\n",
         "  0\nDIMENSION\n" + kHead2000 +
             "  8\nDIM\n100\nAcDbDimension\n  2\n*D3\n  3\nSTANDARD\n"
             " 10\n10.000000\n 20\n5.000000\n 30\n0.000000\n 11\n5.000000\n 21\n6.000000\n"
             " 31\n0.000000\n" +
             Same({" 12", " 22", " 32"}, "0.000000") +
             " 70\n1\n  1\n<>\n100\nAcDbAlignedDimension\n" +
             Same({" 13", " 23", " 33"}, "0.000000") +
             " 14\n10.000000\n 24\n0.000000\n 34\n0.000000\n"
             "1001\nWQDIMSTY\n1000\nDSTYLE\n1002\n{\n1000\nBR\n1002\n}\n"});
    return v;
}

TEST(EntityRecords, ExactTextsOfDefaultAndFilledRecords)
{
    for (const RecordCase& c : RecordCases()) {
        // The same record is written twice, so this also shows that writing the R12 form does not
        // disturb the AC1015 form that follows.
        auto e = c.make();
        EXPECT_EQ(R12(*e), c.r12) << c.name;
        EXPECT_EQ(AC1015(*e), c.ac1015) << c.name;
    }
}

// What a writer wrote reads back into a fresh record that writes the same text again.
TEST(EntityRecords, ReadBackWhatWasWritten)
{
    for (const RecordCase& c : RecordCases()) {
        for (int form = 0; form < 2; ++form) {
            auto e = c.make();
            const std::string text = form == 0 ? R12(*e) : AC1015(*e);
            // The extra pair stands for whatever follows in a drawing. The reader has to stop in
            // front of it, since the next reader needs that group 0 to recognise its own record.
            TextStream in(text + "  0\nENDSEC\n");
            auto back = c.fresh();
            ASSERT_EQ(back->Read(in.fp()), 1) << c.name << " form " << form;
            EXPECT_EQ(in.Rest(), "  0\nENDSEC\n") << c.name << " form " << form;
            // Texts are compared instead of fields because a form may lose precision or whole
            // values. A line's 1.004 returns from R12 as 1.00, which still writes the same text.
            EXPECT_EQ(form == 0 ? R12(*back) : AC1015(*back), text) << c.name << " form " << form;
            EXPECT_EQ(back->GetType(), e->GetType());
        }
    }
}

// A reader accepts a record only if the first pair is group 0 with its exact name: another code, a
// trailing space, lower case or another type's name is refused. Just that pair is consumed, so the
// stream stands at the third line afterwards.
TEST(EntityRecords, WrongFirstPairAnswersZeroAfterTwoLines)
{
    const struct {
        std::unique_ptr<ACAD_ENTITY> (*fresh)();
        const char* text;
    } cases[] = {
        {Default<ACAD_LINE>, "  0\nPOINT\n  8\nA\n"},
        {Default<ACAD_POINT>, " 2\nPOINT\n  8\nA\n"},
        {Default<ACAD_TEXT>, "  0\nTEXT \n  8\nA\n"},
        {Default<ACAD_POLYLINE>, "  0\nVERTEX\n  8\nA\n"},
        {Default<ACAD_DIMENSION>, "  0\ndimension\n  8\nA\n"},
    };
    for (const auto& c : cases) {
        TextStream in(c.text);
        auto e = c.fresh();
        EXPECT_EQ(e->Read(in.fp()), 0) << c.text;
        EXPECT_EQ(in.Rest(), "  8\nA\n") << c.text;
    }
}

TEST(EntityRecords, MissingGroupsKeepTheResetValues)
{
    // Four records in a row from one stream, so each Read also depends on the previous one
    // stopping at the next group 0. The line gives group 48 before its layer, as order within a
    // record is free, and the last record is ended by the end of the text.
    TextStream in("  0\nLINE\n 48\n3\n  8\nL\n 10\n1\n  0\nARC\n  8\nA\n  0\nCIRCLE\n 40\n0\n"
                  "  0\nSOLID\n 10\n1\n 11\n2\n 12\n3\n");
    ACAD_LINE line;
    ASSERT_EQ(line.Read(in.fp()), 1);
    EXPECT_STREQ(line.m_Layer, "L");
    EXPECT_FLOAT_EQ(line.x1, 1);
    EXPECT_FLOAT_EQ(line.LTScale, 3);
    // A coordinate the record leaves out is 0 (a two-dimensional line has no 31).
    EXPECT_FLOAT_EQ(line.x2, 0.0f);
    EXPECT_FLOAT_EQ(line.z2, 0.0f);
    ACAD_ARC arc;
    ASSERT_EQ(arc.Read(in.fp()), 1);
    EXPECT_FLOAT_EQ(arc.StartAngle, 0);
    EXPECT_FLOAT_EQ(arc.EndAngle, 90);
    EXPECT_FLOAT_EQ(arc.R, 1);
    ACAD_CIRCLE circle;
    ASSERT_EQ(circle.Read(in.fp()), 1);
    // An explicit 0 replaces the default radius of 1; only a missing group keeps the default, as
    // in the arc above.
    EXPECT_FLOAT_EQ(circle.R, 0);
    EXPECT_STREQ(circle.m_LType, "BYLAYER");
    ACAD_SOLID solid;
    ASSERT_EQ(solid.Read(in.fp()), 1);
    // The last digit of the group picks the corner, counted from 0, so group 12 fills x3. The
    // missing fourth corner stays at 0 and is not taken from the third.
    EXPECT_FLOAT_EQ(solid.x3, 3);
    EXPECT_FLOAT_EQ(solid.x4, 0);
}

TEST(EntityRecords, LineExtremePoints)
{
    // The ends are (0, 5, 2) and (3, 1, 2). Each axis is compared separately, so the maximum (3,
    // 5, 2) and the minimum (0, 1, 2) are corners of the bounding box and not ends of the line.
    ACAD_LINE line;
    line.x1 = 0, line.y1 = 5, line.z1 = 2;
    line.x2 = 3, line.y2 = 1, line.z2 = 2;
    const CFPoint hi = line.Get_Max_Point(), lo = line.Get_Min_Point();
    EXPECT_EQ(hi.x, 3);
    EXPECT_EQ(hi.y, 5);
    EXPECT_EQ(hi.z, 2);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(lo.y, 1);
    EXPECT_EQ(lo.z, 2);
    ACAD_POINT pt;
    pt.x = 4, pt.y = -2, pt.z = 1;
    EXPECT_EQ(pt.Get_Max_Point().y, -2);
    EXPECT_EQ(pt.Get_Min_Point().x, 4);
}

TEST(EntityRecords, BaseBehaviourAndHandles)
{
    ACAD_ENTITY base;
    // The plain base class answers with neutral results: an empty rectangle, a zero point, no hit.
    // Its Transfer must also cope with three null pointers.
    EXPECT_EQ(base.GetType(), 11);
    const CFRect r = base.GetFRect();
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y2, 0);
    EXPECT_EQ(base.Get_Max_Point().x, 0);
    EXPECT_EQ(base.Transfer(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(base.HitTest(CFRect(0, 0, 1, 1), 0, 0, 0), 0);

    ACAD_LINE line;
    bool changed = false;
    uint32_t last = line.m_Handle;
    // Every Ini draws a handle from 5000 to 37767. Two draws in a row may agree, so the test asks
    // only for one change within twenty.
    for (int i = 0; i < 20; ++i) {
        line.Ini();
        EXPECT_GE(line.m_Handle, 5000u);
        EXPECT_LE(line.m_Handle, 5000u + 32767u);
        changed = changed || line.m_Handle != last;
        last = line.m_Handle;
    }
    EXPECT_TRUE(changed);
    line.SetXData1(3);
    // Any non-null address will do, as the pointer is only compared and never followed. Copying
    // keeps it, while Ini clears it along with the tags.
    line.m_pDXF = reinterpret_cast<DXF*>(&line);
    ACAD_LINE copy(line);
    EXPECT_EQ(copy.m_Handle, line.m_Handle);
    EXPECT_EQ(copy.GetGJIndex(), 3);
    EXPECT_EQ(copy.m_pDXF, line.m_pDXF);
    line.Ini();
    EXPECT_EQ(line.m_pDXF, nullptr);
    EXPECT_EQ(line.GetGJIndex(), 0);
}

TEST(EntityRecords, PolylineCopiesOwnTheirVertices)
{
    ACAD_POLYLINE* src = new ACAD_POLYLINE;
    src->AddVertex(Vertex(1, 2, 0, 0, 0, 0));
    src->AddVertex(Vertex(3, 4, 0, 0, 0, 0.5f));
    src->m_pDXF = reinterpret_cast<DXF*>(src);
    src->SetXData1(9);
    src->x2 = 7;

    ACAD_POLYLINE a, b;
    // The two ways of copying differ in one field: assignment leaves m_pDXF null, whereas Copy
    // takes over the source's pointer. Tags, header points and vertices are copied either way.
    a = *src;
    b.Copy(src);
    EXPECT_EQ(a.m_pDXF, nullptr);
    EXPECT_EQ(b.m_pDXF, src->m_pDXF);
    EXPECT_NE(a.m_Handle, 0u);
    EXPECT_EQ(a.GetGJIndex(), 9);
    EXPECT_FLOAT_EQ(a.x2, 7);
    // Saved now because the source is deleted next. Deleting it before the checks is the point of
    // the test: copies that shared its vertices would be left with dangling pointers.
    const uint32_t vh = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(src->m_Vertex.GetTail())->m_Handle;
    delete src;
    for (ACAD_POLYLINE* p : {&a, &b}) {
        ASSERT_EQ(p->GetVertexCount(), 2);
        auto* v = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(p->m_Vertex.GetTail());
        EXPECT_FLOAT_EQ(v->x, 3);
        EXPECT_FLOAT_EQ(v->Bulge, 0.5f);
        EXPECT_EQ(v->m_Handle, vh);
    }
}

TEST(EntityRecords, PolylineHeaderAndVertexRules)
{
    // 48 and 62 are taken however they are padded, 40 only in its own form; the second and third
    // header points are the first and second points; vertices without 40/41 take the header's.
    TextStream in("  0\nPOLYLINE\n  8\nP\n48\n2.5\n62 \n4\n40\n9\n 40\n0.25\n 41\n0.75\n"
                  " 10\n0\n 20\n0\n 30\n0\n 10\n1\n 20\n2\n 30\n3\n 10\n4\n 20\n5\n 30\n6\n 70\n1\n"
                  "  0\nVERTEX\n  8\nP\n 10\n1\n 20\n1\n 70\n1.9\n"
                  "  0\nVERTEX\n  8\nP\n 10\n2\n 20\n2\n 40\n3\n 41\n4\n"
                  "  0\nSEQEND\n  8\nP\n");
    ACAD_POLYLINE pl;
    ASSERT_EQ(pl.Read(in.fp()), 1);
    EXPECT_FLOAT_EQ(pl.LTScale, 2.5f);
    EXPECT_EQ(pl.m_Color, 4);
    // The unpadded 40 with value 9 was passed over, so the width comes from the padded group.
    EXPECT_FLOAT_EQ(pl.StartWidth, 0.25f);
    EXPECT_FLOAT_EQ(pl.x1, 1);
    EXPECT_FLOAT_EQ(pl.z1, 3);
    EXPECT_FLOAT_EQ(pl.x2, 4);
    EXPECT_FLOAT_EQ(pl.z2, 6);
    EXPECT_EQ(pl.Flag, 1);
    ASSERT_EQ(pl.GetVertexCount(), 2);
    auto* v1 = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(pl.m_Vertex.GetHead());
    auto* v2 = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(pl.m_Vertex.GetTail());
    // The file says 1.9, so the flag is read as a number and its fraction is cut off.
    EXPECT_EQ(v1->Flag, 1);
    EXPECT_FLOAT_EQ(v1->StartWidth, 0.25f);
    EXPECT_FLOAT_EQ(v1->EndWidth, 0.75f);
    EXPECT_FLOAT_EQ(v2->StartWidth, 3);
    EXPECT_FLOAT_EQ(v2->EndWidth, 4);
    // Reading ends right after the SEQEND pair. The groups belonging to SEQEND, such as its layer
    // here, remain in the stream for the caller to skip.
    EXPECT_EQ(in.Rest(), "  8\nP\n");
}

// ---- Member tags ----------------------------------------------------------------------------

TEST(MemberTags, WrittenByTheirRulesAndReadBackByPosition)
{
    const struct {
        // A zero first tag suppresses the whole block, so 7 and 9 behind it are lost and read back
        // as 0. Otherwise trailing zeros are dropped and inner ones kept. Values are written as
        // signed 32-bit decimals, so 0xFFFFFFFF becomes -1 and still returns with the same bits.
        uint32_t tags[3];
        const char* ext;
        uint32_t back[3];
    } cases[] = {
        {{0, 7, 9}, "", {0, 0, 0}},
        {{5, 0, 0}, "1071\n5\n", {5, 0, 0}},
        {{5, 3, 0}, "1071\n5\n1071\n3\n", {5, 3, 0}},
        {{5, 0, 9}, "1071\n5\n1071\n0\n1071\n9\n", {5, 0, 9}},
        {{0xFFFFFFFFu, 0x80000000u, 0xC92134A5u},
         "1071\n-1\n1071\n-2147483648\n1071\n-920570715\n",
         {0xFFFFFFFFu, 0x80000000u, 0xC92134A5u}},
    };
    for (const auto& c : cases) {
        ACAD_POINT pt;
        for (int i = 0; i < 3; ++i) pt.m_XData.tag[i] = c.tags[i];
        const std::string text = R12(pt);
        const std::string head = "  0\nPOINT\n  8\n0\n" + kZero3_2;
        const std::string ext =
            *c.ext ? "1001\nDEZUDO\n1000\nWQEX\n1002\n{\n" + std::string(c.ext) + "1002\n}\n" : "";
        EXPECT_EQ(text, head + ext) << c.ext;
        TextStream in(text);
        ACAD_POINT back;
        // A leftover value that Read must clear. In the first case the text has no tag block at
        // all, and the tag is still expected to be 0.
        back.SetXData1(77);
        ASSERT_EQ(back.Read(in.fp()), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back.m_XData.tag[i], c.back[i]) << c.ext << " tag " << i;
    }
}

TEST(MemberTags, PackingOfTheFields)
{
    ACAD_LINE e;
    // The three fields are shifted by 26, 19 and 9 bits: 3 gives 201326592, 5 gives 2621440 and 7
    // gives 3584, together 203951616.
    e.SetXData2(3, 5, 7);
    EXPECT_EQ(e.m_XData.tag[1], 203951616u);
    EXPECT_EQ(e.GetGJType(), 3);
    EXPECT_EQ(e.GetXTType(), 5);
    EXPECT_EQ(e.GetXTIndex(), 7);
    // Each value is one above its field's maximum and is masked to 0, so an oversized value cannot
    // spill into its neighbour. The largest values, 63, 127 and 1023, fill all bits but the lowest
    // nine.
    e.SetXData2(64, 128, 1024);
    EXPECT_EQ(e.m_XData.tag[1], 0u);
    e.SetXData2(63, 127, 1023);
    EXPECT_EQ(e.m_XData.tag[1], 0xFFFFFE00u);

    // Here the shifts are 25, 21, 6 and 0. A first field of 64 or more sets bit 31, as 100 does,
    // so reading a field back must not extend the sign.
    e.SetXData3(100, 9, 1234, 37);
    EXPECT_EQ(e.m_XData.tag[2], 0xC92134A5u);
    EXPECT_EQ(e.GetTSType1(), 100);
    EXPECT_EQ(e.GetTSType2(), 9);
    EXPECT_EQ(e.GetTSIndex(), 1234);
    EXPECT_EQ(e.GetTYIndex(), 37);

    // Bit 31 set: a negative decimal in the file, the same bits after reading.
    e.SetXData1(12);
    // The first tag was set to 12 just before because a zero there would keep the block from being
    // written. The closing brace in the search text pins the value to the last place.
    const std::string text = R12(e);
    EXPECT_NE(text.find("1071\n-920570715\n1002\n}\n"), std::string::npos);
    TextStream in(text);
    ACAD_LINE back;
    ASSERT_EQ(back.Read(in.fp()), 1);
    EXPECT_EQ(back.m_XData.tag[2], 0xC92134A5u);
    EXPECT_EQ(back.GetTSType1(), 100);
    EXPECT_EQ(back.GetTYIndex(), 37);
}

TEST(MemberTags, BlockReading)
{
    // Four values keep the first three; other extended data is ignored; the record goes on after
    // the block.
    TextStream in(
        "  0\nLINE\n1001\nOTHER\n1000\nX\n1071\n99\n"
        "1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n1\n1040\n2.5\n1071\n2\n1071\nabc\n1071\n4\n"
        "1002\n}\n  8\nAFTER\n");
    ACAD_LINE line;
    ASSERT_EQ(line.Read(in.fp()), 1);
    EXPECT_EQ(line.m_XData.tag[0], 1u);
    EXPECT_EQ(line.m_XData.tag[1], 2u);
    // This 0 comes from abc, which is not a number but still takes the third place; the 4 after it
    // is dropped. The 1040 pair takes no place, and the 99 belongs to another application's block.
    EXPECT_EQ(line.m_XData.tag[2], 0u);
    EXPECT_STREQ(line.m_Layer, "AFTER");
}

// ---- Text escapes ---------------------------------------------------------------------------

TEST(TextRecord, SymbolEscapes)
{
    // Reading turns every "%%nnn" of 130..143 into its byte; writing escapes only a byte that
    // stands alone, never one of a double-byte character (們 is 82 83, 宋 CB CE).
    const struct {
        // The codes need three digits within the range: %%129, %%144 and x%%13 stay as they are.
        // In %%1305 only the first three digits belong to the code and the 5 is ordinary text.
        const char* file;
        // Some literals are split in two because a hexadecimal escape takes in all hex digits
        // after it: \x84B would be one number, not the byte 84 followed by B.
        const char* memory;
        // Writing pairs bytes from the left. In 82 83 8F the first two form a character and 8F is
        // left alone, giving %%143. In 82 followed by 5 there is no pair, since 5 cannot be a
        // second byte, so 82 is escaped.
        const char* written;
    } cases[] = {
        {"A%%132 B", "A\x84 B", "A%%132 B"},
        {"A%%132B",
         "A\x84"
         "B",
         "A\x84"
         "B"}, // 84 42 is a double-byte character
        {"%%130%%143", "\x82\x8F", "\x82\x8F"},
        {"%%1305",
         "\x82"
         "5",
         "%%1305"},
        {"%%129 %%144", "%%129 %%144", "%%129 %%144"},
        {"%%d45%%c", "%%d45%%c", "%%d45%%c"},
        {"x%%13", "x%%13", "x%%13"},
        {"宋体%%131", "宋体\x83", "宋体%%131"},
        {"們", "們", "們"},
        {"\x82\x83\x8F", "\x82\x83\x8F", "\x82\x83%%143"},
    };
    for (const auto& c : cases) {
        TextStream in(std::string("  0\nTEXT\n  1\n") + c.file + "\n");
        ACAD_TEXT t;
        ASSERT_EQ(t.Read(in.fp()), 1);
        EXPECT_STREQ(t.Text, c.memory) << c.file;
        std::string out;
        ACAD_TEXT::EncodeSymbols(t.Text, out);
        EXPECT_EQ(out, c.written) << c.file;
    }
}

TEST(TextRecord, WidthFactorFlagAndJustificationGroups)
{
    ACAD_TEXT t;
    // An odd value to show that Read leaves this flag alone when group 41 is missing, although it
    // resets Width to 0.75. Once the group is present the flag becomes 1, even for a width of 0.
    t.WidthFlag = 5;
    TextStream a("  0\nTEXT\n  1\nX\n");
    ASSERT_EQ(t.Read(a.fp()), 1);
    EXPECT_EQ(t.WidthFlag, 5);
    EXPECT_FLOAT_EQ(t.Width, 0.75f);
    TextStream b("  0\nTEXT\n 41\n0\n");
    ASSERT_EQ(t.Read(b.fp()), 1);
    EXPECT_EQ(t.WidthFlag, 1);
    EXPECT_FLOAT_EQ(t.Width, 0);
    // A zero width factor is written in R12 form and left out of the AC1015 form.
    EXPECT_NE(R12(t).find(" 41\n0.00\n"), std::string::npos);
    EXPECT_EQ(AC1015(t).find(" 41\n"), std::string::npos);

    const struct {
        int h, v;
        // Group 73 depends on VJust being non-zero, so -1 counts too, and this holds in both
        // forms. In AC1015, group 72 needs a non-zero HJust, and the alignment point needs either
        // of the two.
        bool r12Has73, has72In2000, hasAlignIn2000;
    } cases[] = {
        {0, 0, false, false, false}, {0, 1, true, false, true},  {0, 3, true, false, true},
        {2, 0, false, true, true},   {0, -1, true, false, true},
    };
    for (const auto& c : cases) {
        ACAD_TEXT x;
        x.HJust = c.h;
        x.VJust = c.v;
        const std::string r12 = R12(x), ac = AC1015(x);
        EXPECT_NE(r12.find(" 72\n" + std::to_string(c.h) + "\n"), std::string::npos);
        EXPECT_EQ(r12.find(" 73\n") != std::string::npos, c.r12Has73) << c.h << "," << c.v;
        EXPECT_EQ(ac.find(" 73\n") != std::string::npos, c.r12Has73) << c.h << "," << c.v;
        EXPECT_EQ(ac.find(" 72\n") != std::string::npos, c.has72In2000) << c.h << "," << c.v;
        EXPECT_EQ(ac.find(" 11\n") != std::string::npos, c.hasAlignIn2000) << c.h << "," << c.v;
    }
}

// ---- Dimension ------------------------------------------------------------------------------

TEST(DimensionRecord, StyleBlock)
{
    const struct {
        // The block is placed between groups 2 and 70, so the name and the type also show that
        // reading carries on after it. When a block holds several position strings the last one
        // wins, here BR over TL.
        const char* block;
        const char* pos;
    } cases[] = {
        {"", "TC"},
        {"1001\nWQDIMSTY\n1000\nDSTYLE\n1002\n{\n1000\nTL\n1000\nBR\n1002\n}\n", "BR"},
        {"1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n40\n1040\n2.5\n1070\n41\n1002\n}\n", "TC"},
    };
    for (const auto& c : cases) {
        TextStream in(std::string("  0\nDIMENSION\n  2\n*D1\n") + c.block + " 70\n4\n");
        ACAD_DIMENSION d;
        ASSERT_EQ(d.Read(in.fp()), 1);
        EXPECT_STREQ(d.TextPos, c.pos);
        EXPECT_STREQ(d.BlockName, "*D1");
        EXPECT_EQ(d.Type, 4);
    }
}

TEST(TextRecord, BlankTextsAreEmpty)
{
    struct Row {
        const char* text;
        int empty;
    };
    // Only spaces count as blank. A tab, a letter after or before spaces, or a double-byte
    // character makes the text non-empty.
    const Row rows[] = {{"", 1},   {" ", 1},   {"   ", 1},       {" a", 0},
                        {"\t", 0}, {"a  ", 0}, {"  \xCB\xCE", 0}};
    ACAD_TEXT t;
    for (const Row& r : rows) {
        DxfCopyText(t.Text, r.text);
        EXPECT_EQ(t.IsEmpty(), r.empty) << '"' << r.text << '"';
    }
}

} // namespace
