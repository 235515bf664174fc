#include "render/Shx.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <GL/gl.h>

#include "foundation/Foundation.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

CShx G_ShapeFont;

using v3d_internal::TruncToInt;

namespace {

const int kHzRows = 94; // GB2312 rows and cells: 0xA1..0xFE
const uint8_t kHzFirst = 0xA1;
const uint8_t kHzLast = 0xFE;
const int kStackDepth = 4;         // position stack of codes 5 and 6
const int kSubshapeDepth = 8;      // nesting of code 7
const long kCommandBudget = 20000; // commands of one glyph, subshapes included
const long kMaxFontFile = 64L * 1024 * 1024;

int OutOfMemory(const char* where)
{
    tell_error1(301, "Out of memery in %s", where);
    return 0;
}
const double kPi = 3.14159265358979323846;
const double kChordAngle = kPi / 16; // arcs of the stroke codes: 4 chords per octant

// Reads the whole file: 1; 0 when it cannot be opened or read, or is unreasonably large; -1 when
// there is no memory for it (reported).
int ReadWholeFile(const CString& path, std::vector<uint8_t>& bytes, const char* where)
{
    FILE* fp = v3d_fopen(path, "rb");
    if (fp == nullptr) return 0;
    int result = std::fseek(fp, 0, SEEK_END) == 0 ? 1 : 0;
    const long size = result ? std::ftell(fp) : -1;
    if (size < 0 || size > kMaxFontFile || std::fseek(fp, 0, SEEK_SET) != 0) result = 0;
    if (result) {
        try {
            bytes.resize(static_cast<size_t>(size));
            if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), fp) != bytes.size())
                result = 0;
        } catch (const std::bad_alloc&) {
            OutOfMemory(where);
            result = -1;
        }
    }
    std::fclose(fp);
    return result;
}

int I16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

unsigned U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Reads the font file folder + name whole into bytes; reports and answers false when it cannot.
bool ReadFont(const char* folder, const char* name, CString& path, std::vector<uint8_t>& bytes,
              const char* where)
{
    path = CString(folder != nullptr ? folder : "") + (name != nullptr ? name : "");
    const int read = ReadWholeFile(path, bytes, where);
    if (read == 0) tell_error1(301, "Cannot open SHX font %s !", static_cast<const char*>(path));
    return read == 1;
}

int Damaged(const CString& path)
{
    tell_error1(301, "SHX font %s is damaged !", static_cast<const char*>(path));
    return 0;
}

// Pixel of a float position: nearest whole pixel, halves away from zero.
int ToPixel(float v)
{
    return TruncToInt(2.0 * v) - TruncToInt(v);
}

// The placing matrix (a, b, c, d) of a string: a step (dx, dy) under scale s moves the position
// by ((a dx + c dy) s, (b dx + d dy) s). Turned counter-clockwise by theta on the device either
// way: flipY 1 for a y-down device, 0 for a y-up one.
void Matrix(float sx, float sy, float theta, int flipY, float m[4])
{
    const float cs = std::cos(theta), sn = std::sin(theta);
    m[0] = sx * cs;
    m[1] = sx * sn;
    m[2] = -sy * sn;
    m[3] = sy * cs;
    if (flipY == 1) {
        m[1] = -m[1];
        m[3] = -m[3];
    }
}

// The step of a vector byte: length the high nibble, direction the low nibble.
void VectorStep(uint8_t vector, float& dx, float& dy)
{
    static const float kDir[16][2] = {
        {1, 0},  {1, 0.5f},   {1, 1},   {0.5f, 1},   {0, 1},  {-0.5f, 1}, {-1, 1}, {-1, 0.5f},
        {-1, 0}, {-1, -0.5f}, {-1, -1}, {-0.5f, -1}, {0, -1}, {0.5f, -1}, {1, -1}, {1, -0.5f}};
    const float length = static_cast<float>(vector >> 4);
    dx = length * kDir[vector & 15][0];
    dy = length * kDir[vector & 15][1];
}

// One font's glyph data as the stroke walker reads it.
struct FontView {
    const uint8_t* data = nullptr;
    int size = 0;
    bool big = false;
    const int* txtIndex = nullptr;             // text font: shape number to offset
    const std::bitset<256>* present = nullptr; // text font: shapes it defines
    int* const* hzIndex = nullptr;             // big font: [trail][lead] to offset

