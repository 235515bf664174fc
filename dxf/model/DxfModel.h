// The DXF drawing model: group-code conventions, table, entity, block and hatch records, and
// the colour palette.
#pragma once

#include "dxf/model/GroupCode.h"
#include "dxf/model/Palette.h"
#include "dxf/model/Entity.h"
#include "dxf/model/EntSimple.h"
#include "dxf/model/EntText.h"
#include "dxf/model/EntCircle.h"
#include "dxf/model/EntPolyline.h"
#include "dxf/model/EntDimension.h"
#include "dxf/model/Insert.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/Tables.h"
#include "dxf/model/DimStyle.h"
#include "dxf/model/Block.h"
#include "dxf/model/EntityClone.h"
#include "dxf/model/Document.h"
#include "dxf/model/Lookup.h"
#include "dxf/model/DxfCodePage.h"
