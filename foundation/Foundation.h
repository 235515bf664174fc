// Foundation: module start-up, reporting, text files, the field scanner, file utilities,
// geometry value types, plane geometry, the quadtree and small utilities.
#pragma once

#include "foundation/Module.h"
#include "foundation/Reporter.h"
#include "foundation/PromptDialog.h"
#include "foundation/Scanner.h"
#include "foundation/TextFile.h"
#include "foundation/FileUtil.h"
#include "foundation/Script.h"
#include "foundation/QuadTree.h"
#include "foundation/Utility.h"
#include "foundation/FPoint.h"
#include "foundation/FCoor.h"
#include "foundation/FRect.h"
#include "foundation/FShape.h"
#include "foundation/FRegion.h"
#include "foundation/Offset.h"
#include "foundation/PlaneGeom.h"
