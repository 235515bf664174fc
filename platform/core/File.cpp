/*
 * Opens, reads, writes, positions and closes files through raw descriptors, stdio streams or a
 * memory block, behind one virtual interface. CFile::Open turns the flags into a descriptor kept
 * in m_hFile, where the handle form of -1 means no file. CStdioFile::Open calls it first and then
 * wraps the same descriptor in a FILE, which owns it from then on; later transfers go through that
 * stream because its buffer can be out of step with the descriptor. CMemFile works on a buffer, a
 * size and a position of its own. m_bCloseOnDelete and m_bAutoDelete tell the destructors whether
 * to release the resource.
 */
#include "platform/core/File.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/RuntimeCompat.h"
#include "platform/core/LineReader.h"

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

HANDLE fd_handle(int fd)
{
    // Descriptor 0 becomes a handle equal to a null pointer and is still a valid file, so test for
    // "no file" against kNull(), not against null.
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}
inline HANDLE kNull()
{
    return fd_handle(-1);
}

CString full_path_of(const char* name)
{
    // With a null buffer _fullpath allocates the result, so it is copied into the CString before
    // free. If it fails, the normalised but possibly relative path is returned instead.
    char* p = _fullpath(nullptr, name, 0);
    if (p == nullptr) return CString(v3d_normalize_path(name).c_str());
    CString s(p);
    free(p);
    return s;
}

// Index of the last component of a path ('\' or '/' separated; a '\' trail byte is no
// separator).
int name_start(const CString& path)
{
    const char* s = path.GetString();
    // cut moves just past each separator found, so the last one wins: "a\b/c.txt" gives 4, a path
    // without separators gives 0, and one ending in a separator gives its length, which makes the
    // name empty.
    int cut = 0;
    for (int i = 0; s[i];) {
        if (v3d_gbk_pair(s + i)) {
            i += 2;
            continue;
        }
        if (s[i] == '\\' || s[i] == '/') cut = i + 1;
        ++i;
    }
    return cut;
}

} // namespace

// Code in this file uses kNull, not hFileNull: files constructed during static initialisation
// in other units must not see hFileNull before it is set.
const HANDLE CFile::hFileNull = kNull();

// ---- CFile ---------------------------------------------------------------------------------

CFile::CFile() : m_hFile(kNull()), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(kNull()), m_bCloseOnDelete(FALSE)
{
    // e only carries the failure out of Open; its fields are copied into the exception that is
    // thrown. During construction the call reaches CFile::Open even when a derived object is being
    // built.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // A descriptor handed in through the HANDLE constructor has m_bCloseOnDelete FALSE and stays
    // open here; Close and Abort do close it.
    if (m_hFile != kNull() && m_bCloseOnDelete) ::close(Fd());
    m_hFile = kNull();
}

int CFile::Fd() const
{
    return static_cast<int>(reinterpret_cast<intptr_t>(m_hFile));
}

void CFile::ThrowLastErrno(int err) const
{
    AfxThrowFileException(CFileException::ErrnoToException(err), err, m_strFileName);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Fills the optional exception object and yields FALSE, so each refusal below is a single
    // return and nothing is thrown for it.
    auto fail = [&](int err, int cause) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = err;
            pError->m_strFileName = lpszFileName ? lpszFileName : "";
        }
        return FALSE;
    };
    // An open object is refused rather than reopened, which would lose the current descriptor.
    // Call Close or Abort first.
    if (m_hFile != kNull()) return fail(EBADF, CFileException::genericException);
    if (lpszFileName == nullptr || lpszFileName[0] == '\0')
        return fail(ENOENT, CFileException::badPath);

    int flags = O_CLOEXEC;
    // The low two bits hold the access mode as a number, not as separate flags: 0, 1 and 2 are
    // valid and 3 is refused.
    switch (nOpenFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: return fail(EINVAL, CFileException::genericException);
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    std::string path = v3d_normalize_path(lpszFileName);
    // A folder is no file: refuse it before a truncating open could touch anything.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(EISDIR, CFileException::accessDenied);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // errno is saved at once, because later calls may overwrite it.
        int err = errno;
        return fail(err, CFileException::ErrnoToException(err));
    }
    m_hFile = fd_handle(fd);
    // The descriptor was opened here, so the destructor has to close it.
    m_bCloseOnDelete = TRUE;
    m_strFileName = full_path_of(lpszFileName);
    return TRUE;
}

