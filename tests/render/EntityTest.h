// Fixture of the entity drawing tests: a small document (line types CONTINUOUS and DASHED,
// layers "0" white, "RED" and "DASHED", styles STANDARD and HEI) with a plan view in which
// world (x, y) is pixel (x, 100 - y), a 200 x 200 white memory target that G_SafeDC points at,
// and readers of what was drawn.
#pragma once

#include <cstring>
#include <vector>

#include "RenderTest.h"
#include "tests/common/GeomExpect.h"

namespace v3dtest {

class EntityTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ASSERT_EQ(doc.AllocTables(2, 3, 2, 1), 1);
        std::strcpy(doc.m_pLType[1].m_Name, "DASHED");
        doc.m_pLType[1].m_DashCount = 2;
        doc.m_pLType[1].m_DashLengths[0] = 10;
        doc.m_pLType[1].m_DashLengths[1] = -5;
        doc.m_pLType[1].m_PatternLength = 15;
        const struct {
            const char* name;
            int color;
            const char* ltype;
        } layers[3] = {{"0", 7, "CONTINUOUS"}, {"RED", 1, "CONTINUOUS"}, {"DASHED", 3, "DASHED"}};
        for (int i = 0; i < 3; ++i) {
            std::strcpy(doc.m_pLayer[i].m_Name, layers[i].name);
            doc.m_pLayer[i].m_Color = layers[i].color;
            std::strcpy(doc.m_pLayer[i].m_LType, layers[i].ltype);
        }
        std::strcpy(doc.m_pStyle[1].m_Name, "HEI");
        std::strcpy(doc.m_pStyle[1].m_FontFile, "黑体");
        view = CFCoor(CFPoint(0, 100, 0), 1.0f, 1);
        G_SafeDC.m_pDC = &target.dc;
        SetDXFPrintColor(0);
        saved = G_cCADPlatOption;
    }
    void TearDown() override
    {
        G_cCADPlatOption = saved;
        SetDXFPrintColor(0);
        RenderTest::TearDown();
    }
    // An entity of the document on the layer given.
    template <class E>
    E Make(const char* layer = "0")
    {
        E e;
        e.m_pDXF = &doc;
        std::strcpy(e.m_Layer, layer);
        return e;
    }
    std::vector<GdiRecord> Drawn(GdiOp op) { return Only(Log(target.dc), op); }
    void Clear() { PlatformGdiClearLog(target.dc.m_hDC); }

    DXF doc;
    CFCoor view;
    MemoryTarget target{200, 200};
    CWQCADPlatOption saved;
};

// How near the extents of a drawn entity must come to the expected ones.
const float kExtentTol = 1e-3f;

} // namespace v3dtest
