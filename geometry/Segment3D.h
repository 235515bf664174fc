// Meeting point of two segments in space.
#pragma once

#include "platform/core/Export.h"

// 1 when the segments p1-p2 and p3-p4 (three floats each) meet, with the meeting point in out;
// 0 otherwise (out then holds intermediate values). eps is the least distance at which end
// points count as different. Segments sharing an end point have no meeting point.
V3D_API int get_break_point(const float* p1, const float* p2, const float* p3, const float* p4,
                            float* out, float eps);
