/*
 * Reads text files by line or by unit, and saves and loads single strings as binary or text
 * records. The marker searches compare the first field as the scanner splits it, so they follow
 * the same separators as the data readers. All functions work at the stream's own position.
 * read_one_unit, Find_BiaoShi and the binary branch of LoadOneCString also move it back with ftell
 * and fseek, so they need a stream that can seek.
 */
#include "foundation/TextFile.h"

#include "platform/core/RuntimeCompat.h"
#include "platform/core/LineReader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/Module.h"
#include "foundation/Reporter.h"
#include "foundation/Scanner.h"

namespace {

// Looks at the first two bytes only, so an indented "##" or "//" counts as data. The second byte
// is read only after the first has matched, which keeps the test inside a one-character string.
bool is_comment_line(const char* line)
{
    return (line[0] == '#' && line[1] == '#') || (line[0] == '/' && line[1] == '/') ||
           line[0] == '\n';
}

// The first field of line as the scanner reads it with "%s".
void first_field(const char* line, char* field)
{
    // The scanner may store up to SCANNER_FIELD_SIZE bytes, so field must have that size. Leading
    // blanks and tabs are skipped, and a blank line gives an empty field.
    vsscanf(line, "%s", field);
}

bool is_unit_separator(int c)
{
    // '\r' belongs to a CR LF line end.
    return c == ' ' || c == ',' || c == '\n' || c == '\r';
}

} // namespace

FILE* open_file_no_comment(const char* name, const char* mode)
{
    const CString path = G_strWorkPath + (name ? name : "");
    return v3d_fopen(path, mode);
}

FILE* open_file(const char* name, const char* mode)
{
    FILE* fp = open_file_no_comment(name, mode);
    if (!fp) tell_error1(301, "打不开文件: %s", name ? name : "");
    return fp;
}

int fgets_skip_comment(char* buffer, int size, FILE* file)
{
    // A buffer with no room for a character never reads on, so it never reaches the end.
    if (size < 2) {
        if (size == 1) buffer[0] = '\0';
        return 0;
    }
    if (std::feof(file)) {
        buffer[0] = '\0';
        return 0;
    }
    for (;;) {
        if (!v3d_fgets(buffer, size, file)) return 0;
        // Accepting comes before the end-of-file test, so a last line without a line feed is still
        // returned.
        if (!is_comment_line(buffer)) return 1;
        if (std::feof(file)) return 0;
    }
}

int fgets_skip_comment(char* buffer, int size, FILE* file, const char* marker)
{
    if (!marker) return fgets_skip_comment(buffer, size, file);
    if (size < 2) {
        if (size == 1) buffer[0] = '\0';
        return 0;
    }
    if (std::feof(file)) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t mlen = std::strlen(marker);
    char field[SCANNER_FIELD_SIZE];
    for (;;) {
        if (!v3d_fgets(buffer, size, file)) return 0;
        if (buffer[0] != '\0') {
            first_field(buffer, field);
            // Only the marker's length is compared: with ";;" both ";;" and ";;note" are skipped.
            // An empty marker matches every line.
            if (std::strncmp(field, marker, mlen) != 0) return 1;
        }
        if (std::feof(file)) return 0;
    }
}

// Leaves unit empty when only separators remain before the end of the file. A tab is not a
// separator here and stays in the unit.
void read_one_unit(char* unit, FILE* file)
{
    unit[0] = '\0';
    int c = EOF;
    for (;;) {
        if (std::feof(file)) return;
        c = std::fgetc(file);
        if (c == EOF) return;
        if (!is_unit_separator(c)) break;
    }
    int n = 0;
    unit[n++] = static_cast<char>(c);
    long pos = std::ftell(file);
    for (;;) {
        // The position is taken before each character, so the seek below puts back the one that
        // ended the unit. In "12,7" the first call stores "12" and returns to offset 2, the comma,
        // which the next call skips. A run of 250 characters comes out as units of 100, 100 and
        // 50.
        pos = std::ftell(file);
        if (std::feof(file)) break;
        c = std::fgetc(file);
        if (c == EOF || is_unit_separator(c) || n == TEXT_UNIT_MAX) break;
        unit[n++] = static_cast<char>(c);
    }
    unit[n] = '\0';
    // A successful seek also clears the end-of-file flag, so after the last unit feof is false
    // until the next call finds nothing.
    std::fseek(file, pos, SEEK_SET);
}

