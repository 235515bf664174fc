// Symbol visibility: the library is built with hidden visibility, and V3D_API marks the classes,
// functions and globals a host may use. Internals live in namespace v3d_internal and are never
// marked.
#pragma once

#define V3D_API __attribute__((visibility("default")))
