// The application object and its profile file.
#include "platform/wnd/AfxApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

namespace {

// The pointer AfxGetApp hands out. It is returned by reference so that the constructor, the
// destructor and AfxGetApp all change the same static.
CWinApp*& Current()
{
    static CWinApp* app = nullptr;
    return app;
}

// The object AfxGetApp makes when the host made none; a host's object replaces it.
CWinApp*& Fallback()
{
    static CWinApp* app = nullptr;
    return app;
}

// The string is allocated once and never freed, so it can still be used while other static objects
// are being destroyed at exit.
std::string& FolderSetting()
{
    static std::string* s = new std::string;
    return *s;
}

// V3D_PROFILE_DIR wins and is used as it stands; otherwise the folder sits under HOME, or under
// the working directory when HOME is missing. A variable set to empty text counts as unset.
std::string DefaultFolder()
{
    const char* env = std::getenv("V3D_PROFILE_DIR");
    if (env && *env) return env;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/Vantrel3DBIM";
}

// The file name part of a profile name: folders and leading dots are not allowed to steer
// where the file goes.
std::string SafeFileName(const char* name)
{
    std::string s = name ? name : "";
    // Both slash kinds count as separators, so "..\x/demo.ini" becomes "demo.ini". A name such as
    // ".." loses all its dots and ends as "app.ini".
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    while (!s.empty() && s[0] == '.') s.erase(0, 1);
    if (s.empty()) s = "app.ini";
    return s;
}

void MakeFolders(const std::string& path)
{
    // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". Results are ignored
    // because a folder that already exists also makes mkdir fail; a folder that really can't be
    // made shows up when Save opens its file.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// A profile file: sections of entries, kept in their order.
struct Profile {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<Section> sections;

    static std::string Trim(const std::string& s)
    {
        size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
    // Returns false with no sections if the file can't be opened. Callers ignore that result, so a
    // missing file reads as an empty profile. Comment lines, lines without '=' and entries ahead
    // of the first section are not kept, so a later Save writes the file without them.
    bool Load(const std::string& path)
    {
        sections.clear();
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
        size_t pos = 0;
        // The last line needs no newline: end then becomes text.size() and pos moves one past it,
        // which stops the loop.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string line = Trim(text.substr(pos, end - pos));
            pos = end + 1;
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '[') {
                size_t close = line.find(']');
                // For "[View]" the bracket is at 5, so 4 characters are taken from position 1.
                // Without a closing bracket the rest of the line is the name.
                sections.push_back(
                    Section{Trim(line.substr(1, close == std::string::npos ? std::string::npos
                                                                           : close - 1)),
                            {}});
                continue;
            }
            // Only the first '=' splits, so "a=b=c" gives entry "a" with value "b=c".
            size_t eq = line.find('=');
            if (eq == std::string::npos || sections.empty()) continue;
            sections.back().entries.push_back(
                {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
        }
        return true;
    }
    // Writes a temporary file beside the target and renames it over the target, so a failed write
    // leaves the old profile in place.
    bool Save(const std::string& path) const
    {
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
        std::string tmp = path + ".tmp";
        FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return false;
        bool ok = true;
        for (const Section& s : sections) {
            ok = ok && std::fprintf(f, "[%s]\n", s.name.c_str()) >= 0;
            for (auto& e : s.entries)
                ok = ok && std::fprintf(f, "%s=%s\n", e.first.c_str(), e.second.c_str()) >= 0;
        }
        // fclose stands first so that it runs even after a failed write. It also flushes the
        // buffer, so a full disk may only be reported here.
        ok = (std::fclose(f) == 0) && ok;
        if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
            std::remove(tmp.c_str());
            return false;
        }
        return true;
    }
    // With duplicate sections the first match wins. The pointer leads into the vector and goes
    // stale once sections are added or removed.
    Section* Find(const char* name)
    {
        std::string u = UpperName(name);
        for (auto& s : sections)
            if (UpperName(s.name.c_str()) == u) return &s;
        return nullptr;
    }
    // The result points into this profile, so it must be used before the profile changes or goes
    // away. Null means the section or entry is absent, which differs from an empty value.
    const std::string* Get(const char* section, const char* entry)
    {
        Section* s = Find(section);
        if (!s || !entry) return nullptr;
        std::string u = UpperName(entry);
        for (auto& e : s->entries)
            if (UpperName(e.first.c_str()) == u) return &e.second;
        return nullptr;
    }
    void Set(const char* section, const char* entry, const char* value)
    {
        Section* s = Find(section);
        if (!entry) { // the whole section goes
            if (s) sections.erase(sections.begin() + (s - sections.data()));
            return;
        }
        if (!s) {
            // Removing an entry from a section that doesn't exist must not create that section.
            if (!value) return;
            sections.push_back(Section{section, {}});
            s = &sections.back();
        }
        std::string u = UpperName(entry);
        for (size_t i = 0; i < s->entries.size(); ++i)
            if (UpperName(s->entries[i].first.c_str()) == u) {
                // A replaced entry keeps its place and its stored spelling; a null value removes
                // it.
                if (value)
                    s->entries[i].second = value;
                else
                    s->entries.erase(s->entries.begin() + (std::ptrdiff_t)i);
                return;
            }
        if (value) s->entries.push_back({entry, value});
    }
};

// Refuses null, empty text and characters that would break up a "[section]" or "entry=value" line
// when it is loaded again.
bool ValidName(const char* s)
{
    if (!s || !*s) return false;
    for (; *s; ++s)
        if (*s == '\n' || *s == '\r' || *s == '[' || *s == ']' || *s == '=') return false;
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    m_strAppName = lpszAppName ? lpszAppName : AfxGetAppName();
    m_strProfileName = m_strAppName + ".INI";
    m_pszAppName = m_strAppName;
    m_pszProfileName = m_strProfileName;
    m_pszExeName = m_pszAppName;
    m_hInstance = AfxGetInstanceHandle();
    // The first host object becomes current, taking over from the fallback if there is one.
    // Further objects leave it in place.
    if (!Current() || Current() == Fallback()) Current() = this;
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    m_pDocManager = nullptr;
    // When the current host object goes, the fallback takes over again if one was made.
    if (Current() == this) Current() = Fallback() == this ? nullptr : Fallback();
    SelectPrinter(nullptr, nullptr, TRUE);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return LoadCursor(MAKEINTRESOURCE(nIDResource));
}
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    // A null instance selects the system's predefined cursors instead of a module's resources.
    return ::LoadCursor(nullptr, lpszCursorName);
}
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const
{
    return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDCursor));
}
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return LoadIcon(MAKEINTRESOURCE(nIDResource));
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    return ::LoadIcon(nullptr, lpszIconName);
}

