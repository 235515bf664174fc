// One-string records: the first byte chooses the binary or the text form, the rest is the file;
// records are read until one fails or the file ends, and each is written back.
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    if (size < 1) return 0;
    const int binary = data[0] & 1;
    FILE* fp = fuzz::OpenStream(data + 1, size - 1);
    if (!fp) return 0;
    FILE* out = std::fopen("/dev/null", "wb");
    CString text;
    for (int i = 0; i < 10000 && !std::feof(fp); ++i) {
        if (!LoadOneCString(fp, text, binary)) break;
        SaveOneCString(out, text, binary);
    }
    std::fclose(out);
    std::fclose(fp);
    fuzz::AfterInput();
    return 0;
}
