// Allocation failures on demand. The test executables replace the global operator new (all its
// forms, tests/common/AllocFailure.cpp): while an AllocFailure is alive on a thread, the first
// `allowed` allocations of that thread succeed, the next `refused` ones fail (the throwing forms
// throw std::bad_alloc, the nothrow forms answer null) and the later ones succeed again, so that
// the report of a failure can still be made. Other threads are never affected. The records of
// drawings, served from the record pool's own blocks, are refused alike (each pooled piece asks
// the global allocation functions for one byte while an AllocFailure is alive).
#pragma once

#include <cstddef>

namespace v3dtest {

class AllocFailure {
public:
    explicit AllocFailure(long allowed = 0, long refused = 1);
    ~AllocFailure();
    AllocFailure(const AllocFailure&) = delete;
    AllocFailure& operator=(const AllocFailure&) = delete;
    // Allocations refused so far.
    long Refused() const;
};

} // namespace v3dtest
