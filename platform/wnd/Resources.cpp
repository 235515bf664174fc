// The resource registry, named modules, string tables, cursors, the module state and the
// extension-library chain, and the UTF-16 conversions.
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <memory>

#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

// Code points are cut into 6-bit groups, highest first, under a lead byte that encodes the length.
// U+4E2D takes the three-byte branch: 0xE0|0x4, 0x80|0x38, 0x80|0x2D, giving E4 B8 AD.
static void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

// Works on an explicit length, so embedded zeros are converted like other characters and nothing
// is read past n.
static std::string Utf16ToUtf8(const WCHAR* p, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = p[i];
        // A high surrogate counts only when a low one follows inside the range. D83D DE00 becomes
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i skips the low half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A lone surrogate half has no valid UTF-8 form, so it is replaced instead of being
            // encoded.
            c = '?';
        }
        AppendUtf8(out, c);
    }
    return out;
}

static std::u16string Utf8ToUtf16(const char* s, size_t n)
{
    std::u16string out;
    size_t i = 0;
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A byte that cannot start a sequence costs one '?' and one step, so decoding picks up
            // again at the next byte.
            out += u'?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input yields a single '?' and ends the loop.
        // Without this test the loop below would read beyond n.
        if (i + (size_t)len > n) {
            out += u'?';
            break;
        }
        for (int k = 1; k < len; ++k) cp = (cp << 6) | ((unsigned char)s[i + (size_t)k] & 0x3F);
        i += (size_t)len;
        // Values above the 16-bit range need a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose
        // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
    }
    return out;
}

// UTF-8 is the middle step in both directions, so this code handles only the Unicode forms and
// leaves the GBK mapping to Utf8ToGbk and GbkToUtf8.
std::string WideToGbk(const WCHAR* p, size_t n)
{
    return Utf8ToGbk(Utf16ToUtf8(p, n));
}

std::u16string GbkToWide(const char* p, size_t n)
{
    std::string u = GbkToUtf8(p, n);
    return Utf8ToUtf16(u.data(), u.size());
}

// ---- Registry ------------------------------------------------------------------------------

static std::string NameKey(LPCTSTR n)
{
    // This test must come first: an ordinal is a small number stored in the pointer, and reading
    // n[0] through it would crash. Ordinal 5, "#5" and "#005" all end up as the key "#5".
    if (IS_INTRESOURCE(n)) return "#" + std::to_string((unsigned)(uintptr_t)n);
    if (n && n[0] == '#') {
        // "#123" names the ordinal 123, as on Windows
        return "#" + std::to_string((unsigned)std::atoi(n + 1));
    }
    return UpperName(n);
}

// One registered resource, identified by module, type, name and language together. Type and name
// are held in NameKey form, so they must be compared with NameKey results.
struct ResEntry {
    HMODULE module;
    std::string type;
    std::string name;
    WORD lang;
    std::vector<BYTE> data;
};

// A list keeps its elements at fixed addresses, which matters because an HRSRC is the address of
// an entry. The list is never deleted, so it can still be used while static objects are being
// destroyed.
static std::list<ResEntry>& Resources()
{
    static auto* r = new std::list<ResEntry>;
    return *r;
}

// A negative lang accepts any language and gives the entry registered first.
static ResEntry* FindEntry(HMODULE m, const std::string& type, const std::string& name, int lang)
{
    for (auto& e : Resources())
        if (e.module == m && e.type == type && e.name == name && (lang < 0 || e.lang == lang))
            return &e;
    return nullptr;
}

struct ModuleRec {
    std::string name; // upper case, without folder
    HMODULE handle;
    // Raised by LoadLibrary and lowered by FreeLibrary. It does not control the lifetime of the
    // record.
    int refs = 0;
    std::map<std::string, FARPROC> exports;
};

static std::list<ModuleRec>& Modules()
{
    static auto* m = new std::list<ModuleRec>;
    return *m;
}

