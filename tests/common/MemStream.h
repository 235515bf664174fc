// Streams in memory for tests of code that reads or writes a FILE*: the bytes a writer puts on a
// stream, and a readable, seekable stream over a text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace v3dtest {

// The bytes write puts on a stream.
inline std::string CaptureWrites(const std::function<void(FILE*)>& write)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* fp = open_memstream(&buf, &len);
    if (fp == nullptr) return "<no memory stream>";
    write(fp);
    fclose(fp);
    std::string s(buf != nullptr ? buf : "", len);
    free(buf);
    return s;
}

// A readable, seekable stream over a copy of a text. A memory stream cannot be opened over no
// bytes: an empty text becomes a single NUL, which no reader takes for a line.
class TextStream {
public:
    explicit TextStream(std::string text) : m_text(std::move(text))
    {
        if (m_text.empty()) m_text.assign(1, '\0');
        m_fp = fmemopen(&m_text[0], m_text.size(), "r");
    }
    ~TextStream()
    {
        if (m_fp != nullptr) fclose(m_fp);
    }
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    FILE* fp() const { return m_fp; }
    // Everything from the current position to the end (the position moves to the end).
    std::string Rest() const
    {
        std::string s;
        int c;
        while ((c = fgetc(m_fp)) != EOF) s += static_cast<char>(c);
        return s;
    }

private:
    std::string m_text;
    FILE* m_fp = nullptr;
};

} // namespace v3dtest
