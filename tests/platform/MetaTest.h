// Helpers of the metafile tests: records of metafile bits, temporary files, outside programs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/ByteFiles.h"
#include "tests/common/Ezdxf.h"

// Decodes the raw bytes of a 16-bit metafile into function numbers with signed parameters, so that
// a test can compare records. BitsOf fetches the bytes and RecordsOf walks them through Le16 and
// Le32, while Placeable works the other way and puts a header in front of the bits. The remaining
// helpers build temporary paths, probe for and run programs, and read files back.
struct MetaRecord16 {
    uint16_t fn;
    std::vector<int16_t> params;
};

// Nothing checks the range here: at + 2 must not exceed b.size(), and for Le32 at + 4 must not.
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at)
{
    return (uint16_t)(b[at] | (b[at + 1] << 8));
}
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return Le16(b, at) | ((uint32_t)Le16(b, at + 2) << 16);
}

inline std::vector<uint8_t> BitsOf(HMETAFILE h)
{
    // With no buffer the call returns the size needed, which sizes the vector for the second call.
    std::vector<uint8_t> b(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, (UINT)b.size(), b.data());
    return b;
}

// The records after the 18-byte header (EOF included).
inline std::vector<MetaRecord16> RecordsOf(const std::vector<uint8_t>& b)
{
    std::vector<MetaRecord16> out;
    for (size_t at = 18; at + 6 <= b.size();) {
        uint32_t words = Le32(b, at);
        MetaRecord16 r{Le16(b, at + 4), {}};
        // Words 0 and 1 hold the size and word 2 the function, so a record of 5 words has 2
        // parameters, at bytes 6 and 8.
        for (size_t i = 3; i < words; ++i) r.params.push_back((int16_t)Le16(b, at + 2 * i));
        out.push_back(r);
        // A size of zero would keep the loop on the same record forever.
        if (words < 3) break;
        at += 2 * (size_t)words;
    }
    return out;
}

inline std::string TmpPath(const std::string& name)
{
    const char* d = std::getenv("V3D_TEST_TMP");
    return std::string(d ? d : "/tmp") + "/" + name;
}

inline bool HaveProgram(const char* path)
{
    std::ifstream f(path);
    return f.good();
}

// Runs a command and returns everything it printed on both outputs.
inline std::string RunCapture(const std::string& cmd)
{
    std::string out;
    v3dtest::RunCommand(cmd, out);
    return out;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The 22-byte placeable header with its checksum, in front of metafile bits.
inline std::vector<uint8_t> Placeable(const std::vector<uint8_t>& bits, int16_t l, int16_t t,
                                      int16_t r, int16_t b, uint16_t inch)
{
    uint16_t w[11] = {0xCDD7, 0x9AC6, 0, (uint16_t)l, (uint16_t)t, (uint16_t)r, (uint16_t)b, inch,
                      0,      0,      0};
    // w[10] starts at zero, so it ends as the XOR of the ten words before it.
    for (int i = 0; i < 10; ++i) w[10] ^= w[i];
    std::vector<uint8_t> out;
    for (uint16_t v : w) {
        out.push_back((uint8_t)v);
        out.push_back((uint8_t)(v >> 8));
    }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

using v3dtest::WriteFileBytes;
