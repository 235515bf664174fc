// SHX fonts: the input is a form byte (0 a text font, 1 a big font, 2 both: a 2-byte length of
// the text font, the text font, then the big font) and the font files. The fonts are loaded as
// the library loads them, then texts of every byte value and of GB2312 pairs are measured and
// stroked on a memory bitmap, as TEXT entities are.
#include <algorithm>
#include <string>

#include "fuzz/FuzzUtil.h"
#include "tests/common/QuietTarget.h"
#include "tests/render/ShxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    static fuzz::InputFile text(".shx"), big("-hz.shx");
    static v3dtest::QuietTarget canvas(256, 256);
    if (size < 1) return 0;
    const int form = data[0] % 3;
    ++data, --size;
    size_t textSize = form == 0 ? size : 0;
    if (form == 2) {
        if (size < 2) return 0;
        textSize = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
        data += 2, size -= 2;
    }
    CShx font;
    if (form != 1) v3dtest::LoadShxFile(font, text.Write(data, textSize), false);
    if (form != 0) v3dtest::LoadShxFile(font, big.Write(data + textSize, size - textSize), true);
    char all[256];
    for (int i = 0; i < 255; ++i) all[i] = static_cast<char>(i + 1);
    all[255] = 0;
    font.GetTxtWidth(all, 10, 1);
    font.GetHzWidth(all, 10, 1);
    const char* mixed = "A\xB0\xA1\xD6\xD0\xB0"
                        "A\xFF\xFE\xA1\xFE\xB0";
    font.GetHzWidth(mixed, 10, 1);
    font.DrawTxtShx(&canvas.dc, 20, 200, "AZaz09?%\x80\xFF", 40, 30, 0.8f, 1);
    font.DrawHzShx(&canvas.dc, 20, 100, mixed, 40, -15, 1.2f, 1);
    fuzz::AfterInput();
    return 0;
}
