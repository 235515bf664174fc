// Global and local memory blocks over a registry of sized blocks.
#include "platform/core/Memory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/RuntimeCompat.h"

namespace v3d_internal {
namespace {

// The data is released explicitly by Free or ReAlloc, while the token belongs to the entry and
// goes with it. The size is what the caller asked for, so it may be 0.
struct Block {
    BYTE* data = nullptr;
    size_t size = 0;
    UINT flags = 0;
    unsigned locks = 0;
    std::unique_ptr<char> token; // identity of a moveable block's handle
};

struct Registry {
    std::map<uintptr_t, Block> byData;    // data address -> block
    std::map<uintptr_t, uintptr_t> moves; // moveable handle -> data address
};

// Created on first use and never destroyed, so blocks can still be freed while static objects are
// torn down.
Registry& Reg()
{
    static Registry* r = new Registry;
    return *r;
}

// The handle is tried first as a moveable token and translated to its data address, then looked up
// in byData, so both kinds end at the same entry. The returned pointer is valid until that entry
// is erased.
Block* FindByHandle(HGLOBAL h, uintptr_t* pData = nullptr)
{
    if (!h) return nullptr;
    Registry& r = Reg();
    uintptr_t key = (uintptr_t)h;
    auto m = r.moves.find(key);
    if (m != r.moves.end()) key = m->second;
    auto it = r.byData.find(key);
    if (it == r.byData.end()) return nullptr;
    // a fixed block is named by its address only
    if (m == r.moves.end() && it->second.token) return nullptr;
    if (pData) *pData = key;
    return &it->second;
}

HGLOBAL HandleOf(uintptr_t data, const Block& b)
{
    return b.token ? (HGLOBAL)b.token.get() : (HGLOBAL)data;
}

// Blocks of zero bytes still get a distinct address.
BYTE* Allocate(size_t n, bool zero)
{
    // malloc(0) may return null, which Alloc would report as out of memory, so at least one byte
    // is requested.
    void* p = zero ? std::calloc(n ? n : 1, 1) : std::malloc(n ? n : 1);
    return static_cast<BYTE*>(p);
}

HGLOBAL Alloc(UINT flags, SIZE_T bytes)
{
    if (bytes > ((SIZE_T)1 << 40)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    BYTE* p = Allocate((size_t)bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Registry& r = Reg();
    Block& b = r.byData[(uintptr_t)p];
    b.data = p;
    b.size = (size_t)bytes;
    b.flags = flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_SHARE);
    if (flags & GMEM_MOVEABLE) {
        // The address of this one-byte heap object is the handle. While it lives no other
        // allocation can have that address, so a token never collides with the data address of a
        // live block.
        b.token.reset(new char(0));
        r.moves[(uintptr_t)b.token.get()] = (uintptr_t)p;
    }
    return HandleOf((uintptr_t)p, b);
}

HGLOBAL Free(HGLOBAL h)
{
    uintptr_t data = 0;
    Block* b = FindByHandle(h, &data);
    if (!b) {
        if (!h) return nullptr;
        SetLastError(ERROR_INVALID_HANDLE);
        return h;
    }
    Registry& r = Reg();
    // The token's mapping must go first: erasing the byData entry destroys the token and leaves b
    // dangling.
    if (b->token) r.moves.erase((uintptr_t)b->token.get());
    std::free(b->data);
    r.byData.erase(data);
    return nullptr;
}

HGLOBAL ReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags)
{
    uintptr_t data = 0;
    Block* b = FindByHandle(h, &data);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_MOVEABLE) b->flags |= GMEM_MOVEABLE;
        return h;
    }
    if (bytes > ((SIZE_T)1 << 40)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The new memory is obtained before the old is touched, so on failure the block and its handle
    // stay as they were.
    BYTE* p = Allocate((size_t)bytes, false);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    size_t keep = b->size < (size_t)bytes ? b->size : (size_t)bytes;
    std::memcpy(p, b->data, keep);
    if ((flags & GMEM_ZEROINIT) && (size_t)bytes > keep) std::memset(p + keep, 0, bytes - keep);
    std::free(b->data);
    Registry& r = Reg();
    // Entries are keyed by data address, so this one has to be entered anew. Moving it out first
    // keeps token, flags and lock count across the erase; a moveable block thus keeps its handle.
    Block moved = std::move(*b);
    r.byData.erase(data);
    moved.data = p;
    moved.size = (size_t)bytes;
    Block& nb = r.byData[(uintptr_t)p];
    nb = std::move(moved);
    if (nb.token) r.moves[(uintptr_t)nb.token.get()] = (uintptr_t)p;
    return HandleOf((uintptr_t)p, nb);
}

} // namespace

