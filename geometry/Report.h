// Internal: the reporter entry points used by the geometry sources.
#pragma once

#include "foundation/Reporter.h"

// Shows a plain message box with an OK button (the few checks that do not go through the
// reporter use it).
void geometry_message_box(const char* text);
