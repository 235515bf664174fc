#include "dxf/model/DxfColorGroups.h"

#include <cstdint>
#include <cstring>

#include "dxf/model/DxfFixedFormat.h"
#include "dxf/model/Palette.h"

void DxfWriteEntityHead2000(FILE* fp, const char* keyword, unsigned int handle, const char* layer)
{
    DxfPrintf(fp, "  0\n%s\n", keyword);
    DxfPrintf(fp, "  5\n%X\n", handle);
    DxfPrintf(fp, "100\nAcDbEntity\n");
    DxfPrintf(fp, "  8\n%s\n", layer);
}

void DxfWriteColor(FILE* fp, int color, bool ac1015)
{
    if (color >= 0) {
        DxfPrintf(fp, " 62\n%d\n", color);
        return;
    }
    if (color == -1) return;
    const uint32_t rgb = static_cast<uint32_t>(-static_cast<int64_t>(color)) & 0xFFFFFFu;
    const int r = static_cast<int>(rgb & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>((rgb >> 16) & 0xFF);
    DxfPrintf(fp, " 62\n%d\n", RGB2AcadIndex(r, g, b));
    if (ac1015) DxfPrintf(fp, "420\n%d\n", (r << 16) | (g << 8) | b);
}

void DxfWriteLTypeColor(FILE* fp, const char* ltype, int color, bool ac1015)
{
    if (strcmp(ltype, "BYLAYER") != 0) DxfPrintf(fp, "  6\n%s\n", ltype);
    DxfWriteColor(fp, color, ac1015);
}

int DxfColorFromTrueColor(unsigned int rrggbb, int indexColor)
{
    const uint32_t r = (rrggbb >> 16) & 0xFF;
    const uint32_t g = (rrggbb >> 8) & 0xFF;
    const uint32_t b = rrggbb & 0xFF;
    const uint32_t rgb = r | (g << 8) | (b << 16);
    if (rgb == 1) return indexColor;
    return -static_cast<int>(rgb);
}
