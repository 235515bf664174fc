// Shared pieces of the grid tests: a host window that logs the grid's notifications, a grid
// whose shape and callbacks a test sets, and a fixture that resets the window system.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Vantrel3DBIMTest.h"

namespace v3dtest {

struct Note {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level window that owns grids and keeps every private grid message it receives.
class HostWnd : public CWnd {
public:
    std::vector<Note> notes;
    std::vector<UINT> commands;
    BOOL Make(int w = 800, int h = 600)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                        nullptr, nullptr);
    }
    std::vector<Note> Of(UINT message) const
    {
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.message == message) out.push_back(n);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_TABLEWND_UPDATETABLE && message <= WM_TABLEWND_CLEARHINT)
            notes.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Commit {
    int row, col;
    std::string text;
    bool operator==(const Commit& o) const
    {
        return row == o.row && col == o.col && text == o.text;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Commit& c)
{
    return os << "(" << c.row << "," << c.col << ",\"" << c.text << "\")";
}

// A grid whose shape is set before creation and whose texts, by default the base grid's,
// can be replaced cell by cell; every commit is logged and, unless a test says otherwise,
// kept as the cell's new text.
class TestGrid : public CTableWnd {
public:
    int rows = 5;
    std::vector<unsigned> widths{60, 80, 80};
    int titleHeight = 20;
    int rowHeight = 20;
    std::vector<unsigned> shifted;
    std::map<std::pair<int, int>, std::string> texts;
    std::vector<Commit> commits;
    bool keepCommits = true;
    std::function<std::string(int, int)> text;
    std::function<int(int, int)> check, button, canEdit;
    std::function<int(int, int, int)> checkImage;
    std::map<std::pair<int, int>, int> checkValues;
    std::function<std::string(int, int)> hint, pickList;
    std::function<CComboBox*(int, int)> combo;
    std::function<int(int, int, CString)> comboSel;
    int titleClicked = 0;
    int menuResult = 0;
    std::vector<std::string> menuCalls;

    void InitialAllData() override
    {
        m_nHangNum = rows;
        m_nTitleHeight = titleHeight;
        m_nHangHeight = rowHeight;
        m_arWidth.RemoveAll();
        for (unsigned w : widths) m_arWidth.Add(w);
        m_arShiftLie.RemoveAll();
        for (unsigned c : shifted) m_arShiftLie.Add(c);
    }
    void DealChangeData(int row, int col, CString t) override
    {
        commits.push_back({row, col, (LPCTSTR)t});
        if (keepCommits) texts[{row, col}] = (LPCTSTR)t;
    }
    CString GetHangLieString(int row, int col) override
    {
        auto it = texts.find({row, col});
        if (it != texts.end()) return it->second.c_str();
        if (text) return text(row, col).c_str();
        return CTableWnd::GetHangLieString(row, col);
    }
    int IsCheck(int row, int col) override { return check ? check(row, col) : 0; }
    int IsButton(int row, int col) override { return button ? button(row, col) : 0; }
    int GetButtonID(int row, int col) override { return 100 * row + col; }
    int CanEdit(int row, int col) override
    {
        return canEdit ? canEdit(row, col) : CTableWnd::CanEdit(row, col);
    }
    int GetCheckImage(int row, int col, int v) override
    {
        return checkImage ? checkImage(row, col, v) : 0;
    }
    int GetCheckValue(int row, int col) override { return checkValues[{row, col}]; }
    int SetCheck(int row, int col) override
    {
        int& v = checkValues[{row, col}];
        v = !v;
        return 1;
    }
    CString GetHangLieTiShi(int row, int col) override
    {
        return hint ? hint(row, col).c_str() : "";
    }
    CString GetHangLieSelectList(int row, int col) override
    {
        return pickList ? pickList(row, col).c_str() : "";
    }
    CComboBox* GetComboPtr(int row, int col) override { return combo ? combo(row, col) : nullptr; }
    int GetComboCurSel(int row, int col, CString t) override
    {
        return comboSel ? comboSel(row, col, t) : 0;
    }
    int DealTitleClicked(int col) override { return titleClicked = col; }
    int DealMenuCmdAdd() override { return menuCalls.push_back("add"), menuResult; }
    int DealMenuCmdDel(int r) override
    {
        return menuCalls.push_back("del " + std::to_string(r)), menuResult;
    }
    int DealMenuCmdIns(int r) override
    {
        return menuCalls.push_back("ins " + std::to_string(r)), menuResult;
    }
    int DealMenuCmdCopy(int r) override
    {
        return menuCalls.push_back("copy " + std::to_string(r)), menuResult;
    }
    int DealMenuCmdPaste(int r) override
    {
        return menuCalls.push_back("paste " + std::to_string(r)), menuResult;
    }

    // Public doors to the protected helpers.
    using CTableWnd::GetDownEditPos;
    using CTableWnd::GetLastEditPos;
    using CTableWnd::GetNextEditPos;
    using CTableWnd::GetUpEditPos;
    using CTableWnd::GetVPageSize;
    using CTableWnd::PointInWhichHangLie;
};

// A char buffer of N bytes followed by guard bytes that a store past its end would change.
template <size_t N>
struct GuardedBuffer {
    explicit GuardedBuffer(const char* text)
    {
        std::memset(buf, 'G', sizeof buf);
        std::memset(guard, 'G', sizeof guard);
        const size_t n = std::min(std::strlen(text), N - 1);
        std::memcpy(buf, text, n);
        buf[n] = 0;
    }
    bool GuardIntact() const { return std::string(guard, sizeof guard) == "GGGGGGGG"; }
    char buf[N];
    char guard[8];
};

// Enters a 32-bit bitmap resource of w x h pixels whose colour at (x, y) the function gives
// (rows in the order of the stored file, the bottom row first).
inline void RegisterBitmap(UINT id, int w, int h, const std::function<COLORREF(int, int)>& pixel)
{
    std::vector<BYTE> dib(40 + (size_t)w * h * 4, 0);
    BITMAPINFOHEADER bih{};
    bih.biSize = 40;
    bih.biWidth = w;
    bih.biHeight = h;
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    memcpy(dib.data(), &bih, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            BYTE* p = dib.data() + 40 + ((size_t)y * w + x) * 4;
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    PlatformRegisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(id), 0, dib.data(),
                             (DWORD)dib.size());
}

// Enters a 32-bit bitmap resource of one colour.
inline void RegisterSolidBitmap(UINT id, COLORREF c, int w = 12, int h = 12)
{
    RegisterBitmap(id, w, h, [c](int, int) { return c; });
}

class TablesTest : public ::testing::Test {
protected:
    // The window painted afresh.
    GdiImage Shot(CWnd& w)
    {
        w.Invalidate();
        w.UpdateWindow();
        GdiImage img;
        EXPECT_TRUE(PlatformGdiCaptureWindow(w.m_hWnd, &img));
        return img;
    }
    void SetUp() override
    {
        PlatformResetWindows();
        PlatformResetInput();
        PlatformSetScreenSize(1024, 768);
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override { PlatformResetWindows(); }

    // Creates the grid at (x, y) with the given size over the host.
    void Make(TestGrid& g, int x = 10, int y = 10, int w = 400, int h = 200)
    {
        ASSERT_TRUE(g.Create(CRect(x, y, x + w, y + h), &host, 1000));
        g.ShowWindow(SW_SHOW);
        PlatformPumpMessages();
    }
    // The centre of a cell in the grid's client coordinates.
    static CPoint Centre(TestGrid& g, int row, int col)
    {
        RECT rc;
        g.GetHangLieRect(row, col, rc);
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    static std::string EditText(CTableWnd& g)
    {
        CString t;
        g.m_Edit.GetWindowText(t);
        return (LPCTSTR)t;
    }

    HostWnd host;
};

} // namespace v3dtest
