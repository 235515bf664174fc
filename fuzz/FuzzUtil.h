// Shared pieces of the fuzz targets: the input as a file or a stream, and a quiet reporter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"

namespace fuzz {

// The readers report what they cannot take through message boxes and the information window;
// under fuzzing nobody answers them and their logs are dropped after each input.
inline void QuietReports()
{
    static bool done = false;
    if (done) return;
    done = true;
    PlatformSetMessageBoxHook([](const MessageBoxRecord&) { return IDOK; });
    PlatformSetModalHook([](HWND hDlg) { ::EndDialog(hDlg, IDCANCEL); });
}

inline void AfterInput()
{
    tell_error(-1111, ""); // empties the information window
    PlatformClearMessageBoxLog();
    PlatformClearModalLog();
}

// A file of this process holding the input, rewritten for each input; its path stays the same.
class InputFile {
public:
    explicit InputFile(const char* ext)
    {
        const char* dir = std::getenv("TMPDIR");
        m_path = std::string(dir && *dir ? dir : "/tmp") + "/v3d_fuzz_" +
                 std::to_string(static_cast<long>(getpid())) + ext;
    }
    ~InputFile() { std::remove(m_path.c_str()); }
    const char* Write(const uint8_t* data, size_t size)
    {
        FILE* fp = std::fopen(m_path.c_str(), "wb");
        if (!fp) std::abort();
        if (size && std::fwrite(data, 1, size, fp) != size) std::abort();
        std::fclose(fp);
        return m_path.c_str();
    }
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

// A read-only stream over the input (null for an empty input: a memory stream needs a byte).
inline FILE* OpenStream(const uint8_t* data, size_t size)
{
    if (size == 0) return nullptr;
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

// The input split at its first NUL byte: the part before as a name, the rest as the content.
inline std::string SplitName(const uint8_t*& data, size_t& size, size_t maxName = 64)
{
    std::string name;
    size_t i = 0;
    while (i < size && i < maxName && data[i] != 0) name += static_cast<char>(data[i++]);
    if (i < size && data[i] == 0) ++i;
    data += i;
    size -= i;
    return name;
}

// The input of the named-entry targets (.lin, .pat): the name before the first NUL byte, and
// the rest written to the target's file, whose path is answered.
inline const char* NamedEntryFile(InputFile& file, const uint8_t* data, size_t size,
                                  std::string* name)
{
    *name = SplitName(data, size);
    return file.Write(data, size);
}

// A modeless dialog (or null) shown, painted once and destroyed.
inline void ShowPaintDestroy(HWND h)
{
    if (!h) return;
    ::ShowWindow(h, SW_SHOW);
    ::UpdateWindow(h);
    ::DestroyWindow(h);
}

} // namespace fuzz

namespace fuzz {

// Coordinates for the geometry targets: each is two bytes, a signed count of sixteenths, so
// that most inputs are drawings of ordinary size on a grid where points coincide and sides
// cross often; four codes stand for +inf, -inf, NaN and 1e300. Past the input's end, 0.
class CoordReader {
public:
    CoordReader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    uint8_t Byte() { return m_p < m_end ? *m_p++ : 0; }
    double Coord()
    {
        const int16_t v = static_cast<int16_t>(Byte() | (Byte() << 8));
        switch (v) {
        case 32767: return 1.0 / 0.0;
        case -32768: return -1.0 / 0.0;
        case 32766: return 0.0 / 0.0;
        case 32765: return 1e300;
        default: return v / 16.0;
        }
    }
    bool AtEnd() const { return m_p >= m_end; }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

} // namespace fuzz
