/*
 * Turns an entity's colour number into DXF groups, and a group-420 colour back into such a number.
 * The emitter overloads do the writing, so a record can gather its groups in one DxfOut. The FILE
 * overloads open a local DxfOut whose destructor flushes, so the groups are handed to the stream
 * before they return.
 */
#include "dxf/model/DxfColorGroups.h"

#include <cstdint>
#include <cstring>

#include "dxf/model/DxfFixedFormat.h"
#include "dxf/model/Palette.h"

namespace v3d_internal {

void DxfWriteEntityHead2000(DxfOut& out, const char* keyword, unsigned int handle,
                            const char* layer)
{
    out.Text("  0", keyword);
    out.Hex("  5", handle);
    out.Text("100", "AcDbEntity");
    out.Text("  8", layer);
}

void DxfWriteColor(DxfOut& out, int color, bool ac1015)
{
    if (color >= 0) {
        out.Int(" 62", color);
        return;
    }
    // -1 has to leave here, since negated it would decode as the RGB value 1.
    if (color == -1) return;
    // Widened first because the lowest int has no int negation. Red is the low byte: -255 gives
    // 0xFF, and group 420 gets 0xFF0000.
    const uint32_t rgb = static_cast<uint32_t>(-static_cast<int64_t>(color)) & 0xFFFFFFu;
    const int r = static_cast<int>(rgb & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>((rgb >> 16) & 0xFF);
    out.Int(" 62", RGB2AcadIndex(r, g, b));
    if (ac1015) out.Int("420", (r << 16) | (g << 8) | b);
}

void DxfWriteLTypeColor(DxfOut& out, const char* ltype, int color, bool ac1015)
{
    if (strcmp(ltype, "BYLAYER") != 0) out.Text("  6", ltype);
    DxfWriteColor(out, color, ac1015);
}

} // namespace v3d_internal

void DxfWriteEntityHead2000(FILE* fp, const char* keyword, unsigned int handle, const char* layer)
{
    v3d_internal::DxfOut out(fp);
    v3d_internal::DxfWriteEntityHead2000(out, keyword, handle, layer);
}

void DxfWriteColor(FILE* fp, int color, bool ac1015)
{
    v3d_internal::DxfOut out(fp);
    v3d_internal::DxfWriteColor(out, color, ac1015);
}

void DxfWriteLTypeColor(FILE* fp, const char* ltype, int color, bool ac1015)
{
    v3d_internal::DxfOut out(fp);
    v3d_internal::DxfWriteLTypeColor(out, ltype, color, ac1015);
}

int DxfColorFromTrueColor(unsigned int rrggbb, int indexColor)
{
    const uint32_t r = (rrggbb >> 16) & 0xFF;
    const uint32_t g = (rrggbb >> 8) & 0xFF;
    const uint32_t b = rrggbb & 0xFF;
    // Swaps red and blue: 0xFF0000 becomes 0xFF, returned as -255.
    const uint32_t rgb = r | (g << 8) | (b << 16);
    if (rgb == 1) return indexColor;
    return -static_cast<int>(rgb);
}
