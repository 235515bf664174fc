// Private to the runtime calls: what several of their files share.
#pragma once

namespace v3d_internal {

// ASCII letters to lower case; every other byte (GBK bytes included) unchanged.
inline char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace v3d_internal
