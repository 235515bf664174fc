// Line-type (.lin) files: the input is a name, a NUL byte and the file; the entry of that name
// is taken into a memory document's table, which is then written out.
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".lin");
    std::string name;
    const char* path = fuzz::NamedEntryFile(file, data, size, &name);
    DXF doc;
    doc.New_MemDxf();
    doc.Add_LType(path, name.c_str());
    doc.Add_LType(path, "DASHED");
    doc.Write_MemDxf_To_File("/dev/null");
    doc.Clear();
    fuzz::AfterInput();
    return 0;
}
