// Helpers shared by the renderer's sources; not part of the library's interface.
#pragma once

#include "platform/Platform.h"

namespace v3d_internal {

// A full turn as the renderer's float angles use it.
const float kTwoPi = 6.2831855f;

// Most chords (or band steps) one arc is drawn with: arcs longer than about two million pixels
// get longer chords instead of a drawing that never ends.
const int kMaxChords = 1 << 20;

// Truncation toward zero, kept within the range of int (NaN gives 0).
int TruncToInt(double v);

// Whether the CDC records a metafile (its class, or its output context's kind).
bool IsMetafileDC(const CDC* pDC);

} // namespace v3d_internal
