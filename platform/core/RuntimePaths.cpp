// Paths, folder search, folders and files of the Windows C runtime.
#include "platform/core/RuntimeCompat.h"
#include "platform/core/RuntimeInternal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

// Carries Windows path, folder-search and file calls over to POSIX ones. Paths that reach the
// system are first normalised to forward slashes, and scans for separators or dots step over
// two-byte GBK characters, because a trail byte can have the value of a backslash. A folder search
// gathers and sorts its matches in _findfirst and stores them under a handle in a mutex-guarded
// map; _findnext steps through that stored list and _findclose frees it. Failures generally come
// back as -1 or null with errno set, and v3d_rename sets the Windows last error as well.
bool is_sep(char c)
{
    return c == '\\' || c == '/';
}

// Copies at most size - 1 bytes of src (cut at a character boundary) and terminates.
void copy_cut(char* out, size_t size, const char* src, size_t len)
{
    // A null out is skipped, so callers of _splitpath may pass null for the parts they do not
    // want.
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    while (n < len) {
        size_t step = (n + 1 < len && v3d_gbk_pair(src + n)) ? 2 : 1;
        // One byte stays reserved for the terminator, and a pair that would straddle the limit is
        // dropped whole. With size 4, "ab" plus a pair stops at n = 2, since 2 + 2 exceeds 3, and
        // leaves "ab".
        if (n + step > size - 1) break;
        n += step;
    }
    memmove(out, src, n); // out may be src itself
    out[n] = '\0';
}

// Index one past the last separator of s[0..len) (0 when none), stepping over double-byte
// characters.
size_t after_last_sep(const char* s, size_t len)
{
    size_t cut = 0;
    for (size_t i = 0; i < len;) {
        if (i + 1 < len && v3d_gbk_pair(s + i)) {
            i += 2;
            continue;
        }
        if (is_sep(s[i])) cut = i + 1;
        ++i;
    }
    return cut;
}

} // namespace

// ---- Paths ---------------------------------------------------------------------------------

char* v3d_normalize_path(const char* path, char* out, size_t size)
{
    if (out == nullptr || size == 0) return out;
    if (path == nullptr) path = "";
    size_t len = strlen(path);
    copy_cut(out, size, path, len);
    // Works on the copy in out, so path and out may be the same buffer.
    for (char* p = out; *p;) {
        if (v3d_gbk_pair(p)) {
            p += 2;
            continue;
        }
        if (*p == '\\') *p = '/';
        ++p;
    }
    return out;
}

// Same conversion without a length limit; a null path gives an empty string.
std::string v3d_normalize_path(const char* path)
{
    std::string s = path ? path : "";
    for (size_t i = 0; i < s.size();) {
        if (i + 1 < s.size() && v3d_gbk_pair(&s[i])) {
            i += 2;
            continue;
        }
        if (s[i] == '\\') s[i] = '/';
        ++i;
    }
    return s;
}

// Cuts the path into four pieces that join up to the original again, unless a piece exceeds its
// limit. "C:\dir\a.b.txt" gives "C:", "\dir\", "a.b" and ".txt". Each non-null buffer must have
// its full _MAX_ size, as no lengths are passed in.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (path == nullptr) path = "";
    const char* p = path;
    if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
        copy_cut(drive, _MAX_DRIVE, p, 2);
        p += 2;
    } else if (drive) {
        drive[0] = '\0';
    }
    size_t len = strlen(p);
    size_t nameStart = after_last_sep(p, len);
    copy_cut(dir, _MAX_DIR, p, nameStart);
    // Last '.' of the last component ('.' is never a trail byte).
    const char* name = p + nameStart;
    size_t nameLen = len - nameStart;
    // With no dot found, dot stays at the end of the name, so fname takes all of it and ext
    // becomes empty.
    size_t dot = nameLen;
    for (size_t i = 0; i < nameLen;) {
        if (i + 1 < nameLen && v3d_gbk_pair(name + i)) {
            i += 2;
            continue;
        }
        if (name[i] == '.') dot = i;
        ++i;
    }
    copy_cut(fname, _MAX_FNAME, name, dot);
    copy_cut(ext, _MAX_EXT, name + dot, nameLen - dot);
}

