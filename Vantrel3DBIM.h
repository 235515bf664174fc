// Vantrel3DBIM: the one header a host includes to reach every exported class, function and global.
// Each folder keeps its own header set; this file only includes the folder headers, and a folder
// header that is missing is an error here (a partial install must not compile as a whole one).
// The drivers for a host's own tests are in Vantrel3DBIMTest.h.
#pragma once

#include "platform/Platform.h"
#include "foundation/Foundation.h"
#include "geometry/Geometry.h"
#include "dxf/model/DxfModel.h"
#include "render/Render.h"
#include "dxf/formats/DxfFormats.h"
#include "builder/Builder.h"
#include "contours/Contours.h"
#include "tables/Tables.h"
