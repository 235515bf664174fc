// Hatch pattern (.pat) files: the input is a name, a NUL byte and the file; the pattern of that
// name is read into a hatch (with an angle and scale of its own), which is then written out.
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".pat");
    std::string name;
    const char* path = fuzz::NamedEntryFile(file, data, size, &name);
    ACAD_HATCH hatch;
    hatch.setParttern(1, path, name.c_str(), 30.0f, 2.0f, true);
    FILE* out = std::fopen("/dev/null", "w");
    hatch.Write(out);
    hatch.Write2000(out);
    std::fclose(out);
    fuzz::AfterInput();
    return 0;
}
