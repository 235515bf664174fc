// Private to the window system: the rich edit's RTF reader and writer.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/EditInternal.h"

namespace v3d_internal {

// Text (GBK, "\r\n" paragraph ends) with one character format and one extra (paragraph mark,
// picture or null) per byte, and the format of the last paragraph when it is not the default.
struct RtfText {
    std::string text;
    std::vector<CHARFORMAT> fmt;
    std::vector<RichExtraPtr> extra;
    RichExtraPtr lastPara;
};

// Reads RTF bytes, starting each group from base; takes what it knows, skips what it does not,
// and never fails: the text read up to any damage is kept.
RtfText RtfRead(const char* data, size_t size, const CHARFORMAT& base);
// Writes n bytes of a rich edit's text from a, with their formats, paragraphs and pictures, as
// RTF.
std::string RtfWrite(const EditData& d, size_t a, size_t n);

} // namespace v3d_internal
