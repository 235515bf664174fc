// Direct use of the read buffer of a C stream by the DXF line reader: a line that lies wholly in
// the buffer is taken from it without a call into the C library, and positions inside the
// buffered part are told and sought without one. Where the C library's stream layout is not
// known at configure time (V3D_HAVE_GLIBC_STREAM_BUFFER unset), every function below answers
// false and the reader uses the portable calls (getline, ftell, fseek) alone; both ways give
// the same lines and positions.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/core/Export.h"

// Whether this build can look into stream buffers.
V3D_API bool DxfStreamBufferAvailable();
// Turns the direct use on or off for the calling thread (on by default where available); the
// tests read the same files both ways.
V3D_API void DxfSetStreamBufferUse(bool on);

namespace v3d_internal {

// The unread bytes of fp's buffer, [next, end) with next < end; false when the buffer may not be
// used now (no direct use, nothing buffered, pushed-back characters, pending output).
bool StreamBufferUnread(FILE* fp, char*& next, char*& end);
// Marks the bytes before next as read; next lies in the range StreamBufferUnread gave.
void StreamBufferConsume(FILE* fp, char* next);
// The stream position (as ftell gives it) when it can be told from the buffer alone.
bool StreamBufferTell(FILE* fp, long& pos);
// Moves the stream to pos (as fseek from the start does) when pos lies in the buffered part.
bool StreamBufferSeek(FILE* fp, long pos);

} // namespace v3d_internal

#ifdef V3D_HAVE_GLIBC_STREAM_BUFFER
namespace v3d_internal {

// Whether the calling thread uses stream buffers directly (DxfSetStreamBufferUse).
extern __thread bool g_StreamBufferUse __attribute__((tls_model("initial-exec")));

// The C library keeps the buffered part of a stream being read between _IO_read_base and
// _IO_read_end, with _IO_read_ptr at the next byte and _offset the file position of
// _IO_read_end (-1 while unknown). The state flags below are the library's own, not in its
// public header: a stream with pushed-back characters, a stream not open for reading and one
// with unwritten output are left to the library's functions.
const int kStreamNoReads = 0x0004;
const int kStreamEofSeen = 0x0010;
const int kStreamInBackup = 0x0100;
const int kStreamPutting = 0x0800;

inline __attribute__((always_inline)) bool StreamBufferUsable(const FILE* fp)
{
    return g_StreamBufferUse && fp != nullptr &&
           (fp->_flags & (kStreamNoReads | kStreamInBackup | kStreamPutting)) == 0 &&
           fp->_mode <= 0;
}

// StreamBufferUnread and StreamBufferConsume for the line reader's every line, without a call.
inline __attribute__((always_inline)) bool StreamBufferUnreadInline(FILE* fp, char*& next,
                                                                    char*& end)
{
    if (!StreamBufferUsable(fp) || fp->_IO_read_ptr >= fp->_IO_read_end) return false;
    next = fp->_IO_read_ptr;
    end = fp->_IO_read_end;
    return true;
}

inline __attribute__((always_inline)) void StreamBufferConsumeInline(FILE* fp, char* next)
{
    fp->_IO_read_ptr = next;
}

} // namespace v3d_internal
#endif
