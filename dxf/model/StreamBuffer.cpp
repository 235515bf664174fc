/*
 * Tells and moves a stream's position by pointer arithmetic inside glibc's read buffer, and hands
 * out its unread bytes. Telling and seeking first check the buffer's state and answer false with
 * the stream untouched, so that the caller can turn to ftell or fseek. The switch is kept per
 * thread.
 */
#include "dxf/model/StreamBuffer.h"

#ifdef V3D_HAVE_GLIBC_STREAM_BUFFER

// Looked at for every line read: in the initial-exec model, without a call per access.
__thread bool v3d_internal::g_StreamBufferUse __attribute__((tls_model("initial-exec"))) = true;

namespace {

using namespace v3d_internal;

inline bool Usable(const FILE* fp)
{
    return StreamBufferUsable(fp);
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
    return StreamBufferUnreadInline(fp, next, end);
}

void StreamBufferConsume(FILE* fp, char* next)
{
    StreamBufferConsumeInline(fp, next);
}

bool StreamBufferTell(FILE* fp, long& pos)
{
    if (!Positioned(fp)) return false;
    // _offset belongs to the buffer's end, so the unread bytes come off: 4096 with 96 unread tells
    // 4000.
    pos = static_cast<long>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_ptr));
    return true;
}

bool StreamBufferSeek(FILE* fp, long pos)
{
    if (pos < 0 || !Positioned(fp)) return false;
    const long start = static_cast<long>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_base));
    // The buffer's end is a valid target too: it leaves nothing unread, and the next read refills.
    if (pos < start || pos > fp->_offset) return false;
    fp->_IO_read_ptr = fp->_IO_read_base + (pos - start);
    // As after fseek, end of file must not stay set once the position has moved back.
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
#ifdef V3D_HAVE_GLIBC_STREAM_BUFFER
    v3d_internal::g_StreamBufferUse = on;
#else
    (void)on;
#endif
}
