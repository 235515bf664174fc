#include "dxf/model/EntText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dxf/model/DxfRecordTable.h"
#include "foundation/Foundation.h"
#include "platform/core/Gbk.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

namespace {

// The groups the reader takes besides the text itself (group 1, decoded first).
using TextGroup = DxfGroup<ACAD_TEXT>;
const TextGroup kTextGroups[] = {
    TextGroup::Real(" 10", &ACAD_TEXT::x, 2, 6, kReadOnly),
    TextGroup::Real(" 20", &ACAD_TEXT::y, 2, 6, kReadOnly),
    TextGroup::Real(" 30", &ACAD_TEXT::z, 2, 6, kReadOnly),
    TextGroup::Real(" 11", &ACAD_TEXT::x2, 2, 6, kReadOnly),
    TextGroup::Real(" 21", &ACAD_TEXT::y2, 2, 6, kReadOnly),
    TextGroup::Real(" 31", &ACAD_TEXT::z2, 2, 6, kReadOnly),
    TextGroup::Real(" 40", &ACAD_TEXT::Height, 2, 6, kReadOnly),
    TextGroup::Text<&ACAD_TEXT::Style>("  7", kReadOnly),
    TextGroup::Real(" 50", &ACAD_TEXT::Angle, 2, 6, kReadOnly),
    TextGroup::Int(" 72", &ACAD_TEXT::HJust, kReadOnly),
    TextGroup::Int(" 73", &ACAD_TEXT::VJust, kReadOnly),
    TextGroup::Real(" 41", &ACAD_TEXT::Width, 2, 6, kReadOnly),
};
const DxfEntityForm kTextForm = {"TEXT", "AcDbText", true};

} // namespace

ACAD_TEXT::ACAD_TEXT() : WidthFlag(0)
{
    memset(Text, 0, sizeof Text);
    memset(Style, 0, sizeof Style);
    Ini();
}

ACAD_TEXT::~ACAD_TEXT() {}

int ACAD_TEXT::IsEmpty() const
{
    for (int i = 0; i < ACAD_TEXT_SIZE && Text[i] != '\0'; ++i)
        if (Text[i] != ' ') return 0;
    return 1;
}

void ACAD_TEXT::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    x = y = z = 0;
    Height = 0.2f;
    Text[0] = '\0';
    DxfCopyText(Style, "STANDARD");
    Angle = 0;
    Width = 0.75f;
    HJust = 0;
    VJust = 0;
    x2 = y2 = z2 = 0;
    Opaque = 0;
}

void ACAD_TEXT::DecodeSymbols(char* text)
{
    size_t in = 0, out = 0;
    const size_t n = strlen(text);
    while (n - in >= 5) {
        if (text[in] == '%' && text[in + 1] == '%') {
            char digits[4] = {text[in + 2], text[in + 3], text[in + 4], '\0'};
            const int code = atoi(digits);
            if (code >= 130 && code <= 143) {
                text[out++] = static_cast<char>(code);
                in += 5;
                continue;
            }
        }
        text[out++] = text[in++];
    }
    while (in <= n) text[out++] = text[in++]; // the rest and the terminator
}

namespace {

// The escaped form of a text, handed to put piece by piece: a lone symbol byte (130..143)
// becomes "%%nnn" and a line feed a blank; both bytes of a double-byte character stay as they
// are.
template <class Put>
void EncodeEach(const char* text, Put put)
{
    for (const char* p = text; *p;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A byte of a double-byte character stays as it is: only a lone symbol byte is escaped.
        if (GbkCharLen(p) == 2) {
            put(p, 2);
            p += 2;
            continue;
        }
        if (c >= 130 && c <= 143) {
            char esc[8];
            const int n = snprintf(esc, sizeof esc, "%%%%%03d", c);
            put(esc, static_cast<size_t>(n));
        } else if (c == '\n') {
            put(" ", 1);
        } else {
            put(p, 1);
        }
        ++p;
    }
}

// The escaped form of a text field in room of its own (each byte takes five at the most), so
// that writing a record allocates nothing.
class EncodedField {
public:
    explicit EncodedField(const char* text)
    {
        EncodeEach(text, [this](const char* s, size_t n) {
            if (m_len + n >= sizeof m_buf) return; // only a field without its terminator
            memcpy(m_buf + m_len, s, n);
            m_len += n;
        });
        m_buf[m_len] = '\0';
    }
    const char* c_str() const { return m_buf; }

private:
    char m_buf[5 * ACAD_TEXT_SIZE + 1];
    size_t m_len = 0;
};

} // namespace

void ACAD_TEXT::EncodeSymbols(const char* text, std::string& out)
{
    out.clear();
    EncodeEach(text, [&out](const char* s, size_t n) { out.append(s, n); });
}

int ACAD_TEXT::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_TEXT::Read", [&]() -> int {
        Ini();
        DxfPairReader in(fp);
        if (!in.Open("TEXT")) return 0;
        std::string decoded;
        while (in.Next()) {
            const DxfLine& c = in.code;
            const DxfLine& v = in.value;
            if (DxfReadCommonGroup(*this, c, v)) continue;
            if (c.Is("  1")) {
                // A text without symbols or escapes goes straight into its field.
                if (memchr(v.c_str(), '%', v.size()) == nullptr &&
                    memchr(v.c_str(), '\\', v.size()) == nullptr) {
                    v.CopyTo(Text);
                    continue;
                }
                // Decode the whole line first: an escaped text is up to five times its stored length.
                v.GetText(decoded);
                DecodeSymbols(&decoded[0]);
                DxfCopyText(Text, decoded.c_str());
            } else if (DxfReadGroup(*this, kTextGroups, c, v)) {
                if (c.Is(" 41")) WidthFlag = 1;
            } else {
                ReadExtData(c.c_str(), v.c_str(), fp);
            }
        }
        return 1;
    });
}

// The two forms put the groups in different orders, and the AC1015 form writes the width and
// the alignment groups only when they mean something: both writers are written out here.
int ACAD_TEXT::Write(FILE* fp)
{
    const EncodedField text(Text);
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, *this, kTextForm, false);
        out.Real(" 10", x, 2);
        out.Real(" 20", y, 2);
        out.Real(" 30", z, 2);
        out.Real(" 40", Height, 2);
        out.Real(" 11", x2, 2);
        out.Real(" 21", y2, 2);
        out.Real(" 31", z2, 2);
        out.Real(" 41", Width, 2);
        out.Int(" 72", HJust);
        if (VJust != 0) out.Int(" 73", VJust);
        out.Text("  1", text.c_str());
        out.Text("  7", Style);
        out.Real(" 50", Angle, 2);
    }
    WriteExtData(fp);
    return 1;
}

int ACAD_TEXT::Write2000(FILE* fp)
{
    const EncodedField text(Text);
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, *this, kTextForm, true);
        out.Real(" 10", x, 6);
        out.Real(" 20", y, 6);
        out.Real(" 30", z, 6);
        out.Real(" 40", Height, 6);
        if (std::fabs(Width) > 0.00001f) out.Real(" 41", Width, 6);
        out.Text("  1", text.c_str());
        out.Text("  7", Style);
        out.Real(" 50", Angle, 6);
        if (HJust != 0 || VJust != 0) {
            if (HJust != 0) out.Int(" 72", HJust);
            out.Real(" 11", x2, 6);
            out.Real(" 21", y2, 6);
            out.Real(" 31", z2, 6);
        }
        out.Text("100", "AcDbText");
        if (VJust != 0) out.Int(" 73", VJust);
    }
    WriteExtData(fp);
    return 1;
}