// Inverse of _splitpath: adds the colon, a separator after dir and the dot before ext where they
// are lacking. path must have room for _MAX_PATH bytes; longer results are cut.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext)
{
    if (path == nullptr) return;
    std::string s;
    if (drive && drive[0]) {
        s += drive[0];
        s += ':';
    }
    if (dir && dir[0]) {
        s += dir;
        size_t n = strlen(dir);
        // The last character is a separator only when it is not a trail byte.
        if (after_last_sep(dir, n) != n) s += '/';
    }
    if (fname) s += fname;
    if (ext && ext[0]) {
        if (ext[0] != '.') s += '.';
        s += ext;
    }
    // The result is built apart and copied last, so path may also be one of the inputs.
    copy_cut(path, _MAX_PATH, s.data(), s.size());
}

// Resolves the path by its text alone, so the target need not exist and symbolic links are not
// followed. With the current folder /data/x, "..\a\.\b\" becomes "/data/a/b/".
char* _fullpath(char* absPath, const char* relPath, size_t maxlen)
{
    std::string in = v3d_normalize_path(relPath ? relPath : "");
    std::string base;
    if (in.empty() || in[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) return nullptr;
        base = cwd;
        base += '/';
    }
    std::string whole = base + in;
    std::vector<std::string> parts;
    size_t i = 0;
    // Empty components, from doubled, leading or trailing slashes, are skipped. The last pass sets
    // i to size + 1, which ends the loop.
    while (i <= whole.size()) {
        size_t j = whole.find('/', i);
        if (j == std::string::npos) j = whole.size();
        std::string comp = whole.substr(i, j - i);
        if (comp == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!comp.empty() && comp != ".") {
            parts.push_back(comp);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& c : parts) out += "/" + c;
    if (out.empty()) out = "/";
    // The split lost a trailing slash, so it is put back, except on the root, which already is
    // one.
    if (!in.empty() && (in.back() == '/') && out != "/") out += '/';
    // With no buffer given, the result is allocated with malloc, maxlen is ignored and the caller
    // must free it.
    if (absPath == nullptr) {
        char* buf = static_cast<char*>(malloc(out.size() + 1));
        if (buf) memcpy(buf, out.c_str(), out.size() + 1);
        return buf;
    }
    // The terminator counts towards maxlen; on failure absPath is left untouched.
    if (out.size() + 1 > maxlen) {
        errno = ERANGE;
        return nullptr;
    }
    memcpy(absPath, out.c_str(), out.size() + 1);
    return absPath;
}

// ---- Folder search -------------------------------------------------------------------------

namespace {

// Matches name against pattern; '*' any run, '?' one character; ASCII case folded.
bool wild_match(const char* pat, const char* name)
{
    // Iterative matcher with one backtrack point for the last '*'.
    const char* starPat = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pat == '*') {
            // The star first takes an empty run. Only the latest star needs remembering, as an
            // earlier one taking more could not help. For "*b" on "ab", 'b' fails against 'a', so
            // the star takes 'a' and the retry matches.
            starPat = ++pat;
            starName = name;
            continue;
        }
        int nl = v3d_gbk_char_len(name);
        if (*pat == '?') {
            ++pat;
            name += nl;
            continue;
        }
        int pl = v3d_gbk_char_len(pat);
        // Both characters must have the same byte length. Pairs are compared exactly, because a
        // trail byte may look like an ASCII letter and folding it would equate different
        // characters.
        if (pl != 0 && pl == nl &&
            (nl == 2 ? (pat[0] == name[0] && pat[1] == name[1])
                     : v3d_internal::FoldAscii(*pat) == v3d_internal::FoldAscii(*name))) {
            pat += pl;
            name += nl;
            continue;
        }
        if (starPat == nullptr) return false;
        pat = starPat;
        // The star's run grows by one whole character, so the retry starts on a character
        // boundary.
        starName += v3d_gbk_char_len(starName);
        name = starName;
    }
    while (*pat == '*') ++pat;
    return *pat == '\0';
}

