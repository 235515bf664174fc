// OpenGL on the platform's windows: pixel formats, rendering contexts, the buffer swap and the
// font display lists (OpenGL and GLU themselves are the system's: <GL/gl.h>, <GL/glu.h>). The
// test hook is in platform/gl/GlTest.h, reached through Vantrel3DBIMTest.h.
#pragma once

#include "platform/gl/Wgl.h"
