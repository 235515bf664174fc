/*
 * Reads text lines from a stdio stream and treats CR LF like LF, either into a fixed buffer that
 * keeps the '\n' or into a string without it.
 */
#include "platform/core/LineReader.h"

#include <cstring>

char* v3d_fgets(char* buf, int size, FILE* fp)
{
    if (buf == nullptr || size <= 0 || fp == nullptr) return nullptr;
    if (fgets(buf, size, fp) == nullptr) return nullptr;
    size_t n = strlen(buf);
    if (n >= 2 && buf[n - 1] == '\n' && buf[n - 2] == '\r') {
        buf[n - 2] = '\n';
        buf[n - 1] = '\0';
    } else if (n >= 1 && buf[n - 1] == '\r') {
        // The buffer filled up right after a '\r': a '\n' next completes the line end.
        int c = getc(fp);
        // With size 4, "ab\r\n" arrives as "ab\r"; taking the '\n' here gives "ab\n". Another
        // character is put back.
        if (c == '\n')
            buf[n - 1] = '\n';
        else if (c != EOF)
            ungetc(c, fp);
    }
    return buf;
}

bool v3d_read_line(FILE* fp, std::string& line)
{
    line.clear();
    if (fp == nullptr) return false;
    bool any = false;
    // One lock covers the whole line, as getc_unlocked requires.
    flockfile(fp);
    int c;
    while ((c = getc_unlocked(fp)) != EOF) {
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    funlockfile(fp);
    return any;
}
