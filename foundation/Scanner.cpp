#include "foundation/Scanner.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// Position in a text; kAtEnd once a line feed or the terminator has been met.
constexpr int kAtEnd = -1;

// One format item: its conversion letter (0 when none) and whether the format ended with it.
struct FormatItem {
    char letter = 0;
    bool last = false;
};

FormatItem next_item(const char* format, int& fpos)
{
    FormatItem item;
    for (;;) {
        const char c = format[fpos];
        if (c == '\0' || c == '\n') {
            item.last = true;
            return item;
        }
        ++fpos;
        if (c == ',') return item;
        if (c == 's' || c == 'd' || c == 'l' || c == 'f' || c == 'g' || c == '*') item.letter = c;
    }
}

// Reads one field at pos into field (cut at a character boundary to SCANNER_FIELD_SIZE - 1
// bytes; the whole field is consumed either way). Returns false when the field is missing.
bool read_field(const char* text, int& pos, char* field)
{
    field[0] = '\0';
    if (pos == kAtEnd) return false;
    while (text[pos] == ' ' || text[pos] == '\t') ++pos;
    if (text[pos] == '\n' || text[pos] == '\0') {
        pos = kAtEnd;
        return false;
    }
    const int start = pos;
    int end = pos;
    for (;;) {
        const char c = text[end];
        if (c == ',' || c == ' ' || c == '\t') {
            pos = end + 1;
            break;
        }
        if (c == '\n' || c == '\0') {
            pos = kAtEnd;
            break;
        }
        ++end;
    }
    const size_t n =
        GbkSafeLength(text + start, static_cast<size_t>(end - start), SCANNER_FIELD_SIZE - 1);
    std::memcpy(field, text + start, n);
    field[n] = '\0';
    return true;
}

// Stores one converted field (or its missing value) through the next argument.
void store(char letter, bool present, const char* field, va_list& ap)
{
    switch (letter) {
    case 's': {
        char* out = va_arg(ap, char*);
        if (out) std::strcpy(out, present ? field : "");
        break;
    }
    case 'd': {
        int* out = va_arg(ap, int*);
        if (out) *out = present ? std::atoi(field) : 0;
        break;
    }
    case 'l': {
        int32_t* out = va_arg(ap, int32_t*);
        if (out) *out = present ? static_cast<int32_t>(std::atol(field)) : 0;
        break;
    }
    case 'f': {
        float* out = va_arg(ap, float*);
        if (out) *out = present ? static_cast<float>(std::atof(field)) : 0.0f;
        break;
    }
    case 'g': {
        double* out = va_arg(ap, double*);
        if (out) *out = present ? std::atof(field) : 0.0;
        break;
    }
    default: break;
    }
}

int scan(const char* text, const char* format, va_list& ap)
{
    if (!format) return 0;
    if (!text) text = "";
    char field[SCANNER_FIELD_SIZE];
    int pos = 0;
    int fpos = 0;
    int count = 0;
    for (;;) {
        const FormatItem item = next_item(format, fpos);
        if (item.letter == 0) {
            if (item.last) return count;
            continue;
        }
        const bool present = read_field(text, pos, field);
        if (item.letter != '*') {
            store(item.letter, present, field, ap);
            if (present) ++count;
        }
        if (item.last) return count;
    }
}

// The one position of sscanf_next.
int g_nextPos = 0;

} // namespace

int vsscanf(const char* text, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    const int n = scan(text, format, ap);
    va_end(ap);
    return n;
}

int vsscanf(CString& text, const char* format, ...)
{
    char copy[3000];
    const char* src = static_cast<const char*>(text);
    const size_t len = GbkSafeLength(src, std::strlen(src), sizeof copy - 1);
    std::memcpy(copy, src, len);
    copy[len] = '\0';
    va_list ap;
    va_start(ap, format);
    const int n = scan(copy, format, ap);
    va_end(ap);
    return n;
}

void sscanf_next_begin()
{
    g_nextPos = 0;
}

int sscanf_next(const char* text, const char* format, ...)
{
    if (!format) return 0;
    int fpos = 0;
    const FormatItem item = next_item(format, fpos);
    if (item.letter == 0) return 0;
    // A position left beyond the end of another, longer text counts as the end.
    if (text && g_nextPos != kAtEnd && g_nextPos > static_cast<int>(std::strlen(text)))
        g_nextPos = kAtEnd;
    char field[SCANNER_FIELD_SIZE];
    const bool present = text && read_field(text, g_nextPos, field);
    va_list ap;
    va_start(ap, format);
    if (item.letter == 's' && !present) {
        char* out = va_arg(ap, char*);
        if (out) std::strcpy(out, "\n");
    } else if (item.letter != '*') {
        store(item.letter, present, field, ap);
    }
    va_end(ap);
    return present ? 1 : 0;
}