// Tries the pattern as written, then the Windows rules for names without a dot: "*.*" fails on
// "README" at first, then matches it as "*".
bool pattern_match(const std::string& pat, const char* name)
{
    if (wild_match(pat.c_str(), name)) return true;
    // As on Windows, "x.*" also takes the names without an extension.
    if (strchr(name, '.') != nullptr) return false;
    if (pat.size() >= 2 && pat.compare(pat.size() - 2, 2, ".*") == 0)
        return wild_match(pat.substr(0, pat.size() - 2).c_str(), name);
    // "x." takes the names without an extension.
    if (pat.size() >= 2 && pat.back() == '.' && pat[pat.size() - 2] != '.')
        return wild_match(pat.substr(0, pat.size() - 1).c_str(), name);
    return false;
}

// Snapshot of one search: files added or removed after _findfirst do not change it. next is the
// index of the entry to hand out next.
struct FindState {
    std::vector<_finddata_t> entries;
    size_t next = 0;
};

// Guards the map, the handle counter and the position inside each stored search.
std::mutex g_findMutex;
std::map<intptr_t, std::unique_ptr<FindState>> g_finds;
// Handles count up from 1 and are not reused after closing, so a stale handle is not found and
// cannot reach another search.
intptr_t g_nextFind = 1;

// folder must be empty or end in a separator, since the name is simply appended.
void fill_find_data(const std::string& folder, const char* name, _finddata_t* d)
{
    memset(d, 0, sizeof *d);
    copy_cut(d->name, sizeof d->name, name, strlen(name));
    std::string full = folder + name;
    struct stat st;
    // stat describes a link's target; lstat takes over for a dangling link. If both fail, the
    // entry keeps its name with all other fields zero.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) return;
    d->attrib = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
    if (access(full.c_str(), W_OK) != 0) d->attrib |= _A_RDONLY;
    d->time_create = st.st_ctime;
    d->time_access = st.st_atime;
    d->time_write = st.st_mtime;
    d->size = static_cast<_fsize_t>(st.st_size);
}

// Ignores case first, then breaks ties exactly, since "A" and "a" can be two files here. The order
// thus does not depend on that of readdir.
bool name_less(const _finddata_t& a, const _finddata_t& b)
{
    int c = _stricmp(a.name, b.name);
    return c != 0 ? c < 0 : strcmp(a.name, b.name) < 0;
}

} // namespace

// Wildcards count only in the last component. A result of -1 leaves no handle behind, so there is
// nothing to close.
intptr_t _findfirst(const char* spec, struct _finddata_t* info)
{
    if (spec == nullptr || info == nullptr) {
        errno = EINVAL;
        return -1;
    }
    std::string s = v3d_normalize_path(spec);
    size_t cut = after_last_sep(s.c_str(), s.size());
    std::string folder = s.substr(0, cut);
    std::string pat = s.substr(cut);
    if (pat.empty()) {
        errno = ENOENT;
        return -1;
    }
    // A bare pattern such as "*.txt" searches the current folder.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        errno = ENOENT;
        return -1;
    }
    auto state = std::make_unique<FindState>();
    // The entries "." and ".." are not filtered out, so "*" returns them too.
    while (struct dirent* e = readdir(dir)) {
        if (!pattern_match(pat, e->d_name)) continue;
        _finddata_t d;
        fill_find_data(folder, e->d_name, &d);
        state->entries.push_back(d);
    }
    closedir(dir);
    if (state->entries.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::sort(state->entries.begin(), state->entries.end(), name_less);
    *info = state->entries[0];
    // Entry 0 has just been handed out, so _findnext starts at 1.
    state->next = 1;
    // Taken only now, so reading the folder does not hold up other searches.
    std::lock_guard<std::mutex> lock(g_findMutex);
    intptr_t h = g_nextFind++;
    g_finds[h] = std::move(state);
    return h;
}