// Stands for the program itself. It has no record in Modules(), so FindModule returns null for it
// and callers that support the host test for it separately.
static const HMODULE kHostModule = reinterpret_cast<HMODULE>(0x00400000);

// Reduces a path to the form stored in ModuleRec::name: "C:/x/foo.dll", "foo.dll" and "FOO" all
// give "FOO". A null path is treated as an empty one.
static std::string ModuleKey(const char* path)
{
    std::string s = path ? path : "";
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    std::string u = UpperName(s.c_str());
    if (u.size() > 4 && u.compare(u.size() - 4, 4, ".DLL") == 0) u.resize(u.size() - 4);
    return u;
}

// The pointer stays good until PlatformUnregisterModule erases the record; adding other modules
// does not move it.
static ModuleRec* FindModule(HMODULE h)
{
    for (auto& m : Modules())
        if (m.handle == h) return &m;
    return nullptr;
}

static AFX_MODULE_STATE& ModuleState()
{
    static AFX_MODULE_STATE* s = new AFX_MODULE_STATE;
    // The first call fills in the defaults. The instance handle doubles as the "already set up"
    // mark, so clearing it would also reset the resource handle on the next call.
    if (!s->m_hCurrentInstanceHandle) {
        s->m_hCurrentInstanceHandle = kHostModule;
        s->m_hCurrentResourceHandle = kHostModule;
        s->m_pClassList = &AfxGetRuntimeClassList();
    }
    return *s;
}

} // namespace v3d_internal

using namespace v3d_internal;

// Registering the same key again replaces the bytes within the existing entry. Its HRSRC stays
// valid, but a pointer obtained earlier from LoadResource may not. The module handle is stored as
// given, while the lookups turn null into kHostModule, so host resources belong under that handle.
BOOL PlatformRegisterResource(HMODULE hModule, LPCTSTR lpType, LPCTSTR lpName, WORD wLanguage,
                              const void* pData, DWORD cbData)
{
    if (!lpType || !lpName) return FALSE;
    std::string t = NameKey(lpType), n = NameKey(lpName);
    ResEntry* e = FindEntry(hModule, t, n, wLanguage);
    if (!e) {
        Resources().push_back(ResEntry{hModule, t, n, wLanguage, {}});
        e = &Resources().back();
    }
    const BYTE* p = static_cast<const BYTE*>(pData);
    // A null pData ignores cbData and leaves an entry with no bytes.
    e->data.assign(p, p + (p ? cbData : 0));
    return TRUE;
}

// The language must match exactly; there is no fallback as in the lookups. Erasing the entry ends
// the life of its HRSRC and of its data pointer.
BOOL PlatformUnregisterResource(HMODULE hModule, LPCTSTR lpType, LPCTSTR lpName, WORD wLanguage)
{
    std::string t = NameKey(lpType), n = NameKey(lpName);
    auto& r = Resources();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->module == hModule && it->type == t && it->name == n && it->lang == wLanguage) {
            r.erase(it);
            return TRUE;
        }
    return FALSE;
}

void PlatformUnregisterModuleResources(HMODULE hModule)
{
    Resources().remove_if([hModule](const ResEntry& e) { return e.module == hModule; });
}

// A block is 16 strings in a row, each a little-endian length word followed by that many 16-bit
// units, with no terminator. The result has 16 elements whatever the input, so callers can index
// it with id & 15; data that ends early leaves the remaining strings empty or short.
static std::vector<std::u16string> DecodeBlock(const std::vector<BYTE>& d)
{
    std::vector<std::u16string> v(16);
    size_t pos = 0;
    for (int i = 0; i < 16 && pos + 2 <= d.size(); ++i) {
        WORD len = (WORD)(d[pos] | (d[pos + 1] << 8));
        pos += 2;
        for (WORD k = 0; k < len && pos + 2 <= d.size(); ++k, pos += 2)
            v[(size_t)i] += (char16_t)(d[pos] | (d[pos + 1] << 8));
    }
    return v;
}

