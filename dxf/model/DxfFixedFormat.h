// The output of the record writers: printf's fixed notation and conversions, written fast, and the
// typed group emitters the records write with.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/core/Export.h"

// fprintf for the record writers: the same bytes and result for every format, with a fast path
// for the conversions the writers use (%s, %d, %ld, %X, %.<n>f without flags or width, %%).
V3D_API int DxfPrintf(FILE* fp, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Writes value as printf's "%.<precision>f" does (precision 0 to 40) into buf of size bytes and
// terminates it; returns the length, or the length needed when it does not fit (as snprintf).
V3D_API int DxfFormatFixed(char* buf, size_t size, double value, int precision);

namespace v3d_internal {

// Groups of a record gathered in a local buffer and handed to the stream in large pieces. Each
// group is its code line as given (the record's exact form, such as "  8", " 390" or "  105"),
// then its value: an integer as "%d", a real as "%.<decimals>f", a handle as "%X" or a text as
// it stands. Whatever is written to the stream by other means while an emitter is open must wait
// for its Flush.
class DxfOut {
public:
    explicit DxfOut(FILE* fp) : m_fp(fp) {}
    ~DxfOut() { Flush(); }
    DxfOut(const DxfOut&) = delete;
    DxfOut& operator=(const DxfOut&) = delete;

    void Text(const char* code, const char* value)
    {
        Code(code);
        Put(value, strlen(value));
        Put("\n", 1);
    }
    void Int(const char* code, long value);
    void Real(const char* code, double value, int decimals);
    void Hex(const char* code, unsigned long value);
    // Bytes as they stand.
    void Put(const char* s, size_t n)
    {
        if (m_len + n > sizeof m_buf) {
            Flush();
            if (n > sizeof m_buf) {
                Write(s, n);
                return;
            }
        }
        memcpy(m_buf + m_len, s, n);
        m_len += n;
    }
    void Put(const char* s) { Put(s, strlen(s)); }
    // Room for at least n more bytes, and the bytes used of it.
    char* Room(size_t n)
    {
        if (m_len + n > sizeof m_buf) Flush();
        return m_buf + m_len;
    }
    void Commit(size_t n) { m_len += n; }
    void Flush()
    {
        if (m_len > 0) Write(m_buf, m_len);
        m_len = 0;
    }
    // Flushes; the bytes written, or -1 after a failed write (as fprintf answers).
    int Finish()
    {
        Flush();
        return m_failed ? -1 : (m_total > 0x7FFFFFFF ? -1 : static_cast<int>(m_total));
    }

private:
    void Code(const char* code)
    {
        Put(code, strlen(code));
        Put("\n", 1);
    }
    void Write(const char* s, size_t n);

    FILE* m_fp;
    size_t m_len = 0;
    size_t m_total = 0;
    bool m_failed = false;
    char m_buf[4096];
};

} // namespace v3d_internal
