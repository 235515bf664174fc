// Small helpers of the DXF record tests: streams over in-memory text, and the text a writer
// produces.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

namespace dxftest {

// What fn writes to a stream.
inline std::string Written(const std::function<void(FILE*)>& fn)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* fp = open_memstream(&buf, &len);
    fn(fp);
    fclose(fp);
    std::string s(buf ? buf : "", len);
    free(buf);
    return s;
}

// A readable, seekable stream over a text.
class TextStream {
public:
    explicit TextStream(std::string text) : m_text(std::move(text))
    {
        if (m_text.empty()) m_text = " "; // an empty memory stream cannot be opened
        m_fp = fmemopen(&m_text[0], m_text.size(), "r");
    }
    ~TextStream()
    {
        if (m_fp) fclose(m_fp);
    }
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    FILE* fp() const { return m_fp; }
    // Everything from the current position to the end (the position moves to the end).
    std::string Rest()
    {
        std::string s;
        int c;
        while ((c = fgetc(m_fp)) != EOF) s += static_cast<char>(c);
        return s;
    }

private:
    std::string m_text;
    FILE* m_fp;
};

// Pairs with one value for several codes: Same({" 10", " 20"}, "0.00") is " 10\n0.00\n 20\n0.00\n".
inline std::string Same(std::initializer_list<const char*> codes, const char* value)
{
    std::string s;
    for (const char* c : codes) s += std::string(c) + "\n" + value + "\n";
    return s;
}

} // namespace dxftest
