/*
 * Provides Windows C runtime and Win32 calls for paths, files, time, strings and random numbers on
 * top of Linux system calls. Paths may use either separator and pass through v3d_normalize_path
 * before they reach the system. The text routines step over double-byte characters as units, since
 * a trail byte can look like an ASCII character. The C runtime style file calls report through
 * errno, while the Win32 style ones leave a code that GetLastError reads back. Last error and
 * random state are held per thread; open folder searches sit in one table under a mutex.
 */
#include "platform/core/RuntimeCompat.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

bool is_sep(char c)
{
    return c == '\\' || c == '/';
}

// Copies at most size - 1 bytes of src (cut at a character boundary) and terminates.
void copy_cut(char* out, size_t size, const char* src, size_t len)
{
    // A null out is skipped, which lets callers of _splitpath pass null for the parts they do not
    // want.
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    while (n < len) {
        size_t step = (n + 1 < len && v3d_gbk_pair(src + n)) ? 2 : 1;
        // Stops before a character that would not fit whole, so a double-byte character is never
        // cut in half. With size 4, two double-byte characters are cut to the first one, because 2
        // + 2 > 3.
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
        // Only reached for a byte that is not part of a pair, so a trail byte with the code of a
        // backslash is not taken for a separator.
        if (is_sep(s[i])) cut = i + 1;
        ++i;
    }
    return cut;
}

// Folds the ASCII letters only and does not depend on the locale.
char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// ---- Paths ---------------------------------------------------------------------------------

