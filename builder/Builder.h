// Drawing builder: the 2D drafting builder (drawing environment, primitives, texts along lines,
// sheet furniture, dimensions, hatches, arrows and charts) and its 3D pen-style twin. Both are
// memory drawings that write every entity through the document's writers.
#pragma once

#include "builder/Base_SGT.h"
#include "builder/DXF_3D.h"
