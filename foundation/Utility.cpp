/*
 * Independent helpers for rings, sorted arrays, number lists, planes, permutations and time. The
 * list functions add to the caller's array without clearing it. StringListToIntArray converts the
 * pieces that StringListToStringArray cuts, while FenXi_String1 takes its items from sscanf_next
 * and so resets the scan position shared by the library. FenXi_String1 and RandomArray work in
 * vectors of their own and turn a failed allocation into a report.
 */
#include "foundation/Utility.h"

#include "platform/core/RuntimeCompat.h"
#include "platform/core/LineReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "foundation/Reporter.h"
#include "foundation/Scanner.h"
#include "foundation/TextFile.h"
#include "foundation/OutOfMemory.h"

// The links b had before are overwritten, so b must be lone; otherwise its former neighbours would
// still point to it. In a ring of one, after is this node itself, and both its links end at b.
Node* Node::insert(Node* b)
{
    Node* after = m_next;
    b->m_next = after;
    b->m_prev = this;
    m_next = b;
    after->m_prev = b;
    return b;
}

Node* Node::remove()
{
    // The neighbours are joined while this node's links still lead to them. For a lone node these
    // lines change nothing.
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    m_next = m_prev = this;
    return this;
}

// In the ring A B C D, A.splice(C) makes A's successor D and C's successor B, leaving the rings A
// D and B C. The same call again joins them. Both old successors are saved first because the
// assignments overwrite the links that lead to them.
void Node::splice(Node* b)
{
    Node* a = this;
    Node* an = a->m_next;
    Node* bn = b->m_next;
    a->m_next = bn;
    b->m_next = an;
    bn->m_prev = a;
    an->m_prev = b;
}

void swap_int(int* a, int* b)
{
    std::swap(*a, *b);
}

void swap_float(float* a, float* b)
{
    std::swap(*a, *b);
}

void swap_double(double* a, double* b)
{
    std::swap(*a, *b);
}

namespace {

template <class T, class ARG>
int add_sorted(CArray<T, ARG>* values, T value, int descending, float tol)
{
    const int n = static_cast<int>(values->GetSize());
    for (int i = 0; i < n; ++i) {
        // The whole array is checked before anything is inserted. The comparison is strict, so a
        // tol of 0 rejects nothing, not even an equal value.
        if (std::fabs(static_cast<float>((*values)[i]) - static_cast<float>(value)) < tol) return 0;
    }
    for (int i = 0; i < n; ++i) {
        const T v = (*values)[i];
        // Stops at the first element that belongs after value: 3 goes before the 4 in an ascending
        // 1, 2, 4. This relies on the array already being sorted in the requested direction.
        if (descending ? (v < value) : (v > value)) {
            values->InsertAt(i, value);
            return 1;
        }
    }
    values->Add(value);
    return 1;
}

} // namespace

int AddOneX2Array(CArray<float, float>* values, float value, int descending, float tol)
{
    return add_sorted(values, value, descending, tol);
}

int AddOneX2Array(CArray<int, int>* values, int value, int descending, float tol)
{
    return add_sorted(values, value, descending, tol);
}

int StringListToStringArray(CString list, CStringArray& items)
{
    const char* s = static_cast<const char*>(list);
    const int n = static_cast<int>(std::strlen(s));
    CString piece;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const bool comma = s[i] == ',';
        // A piece ends at a comma or at the last character. "a,,b" gives "a", "" and "b", but "a,"
        // gives only "a", and an empty list gives nothing.
        if (!comma && i != n - 1) continue;
        const int end = comma ? i : i + 1;
        piece = CString(s + start, end - start);
        items.Add(piece);
        start = i + 1;
    }
    return static_cast<int>(items.GetSize());
}

int StringListToIntArray(CString list, CArray<int, int>& values)
{
    CStringArray items;
    StringListToStringArray(list, items);
    for (int i = 0; i < static_cast<int>(items.GetSize()); ++i)
        values.Add(std::atoi(static_cast<const char*>(items[i])));
    // The size includes values that were in the array before the call.
    return static_cast<int>(values.GetSize());
}

