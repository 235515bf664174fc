// COM for in-process components: GUIDs, IUnknown, the class registry, error information and the
// picture component.
#pragma once

#include "platform/com/ObjBase.h"
#include "platform/com/WqPic.h"
