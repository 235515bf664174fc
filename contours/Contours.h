// Value fields and contours: scalar fields on triangle nets, their text file, contour tracing
// and drawing, colour maps, legends and the OpenGL colour map.
#pragma once

#include "contours/Chang.h"
