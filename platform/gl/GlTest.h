// Driving the OpenGL part in tests: a hook that makes pixel-format selection fail, so that the
// failure paths of the callers can be run on a machine that has formats.
#pragma once

#include "platform/core/WinTypes.h"

// None: the calls work. Choose: ChoosePixelFormat returns 0. Set: SetPixelFormat returns
// FALSE. Both with ERROR_INVALID_PIXEL_FORMAT as the last error.
enum class GlFormatFailure { None, Choose, Set };
V3D_API void PlatformGlSetFormatFailure(GlFormatFailure failure);
