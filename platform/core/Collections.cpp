/*
 * Derives an allocation ceiling from the machine's physical memory and defines the run-time class
 * data of the array, list and map classes.
 */
#include "platform/core/Array.h"
#include "platform/core/List.h"
#include "platform/core/Map.h"

#include <unistd.h>

size_t AfxMaxAllocationBytes()
{
    // The lambda runs on the first call only; later calls return the stored value, so a change in
    // installed memory goes unnoticed.
    static const size_t limit = [] {
        long pages = sysconf(_SC_PHYS_PAGES);
        long pageSize = sysconf(_SC_PAGESIZE);
        // sysconf gives -1 for a value it can't determine; the limit is then 2^40 bytes.
        if (pages <= 0 || pageSize <= 0) return (size_t)1 << 40;
        return (size_t)pages * (size_t)pageSize;
    }();
    return limit;
}

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
