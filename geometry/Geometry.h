// Geometry algorithms and numerics: the folder's public headers.
#pragma once

#include "geometry/Tolerance.h"
#include "geometry/PlaneHelpers.h"
#include "geometry/PiecewiseLinear.h"
#include "geometry/Numerics.h"
#include "geometry/Matrix.h"
#include "geometry/AcadScript.h"
#include "geometry/ArcProjection.h"
#include "geometry/Segment3D.h"
#include "geometry/PointInDomain.h"
#include "geometry/GeoKernel.h"
#include "geometry/GeoPolygon.h"
#include "geometry/GeoCDT.h"
