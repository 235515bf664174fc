// The platform layer: what the library needs of the Windows class library, the Win32 API and
// the Windows C runtime (and the in-process COM its components use), built on Linux.
#pragma once

#include "platform/core/Core.h"
#include "platform/wnd/Wnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/com/Com.h"
#include "platform/gl/Gl.h"