BOOL PlatformRegisterString(HMODULE hModule, UINT nID, const char* text, WORD wLanguage)
{
    // Strings are stored in groups of 16, with blocks numbered from 1. ID 100 falls in block (100
    // >> 4) + 1 = 7, slot 100 & 15 = 4.
    UINT block = (nID >> 4) + 1;
    std::string t = NameKey(RT_STRING), n = NameKey(MAKEINTRESOURCE(block));
    std::vector<std::u16string> strings(16);
    // The present block is decoded first because the whole block is written back; otherwise the 15
    // neighbours of this string would be lost.
    if (ResEntry* e = FindEntry(hModule, t, n, wLanguage)) strings = DecodeBlock(e->data);
    strings[nID & 15] = GbkToWide(text ? text : "", text ? std::strlen(text) : 0);
    std::vector<BYTE> d;
    for (auto& s : strings) {
        // An empty slot still writes its zero length, since a string's position in the block is
        // its only link to its ID.
        d.push_back((BYTE)(s.size() & 0xFF));
        d.push_back((BYTE)(s.size() >> 8));
        for (char16_t c : s) {
            d.push_back((BYTE)(c & 0xFF));
            d.push_back((BYTE)(c >> 8));
        }
    }
    return PlatformRegisterResource(hModule, RT_STRING, MAKEINTRESOURCE(block), wLanguage, d.data(),
                                    (DWORD)d.size());
}

// Takes type before name, the reverse of FindResource.
HRSRC FindResourceEx(HMODULE hModule, LPCTSTR lpType, LPCTSTR lpName, WORD wLanguage)
{
    if (!hModule) hModule = kHostModule;
    if (!lpType || !lpName) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::string t = NameKey(lpType), n = NameKey(lpName);
    ResEntry* e = FindEntry(hModule, t, n, wLanguage);
    // Only a request with a neutral primary language may fall back to any language. A request for
    // a specific one fails if that version is absent.
    if (!e && PRIMARYLANGID(wLanguage) == LANG_NEUTRAL) e = FindEntry(hModule, t, n, -1);
    if (!e) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(e);
}

HRSRC FindResource(HMODULE hModule, LPCTSTR lpName, LPCTSTR lpType)
{
    if (!hModule) hModule = kHostModule;
    std::string t = NameKey(lpType), n = NameKey(lpName);
    // Preference runs from Simplified Chinese to neutral to whichever language was registered
    // first, so a resource present in several languages gives a predictable result.
    ResEntry* e = FindEntry(hModule, t, n, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    if (!e) e = FindEntry(hModule, t, n, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (!e) e = FindEntry(hModule, t, n, -1);
    if (!e) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(e);
}

// The handle is compared with the addresses of live entries before anything is read through it, so
// null or an unknown handle gives nullptr.
static ResEntry* Entry(HRSRC h)
{
    for (auto& e : Resources())
        if (reinterpret_cast<HRSRC>(&e) == h) return &e;
    return nullptr;
}

namespace v3d_internal {
// What LoadResource answers for a resource without bytes: a block of its own, so that it is
// known as a resource of nothing left.
static const BYTE kEmptyResource[4] = {0, 0, 0, 0};

// Tells whether p points into registered resource data and how many bytes follow from there. For a
// 100-byte resource and p at offset 40, the remainder is 60. A pointer just past the end does not
// belong to the block.
bool ResourceExtent(const void* p, size_t* pRemaining)
{
    auto a = reinterpret_cast<const BYTE*>(p);
    if (a == kEmptyResource) {
        if (pRemaining) *pRemaining = 0;
        return true;
    }
    for (auto& e : Resources()) {
        if (e.data.empty()) continue;
        const BYTE* b = e.data.data();
        if (a >= b && a < b + e.data.size()) {
            if (pRemaining) *pRemaining = (size_t)(b + e.data.size() - a);
            return true;
        }
    }
    return false;
}
} // namespace v3d_internal

// Hands out the registry's own storage, not a copy. The pointer lasts until the resource is
// registered again or removed.
HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    ResEntry* e = Entry(hResInfo);
    if (!e) return nullptr;
    return e->data.empty() ? (HGLOBAL)v3d_internal::kEmptyResource : (HGLOBAL)e->data.data();
}

LPVOID LockResource(HGLOBAL h)
{
    return h;
}

// Zero means either an unknown handle or a resource without bytes; LoadResource tells them apart
// by returning null only for the first.
DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
    ResEntry* e = Entry(hResInfo);
    return e ? (DWORD)e->data.size() : 0;
}

