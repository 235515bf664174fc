#include "dxf/model/EntText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/Foundation.h"

ACAD_TEXT::ACAD_TEXT() : WidthFlag(0)
{
    memset(Text, 0, sizeof Text);
    memset(Style, 0, sizeof Style);
    Ini();
}

ACAD_TEXT::ACAD_TEXT(const ACAD_TEXT& src) : ACAD_ENTITY(src)
{
    *this = src;
}

ACAD_TEXT& ACAD_TEXT::operator=(const ACAD_TEXT& src)
{
    ACAD_ENTITY::operator=(src);
    WidthFlag = src.WidthFlag;
    x = src.x, y = src.y, z = src.z;
    Height = src.Height;
    memcpy(Text, src.Text, sizeof Text);
    memcpy(Style, src.Style, sizeof Style);
    Angle = src.Angle;
    Width = src.Width;
    HJust = src.HJust;
    VJust = src.VJust;
    x2 = src.x2, y2 = src.y2, z2 = src.z2;
    Opaque = src.Opaque;
    return *this;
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

void ACAD_TEXT::EncodeSymbols(const char* text, std::string& out)
{
    out.clear();
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 130 && c <= 143) {
            char esc[8];
            snprintf(esc, sizeof esc, "%%%%%03d", c);
            out += esc;
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += *p;
        }
    }
}

int ACAD_TEXT::Read(FILE* fp)
{
    Ini();
    DxfPairReader in(fp);
    if (!in.Open("TEXT")) return 0;
    std::string decoded;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (DxfReadCommonGroup(*this, c, v)) continue;
        if (c.Is(" 10"))
            x = v.ToFloat();
        else if (c.Is(" 20"))
            y = v.ToFloat();
        else if (c.Is(" 30"))
            z = v.ToFloat();
        else if (c.Is(" 11"))
            x2 = v.ToFloat();
        else if (c.Is(" 21"))
            y2 = v.ToFloat();
        else if (c.Is(" 31"))
            z2 = v.ToFloat();
        else if (c.Is(" 40"))
            Height = v.ToFloat();
        else if (c.Is("  1")) {
            // Decode the whole line first: an escaped text is up to five times its stored length.
            decoded.assign(v.c_str(), v.size());
            DecodeSymbols(&decoded[0]);
            DxfCopyText(Text, decoded.c_str());
        } else if (c.Is("  7"))
            v.CopyTo(Style);
        else if (c.Is(" 50"))
            Angle = v.ToFloat();
        else if (c.Is(" 72"))
            HJust = v.ToInt();
        else if (c.Is(" 73"))
            VJust = v.ToInt();
        else if (c.Is(" 41")) {
            Width = v.ToFloat();
            WidthFlag = 1;
        } else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    return 1;
}

int ACAD_TEXT::Write(FILE* fp)
{
    std::string text;
    EncodeSymbols(Text, text);
    DxfPrintf(fp, "  0\nTEXT\n");
    DxfPrintf(fp, "  8\n%s\n", m_Layer);
    WriteLTypeColor(fp, false);
    DxfPrintf(fp, " 10\n%.2f\n 20\n%.2f\n 30\n%.2f\n", (double)x, (double)y, (double)z);
    DxfPrintf(fp, " 40\n%.2f\n", (double)Height);
    DxfPrintf(fp, " 11\n%.2f\n 21\n%.2f\n 31\n%.2f\n", (double)x2, (double)y2, (double)z2);
    DxfPrintf(fp, " 41\n%.2f\n", (double)Width);
    DxfPrintf(fp, " 72\n%d\n", HJust);
    if (VJust != 0) DxfPrintf(fp, " 73\n%d\n", VJust);
    DxfPrintf(fp, "  1\n%s\n", text.c_str());
    DxfPrintf(fp, "  7\n%s\n", Style);
    DxfPrintf(fp, " 50\n%.2f\n", (double)Angle);
    WriteExtData(fp);
    return 1;
}

int ACAD_TEXT::Write2000(FILE* fp)
{
    std::string text;
    EncodeSymbols(Text, text);
    DxfWriteEntityHead2000(fp, "TEXT", m_Handle, m_Layer);
    WriteLTypeColor(fp, true);
    DxfPrintf(fp, "100\nAcDbText\n");
    DxfPrintf(fp, " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", (double)x, (double)y, (double)z);
    DxfPrintf(fp, " 40\n%.6f\n", (double)Height);
    if (std::fabs(Width) > 0.00001f) DxfPrintf(fp, " 41\n%.6f\n", (double)Width);
    DxfPrintf(fp, "  1\n%s\n", text.c_str());
    DxfPrintf(fp, "  7\n%s\n", Style);
    DxfPrintf(fp, " 50\n%.6f\n", (double)Angle);
    if (HJust != 0 || VJust != 0) {
        if (HJust != 0) DxfPrintf(fp, " 72\n%d\n", HJust);
        DxfPrintf(fp, " 11\n%.6f\n 21\n%.6f\n 31\n%.6f\n", (double)x2, (double)y2, (double)z2);
    }
    DxfPrintf(fp, "100\nAcDbText\n");
    if (VJust != 0) DxfPrintf(fp, " 73\n%d\n", VJust);
    WriteExtData(fp);
    return 1;
}
