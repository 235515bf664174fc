// The platform core: Windows value types, points and rectangles, strings, collections,
// run-time classes and the framework exceptions.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/core/Diag.h"
#include "platform/core/Gbk.h"
#include "platform/core/Rect.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"
#include "platform/core/Except.h"
#include "platform/core/Array.h"
#include "platform/core/List.h"
#include "platform/core/Map.h"
#include "platform/core/RuntimeCompat.h"
#include "platform/core/LineReader.h"
#include "platform/core/File.h"
#include "platform/core/Archive.h"
#include "platform/core/Memory.h"
