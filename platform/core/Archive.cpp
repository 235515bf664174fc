/*
 * Moves values, strings, lines and whole object graphs between memory and a CFile through one
 * buffer, in either a storing or a loading mode. When storing, the bytes between m_pBufStart and
 * m_pCur wait to be written; when loading, those between m_pCur and m_pMax wait to be read.
 * Numbers go through PutLE and TakeLE, blocks through Write and Read. WriteObject and ReadObject
 * number classes and objects in the same order, so a repeated pointer is stored as a number. Close
 * or the destructor must run for the last stored bytes to reach the file.
 */
#include "platform/core/Archive.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Gbk.h"

namespace {

// These tags open each stored object: 0 is a null pointer, 0xFFFF announces a class with its name,
// and 0x8000 marks the number of a known class. 0x7FFF says that the number follows in 32 bits,
// where the class mark moves to bit 31.
const WORD wNullTag = 0;
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const WORD wBigObjectTag = 0x7FFF;
const DWORD dwBigClassTag = 0x80000000u;
const DWORD nMaxMapCount = 0x3FFFFFFEu;
// A flag inside a class's schema number. It is stripped before the number is written, and it lets
// ReadObject accept files with a different schema.
const UINT versionableSchema = 0x80000000u;

// UTF-16LE text (as stored for 16-bit character strings) to UTF-8.
std::string utf16le_to_utf8(const std::string& bytes)
{
    std::string out;
    // An odd last byte is no complete unit and is ignored.
    size_t n = bytes.size() / 2;
    auto unit = [&](size_t i) {
        // The casts to unsigned char keep bytes above 127 from being sign-extended into the upper
        // bits.
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            // Two surrogates form one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The second unit is skipped because it is used up.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner stands for no character and becomes a question mark.
            c = '?';
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+4E2D becomes E4 B8 AD.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

// The file is borrowed, and it must outlive the archive unless Close or Abort is called first. A
// caller's buffer under 16 bytes is ignored in favour of an allocated one. Either way there is
// room for the 8 bytes that PutLE and TakeLE handle at once.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_pBufStart(nullptr), m_pCur(nullptr), m_pMax(nullptr),
      m_nBufSize(0), m_bUserBuf(lpBuf != nullptr && nBufSize >= 16)
{
    if (pFile == nullptr) AfxThrowInvalidArgException();
    if (m_bUserBuf) {
        // The caller's buffer is used at its own size (never beyond it).
        m_nBufSize = static_cast<UINT>(nBufSize);
        m_pBufStart = static_cast<BYTE*>(lpBuf);
    } else {
        m_nBufSize = static_cast<UINT>(nBufSize < 128 ? 128 : nBufSize);
        m_pBufStart = static_cast<BYTE*>(malloc(m_nBufSize));
        if (m_pBufStart == nullptr) AfxThrowMemoryException();
    }
    m_pCur = m_pBufStart;
    // m_pMax is the end of the space when storing but the end of the valid data when loading, so a
    // loading archive starts empty and reads at the first request.
    m_pMax = IsLoading() ? m_pBufStart : m_pBufStart + m_nBufSize;
    // Slot 0 stands for the null pointer, so the tag 0 needs no special case in ReadObject, and
    // real entries start at 1.
    m_loadArray.push_back(nullptr);
    m_loadIsClass.push_back(false);
    m_loadSchema.push_back(0);
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete set, bytes still in the buffer are dropped. Otherwise Close may throw,
    // and since an exception must not leave a destructor, it is swallowed here; callers who need
    // to know about a failed write call Close themselves.
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {}
    }
    m_pFile = nullptr;
    if (!m_bUserBuf) free(m_pBufStart);
}

// Guards the storing calls: the mode must fit, and the file must still be attached, which it no
// longer is after Close or Abort. CheckLoading is its counterpart.
void CArchive::CheckStoring()
{
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly,
                                 m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
    if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
}

void CArchive::CheckLoading()
{
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly,
                                 m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
    if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
}

UINT CArchive::GetObjectSchema()
{
    // The schema can be taken once per object: a second call gives 0xFFFFFFFF until ReadObject
    // sets it for the next object.
    UINT n = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return n;
}

// ---- Raw bytes -----------------------------------------------------------------------------

void CArchive::FillBuffer(UINT n)
{
    CheckLoading();
    UINT have = static_cast<UINT>(m_pMax - m_pCur);
    if (have >= n) return;
    // The unread rest moves to the front to make room. With 3 bytes left and 8 wanted, those 3 go
    // to the start and the file is read in behind them. The areas may overlap, hence memmove.
    if (have && m_pCur != m_pBufStart) memmove(m_pBufStart, m_pCur, have);
    m_pCur = m_pBufStart;
    m_pMax = m_pBufStart + have;
    // A file may deliver less than was asked for, so reading goes on until n bytes are there or it
    // returns 0.
    while (have < n) {
        UINT got = m_pFile->Read(m_pMax, m_nBufSize - have);
        if (got == 0) break;
        have += got;
        m_pMax += got;
    }
    if (have < n) AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
}

// Returns the number of bytes delivered, which is less than nMax at the end of the file; unlike
// FillBuffer it does not throw for that.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    if (nMax == 0) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    // Buffered bytes come first, because the file's own position is already behind them.
    UINT have = static_cast<UINT>(m_pMax - m_pCur);
    UINT take = have < nMax ? have : nMax;
    memcpy(out, m_pCur, take);
    m_pCur += take;
    done += take;
    while (done < nMax) {
        UINT left = nMax - done;
        // With a 128-byte buffer, 10 bytes waiting and 300 wanted, 10 come from the buffer and 290
        // are asked of the file directly. If that brings only 200, the last 90 go through the
        // buffer.
        if (left >= m_nBufSize) {
            // Large reads go straight to the file.
            UINT got = m_pFile->Read(out + done, left);
            if (got == 0) break;
            done += got;
            continue;
        }
        // The buffer is marked empty before the read, so old bytes are not delivered again if the
        // file throws or has ended.
        m_pCur = m_pMax = m_pBufStart;
        UINT got = m_pFile->Read(m_pBufStart, m_nBufSize);
        if (got == 0) break;
        m_pMax = m_pBufStart + got;
        take = got < left ? got : left;
        memcpy(out + done, m_pCur, take);
        m_pCur += take;
        done += take;
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    UINT room = static_cast<UINT>(m_pMax - m_pCur);
    if (nMax <= room) {
        memcpy(m_pCur, in, nMax);
        m_pCur += nMax;
        return;
    }
    // What is waiting must reach the file before the new block does, or the order of the bytes
    // would change. Afterwards the whole buffer is free, so a block smaller than it fits.
    Flush();
    if (nMax >= m_nBufSize) {
        m_pFile->Write(in, nMax);
    } else {
        memcpy(m_pCur, in, nMax);
        m_pCur += nMax;
    }
}

void CArchive::Flush()
{
    if (m_pFile == nullptr) return;
    if (IsLoading()) {
        // The file has been read ahead of the caller. Seeking back by the unread bytes puts its
        // position where the archive's user stands.
        UINT unread = static_cast<UINT>(m_pMax - m_pCur);
        m_pCur = m_pMax = m_pBufStart;
        if (unread) {
            try {
                // Widened to a signed type before the minus sign, since negating the unsigned
                // count would give a huge forward distance.
                m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
            } catch (CException* e) {
                e->Delete(); // a file that cannot seek keeps its position
            }
        }
    } else {
        if (m_pCur != m_pBufStart) {
            UINT n = static_cast<UINT>(m_pCur - m_pBufStart);
            // Reset before the write, so that if it throws, a later Flush, such as the one in the
            // destructor, does not send the same bytes again.
            m_pCur = m_pBufStart;
            m_pFile->Write(m_pBufStart, n);
        }
    }
}

// Detaches the archive but does not close the CFile itself. A second call does nothing, because
// Flush returns at once without a file. If Flush throws, the file stays attached.
void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

// Lets go of the file without writing the waiting bytes or correcting the file position. The
// destructor then finds no file to flush.
void CArchive::Abort()
{
    m_pCur = m_pBufStart;
    m_pMax = IsLoading() ? m_pBufStart : m_pBufStart + m_nBufSize;
    m_pFile = nullptr;
}

// Stores the low n bytes, lowest first, whatever the machine's own order: 0x1234 in two bytes
// becomes 34 12. n is at most 8, which fits after a Flush.
CArchive& CArchive::PutLE(uint64_t v, int n)
{
    CheckStoring();
    if (m_pMax - m_pCur < n) Flush();
    for (int i = 0; i < n; ++i) m_pCur[i] = static_cast<BYTE>(v >> (8 * i));
    m_pCur += n;
    return *this;
}

// The inverse of PutLE. FillBuffer throws when the file ends inside a value, so no partly read
// number is returned.
uint64_t CArchive::TakeLE(int n)
{
    CheckLoading();
    if (m_pMax - m_pCur < n) FillBuffer(static_cast<UINT>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(m_pCur[i]) << (8 * i);
    m_pCur += n;
    return v;
}

// ---- Values --------------------------------------------------------------------------------

CArchive& CArchive::operator<<(float f)
{
    uint32_t bits;
    // The bit pattern is copied, not the value converted: 1.0f is 0x3F800000 and is stored as 00
    // 00 80 3F.
    memcpy(&bits, &f, 4);
    return PutLE(bits, 4);
}

CArchive& CArchive::operator<<(double d)
{
    uint64_t bits;
    memcpy(&bits, &d, 8);
    return PutLE(bits, 8);
}

CArchive& CArchive::operator>>(bool& b)
{
    b = TakeLE(1) != 0;
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    uint32_t bits = static_cast<uint32_t>(TakeLE(4));
    memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    uint64_t bits = TakeLE(8);
    memcpy(&d, &bits, 8);
    return *this;
}

CArchive& CArchive::operator<<(const CString& s)
{
    // The length prefix grows with the text, and 0xFF and 0xFFFF announce the next wider form. A
    // length of 300 is written as FF 2C 01. 0xFFFE is left out of the 2-byte form because
    // operator>> takes it as the mark of 16-bit text, so a length of 65534 already uses 4 bytes.
    uint64_t n = static_cast<uint64_t>(s.GetLength());
    if (n < 0xFF) {
        PutLE(n, 1);
    } else {
        PutLE(0xFF, 1);
        if (n < 0xFFFE) {
            PutLE(n, 2);
        } else {
            PutLE(0xFFFF, 2);
            if (n < 0xFFFFFFFFu) {
                PutLE(n, 4);
            } else {
                PutLE(0xFFFFFFFFu, 4);
                PutLE(n, 8);
            }
        }
    }
    Write(s.GetString(), static_cast<UINT>(n));
    return *this;
}

void CArchive::ReadBytesInto(std::string& s, uint64_t nBytes)
{
    s.clear();
    while (nBytes > 0) {
        // The string grows by at most 64 KB at a time, so a damaged length meets the end of the
        // file early instead of first claiming memory for all of it.
        UINT chunk = nBytes > 65536 ? 65536u : static_cast<UINT>(nBytes);
        size_t old = s.size();
        s.resize(old + chunk);
        if (Read(&s[old], chunk) != chunk)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
        nBytes -= chunk;
    }
}

// Reads what operator<< writes and also 16-bit text, which starts with FF FE FF followed by its
// own length. Such text is converted through UTF-8 to GBK, so the string then holds bytes in that
// encoding.
CArchive& CArchive::operator>>(CString& s)
{
    bool wide = false;
    uint64_t n = TakeLE(1);
    if (n == 0xFF) {
        n = TakeLE(2);
        if (n == 0xFFFE) {
            wide = true;
            n = TakeLE(1);
            if (n == 0xFF) n = TakeLE(2);
        }
        if (n == 0xFFFF) {
            n = TakeLE(4);
            if (n == 0xFFFFFFFFu) n = TakeLE(8);
        }
    }
    // SetString takes its length as an int. Wide text counts 16-bit units, so its limit is halved
    // to keep the doubled byte count in range.
    if (n > 0x7FFFFFFFu / (wide ? 2 : 1))
        AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
    std::string bytes;
    ReadBytesInto(bytes, wide ? 2 * n : n);
    if (wide) bytes = Utf8ToGbk(utf16le_to_utf8(bytes));
    s.SetString(bytes.data(), static_cast<int>(bytes.size()));
    return *this;
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz == nullptr) AfxThrowInvalidArgException();
    // Neither a length nor a terminator is stored, so the text can be read back with ReadString
    // only up to the line ends it contains itself.
    Write(lpsz, static_cast<UINT>(strlen(lpsz)));
}

// Gives 0 .. 255, or -1 at the end of the file without throwing; the line readers build on that.
int CArchive::NextByte()
{
    CheckLoading();
    if (m_pCur == m_pMax) {
        m_pCur = m_pMax = m_pBufStart;
        UINT got = m_pFile->Read(m_pBufStart, m_nBufSize);
        if (got == 0) return -1;
        m_pMax = m_pBufStart + got;
    }
    return *m_pCur++;
}

// Reads one line of at most nMax - 1 characters and keeps its '\n', with "\r\n" shortened to "\n".
// A longer line continues in the next call: with nMax 4, "abc\n" gives "abc" and then "\n". Null
// means that no character was read.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
    UINT n = 0;
    bool any = false;
    while (n + 1 < nMax) {
        int c = NextByte();
        if (c < 0) break;
        any = true;
        if (c == '\n') {
            if (n > 0 && lpsz[n - 1] == '\r') --n;
            lpsz[n++] = '\n';
            break;
        }
        lpsz[n++] = static_cast<char>(c);
    }
    // A buffer that filled up right after a '\r': a '\n' next completes the line end.
    if (n > 0 && n + 1 == nMax && lpsz[n - 1] == '\r') {
        // With nMax 4 and the text "ab\r\n", the loop stops after the '\r'; the '\n' read here
        // replaces it. Any other byte is handed back by stepping m_pCur back, which works because
        // NextByte has just advanced it within the current buffer.
        int c = NextByte();
        if (c == '\n')
            lpsz[n - 1] = '\n';
        else if (c >= 0)
            --m_pCur;
    }
    lpsz[n] = '\0';
    return any ? lpsz : nullptr;
}

BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    bool any = false;
    for (;;) {
        int c = NextByte();
        if (c < 0) break;
        any = true;
        if (c == '\n') {
            // Here the line end is removed altogether, unlike in the version with a caller's
            // buffer. An empty line therefore gives an empty string and TRUE, and only the end of
            // the file gives FALSE.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    rString.SetString(line.data(), static_cast<int>(line.size()));
    return any ? TRUE : FALSE;
}

// ---- Counts and objects --------------------------------------------------------------------

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // 0xFFFF is the mark for the wider form, so 65535 itself needs it too. A count of 70000 is
    // stored as FF FF 70 11 01 00.
    if (dwCount < 0xFFFF) {
        PutLE(dwCount, 2);
    } else {
        PutLE(0xFFFF, 2);
        if (dwCount < 0xFFFFFFFFu) {
            PutLE(dwCount, 4);
        } else {
            PutLE(0xFFFFFFFFu, 4);
            PutLE(dwCount, 8);
        }
    }
}

DWORD_PTR CArchive::ReadCount()
{
    uint64_t n = TakeLE(2);
    if (n != 0xFFFF) return static_cast<DWORD_PTR>(n);
    n = TakeLE(4);
    if (n != 0xFFFFFFFFu) return static_cast<DWORD_PTR>(n);
    return static_cast<DWORD_PTR>(TakeLE(8));
}

void CArchive::WriteIndex(WORD tagBits, DWORD index)
{
    // Class 5 is written as 0x8005, object 40000 as 7FFF followed by 0x00009C40. Index 0x7FFF must
    // take the long form: with the class bit it would read as 0xFFFF, the tag of a new class.
    if (index < wBigObjectTag) {
        PutLE(static_cast<WORD>(tagBits | index), 2);
    } else {
        PutLE(wBigObjectTag, 2);
        PutLE((tagBits ? dwBigClassTag : 0u) | index, 4);
    }
}

// Writes null as a tag, a known object as its number, and a new one as its class followed by its
// data. ReadObject expects exactly this order.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        PutLE(wNullTag, 2);
        return;
    }
    // The map knows objects by address, so a stored object must stay alive while the archive is in
    // use; another one created at the same address would be taken for it.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteIndex(0, it->second);
        return;
    }
    CRuntimeClass* pClass = pOb->GetRuntimeClass();
    if (pClass == nullptr || pClass->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_pFile->GetFilePath());
    auto ct = m_storeMap.find(pClass);
    if (ct != m_storeMap.end()) {
        WriteIndex(wClassTag, ct->second);
    } else {
        // The name is written just for the first object of a class; later ones refer to the number
        // the class gets here. The class is numbered before the object, as on the loading side.
        PutLE(wNewClassTag, 2);
        size_t len = strlen(pClass->m_lpszClassName);
        PutLE(static_cast<WORD>(pClass->m_wSchema & ~versionableSchema), 2);
        PutLE(static_cast<WORD>(len), 2);
        Write(pClass->m_lpszClassName, static_cast<UINT>(len));
        m_storeMap[pClass] = m_nMapCount++;
    }
    // Numbered before its data is written, so objects inside it that point back to it are stored
    // as a number and the recursion ends.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    WORD wTag = static_cast<WORD>(TakeLE(2));
    DWORD obTag;
    if (wTag == wBigObjectTag)
        obTag = static_cast<DWORD>(TakeLE(4));
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
    CString name = m_pFile->GetFilePath();

    if (!(obTag & dwBigClassTag)) {
        // A null pointer or an object loaded before.
        if (obTag >= m_loadArray.size() || m_loadIsClass[obTag])
            AfxThrowArchiveException(CArchiveException::badIndex, name);
        CObject* pOb = static_cast<CObject*>(const_cast<void*>(m_loadArray[obTag]));
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, name);
        return pOb;
    }

    CRuntimeClass* pClass;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        nSchema = static_cast<UINT>(TakeLE(2));
        UINT len = static_cast<UINT>(TakeLE(2));
        char className[64];
        // The length is tested before reading, which leaves room for the terminator: names of up
        // to 63 characters are accepted.
        if (len >= sizeof className || Read(className, len) != len)
            AfxThrowArchiveException(CArchiveException::badClass, name);
        className[len] = '\0';
        pClass = CRuntimeClass::FromName(className);
        if (pClass == nullptr) AfxThrowArchiveException(CArchiveException::badClass, name);
        // A class with the versionable flag takes any schema and can ask for it with
        // GetObjectSchema; other classes must match exactly.
        if ((pClass->m_wSchema & ~versionableSchema) != nSchema &&
            !(pClass->m_wSchema & versionableSchema))
            AfxThrowArchiveException(CArchiveException::badSchema, name);
        if (m_nMapCount >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, name);
        // For the first object in a file the class takes slot 1 and the object slot 2. The next
        // object of that class arrives as 0x8001 and takes slot 3.
        PushLoaded(pClass, true, nSchema);
    } else {
        DWORD index = obTag & ~dwBigClassTag;
        if (index == 0 || index >= m_loadArray.size() || !m_loadIsClass[index])
            AfxThrowArchiveException(CArchiveException::badIndex, name);
        pClass = static_cast<CRuntimeClass*>(const_cast<void*>(m_loadArray[index]));
        // The schema from the file is kept with the class, because it is stored once but applies
        // to each later object of that class.
        nSchema = m_loadSchema[index];
    }
    // Tested before the object is created, so a class that does not fit costs nothing to undo.
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, name);

    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr) AfxThrowArchiveException(CArchiveException::badClass, name);
    // Entered before its data is loaded, so that objects inside it may refer back to it.
    size_t slot = m_loadArray.size();
    PushLoaded(pOb, false, nSchema);
    // Serialize may call ReadObject for inner objects, which set a schema of their own; the outer
    // value is put back when they are done.
    UINT saved = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody else can reach a half-loaded object: free it rather than leak it.
        m_nObjectSchema = saved;
        // The slot is cleared but not removed, so it no longer points to freed memory and the
        // numbers of later entries stay right.
        m_loadArray[slot] = nullptr;
        delete pOb;
        throw;
    }
    m_nObjectSchema = saved;
    // The archive keeps the pointer just for later references and does not delete it, so the
    // object belongs to the caller. A repeated reference yields the same pointer again and must
    // not be freed twice.
    return pOb;
}

// The three arrays run in parallel and share one index, so they must grow together. The index
// corresponds to the number WriteObject assigned, which is why each class and each object is
// entered exactly once and in file order.
void CArchive::PushLoaded(const void* p, bool isClass, UINT nSchema)
{
    m_loadArray.push_back(p);
    m_loadIsClass.push_back(isClass);
    m_loadSchema.push_back(nSchema);
    ++m_nMapCount;
}