void FenXi_String1(const char* text, CArray<int, int>* values)
try {
    char item[SCANNER_FIELD_SIZE];
    // Room for TEXT_UNIT_MAX characters and the terminator.
    char unit[101];
    // The values are gathered first (the vector grows geometrically) and appended in one step:
    // growing the array range by range copies it over and over on a long list.
    std::vector<int> got;
    // Without this the scan would go on from wherever the last user of sscanf_next stopped.
    sscanf_next_begin();
    while (sscanf_next(text, "%s", item)) {
        bool range = false;
        // Turning '~' into a blank lets the unit reader split "3~5" into 3 and 5. The scanner has
        // already split at blanks, so a range must be written without them.
        for (char* p = item; *p; ++p) {
            if (*p == '~') {
                *p = ' ';
                range = true;
            }
        }
        int pos = 0;
        read_one_unit_from_string(unit, item, &pos);
        // 64 bits, because the count hi - lo + 1 of a range between two int values can exceed an
        // int.
        int64_t lo = std::atoi(unit), hi = lo;
        if (range) {
            read_one_unit_from_string(unit, item, &pos);
            hi = std::atoi(unit);
            // A range may be given backwards: "5~3" appends 3, 4, 5.
            if (lo > hi) std::swap(lo, hi);
        }
        // One range, and the whole list, give at most FENXI_MAX_RANGE_COUNT values; the item
        // that goes beyond is cut and reported, and the rest of the list is left unread.
        const int64_t room = FENXI_MAX_RANGE_COUNT - static_cast<int64_t>(got.size());
        const bool cut = hi - lo + 1 > room;
        if (cut) {
            tell_error1(201, "整数范围 %lld~%lld 太大, 只取前 %d 个数", static_cast<long long>(lo),
                        static_cast<long long>(hi), static_cast<int>(room));
            // With no room left hi becomes lo - 1, and the loop below appends nothing.
            hi = lo + room - 1;
        }
        for (int64_t v = lo; v <= hi; ++v) got.push_back(static_cast<int>(v));
        if (cut) break;
    }
    const INT_PTR start = values->GetSize();
    values->SetSize(start + static_cast<INT_PTR>(got.size()));
    for (size_t i = 0; i < got.size(); ++i) values->SetAt(start + static_cast<INT_PTR>(i), got[i]);
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("FenXi_String1");
}

// Takes the normal of the plane as the cross product of two edges and turns it into slopes along x
// and y. For (0,0,0), (1,0,2) and (0,1,3) the normal is (-2,-3,1), the slopes are 2 and 3, and z
// at (1,1) is 5.
float PinMianChaZhi(float x[3], float y[3], float z[3], float px, float py)
{
    const float ax = x[1] - x[0], ay = y[1] - y[0], az = z[1] - z[0];
    const float bx = x[2] - x[0], by = y[2] - y[0], bz = z[2] - z[0];
    const float nx = ay * bz - az * by;
    const float ny = az * bx - ax * bz;
    float nz = ax * by - ay * bx;
    if (std::fabs(nz) < 1e-5f) nz = 1e-5f;
    const float a = -nx / nz;
    const float b = -ny / nz;
    return z[0] + a * (px - x[0]) + b * (py - y[0]);
}

// Gives each index a random key and sorts by key; the order of the indices is the permutation. For
// n of 0 or less, order is not touched.
int RandomArray(int n, int* order)
try {
    if (n <= 0) return 0;
    // Seeded once, at the first call that gets here; later calls continue the same sequence.
    static std::mt19937 generator(static_cast<unsigned>(v3d_now_ms()));
    std::vector<std::pair<int64_t, int>> pairs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pairs[i] = {static_cast<int64_t>(generator()) * (static_cast<int64_t>(n) + 1), i};
    // The stable sort keeps indices with equal keys in ascending order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < n; ++i) order[i] = pairs[i].second;
    return 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("RandomArray");
    return -1;
}

CString GetTimeString()
{
    __timeb64 now;
    _ftime64(&now);
    const time_t seconds = static_cast<time_t>(now.time);
    struct tm t;
    localtime_r(&seconds, &t);
    CString s;
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: 125 and 0 print as 2025-01.
    s.Format("%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
             t.tm_min, t.tm_sec);
    return s;
}
