// A read-only stream over a text fixture for the record tests (a record's output is collected by
// dxftest::Written).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/dxf/DxfTestText.h"

namespace tabtest {

// A readable stream over text (seekable, as the readers need).
class Input {
public:
    explicit Input(const std::string& text) : m_text(text.empty() ? std::string(1, '\0') : text)
    {
        // fmemopen needs at least one byte: an empty fixture becomes a single NUL.
        m_fp = fmemopen(&m_text[0], m_text.size(), "r");
    }
    ~Input()
    {
        if (m_fp) fclose(m_fp);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    FILE* fp() const { return m_fp; }
    // What is left of the stream from its current position.
    std::string Rest() const
    {
        std::string s;
        int c;
        while ((c = fgetc(m_fp)) != EOF) s.push_back(static_cast<char>(c));
        return s;
    }

private:
    std::string m_text;
    FILE* m_fp = nullptr;
};

} // namespace tabtest
