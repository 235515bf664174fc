// The outside image reader of the tests: python3-pil under /usr/bin/python3. A test that needs
// it starts with V3D_REQUIRE_PIL(), which skips the test with a message when it is absent.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/common/Ezdxf.h"

namespace v3dtest {

// Whether PIL can be imported (asked once per test program).
inline bool PilAvailable()
{
    static const bool available = [] {
        std::string out;
        return RunCommand(std::string(PythonPath()) + " -c 'import PIL'", out) == 0;
    }();
    return available;
}

} // namespace v3dtest

#define V3D_REQUIRE_PIL()                                                                          \
    do {                                                                                           \
        if (!::v3dtest::PilAvailable())                                                            \
            GTEST_SKIP() << "python3-pil is not installed (/usr/bin/python3 cannot import PIL)";   \
    } while (0)
