// Comparing an image with a golden PNG in a folder of tests/data (platform unless told). A pixel
// matches when each of its channels is within `tolerance`; when the images differ the actual one
// is written beside the expected one (name.actual.png in the data folder). With V3D_UPDATE_GOLDEN=1 in the
// environment the golden file is (re)written instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"

inline void ExpectMatchesGolden(const GdiImage& actual, const char* name, int tolerance = 0,
                                const char* folder = "platform")
{
    std::string base = std::string(V3D_TEST_DATA_DIR) + "/" + folder + "/" + name;
    std::string golden = base + ".png", out = base + ".actual.png";
    const char* update = std::getenv("V3D_UPDATE_GOLDEN");
    if (update && *update == '1') {
        ASSERT_TRUE(PlatformGdiWritePng(actual, golden.c_str())) << golden;
        return;
    }
    GdiImage expected;
    if (!PlatformGdiReadPng(golden.c_str(), &expected)) {
        PlatformGdiWritePng(actual, out.c_str());
        FAIL() << "no golden image " << golden << "; the actual one is in " << out;
    }
    bool same = expected.width == actual.width && expected.height == actual.height;
    int bad = 0;
    for (size_t i = 0; same && i < actual.pixels.size(); ++i) {
        uint32_t a = actual.pixels[i], e = expected.pixels[i];
        for (int sh = 0; sh < 24; sh += 8) {
            int d = (int)((a >> sh) & 0xFF) - (int)((e >> sh) & 0xFF);
            if (d > tolerance || -d > tolerance) {
                ++bad;
                break;
            }
        }
    }
    if (!same || bad) {
        PlatformGdiWritePng(actual, out.c_str());
        ADD_FAILURE() << name << ": "
                      << (same ? std::to_string(bad) + " pixels differ" : "size differs")
                      << "; the actual image is in " << out;
    }
}