CString CWinApp::GetProfilePath() const
{
    CString folder = PlatformGetProfileFolder();
    std::string f = folder.GetString();
    if (!f.empty() && f.back() != '/') f += '/';
    return CString((f + SafeFileName(m_pszProfileName)).c_str());
}

// The file is read afresh on each call, so outside edits are seen. A missing or empty value gives
// the default, but text without leading digits gives 0. Negative numbers come back wrapped into
// UINT and need a cast to int.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    Profile p;
    p.Load(GetProfilePath().GetString());
    const std::string* v = p.Get(lpszSection, lpszEntry);
    if (!v || v->empty()) return (UINT)nDefault;
    return (UINT)std::strtol(v->c_str(), nullptr, 10);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return WriteProfileString(lpszSection, lpszEntry, std::to_string(nValue).c_str());
}

// The default stands in only for a missing entry; an entry stored empty comes back empty.
CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    Profile p;
    p.Load(GetProfilePath().GetString());
    const std::string* v = p.Get(lpszSection, lpszEntry);
    if (!v) return CString(lpszDefault ? lpszDefault : "");
    return CString(v->c_str());
}

// A null entry removes the whole section and a null value removes the entry. The file is loaded,
// changed and saved whole, so other sections survive.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!ValidName(lpszSection) || (lpszEntry && !ValidName(lpszEntry))) return FALSE;
    // A line break would turn the rest of the value into a separate line at the next load.
    if (lpszValue && (std::strchr(lpszValue, '\n') || std::strchr(lpszValue, '\r'))) return FALSE;
    std::string path = GetProfilePath().GetString();
    Profile p;
    p.Load(path);
    p.Set(lpszSection, lpszEntry, lpszValue);
    return p.Save(path) ? TRUE : FALSE;
}

// On success the caller owns the array and frees it with delete[]. On failure the outputs that
// were given hold null and 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData) *ppData = nullptr;
    if (pBytes) *pBytes = 0;
    if (!ppData || !pBytes) return FALSE;
    Profile p;
    p.Load(GetProfilePath().GetString());
    const std::string* v = p.Get(lpszSection, lpszEntry);
    if (!v || v->size() % 2) return FALSE;
    for (char c : *v)
        if (c < 'A' || c > 'P') return FALSE;
    UINT n = (UINT)(v->size() / 2);
    // An empty value still succeeds, with a non-null array and a count of 0.
    BYTE* data = new BYTE[n ? n : 1];
    for (UINT i = 0; i < n; ++i)
        data[i] = (BYTE)(((*v)[2 * i] - 'A') | (((*v)[2 * i + 1] - 'A') << 4));
    *ppData = data;
    *pBytes = n;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (!pData && nBytes) return FALSE;
    std::string s;
    s.reserve((size_t)nBytes * 2);
    // Each byte becomes two letters from 'A' to 'P', low half first: 0x3A is written as "KD".
    // GetProfileBinary relies on this order.
    for (UINT i = 0; i < nBytes; ++i) {
        s += (char)('A' + (pData[i] & 0x0F));
        s += (char)('A' + ((pData[i] >> 4) & 0x0F));
    }
    return WriteProfileString(lpszSection, lpszEntry, s.c_str());
}

// The key is only stored; GetProfilePath doesn't use it, so profiles stay in the file.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey;
}

CWinApp* AfxGetApp()
{
    if (Current()) return Current();
    if (!Fallback()) {
        Fallback() = new CWinApp(); // the host made none
        Current() = Fallback();
    }
    return Current();
}

// Null or empty text brings back the default folder. Later profile calls use the new folder at
// once, since the path is built on each call.
void PlatformSetProfileFolder(const char* lpszFolder)
{
    FolderSetting() = lpszFolder ? lpszFolder : "";
}

CString PlatformGetProfileFolder()
{
    return CString(FolderSetting().empty() ? DefaultFolder().c_str() : FolderSetting().c_str());
}
