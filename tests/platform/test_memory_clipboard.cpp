// Global and local memory blocks that know their size, templates bounded by their block, and
// the clipboard with text and device-independent bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/platform/DialogTemplate.h"

namespace {

// Checks the platform's global and local memory blocks and the clipboard built on them. MemoryTest
// compares the number of live blocks before and after each test, and ClipboardTest derives from
// it, so a clipboard block that nobody releases fails its test too. The clipboard is shared state
// with a fixed order of calls: open it, empty it to become its owner, set data, close it, then
// open it again to read. A block set successfully belongs to the clipboard, while one that was
// refused stays with the caller.
class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the count here and in TearDown, so both counts are taken in the
        // same state. TextAndDibGoInAndComeOut leaves its two blocks on the clipboard, and only
        // the reset can release them before the comparison.
        PlatformResetWindows();
        m_blocks = PlatformMemoryBlockCount();
    }
    void TearDown() override
    {
        PlatformResetWindows();
        EXPECT_EQ(PlatformMemoryBlockCount(), m_blocks) << "a block leaked";
    }
    size_t m_blocks = 0;
};

TEST_F(MemoryTest, BlocksKnowTheirSizeLockCountAndHandle)
{
    struct Case {
        bool local;
        UINT flags;
        SIZE_T size;
    };
    const Case cases[] = {{false, GMEM_FIXED, 10},
                          {false, GHND, 33},
                          {false, GPTR, 0},
                          {true, LMEM_MOVEABLE, 7},
                          {true, LPTR, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.local ? "local " : "global ") << c.flags);
        HGLOBAL h = c.local ? LocalAlloc(c.flags, c.size) : GlobalAlloc(c.flags, c.size);
        ASSERT_NE(h, nullptr);
        // The fixed case of size 0 must still give a real handle and address, with a reported size
        // of exactly 0.
        EXPECT_EQ(c.local ? LocalSize(h) : GlobalSize(h), c.size);
        auto* p = static_cast<BYTE*>(c.local ? LocalLock(h) : GlobalLock(h));
        ASSERT_NE(p, nullptr);
        // The moveable bit (2) and the zero-init bit (0x40) have the same values in both families,
        // so one mask serves all cases: GHND is 0x42, moveable and zeroed, while LPTR is 0x40,
        // fixed and zeroed.
        bool moveable = (c.flags & GMEM_MOVEABLE) != 0;
        EXPECT_EQ(p == h, !moveable) << "a fixed block is named by its address";
        if (c.flags & GMEM_ZEROINIT) {
            for (SIZE_T i = 0; i < c.size; ++i) ASSERT_EQ(p[i], 0);
        }
        // Only a moveable block counts its locks, so a fixed one still shows 0 after the lock
        // above. GlobalFlags and GlobalHandle are asked about local blocks as well, so both
        // families must be found in the same way.
        EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, moveable ? 1u : 0u);
        EXPECT_EQ(GlobalHandle(p), h);
        EXPECT_FALSE(GlobalUnlock(h) && moveable) << "the last unlock reports FALSE";
        EXPECT_EQ(c.local ? LocalFree(h) : GlobalFree(h), nullptr);
        EXPECT_EQ(GlobalSize(h), 0u) << "a freed handle names nothing";
        EXPECT_EQ(GlobalFlags(h), (UINT)GMEM_INVALID_HANDLE);
    }
}

TEST_F(MemoryTest, ReAllocKeepsTheContentsAndAMoveableHandle)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    // The size grows from 4 to 8, and GMEM_ZEROINIT clears only the added bytes 4 to 7.
    HGLOBAL h2 = GlobalReAlloc(h, 8, GMEM_ZEROINIT);
    EXPECT_EQ(h2, h);
    EXPECT_EQ(GlobalSize(h2), 8u);
    const char* p = static_cast<const char*>(GlobalLock(h2));
    // The strings are compared with an explicit length of 8, because a C string comparison would
    // stop at the first added zero.
    EXPECT_EQ(std::string(p, 8), std::string("abcd\0\0\0\0", 8));
    GlobalUnlock(h2);
    EXPECT_EQ(GlobalReAlloc(reinterpret_cast<HGLOBAL>(0x1234), 8, 0), nullptr);
    // GlobalFree reports failure by returning the handle it was given, and success by returning
    // null.
    EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(0x1234)), reinterpret_cast<HGLOBAL>(0x1234));
    GlobalFree(h2);
}