BOOL FreeResource(HGLOBAL)
{
    // The bytes belong to the registry, so there is nothing to release. In the Windows API, zero
    // is this call's success value.
    return FALSE;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0) return 0;
    // Emptied before the lookup so that each later failure leaves a terminated, empty string in
    // the buffer.
    lpBuffer[0] = 0;
    HRSRC r = FindResource(hInstance, MAKEINTRESOURCE((uID >> 4) + 1), RT_STRING);
    ResEntry* e = Entry(r);
    if (!e) return 0;
    std::vector<std::u16string> v = DecodeBlock(e->data);
    const std::u16string& s = v[uID & 15];
    // An empty slot is reported like a missing string, because the block format cannot tell the
    // two apart.
    if (s.empty()) return 0;
    std::string g = WideToGbk(s.data(), s.size());
    return (int)GbkCopyTruncate(lpBuffer, (size_t)cchBufferMax, g.c_str());
}

// ---- Cursors and icons ---------------------------------------------------------------------

struct StableOrigin {
    // Null for the predefined cursors and icons that are loaded without an instance.
    HMODULE module;
    std::string name; // NameKey form
};

// Leads from a handle back to the module and name it was made from. StableHandle fills it and
// PlatformCursorResource reads it.
static std::map<const void*, StableOrigin>& Origins()
{
    static std::map<const void*, StableOrigin>* m = new std::map<const void*, StableOrigin>;
    return *m;
}

// Gives the same handle for the same kind, module and name, so callers may compare handles for
// equality. Each handle is the address of a one-byte allocation that is kept in the map and not
// freed, which keeps it unique.
static HANDLE StableHandle(HMODULE m, LPCTSTR name, char kind)
{
    static std::map<std::string, std::unique_ptr<char>> handles;
    // The kind letter keeps a cursor and an icon of the same name apart. Cursor 101 of module
    // 0x10000000 has the key "C268435456:#101".
    std::string key = std::string(1, kind) + std::to_string((uintptr_t)m) + ":" + NameKey(name);
    auto& slot = handles[key];
    if (!slot) {
        slot.reset(new char(kind));
        Origins()[slot.get()] = StableOrigin{m, NameKey(name)};
    }
    return slot.get();
}

BOOL PlatformCursorResource(HCURSOR hCursor, HMODULE* pModule, UINT* pId)
{
    auto it = Origins().find(hCursor);
    if (it == Origins().end()) return FALSE;
    if (pModule) *pModule = it->second.module;
    // Only ordinal names carry a number: "#101" gives 101, while a resource named by text gives 0.
    if (pId)
        *pId = it->second.name.size() > 1 && it->second.name[0] == '#'
                   ? (UINT)std::strtoul(it->second.name.c_str() + 1, nullptr, 10)
                   : 0;
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName)
{
    if (!lpCursorName) return nullptr;
    if (!hInstance) {
        // Without an instance only the predefined cursors exist, and those are named by ordinals
        // within the range tested below.
        if (!IS_INTRESOURCE(lpCursorName)) return nullptr;
        WORD id = (WORD)(uintptr_t)lpCursorName;
        if (id < 32512 || id > 32651) return nullptr;
        return (HCURSOR)StableHandle(nullptr, lpCursorName, 'C');
    }
    // The lookups only establish that the resource exists; its image bytes are not read here.
    if (!FindResource(hInstance, lpCursorName, RT_GROUP_CURSOR) &&
        !FindResource(hInstance, lpCursorName, RT_CURSOR))
        return nullptr;
    return (HCURSOR)StableHandle(hInstance, lpCursorName, 'C');
}

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName)
{
    if (!lpIconName) return nullptr;
    if (!hInstance)
        return IS_INTRESOURCE(lpIconName) ? (HICON)StableHandle(nullptr, lpIconName, 'I') : nullptr;
    if (!FindResource(hInstance, lpIconName, RT_GROUP_ICON) &&
        !FindResource(hInstance, lpIconName, RT_ICON))
        return nullptr;
    return (HICON)StableHandle(hInstance, lpIconName, 'I');
}