char* v3d_normalize_path(const char* path, char* out, size_t size)
{
    if (out == nullptr || size == 0) return out;
    if (path == nullptr) path = "";
    size_t len = strlen(path);
    copy_cut(out, size, path, len);
    // Works on the copy in out, after any cut, so the input is changed only if the caller passed
    // the same buffer for both. Pairs are skipped because a GBK trail byte may be 0x5C, the code
    // of the backslash.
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

// The same conversion without a length limit; null gives an empty string.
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

// Splits without changing the separators: "C:\dir\a.tar.gz" gives "C:", "\dir\", "a.tar" and
// ".gz". Each buffer that is not null must hold the matching _MAX_ size, because that is the limit
// passed to copy_cut.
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
    // Without a dot this stays at the end of the name, which makes ext empty. A name such as
    // ".profile" has its last dot at 0 and so becomes all extension.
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

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext)
{
    if (path == nullptr) return;
    // Built in a separate string, so path may be the same buffer as one of the parts. "c", "dir",
    // "name" and "txt" give "c:dir/name.txt". path must hold _MAX_PATH bytes.
    std::string s;
    if (drive && drive[0]) {
        // Only the first character counts, so "C" and "C:" give the same result.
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
    copy_cut(path, _MAX_PATH, s.data(), s.size());
}

// Resolves the path as text, without asking the file system whether it exists or following links.
// In the folder /home/u, "../x/./y/" becomes "/home/x/y/". With a null absPath the result comes
// from malloc and the caller must free it.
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
    while (i <= whole.size()) {
        size_t j = whole.find('/', i);
        if (j == std::string::npos) j = whole.size();
        std::string comp = whole.substr(i, j - i);
        if (comp == "..") {
            // At the root there is nothing to drop, so a surplus ".." is ignored: "/../a" gives
            // "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!comp.empty() && comp != ".") {
            // Empty components, from doubled or trailing slashes, and "." are left out.
            parts.push_back(comp);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& c : parts) out += "/" + c;
    if (out.empty()) out = "/";
    // The split lost a trailing slash; put it back, except for the root, which already is one.
    if (!in.empty() && (in.back() == '/') && out != "/") out += '/';
    if (absPath == nullptr) {
        char* buf = static_cast<char*>(malloc(out.size() + 1));
        if (buf) memcpy(buf, out.c_str(), out.size() + 1);
        return buf;
    }
    // The terminator counts towards maxlen. A result that does not fit fails whole rather than
    // being cut.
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
    // starPat is the pattern just after the last '*', and starName the place in the name where the
    // text after that star is currently tried.
    const char* starName = nullptr;
    while (*name) {
        if (*pat == '*') {
            starPat = ++pat;
            starName = name;
            continue;
        }
        int nl = v3d_gbk_char_len(name);
        if (*pat == '?') {
            ++pat;
            // '?' takes a whole character, so it steps two bytes over a double-byte one.
            name += nl;
            continue;
        }
        int pl = v3d_gbk_char_len(pat);
        // Both characters must have the same length. Double-byte ones are compared exactly,
        // because folding a trail byte could make two different characters equal.
        if (pl != 0 && pl == nl &&
            (nl == 2 ? (pat[0] == name[0] && pat[1] == name[1]) : fold(*pat) == fold(*name))) {
            pat += pl;
            name += nl;
            continue;
        }
        if (starPat == nullptr) return false;
        // Mismatch: let the last '*' take one more character of the name and try the rest of the
        // pattern again. Going back to the last star is enough, since an earlier star could gain
        // nothing by taking more.
        pat = starPat;
        starName += v3d_gbk_char_len(starName);
        name = starName;
    }
    while (*pat == '*') ++pat;
    return *pat == '\0';
}

bool pattern_match(const std::string& pat, const char* name)
{
    if (wild_match(pat.c_str(), name)) return true;
    // As on Windows, "x.*" also takes the names without an extension.
    if (strchr(name, '.') != nullptr) return false;
    // "*.*" fails on "Makefile" in the plain match for lack of a dot; without its ".*" it is "*",
    // which matches.
    if (pat.size() >= 2 && pat.compare(pat.size() - 2, 2, ".*") == 0)
        return wild_match(pat.substr(0, pat.size() - 2).c_str(), name);
    // "x." takes the names without an extension.
    if (pat.size() >= 2 && pat.back() == '.' && pat[pat.size() - 2] != '.')
        return wild_match(pat.substr(0, pat.size() - 1).c_str(), name);
    return false;
}

// The result of one search, read completely by _findfirst. Later changes in the folder do not
// affect it; next is the index of the entry _findnext will hand out.
struct FindState {
    std::vector<_finddata_t> entries;
    size_t next = 0;
};

// Guards g_finds and g_nextFind. The _find functions also read and advance a FindState under it,
// so searches can run on several threads.
std::mutex g_findMutex;
std::map<intptr_t, std::unique_ptr<FindState>> g_finds;
// Only counts up, so the handle of a closed search is not given out again.
intptr_t g_nextFind = 1;

// folder must be empty or end in '/', because name is appended directly. If the file cannot be
// examined, the entry keeps its name and has zeros elsewhere.
void fill_find_data(const std::string& folder, const char* name, _finddata_t* d)
{
    memset(d, 0, sizeof *d);
    copy_cut(d->name, sizeof d->name, name, strlen(name));
    std::string full = folder + name;
    struct stat st;
    // stat follows links, so a link to a folder is listed as a folder; lstat covers a link whose
    // target is gone.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) return;
    d->attrib = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
    if (access(full.c_str(), W_OK) != 0) d->attrib |= _A_RDONLY;
    // st_ctime is the time of the last status change, used here in the place of a creation time.
    d->time_create = st.st_ctime;
    d->time_access = st.st_atime;
    d->time_write = st.st_mtime;
    d->size = static_cast<_fsize_t>(st.st_size);
}

bool name_less(const _finddata_t& a, const _finddata_t& b)
{
    int c = _stricmp(a.name, b.name);
    // Names that differ only in case can stand side by side on Linux; the exact comparison gives
    // them a fixed order.
    return c != 0 ? c < 0 : strcmp(a.name, b.name) < 0;
}

} // namespace

