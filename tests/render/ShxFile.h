// A compiled shape font loaded from its file as a text font or as a big font.
#pragma once

#include <string>

#include "render/Shx.h"

namespace v3dtest {

// Loads the file at path (a folder part and a name) into font; the loader's answer.
inline int LoadShxFile(CShx& font, const std::string& path, bool bigFont)
{
    const size_t slash = path.rfind('/');
    const std::string dir = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    return bigFont ? font.SetHzFont(dir.c_str(), name.c_str())
                   : font.SetTxtFont(dir.c_str(), name.c_str());
}

} // namespace v3dtest
