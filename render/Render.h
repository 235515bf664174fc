// Drawing renderer: the clipped device context with its dashed lines and arcs, the SHX shape
// and big fonts, the entity drawing frame (platform settings, grip marks) and how texts are drawn.
#pragma once

#include "render/SafeDC.h"
#include "render/Shx.h"
#include "render/EntityFrame.h"
#include "render/TextDraw.h"
