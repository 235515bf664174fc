// Vantrel3DBIM: the one header a host includes to reach every exported class, function and global.
// Each folder keeps its own header set; this file only includes the folder headers.
#pragma once

#include "platform/Platform.h"
#if __has_include("foundation/Foundation.h")
#include "foundation/Foundation.h"
#endif
#if __has_include("geometry/Geometry.h")
#include "geometry/Geometry.h"
#endif
#if __has_include("dxf/model/DxfModel.h")
#include "dxf/model/DxfModel.h"
#endif
#if __has_include("dxf/formats/DxfFormats.h")
#include "dxf/formats/DxfFormats.h"
#endif
