// RTF streamed into a rich edit, then written out and read back in, and its pages laid out and
// drawn on the metafile targets' canvas.
#include "fuzz/MetaFuzz.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// One store for both stream directions: Write appends to bytes, Read copies from pos onwards and
// advances it. As pos never passes bytes.size(), the subtraction in Read cannot wrap.
struct Buffer {
    std::string bytes;
    size_t pos = 0;
};

DWORD Read(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got)
{
    auto* b = reinterpret_cast<Buffer*>(cookie);
    // The last chunk may be shorter than cb; once pos reaches the end the count is 0, which tells
    // the rich edit that the stream is over.
    const size_t n = std::min((size_t)cb, b->bytes.size() - b->pos);
    std::memcpy(buf, b->bytes.data() + b->pos, n);
    b->pos += n;
    *got = (LONG)n;
    return 0;
}

DWORD Write(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done)
{
    reinterpret_cast<Buffer*>(cookie)->bytes.append(reinterpret_cast<char*>(buf), (size_t)cb);
    *done = cb;
    // Zero lets the stream go on; a nonzero result would stop it.
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    HWND rich = ::CreateWindowEx(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    if (rich) {
        ::SendMessage(rich, EM_EXLIMITTEXT, 0, 1 << 24);
        Buffer in;
        in.bytes.assign(reinterpret_cast<const char*>(data), size);
        EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&in), 0, Read};
        ::SendMessage(rich, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
        Buffer out;
        EDITSTREAM os{reinterpret_cast<DWORD_PTR>(&out), 0, Write};
        ::SendMessage(rich, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&os));
        out.pos = 0;
        // SFF_SELECTION puts the text in place of the selection instead of replacing the whole
        // content.
        EDITSTREAM back{reinterpret_cast<DWORD_PTR>(&out), 0, Read};
        ::SendMessage(rich, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&back));
        // laid out and drawn, a few small pages, as a printout does
        HDC dc = fuzz::MetaCanvas();
        FORMATRANGE fr{};
        fr.hdc = fr.hdcTarget = dc;
        // In twips, 1440 to the inch: a page one inch square with 1240 twips of text width.
        fr.rc = RECT{100, 100, 1340, 1340};
        fr.rcPage = RECT{0, 0, 1440, 1440};
        // A cpMax of -1 means up to the end of the text.
        fr.chrg = CHARRANGE{0, -1};
        const LRESULT len = ::SendMessage(rich, WM_GETTEXTLENGTH, 0, 0);
        for (int page = 0; page < 4 && fr.chrg.cpMin < len; ++page) {
            const LRESULT next =
                ::SendMessage(rich, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr));
            // The result is the first character of the next page; a page that takes no text would
            // otherwise be laid out again.
            if (next <= fr.chrg.cpMin) break;
            fr.chrg.cpMin = (LONG)next;
        }
    }
    PlatformResetWindows();
    fuzz::AfterInput();
    return 0;
}
