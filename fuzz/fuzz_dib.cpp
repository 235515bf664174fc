// Pictures read by CDibImage (the OpenGL window's textures): the input is a .bmp file. Every
// stored row of a picture that loads is read to its stride's end, as a texture upload does.
// (DrawBMP and GetBMPWH read files through the system loader, whose target is fuzz_bmp.)
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".bmp");
    const char* path = file.Write(data, size);
    CDibImage dib;
    if (dib.LoadBmp(path)) {
        unsigned sum = 0;
        for (int y = 0; y < dib.m_nHeight; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(dib.GetRowBits(y));
            for (int i = 0; i < dib.m_nStride; ++i) sum += row[i];
        }
        if (dib.m_nWidth <= 0 || dib.m_nHeight <= 0 || sum == 0xFFFFFFFFu) std::abort();
    }
    fuzz::AfterInput();
    return 0;
}
