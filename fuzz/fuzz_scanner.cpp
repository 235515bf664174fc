// The field scanner and the line readers of the library's text files: each line of the input
// (after comment skipping) is scanned with every conversion, field by field and as a unit
// list; the first line also as an integer list.
#include "fuzz/FuzzUtil.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    FILE* fp = fuzz::OpenStream(data, size);
    if (!fp) return 0;
    char line[4096];
    char s1[SCANNER_FIELD_SIZE], s2[SCANNER_FIELD_SIZE];
    char unit[TEXT_UNIT_MAX + 1];
    for (int n = 0; n < 500 && fgets_skip_comment(line, sizeof line, fp); ++n) {
        int d = 0;
        int32_t l = 0;
        float f = 0;
        double g = 0;
        vsscanf(line, "%s,%d,%ld,%f,%g,%*,%s", s1, &d, &l, &f, &g, s2);
        vsscanf(line, "%lf%lf%d", &f, &f, &d);
        CString copy(line);
        vsscanf(copy, "%g,%s", &g, s1);
        sscanf_next_begin();
        for (int k = 0; k < 64 && sscanf_next(line, "%s", s1); ++k) {}
        sscanf_next_begin();
        for (int k = 0; k < 64 && sscanf_next(line, "%g", &g); ++k) {}
        int pos = 0;
        for (int k = 0; k < 64 && line[pos]; ++k) {
            const int before = pos;
            read_one_unit_from_string(unit, line, &pos);
            if (pos == before) break;
        }
        if (n == 0) { // an integer list may give a million values: the first line only
            CArray<int, int> values;
            FenXi_String1(line, &values);
        }
    }
    // The same file read unit by unit and searched for a marker.
    std::rewind(fp);
    for (int k = 0; k < 2000 && !std::feof(fp); ++k) read_one_unit(unit, fp);
    std::rewind(fp);
    Find_BiaoShi(fp, "END", 0, static_cast<long>(size));
    std::rewind(fp);
    while (fgets_skip_comment(line, sizeof line, fp, ";;")) {}
    std::fclose(fp);
    fuzz::AfterInput();
    return 0;
}
