// Windows C runtime and file-system calls that glibc lacks or does differently.
//
// Paths: every function here accepts both '\' and '/' as separators (a '\' that is the trail
// byte of a GBK double-byte character is left alone); paths the functions build use '/'.
//
// Text: the string functions work on bytes of the active code page (GBK). A GBK character is a
// lead byte 0x81..0xFE followed by a trail byte 0x40..0xFE (not 0x7F); the trail byte can be an
// ASCII letter or a '\', so case mapping, comparison and separator scanning step over whole
// double-byte characters and never change or split a trail byte.
//
// Random numbers: the library has a generator of its own with the Windows range 0..32767
// (seed * 214013 + 2531011, bits 16..30, default seed 1, one state per thread), reached through
// v3d_rand() / v3d_srand(). Inside the shared library the plain names rand() and srand() (and
// std::rand / std::srand) are bound to that generator as well: RuntimeRandom.cpp defines them
// with hidden visibility, so every call made by library code goes to the library's generator
// while the C library's rand() of the host process is neither replaced nor disturbed. Hosts and
// tests that want the library's sequence call v3d_rand() / v3d_srand().
//
// Files: the library opens files through v3d_fopen (path normalised, text-mode letters
// dropped: nothing translates line ends on Linux), renames through v3d_rename (an existing
// target makes it fail, as on Windows) and removes through v3d_remove (files only).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/core/Export.h"

#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif
#ifndef _MAX_DRIVE
#define _MAX_DRIVE 3
#endif
#ifndef _MAX_DIR
#define _MAX_DIR 256
#endif
#ifndef _MAX_FNAME
#define _MAX_FNAME 256
#endif
#ifndef _MAX_EXT
#define _MAX_EXT 256
#endif

// ---- GBK byte classes ----------------------------------------------------------------------

// True when p[0], p[1] form one GBK double-byte character.
inline bool v3d_gbk_pair(const char* p)
{
    const unsigned char a = static_cast<unsigned char>(p[0]);
    if (a < 0x81 || a > 0xFE) return false;
    const unsigned char b = static_cast<unsigned char>(p[1]);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}
// Bytes taken by the character at p: 2 for a double-byte character, else 1 (0 at the end).
inline int v3d_gbk_char_len(const char* p)
{
    if (*p == '\0') return 0;
    return v3d_gbk_pair(p) ? 2 : 1;
}

// ---- Paths ---------------------------------------------------------------------------------

// Copies path into out (at most size bytes with the terminator) with every separator '\'
// turned into '/'. Returns out. A path that does not fit is cut at a character boundary.
V3D_API char* v3d_normalize_path(const char* path, char* out, size_t size);
V3D_API std::string v3d_normalize_path(const char* path);

// Splits a path into drive ("C:" when the path starts with a letter and a colon), folder (with
// its trailing separator), name and extension (from the last '.' of the last component, the
// '.' included). Any output may be null. Outputs are cut to _MAX_DRIVE, _MAX_DIR, _MAX_FNAME and
// _MAX_EXT bytes with their terminators. Separators are copied as they are.
V3D_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins the parts (any may be null or empty): the drive letter with ':', the folder with a '/'
// added when it ends in neither separator, the name, and the extension with a '.' added when it
// does not start with one. The result is cut to _MAX_PATH bytes with its terminator.
V3D_API void _makepath(char* path, const char* drive, const char* dir, const char* fname,
                       const char* ext);

// Absolute form of a path: the current folder joined with a relative path, "." and ".."
// components resolved by name, separators '/'. With a null buffer the result is allocated with
// malloc (the caller frees it); returns null when it does not fit into maxlen bytes.
V3D_API char* _fullpath(char* absPath, const char* relPath, size_t maxlen);

// ---- Folder search -------------------------------------------------------------------------

#ifndef _A_NORMAL
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20
#endif

typedef int64_t __time64_t;
typedef uint32_t _fsize_t;

struct _finddata_t {
    unsigned attrib;        // _A_SUBDIR for folders, _A_ARCH for files, _A_RDONLY when not writable
    __time64_t time_create; // status-change time (Linux keeps no creation time)
    __time64_t time_access;
    __time64_t time_write;
    _fsize_t size; // low 32 bits of the size, as the Windows record holds it
    char name[260];
};

