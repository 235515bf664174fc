// Pattern-definition lines of a hatch: reading, writing, copying, the pattern-file look-up and
// the pattern accessors.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dxf/model/DxfFixedFormat.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/RecordCopy.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

using PatLine = ACAD_HATCH::HATCH_PATTERN_DATA;

namespace {

// Extended data (codes 1000 and up) never belongs to a pattern line.
bool IsExtendedData(const DxfLine& code)
{
    // An unpadded code of four characters or more can reach 1000, so "1001" passes while " 53"
    // fails on its length before atoi is called.
    return code.size() >= 4 && code.c_str()[0] >= '1' && code.c_str()[0] <= '9' &&
           atoi(code.c_str()) >= 1000;
}

double D(float v)
{
    return static_cast<double>(v);
}

// The first field of a pattern-file line: leading blanks and tabs skipped, up to a comma,
// blank, tab or the line end.
std::string FirstField(const char* line)
{
    while (*line == ' ' || *line == '\t') ++line;
    const char* end = line;
    while (*end && *end != ',' && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n')
        ++end;
    return std::string(line, end);
}

// The fields of a definition line: runs of blanks, tabs and commas separate them.
std::vector<std::string> Fields(const char* line)
{
    std::vector<std::string> out;
    const char* p = line;
    for (;;) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\r') ++p;
        // Separators are skipped before this test, so trailing blanks or commas add no empty
        // field: "0, 0,0, 0,5 " gives five fields.
        if (*p == '\0') break;
        const char* start = p;
        while (*p && *p != ' ' && *p != ',' && *p != '\t' && *p != '\r') ++p;
        out.emplace_back(start, p);
    }
    return out;
}

// Comment lines of a pattern file start with ';' (";;" among them).
bool IsComment(const std::string& field)
{
    return !field.empty() && field[0] == ';';
}

const float kPi = 3.1415927f;

} // namespace

// ---- Pattern line ---------------------------------------------------------------------------

PatLine::HATCH_PATTERN_DATA()
{
    Ini();
}

// Ini gives the members defined values and the assignment does the copying, so a new member
// belongs in Ini and operator=, not here.
PatLine::HATCH_PATTERN_DATA(const HATCH_PATTERN_DATA& src)
{
    Ini();
    *this = src;
}

PatLine::~HATCH_PATTERN_DATA() {}

PatLine& PatLine::operator=(const HATCH_PATTERN_DATA& src)
{
    if (this == &src) return *this;
    Angle = src.Angle;
    BaseX = src.BaseX, BaseY = src.BaseY;
    OffsetX = src.OffsetX, OffsetY = src.OffsetY;
    NumDashes = src.NumDashes;
    // CArray::Copy duplicates the elements, so the two lines share no dash storage and either may
    // be deleted first.
    Dashes.Copy(src.Dashes);
    return *this;
}

void PatLine::Ini()
{
    Angle = 0;
    BaseX = BaseY = 0;
    // A record without a 45 or 46 group keeps this offset of 10.
    OffsetX = OffsetY = 10;
    NumDashes = 0;
    Dashes.RemoveAll();
}

// Reads one pattern line and leaves the file at the pair that ended it. Since a line opens with
// its 53 group, a second 53 belongs to the next line and is pushed back, as are a 0, a 98 and
// extended data. The result is 1 even when nothing was read.
int PatLine::Read(FILE* fp)
{
    Ini();
    DxfLine c, v;
    long pos;
    bool haveAngle = false;
    while (DxfReadPair(fp, c, v, pos)) {
        if (c.Is("  0") || c.Is(" 98") || IsExtendedData(c) || (haveAngle && c.Is(" 53"))) {
            DxfBack(fp, pos);
            break;
        }
        if (c.Is(" 53")) {
            Angle = v.ToFloat();
            haveAngle = true;
        } else if (c.Is(" 43")) {
            BaseX = v.ToFloat();
        } else if (c.Is(" 44")) {
            BaseY = v.ToFloat();
        } else if (c.Is(" 45")) {
            OffsetX = v.ToFloat();
        } else if (c.Is(" 46")) {
            OffsetY = v.ToFloat();
        } else if (c.Is(" 79")) {
            // The dashes follow; the count is what they turn out to be.
            while (DxfReadPair(fp, c, v, pos)) {
                // The ending pair is pushed back here and met again by the outer loop, which then
                // decides whether it ends the line. Other groups after the 79 are passed over
                // unless they are 49.
                if (c.Is("  0") || c.Is(" 98") || c.Is(" 53") || IsExtendedData(c)) {
                    DxfBack(fp, pos);
                    break;
                }
                if (c.Is(" 49")) Dashes.Add(v.ToFloat());
            }
        }
    }
    // The count comes from the dashes read, not from the 79 value: a 79 of 4 followed by two 49
    // groups gives 2.
    NumDashes = static_cast<int>(Dashes.GetSize());
    return 1;
}

