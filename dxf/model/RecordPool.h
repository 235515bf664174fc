// Storage for the records of drawings: the entities and the polyline vertices, hundreds of
// thousands of small objects of a few sizes. Each size class (a multiple of 16 bytes up to 2 KB)
// carves its pieces out of large blocks and keeps the pieces of deleted records for the next
// records of its size; records are still made and deleted one by one. Larger requests, and every
// request in a sanitizer build (so that its checks see each record), go to the global allocation
// functions, as the blocks do: a program that refuses allocations refuses records too.
#pragma once

#include <cstddef>
#include <new>

namespace v3d_internal {

// A piece of at least n bytes; nullptr when memory is short.
void* DxfRecordAlloc(size_t n) noexcept;
// Gives back a piece DxfRecordAlloc gave for n bytes.
void DxfRecordFree(void* p, size_t n) noexcept;
// While on (calls nest: each true is undone by one false), a pooled piece is given only when
// the global allocation functions also grant a one-byte allocation at that moment, so that a
// program that refuses allocations on demand (the tests) refuses records too, although the
// pool holds free pieces. Off, the pool asks nobody: one relaxed load per record.
void DxfRecordPoolAsksGlobal(bool on) noexcept;

} // namespace v3d_internal

// Class-level allocation functions of a record class that lives in the pool: the throwing and
// the nothrow forms and the sized delete, declared in the class and defined out of line (so that
// a host's new of the record reaches them through the class) with V3D_DXF_RECORD_STORAGE_OF.
#define V3D_DXF_RECORD_STORAGE                                                                     \
    static void* operator new(size_t n);                                                           \
    static void* operator new(size_t n, const std::nothrow_t&) noexcept;                           \
    static void operator delete(void* p, size_t n) noexcept;

#define V3D_DXF_RECORD_STORAGE_OF(Class)                                                           \
    void* Class::operator new(size_t n)                                                            \
    {                                                                                              \
        void* p = v3d_internal::DxfRecordAlloc(n);                                                 \
        if (p == nullptr) throw std::bad_alloc();                                                  \
        return p;                                                                                  \
    }                                                                                              \
    void* Class::operator new(size_t n, const std::nothrow_t&) noexcept                            \
    {                                                                                              \
        return v3d_internal::DxfRecordAlloc(n);                                                    \
    }                                                                                              \
    void Class::operator delete(void* p, size_t n) noexcept                                        \
    {                                                                                              \
        v3d_internal::DxfRecordFree(p, n);                                                         \
    }
