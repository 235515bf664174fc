// Fixtures of the renderer tests: a known screen size, memory, screen, printer and metafile
// targets wrapped in CDC objects, and readers of the drawing calls they received.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Vantrel3DBIM.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"

namespace v3dtest {

const int kScreenW = 800, kScreenH = 600;

// A memory CDC over a white 32-bit bitmap of the given size.
class MemoryTarget {
public:
    MemoryTarget(int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        m_bmp = ::CreateCompatibleBitmap(screen, w, h);
        ::ReleaseDC(nullptr, screen);
        dc.CreateCompatibleDC(nullptr);
        m_old = ::SelectObject(dc.m_hDC, m_bmp);
        RECT r{0, 0, w, h};
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(dc.m_hDC, &r, white);
        ::DeleteObject(white);
        dc.SetBkColor(RGB(255, 255, 255));
        PlatformGdiClearLog(dc.m_hDC);
    }
    ~MemoryTarget()
    {
        ::SelectObject(dc.m_hDC, m_old);
        ::DeleteObject(m_bmp);
    }
    CDC dc;

private:
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
};

// A printer context on a page being printed (1000 x 1400 pixels at 120 dpi); the default page
// comes back afterwards.
class PrinterTarget {
public:
    PrinterTarget()
    {
        PlatformSetPrinterPage(1000, 1400, 120);
        started = dc.CreateDC("WINSPOOL", "Printer", nullptr, nullptr) && dc.StartDoc("test") > 0 &&
                  dc.StartPage() > 0;
    }
    ~PrinterTarget()
    {
        dc.EndPage();
        dc.EndDoc();
        dc.DeleteDC();
        PlatformSetPrinterPage(2480, 3508, 300);
    }
    CDC dc;
    bool started = false;
};

// The log of a context.
inline std::vector<GdiRecord> Log(CDC& dc)
{
    const std::vector<GdiRecord>* log = PlatformGdiLog(dc.m_hDC);
    return log != nullptr ? *log : std::vector<GdiRecord>{};
}

inline std::vector<GdiRecord> Only(const std::vector<GdiRecord>& log, GdiOp op)
{
    std::vector<GdiRecord> out;
    for (const GdiRecord& r : log)
        if (r.op == op) out.push_back(r);
    return out;
}

struct Seg {
    int x1, y1, x2, y2;
    bool operator==(const Seg& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Seg& s)
{
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// The lines a context received, in order.
inline std::vector<Seg> Lines(CDC& dc)
{
    std::vector<Seg> out;
    for (const GdiRecord& r : Only(Log(dc), GdiOp::Line))
        out.push_back(
            Seg{(int)r.points[0].x, (int)r.points[0].y, (int)r.points[1].x, (int)r.points[1].y});
    return out;
}

// Every test runs on an 800 x 600 screen with G_SafeDC pointing nowhere.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformSetScreenSize(kScreenW, kScreenH);
        G_SafeDC.m_pDC = nullptr;
        G_SafeDC.m_nPenStyle = 0;
    }
    void TearDown() override
    {
        G_SafeDC.m_pDC = nullptr;
        G_SafeDC.m_nPenStyle = 0;
        PlatformResetSystemValues();
    }
};

} // namespace v3dtest