// Angle, offset and dashes keep six decimals in both forms; the base point has the form's.
int PatLine::WriteForm(FILE* fp, int decimals)
{
    v3d_internal::DxfOut out(fp);
    // The 53 group must go first, because Read takes a 53 as the start of a line once it has an
    // angle.
    out.Real(" 53", D(Angle), 6);
    out.Real(" 43", D(BaseX), decimals);
    out.Real(" 44", D(BaseY), decimals);
    out.Real(" 45", D(OffsetX), 6);
    out.Real(" 46", D(OffsetY), 6);
    // NumDashes is a public count that may differ from the array, as DxfAddPatLine stores the
    // caller's number unchecked. It is held to 0..GetSize(), so a count of 4 with two dashes
    // writes 2 and never reads past the array.
    INT_PTR n = NumDashes < 0 ? 0 : NumDashes;
    if (n > Dashes.GetSize()) n = Dashes.GetSize();
    out.Int(" 79", static_cast<int>(n));
    for (INT_PTR i = 0; i < n; ++i) out.Real(" 49", D(Dashes[i]), 6);
    return 1;
}

int PatLine::Write(FILE* fp)
{
    return WriteForm(fp, 2);
}

int PatLine::Write2000(FILE* fp)
{
    return WriteForm(fp, 6);
}

// ---- Pattern operations of the hatch --------------------------------------------------------

void ACAD_HATCH::DeletePatLines()
{
    // The list holds raw pointers that the hatch owns. GetNext moves pos on before the object is
    // deleted, and RemoveAll then drops the dangling pointers.
    POSITION pos = PatLines.GetHeadPosition();
    while (pos) delete static_cast<HATCH_PATTERN_DATA*>(PatLines.GetNext(pos));
    PatLines.RemoveAll();
    NumPatLines = 0;
}

// Only a memory shortage comes back as false and is reported here; a file that won't open or a
// name not found has already been reported by DxfReadPatternItem.
void ACAD_HATCH::setParttern(int type, const char* patFile, const char* name, float angle,
                             float scale, bool doubleFlag)
{
    if (!v3d_internal::DxfSetPattern(*this, type, patFile, name, angle, scale, doubleFlag))
        v3d_internal::ReportOutOfMemory("ACAD_HATCH::setParttern");
}

void ACAD_HATCH::setPartternItem(const char* patFile)
{
    if (!v3d_internal::DxfReadPatternItem(*this, patFile))
        v3d_internal::ReportOutOfMemory("ACAD_HATCH::setPartternItem");
}

void ACAD_HATCH::setPatLines(float angle, float baseX, float baseY, float offsetX, float offsetY,
                             int numDashes, CArray<float, float>& dashes)
{
    if (!v3d_internal::DxfAddPatLine(*this, angle, baseX, baseY, offsetX, offsetY, numDashes,
                                     dashes))
        v3d_internal::ReportOutOfMemory("ACAD_HATCH::setPatLines");
}

