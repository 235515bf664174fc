// Files: CFile (unbuffered, on a file descriptor), CStdioFile (a buffered stream with text
// lines) and CMemFile (a growable file in memory).
//
// Failures raise CFileException (thrown as a pointer, see Except.h) with the cause that matches
// the system error; Open alone reports through its return value and the optional exception
// object. Paths accept '\' and '/' as separators. Sharing flags are accepted and not enforced
// (Linux has no mandatory locks). Text mode translates nothing: lines are written with LF and
// CStdioFile reads LF and CR LF line ends alike.
#pragma once

#include <cstdio>

#include "platform/core/CString.h"
#include "platform/core/Except.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class V3D_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    // The handle of a CFile that has no open file.
    static const HANDLE hFileNull;

    CFile();
    // Takes an open file descriptor (as a handle); it is not closed when the object dies.
    explicit CFile(HANDLE hFile);
    // Opens the file; a failure throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // modeRead / modeWrite / modeReadWrite, modeCreate (truncates unless modeNoTruncate); a
    // folder cannot be opened. FALSE on failure, with pError (when given) filled in.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual ULONGLONG GetPosition() const;
    // New position from begin, current or end; a position before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;

    // Reads up to nCount bytes; fewer only at the end of the file. Returns the bytes read.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws.
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    // Closes the file; a failure throws (the object is closed all the same).
    virtual void Close();
    // Closes the file, ignoring any failure.
    virtual void Abort();
    // A second CFile on the same open file (own descriptor, shared position).
    virtual CFile* Duplicate() const;

    // Full path of the open file, its last component, and that without its extension.
    virtual CString GetFilePath() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    // Renames a file; an existing target makes it fail. Failures throw CFileException.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    // Removes a file (not a folder). Failures throw CFileException.
    static void Remove(LPCTSTR lpszFileName);

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;

protected:
    int Fd() const;
    [[noreturn]] void ThrowLastErrno(int err) const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

class V3D_API CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Takes an open stream; it is not closed when the object dies.
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    // As CFile::Open; writing without modeCreate, or with modeCreate | modeNoTruncate, appends.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Writes the text as it is (a "\n" stays LF).
    virtual void WriteString(LPCTSTR lpsz);
    // fgets-like: at most nMax - 1 bytes, the '\n' kept (a CR LF line end reads as "\n").
    // Null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // One whole line without its line end (LF or CR LF). FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    // Not supported for streams: throws CNotSupportedException.
    CFile* Duplicate() const override;

    FILE* m_pStream;
};

class V3D_API CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty memory file whose buffer grows in steps of nGrowBytes.
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A memory file on the caller's buffer (see Attach).
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Uses the caller's buffer. With nGrowBytes 0 the buffer's bytes are the file's content
    // and the file cannot grow beyond it (writing past it throws CMemoryException); otherwise
    // the file starts empty and, when it outgrows the buffer, moves to a buffer of its own (the
    // caller's buffer is never reallocated or freed).
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Gives up the buffer (the caller owns it then, and frees it with free() when it was the
    // file's own) and leaves the file empty.
    BYTE* Detach();

    ULONGLONG GetPosition() const override;
    // A position beyond the end is allowed; writing there fills the gap with zero bytes.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CFile* Duplicate() const override; // throws CNotSupportedException

    // The file's bytes (GetLength of them); null while empty.
    const BYTE* GetBufferData() const { return m_lpBuffer; }

protected:
    // Storage hooks for derived memory files.
    virtual BYTE* Alloc(SIZE_T nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
    virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes);
    virtual void Free(BYTE* lpMem);
    // Makes the buffer hold at least dwNewLen bytes.
    virtual void GrowFile(SIZE_T dwNewLen);

    SIZE_T m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete; // the buffer is the file's own
};
