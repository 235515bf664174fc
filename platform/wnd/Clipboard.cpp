// The process clipboard.
#include "platform/wnd/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

namespace {

// Holds the clipboard's formats and handles in one process-wide Board that the functions here
// reach through B(). A caller opens the board, empties it to become its owner, sets or reads
// handles and closes it; emptying, setting, reading, enumerating and closing go through CheckOpen
// first. A null handle stands for data still to be rendered, which GetClipboardData asks the owner
// for by message. Handles dropped from the board pass through Release, which picks the format's
// releaser or GlobalFree.
struct Entry {
    UINT format;
    HANDLE data; // null: delayed rendering
};

struct Board {
    bool open = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::vector<Entry> entries;
    DWORD sequence = 1;
    std::map<UINT, PFN_CLIPBOARDRELEASE> releasers;
    std::vector<std::string> names; // registered formats from 0xC000
};

// Built on first use and never deleted, so static initializers in other files and code that runs
// at exit can still reach it.
Board& B()
{
    static Board* b = new Board;
    return *b;
}

void Release(UINT format, HANDLE h)
{
    if (!h) return;
    auto it = B().releasers.find(format);
    if (it != B().releasers.end() && it->second)
        it->second(h);
    else
        GlobalFree(h);
}

// The pointer goes into the vector, so it holds only until an entry is added or the board is
// emptied.
Entry* Find(UINT format)
{
    for (auto& e : B().entries)
        if (e.format == format) return &e;
    return nullptr;
}

bool CheckOpen()
{
    Board& b = B();
    if (b.open && b.opener && !IsWindow(b.opener)) b.open = false; // its window is gone
    if (!b.open) SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return b.open;
}

void ReleaseAll()
{
    Board& b = B();
    std::vector<Entry> old;
    // The entries leave the board before their handles are released, so a releaser that looks at
    // the clipboard finds it empty.
    old.swap(b.entries);
    for (auto& e : old) Release(e.format, e.data);
}

const bool g_registered = [] {
    AddResetAction(&PlatformResetClipboard);
    return true;
}();

} // namespace

BOOL OpenClipboard(HWND hWnd)
{
    Board& b = B();
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (b.open && b.opener && !IsWindow(b.opener)) b.open = false;
    // The same opener may open again, but no count is kept: a single CloseClipboard closes it.
    if (b.open && b.opener != hWnd) {
        SetLastError(5); // ERROR_ACCESS_DENIED
        return FALSE;
    }
    b.open = true;
    b.opener = hWnd;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!CheckOpen()) return FALSE;
    B().open = false;
    B().opener = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!CheckOpen()) return FALSE;
    Board& b = B();
    HWND previous = b.owner;
    if (previous && IsWindow(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    ReleaseAll();
    // When the clipboard was opened with a null window there is no owner, and so nobody to ask for
    // delayed data.
    b.owner = b.opener;
    ++b.sequence;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (!CheckOpen()) return nullptr;
    if (uFormat == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Board& b = B();
    if (Entry* e = Find(uFormat)) {
        // Setting the same handle again must not free it, since it stays on the board.
        if (e->data != hMem) Release(uFormat, e->data);
        e->data = hMem;
    } else {
        b.entries.push_back(Entry{uFormat, hMem});
    }
    ++b.sequence;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!CheckOpen()) return nullptr;
    Entry* e = Find(uFormat);
    if (!e) return nullptr;
    if (!e->data) {
        HWND owner = B().owner;
        if (owner && IsWindow(owner)) SendMessage(owner, WM_RENDERFORMAT, uFormat, 0);
        // The owner's answer can change the vector, so the old pointer may dangle; look the format
        // up again.
        e = Find(uFormat);
        if (!e) return nullptr;
    }
    return e->data;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return Find(format) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    return (int)B().entries.size();
}

UINT EnumClipboardFormats(UINT format)
{
    if (!CheckOpen()) return 0;
    auto& v = B().entries;
    if (format == 0) return v.empty() ? 0 : v.front().format;
    // With formats 1, 13 and 8 set, 13 gives 8; the last format, or one that is absent, gives 0.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i].format == format) return v[i + 1].format;
    SetLastError(0);
    return 0;
}

UINT RegisterClipboardFormat(LPCTSTR name)
{
    if (!name || !*name) return 0;
    auto& n = B().names;
    std::string u = UpperName(name);
    for (size_t i = 0; i < n.size(); ++i)
        if (UpperName(n[i].c_str()) == u) return (UINT)(0xC000 + i);
    if (n.size() >= 0x3FFF) return 0;
    n.push_back(name);
    return (UINT)(0xC000 + n.size() - 1);
}

int GetClipboardFormatName(UINT format, LPTSTR buf, int cch)
{
    auto& n = B().names;
    if (!buf || cch <= 0 || format < 0xC000 || format - 0xC000 >= n.size()) return 0;
    return (int)GbkCopyTruncate(buf, (size_t)cch, n[format - 0xC000].c_str());
}

HWND GetClipboardOwner()
{
    HWND h = B().owner;
    return h && IsWindow(h) ? h : nullptr;
}

HWND GetOpenClipboardWindow()
{
    Board& b = B();
    return b.open && b.opener && IsWindow(b.opener) ? b.opener : nullptr;
}

DWORD GetClipboardSequenceNumber()
{
    return B().sequence;
}

void PlatformSetClipboardReleaser(UINT uFormat, PFN_CLIPBOARDRELEASE pfn)
{
    B().releasers[uFormat] = pfn;
}

// Needs no open clipboard and sends no WM_DESTROYCLIPBOARD. Releasers and registered names stay.
void PlatformResetClipboard()
{
    ReleaseAll();
    Board& b = B();
    b.open = false;
    b.opener = b.owner = nullptr;
    ++b.sequence;
}