    // Offset of a subshape, -1 when the font has none.
    int Subshape(unsigned code) const
    {
        if (!big) return code < 256 && (*present)[code] ? txtIndex[code] : -1;
        const unsigned lead = code >> 8, trail = code & 0xFF;
        if (lead < kHzFirst || lead > kHzLast || trail < kHzFirst || trail > kHzLast) return -1;
        return hzIndex[trail - kHzFirst][lead - kHzFirst];
    }
};

// Runs the stroke bytes of glyphs. The position (x, y) moves through the matrix; with a
// device, every move goes to it. Measuring uses the matrix (1, 0, 0, 0) and no device, so x
// sums the advance.
class StrokeWalker {
public:
    StrokeWalker(const FontView& font, const float m[4], CSafeDC* device, float x, float y)
        : m_font(font), m_device(device), m_x(x), m_y(y)
    {
        for (int i = 0; i < 4; ++i) m_m[i] = m[i];
    }

    void Glyph(int offset)
    {
        m_pen = false;
        m_scale = 1.0f;
        m_depth = 0;
        m_budget = kCommandBudget;
        Run(offset, 0);
    }
    float X() const { return m_x; }
    float Y() const { return m_y; }

private:
    bool Byte(int& pos, uint8_t& v) const
    {
        if (pos < 0 || pos >= m_font.size) return false;
        v = m_font.data[pos++];
        return true;
    }
    bool Signed(int& pos, int& v) const
    {
        uint8_t b;
        if (!Byte(pos, b)) return false;
        v = static_cast<int8_t>(b);
        return true;
    }

    void Move(double dx, double dy)
    {
        const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
        m_x += (m_m[0] * fx + m_m[2] * fy) * m_scale;
        m_y += (m_m[1] * fx + m_m[3] * fy) * m_scale;
        if (m_device == nullptr) return;
        if (m_pen)
            m_device->LineTo(ToPixel(m_x), ToPixel(m_y));
        else
            m_device->MoveTo(ToPixel(m_x), ToPixel(m_y));
    }

