// The Win32 file calls and the last-error value.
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

// ---- Win32 file calls and last error -------------------------------------------------------

namespace {
// Each thread has its own value, so a failure in one thread cannot change the code another is
// about to read. The file calls below store ERROR_SUCCESS when they succeed, except MoveFile,
// which leaves the value to v3d_rename.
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

uint32_t v3d_errno_to_win32(int err)
{
    // Several errno values share one code (EACCES, EPERM, EISDIR and EROFS all give 5), so the
    // mapping cannot be reversed. An unlisted value becomes ERROR_ACCESS_DENIED, so only 0 reads
    // as success.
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
// Call this before anything else can change errno. The 0 it returns is the callers' own failure
// result, so they can return it directly.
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
        // close() may overwrite errno, so the first error is kept and put back before it is
        // translated.
        int e = errno;
        close(in);
        errno = e;
        return fail_errno();
    }
    // Opening a folder with O_RDONLY succeeds, so it is refused here, before the target is created
    // or emptied.
    if (S_ISDIR(sa.st_mode)) {
        close(in);
        return fail_code(ERROR_ACCESS_DENIED);
    }
    struct stat sb;
    // A failed stat is not an error here: the target normally does not exist yet, and other
    // trouble shows up when it is opened below.
    if (stat(b.c_str(), &sb) == 0) {
        if (failIfExists) {
            close(in);
            return fail_code(ERROR_FILE_EXISTS);
        }
        // Device and inode together identify a file, so a hard link, a symbolic link or another
        // spelling of the source path is caught too.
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
    // O_EXCL makes the open fail if the target appears after the stat above. O_TRUNC drops the old
    // contents, so a shorter copy leaves no old tail.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = open(b.c_str(), flags, sa.st_mode & 07777);
    if (out < 0) {
        int e = errno;
        close(in);
        // The general table would give ERROR_ALREADY_EXISTS; this keeps the same code as the stat
        // check above.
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
        // write() may take fewer bytes than asked: with n = 65536 and a first write of 40000, the
        // next one sends the remaining 25536 from buf + 40000.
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
    // The mode given to open() is reduced by the umask and ignored for an existing target, so the
    // permission bits are set again here.
    fchmod(out, sa.st_mode & 07777);
    // Some file systems report a failed write only at close, so this result counts.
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
    // lstat looks at a symbolic link itself, so a link to a folder passes the folder check and
    // only the link is removed.
    if (lstat(p.c_str(), &st) != 0) return fail_errno();
    if (S_ISDIR(st.st_mode)) return fail_code(ERROR_ACCESS_DENIED);
    if (unlink(p.c_str()) != 0) return fail_errno();
    SetLastError(ERROR_SUCCESS);
    return 1;
}

int MoveFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    return v3d_rename(from, to) == 0 ? 1 : 0;
}

int MoveFileEx(const char* from, const char* to, uint32_t flags)
{
    if (from == nullptr || to == nullptr) return fail_code(ERROR_INVALID_PARAMETER);
    std::string a = v3d_normalize_path(from), b = v3d_normalize_path(to);
    int done;
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        struct stat st;
        // rename() can replace an empty folder with another folder, so a folder target is refused
        // first.
        if (stat(b.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail_code(ERROR_ACCESS_DENIED);
        done = rename(a.c_str(), b.c_str()) == 0 ? 1 : fail_errno();
    } else {
        done = v3d_rename(from, to) == 0 ? 1 : 0;
    }
    // The code left by the failed rename decides whether to copy, so nothing may set the last
    // error in between.
    if (!done && GetLastError() == ERROR_NOT_SAME_DEVICE && (flags & MOVEFILE_COPY_ALLOWED)) {
        // Without MOVEFILE_REPLACE_EXISTING the copy must also refuse an existing target. A folder
        // source fails inside the copy, so only files cross file systems.
        if (!copy_file_bytes(a, b, (flags & MOVEFILE_REPLACE_EXISTING) == 0)) return 0;
        // The source goes only after the copy has succeeded; if this unlink fails, both files
        // remain and the call reports failure.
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
        // mkdir gives ENOENT when a parent folder is missing, which the general table would turn
        // into ERROR_FILE_NOT_FOUND.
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

uint32_t GetTempPath(uint32_t size, char* buf)
{
    std::string dir;
    // The first variable that is set and not empty wins.
    for (const char* var : {"TMPDIR", "TMP", "TEMP"}) {
        const char* v = getenv(var);
        if (v && v[0]) {
            dir = v3d_normalize_path(v);
            break;
        }
    }
    if (dir.empty()) dir = "/tmp";
    if (dir.back() != '/') dir += '/';
    // "/tmp/" has 5 characters: size 5 returns 6 and writes nothing, size 6 fills buf and returns
    // 5. A null buf is handled as too small whatever the size.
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
    // fail_code is not used here because its 0 would look like a set of attributes.
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string p = v3d_normalize_path(path);
    struct stat st;
    if (stat(p.c_str(), &st) != 0) {
        SetLastError(v3d_errno_to_win32(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    uint32_t a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // access() asks whether this process may write, not what the mode bits say, so a file on a
    // read-only file system is marked as well.
    if (access(p.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
    SetLastError(ERROR_SUCCESS);
    return a;
}
