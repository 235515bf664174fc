// Enhanced metafiles: the input is an .emf file. It is loaded, its header read, enumerated with
// the viewer's in-place fix-up (pen, brush and text colours complemented, the first rectangle
// moved away), played fitted into a rectangle, and turned into a Windows metafile that is
// played too.
#include "fuzz/MetaFuzz.h"

namespace {
int FixUp(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM first)
{
    auto* r = const_cast<ENHMETARECORD*>(rec);
    bool* f = reinterpret_cast<bool*>(first);
    if (r->iType == EMR_SETTEXTCOLOR && r->nSize >= 12) r->dParm[0] ^= 0xFFFFFF;
    if (r->iType == EMR_CREATEPEN && r->nSize >= 28) r->dParm[4] ^= 0xFFFFFF;
    if (r->iType == EMR_CREATEBRUSHINDIRECT && r->nSize >= 24) r->dParm[2] ^= 0xFFFFFF;
    if (r->iType == EMR_RECTANGLE && r->nSize >= 24 && *f) {
        for (int i = 0; i < 4; ++i) r->dParm[i] = static_cast<DWORD>(-100000);
        *f = false;
    }
    return r->iType != EMR_EOF;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    HDC dc = fuzz::MetaCanvas();
    if (HENHMETAFILE e = SetEnhMetaFileBits(static_cast<UINT>(size), data)) {
        ENHMETAHEADER head;
        GetEnhMetaFileHeader(e, sizeof head, &head);
        RECT rc{0, 0, 64, 64};
        bool first = true;
        EnumEnhMetaFile(dc, e, &FixUp, &first, &rc);
        PlayEnhMetaFile(dc, e, &rc);
        fuzz::PlayBack(dc, e);
        DeleteEnhMetaFile(e);
    }
    fuzz::AfterInput();
    return 0;
}