int _findnext(intptr_t handle, struct _finddata_t* info)
{
    // Held to the end, because a _findclose on another thread would otherwise free the entries in
    // use.
    std::lock_guard<std::mutex> lock(g_findMutex);
    auto it = g_finds.find(handle);
    if (it == g_finds.end() || info == nullptr) {
        errno = EINVAL;
        return -1;
    }
    FindState& st = *it->second;
    // The end of the list gives ENOENT, a bad handle EINVAL. The handle stays valid until
    // _findclose.
    if (st.next >= st.entries.size()) {
        errno = ENOENT;
        return -1;
    }
    *info = st.entries[st.next++];
    return 0;
}

int _findclose(intptr_t handle)
{
    std::lock_guard<std::mutex> lock(g_findMutex);
    // Erasing the entry frees its list; closing the same handle twice fails with EINVAL.
    if (g_finds.erase(handle) == 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

// ---- Folders and files ---------------------------------------------------------------------

int _mkdir(const char* path)
{
    return mkdir(v3d_normalize_path(path).c_str(), 0777);
}
int _rmdir(const char* path)
{
    return rmdir(v3d_normalize_path(path).c_str());
}
int _chdir(const char* path)
{
    return chdir(v3d_normalize_path(path).c_str());
}

char* _getcwd(char* buf, int maxlen)
{
    // glibc allocates a buffer of the needed size here, which the caller must free; maxlen is
    // ignored.
    if (buf == nullptr) return getcwd(nullptr, 0);
    if (maxlen <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    return getcwd(buf, static_cast<size_t>(maxlen));
}

int _access(const char* path, int mode)
{
    int how;
    // Only the modes 0, 2, 4 and 6 are taken; others fail before the file system is asked.
    switch (mode) {
    case 0: how = F_OK; break;
    case 2: how = W_OK; break;
    case 4: how = R_OK; break;
    case 6: how = R_OK | W_OK; break;
    default: errno = EINVAL; return -1;
    }
    return access(v3d_normalize_path(path).c_str(), how);
}

int _unlink(const char* path)
{
    return unlink(v3d_normalize_path(path).c_str());
}
int _fileno(FILE* fp)
{
    return fp ? fileno(fp) : -1;
}

int64_t _filelengthi64(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return st.st_size;
}
long _filelength(int fd)
{
    return static_cast<long>(_filelengthi64(fd));
}

FILE* v3d_fopen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    char m[8];
    size_t n = 0;
    for (const char* p = mode; *p && *p != ','; ++p) { // ",ccs=..." is dropped as well
        // Other letters, such as 'b' and 't', are dropped: "rb+,ccs=UTF-8" becomes "r+". At most
        // seven characters are kept.
        if ((*p == 'r' || *p == 'w' || *p == 'a' || *p == '+' || *p == 'x') && n + 1 < sizeof m)
            m[n++] = *p;
    }
    m[n] = '\0';
    FILE* fp = nullptr;
    try {
        fp = fopen(v3d_normalize_path(path).c_str(), m);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM; // no room for the path's normalised form
        return nullptr;
    }
    struct stat st;
    if (fp && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A folder opens as a stream on Linux, never on Windows.
        fclose(fp);
        // Set after fclose, which may change errno itself.
        errno = EACCES;
        return nullptr;
    }
    return fp;
}

int v3d_rename(const char* from, const char* to)
{
    std::string a = v3d_normalize_path(from), b = v3d_normalize_path(to);
    // A plain rename would silently replace an existing target; this form refuses in one atomic
    // step.
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) {
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // File system without the no-replace form: test, then rename.
        struct stat st;
        // lstat makes a dangling link count as an existing target.
        if (lstat(b.c_str(), &st) == 0) {
            errno = EEXIST;
        } else if (rename(a.c_str(), b.c_str()) == 0) {
            SetLastError(ERROR_SUCCESS);
            return 0;
        }
    }
    // Reached from both ways of renaming, so an existing target reports the same pair of errors in
    // either case.
    if (errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        errno = EACCES;
    } else {
        SetLastError(v3d_errno_to_win32(errno));
    }
    return -1;
}

int v3d_remove(const char* path)
{
    std::string p = v3d_normalize_path(path);
    struct stat st;
    // lstat does not follow links, so a link to a folder is itself removed, while a real folder is
    // refused.
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EACCES;
        return -1;
    }
    return unlink(p.c_str());
}
