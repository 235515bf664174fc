// Small helpers of the DXF record tests: group text built from codes and values (the streams are
// those of tests/common/MemStream.h).
#pragma once

#include <initializer_list>
#include <string>

#include "tests/common/MemStream.h"

namespace v3dtest {

// Pairs with one value for several codes: Same({" 10", " 20"}, "0.00") is " 10\n0.00\n 20\n0.00\n".
inline std::string Same(std::initializer_list<const char*> codes, const char* value)
{
    std::string s;
    for (const char* c : codes) s += std::string(c) + "\n" + value + "\n";
    return s;
}

} // namespace v3dtest