// Searches the folder of spec for names matching the last component of spec: '*' matches any
// run of characters, '?' one character (a double-byte character counts as one), letters match
// regardless of ASCII case, a pattern ending in ".*" also matches names without an extension
// ("*.*" matches every name) and one ending in a single "." matches names without one ("*." ).
// "." and ".." are found like other names. Matches come in name order. Returns a search handle, or
// -1 with errno ENOENT when nothing matches.
V3D_API intptr_t _findfirst(const char* spec, struct _finddata_t* info);
// Next match: 0, or -1 with errno ENOENT when there is none.
V3D_API int _findnext(intptr_t handle, struct _finddata_t* info);
V3D_API int _findclose(intptr_t handle);

// ---- Folders and files ---------------------------------------------------------------------

V3D_API int _mkdir(const char* path);
V3D_API int _rmdir(const char* path);
V3D_API int _chdir(const char* path);
// Current folder into buf (maxlen bytes); with a null buf the result is allocated with malloc.
V3D_API char* _getcwd(char* buf, int maxlen);
// mode 0: exists, 2: writable, 4: readable, 6: both. Returns 0 or -1 (errno set; EINVAL for
// another mode).
V3D_API int _access(const char* path, int mode);
V3D_API int _unlink(const char* path);
V3D_API int _fileno(FILE* fp);
V3D_API long _filelength(int fd);
V3D_API int64_t _filelengthi64(int fd);

// fopen with the path normalised and the Windows-only mode letters ('t', 'b', 'c', 'n', ...)
// dropped; "rt" and "wt" open as "r" and "w". A folder is not opened (null, errno EACCES).
V3D_API FILE* v3d_fopen(const char* path, const char* mode);
// Renames a file or folder; fails (-1, errno EACCES, last error ERROR_ALREADY_EXISTS) when the
// target exists. Returns 0 on success.
V3D_API int v3d_rename(const char* from, const char* to);
// Removes a file; a folder is not removed (-1, errno EACCES). Returns 0 on success.
V3D_API int v3d_remove(const char* path);

// ---- Time ----------------------------------------------------------------------------------

struct __timeb64 {
    __time64_t time;        // seconds since 1970-01-01 UTC
    unsigned short millitm; // milliseconds
    short timezone;         // minutes west of UTC of local standard time
    short dstflag;          // non-zero while daylight saving time is in effect
};

// The clock that _ftime64 and v3d_time read: milliseconds since 1970-01-01 UTC.
typedef int64_t (*v3d_time_source)(void);
// Replaces the clock (null restores the real one); returns the previous clock (null for the
// real one). Meant for tests.
V3D_API v3d_time_source v3d_set_time_source(v3d_time_source source);
V3D_API int64_t v3d_now_ms(void);
V3D_API void _ftime64(struct __timeb64* tb);
// time() through the replaceable clock.
V3D_API __time64_t v3d_time(__time64_t* out);
inline __time64_t _time64(__time64_t* out)
{
    return v3d_time(out);
}
// Local time of a 64-bit time (one shared record per thread, as localtime gives); null when the
// time cannot be converted.
V3D_API struct tm* _localtime64(const __time64_t* t);

// ---- Strings -------------------------------------------------------------------------------

// ASCII letters compared without case; the bytes of double-byte characters exactly. Result
// < 0, 0 or > 0 by the first differing (folded) byte, taken as unsigned.
V3D_API int _stricmp(const char* a, const char* b);
V3D_API int _strnicmp(const char* a, const char* b, size_t count);
V3D_API char* _strupr(char* s);
V3D_API char* _strlwr(char* s);
// Reverses the characters of s in place; a double-byte character keeps its byte order.
V3D_API char* _strrev(char* s);

// Digits of value in the radix (2..36); radix 10 writes a '-' for a negative value, other
// radices take the value's bits as unsigned. Lower-case digits. Return buf.
V3D_API char* _itoa(int value, char* buf, int radix);
V3D_API char* _ltoa(long value, char* buf, int radix);
V3D_API char* _ultoa(unsigned long value, char* buf, int radix);
V3D_API char* _i64toa(long long value, char* buf, int radix);
V3D_API char* _ui64toa(unsigned long long value, char* buf, int radix);

