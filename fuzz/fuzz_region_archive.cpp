// Regions from archives: the input is the bytes of a file that a region was stored in (a
// vertex count, then 16 bytes a vertex). A region that loads is measured, tested against
// points of its own and stored again.
#include "fuzz/FuzzUtil.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CFRegion region;
    bool loaded = false;
    try {
        CArchive ar(&file, CArchive::load);
        region.Serialize(ar);
        ar.Close();
        loaded = true;
    } catch (CException* e) {
        e->Delete();
    }
    if (loaded) {
        CFPoint lo, hi;
        region.GetRect(lo, hi);
        region.IsOrder();
        region.InRegion(lo);
        region.InRegion(CFPoint((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0));
        region.Contain(lo, hi);
        if (region.GetSize() < 200) region.Intersect(region, 0);
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        region.Serialize(ar);
        ar.Close();
    }
    fuzz::AfterInput();
    return 0;
}
