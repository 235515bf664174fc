// The colour groups of the entity writers (index colour, true colour) and the opening of an entity
// record in the AC1015 form.
#pragma once

#include <cstdio>

#include "dxf/model/DxfFixedFormat.h"
#include "platform/core/Export.h"

// The opening of an entity record in the AC1015 form: object name, handle, entity marker and
// layer.
V3D_API void DxfWriteEntityHead2000(FILE* fp, const char* keyword, unsigned int handle,
                                    const char* layer);

// Writes the colour groups of an entity with colour number color: group 62 with the number for
// 0 and up, nothing for -1 (BYLAYER); for a negated RGB colour group 62 with the palette index
// nearest to it and, in the AC1015 form, group 420 with the colour as 0xRRGGBB.
V3D_API void DxfWriteColor(FILE* fp, int color, bool ac1015);

// The line-type and colour groups of an entity: group 6 unless the line type is BYLAYER, then
// the colour groups as DxfWriteColor writes them.
V3D_API void DxfWriteLTypeColor(FILE* fp, const char* ltype, int color, bool ac1015);

// The colour number of a group-420 true colour (0xRRGGBB): the negated RGB value (black gives
// 0, palette black). The one RGB value whose negated form means BYLAYER (red 1, green 0, blue
// 0) keeps the index colour read from group 62.
V3D_API int DxfColorFromTrueColor(unsigned int rrggbb, int indexColor);

namespace v3d_internal {

// The same groups into an emitter.
void DxfWriteEntityHead2000(DxfOut& out, const char* keyword, unsigned int handle,
                            const char* layer);
void DxfWriteColor(DxfOut& out, int color, bool ac1015);
void DxfWriteLTypeColor(DxfOut& out, const char* ltype, int color, bool ac1015);

} // namespace v3d_internal