// Bounded formatting. Unlike the Windows originals the output is always terminated when count
// is at least 1: the result is the length written, or -1 when the text had to be cut to
// count - 1 characters (or count is 0).
V3D_API int _snprintf(char* buf, size_t count, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
V3D_API int _vsnprintf(char* buf, size_t count, const char* format, va_list args);

// ---- Random numbers ------------------------------------------------------------------------

// The largest value of the library's generator. RAND_MAX remains the C library's (2^31 - 1):
// library code that scales rand() uses RAND_MAX_WIN.
#ifndef RAND_MAX_WIN
#define RAND_MAX_WIN 32767
#endif
// Next value 0..32767 of the library's generator (this thread's state).
V3D_API int v3d_rand(void);
V3D_API void v3d_srand(unsigned seed);

// ---- Win32 file calls and last error -------------------------------------------------------

#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2
#endif
#ifndef ERROR_PATH_NOT_FOUND
#define ERROR_PATH_NOT_FOUND 3
#endif
#ifndef ERROR_TOO_MANY_OPEN_FILES
#define ERROR_TOO_MANY_OPEN_FILES 4
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6
#endif
#ifndef ERROR_NOT_ENOUGH_MEMORY
#define ERROR_NOT_ENOUGH_MEMORY 8
#endif
#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17
#endif
#ifndef ERROR_NO_MORE_FILES
#define ERROR_NO_MORE_FILES 18
#endif
#ifndef ERROR_SHARING_VIOLATION
#define ERROR_SHARING_VIOLATION 32
#endif
#ifndef ERROR_HANDLE_EOF
#define ERROR_HANDLE_EOF 38
#endif
#ifndef ERROR_FILE_EXISTS
#define ERROR_FILE_EXISTS 80
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122
#endif
#ifndef ERROR_DIR_NOT_EMPTY
#define ERROR_DIR_NOT_EMPTY 145
#endif
#ifndef ERROR_ALREADY_EXISTS
#define ERROR_ALREADY_EXISTS 183
#endif
#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206
#endif

#ifndef INVALID_FILE_ATTRIBUTES
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#endif
#ifndef FILE_ATTRIBUTE_READONLY
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#endif
#ifndef MOVEFILE_REPLACE_EXISTING
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
#endif

// The calling thread's last error (a Windows error code).
V3D_API uint32_t GetLastError(void);
V3D_API void SetLastError(uint32_t code);
// Windows error code for an errno value.
V3D_API uint32_t v3d_errno_to_win32(int err);

// Copies a file (bytes and permission bits). With failIfExists non-zero an existing target
// makes it fail (ERROR_FILE_EXISTS); a file is never copied onto itself
// (ERROR_SHARING_VIOLATION). Non-zero on success.
V3D_API int CopyFile(const char* from, const char* to, int failIfExists);
// Deletes a file (not a folder). Non-zero on success.
V3D_API int DeleteFile(const char* path);
// Renames a file or folder; an existing target makes it fail. Non-zero on success.
V3D_API int MoveFile(const char* from, const char* to);
// MOVEFILE_REPLACE_EXISTING replaces an existing file (never a folder), MOVEFILE_COPY_ALLOWED
// copies and deletes a file across file systems. Non-zero on success.
V3D_API int MoveFileEx(const char* from, const char* to, uint32_t flags);
// Creates one folder; the security argument is ignored. Non-zero on success.
V3D_API int CreateDirectory(const char* path, void* security);
V3D_API int RemoveDirectory(const char* path);
// The temporary folder (TMPDIR, TMP, TEMP or "/tmp/"), ending with '/'. Returns its length
// without the terminator, or the size needed with the terminator when size is too small (buf
// then untouched); 0 on failure.
V3D_API uint32_t GetTempPath(uint32_t size, char* buf);
// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_ARCHIVE, with FILE_ATTRIBUTE_READONLY when not
// writable; INVALID_FILE_ATTRIBUTES when the path does not exist.
V3D_API uint32_t GetFileAttributes(const char* path);
