// The line reader takes lines straight from a stream's buffer where the C library allows it and
// uses the portable calls otherwise: both ways give the same pairs, positions and records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "dxf/model/StreamBuffer.h"
#include "tests/common/MemStream.h"
#include "tests/common/TempDir.h"

namespace {

// Restores the direct use of stream buffers when a test ends.
struct BufferUse {
    explicit BufferUse(bool on) { DxfSetStreamBufferUse(on); }
    ~BufferUse() { DxfSetStreamBufferUse(true); }
};

struct Seen {
    std::vector<std::string> lines; // code, value, and the position before each pair
    bool operator==(const Seen& o) const { return lines == o.lines; }
};

// Walks a file as the record readers do: records through the pair reader (which steps back to
// each "  0" line), every fifth record read twice after a seek back to its start, with the
// stream's buffer of bufSize bytes so that lines cross its refills.
Seen Walk(const std::string& path, size_t bufSize)
{
    Seen s;
    FILE* fp = fopen(path.c_str(), "r");
    if (fp == nullptr) return s;
    std::vector<char> buf(bufSize);
    setvbuf(fp, buf.data(), _IOFBF, buf.size());
    DxfPairReader in(fp);
    for (int record = 0;; ++record) {
        const long start = DxfTell(fp);
        s.lines.push_back("@" + std::to_string(start));
        if (!in.NextAny()) break;
        s.lines.push_back(std::string(in.code.c_str()) + "|" + in.value.c_str());
        while (in.Next()) s.lines.push_back(std::string(in.code.c_str()) + "|" + in.value.c_str());
        if (record % 5 == 0) {
            const long end = DxfTell(fp);
            DxfSeek(fp, start);
            long pos;
            DxfLine code, value;
            while (DxfReadPair(fp, code, value, pos) && pos < end)
                s.lines.push_back("again " + std::string(code.c_str()) + "|" + value.c_str());
            DxfBack(fp, pos);
        }
    }
    fclose(fp);
    return s;
}

std::string Sample(const char* eol, bool finalEol)
{
    std::string t;
    const std::string longValue(700, 'x');
    for (int i = 0; i < 60; ++i) {
        t += std::string("  0") + eol + (i % 3 ? "LINE" : "TEXT") + eol;
        t += std::string("  8") + eol + "L" + std::to_string(i) + eol;
        t += std::string(" 10") + eol + std::to_string(i * 1.25) + eol;
        if (i % 7 == 0) t += std::string("  1") + eol + longValue + eol;
        t += std::string("1000") + eol + "\xD6\xD0\xCE\xC4" + eol; // two GBK characters
    }
    t += std::string("  0") + eol + "EOF";
    if (finalEol) t += eol;
    return t;
}

TEST(StreamBuffer, BothWaysOfReadingGiveTheSamePairsAndPositions)
{
    if (!DxfStreamBufferAvailable())
        GTEST_SKIP() << "this build reads with the portable calls only (no buffer layout known)";
    TempDir tmp;
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"lf.dxf", Sample("\n", true)},
        {"crlf.dxf", Sample("\r\n", true)},
        {"noend.dxf", Sample("\n", false)},
    };
    for (const auto& f : files) {
        const std::string path = tmp.Write(f.name, f.text);
        for (size_t bufSize : {size_t(61), size_t(4096), size_t(1) << 16}) {
            SCOPED_TRACE(std::string(f.name) + " buffer " + std::to_string(bufSize));
            Seen direct, portable;
            {
                BufferUse on(true);
                direct = Walk(path, bufSize);
            }
            {
                BufferUse off(false);
                portable = Walk(path, bufSize);
            }
            ASSERT_GT(direct.lines.size(), 300u);
            EXPECT_TRUE(direct == portable);
        }
    }
}

// A file's text with the value of every handle group (code 5) left out: the first handle of a
// saved file is drawn at random.
std::string WithoutHandles(const std::string& text)
{
    std::string out;
    bool handle = false;
    for (size_t p = 0; p < text.size();) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        const std::string line = text.substr(p, e - p);
        out += handle ? "*" : line;
        out += '\n';
        handle = line == "  5";
        p = e + 1;
    }
    return out;
}

TEST(StreamBuffer, BothWaysOfReadingGiveTheSameDrawing)
{
    TempDir tmp;
    std::string entities;
    for (int i = 0; i < 200; ++i) {
        entities += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n1\n 21\n" +
                    std::to_string(i * 2) + "\n";
        entities += "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n1\n  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n"
                    "  0\nVERTEX\n  8\n0\n 10\n3\n 20\n4\n  0\nSEQEND\n";
        entities += "  0\nTEXT\n  8\n0\n 10\n1\n 20\n2\n 40\n2.5\n  1\nT" + std::to_string(i) +
                    "\n1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n" + std::to_string(i + 1) +
                    "\n1002\n}\n";
    }
    const std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                             "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n"
                             "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
                             entities + "  0\nENDSEC\n  0\nEOF\n";
    const std::string path = tmp.Write("drawing.dxf", text);
    std::string out[2];
    for (int way = 0; way < 2; ++way) {
        BufferUse use(way == 0);
        DXF d;
        ASSERT_EQ(d.Open_MemDxf(), 1);
        ASSERT_EQ(d.Read_FileDxf_To_Mem(path.c_str()), 1);
        EXPECT_EQ(d.m_EntityList.GetCount(), 600);
        const std::string saved = tmp.File("saved" + std::to_string(way) + ".dxf");
        ASSERT_EQ(d.Write_MemDxf_To_File(saved.c_str()), 1);
        out[way] = WithoutHandles(tmp.Read("saved" + std::to_string(way) + ".dxf"));
    }
    EXPECT_TRUE(out[0] == out[1]) << "the saved drawings differ";
}

} // namespace