// Handles are shared between all callers that load the same cursor, so one caller's destroy must
// leave the handle usable for the others.
BOOL DestroyCursor(HCURSOR)
{
    return TRUE;
}
BOOL DestroyIcon(HICON)
{
    return TRUE;
}

// ---- Named modules -------------------------------------------------------------------------

HMODULE PlatformRegisterModule(const char* lpName)
{
    std::string key = ModuleKey(lpName);
    if (key.empty()) return nullptr;
    // Registering a known name returns the existing handle and leaves its exports and count alone.
    for (auto& m : Modules())
        if (m.name == key) return m.handle;
    // The counter only moves forward, so the handle of an unregistered module is not given to a
    // later one.
    static uintptr_t next = 0x10000000;
    HMODULE h = reinterpret_cast<HMODULE>(next);
    next += 0x10000;
    Modules().push_back(ModuleRec{key, h, 0, {}});
    return h;
}

BOOL PlatformAddModuleExport(HMODULE hModule, const char* lpProcName, FARPROC pfn)
{
    ModuleRec* m = FindModule(hModule);
    if (!m || !lpProcName) return FALSE;
    // Export names are kept as written, so GetProcAddress matches them case-sensitively. Adding a
    // name again replaces its function.
    m->exports[lpProcName] = pfn;
    return TRUE;
}

// Removes the record whatever its count. Resources registered under the handle remain until
// PlatformUnregisterModuleResources is called.
BOOL PlatformUnregisterModule(HMODULE hModule)
{
    auto& v = Modules();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->handle == hModule) {
            v.erase(it);
            return TRUE;
        }
    return FALSE;
}

int PlatformModuleRefCount(HMODULE hModule)
{
    ModuleRec* m = FindModule(hModule);
    return m ? m->refs : 0;
}

