// Text DXF files: the whole-file reader of a memory document (then written back out, so that
// whatever was read is also written), and the file-mode reader entity by entity.
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".dxf");
    const char* path = file.Write(data, size);
    {
        DXF doc;
        doc.Open_MemDxf();
        if (doc.Read_FileDxf_To_Mem(path)) {
            doc.Write_MemDxf_To_File("/dev/null");
            doc.Write_MemDxf_To_File2000("/dev/null");
        }
        doc.Clear();
    }
    {
        DXF doc;
        if (doc.Open(path)) {
            for (int i = 0; i < 100000; ++i) {
                const ACAD_Entity_Type t = doc.Read_One_Entity();
                if (t == ACAD_END_TYPE) break;
            }
        }
        doc.Clear();
    }
    fuzz::AfterInput();
    return 0;
}