// A template copied into a local block: the whole block makes the dialog, a block that ends
// inside the items is refused, whether it comes by handle or by address.
TEST_F(MemoryTest, TemplateInALocalBlockIsReadNoFurtherThanTheBlock)
{
    TemplateWriter t;
    t.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 2, 0, 0, 100, 60, "块", 9, "宋体");
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 12, 100, 0x0081, nullptr, "");
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 30, 40, 12, IDOK, 0x0080, nullptr, "确定");
    struct Case {
        DWORD bytes;
        bool byHandle;
        bool made;
    };
    // The whole template is accepted. Six bytes less cuts into the end of the last item, half the
    // size cuts deeper, and 10 bytes cannot even hold the 18-byte DLGTEMPLATE.
    const Case cases[] = {{t.Bytes(), true, true},       {t.Bytes(), false, true},
                          {t.Bytes() - 6, true, false},  {t.Bytes() - 6, false, false},
                          {t.Bytes() / 2, false, false}, {10, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, by handle " << c.byHandle);
        HLOCAL h = LocalAlloc(LMEM_MOVEABLE, c.bytes);
        void* p = LocalLock(h);
        std::memcpy(p, t.Get(), c.bytes);
        CDialog modeless;
        // The block is moveable, so its address p differs from its handle h. For the address form
        // the platform has to find the block from p to learn where reading must stop.
        BOOL ok = c.byHandle ? modeless.CreateIndirect(h, nullptr)
                             : modeless.CreateIndirect(static_cast<LPCDLGTEMPLATE>(p), nullptr);
        EXPECT_EQ(ok != FALSE, c.made);
        if (ok) {
            EXPECT_NE(modeless.GetDlgItem(IDOK), nullptr);
        }
        modeless.DestroyWindow();
        CDialog modal;
        modal.InitModalIndirect(h, nullptr);
        // DoModal returns -1 when the dialog could not be created. It reads the template through
        // h, so the block is freed only afterwards.
        EXPECT_EQ(modal.DoModal(), c.made ? IDCANCEL : -1);
        LocalUnlock(h);
        LocalFree(h);
    }
}

class ClipboardTest : public MemoryTest {
protected:
    HWND MakeWindow()
    {
        return CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    }
    // Static, so that a window procedure without a fixture object can call it. The block is
    // moveable, as the clipboard requires, and is returned unlocked; the caller owns it until
    // SetClipboardData accepts it.
    static HGLOBAL Block(const void* data, size_t n)
    {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(GlobalLock(g), data, n);
        GlobalUnlock(g);
        return g;
    }
};

TEST_F(ClipboardTest, TextAndDibGoInAndComeOut)
{
    HWND w = MakeWindow();
    const char text[] = "剪贴板 text";
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = 2;
    bih.biHeight = 1;
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    // One row of two 32-bit pixels takes 2 * 4 = 8 bytes after the header, with no colour table
    // between them.
    std::vector<BYTE> dib(sizeof bih + 8);
    std::memcpy(dib.data(), &bih, sizeof bih);
    dib[sizeof bih] = 0xFF; // first pixel blue

    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), w);
    // sizeof text includes the terminating zero, which CF_TEXT data must carry.
    HGLOBAL gt = Block(text, sizeof text), gd = Block(dib.data(), dib.size());
    EXPECT_EQ(SetClipboardData(CF_TEXT, gt), gt);
    EXPECT_EQ(SetClipboardData(CF_DIB, gd), gd);
    EXPECT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "reading needs the clipboard open";

    ASSERT_TRUE(OpenClipboard(nullptr));
    // Enumeration starts from 0 and is continued with the last format returned. The formats come
    // in the order they were set, and 0 ends the list.
    EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), (UINT)CF_DIB);
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), 0u);
    HANDLE h = GetClipboardData(CF_TEXT);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    h = GetClipboardData(CF_DIB);
    ASSERT_EQ(GlobalSize(h), dib.size());
    auto* info = static_cast<const BITMAPINFOHEADER*>(GlobalLock(h));
    EXPECT_EQ(info->biWidth, 2);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(info + 1)[0], 0xFF);
    GlobalUnlock(h);
    CloseClipboard();
    DestroyWindow(w);
}

