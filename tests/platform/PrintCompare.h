// Comparing a preview page with the printed page it shows: both are cut into the same grid of
// cells and each cell's mean grey level is compared, so a page scaled down (with its thin lines
// and small letters drawn at another size) matches where its ink lies. On a mismatch both
// pictures are written to the test's temporary folder for people to look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"

// Mean grey (0 black .. 255 white) of each of cols x rows cells of the rectangle x0, y0, w, h.
inline std::vector<double> GreyCells(const GdiImage& img, int x0, int y0, int w, int h, int cols,
                                     int rows)
{
    std::vector<double> sum((size_t)cols * rows, 0.0), count((size_t)cols * rows, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = img.At(x0 + x, y0 + y);
            if (c == CLR_INVALID) continue;
            const double grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3.0;
            const size_t cell = (size_t)(y * rows / h) * cols + (size_t)(x * cols / w);
            sum[cell] += grey;
            count[cell] += 1;
        }
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = count[i] ? sum[i] / count[i] : 255.0;
    return sum;
}

struct PageMatch {
    double worst = 0; // the largest difference of a cell's grey
    double mean = 0;  // the mean difference over the cells
};

// The printed sheet (whole image) against the page rectangle of the preview.
inline PageMatch ComparePage(const GdiImage& printed, const GdiImage& preview, const RECT& page,
                             int cols, int rows)
{
    const std::vector<double> a =
        GreyCells(printed, 0, 0, printed.width, printed.height, cols, rows);
    const std::vector<double> b = GreyCells(preview, page.left, page.top, page.right - page.left,
                                            page.bottom - page.top, cols, rows);
    PageMatch m;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        m.worst = std::max(m.worst, d);
        m.mean += d / (double)a.size();
    }
    return m;
}

// Expects the pages to match within the tolerances (grey levels); writes both on a mismatch.
inline void ExpectPreviewMatches(const GdiImage& printed, const GdiImage& preview, const RECT& page,
                                 const std::string& folder, double worst = 64, double mean = 4,
                                 int cols = 24, int rows = 32)
{
    const PageMatch m = ComparePage(printed, preview, page, cols, rows);
    if (m.worst > worst || m.mean > mean) {
        PlatformGdiWritePng(printed, (folder + "printed.png").c_str());
        PlatformGdiWritePng(preview, (folder + "preview.png").c_str());
        ADD_FAILURE() << "preview differs from the printed page: worst cell " << m.worst
                      << ", mean " << m.mean << "; pictures in " << folder;
    }
}

// The preview window as painted now, and the rectangle of its page nIndex in that picture.
inline bool CapturePreviewPage(CPreviewView* preview, UINT nIndex, GdiImage* shown, RECT* page)
{
    preview->UpdateWindow();
    if (!PlatformGdiCaptureWindow(preview->m_hWnd, shown)) return false;
    CRect r = preview->GetPageRect(nIndex);
    CRect wnd, client;
    preview->GetWindowRect(&wnd);
    preview->GetClientRect(&client);
    preview->ClientToScreen(&client);
    r.OffsetRect(client.left - wnd.left, client.top - wnd.top);
    *page = r;
    return true;
}