// Collects and sorts the matching entries, returns the first one in info and keeps the rest under
// a new handle. The handle and its entries stay in the table until _findclose.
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
    // A spec that ends in a separator names no pattern and so finds nothing.
    if (pat.empty()) {
        errno = ENOENT;
        return -1;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        errno = ENOENT;
        return -1;
    }
    auto state = std::make_unique<FindState>();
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
    // readdir returns entries in no particular order, so they are sorted for a repeatable result.
    std::sort(state->entries.begin(), state->entries.end(), name_less);
    *info = state->entries[0];
    state->next = 1;
    // Taken only now, so that a slow folder scan does not hold up other searches.
    std::lock_guard<std::mutex> lock(g_findMutex);
    intptr_t h = g_nextFind++;
    g_finds[h] = std::move(state);
    return h;
}

int _findnext(intptr_t handle, struct _finddata_t* info)
{
    std::lock_guard<std::mutex> lock(g_findMutex);
    auto it = g_finds.find(handle);
    if (it == g_finds.end() || info == nullptr) {
        errno = EINVAL;
        return -1;
    }
    FindState& st = *it->second;
    // The end of the list is reported as ENOENT, distinct from EINVAL for an unknown handle. The
    // handle stays open and must still be closed.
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
    if (g_finds.erase(handle) == 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

// ---- Folders and files ---------------------------------------------------------------------

int _mkdir(const char* path)
{
    // The process umask takes its bits away from 0777.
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
    // With a null buffer the C library allocates one of the needed size, which the caller must
    // free; maxlen is then ignored.
    if (buf == nullptr) return getcwd(nullptr, 0);
    if (maxlen <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    return getcwd(buf, static_cast<size_t>(maxlen));
}

int _access(const char* path, int mode)
{
    // Translates the Windows mode numbers: 0 tests existence, 2 writing, 4 reading and 6 both. Any
    // other value fails with EINVAL.
    int how;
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
        // Keeps only the letters listed here, so "rb" becomes "r" and "wt,ccs=UTF-8" becomes "w".
        // At most 7 are stored, which leaves room for the terminator.
        if ((*p == 'r' || *p == 'w' || *p == 'a' || *p == '+' || *p == 'x') && n + 1 < sizeof m)
            m[n++] = *p;
    }
    m[n] = '\0';
    FILE* fp = fopen(v3d_normalize_path(path).c_str(), m);
    struct stat st;
    if (fp && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A folder opens as a stream on Linux, never on Windows.
        fclose(fp);
        errno = EACCES;
        return nullptr;
    }
    return fp;
}

// Renames only if the target does not exist, unlike plain rename, which would replace it. Sets
// both errno and the last error, because MoveFile and MoveFileEx build on it.
int v3d_rename(const char* from, const char* to)
{
    std::string a = v3d_normalize_path(from), b = v3d_normalize_path(to);
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) {
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // File system without the no-replace form: test, then rename.
        struct stat st;
        if (lstat(b.c_str(), &st) == 0) {
            errno = EEXIST;
        } else if (rename(a.c_str(), b.c_str()) == 0) {
            SetLastError(ERROR_SUCCESS);
            return 0;
        }
    }
    // An existing target is reported as ERROR_ALREADY_EXISTS through the last error but as EACCES
    // through errno.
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
    // lstat looks at the link itself, so a link to a folder can be removed, while a real folder is
    // refused.
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EACCES;
        return -1;
    }
    return unlink(p.c_str());
}

// ---- Time ----------------------------------------------------------------------------------

namespace {
// When null, v3d_now_ms uses the system clock; otherwise it calls this function, and _ftime64 and
// v3d_time follow it too.
std::atomic<v3d_time_source> g_timeSource{nullptr};
}

v3d_time_source v3d_set_time_source(v3d_time_source source)
{
    // Returns the previous source, so that a caller can put it back later.
    return g_timeSource.exchange(source);
}

