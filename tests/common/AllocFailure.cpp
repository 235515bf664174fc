/*
 * Replaces the global allocation functions with ones over malloc and free that can refuse requests
 * on demand. The forms of new here go through Allocate, which asks Refuse first; the throwing ones
 * turn its null into std::bad_alloc. An AllocFailure only sets and disarms the thread's counters.
 */
#include "tests/common/AllocFailure.h"

#include <cstdlib>
#include <new>

#include "dxf/model/RecordPool.h"

namespace {

thread_local bool t_armed = false;
thread_local long t_allowed = 0;
thread_local long t_toRefuse = 0;
thread_local long t_refused = 0;

bool Refuse()
{
    if (!t_armed) return false;
    // With 2 allowed and 1 to refuse, two calls succeed, the third gets null and later ones
    // succeed.
    if (t_allowed > 0) {
        --t_allowed;
        return false;
    }
    if (t_toRefuse == 0) return false;
    --t_toRefuse;
    ++t_refused;
    return true;
}

void* Allocate(std::size_t n)
{
    if (Refuse()) return nullptr;
    // malloc(0) may answer null, which callers would take for a failure, so zero bytes become one.
    return std::malloc(n ? n : 1);
}

} // namespace

// The counters belong to the thread, not the object: a second AllocFailure alive here would
// restart them, and its end would disarm both.
v3dtest::AllocFailure::AllocFailure(long allowed, long refused)
{
    t_allowed = allowed;
    t_toRefuse = refused;
    t_refused = 0;
    t_armed = true;
    // Records of drawings come from pieces the pool already holds: have each one granted here
    // too, so that a refusal reaches the records as it would without the pool.
    v3d_internal::DxfRecordPoolAsksGlobal(true);
}

v3dtest::AllocFailure::~AllocFailure()
{
    v3d_internal::DxfRecordPoolAsksGlobal(false);
    t_armed = false;
}

long v3dtest::AllocFailure::Refused() const
{
    return t_refused;
}

void* operator new(std::size_t n)
{
    void* p = Allocate(n);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t n)
{
    void* p = Allocate(n);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return Allocate(n);
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return Allocate(n);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// Runs when a constructor throws after a nothrow new.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
