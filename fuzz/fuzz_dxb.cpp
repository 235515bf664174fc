// Binary drawing files: loaded into a document, then saved again in the same format and in both
// text forms, so that whatever the loader lets through is also written.
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".dxb");
    const char* path = file.Write(data, size);
    {
        DXF doc;
        if (LoadDxb(&doc, path)) {
            SaveDxb(&doc, "/dev/null");
            doc.Write_MemDxf_To_File("/dev/null");
            doc.Write_MemDxf_To_File2000("/dev/null");
        }
        doc.Clear();
    }
    fuzz::AfterInput();
    return 0;
}