int64_t v3d_now_ms(void)
{
    if (v3d_time_source src = g_timeSource.load()) return src();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void _ftime64(struct __timeb64* tb)
{
    if (tb == nullptr) return;
    int64_t ms = v3d_now_ms();
    int64_t sec = ms / 1000;
    int64_t rem = ms % 1000;
    // Division rounds towards zero, so times before 1970 need a correction: ms = -1 gives sec 0
    // and rem -1, which becomes sec -1 and rem 999. millitm thus stays in 0..999.
    if (rem < 0) {
        rem += 1000;
        --sec;
    }
    tb->time = sec;
    tb->millitm = static_cast<unsigned short>(rem);
    time_t t = static_cast<time_t>(sec);
    struct tm lt;
    if (localtime_r(&t, &lt) != nullptr) {
        // Takes the summer-time hour out of the offset, as dstflag reports it separately. The
        // result is in minutes west of UTC: UTC+8 gives -28800 / 60 = -480.
        long offset = lt.tm_gmtoff - (lt.tm_isdst > 0 ? 3600 : 0);
        tb->timezone = static_cast<short>(-offset / 60);
        tb->dstflag = static_cast<short>(lt.tm_isdst > 0 ? 1 : 0);
    } else {
        tb->timezone = 0;
        tb->dstflag = 0;
    }
}

__time64_t v3d_time(__time64_t* out)
{
    int64_t ms = v3d_now_ms();
    // Rounds down for negative times as well, in step with _ftime64: -1 ms gives -(1000 / 1000) =
    // -1, and -1001 ms gives -(2000 / 1000) = -2.
    __time64_t t = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    if (out) *out = t;
    return t;
}

struct tm* _localtime64(const __time64_t* t)
{
    // One buffer per thread: the next call on the same thread overwrites the result, but other
    // threads do not.
    static thread_local struct tm result;
    if (t == nullptr) return nullptr;
    time_t tt = static_cast<time_t>(*t);
    return localtime_r(&tt, &result);
}

// ---- Strings -------------------------------------------------------------------------------

int _strnicmp(const char* a, const char* b, size_t count)
{
    // Null sorts before every string, and two nulls are equal.
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    // The two strings agree up to i, so they stand on the same character boundary: a lead
    // byte both share takes its trail byte along, compared exactly.
    for (size_t i = 0; i < count; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) {
            if (x == 0) return 0;
            if (v3d_gbk_pair(a + i)) {
                // The count ends between lead and trail byte; all bytes asked for are equal, so
                // the result is 0.
                if (++i >= count) return 0;
                x = static_cast<unsigned char>(a[i]);
                y = static_cast<unsigned char>(b[i]);
                if (x != y) return x - y;
            }
            continue;
        }
        // Compared as unsigned bytes, so that bytes from 0x80 up sort after ASCII whether or not
        // char is signed.
        unsigned char fx = static_cast<unsigned char>(fold(a[i]));
        unsigned char fy = static_cast<unsigned char>(fold(b[i]));
        if (fx != fy) return fx - fy;
    }
    return 0;
}

int _stricmp(const char* a, const char* b)
{
    // The largest count means no limit in practice; the comparison ends at a difference or at the
    // terminator.
    return _strnicmp(a, b, static_cast<size_t>(-1));
}