namespace v3d_internal {

// The name, angle and scale must be stored before the look-up, since DxfReadPatternItem takes them
// from the hatch and not from arguments. They stay changed even if the look-up fails.
bool DxfSetPattern(ACAD_HATCH& h, int type, const char* patFile, const char* name, float angle,
                   float scale, bool doubleFlag)
{
    DxfCopyText(h.PatternName, name ? name : "");
    h.PatternType = type;
    h.PatternAngle = angle;
    h.PatternScale = scale;
    h.PatternDouble = doubleFlag ? 1 : 0;
    return DxfReadPatternItem(h, patFile);
}

bool DxfAddPatLine(ACAD_HATCH& h, float angle, float baseX, float baseY, float offsetX,
                   float offsetY, int numDashes, CArray<float, float>& dashes)
{
    // The unique_ptr owns the line until the list has it, so an exception from copying the dashes
    // or from AddTail frees it. Release comes only after AddTail has succeeded.
    std::unique_ptr<PatLine> p(new (std::nothrow) PatLine);
    if (p == nullptr) return false;
    p->Angle = angle;
    p->BaseX = baseX, p->BaseY = baseY;
    p->OffsetX = offsetX, p->OffsetY = offsetY;
    p->NumDashes = numDashes;
    p->Dashes.Copy(dashes);
    h.PatLines.AddTail(p.get());
    p.release();
    // Taken from the list rather than incremented, so the count can't drift from the lines held.
    h.NumPatLines = static_cast<int>(h.PatLines.GetCount());
    return true;
}

// Finds the header "*name" in the pattern file and rebuilds the hatch's lines from the definitions
// under it, turned by PatternAngle and scaled by PatternScale. It returns false only for a
// shortage of memory; other failures are reported here and return true, with the old lines kept.
bool DxfReadPatternItem(ACAD_HATCH& h, const char* patFile)
{
    // Cleared so that an ENOMEM seen below comes from this open and not from an earlier call. With
    // a null patFile no open is tried and errno stays 0, which leads to the message.
    errno = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> file(patFile ? v3d_fopen(patFile, "rt") : nullptr,
                                               fclose);
    if (file == nullptr) {
        if (errno == ENOMEM) return false;
        tell_error1(301, "setPartternItem()函数打不开指定的填充文件：\n%s!\n ",
                    patFile ? patFile : "");
        return true;
    }
    FILE* fp = file.get();
    bool replaced = false; // the hatch's own lines are gone
    try {
        DxfLine line;
        bool found = false;
        while (!found && line.Read(fp)) {
            const std::string first = FirstField(line.c_str());
            if (IsComment(first) || first.empty() || first[0] != '*') continue;
            // The name is compared from the character after '*', with case: the header "*BRICK,
            // some text" gives the field "*BRICK" and matches only a PatternName of "BRICK".
            found = first.compare(1, std::string::npos, h.PatternName) == 0;
        }
        if (!found) {
            tell_error1(0, "在 %s 中找不到 %s!", patFile, h.PatternName);
            return true;
        }

        // The definition lines up to the next header replace the hatch's lines.
        h.DeletePatLines();
        replaced = true;
        const float a = h.PatternAngle;
        const float s = h.PatternScale;
        const float th = a / 180.0f * kPi;
        while (line.Read(fp)) {
            const std::string first = FirstField(line.c_str());
            if (IsComment(first)) continue;
            if (!first.empty() && first[0] == '*') break;
            const std::vector<std::string> f = Fields(line.c_str());
            // The five required fields are the angle, base x and y, and offset x and y; whatever
            // follows is dashes.
            if (f.size() < 5) continue; // a blank or short line defines nothing
            float v[5];
            for (int k = 0; k < 5; ++k) v[k] = static_cast<float>(atof(f[k].c_str()));
            const float angle = v[0] + a;
            const float bx = v[1] * s, by = v[2] * s;
            const float ox = v[3] * s, oy = v[4] * s;
            const float t = angle / 180.0f * kPi;
            CArray<float, float> dashes;
            for (size_t k = 5; k < f.size(); ++k)
                dashes.Add(static_cast<float>(atof(f[k].c_str())) * s);
            // The base point turns by the pattern's angle alone, the offset by the line's own
            // angle plus the pattern's. With pattern angle 90 and scale 2, the line "0, 1,0, 0,3"
            // gets angle 90, base (2,0) turned to (0,2) and offset (0,6) turned to (-6,0), within
            // float rounding.
            if (!DxfAddPatLine(h, angle, bx * cosf(th) - by * sinf(th),
                               bx * sinf(th) + by * cosf(th), ox * cosf(t) - oy * sinf(t),
                               ox * sinf(t) + oy * cosf(t), static_cast<int>(dashes.GetSize()),
                               dashes)) {
                h.DeletePatLines(); // no hatch with part of its pattern
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        // If the failure came before the old lines were deleted, they are still whole and are
        // kept.
        if (replaced) h.DeletePatLines();
        return false;
    } catch (CMemoryException*) {
        // MFC throws this exception by pointer. It is passed on after the clean-up, so the handler
        // further up remains responsible for it.
        if (replaced) h.DeletePatLines();
        throw;
    }
    return true;
}

} // namespace v3d_internal

void ACAD_HATCH::parttern(int& type, char* name, float& angle, float& scale, int& doubleFlag,
                          int& numLines)
{
    type = PatternType;
    // A null name skips the copy; otherwise the caller's buffer must hold as many bytes as
    // PatternName.
    if (name) DxfCopyText(name, sizeof PatternName, PatternName);
    angle = PatternAngle;
    scale = PatternScale;
    doubleFlag = PatternDouble;
    numLines = NumPatLines;
}

void ACAD_HATCH::patLines(CPtrList&) {}
