// Value-field text files (.chg): the file is read with CChang::LoadData and what was read is
// used as the library uses a field: written back, located in, traced into a drawing and painted
// as colour maps on a small memory bitmap.
#include <cmath>

#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile file(".chg");
    const char* path = file.Write(data, size);
    CChang98 field;
    if (field.LoadData(path)) {
        field.SaveData("/dev/null");
        float lo = 0, hi = 0;
        field.GetMinMaxZ(lo, hi);
        const CFRect r = field.GetFRect();
        field.Get_Value(r.x1, r.y2);
        field.CreateQuadTree();
        field.Get_Value((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        field.PointInChang(r.x2, r.y1);
        if (std::isfinite(lo) && std::isfinite(hi)) {
            field.TraceOne(lo + (hi - lo) / 3);
            if (CBase_SGT* b = NewMemDxf(nullptr)) {
                field.DrawDengGaoXian(b, 0, 0, 1, 0);
                field.DrawNet(b, 0, 0, 1, 1);
                delete b;
            }
        }
        HDC screen = ::GetDC(nullptr);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(screen));
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, 64, 64);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc.m_hDC, bmp);
        const float w = r.x2 - r.x1, h = r.y2 - r.y1;
        const float scale =
            w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h) ? 60 / std::fmax(w, h) : 1;
        CFCoor coor; // plan view
        coor.Init(CFPoint(r.x1 - 1 / scale, r.y2 + 1 / scale, 0), scale, 1);
        CRect rect(0, 0, 64, 64);
        field.CChang::Draw_CaiSeTu(&dc, &rect, &coor, 0, 1); // the legend reads nothing of the file
        field.Draw_CaiSeTu(&dc, &rect, &coor, 0, 1);
        CDC memory;
        int bw = 0, bh = 0;
        field.DrawBaseMap(&dc, &memory, &coor, bw, bh, 1);
        ::SelectObject(dc.m_hDC, old);
        ::DeleteObject(bmp);
    }
    fuzz::AfterInput();
    return 0;
}