namespace {
char* map_case(char* s, bool upper)
{
    if (s == nullptr) return s;
    for (char* p = s; *p;) {
        // A trail byte may have the code of an ASCII letter; changing it would turn the character
        // into another one.
        if (v3d_gbk_pair(p)) {
            p += 2;
            continue;
        }
        if (upper && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        if (!upper && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
        ++p;
    }
    return s;
}
} // namespace

char* _strupr(char* s)
{
    return map_case(s, true);
}
char* _strlwr(char* s)
{
    return map_case(s, false);
}

char* _strrev(char* s)
{
    if (s == nullptr) return s;
    size_t len = strlen(s);
    std::string out(len, '\0');
    size_t end = len;
    for (size_t i = 0; i < len;) {
        size_t n = (i + 1 < len && v3d_gbk_pair(s + i)) ? 2 : 1;
        // Fills out from the back and copies each character with its bytes in order, so a
        // double-byte character moves as a unit and is not turned into another one.
        end -= n;
        memcpy(&out[end], s + i, n);
        i += n;
    }
    memcpy(s, out.data(), len);
    return s;
}

namespace {
// Writes v in the given radix with lower-case digits. buf must be large enough for the digits,
// sign and terminator, as no size is passed. A radix outside 2..36 gives an empty string.
char* to_radix(unsigned long long v, bool negative, char* buf, int radix)
{
    if (buf == nullptr) return buf;
    if (radix < 2 || radix > 36) {
        buf[0] = '\0';
        return buf;
    }
    // Holds the digits in reverse; a 64-bit value in radix 2 needs 64 of them.
    char tmp[72];
    int n = 0;
    // Runs at least once, so that 0 gives "0".
    do {
        int d = static_cast<int>(v % static_cast<unsigned>(radix));
        tmp[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= static_cast<unsigned>(radix);
    } while (v);
    char* p = buf;
    if (negative) *p++ = '-';
    while (n) *p++ = tmp[--n];
    *p = '\0';
    return buf;
}
char* signed_to_radix(long long value, char* buf, int radix, unsigned long long mask)
{
    // Only radix 10 shows a minus sign. The value is negated as unsigned, because the smallest
    // long long has no positive counterpart.
    if (radix == 10 && value < 0)
        return to_radix(0ull - static_cast<unsigned long long>(value), true, buf, radix);
    // Other radixes show the two's complement bits. The mask drops the sign extension: _itoa(-1,
    // buf, 16) gives "ffffffff" and not sixteen digits.
    return to_radix(static_cast<unsigned long long>(value) & mask, false, buf, radix);
}
} // namespace

char* _itoa(int value, char* buf, int radix)
{
    return signed_to_radix(value, buf, radix, 0xFFFFFFFFull);
}
char* _ltoa(long value, char* buf, int radix)
{
    return signed_to_radix(value, buf, radix, ~0ull);
}
char* _ultoa(unsigned long value, char* buf, int radix)
{
    return to_radix(value, false, buf, radix);
}
char* _i64toa(long long value, char* buf, int radix)
{
    return signed_to_radix(value, buf, radix, ~0ull);
}
char* _ui64toa(unsigned long long value, char* buf, int radix)
{
    return to_radix(value, false, buf, radix);
}

// Returns the length when text and terminator fit, and otherwise -1, where the C library would
// return the length needed. With a usable buffer the text is terminated in the cut case too.
int _vsnprintf(char* buf, size_t count, const char* format, va_list args)
{
    if (count == 0 || buf == nullptr) return -1;
    int n = vsnprintf(buf, count, format, args);
    if (n < 0) {
        buf[0] = '\0';
        return -1;
    }
    // n does not count the terminator, so a text of exactly count bytes is already too long.
    if (static_cast<size_t>(n) >= count) {
        // vsnprintf cut the text at count - 1 bytes; drop a lead byte whose trail was cut off.
        size_t limit = count - 1, k = 0;
        // Must walk from the start, since a byte's role as lead or trail depends on those before
        // it. With count 4, "ab" and a double-byte character are cut to "ab" plus a lead byte; k
        // stops at 2 and leaves "ab".
        while (k < limit) {
            unsigned char c = static_cast<unsigned char>(buf[k]);
            if (k + 1 < limit && v3d_gbk_pair(buf + k)) {
                k += 2;
            } else if (c >= 0x81 && c <= 0xFE && k + 1 == limit) {
                break;
            } else {
                ++k;
            }
        }
        buf[k] = '\0';
        return -1;
    }
    return n;
}

int _snprintf(char* buf, size_t count, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = _vsnprintf(buf, count, format, ap);
    va_end(ap);
    return n;
}

// ---- Random numbers ------------------------------------------------------------------------

namespace {
// Each thread has its own sequence, starting from 1 until it calls v3d_srand.
thread_local uint32_t t_randState = 1;
}

int v3d_rand(void)
{
    // The unsigned arithmetic wraps at 32 bits on purpose. The result uses bits 16 to 30 and lies
    // in 0..32767: state 1 becomes 2745024, which gives 41.
    t_randState = t_randState * 214013u + 2531011u;
    return static_cast<int>((t_randState >> 16) & 0x7FFFu);
}

void v3d_srand(unsigned seed)
{
    t_randState = seed;
}

// The library's own rand/srand: hidden, so they bind every call made inside the shared library
// and are invisible to the host process.
extern "C" __attribute__((visibility("hidden"))) int rand(void) noexcept;
extern "C" __attribute__((visibility("hidden"))) void srand(unsigned seed) noexcept;
extern "C" int rand(void) noexcept
{
    return v3d_rand();
}
extern "C" void srand(unsigned seed) noexcept
{
    v3d_srand(seed);
}

// ---- Win32 file calls and last error -------------------------------------------------------

namespace {
// Per thread, so a failure on one thread does not overwrite the code another is about to read.
thread_local uint32_t t_lastError = 0;
}

uint32_t GetLastError(void)
{
    return t_lastError;
}
void SetLastError(uint32_t code)
{
    t_lastError = code;
}

// Several errno values share one code, so the mapping cannot be reversed. Values not listed become
// ERROR_ACCESS_DENIED.
uint32_t v3d_errno_to_win32(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_ACCESS_DENIED;
    }
}

namespace {
// Must be called before anything else can change errno. Returns 0, the failure result of the Win32
// style calls, so that they can return it directly.
int fail_errno()
{
    SetLastError(v3d_errno_to_win32(errno));
    return 0;
}
int fail_code(uint32_t code)
{
    SetLastError(code);
    return 0;
}

// Copies the bytes of one file onto another (both already normalised).
int copy_file_bytes(const std::string& a, const std::string& b, bool failIfExists)
{
    int in = open(a.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail_errno();
    struct stat sa;
    if (fstat(in, &sa) != 0) {
        // close may change errno, so the cause is saved and put back for fail_errno; the later
        // error exits do the same.
        int e = errno;
        close(in);
        errno = e;
        return fail_errno();
    }
    // Linux can open a folder for reading, so it has to be refused here.
    if (S_ISDIR(sa.st_mode)) {
        close(in);
        return fail_code(ERROR_ACCESS_DENIED);
    }
    struct stat sb;
    if (stat(b.c_str(), &sb) == 0) {
        if (failIfExists) {
            close(in);
            return fail_code(ERROR_FILE_EXISTS);
        }
        // Device and inode identify the file itself, so this also catches two names joined by a
        // link.
        if (sb.st_dev == sa.st_dev && sb.st_ino == sa.st_ino) {
            // Truncating the target would destroy the source.
            close(in);
            return fail_code(ERROR_SHARING_VIOLATION);
        }
        if (S_ISDIR(sb.st_mode)) {
            close(in);
            return fail_code(ERROR_ACCESS_DENIED);
        }
    }
    // O_EXCL makes open fail if the target has appeared since the stat above; that case is
    // reported as ERROR_FILE_EXISTS below.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = open(b.c_str(), flags, sa.st_mode & 07777);
    if (out < 0) {
        int e = errno;
        close(in);
        if (e == EEXIST) return fail_code(ERROR_FILE_EXISTS);
        errno = e;
        return fail_errno();
    }
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            close(in);
            close(out);
            errno = e;
            return fail_errno();
        }
        // write may take fewer bytes than asked, so it is repeated until the whole block is out.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                int e = errno;
                close(in);
                close(out);
                errno = e;
                return fail_errno();
            }
            done += w;
        }
    }
    close(in);
    // open applies the umask, and ignores the mode for a file that already exists; this sets the
    // source's permissions in both cases.
    fchmod(out, sa.st_mode & 07777);
    // Some file systems report a write error only at close, so success is not claimed before it.
    if (close(out) != 0) return fail_errno();
    SetLastError(ERROR_SUCCESS);
    return 1;
}
} // namespace

