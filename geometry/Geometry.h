// Geometry algorithms and numerics: the folder's public headers.
#pragma once

#include "geometry/Tolerance.h"
#include "geometry/PlaneHelpers.h"
