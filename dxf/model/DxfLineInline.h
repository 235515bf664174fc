// The line reader's path for every line, inline for the pair reader and the line reader alike: a
// line that lies wholly in the stream's buffer is copied out of it a word at a time, and a code
// line in the records' own form is read without a call.
#pragma once

#include <cstdint>
#include <cstring>

#include "dxf/model/DxfLineReader.h"
#include "dxf/model/StreamBuffer.h"

// Every line passes here: the path is inlined wherever it is used.
#define V3D_DXF_LINE_PATH inline __attribute__((always_inline))

namespace v3d_internal {

#ifdef V3D_HAVE_GLIBC_STREAM_BUFFER
V3D_DXF_LINE_PATH bool DxfBufferedBytes(FILE* fp, char*& next, char*& end)
{
    return StreamBufferUnreadInline(fp, next, end);
}
V3D_DXF_LINE_PATH void DxfConsumeBuffered(FILE* fp, char* next)
{
    StreamBufferConsumeInline(fp, next);
}
#else
V3D_DXF_LINE_PATH bool DxfBufferedBytes(FILE* fp, char*& next, char*& end)
{
    return StreamBufferUnread(fp, next, end);
}
V3D_DXF_LINE_PATH void DxfConsumeBuffered(FILE* fp, char* next)
{
    StreamBufferConsume(fp, next);
}
#endif

// The byte offset of the first line feed in the eight bytes of w (lowest address first), or 8.
V3D_DXF_LINE_PATH size_t DxfLineFeedIn(uint64_t w)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t x = w ^ (ones * '\n');
    const uint64_t hit = (x - ones) & ~x & (ones * 0x80);
    return hit != 0 ? static_cast<size_t>(__builtin_ctzll(hit) >> 3) : 8;
}

// While a document reads fp on this thread, its numbers use the decimal point the C library
// has at the scope's start, looked up once rather than for every number. Scopes nest.
class DxfNumberScope {
public:
    explicit DxfNumberScope(FILE* fp);
    ~DxfNumberScope();
    DxfNumberScope(const DxfNumberScope&) = delete;
    DxfNumberScope& operator=(const DxfNumberScope&) = delete;

private:
    FILE* m_fp; // the scope it replaces
    bool m_dotRadix;
};

} // namespace v3d_internal

// A line of up to 15 bytes is copied in two words without a call; longer ones go to
// TakeLongBufferedLine.
V3D_DXF_LINE_PATH bool DxfLine::TakeBufferedLine(FILE* fp)
{
    char* p;
    char* end;
    if (!v3d_internal::DxfBufferedBytes(fp, p, end)) return false;
    if (end - p >= 16) {
        uint64_t w[2];
        memcpy(w, p, 16);
        size_t at = v3d_internal::DxfLineFeedIn(w[0]);
        if (at == 8) at = 8 + v3d_internal::DxfLineFeedIn(w[1]);
        if (at < 16) {
            memcpy(m_buf, w, 16); // m_buf holds at least m_small's 64 bytes
            // The carriage return is looked for in the stream's buffer, not in the copy just
            // stored.
            const size_t len = at > 0 && p[at - 1] == '\r' ? at - 1 : at;
            m_buf[len] = '\0';
            m_len = len;
            m_raw = at + 1;
            m_fromBuffer = true;
            v3d_internal::DxfConsumeBuffered(fp, p + at + 1);
            return true;
        }
    }
    return TakeLongBufferedLine(fp, p, end);
}

V3D_DXF_LINE_PATH void DxfLine::TakeCopied(FILE* fp, char* p, size_t n)
{
    size_t len = n - 1;
    if (len > 0 && m_buf[len - 1] == '\r') --len;
    m_buf[len] = '\0';
    m_len = len;
    m_raw = n;
    m_fromBuffer = true;
    v3d_internal::DxfConsumeBuffered(fp, p + n);
}

V3D_DXF_LINE_PATH bool DxfLine::ReadLine(FILE* fp)
{
    m_src = fp;
    if (fp != nullptr && TakeBufferedLine(fp)) return true;
    return ReadThroughLibrary(fp);
}

namespace v3d_internal {

// The group code of three bytes in the records' own form ("  0", " 10", "100"); -1 for any
// other three bytes.
V3D_DXF_LINE_PATH int DxfCodeOfThree(const char* b)
{
    if (static_cast<unsigned>(b[2] - '0') >= 10) return -1;
    const int units = b[2] - '0';
    if (b[0] == ' ') {
        if (b[1] == ' ') return units;
        if (b[1] >= '1' && b[1] <= '9') return (b[1] - '0') * 10 + units;
        return -1;
    }
    if (b[0] >= '1' && b[0] <= '9' && static_cast<unsigned>(b[1] - '0') < 10)
        return (b[0] - '0') * 100 + (b[1] - '0') * 10 + units;
    return -1;
}

} // namespace v3d_internal

V3D_DXF_LINE_PATH bool DxfLine::ReadCodeLine(FILE* fp)
{
    if (!ReadLine(fp)) return false;
    // Most code lines are in the records' own form already.
    if (m_len == 3) {
        const int code = v3d_internal::DxfCodeOfThree(m_buf);
        if (code >= 0) {
            m_code = code;
            return true;
        }
    }
    return NormaliseCode(fp);
}