bool MemoryExtent(const void* p, size_t* pRemaining)
{
    if (!p) return false;
    Registry& r = Reg();
    uintptr_t a = (uintptr_t)p;
    auto m = r.moves.find(a);
    if (m != r.moves.end()) a = m->second;
    // upper_bound finds the first block starting after a, so the one before it is the only
    // candidate. With 16 bytes at address 1000, address 1010 gives offset 10 and 6 bytes
    // remaining, while 1016 lies outside.
    auto it = r.byData.upper_bound(a);
    if (it == r.byData.begin()) return false;
    --it;
    const Block& b = it->second;
    size_t off = (size_t)(a - it->first);
    // A block of zero bytes still matches at its own start, with 0 bytes remaining.
    if (off >= (b.size ? b.size : 1)) return false;
    if (pRemaining) *pRemaining = b.size - off;
    return true;
}

} // namespace v3d_internal

using namespace v3d_internal;

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return Alloc(uFlags, dwBytes);
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    return ReAlloc(hMem, dwBytes, uFlags);
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    return Free(hMem);
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    uintptr_t data = 0;
    Block* b = FindByHandle(hMem, &data);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The count stops at 0xFF, the most that GMEM_LOCKCOUNT can show; further locks still return
    // the address.
    if (b->token && b->locks < 0xFF) ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    Block* b = FindByHandle(hMem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!b->token) return TRUE; // fixed blocks are never locked
    if (b->locks == 0) {
        SetLastError(158); // ERROR_NOT_LOCKED
        return FALSE;
    }
    --b->locks;
    // Releasing the last lock returns FALSE just as an error does, so the last error is cleared to
    // tell the two apart.
    if (b->locks == 0) {
        SetLastError(0);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    Block* b = FindByHandle(hMem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return (SIZE_T)b->size;
}

UINT GlobalFlags(HGLOBAL hMem)
{
    Block* b = FindByHandle(hMem);
    if (!b) return GMEM_INVALID_HANDLE;
    // A discardable block locked twice gives 0x0102.
    return (b->flags & GMEM_DISCARDABLE) | (b->locks & GMEM_LOCKCOUNT);
}

HGLOBAL GlobalHandle(LPCVOID pMem)
{
    if (!pMem) return nullptr;
    // Only the exact start of a block matches here, unlike in MemoryExtent.
    auto it = Reg().byData.find((uintptr_t)pMem);
    if (it == Reg().byData.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return HandleOf(it->first, it->second);
}

// The Local functions share the registry with the Global ones, so either family accepts the
// other's handles.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    return Alloc(uFlags, uBytes);
}
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags)
{
    return ReAlloc(hMem, uBytes, uFlags);
}
HLOCAL LocalFree(HLOCAL hMem)
{
    return Free(hMem);
}
LPVOID LocalLock(HLOCAL hMem)
{
    return GlobalLock(hMem);
}
BOOL LocalUnlock(HLOCAL hMem)
{
    return GlobalUnlock(hMem);
}
SIZE_T LocalSize(HLOCAL hMem)
{
    return GlobalSize(hMem);
}
UINT LocalFlags(HLOCAL hMem)
{
    return GlobalFlags(hMem);
}
HLOCAL LocalHandle(LPCVOID pMem)
{
    return GlobalHandle(pMem);
}

size_t PlatformMemoryBlockCount()
{
    return Reg().byData.size();
}
