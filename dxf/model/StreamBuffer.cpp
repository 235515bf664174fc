#include "dxf/model/StreamBuffer.h"

namespace {

// Looked at for every line read: in the initial-exec model, without a call per access.
thread_local bool t_use __attribute__((tls_model("initial-exec"))) = true;

} // namespace

#ifdef V3D_HAVE_GLIBC_STREAM_BUFFER

namespace {

// The C library keeps the buffered part of a stream being read between _IO_read_base and
// _IO_read_end, with _IO_read_ptr at the next byte and _offset the file position of
// _IO_read_end (-1 while unknown). The state flags below are the library's own, not in its
// public header: a stream with pushed-back characters, a stream not open for reading and one
// with unwritten output are left to the library's functions.
const int kStreamNoReads = 0x0004;
const int kStreamEofSeen = 0x0010;
const int kStreamInBackup = 0x0100;
const int kStreamPutting = 0x0800;

inline bool Usable(const FILE* fp)
{
    return t_use && fp != nullptr &&
           (fp->_flags & (kStreamNoReads | kStreamInBackup | kStreamPutting)) == 0 &&
           fp->_mode <= 0;
}

// A buffer being read whose file position is known.
inline bool Positioned(const FILE* fp)
{
    return Usable(fp) && fp->_IO_read_base != nullptr && fp->_IO_read_ptr != nullptr &&
           fp->_IO_write_ptr <= fp->_IO_write_base && fp->_IO_read_base <= fp->_IO_read_ptr &&
           fp->_IO_read_ptr <= fp->_IO_read_end && fp->_offset >= 0;
}

} // namespace

bool DxfStreamBufferAvailable()
{
    return true;
}

namespace v3d_internal {

bool StreamBufferUnread(FILE* fp, char*& next, char*& end)
{
    if (!Usable(fp) || fp->_IO_read_ptr >= fp->_IO_read_end) return false;
    next = fp->_IO_read_ptr;
    end = fp->_IO_read_end;
    return true;
}

void StreamBufferConsume(FILE* fp, char* next)
{
    fp->_IO_read_ptr = next;
}

bool StreamBufferTell(FILE* fp, long& pos)
{
    if (!Positioned(fp)) return false;
    pos = static_cast<long>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_ptr));
    return true;
}

bool StreamBufferSeek(FILE* fp, long pos)
{
    if (pos < 0 || !Positioned(fp)) return false;
    const long start = static_cast<long>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_base));
    if (pos < start || pos > fp->_offset) return false;
    fp->_IO_read_ptr = fp->_IO_read_base + (pos - start);
    fp->_flags &= ~kStreamEofSeen;
    return true;
}

} // namespace v3d_internal

#else // the portable calls alone

bool DxfStreamBufferAvailable()
{
    return false;
}

namespace v3d_internal {

bool StreamBufferUnread(FILE*, char*&, char*&)
{
    return false;
}

void StreamBufferConsume(FILE*, char*) {}

bool StreamBufferTell(FILE*, long&)
{
    return false;
}

bool StreamBufferSeek(FILE*, long)
{
    return false;
}

} // namespace v3d_internal

#endif

void DxfSetStreamBufferUse(bool on)
{
    t_use = on;
}
