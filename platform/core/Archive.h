// CArchive: a buffered binary stream on a CFile that stores (writes) or loads (reads) values.
//
// Byte layout, little-endian throughout:
//   BYTE, char, signed char, bool .......... 1 byte (bool as 0 or 1)
//   WORD, short ............................ 2 bytes
//   int, unsigned (LONG, DWORD, UINT) ...... 4 bytes
//   long, unsigned long, long long,
//   unsigned long long (LONGLONG) .......... 8 bytes  (long is 64-bit here: use LONG for the
//                                                      4-byte Windows long)
//   float .................................. 4 bytes, IEEE single, bit pattern kept (NaN
//                                            payloads, -0.0, denormals)
//   double ................................. 8 bytes, IEEE double, bit pattern kept
//   CString ................................ length, then the bytes (no terminator); the
//     length is one byte when below 0xFF; else 0xFF and a WORD when below 0xFFFE; else 0xFF,
//     0xFFFF and a DWORD when below 0xFFFFFFFF; else 0xFF, 0xFFFF, 0xFFFFFFFF and a 64-bit
//     length. (0xFF 0xFFFE marks a string of 16-bit characters: on loading its characters are
//     converted to GBK.)
//   WriteCount / ReadCount ................. a WORD below 0xFFFF; else 0xFFFF and a DWORD
//     below 0xFFFFFFFF; else 0xFFFF, 0xFFFFFFFF and a 64-bit count.
//   WriteObject / ReadObject ............... class tags and object indices in the framework's
//     form (0 for a null pointer; 0xFFFF, the schema WORD, the name length WORD and the class
//     name for a class met first; 0x8000 | index for a class met before; the index of an
//     object stored before), then the object's own Serialize.
//
// Loading past the end of the data raises CArchiveException::endOfFile (thrown as a pointer);
// Read alone returns a short count instead. Storing on a loading archive raises readOnly,
// loading from a storing archive writeOnly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Except.h"
#include "platform/core/File.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class V3D_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // lpBuf, when given, is the caller's buffer of nBufSize bytes (a buffer below 16 bytes is
    // not used); the archive's own buffer has nBufSize bytes, at least 128.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive (unless bNoFlushOnDelete) and detaches; failures are dropped.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // A loading archive with no buffered bytes left.
    BOOL IsBufferEmpty() const { return m_pCur == m_pMax; }
    CFile* GetFile() const { return m_pFile; }

    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Up to nMax bytes; fewer only at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: gives the unread buffered bytes back to
    // the file (seeks back over them) so the file stands right after what was loaded.
    void Flush();
    // Flush, then detach from the file (the file stays open).
    void Close();
    // Detach without flushing.
    void Abort();

    // Writes the text's bytes as they are (no terminator, no line end added).
    void WriteString(LPCTSTR lpsz);
    // One text line: at most nMax - 1 bytes, the '\n' kept (a CR LF line end reads as "\n").
    // Null when nothing is left.
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // One text line without its line end (LF or CR LF). FALSE when nothing is left.
    BOOL ReadString(CString& rString);

    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Objects with their run-time class (the class must be serialisable: DECLARE_SERIAL).
    void WriteObject(const CObject* pOb);
    // Reads an object; when pClassRefRequested is given the object's class must be derived
    // from it (else badClass). An unknown class gives badClass, a class whose schema differs
    // from the stored one badSchema, a bad tag badIndex.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);

    // Storing.
    CArchive& operator<<(BYTE by) { return PutLE(by, 1); }
    CArchive& operator<<(char ch) { return PutLE(static_cast<BYTE>(ch), 1); }
    CArchive& operator<<(signed char ch) { return PutLE(static_cast<BYTE>(ch), 1); }
    CArchive& operator<<(bool b) { return PutLE(b ? 1u : 0u, 1); }
    CArchive& operator<<(WORD w) { return PutLE(w, 2); }
    CArchive& operator<<(short w) { return PutLE(static_cast<WORD>(w), 2); }
    CArchive& operator<<(int i) { return PutLE(static_cast<uint32_t>(i), 4); }
    CArchive& operator<<(unsigned u) { return PutLE(u, 4); }
    CArchive& operator<<(long l) { return PutLE(static_cast<uint64_t>(l), 8); }
    CArchive& operator<<(unsigned long u) { return PutLE(u, 8); }
    CArchive& operator<<(long long l) { return PutLE(static_cast<uint64_t>(l), 8); }
    CArchive& operator<<(unsigned long long u) { return PutLE(u, 8); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const char* psz) { return *this << CString(psz); }
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }

    // Loading.
    CArchive& operator>>(BYTE& by) { return GetLE(by); }
    CArchive& operator>>(char& ch) { return GetLE(ch); }
    CArchive& operator>>(signed char& ch) { return GetLE(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(WORD& w) { return GetLE(w); }
    CArchive& operator>>(short& w) { return GetLE(w); }
    CArchive& operator>>(int& i) { return GetLE(i); }
    CArchive& operator>>(unsigned& u) { return GetLE(u); }
    CArchive& operator>>(long& l) { return GetLE(l); }
    CArchive& operator>>(unsigned long& u) { return GetLE(u); }
    CArchive& operator>>(long long& l) { return GetLE(l); }
    CArchive& operator>>(unsigned long long& u) { return GetLE(u); }
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }

    // The document the archive belongs to (set by the caller; not used by the archive).
    void* m_pDocument = nullptr;

protected:
    CArchive& PutLE(uint64_t v, int n);
    template <class T>
    CArchive& GetLE(T& out)
    {
        uint64_t v = TakeLE(static_cast<int>(sizeof(T)));
        out = static_cast<T>(v);
        return *this;
    }
    uint64_t TakeLE(int n);
    // Makes at least n bytes available in the loading buffer, or throws endOfFile.
    void FillBuffer(UINT n);
    void CheckStoring();
    void CheckLoading();
    // Reads nBytes into s (growing as the bytes arrive, so a corrupt length cannot force a
    // huge allocation before the data runs out).
    void ReadBytesInto(std::string& s, uint64_t nBytes);
    // The next byte of a loading archive, -1 at the end of the data.
    int NextByte();
    void WriteIndex(WORD tagBits, DWORD index);
    void PushLoaded(const void* p, bool isClass, UINT nSchema);

    CFile* m_pFile;
    UINT m_nMode;
    BYTE* m_pBufStart;
    BYTE* m_pCur;
    BYTE* m_pMax;
    UINT m_nBufSize;
    bool m_bUserBuf;
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    // Object and class indices of WriteObject / ReadObject (index 0 is the null pointer).
    std::map<const void*, DWORD> m_storeMap;
    std::vector<const void*> m_loadArray; // index -> CObject* or CRuntimeClass*
    std::vector<bool> m_loadIsClass;
    std::vector<UINT> m_loadSchema;
    DWORD m_nMapCount = 1;
};

// Free operators for the enumerations and values that are not class members in the framework.
inline CArchive& operator<<(CArchive& ar, const POINT& pt)
{
    return ar << pt.x << pt.y;
}
inline CArchive& operator>>(CArchive& ar, POINT& pt)
{
    return ar >> pt.x >> pt.y;
}
inline CArchive& operator<<(CArchive& ar, const SIZE& sz)
{
    return ar << sz.cx << sz.cy;
}
inline CArchive& operator>>(CArchive& ar, SIZE& sz)
{
    return ar >> sz.cx >> sz.cy;
}
inline CArchive& operator<<(CArchive& ar, const RECT& rc)
{
    return ar << rc.left << rc.top << rc.right << rc.bottom;
}
inline CArchive& operator>>(CArchive& ar, RECT& rc)
{
    return ar >> rc.left >> rc.top >> rc.right >> rc.bottom;
}
