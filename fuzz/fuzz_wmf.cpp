// Windows metafiles: the input is a .wmf file (a placeable header is skipped as the readers
// skip it). The bits are loaded, played onto a memory context, enumerated, turned into an
// enhanced metafile that is played fitted into a rectangle, and turned back.
#include "fuzz/MetaFuzz.h"

namespace {
int CountRecord(HDC, HANDLETABLE*, METARECORD*, int, LPARAM n)
{
    ++*reinterpret_cast<int*>(n);
    return 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    if (size >= 22 && data[0] == 0xD7 && data[1] == 0xCD && data[2] == 0xC6 && data[3] == 0x9A) {
        data += 22;
        size -= 22;
    }
    HDC dc = fuzz::MetaCanvas();
    if (HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(size), data)) {
        PlayMetaFile(dc, h);
        int n = 0;
        EnumMetaFile(dc, h, &CountRecord, reinterpret_cast<LPARAM>(&n));
        DeleteMetaFile(h);
    }
    METAFILEPICT mfp{MM_ANISOTROPIC, 2540, 2540, nullptr};
    if (HENHMETAFILE e = SetWinMetaFileBits(static_cast<UINT>(size), data, nullptr, &mfp)) {
        RECT rc{0, 0, 64, 64};
        PlayEnhMetaFile(dc, e, &rc);
        fuzz::PlayBack(dc, e);
        DeleteEnhMetaFile(e);
    }
    fuzz::AfterInput();
    return 0;
}
