// A drawing drawn by its document in plan view, its extent fitted into a white picture, for the
// golden images of the builder tests. The document draws through G_SafeDC, which is the
// caller's again afterwards.
#pragma once

#include <algorithm>

#include "tests/platform/Golden.h"
#include "tests/render/RenderTest.h"

namespace v3dtest {

inline GdiImage PictureAtExtent(DXF& doc, int w, int h, float fill = 0.95f)
{
    v3dtest::MemoryTarget target(w, h);
    const CFRect ext = doc.GetFRect();
    const float scale = fill * std::min(w / ext.Width(), h / ext.Height());
    const float cx = (ext.x1 + ext.x2) / 2, cy = (ext.y1 + ext.y2) / 2;
    CFCoor view;
    view.Init(CFPoint(cx - w / 2.0f / scale, cy + h / 2.0f / scale, 0), scale, 1);
    CDC* saved = G_SafeDC.m_pDC;
    doc.Draw(&target.dc, &view, CRect(0, 0, w, h));
    G_SafeDC.m_pDC = saved;
    GdiImage img;
    EXPECT_TRUE(PlatformGdiCapture(target.dc.m_hDC, &img));
    return img;
}

} // namespace v3dtest