ULONGLONG CFile::GetPosition() const
{
    off_t pos = ::lseek(Fd(), 0, SEEK_CUR);
    if (pos < 0) ThrowLastErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    int whence = nFrom == begin     ? SEEK_SET
                 : nFrom == current ? SEEK_CUR
                 : nFrom == end     ? SEEK_END
                                    : -1;
    // An unknown origin throws before lseek is called, so the position stays as it was.
    if (whence < 0) AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    off_t pos = ::lseek(Fd(), static_cast<off_t>(lOff), whence);
    if (pos < 0) {
        int err = errno;
        // lseek gives EINVAL for a position before the start, which is reported as badSeek; other
        // errors, such as seeking on a pipe, keep their own mapping.
        AfxThrowFileException(err == EINVAL ? CFileException::badSeek
                                            : CFileException::ErrnoToException(err),
                              err, m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // ftruncate cuts or extends with zero bytes and leaves the position alone, so after a cut the
    // position can lie beyond the new end.
    if (::ftruncate(Fd(), static_cast<off_t>(dwNewLen)) != 0) ThrowLastErrno(errno);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (::fstat(Fd(), &st) != 0) ThrowLastErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    char* p = static_cast<char*>(lpBuf);
    UINT done = 0;
    // One read may deliver less than was asked for, so the loop goes on until the count is met or
    // read returns 0. If 10 bytes are wanted and 6 arrive, the next call asks for 4 at p + 6. An
    // interrupted call is repeated; another error throws, and the count read so far is not
    // reported.
    while (done < nCount) {
        ssize_t n = ::read(Fd(), p + done, nCount - done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowLastErrno(errno);
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    const char* p = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(Fd(), p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowLastErrno(errno);
        }
        // A write that accepts nothing would make this loop spin for ever, so it is treated as a
        // full disk.
        if (n == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush()
{
    if (m_hFile == kNull()) return;
    // fsync reports EINVAL or EROFS for descriptors that cannot be synchronised, such as pipes;
    // these do not count as failures.
    if (::fsync(Fd()) != 0 && errno != EINVAL && errno != EROFS) ThrowLastErrno(errno);
}

void CFile::Close()
{
    int err = 0;
    if (m_hFile != kNull() && ::close(Fd()) != 0) err = errno;
    // The object is reset before anything is thrown, so it never keeps a descriptor number that
    // the system may already have given to another file. The name is copied first because the
    // exception needs it.
    m_hFile = kNull();
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    // On Linux the descriptor is released even when close reports EINTR, so that case is no
    // failure and must not be retried.
    if (err != 0 && err != EINTR)
        AfxThrowFileException(CFileException::ErrnoToException(err), err, name);
}

void CFile::Abort()
{
    if (m_hFile != kNull()) ::close(Fd());
    m_hFile = kNull();
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CFile::Duplicate() const
{
    if (m_hFile == kNull()) return nullptr;
    // The new descriptor shares the file position with this one: reading through either object
    // moves both. The caller owns the returned object.
    int fd = ::fcntl(Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) ThrowLastErrno(errno);
    CFile* f = new CFile(fd_handle(fd));
    f->m_bCloseOnDelete = TRUE;
    f->m_strFileName = m_strFileName;
    return f;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

CString CFile::GetFileName() const
{
    return m_strFileName.Mid(name_start(m_strFileName));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    // Only the last dot counts: "a.tar.gz" gives "a.tar" and ".cfg" gives an empty title. A dot is
    // below the range of GBK trail bytes, so it cannot be half of a character.
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    // Changes only the stored name that the getters and exceptions use; the file on disk is not
    // renamed.
    m_strFileName = lpszNewName ? lpszNewName : "";
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (lpszOldName == nullptr || lpszNewName == nullptr) AfxThrowInvalidArgException();
    if (v3d_rename(lpszOldName, lpszNewName) != 0) {
        // An existing target is recognised by the Win32 style last error, other failures by errno.
        // EEXIST is then reported as accessDenied.
        int err = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : errno;
        AfxThrowFileException(err == EEXIST ? CFileException::accessDenied
                                            : CFileException::ErrnoToException(err),
                              err, lpszOldName);
    }
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    if (lpszFileName == nullptr) AfxThrowInvalidArgException();
    if (v3d_remove(lpszFileName) != 0) {
        int err = errno;
        AfxThrowFileException(CFileException::ErrnoToException(err), err, lpszFileName);
    }
}

// ---- CStdioFile ----------------------------------------------------------------------------

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    // Shares the stream's descriptor without taking ownership, as m_bCloseOnDelete stays FALSE
    // from the base constructor.
    if (pOpenStream) m_hFile = fd_handle(fileno(pOpenStream));
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // fclose writes out what is buffered and closes the descriptor too. The handle must therefore
    // be cleared below, or the base destructor would close the same number again.
    if (m_pStream && m_bCloseOnDelete) fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = kNull(); // the stream owned the descriptor
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_pStream != nullptr) {
        if (pError) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = EBADF;
            pError->m_strFileName = lpszFileName ? lpszFileName : "";
        }
        return FALSE;
    }
    if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
    // The stream mode of the open flags: writing without modeCreate, or with modeCreate and
    // modeNoTruncate, appends; a read-only descriptor can only carry a reading stream.
    UINT access = nOpenFlags & 3;
    // Examples: modeWrite with modeCreate gives "w", modeReadWrite alone gives "r+", and
    // modeReadWrite with modeCreate and modeNoTruncate gives "a+". fdopen does not truncate for
    // "w"; O_TRUNC in CFile::Open has done that already.
    char mode[3] = {0, 0, 0};
    if (access == modeRead)
        mode[0] = 'r';
    else if (nOpenFlags & modeCreate)
        mode[0] = (nOpenFlags & modeNoTruncate) ? 'a' : 'w';
    else
        mode[0] = access == modeWrite ? 'a' : 'r';
    if (access == modeReadWrite) mode[1] = '+';
    m_pStream = fdopen(Fd(), mode);
    if (m_pStream == nullptr) {
        int err = errno;
        // Without a stream the descriptor has no use, so the base closes it and the object is as
        // before the call. errno is saved first because closing may change it.
        CFile::Abort();
        if (pError) {
            pError->m_cause = CFileException::ErrnoToException(err);
            pError->m_lOsError = err;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz == nullptr) AfxThrowInvalidArgException();
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    if (fputs(lpsz, m_pStream) == EOF) ThrowLastErrno(errno ? errno : EIO);
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    // The stream function takes an int size, so larger counts are capped instead of turning
    // negative.
    int size = nMax > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(nMax);
    char* r = v3d_fgets(lpsz, size, m_pStream);
    if (r == nullptr) {
        // Null means either end of file or a read error, and only ferror tells them apart. The
        // error mark is cleared so that a later call is not blamed for this failure.
        if (ferror(m_pStream)) {
            clearerr(m_pStream);
            ThrowLastErrno(errno ? errno : EIO);
        }
        // Leaves an empty string at the end of the file, for callers that look at the buffer and
        // not at the result.
        lpsz[0] = '\0';
    }
    return r;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    std::string line;
    bool got = v3d_read_line(m_pStream, line);
    if (!got && ferror(m_pStream)) {
        clearerr(m_pStream);
        ThrowLastErrno(errno ? errno : EIO);
    }
    // At the end of the file this empties rString. An empty line also gives an empty string but
    // returns TRUE, so loops must test the result and not the text.
    rString.SetString(line.data(), static_cast<int>(line.size()));
    return got ? TRUE : FALSE;
}

ULONGLONG CStdioFile::GetPosition() const
{
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    // ftello allows for buffered bytes; the descriptor's own offset may be ahead after reading or
    // behind after writing.
    off_t pos = ftello(m_pStream);
    if (pos < 0) ThrowLastErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    int whence = nFrom == begin     ? SEEK_SET
                 : nFrom == current ? SEEK_CUR
                 : nFrom == end     ? SEEK_END
                                    : -1;
    // Every failure is reported as badSeek here, unlike in CFile::Seek. A successful call is also
    // the repositioning that C requires between reading and writing on a "+" stream.
    if (whence < 0 || fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, whence < 0 ? EINVAL : errno, m_strFileName);
    return GetPosition();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    // Buffered bytes must reach the file before it is cut; written afterwards, they could lengthen
    // it again.
    if (fflush(m_pStream) != 0) ThrowLastErrno(errno);
    CFile::SetLength(dwNewLen);
}

ULONGLONG CStdioFile::GetLength() const
{
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    // fstat sees only what has reached the system: 10 bytes still in the buffer of a new file
    // would give length 0.
    if (fflush(m_pStream) != 0) ThrowLastErrno(errno);
    return CFile::GetLength();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    size_t n = fread(lpBuf, 1, nCount, m_pStream);
    // A short count alone means the end of the file; it is a failure only when the stream's error
    // mark is set.
    if (n < nCount && ferror(m_pStream)) {
        clearerr(m_pStream);
        ThrowLastErrno(errno ? errno : EIO);
    }
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    if (m_pStream == nullptr) ThrowLastErrno(EBADF);
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount) {
        clearerr(m_pStream);
        ThrowLastErrno(errno ? errno : EIO);
    }
}

void CStdioFile::Flush()
{
    // Hands the buffer to the system but does not force it to disk, which CFile::Flush does with
    // fsync.
    if (m_pStream && fflush(m_pStream) != 0) ThrowLastErrno(errno);
}

void CStdioFile::Close()
{
    int err = 0;
    // fclose writes the remaining buffer, so an earlier write may show its error only here. A
    // stream passed in by the caller is closed as well.
    if (m_pStream && fclose(m_pStream) != 0) err = errno;
    m_pStream = nullptr;
    m_hFile = kNull();
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (err != 0) AfxThrowFileException(CFileException::ErrnoToException(err), err, name);
}

void CStdioFile::Abort()
{
    // Unlike Close, this leaves a stream passed in by the caller open and merely forgets it.
    if (m_pStream && m_bCloseOnDelete) fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = kNull();
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CStdioFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

// ---- CMemFile ------------------------------------------------------------------------------

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0),
      m_lpBuffer(nullptr), m_bAutoDelete(TRUE)
{}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    // A virtual call from this destructor reaches CMemFile::Free, not an override, so a derived
    // class with its own storage must release it in its own destructor.
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    // Only a buffer the file owns is freed; an earlier caller's buffer is just dropped.
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    // With 100 bytes attached, nGrowBytes 0 gives a file of length 100, while 16 gives length 0
    // with room for 100 bytes before the first move.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    // The length is reset too, so callers who need it must ask GetLength before Detach.
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return p;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes)
{
    return static_cast<BYTE*>(malloc(nBytes));
}
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes)
{
    return static_cast<BYTE*>(realloc(lpMem, nBytes));
}
BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes)
{
    // Skips empty copies, since memcpy must not be given null pointers even for 0 bytes.
    if (nBytes) memcpy(lpMemTarget, lpMemSource, nBytes);
    return lpMemTarget;
}
void CMemFile::Free(BYTE* lpMem)
{
    free(lpMem);
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize) return;
    // A step of 0 marks a fixed buffer, which cannot be outgrown.
    if (m_nGrowBytes == 0) AfxThrowMemoryException();
    SIZE_T newSize = m_nBufferSize;
    // With a step of 1024 and 5000 bytes needed, an empty buffer goes 1024, 2048, 4096, 8192. If
    // the sum would wrap around, the exact length needed is used and the loop ends.
    while (newSize < dwNewLen) {
        SIZE_T step = m_nGrowBytes;
        if (newSize > step) step = newSize; // grow geometrically once past one step
        newSize = newSize + step < newSize ? dwNewLen : newSize + step;
    }
    BYTE* p;
    if (m_lpBuffer == nullptr || !m_bAutoDelete) {
        // A caller's buffer is never reallocated: move to a buffer of our own.
        p = Alloc(newSize);
        if (p == nullptr) AfxThrowMemoryException();
        if (m_lpBuffer) Memcpy(p, m_lpBuffer, m_nFileSize);
    } else {
        // When realloc fails the old block stays valid, and the members are not changed until it
        // has succeeded, so the content survives the exception.
        p = Realloc(m_lpBuffer, newSize);
        if (p == nullptr) AfxThrowMemoryException();
    }
    m_lpBuffer = p;
    m_nBufferSize = newSize;
    m_bAutoDelete = TRUE;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base;
    if (nFrom == begin)
        base = 0;
    else if (nFrom == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    else
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    LONGLONG pos = base + lOff;
    // Refuses sums that moved the wrong way and positions before the start; m_nPosition is
    // untouched then. In a file of 100 bytes, -10 from end gives 90.
    if ((lOff < 0 && pos > base) || (lOff > 0 && pos < base) || pos < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = static_cast<SIZE_T>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    SIZE_T len = static_cast<SIZE_T>(dwNewLen);
    if (len > m_nBufferSize) GrowFile(len);
    // Bytes past the old end may be uninitialised or left from a longer file, so they are cleared
    // before they become content.
    if (len > m_nFileSize) memset(m_lpBuffer + m_nFileSize, 0, len - m_nFileSize);
    m_nFileSize = len;
    // A position beyond the new end is pulled back to it, unlike in CFile::SetLength.
    if (m_nPosition > len) m_nPosition = len;
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    SIZE_T avail = m_nFileSize - m_nPosition;
    // Takes the smaller of the rest and the request: at position 90 of 100, a request for 50
    // returns 10.
    UINT n = avail < nCount ? static_cast<UINT>(avail) : nCount;
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    SIZE_T endPos = m_nPosition + nCount;
    // A sum smaller than the position has wrapped around and would pass the size check below.
    if (endPos < m_nPosition) AfxThrowMemoryException();
    if (endPos > m_nBufferSize) GrowFile(endPos);
    // Fills the gap left by a Seek beyond the end: with size 4 and position 10, bytes 4 to 9
    // become zero. The buffer must have grown before this, and m_nFileSize must still hold the old
    // size.
    if (m_nPosition > m_nFileSize) memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition = endPos;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

void CMemFile::Flush() {}

void CMemFile::Close()
{
    // The content is lost on Close; use Detach first to keep it.
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Abort()
{
    Close();
}

CFile* CMemFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}
