// Global and local memory blocks. Every block knows its size, so that code handed a block (a
// dialog template, clipboard data) can bound its reading by it. Fixed blocks are named by
// their address; moveable blocks by a handle of their own that GlobalLock turns into the
// address (the data never moves here, but the lock count is kept as on Windows).
#pragma once

#include <cstddef>

#include "platform/core/WinTypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Null (last error ERROR_NOT_ENOUGH_MEMORY) when the memory cannot be had.
V3D_API HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// Resizes (the contents up to the smaller size are kept; with GMEM_ZEROINIT the new bytes are
// zero). A fixed block may get a new address, so its handle changes; a locked block too.
V3D_API HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// Null on success, the handle itself when it names no block (ERROR_INVALID_HANDLE).
V3D_API HGLOBAL GlobalFree(HGLOBAL hMem);
V3D_API LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while the block stays locked; FALSE with last error NO_ERROR when it was the last lock.
V3D_API BOOL GlobalUnlock(HGLOBAL hMem);
// The size asked for at allocation, 0 for a handle that names no block.
V3D_API SIZE_T GlobalSize(HGLOBAL hMem);
// GMEM_ flags of the block with its lock count in the low byte; GMEM_INVALID_HANDLE when none.
V3D_API UINT GlobalFlags(HGLOBAL hMem);
// The handle of the block at an address returned by GlobalLock (or a fixed block's address).
V3D_API HGLOBAL GlobalHandle(LPCVOID pMem);
#define GMEM_INVALID_HANDLE 0x8000

V3D_API HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
V3D_API HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags);
V3D_API HLOCAL LocalFree(HLOCAL hMem);
V3D_API LPVOID LocalLock(HLOCAL hMem);
V3D_API BOOL LocalUnlock(HLOCAL hMem);
V3D_API SIZE_T LocalSize(HLOCAL hMem);
V3D_API UINT LocalFlags(HLOCAL hMem);
V3D_API HLOCAL LocalHandle(LPCVOID pMem);
#define LMEM_INVALID_HANDLE 0x8000

// Number of live global and local blocks (tests check that nothing leaks).
V3D_API size_t PlatformMemoryBlockCount();

namespace v3d_internal {
// The bytes of a live block from p (which may point anywhere inside the block's data, or be a
// block's handle) to the block's end; false when p lies in no block.
bool MemoryExtent(const void* p, size_t* pRemaining);
} // namespace v3d_internal
