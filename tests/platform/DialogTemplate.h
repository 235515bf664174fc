// Builds dialog templates in memory word by word, as a program does.
#pragma once

#include <vector>

#include "platform/Platform.h"

// Writes a dialog template word by word, as a program builds one in memory.
class TemplateWriter {
public:
    void Word(WORD w) { m_w.push_back(w); }
    void Dword(DWORD d)
    {
        Word((WORD)(d & 0xFFFF));
        Word((WORD)(d >> 16));
    }
    void Text(const char* gbk)
    {
        int n = ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, nullptr, 0);
        std::vector<WCHAR> w((size_t)n);
        ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, w.data(), n);
        for (WCHAR c : w) Word((WORD)c); // the terminator included
    }
    void Align()
    {
        while (m_w.size() % 2) Word(0);
    } // 4-byte boundary
    void Header(DWORD style, WORD items, short x, short y, short cx, short cy, const char* title,
                WORD pt = 0, const char* face = nullptr)
    {
        Dword(style);
        Dword(0);
        Word(items);
        Word((WORD)x), Word((WORD)y), Word((WORD)cx), Word((WORD)cy);
        Word(0); // no menu
        Word(0); // default class
        Text(title);
        if (style & DS_SETFONT) {
            Word(pt);
            Text(face);
        }
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
              const char* cls, const char* text)
    {
        Align();
        Dword(style);
        Dword(0);
        Word((WORD)x), Word((WORD)y), Word((WORD)cx), Word((WORD)cy);
        Word(id);
        if (atom) {
            Word(0xFFFF);
            Word(atom);
        } else {
            Text(cls);
        }
        Text(text);
        Word(0); // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_w.data()); }
    DWORD Bytes() const { return (DWORD)(m_w.size() * 2); }

private:
    std::vector<WORD> m_w;
};

// The table dialog's shape: two buttons, no font, centred, modal frame; plus an edit.
inline TemplateWriter InputTemplate()
{
    TemplateWriter t;
    t.Header(0x10C80880 | DS_SETFONT, 3, 10, 10, 100, 100, "测试对话框", 9, "宋体");
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 80, 12, 100,
           0x0081, nullptr, "");
    t.Item(0x50000000 | WS_TABSTOP, 10, 70, 40, 12, IDOK, 0x0080, nullptr, "确定");
    t.Item(0x50000000 | WS_TABSTOP, 60, 70, 40, 12, IDCANCEL, 0x0080, nullptr, "取消");
    return t;
}
