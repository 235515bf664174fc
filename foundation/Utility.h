// Small tools: an intrusive ring list node, value swaps, sorted insertion without
// near-duplicates, comma lists, integer lists with ranges, plane interpolation, a random
// permutation and a time stamp.
#pragma once

#include "platform/Platform.h"

// A node of a circular doubly linked ring; a lone node is a ring of one. Nodes own nothing.
class V3D_API Node {
public:
    Node() : m_next(this), m_prev(this) {}
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;
    virtual ~Node() {}

    Node* next() const { return m_next; }
    Node* prev() const { return m_prev; }
    // Links the lone node b into this ring right after this node; returns b.
    Node* insert(Node* b);
    // Unlinks this node and makes it lone; returns this.
    Node* remove();
    // Exchanges the successors of this node and b: joins two rings, or cuts one ring in two.
    void splice(Node* b);

protected:
    Node* m_next;
    Node* m_prev;
};

V3D_API void swap_int(int* a, int* b);
V3D_API void swap_float(float* a, float* b);
V3D_API void swap_double(double* a, double* b);

// Inserts value into the sorted array unless an element lies within tol of it (strictly);
// returns 1 when inserted, 0 when not.
V3D_API int AddOneX2Array(CArray<float, float>* values, float value, int descending, float tol);
V3D_API int AddOneX2Array(CArray<int, int>* values, int value, int descending, float tol);

// Splits the list at commas and appends the pieces (blanks kept, empty pieces included);
// returns the array's new size.
V3D_API int StringListToStringArray(CString list, CStringArray& items);
// The same, appending atoi of each piece.
V3D_API int StringListToIntArray(CString list, CArray<int, int>& values);

// Most integers one call of FenXi_String1 appends, whether from one range "a~b" or from the
// whole list: the range (or single value) that goes beyond is cut to the values that still have
// room, reported with code 201, and the rest of the list is not read.
constexpr int FENXI_MAX_RANGE_COUNT = 1000000;
// Appends the integers of a list such as "1,3~5,8" (1, 3, 4, 5, 8). Uses sscanf_next.
V3D_API void FenXi_String1(const char* text, CArray<int, int>* values);

// z of the plane through the three points at (px, py).
V3D_API float PinMianChaZhi(float x[3], float y[3], float z[3], float px, float py);

// A random permutation of 0..n-1 in order[0..n-1]; returns 0 (-1, reported, without memory). Draws from a generator of its
// own, so the library's rand() sequence is left alone.
V3D_API int RandomArray(int n, int* order);

// Local date and time as "YYYY-MM-DD hh:mm:ss".
V3D_API CString GetTimeString();
