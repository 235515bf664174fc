// Private to the window system: the rich edit's RTF reader and writer.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/WinUser.h"

namespace v3d_internal {

// Text (GBK, "\r\n" paragraph ends) with one character format per byte.
struct RtfText {
    std::string text;
    std::vector<CHARFORMAT> fmt;
};

// Reads RTF bytes, starting each group from base; takes what it knows, skips what it does not,
// and never fails: the text read up to any damage is kept.
RtfText RtfRead(const char* data, size_t size, const CHARFORMAT& base);
// Writes text with its formats (fmt has one entry per byte) as RTF.
std::string RtfWrite(const std::string& text, const std::vector<CHARFORMAT>& fmt);

} // namespace v3d_internal