    // Arc from the current point around the centre (cx, cy) relative to it, over sweep
    // radians, in chords; the last chord ends exactly at (ex, ey) relative to the start.
    void ArcTo(double cx, double cy, double sweep, double ex, double ey)
    {
        // Measuring needs only where the arc ends.
        if (m_device == nullptr) {
            Move(ex, ey);
            return;
        }
        const double radius = std::hypot(cx, cy);
        const double a0 = std::atan2(-cy, -cx);
        const int n =
            std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kChordAngle - 1e-9)));
        double px = 0, py = 0;
        for (int k = 1; k <= n; ++k) {
            double qx = ex, qy = ey;
            if (k < n) {
                const double a = a0 + sweep * k / n;
                qx = cx + radius * std::cos(a);
                qy = cy + radius * std::sin(a);
            }
            Move(qx - px, qy - py);
            px = qx;
            py = qy;
        }
    }

    // An arc starting at angle a0 (degrees) of the circle of the given radius on which the
    // current point lies, over sweep degrees.
    void CircleArc(double radius, double a0, double sweep)
    {
        if (radius <= 0 || sweep == 0) return;
        const double s = a0 * kPi / 180, e = (a0 + sweep) * kPi / 180;
        const double cx = -radius * std::cos(s), cy = -radius * std::sin(s);
        ArcTo(cx, cy, sweep * kPi / 180, cx + radius * std::cos(e), cy + radius * std::sin(e));
    }

    // Code 10: radius and (-)0SC: start octant S, C octants (0 a full circle), clockwise when
    // negative.
    void OctantArc(int radius, int spec)
    {
        const int dir = spec < 0 ? -1 : 1;
        const int v = spec < 0 ? -spec : spec;
        int count = v & 7;
        if (count == 0) count = 8;
        CircleArc(radius, ((v >> 4) & 7) * 45.0, dir * count * 45.0);
    }

    // Code 11: the octant arc with start and end offsets from the octant boundaries, in 256ths
    // of an octant, measured in the arc's direction.
    void FractionalArc(int startOffset, int endOffset, int radius, int spec)
    {
        const int dir = spec < 0 ? -1 : 1;
        const int v = spec < 0 ? -spec : spec;
        const int first = (v >> 4) & 7;
        int count = v & 7;
        if (count == 0) count = 8;
        const double start = first * 45.0 + dir * startOffset * 45.0 / 256;
        const double end = endOffset != 0
                               ? (first + dir * (count - 1)) * 45.0 + dir * endOffset * 45.0 / 256
                               : (first + dir * count) * 45.0;
        CircleArc(radius, start, end - start);
    }

    // Code 12: an arc to (dx, dy) whose bulge is 127 times the ratio of its height to half the
    // chord; bulge 0 is a straight move.
    void BulgeArc(int dx, int dy, int bulge)
    {
        if (bulge == 0 || (dx == 0 && dy == 0)) {
            Move(dx, dy);
            return;
        }
        const double b = bulge / 127.0;
        const double k = (1 - b * b) / (4 * b);
        const double cx = dx / 2.0 - dy * k, cy = dy / 2.0 + dx * k;
        ArcTo(cx, cy, 4 * std::atan(b), dx, dy);
    }

    // Bytes the command at pos takes, its parameters included; a 0 (the glyph's end) takes 0.
    int CommandLength(int pos) const
    {
        uint8_t c;
        int p = pos;
        if (!Byte(p, c)) return 0;
        switch (c) {
        case 0: return 0;
        case 3:
        case 4: return 2;
        case 7: return m_font.big ? 3 : 2;
        case 8: return 3;
        case 10: return 3;
        case 11: return 6;
        case 12: return 4;
        case 9:
        case 13:
            for (;;) {
                uint8_t dx, dy, bulge;
                if (!Byte(p, dx) || !Byte(p, dy)) break;
                if (dx == 0 && dy == 0) break;
                if (c == 13 && !Byte(p, bulge)) break;
            }
            return p - pos;
        default: return 1;
        }
    }

    void Run(int offset, int level)
    {
        int pos = offset;
        if (pos < 0 || pos >= m_font.size) return;
        uint8_t b;
        while (Byte(pos, b) && b != 0) {}
        for (;;) {
            if (--m_budget < 0) return;
            uint8_t code;
            if (!Byte(pos, code) || code == 0) return;
            int p1 = 0, p2 = 0, p3 = 0;
            uint8_t u1 = 0, u2 = 0, u3 = 0, u4 = 0;
            switch (code) {
            case 1: m_pen = true; break;
            case 2: m_pen = false; break;
            case 3:
            case 4:
                if (!Signed(pos, p1)) return;
                if (p1 != 0) m_scale = code == 3 ? m_scale / p1 : m_scale * p1;
                break;
            case 5:
                if (m_depth < kStackDepth) {
                    m_stack[m_depth][0] = m_x;
                    m_stack[m_depth][1] = m_y;
                    ++m_depth;
                }
                break;
            case 6:
                if (m_depth > 0) {
                    --m_depth;
                    m_x = m_stack[m_depth][0];
                    m_y = m_stack[m_depth][1];
                    // The pen is at the restored position: a pen-down move draws from there.
                    if (m_device != nullptr) m_device->MoveTo(ToPixel(m_x), ToPixel(m_y));
                }
                break;
            case 7: {
                unsigned shape = 0;
                if (!Byte(pos, u1)) return;
                shape = u1;
                if (m_font.big) {
                    if (!Byte(pos, u2)) return;
                    shape = (shape << 8) | u2;
                }
                const int sub = m_font.Subshape(shape);
                if (sub >= 0 && level < kSubshapeDepth) Run(sub, level + 1);
                break;
            }
            case 8:
                if (!Signed(pos, p1) || !Signed(pos, p2)) return;
                Move(p1, p2);
                break;
            case 9:
                for (;;) {
                    if (!Signed(pos, p1) || !Signed(pos, p2)) return;
                    if (p1 == 0 && p2 == 0) break;
                    Move(p1, p2);
                }
                break;
            case 10:
                if (!Byte(pos, u1) || !Signed(pos, p1)) return;
                OctantArc(u1, p1);
                break;
            case 11:
                if (!Byte(pos, u1) || !Byte(pos, u2) || !Byte(pos, u3) || !Byte(pos, u4) ||
                    !Signed(pos, p1))
                    return;
                FractionalArc(u1, u2, u3 * 256 + u4, p1);
                break;
            case 12:
                if (!Signed(pos, p1) || !Signed(pos, p2) || !Signed(pos, p3)) return;
                BulgeArc(p1, p2, p3);
                break;
            case 13:
                for (;;) {
                    if (!Signed(pos, p1) || !Signed(pos, p2)) return;
                    if (p1 == 0 && p2 == 0) break;
                    if (!Signed(pos, p3)) return;
                    BulgeArc(p1, p2, p3);
                }
                break;
            case 14: pos += CommandLength(pos); break;
            default: {
                float dx, dy;
                VectorStep(code, dx, dy);
                Move(dx, dy);
                break;
            }
            }
        }
    }

    const FontView& m_font;
    CSafeDC* m_device;
    float m_m[4];
    float m_x, m_y;
    bool m_pen = false;
    float m_scale = 1.0f;
    float m_stack[kStackDepth][2] = {};
    int m_depth = 0;
    long m_budget = kCommandBudget;
};

} // namespace