void read_one_unit_from_string(char* unit, const char* text, int* position)
{
    unit[0] = '\0';
    int pos = *position;
    // A null text or a position outside it gives an empty unit and leaves *position unchanged; the
    // position of the terminator is still valid.
    if (!text || pos < 0 || pos > static_cast<int>(std::strlen(text))) return;
    while (text[pos] == ' ' || text[pos] == ',') ++pos;
    if (text[pos] == '\0') {
        *position = pos;
        return;
    }
    int n = 0;
    unit[n++] = text[pos++];
    for (;;) {
        const char c = text[pos];
        if (c == '\0') break;
        // Unlike the file reader, this one steps over the separator that ends the unit: from "3 5"
        // the first call stores "3" and leaves *position at 2.
        ++pos;
        if (c == ' ' || c == ',' || n == TEXT_UNIT_MAX) break;
        unit[n++] = c;
    }
    unit[n] = '\0';
    *position = pos;
}

int Find_BiaoShi(FILE* file, const char* marker, long start, long end)
{
    char line[290];
    char field[SCANNER_FIELD_SIZE];
    bool found = false;
    // One pass from the current position. pos holds the start of the line being tested, so the
    // final seek leaves the file before the marker line, not after it, and the caller reads that
    // line again.
    auto search = [&]() {
        long pos = std::ftell(file);
        for (;;) {
            pos = std::ftell(file);
            if (static_cast<int32_t>(pos) >= static_cast<int32_t>(end) || std::feof(file)) break;
            if (!v3d_fgets(line, sizeof line, file)) continue;
            if (line[0] == '\0') continue;
            first_field(line, field);
            // The whole field must equal the marker, not just begin with it.
            if (std::strcmp(field, marker) == 0) {
                found = true;
                break;
            }
        }
        std::fseek(file, pos, SEEK_SET);
    };
    search();
    if (!found) {
        // The second pass finds a marker that lies before the position the caller had reached.
        std::fseek(file, start, SEEK_SET);
        search();
    }
    return found ? 1 : 0;
}

int SaveOneCString(FILE* file, CString text, int binary)
{
    if (binary) {
        const int32_t n = text.GetLength();
        // The length is written lowest byte first whatever the machine's byte order: 300 becomes
        // 2C 01 00 00.
        unsigned char len[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                static_cast<unsigned char>(n >> 16),
                                static_cast<unsigned char>(n >> 24)};
        std::fwrite(len, 1, 4, file);
        if (n >= 1) std::fwrite(static_cast<const char*>(text), 1, static_cast<size_t>(n), file);
    } else {
        // The text must hold no line feed of its own, since LoadOneCString ends the record at the
        // first one.
        std::fprintf(file, "%s\n", static_cast<const char*>(text));
    }
    return 1;
}

int LoadOneCString(FILE* file, CString& text, int binary)
{
    // Emptied first, so every failure return leaves text empty.
    text.Empty();
    if (binary) {
        unsigned char len[4];
        if (std::fread(len, 1, 4, file) != 4) {
            tell_error(301, "读取字符串记录时遇到文件结束 !");
            return 0;
        }
        const int32_t n = static_cast<int32_t>(
            static_cast<uint32_t>(len[0]) | (static_cast<uint32_t>(len[1]) << 8) |
            (static_cast<uint32_t>(len[2]) << 16) | (static_cast<uint32_t>(len[3]) << 24));
        if (n < 0) {
            tell_error1(301, "字符串记录的长度错误: %d", n);
            return 0;
        }
        if (n == 0) return 1;
        const long here = std::ftell(file);
        // The length is checked against the bytes left in the file before it is used, and the
        // position is restored for the read.
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, here, SEEK_SET);
        if (here < 0 || size < 0 || static_cast<int64_t>(n) > size - here) {
            tell_error1(301, "字符串记录的长度超出文件: %d", n);
            return 0;
        }
        const int keep = n < ONE_STRING_MAX ? n : ONE_STRING_MAX;
        char buf[ONE_STRING_MAX + 1];
        const size_t got = std::fread(buf, 1, static_cast<size_t>(keep), file);
        buf[got] = '\0';
        // Skips what was not kept, so the next record starts in step: for n = 2000, 1023 bytes are
        // read and 977 skipped.
        if (n > keep) std::fseek(file, n - keep, SEEK_CUR);
        text = buf;
        return 1;
    }
    // Text form: one line of up to ONE_STRING_MAX characters and its line feed.
    char buf[ONE_STRING_MAX + 2];
    // Reaching the end of the file is no error in text form: text stays empty and the answer is 1.
    if (!fgets_skip_comment(buf, sizeof buf, file)) return 1;
    size_t len = std::strlen(buf);
    if (len > 0 && buf[len - 1] == '\n') {
        buf[--len] = '\0';
    } else if (!std::feof(file)) {
        // A longer line: keep its start and consume the rest, so the next record is in step.
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {}
    }
    // At most ONE_STRING_MAX bytes, never half of a double-byte character.
    buf[GbkSafeLength(buf, len, ONE_STRING_MAX)] = '\0';
    text = buf;
    return 1;
}
