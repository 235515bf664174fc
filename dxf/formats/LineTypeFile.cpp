// Line types from line-type files (.lin). An entry is an entry line ("*NAME,description") and
// the pattern line after it ("A,dash,gap,..."); lines whose first field begins with ";;" are
// comments.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dxf/model/Document.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "foundation/Scanner.h"
#include "foundation/TextFile.h"

namespace {

const int kLinLineSize = 4096;

// Drops the line end (LF or CR LF) in place.
void DropLineEnd(char* s)
{
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) s[--n] = '\0';
}

} // namespace

ACAD_LTYPE* DXF::Add_LType(const char* linFile, const char* name)
{
    if (linFile == nullptr || name == nullptr || m_pLType == nullptr) return nullptr;
    int n = m_Num[DXF_TABLE_LTYPE];
    if (n > m_TableLen[DXF_TABLE_LTYPE]) n = m_TableLen[DXF_TABLE_LTYPE];
    for (int i = 0; i < n; ++i)
        if (strcmp(m_pLType[i].m_Name, name) == 0) return &m_pLType[i];
    if (n < 0 || n + 1 > m_MaxNum[DXF_TABLE_LTYPE] || n + 1 > m_TableLen[DXF_TABLE_LTYPE])
        return nullptr;

    FILE* fp = v3d_fopen(linFile, "rt");
    if (fp == nullptr && errno == ENOMEM) {
        v3d_internal::ReportOutOfMemory("Add_LType");
        return nullptr;
    }
    if (fp == nullptr) {
        tell_error1(301, "不能打开指定的线型文件：\n%s!\n ", linFile);
        return nullptr;
    }
    char line[kLinLineSize];
    char field[SCANNER_FIELD_SIZE];
    char description[100] = "";
    float dashes[ACAD_LTYPE::MAX_DASHES];
    int numDashes = 0;
    bool found = false;
    // The search ends at the entry or at the end of the file, whatever the last line is.
    while (fgets_skip_comment(line, kLinLineSize, fp, ";;")) {
        if (line[0] != '*') continue;
        DropLineEnd(line);
        field[0] = '\0';
        vsscanf(line + 1, "%s", field);
        if (strcmp(field, name) != 0) continue;
        found = true;
        // Field 2 (between the first and the second comma) is the description.
        const char* comma = strchr(line + 1, ',');
        if (comma != nullptr) {
            const char* end = strchr(comma + 1, ',');
            const size_t len = end ? static_cast<size_t>(end - comma - 1) : strlen(comma + 1);
            char text[kLinLineSize];
            memcpy(text, comma + 1, len);
            text[len] = '\0';
            DxfCopyText(description, text);
        }
        // The pattern line: "A," and the dash lengths, separated by blanks and commas.
        if (fgets_skip_comment(line, kLinLineSize, fp, ";;") && line[0] == 'A' && line[1] == ',') {
            DropLineEnd(line);
            int values = 0;
            const char* p = line + 2;
            while (*p) {
                while (*p == ' ' || *p == ',' || *p == '\t') ++p;
                if (*p == '\0') break;
                const char* start = p;
                while (*p && *p != ' ' && *p != ',' && *p != '\t') ++p;
                char num[64];
                const size_t len = static_cast<size_t>(p - start) < sizeof num - 1
                                       ? static_cast<size_t>(p - start)
                                       : sizeof num - 1;
                memcpy(num, start, len);
                num[len] = '\0';
                if (values < ACAD_LTYPE::MAX_DASHES) dashes[values] = static_cast<float>(atof(num));
                ++values;
            }
            numDashes = values;
            if (values > ACAD_LTYPE::MAX_DASHES) {
                tell_error1(201, "线型 %s 的图案多于 %d 个值, 只取前 %d 个!", name,
                            ACAD_LTYPE::MAX_DASHES, ACAD_LTYPE::MAX_DASHES);
                numDashes = ACAD_LTYPE::MAX_DASHES;
            }
        }
        break;
    }
    if (!found) {
        tell_error1(0, "在 %s 中找不到 %s!", linFile, name);
        fclose(fp);
        return nullptr;
    }
    fclose(fp);

    ACAD_LTYPE& r = m_pLType[n];
    DxfCopyText(r.m_Name, name);
    DxfCopyText(r.m_Description, description);
    r.m_DashCount = numDashes;
    r.m_PatternLength = 0;
    for (int i = 0; i < numDashes; ++i) {
        r.m_DashLengths[i] = dashes[i];
        r.m_PatternLength += dashes[i] < 0 ? -dashes[i] : dashes[i];
    }
    r.m_Alignment = 65;
    r.m_ScaleFactor = 1.0f;
    m_Num[DXF_TABLE_LTYPE] = n + 1;
    return &r;
}