CShx::CShx()
    : m_bTxtFont(0), m_bHzFont(0), m_nListBase(0), m_bListMade(0), m_fTxtHeight(6.0f),
      m_pTxtIndex(nullptr), m_pTxtData(nullptr), m_nQuestion(0), m_fHzHeight(16.0f),
      m_ppHzIndex(nullptr), m_pHzData(nullptr)
{}

CShx::~CShx()
{
    // Lists live in their contexts; those of the current context go now.
    if (const unsigned base = ListsOfCurrentContext()) glDeleteLists(base, 256);
    delete[] m_pTxtIndex;
    delete[] m_pTxtData;
    if (m_ppHzIndex != nullptr)
        for (int i = 0; i < kHzRows; ++i) delete[] m_ppHzIndex[i];
    delete[] m_ppHzIndex;
    delete[] m_pHzData;
}

int CShx::SetTxtFont(const char* folder, const char* name)
{
    if (m_pTxtIndex != nullptr) return 0;
    CString path;
    std::vector<uint8_t> file;
    if (!ReadFont(folder, name, path, file, "SetTxtFont")) return 0;
    // Header of 28 bytes, the entry count, the index of 4-byte entries, the font-information
    // shape (name, height, depth and two more bytes), then the glyphs back to back.
    const size_t size = file.size();
    if (size < 34) return Damaged(path);
    const int n = I16(file, 28);
    if (n < 1 || 30 + 4 * static_cast<size_t>(n) > size) return Damaged(path);
    const int length0 = I16(file, 32);
    const size_t dataStart = 30 + 4 * static_cast<size_t>(n) + static_cast<size_t>(length0);
    if (length0 < 4 || dataStart > size) return Damaged(path);
    const int height = static_cast<int8_t>(file[dataStart - 4]);
    const long long dataSize = static_cast<long long>(size - dataStart);
    for (int k = 1; k < n; ++k)
        if (I16(file, 32 + 4 * static_cast<size_t>(k)) < 0) return Damaged(path);

    int* index = new (std::nothrow) int[256];
    uint8_t* data = new (std::nothrow) uint8_t[dataSize > 0 ? dataSize : 1];
    if (index == nullptr || data == nullptr) {
        delete[] index;
        delete[] data;
        return OutOfMemory("SetTxtFont");
    }
    m_txtPresent.reset();
    int question = -1;
    long long running = 0;
    for (int k = 1; k < n; ++k) {
        const int number = I16(file, 30 + 4 * static_cast<size_t>(k));
        const int length = I16(file, 32 + 4 * static_cast<size_t>(k));
        // An entry whose glyph does not lie inside the data is left out.
        if (number >= 0 && number <= 255 && running + length <= dataSize && running < dataSize) {
            index[number] = static_cast<int>(running);
            m_txtPresent.set(static_cast<size_t>(number));
            if (number == '?') question = static_cast<int>(running);
        }
        running += length;
    }
    m_nQuestion = question >= 0 ? question : 0;
    for (int c = 0; c < 256; ++c)
        if (!m_txtPresent[static_cast<size_t>(c)]) index[c] = m_nQuestion;

    m_fTxtHeight = height != 0 ? static_cast<float>(height) : 6.0f;
    m_nTxtDataSize = static_cast<int>(dataSize);
    if (dataSize > 0) std::memcpy(data, file.data() + dataStart, static_cast<size_t>(dataSize));
    m_pTxtData = data;
    m_pTxtIndex = index;
    m_bTxtFont = 1;
    return 1;
}

