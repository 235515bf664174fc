// BMP files written by python3-pil (under /usr/bin/python3): in its modes "1", "P" (an adaptive
// palette of 16 colours), "RGB" and "RGBA", widths 1 to 5 and height 3, each beside the pixels
// PIL reads back from it. A test that needs them starts with V3D_REQUIRE_PIL().
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/Pil.h"
#include "tests/common/TempDir.h"

namespace v3dtest {

// Writes the set into dir (mode_width.bmp, with the pixels read back in mode_width.txt); false
// when the script failed.
inline bool WritePilBmps(const TempDir& dir)
{
    const std::string script = dir.File("make_bmps.py");
    std::ofstream(script) << R"(import sys
from PIL import Image
out = sys.argv[1]
for mode in ['1', 'P', 'RGB', 'RGBA']:
    for w in range(1, 6):
        h = 3
        im = Image.new('RGB', (w, h))
        for y in range(h):
            for x in range(w):
                im.putpixel((x, y), ((x * 50 + 10) % 256, (y * 70 + 5) % 256, (x * y * 37 + 90) % 256))
        if mode == '1':
            im = im.convert('L').point(lambda v: 255 if v > 90 else 0).convert('1')
        elif mode == 'P':
            im = im.convert('P', palette=Image.ADAPTIVE, colors=16)
        elif mode == 'RGBA':
            im = im.convert('RGBA')
        name = '%s/%s_%d' % (out, mode, w)
        im.save(name + '.bmp')
        back = Image.open(name + '.bmp').convert('RGB')
        with open(name + '.txt', 'w') as f:
            f.write('%d %d\n' % back.size)
            for p in back.getdata():
                f.write('%d %d %d\n' % p)
)";
    std::string out;
    return RunPythonScript(script, {dir.path()}, out) == 0;
}

// One file of the set: its path, its size and the pixels PIL reads, 0x00RRGGBB, top-down.
struct PilBmp {
    std::string path;
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

inline PilBmp ReadPilBmp(const TempDir& dir, const std::string& mode, int width)
{
    PilBmp b;
    const std::string base = dir.File(mode + "_" + std::to_string(width));
    b.path = base + ".bmp";
    std::ifstream txt(base + ".txt");
    txt >> b.width >> b.height;
    for (int i = 0, r, g, bl; i < b.width * b.height && txt >> r >> g >> bl; ++i)
        b.rgb.push_back(static_cast<uint32_t>(r << 16 | g << 8 | bl));
    return b;
}

} // namespace v3dtest