int CopyFile(const char* from, const char* to, int failIfExists)
{
    if (from == nullptr || to == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    return copy_file_bytes(v3d_normalize_path(from), v3d_normalize_path(to), failIfExists != 0);
}

int DeleteFile(const char* path)
{
    if (path == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    std::string p = v3d_normalize_path(path);
    struct stat st;
    // Looks at the link itself, so deleting a link to a folder removes the link and leaves the
    // folder.
    if (lstat(p.c_str(), &st) != 0) return fail_errno();
    if (S_ISDIR(st.st_mode)) return fail_code(ERROR_ACCESS_DENIED);
    if (unlink(p.c_str()) != 0) return fail_errno();
    SetLastError(ERROR_SUCCESS);
    return 1;
}

int MoveFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    // v3d_rename has already set the last error, for success and failure alike.
    return v3d_rename(from, to) == 0 ? 1 : 0;
}

int MoveFileEx(const char* from, const char* to, uint32_t flags)
{
    if (from == nullptr || to == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    std::string a = v3d_normalize_path(from), b = v3d_normalize_path(to);
    int done;
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        struct stat st;
        // An existing folder is not a valid target for replacing; rename alone would let a folder
        // take the place of an empty one.
        if (stat(b.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail_code(ERROR_ACCESS_DENIED);
        done = rename(a.c_str(), b.c_str()) == 0 ? 1 : fail_errno();
    } else {
        done = v3d_rename(from, to) == 0 ? 1 : 0;
    }
    // rename cannot cross file systems. If the caller allows it, the move becomes a copy followed
    // by deleting the source, which happens only once the copy has succeeded. Folders are refused
    // by copy_file_bytes.
    if (!done && GetLastError() == ERROR_NOT_SAME_DEVICE && (flags & MOVEFILE_COPY_ALLOWED)) {
        if (!copy_file_bytes(a, b, (flags & MOVEFILE_REPLACE_EXISTING) == 0)) return 0;
        if (unlink(a.c_str()) != 0) return fail_errno();
        done = 1;
    }
    if (done) SetLastError(ERROR_SUCCESS);
    return done;
}

int CreateDirectory(const char* path, void* /*security*/)
{
    if (path == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    if (mkdir(v3d_normalize_path(path).c_str(), 0777) != 0) {
        // mkdir gives ENOENT when the parent folder is missing, so the path code replaces the
        // usual file-not-found code.
        if (errno == ENOENT) return fail_code(ERROR_PATH_NOT_FOUND);
        return fail_errno();
    }
    SetLastError(ERROR_SUCCESS);
    return 1;
}

int RemoveDirectory(const char* path)
{
    if (path == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    if (rmdir(v3d_normalize_path(path).c_str()) != 0) return fail_errno();
    SetLastError(ERROR_SUCCESS);
    return 1;
}

// Takes the first of the three variables that is set and not empty, or else /tmp, and ends the
// result with a slash. The folder is not checked for existence.
uint32_t GetTempPath(uint32_t size, char* buf)
{
    std::string dir;
    for (const char* var : {"TMPDIR", "TMP", "TEMP"}) {
        const char* v = getenv(var);
        if (v && v[0]) {
            dir = v3d_normalize_path(v);
            break;
        }
    }
    if (dir.empty()) dir = "/tmp";
    if (dir.back() != '/') dir += '/';
    // A short buffer returns the size needed with the terminator, success the length without it:
    // "/tmp/" needs 6 bytes and returns 5.
    if (dir.size() + 1 > size || buf == nullptr) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return static_cast<uint32_t>(dir.size() + 1);
    }
    memcpy(buf, dir.c_str(), dir.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<uint32_t>(dir.size());
}

uint32_t GetFileAttributes(const char* path)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string p = v3d_normalize_path(path);
    struct stat st;
    // Follows links, so the attributes are those of the target, and a link whose target is gone
    // counts as missing.
    if (stat(p.c_str(), &st) != 0) {
        SetLastError(v3d_errno_to_win32(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    uint32_t a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Read-only means that this process may not write to the file, so the answer depends on the
    // user it runs as.
    if (access(p.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
    SetLastError(ERROR_SUCCESS);
    return a;
}