int CShx::SetHzFont(const char* folder, const char* name)
{
    if (m_ppHzIndex != nullptr) return 0;
    CString path;
    std::vector<uint8_t> file;
    if (!ReadFont(folder, name, path, file, "SetHzFont")) return 0;
    // Header of 27 bytes, the entry count, one escape range, the index of 8-byte entries
    // (code, length, file offset), the font-information shape, then the glyph data.
    const size_t size = file.size();
    if (size < 43) return Damaged(path);
    const int n = I16(file, 27);
    if (n < 1 || 35 + 8 * static_cast<size_t>(n) > size) return Damaged(path);
    const int length0 = I16(file, 37);
    const uint32_t offset0 = U32(file, 39);
    if (length0 < 4 || offset0 > size || size - offset0 < static_cast<size_t>(length0))
        return Damaged(path);
    const int height = static_cast<int8_t>(file[offset0 + static_cast<size_t>(length0) - 4]);
    const size_t dataStart = 35 + 8 * static_cast<size_t>(n) + static_cast<size_t>(length0);
    if (dataStart > size) return Damaged(path);
    const size_t dataSize = size - dataStart;

    int** rows = new (std::nothrow) int*[kHzRows];
    uint8_t* data = new (std::nothrow) uint8_t[dataSize > 0 ? dataSize : 1];
    bool allocated = rows != nullptr && data != nullptr;
    for (int i = 0; rows != nullptr && i < kHzRows; ++i) {
        rows[i] = allocated ? new (std::nothrow) int[kHzRows] : nullptr;
        if (rows[i] == nullptr) {
            allocated = false;
            continue;
        }
        for (int j = 0; j < kHzRows; ++j) rows[i][j] = -1;
    }
    if (!allocated) {
        for (int i = 0; rows != nullptr && i < kHzRows; ++i) delete[] rows[i];
        delete[] rows;
        delete[] data;
        return OutOfMemory("SetHzFont");
    }
    for (int k = 1; k < n; ++k) {
        const size_t at = 35 + 8 * static_cast<size_t>(k);
        const unsigned code = U16(file, at);
        if (code == 0) continue;
        const int length = I16(file, at + 2);
        const uint32_t offset = U32(file, at + 4);
        const unsigned lead = code >> 8, trail = code & 0xFF;
        if (lead < kHzFirst || lead > kHzLast || trail < kHzFirst || trail > kHzLast) continue;
        // A definition outside the glyph data is left out.
        if (length < 0 || offset < dataStart || offset - dataStart >= dataSize ||
            offset - dataStart + static_cast<size_t>(length) > dataSize)
            continue;
        rows[trail - kHzFirst][lead - kHzFirst] = static_cast<int>(offset - dataStart);
    }

    m_fHzHeight = height != 0 ? static_cast<float>(height) : 16.0f;
    m_nHzDataSize = static_cast<int>(dataSize);
    if (dataSize > 0) std::memcpy(data, file.data() + dataStart, dataSize);
    m_pHzData = data;
    m_ppHzIndex = rows;
    m_bHzFont = 1;
    return 1;
}

int CShx::HzGlyph(uint8_t lead, uint8_t trail) const
{
    if (m_ppHzIndex == nullptr) return -1;
    if (lead < kHzFirst || lead > kHzLast || trail < kHzFirst || trail > kHzLast) return -1;
    return m_ppHzIndex[trail - kHzFirst][lead - kHzFirst];
}

void CShx::GetXY(uint8_t vector, float& dx, float& dy)
{
    VectorStep(vector, dx, dy);
}

namespace {

FontView TextFont(const uint8_t* data, int size, const int* index, const std::bitset<256>* present)
{
    FontView v;
    v.data = data;
    v.size = data != nullptr ? size : 0;
    v.txtIndex = index;
    v.present = present;
    return v;
}

FontView BigFont(const uint8_t* data, int size, int* const* rows)
{
    FontView v;
    v.data = data;
    v.size = data != nullptr ? size : 0;
    v.big = true;
    v.hzIndex = rows;
    return v;
}

} // namespace

void CShx::DrawShx(int bigFont, int offset, CDC* pDC, float& x, float& y, const float m[4])
{
    G_SafeDC.m_pDC = pDC;
    if (m_pTxtIndex == nullptr) return;
    const FontView font = bigFont
                              ? BigFont(m_pHzData, m_nHzDataSize, m_ppHzIndex)
                              : TextFont(m_pTxtData, m_nTxtDataSize, m_pTxtIndex, &m_txtPresent);
    StrokeWalker walker(font, m, &G_SafeDC, x, y);
    walker.Glyph(offset);
    x = walker.X();
    y = walker.Y();
}

float CShx::GetWidth(int bigFont, int offset)
{
    if (bigFont ? m_pHzData == nullptr : m_pTxtData == nullptr) return 0;
    const FontView font = bigFont
                              ? BigFont(m_pHzData, m_nHzDataSize, m_ppHzIndex)
                              : TextFont(m_pTxtData, m_nTxtDataSize, m_pTxtIndex, &m_txtPresent);
    const float sum[4] = {1, 0, 0, 0};
    StrokeWalker walker(font, sum, nullptr, 0, 0);
    walker.Glyph(offset);
    return walker.X();
}