TEST_F(ClipboardTest, OpeningIsExclusiveAndEmptyingTellsTheOldOwner)
{
    HWND a = MakeWindow(), b = MakeWindow();
    std::vector<std::pair<HWND, UINT>> told;
    struct Spy {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
        {
            // The log is reached through a function-local static because a local class cannot have
            // static data members and the procedure has no access to the test's locals.
            if (m == WM_DESTROYCLIPBOARD || m == WM_RENDERFORMAT) Log()->push_back({h, m});
            // The requested format arrives in wParam. The owner answers without opening the
            // clipboard, which the reading window already holds open.
            if (m == WM_RENDERFORMAT) SetClipboardData((UINT)w, Block("later", 6));
            return DefWindowProc(h, m, w, l);
        }
        static std::vector<std::pair<HWND, UINT>>*& Log()
        {
            static std::vector<std::pair<HWND, UINT>>* p = nullptr;
            return p;
        }
    };
    Spy::Log() = &told;
    SetWindowLongPtr(a, GWLP_WNDPROC, (LONG_PTR)&Spy::Proc);

    // not open: every change fails
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    HGLOBAL g = Block("x", 2);
    EXPECT_EQ(SetClipboardData(CF_TEXT, g), nullptr);
    // The refused block still belongs to the test, and without this free TearDown would count it
    // as leaked.
    GlobalFree(g);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b)) << "another window has it open";
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, nullptr); // rendered when asked for
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(b));
    // The null handle set by a is only a promise, so this read sends WM_RENDERFORMAT to a and
    // returns the block its procedure supplies.
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "later");
    GlobalUnlock(h);
    EmptyClipboard();
    EXPECT_EQ(GetClipboardOwner(), b);
    CloseClipboard();
    // Two messages in all: the render request caused by the read, then the notice caused by b
    // emptying the clipboard. The first EmptyClipboard found no earlier owner to tell.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair(a, (UINT)WM_RENDERFORMAT));
    EXPECT_EQ(told[1], std::make_pair(a, (UINT)WM_DESTROYCLIPBOARD));
    Spy::Log() = nullptr;
    // Registered names ignore case, so both spellings give one number, in the range that starts at
    // 0xC000.
    EXPECT_EQ(RegisterClipboardFormat("Rich Text Format"),
              RegisterClipboardFormat("RICH TEXT FORMAT"));
    EXPECT_GE(RegisterClipboardFormat("Rich Text Format"), 0xC000u);
}

TEST_F(ClipboardTest, EditCopiesAndPastesThroughTheClipboard)
{
    HWND parent = MakeWindow();
    HWND e1 = CreateWindowEx(0, "Edit", "一二三abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                             (HMENU)1, nullptr, nullptr);
    HWND e2 = CreateWindowEx(0, "Edit", "<>", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, parent,
                             (HMENU)2, nullptr, nullptr);
    // Positions count bytes, two for each Chinese character: the first covers 0 to 2, the next two
    // cover 2 to 6, and "abc" follows.
    SendMessage(e1, EM_SETSEL, 2, 6); // 二三
    SendMessage(e1, WM_CUT, 0, 0);
    SendMessage(e2, EM_SETSEL, 1, 1);
    SendMessage(e2, WM_PASTE, 0, 0);
    char buf[64];
    GetWindowText(e1, buf, sizeof buf);
    EXPECT_STREQ(buf, "一abc");
    GetWindowText(e2, buf, sizeof buf);
    EXPECT_STREQ(buf, "<二三>");
    DestroyWindow(parent);
}

} // namespace
