// Internal: who reports a shortage of memory met while records are read.
//
// A record's Read is public: a host may call it on a stream of its own, and then the record
// reports the shortage itself ("Out of memery in ACAD_TEXT::Read") and answers 0, keeping no
// half-read content. The document's reading operations call the same Read functions; while one
// of them runs (a DxfReadingScope is open on the thread) the record lets std::bad_alloc go on to
// that operation, which reports it once, under its own name, and answers its own failure.
#pragma once

#include <new>

#include "foundation/OutOfMemory.h"

namespace v3d_internal {

class DxfReadingScope {
public:
    DxfReadingScope();
    ~DxfReadingScope();
    DxfReadingScope(const DxfReadingScope&) = delete;
    DxfReadingScope& operator=(const DxfReadingScope&) = delete;
    // True while a document operation reads on this thread.
    static bool Open();
};

// Empties a record: its Ini, or a new record's values where it has none.
template <class R>
auto DxfEmptyRecord(R& rec, int) -> decltype(rec.Ini(), void())
{
    rec.Ini();
}
template <class R>
void DxfEmptyRecord(R& rec, long)
{
    rec = R();
}

// Runs a record's read; a shortage outside a document operation is reported under `where`,
// the record is emptied and the answer is 0.
template <class R, class F>
int DxfGuardRead(R& rec, const char* where, F&& read)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        if (DxfReadingScope::Open()) throw;
        DxfEmptyRecord(rec, 0);
        ReportOutOfMemory(where);
        return 0;
    }
}

// Runs one of the document's own reading operations (a DxfReadingScope is open meanwhile); a
// shortage is reported under `where` and answered with `failed`, unless an enclosing operation
// reads too: it then goes on to that one.
template <class T, class F>
T DxfGuardReading(const char* where, T failed, F&& read)
{
    const bool outer = !DxfReadingScope::Open();
    try {
        DxfReadingScope scope;
        return read();
    } catch (const std::bad_alloc&) {
        if (!outer) throw;
        ReportOutOfMemory(where);
        return failed;
    }
}

} // namespace v3d_internal
