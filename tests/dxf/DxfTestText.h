// Small helpers of the DXF record tests: group text built from codes and values (the streams are
// those of tests/common/MemStream.h).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/common/MemStream.h"

namespace v3dtest {

// Pairs with one value for several codes: Same({" 10", " 20"}, "0.00") is " 10\n0.00\n 20\n0.00\n".
inline std::string Same(std::initializer_list<const char*> codes, const char* value)
{
    std::string s;
    for (const char* c : codes) s += std::string(c) + "\n" + value + "\n";
    return s;
}

// What the record's writer of each form puts on a stream; the writer must answer 1.
inline std::string WrittenR12(ACAD_ENTITY& e)
{
    return CaptureWrites([&](FILE* fp) { EXPECT_EQ(e.Write(fp), 1); });
}
inline std::string WrittenAC1015(ACAD_ENTITY& e)
{
    return CaptureWrites([&](FILE* fp) { EXPECT_EQ(e.Write2000(fp), 1); });
}

} // namespace v3dtest
