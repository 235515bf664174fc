/*
 * Wraps file, folder and resource operations for the library. Functions that take bare names put
 * G_strWorkPath in front of them through work_path, while the others use the path they are given.
 * Wildcard deletion and copying walk a _findfirst search, which has to be closed once it has
 * opened. Folder creation comes in two forms, one recursing from the last separator and one
 * walking from the front. SelectPath calls whatever browser g_folderBrowser holds, so a
 * replacement has to be installed before it runs.
 */
#include "foundation/FileUtil.h"

#include "platform/core/RuntimeCompat.h"
#include "platform/core/LineReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Module.h"
#include "foundation/Reporter.h"
#include "foundation/OutOfMemory.h"

namespace {

// Plain concatenation: no separator is inserted, so G_strWorkPath must already end with one. A
// null name gives the work folder itself.
CString work_path(const char* name)
{
    return G_strWorkPath + (name ? name : "");
}

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

bool is_folder(const char* path)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out before that bit is tested.
    const uint32_t a = GetFileAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Appends to bytes without clearing it, so the caller passes an empty vector. An empty file is a
// success that adds nothing.
bool read_whole(const char* path, std::vector<char>& bytes)
{
    FILE* fp = v3d_fopen(path, "rb");
    if (!fp) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(fp);
    return true;
}

} // namespace

void get_full_path_name(const char* name, char* out, int size)
{
    // A negative size cast to size_t would become a huge limit; with size 0 or less, out is not
    // touched at all.
    if (size > 0) GbkCopyTruncate(out, static_cast<size_t>(size), work_path(name));
}

void get_full_path_name(const char* name, char* out)
{
    get_full_path_name(name, out, 300);
}

int CopyFile_InWorkPath(const char* from, const char* to)
{
    return CopyFile(work_path(from), work_path(to), 0);
}

void RemoveFile_InWorkPath(const char* name)
{
    v3d_remove(work_path(name));
}

void RenameFile_InWorkPath(const char* from, const char* to)
{
    // Kept in a variable because the error message needs the same joined path after the rename has
    // failed.
    const CString target = work_path(to);
    if (v3d_rename(work_path(from), target) != 0)
        tell_error1(301, "生成文件%s时发生错误 !", static_cast<const char*>(target));
}

int if_file_exist(const char* path)
{
    FILE* fp = v3d_fopen(path, "rt");
    if (!fp) return 0;
    std::fclose(fp);
    return 1;
}

int FileCompare(const char* path1, const char* path2)
try {
    std::vector<char> a, b;
    // 0 means "different" as well as "could not be opened"; two empty files compare as equal.
    if (!read_whole(path1, a) || !read_whole(path2, b)) return 0;
    return a == b ? 1 : 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("FileCompare");
    return 0;
}

int remove_files(CString folder, const char* pattern)
{
    _finddata_t info;
    const intptr_t h = _findfirst(folder + (pattern ? pattern : ""), &info);
    if (h == -1) return 0;
    bool matched = false;
    bool failed = false;
    do {
        // In a do-while, continue still evaluates the condition, so the search advances past a
        // subfolder. Skipping before matched is set makes a search that finds only folders answer
        // 0.
        if (info.attrib & _A_SUBDIR) continue;
        matched = true;
        // One failure does not stop the loop; the remaining matches are still tried and the result
        // is 0.
        if (v3d_remove(folder + info.name) != 0) failed = true;
    } while (_findnext(h, &info) == 0);
    _findclose(h);
    return (matched && !failed) ? 1 : 0;
}

void copy_files(CString fromFolder, CString toFolder, const char* pattern)
{
    _finddata_t info;
    const intptr_t h = _findfirst(fromFolder + (pattern ? pattern : ""), &info);
    if (h == -1) return;
    do {
        if (info.attrib & _A_SUBDIR) continue;
        // The last argument 1 makes CopyFile refuse an existing target. Its result is dropped, so
        // one refused file does not stop the others.
        CopyFile(fromFolder + info.name, toFolder + info.name, 1);
    } while (_findnext(h, &info) == 0);
    _findclose(h);
}

namespace {

// A resource type or name given as text: "#123" names the number 123.
LPCTSTR resource_id(const CString& s)
{
    const char* p = s;
    if (p[0] == '#' && p[1] >= '0' && p[1] <= '9') {
        // "#10" gives the number 10. "#0" and "#70000" fall outside the 16-bit range of a numeric
        // id and are looked up as text, through a pointer into s that is valid only while s lives.
        const long id = std::strtol(p + 1, nullptr, 10);
        if (id > 0 && id <= 0xFFFF) return MAKEINTRESOURCE(id);
    }
    return p;
}

// The platform's folder browser.
BOOL system_folder_browser(HWND owner, const char* title, UINT flags, CString& chosen)
{
    BROWSEINFO bi = {};
    char name[MAX_PATH] = "";
    bi.hwndOwner = owner;
    bi.pszDisplayName = name;
    bi.lpszTitle = title;
    bi.ulFlags = flags;
    LPITEMIDLIST item = SHBrowseForFolder(&bi);
    if (!item) return FALSE;
    char path[MAX_PATH] = "";
    const BOOL ok = SHGetPathFromIDList(item, path);
    // The item list is allocated by the shell and must be freed here whether or not it could be
    // turned into a path.
    CoTaskMemFree(item);
    if (ok) chosen = path;
    return ok;
}

// Never null: it starts with the platform browser, and V3dSetFolderBrowser puts that back when
// given null. SelectPath therefore calls it without a check.
V3dFolderBrowser g_folderBrowser = system_folder_browser;

} // namespace