template <class Glyph>
void CShx::WalkHzText(const char* text, Glyph glyph) const
{
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    const int question = m_pTxtIndex['?'];
    for (size_t i = 0; s[i] != 0;) {
        const uint8_t c = s[i];
        if (c < kHzFirst) {
            glyph(0, m_pTxtIndex[c]);
            ++i;
        } else if (s[i + 1] == 0) {
            glyph(0, m_pTxtIndex[c]);
            return;
        } else if (s[i + 1] < kHzFirst) {
            // A lead byte without its trail: one '?' for both bytes.
            glyph(0, question);
            i += 2;
        } else {
            const int offset = HzGlyph(c, s[i + 1]);
            if (offset >= 0) {
                glyph(1, offset);
            } else {
                glyph(0, question);
                glyph(0, question);
            }
            i += 2;
        }
    }
}

void CShx::DrawTxtShx(CDC* pDC, int x, int y, const char* text, float height, float angle,
                      float widthFactor, int flipY)
{
    G_SafeDC.m_pDC = pDC;
    if (m_pTxtData == nullptr || m_pTxtIndex == nullptr || text == nullptr) return;
    const float theta = angle / 180 * 3.1415927f;
    const float sy = height / m_fTxtHeight;
    float m[4];
    Matrix(sy * widthFactor, sy, theta, flipY, m);
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    G_SafeDC.MoveTo(x, y);
    for (const uint8_t* s = reinterpret_cast<const uint8_t*>(text); *s != 0; ++s)
        DrawShx(0, m_pTxtIndex[*s], pDC, fx, fy, m);
}

void CShx::DrawTxtShx(CDC* pDC, CPoint& start, const char* text, float height, float angle,
                      float glyphWidth, int flipY)
{
    G_SafeDC.m_pDC = pDC;
    if (m_pTxtData == nullptr || m_pTxtIndex == nullptr || text == nullptr) return;
    float m[4];
    Matrix(glyphWidth / m_fTxtHeight, height / m_fTxtHeight, angle, flipY, m);
    float fx = static_cast<float>(start.x), fy = static_cast<float>(start.y);
    G_SafeDC.MoveTo(start.x, start.y);
    for (const uint8_t* s = reinterpret_cast<const uint8_t*>(text); *s != 0; ++s)
        DrawShx(0, m_pTxtIndex[*s], pDC, fx, fy, m);
}

void CShx::DrawHzShx(CDC* pDC, int x, int y, const char* text, float height, float angle,
                     float widthFactor, int flipY)
{
    G_SafeDC.m_pDC = pDC;
    if (m_ppHzIndex == nullptr || m_pTxtIndex == nullptr || text == nullptr) return;
    const float theta = angle / 180 * 3.1415927f;
    G_SafeDC.MoveTo(x, y);
    float mHz[4], mTxt[4];
    const float syHz = height / m_fHzHeight, syTxt = height / m_fTxtHeight;
    Matrix(syHz * widthFactor, syHz, theta, flipY, mHz);
    Matrix(syTxt * widthFactor, syTxt, theta, flipY, mTxt);
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    WalkHzText(text,
               [&](int big, int offset) { DrawShx(big, offset, pDC, fx, fy, big ? mHz : mTxt); });
}

float CShx::GetTxtWidth(const char* text, float height, float widthFactor)
{
    if (m_pTxtIndex == nullptr || text == nullptr) return 0;
    float sum = 0;
    for (const uint8_t* s = reinterpret_cast<const uint8_t*>(text); *s != 0; ++s)
        sum += GetWidth(0, m_pTxtIndex[*s]);
    return sum * height * widthFactor / m_fTxtHeight;
}

float CShx::GetHzWidth(const char* text, float height, float widthFactor)
{
    if (m_pTxtIndex == nullptr || m_ppHzIndex == nullptr || text == nullptr) return 0;
    const float kb = height * widthFactor / m_fHzHeight;
    const float kt = height * widthFactor / m_fTxtHeight;
    float sum = 0;
    WalkHzText(text, [&](int big, int offset) { sum += GetWidth(big, offset) * (big ? kb : kt); });
    return sum;
}

int LoadShx(CString folder)
{
    G_ShapeFont.SetTxtFont(folder, "TXT.SHX");
    G_ShapeFont.SetHzFont(folder, "HZTXT.SHX");
    return G_ShapeFont.m_bTxtFont && G_ShapeFont.m_bHzFont ? 1 : 0;
}
