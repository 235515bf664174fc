// Test support for hosts: drives the headless window system (clock, input, message-box and
// dialog answers, state readers), looks into the device contexts (drawing logs, pixels, PNG
// snapshots) and can make OpenGL pixel-format selection fail. Hosts include it in their own
// tests, beside Vantrel3DBIM.h.
#pragma once

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "platform/gdi/GdiTest.h"
#include "platform/gl/GlTest.h"
