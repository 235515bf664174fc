#include "dxf/model/RecordPool.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool kPooled = false;
#else
const bool kPooled = true;
#endif

const size_t kGrain = 16;
const size_t kLargest = 2048;
const size_t kClasses = kLargest / kGrain;
// A class's blocks start small and double up to the largest size, so that a small drawing
// takes little memory and a large one few blocks. Blocks of the huge-page size and above are
// aligned to it and offered to the kernel for huge pages: the first touch of a large drawing's
// records then costs one fault per 2 MB instead of one per 4 KB.
const size_t kFirstBlockBytes = 256 * 1024;
const size_t kLargestBlockBytes = 8 * 1024 * 1024;
const size_t kHugePageBytes = 2 * 1024 * 1024;

struct Piece {
    Piece* next;
};

// A lock held for a few instructions: taken without a call, and given up to other threads
// while another holds it.
class PieceLock {
public:
    void lock()
    {
        while (m_busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { m_busy.clear(std::memory_order_release); }

private:
    std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
};

// One size class: the free pieces and the unused end of the current block.
struct SizeClass {
    PieceLock lock;
    Piece* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    size_t blockBytes = kFirstBlockBytes; // of the next block
};

char* NewBlock(size_t bytes)
{
    if (bytes < kHugePageBytes) return static_cast<char*>(malloc(bytes));
    void* p = aligned_alloc(kHugePageBytes, bytes);
#ifdef MADV_HUGEPAGE
    if (p != nullptr) madvise(p, bytes, MADV_HUGEPAGE); // a hint: refused, nothing changes
#endif
    return static_cast<char*>(p);
}

SizeClass g_classes[kClasses];

// Set while a program asks that pooled pieces be granted by the global allocation functions
// too (DxfRecordPoolAsksGlobal).
std::atomic<int> g_asksGlobal{0};

// True when the global allocation functions grant an allocation now.
bool GlobalGrants() noexcept
{
    void* probe = ::operator new(1, std::nothrow);
    if (probe == nullptr) return false;
    ::operator delete(probe);
    return true;
}

// The pieces of a block are never given back: they serve the records that
// follow. The sized delete of a record tells the class its piece belongs to.
size_t ClassOf(size_t n)
{
    return (n + kGrain - 1) / kGrain - 1;
}

} // namespace

namespace v3d_internal {

void* DxfRecordAlloc(size_t n) noexcept
{
    if (n == 0) n = 1;
    if (!kPooled || n > kLargest) return ::operator new(n, std::nothrow);
    if (g_asksGlobal.load(std::memory_order_relaxed) != 0 && !GlobalGrants()) return nullptr;
    SizeClass& c = g_classes[ClassOf(n)];
    const size_t size = (ClassOf(n) + 1) * kGrain;
    std::lock_guard<PieceLock> hold(c.lock);
    if (c.free != nullptr) {
        Piece* p = c.free;
        c.free = p->next;
        return p;
    }
    if (c.next == nullptr || c.next + size > c.end) {
        char* block = NewBlock(c.blockBytes);
        if (block == nullptr) return nullptr;
        c.next = block;
        c.end = block + c.blockBytes;
        if (c.blockBytes < kLargestBlockBytes) c.blockBytes *= 2;
    }
    void* p = c.next;
    c.next += size;
    return p;
}

void DxfRecordPoolAsksGlobal(bool on) noexcept
{
    g_asksGlobal.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
}

void DxfRecordFree(void* p, size_t n) noexcept
{
    if (p == nullptr) return;
    if (n == 0) n = 1;
    if (!kPooled || n > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = g_classes[ClassOf(n)];
    std::lock_guard<PieceLock> hold(c.lock);
    Piece* piece = static_cast<Piece*>(p);
    piece->next = c.free;
    c.free = piece;
}

} // namespace v3d_internal