// Finds only modules registered beforehand and loads nothing from disk. Each success adds a
// reference for FreeLibrary to take back.
HMODULE LoadLibrary(LPCTSTR lpLibFileName)
{
    std::string key = ModuleKey(lpLibFileName);
    for (auto& m : Modules())
        if (m.name == key) {
            ++m.refs;
            return m.handle;
        }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryEx(LPCTSTR lpLibFileName, HANDLE, DWORD)
{
    return LoadLibrary(lpLibFileName);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    ModuleRec* m = FindModule(hLibModule);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The count stops at zero and the record stays, so the module can be loaded again after its
    // last release.
    if (m->refs > 0) --m->refs;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    ModuleRec* m = FindModule(hModule);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Ordinals are refused, and this has to happen before the map lookup, which would read the
    // number as a string pointer.
    if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto it = m->exports.find(lpProcName);
    if (it == m->exports.end()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return it->second;
}

// Leaves the reference count unchanged, unlike LoadLibrary, so the result needs no FreeLibrary.
HMODULE GetModuleHandle(LPCTSTR lpModuleName)
{
    if (!lpModuleName) return kHostModule;
    std::string key = ModuleKey(lpModuleName);
    for (auto& m : Modules())
        if (m.name == key) return m.handle;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileName(HMODULE hModule, LPTSTR buf, DWORD n)
{
    if (!buf || n == 0) return 0;
    std::string name;
    // The host's name is built from the application name. A registered module gives its stored key
    // plus the extension, so "x/foo.dll" comes back as "FOO.DLL" without its folder.
    if (!hModule || hModule == kHostModule) {
        name = AfxGetAppName();
        name += ".exe";
    } else if (ModuleRec* m = FindModule(hModule)) {
        name = m->name + ".DLL";
    } else {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return (DWORD)GbkCopyTruncate(buf, n, name.c_str());
}

// ---- Module state and chain ----------------------------------------------------------------

AFX_MODULE_STATE* AfxGetModuleState()
{
    return &ModuleState();
}
AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    return &ModuleState();
}
HINSTANCE AfxGetInstanceHandle()
{
    return ModuleState().m_hCurrentInstanceHandle;
}
HINSTANCE AfxGetResourceHandle()
{
    return ModuleState().m_hCurrentResourceHandle;
}
// The module set here is the first one searched by AfxFindResourceHandle and by the CString form
// of AfxLoadString.
void AfxSetResourceHandle(HINSTANCE h)
{
    ModuleState().m_hCurrentResourceHandle = h;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    AFX_MODULE_STATE& s = ModuleState();
    HINSTANCE cur = s.m_hCurrentResourceHandle;
    if (FindResource(cur, lpszName, lpszType)) return cur;
    // Pass 0 visits the ordinary libraries and pass 1 the system ones, so an ordinary library's
    // resource wins even if it was linked later.
    for (int pass = 0; pass < 2; ++pass)
        for (CDynLinkLibrary* l = s.m_pFirstLibrary; l; l = l->m_pNextDLL)
            if ((l->m_bSystem != 0) == (pass == 1) && l->m_hResource &&
                FindResource(l->m_hResource, lpszName, lpszType))
                return l->m_hResource;
    // When nothing matches, the current handle is returned and not null, so the caller learns of
    // the failure only from its own lookup.
    return cur;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    // A second call must not run the steps below, as it would take the classes then in the shared
    // list for this library's own.
    if (state.bInitialized) return TRUE;
    state.bInitialized = TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    AFX_MODULE_STATE& s = ModuleState();
    CRuntimeClassList& list = *s.m_pClassList;
    // the classes registered since the raw entry hook emptied the list are the library's
    state.pFirstSharedClass = list.m_pHead;
    // The library's chain is detached before the classes held in m_classInit return to the list,
    // so that the two groups stay separate.
    list.m_pHead = nullptr;
    s.m_classInit.MoveAllTo(list);
    state.pFirstSharedFactory = nullptr;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL)
{
    AFX_MODULE_STATE& s = ModuleState();
    for (CDynLinkLibrary* l = s.m_pFirstLibrary; l;) {
        // The successor is read first because the destructor unlinks the node and delete frees it.
        // Libraries in the chain must therefore have been created with new.
        CDynLinkLibrary* next = l->m_pNextDLL;
        if (l->m_hModule == state.hModule) delete l;
        l = next;
    }
}

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

static void LinkLibrary(CDynLinkLibrary* p)
{
    AFX_MODULE_STATE& s = ModuleState();
    // Walking by the address of the link lets an empty chain and a filled one be handled alike.
    // New libraries go to the end, so searches follow the order of creation.
    CDynLinkLibrary** pp = &s.m_pFirstLibrary;
    while (*pp) pp = &(*pp)->m_pNextDLL;
    *pp = p;
    AfxAddRuntimeClassSearchList(&p->m_classList);
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem)
{
    // Passes on the class chain that AfxInitExtensionModule set aside, so that call has to come
    // before this constructor.
    m_classList.m_pHead = state.pFirstSharedClass;
    LinkLibrary(this);
}

// Links a module for its resources without taking over any class chain.
CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE)
{
    LinkLibrary(this);
}

// Leaves both the library chain and the class search list; either would otherwise keep a pointer
// to a destroyed object.
CDynLinkLibrary::~CDynLinkLibrary()
{
    AFX_MODULE_STATE& s = ModuleState();
    for (CDynLinkLibrary** pp = &s.m_pFirstLibrary; *pp; pp = &(*pp)->m_pNextDLL)
        if (*pp == this) {
            *pp = m_pNextDLL;
            break;
        }
    AfxRemoveRuntimeClassSearchList(&m_classList);
}

int AfxLoadString(UINT nIDString, LPTSTR lpszBuf, UINT nMaxBuf)
{
    // The search is for the block of 16, not for the string. If the first module with that block
    // has an empty slot, the result is 0 and no further module is tried.
    HINSTANCE h = AfxFindResourceHandle(MAKEINTRESOURCE((nIDString >> 4) + 1), RT_STRING);
    int n = LoadString(h, nIDString, lpszBuf, (int)nMaxBuf);
    if (n == 0 && lpszBuf && nMaxBuf) lpszBuf[0] = 0;
    return n;
}

BOOL AfxLoadString(UINT nIDString, CString& rString)
{
    // the string may be in a block that the current module lacks while a library has it
    AFX_MODULE_STATE& s = ModuleState();
    // Unlike the buffer form, this one asks each module for the string itself and goes on past a
    // block whose slot is empty. Libraries are tried in chain order, with no separate pass for
    // system ones.
    std::vector<HINSTANCE> order{s.m_hCurrentResourceHandle};
    for (CDynLinkLibrary* l = s.m_pFirstLibrary; l; l = l->m_pNextDLL)
        order.push_back(l->m_hResource);
    for (HINSTANCE h : order) {
        char buf[4100];
        int n = LoadString(h, nIDString, buf, (int)sizeof buf);
        if (n > 0) {
            rString = CString(buf, n);
            return TRUE;
        }
    }
    rString.Empty();
    return FALSE;
}

BOOL AfxInitRichEdit()
{
    return TRUE;
}
BOOL AfxInitRichEdit2()
{
    return TRUE;
}
void InitCommonControls() {}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*)
{
    return TRUE;
}

// ---- UTF-16 --------------------------------------------------------------------------------

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR src, int cb, LPWSTR dst, int cch)
{
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length means a terminated string, and the terminator is then converted and
    // counted: "ab" with -1 gives 3. With an explicit length no terminator is added.
    size_t n = cb < 0 ? std::strlen(src) + 1 : (size_t)cb;
    std::u16string w;
    if (CodePage == CP_UTF8) {
        w = Utf8ToUtf16(src, n);
    } else {
        // the terminator is converted as a character of its own
        w = GbkToWide(src, n);
        // Makes sure that a zero ending the input also ends the output, without doubling one that
        // the conversion kept.
        if (n > 0 && src[n - 1] == 0 && (w.empty() || w.back() != 0)) w += u'\0';
    }
    // A zero-sized destination asks for the needed length in 16-bit units, so dst may be null
    // here.
    if (cch == 0) return (int)w.size();
    // The result is written whole or not at all; a short buffer is left untouched.
    if (!dst || (int)w.size() > cch) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, w.data(), w.size() * sizeof(WCHAR));
    return (int)w.size();
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR src, int cch, LPSTR dst, int cb, LPCSTR,
                        BOOL* used)
{
    if (used) *used = FALSE;
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = cch < 0 ? (size_t)lstrlenW(src) + 1 : (size_t)cch;
    // Every code page other than UTF-8 is handled as GBK, as in MultiByteToWideChar.
    std::string s = CodePage == CP_UTF8 ? Utf16ToUtf8(src, n) : WideToGbk(src, n);
    // The promised terminator is restored if the conversion dropped it, which keeps the returned
    // count in line with the text copied.
    if (cch < 0 && (s.empty() || s.back() != 0)) s += '\0';
    if (cb == 0) return (int)s.size();
    if (!dst || (int)s.size() > cb) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, s.data(), s.size());
    return (int)s.size();
}

// Counts 16-bit units, so a surrogate pair adds two. Null counts as an empty string.
int lstrlenW(LPCWSTR s)
{
    int n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}
