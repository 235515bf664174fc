/*
 * Builds, words and throws the framework's exceptions. The AfxThrow functions raise heap objects
 * by pointer, and the catcher reads the message and then calls Delete. Each class with a message
 * overrides GetErrorMessage and passes its text through CopyMessage, while ReportError reaches
 * that override by virtual call. File errors that start as an errno go through ThrowErrno, which
 * picks the cause and keeps the original number beside it.
 */
#include "platform/core/Except.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/core/Gbk.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {
// Clears the help context before checking the buffer, so the caller gets 0 there even when the
// result is FALSE. TRUE means that text was delivered, possibly cut short to fit nMaxError.
BOOL CopyMessage(const char* text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    GbkCopyTruncate(lpszError, nMaxError, text);
    return TRUE;
}
} // namespace

void CException::Delete()
{
    // After this the pointer may dangle, so a catcher must not touch the exception again. The
    // virtual destructor lets the file name strings of derived classes go too.
    if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext) *pnHelpContext = 0;
    // Leaves an empty string, so a caller that ignores the FALSE result still reads a terminated
    // buffer.
    if (lpszError && nMaxError > 0) lpszError[0] = 0;
    return FALSE;
}

int CException::ReportError(UINT, UINT) const
{
    char buf[512];
    // A message longer than the buffer, for instance one with a long path, is printed truncated. A
    // class without a message of its own returns FALSE and gets the general text below.
    if (GetErrorMessage(buf, sizeof buf))
        std::fprintf(stderr, "%s\n", buf);
    else
        std::fprintf(stderr, "%s\n", "未知错误");
    return 0;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage("内存不足。", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                           PUINT pnHelpContext) const
{
    return CopyMessage("参数无效。", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                             PUINT pnHelpContext) const
{
    return CopyMessage("不支持该操作。", lpszError, nMaxError, pnHelpContext);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by m_cause, so the order must follow the enum in the class: readOnly is 2 and
    // selects the third text. A new cause needs its text at the same position.
    static const char* const texts[] = {"没有错误。",
                                        "读写 %s 时出错。",
                                        "试图写入只读存档 %s。",
                                        "读取 %s 时遇到意外的文件结尾。",
                                        "试图读取只写存档 %s。",
                                        "%s 的格式不正确。",
                                        "%s 中含有意外的对象。",
                                        "%s 中含有版本不正确的对象。"};
    // m_cause is a public int and may hold anything; a value such as 8 or -1 falls back to entry 1
    // instead of reading outside the table.
    int i = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
    CString name = m_strFileName.IsEmpty() ? CString("未知文件") : m_strFileName;
    CString msg(texts[i]);
    // The name is put in by plain replacement, not by printf, so a percent sign in a file name is
    // not taken as a format. The text for cause 0 has no placeholder and stays as it is.
    msg.Replace("%s", name);
    return CopyMessage(msg, lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Same rule as for archives: the position is the cause number, up to endOfFile at 14.
    static const char* const texts[] = {"没有错误。",
                                        "访问 %s 时出错。",
                                        "找不到 %s。",
                                        "%s 包含无效的路径。",
                                        "打开的文件太多，无法打开 %s。",
                                        "拒绝访问 %s。",
                                        "%s 与无效的文件相关联。",
                                        "不能删除当前目录 %s。",
                                        "目录已满，无法创建 %s。",
                                        "在 %s 中定位失败。",
                                        "访问 %s 时发生硬件错误。",
                                        "访问 %s 时发生共享冲突。",
                                        "访问 %s 时发生锁定冲突。",
                                        "磁盘已满，无法写入 %s。",
                                        "访问 %s 时越过文件结尾。"};
    int i = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    CString name = m_strFileName.IsEmpty() ? CString("未知文件") : m_strFileName;
    CString msg(texts[i]);
    msg.Replace("%s", name);
    return CopyMessage(msg, lpszError, nMaxError, pnHelpContext);
}

int CFileException::ErrnoToException(int e)
{
    // Several errno values share a cause, so the mapping can't be reversed; m_lOsError keeps the
    // exact one. No case yields directoryFull or endOfFile, which must be passed to
    // AfxThrowFileException directly.
    switch (e) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ETXTBSY: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    // Returns normally for 0, so code after the call still runs in that case. ENOENT, for example,
    // throws cause fileNotFound with ENOENT in m_lOsError.
    if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    ThrowErrno((int)lOsError, lpszFileName);
}

void AfxThrowMemoryException()
{
    // Without memory for a new exception object, a static one (not freed by Delete) goes.
    static CMemoryException s_outOfMemory(FALSE);
    // The nothrow form gives null on failure; plain new would throw std::bad_alloc, which a
    // handler for CMemoryException* does not catch.
    CMemoryException* e = new (std::nothrow) CMemoryException;
    // The address has the same pointer type as e, so one handler serves both cases.
    if (!e) throw &s_outOfMemory;
    throw e;
}
void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}
void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}
void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