int SaveResouceDataToFile(CString type, CString name, CString path)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC res = FindResource(module, resource_id(name), resource_id(type));
    if (!res) return 0;
    HGLOBAL data = LoadResource(module, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    const DWORD size = SizeofResource(module, res);
    // Checked before the file is opened, because "wb" would already have emptied an existing file.
    // A resource of size 0 passes and yields an empty file.
    if (!bytes && size > 0) return 0;
    FILE* fp = v3d_fopen(path, "wb");
    if (!fp) return 0;
    const bool ok = size == 0 || std::fwrite(bytes, 1, size, fp) == size;
    std::fclose(fp);
    return ok ? 1 : 0;
}

V3dFolderBrowser V3dSetFolderBrowser(V3dFolderBrowser browser)
{
    V3dFolderBrowser old = g_folderBrowser;
    g_folderBrowser = browser ? browser : system_folder_browser;
    return old;
}

CString SelectPath(CWnd* parent, CString title)
{
    CString chosen;
    const UINT flags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_EDITBOX;
    if (!g_folderBrowser(parent ? parent->GetSafeHwnd() : nullptr, title, flags, chosen) ||
        chosen.IsEmpty())
        return CString();
    // The last character, not the last byte: a GBK trail byte may be 0x5C.
    const char* start = chosen;
    const char* last = GbkPrev(start, start + chosen.GetLength());
    // A two-byte last character cannot be a separator, whatever its second byte. "D:\work" becomes
    // "D:\work/", while "D:\" stays as it is.
    if (GbkCharLen(last) != 1 || !is_separator(*last)) chosen += '/';
    return chosen;
}

// ext may come with or without its dot: "a/b.txt" with "dxf" or ".dxf" gives "a/b.DXF". An empty
// ext removes the old extension together with its dot.
CString ConfirmFileExt(CString path, CString ext)
{
    ext.MakeUpper();
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], oldExt[_MAX_EXT];
    _splitpath(path, drive, dir, fname, oldExt);
    CString result;
    if (drive[0]) result += drive;
    result += dir;
    result += fname;
    if (!ext.IsEmpty()) {
        if (ext[0] != '.') result += '.';
        result += ext;
    }
    return result;
}

int MakeDirectory(CString path)
try {
    std::string p(static_cast<const char*>(path));
    // Index of the last separator and the last ':' found character by character.
    auto scan = [](const std::string& s, long& lastSep, long& lastColon) {
        lastSep = lastColon = -1;
        // Steps by whole GBK characters, since the second byte of a character may equal a
        // backslash. The step is at least 1, so the loop ends even where GbkCharLen answers 0.
        for (size_t i = 0; i < s.size();) {
            const int len = GbkCharLen(s.c_str() + i);
            if (len == 1 && is_separator(s[i]))
                lastSep = static_cast<long>(i);
            else if (len == 1 && s[i] == ':')
                lastColon = static_cast<long>(i);
            i += len > 0 ? static_cast<size_t>(len) : 1;
        }
    };
    long lastSep, lastColon;
    scan(p, lastSep, lastColon);
    if (!p.empty() && lastSep == static_cast<long>(p.size()) - 1) {
        if (p.size() == 1) return 1; // the root folder
        p.erase(p.size() - 1);
        // The erased separator was the last one, so lastSep must be found again: "a/b/" becomes
        // "a/b" and lastSep goes from 3 to 1.
        scan(p, lastSep, lastColon);
    }
    if (!p.empty() && p.back() == ':' && lastColon == static_cast<long>(p.size()) - 1) return 1;
    const uint32_t attr = GetFileAttributes(p.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES) return (attr & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    // Recurses only when there is a parent to create. "a/b/c" first makes "a/b"; "/x" (lastSep 0)
    // and "C:/x" (lastSep 2, lastColon 1) stop here because their parent is a root.
    if (lastSep >= 1 && lastSep > lastColon + 1) {
        if (!MakeDirectory(CString(p.substr(0, static_cast<size_t>(lastSep))))) return 0;
    }
    return CreateDirectory(p.c_str(), nullptr) ? 1 : 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("MakeDirectory");
    return 0;
}

// A folder is created when the separator after it is reached, so "a/b/c" creates "a" and "a/b"
// only, while "a/b/c/" creates all three.
int MakeMutDir(const char* path)
try {
    if (!path) return 0;
    std::string prefix;
    for (const char* p = path; *p;) {
        const int len = GbkCharLen(p);
        if (len == 1 && is_separator(*p)) {
            const bool bareDrive = prefix.size() == 2 && prefix[1] == ':';
            const bool root = prefix.size() == 1 && is_separator(prefix[0]);
            // The result of _mkdir is ignored; the is_folder test at the end decides for the whole
            // path.
            if (!prefix.empty() && !root && !bareDrive && !is_folder(prefix.c_str()))
                _mkdir(prefix.c_str());
        }
        prefix.append(p, static_cast<size_t>(len));
        p += len;
    }
    return is_folder(path) ? 1 : 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("MakeMutDir");
    return 0;
}
