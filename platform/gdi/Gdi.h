// The platform's GDI: device contexts, pens, brushes, fonts, regions and bitmaps drawn into
// 32-bit pixel buffers, with the class library's wrappers.
#pragma once

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinMeta.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/BmpFile.h"
