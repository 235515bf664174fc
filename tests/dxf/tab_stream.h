// Streams for the record tests: a record's output collected as a string, and a read-only stream
// over a text fixture.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace tabtest {

// Runs fn(FILE*) on a memory stream and returns what it wrote.
template <class Fn>
std::string Output(Fn fn)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* fp = open_memstream(&buf, &len);
    fn(fp);
    fclose(fp);
    std::string s(buf, len);
    free(buf);
    return s;
}

// A readable stream over text (seekable, as the readers need).
class Input {
public:
    explicit Input(const std::string& text) : m_text(text.empty() ? std::string(1, '\0') : text)
    {
        // fmemopen needs at least one byte: an empty fixture becomes a single NUL.
        m_fp = fmemopen(&m_text[0], m_text.size(), "r");
    }
    ~Input() { if (m_fp) fclose(m_fp); }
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

// A folder of its own for the files a test writes, removed with what it holds.
class TempDir {
public:
    TempDir()
    {
        const char* base = getenv("V3D_TEST_TMP");
        std::string root = (base && *base) ? base : "/tmp";
        mkdir(root.c_str(), 0700);
        std::string pattern = root + "/dxftab-XXXXXX";
        char* made = mkdtemp(&pattern[0]);
        m_path = made ? made : root;
    }
    ~TempDir()
    {
        for (const std::string& f : m_files) unlink(f.c_str());
        rmdir(m_path.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes a file of the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_path + "/" + name;
        FILE* fp = fopen(path.c_str(), "wb");
        if (fp) {
            fwrite(text.data(), 1, text.size(), fp);
            fclose(fp);
        }
        m_files.push_back(path);
        return path;
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

}  // namespace tabtest
