// Search structures behind the polygon tools and the mesher. They answer exactly what the plain
// scans over every vertex or side answer, only faster; not part of the folder's public headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <unordered_map>
#include <vector>

#include "geometry/GeoKernel.h"

// Margin added around boxes before a search: wider than the kernel tolerance, so a point that
// a predicate could accept is never left out of the candidates.
constexpr double GEO_INDEX_MARGIN = 4 * GEO_TOLERANCE;

// v rounded toward zero as an int in [lo, hi]: lo or hi when v lies beyond them, lo when it is
// not a number. Grid sizes and cells come from coordinates, which may be anything.
int geo_checked_int(double v, int lo, int hi);

// Vote of the side (a, b) for the point-in-polygon test of p along the leftward ray:
// -1 the side holds p (p is inside), 1 the ray crosses it (or meets its upper end), 0 otherwise.
int geo_side_vote(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& p,
                  const CGeoEdge2D& ray);
// The leftward ray from p used by the point-in-polygon test.
CGeoEdge2D geo_left_ray(const CGeoVertex& p);
// Point in the closed ring v[0..n-1], boundary included; 0 for fewer than three vertices.
int geo_point_in_ring(int n, const CGeoVertex* const* v, const CGeoVertex& p);
// The same for three vertices given as values.
int geo_point_in_triangle(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& c,
                          const CGeoVertex& p);
// Signed area of a closed ring, summed as the polygon's Area does.
double geo_ring_area(int n, const CGeoVertex* const* v);

// Numbers (slots) by 64-bit key: for each key, a chain of the slots filed under it, in slot
// order. Used for mesh edges by the pair of vertices they join and for points by grid cell.
class GeoChainTable {
public:
    void Clear(size_t expected)
    {
        size_t cap = 64;
        while (cap < 2 * expected) cap *= 2;
        m_table.assign(cap, Entry{kEmpty, -1, -1});
        m_used = 0;
        m_next.clear();
    }
    int First(uint64_t key) const
    {
        const Entry* e = Find(key);
        return e ? e->head : -1;
    }
    int Next(int slot) const { return m_next[slot]; }
    // Adds slot to the chain of key, in slot order.
    void Insert(uint64_t key, int slot)
    {
        if (static_cast<size_t>(slot) >= m_next.size()) m_next.resize(slot + 1, -1);
        Entry& e = Place(key);
        if (e.head < 0 || e.tail < slot) { // the usual case: after every slot held
            m_next[slot] = -1;
            if (e.head < 0)
                e.head = slot;
            else
                m_next[e.tail] = slot;
            e.tail = slot;
            return;
        }
        int* link = &e.head;
        while (*link >= 0 && *link < slot) link = &m_next[*link];
        m_next[slot] = *link;
        *link = slot;
    }
    void Remove(uint64_t key, int slot)
    {
        Entry* e = const_cast<Entry*>(Find(key));
        if (!e) return;
        int prev = -1;
        for (int* link = &e->head; *link >= 0; link = &m_next[*link]) {
            if (*link != slot) {
                prev = *link;
                continue;
            }
            *link = m_next[slot];
            if (e->tail == slot) e->tail = prev;
            return;
        }
    }
    // Makes room for n keys in all without growing.
    void Reserve(size_t n)
    {
        while (2 * n > m_table.size()) Grow();
    }
    // Empties the chain of key.
    void Drop(uint64_t key)
    {
        if (Entry* e = const_cast<Entry*>(Find(key))) e->head = e->tail = -1;
    }

private:
    static constexpr uint64_t kEmpty = ~0ull;
    struct Entry {
        uint64_t key;
        int32_t head, tail;
    };
    size_t Hash(uint64_t key) const
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (m_table.size() - 1);
    }
    const Entry* Find(uint64_t key) const
    {
        for (size_t h = Hash(key);; h = (h + 1) & (m_table.size() - 1)) {
            if (m_table[h].key == key) return &m_table[h];
            if (m_table[h].key == kEmpty) return nullptr;
        }
    }
    Entry& Place(uint64_t key)
    {
        if (2 * (m_used + 1) > m_table.size()) Grow();
        size_t h = Hash(key);
        for (; m_table[h].key != key; h = (h + 1) & (m_table.size() - 1))
            if (m_table[h].key == kEmpty) {
                m_table[h] = Entry{key, -1, -1};
                ++m_used;
                break;
            }
        return m_table[h];
    }
    void Grow()
    {
        std::vector<Entry> old;
        old.swap(m_table);
        m_table.assign(old.size() * 2, Entry{kEmpty, -1, -1});
        for (const Entry& e : old) {
            if (e.key == kEmpty) continue;
            size_t h = Hash(e.key);
            while (m_table[h].key != kEmpty) h = (h + 1) & (m_table.size() - 1);
            m_table[h] = e;
        }
    }
    std::vector<Entry> m_table = std::vector<Entry>(64, Entry{kEmpty, -1, -1});
    size_t m_used = 0;
    std::vector<int32_t> m_next;
};

// Points kept so far, for the "already present within the tolerance" test of AddVertex.
class GeoPointSet {
public:
    explicit GeoPointSet(double cell);
    // 1 when a point equal to p (operator==) is present; otherwise adds p and answers 0.
    int FindOrAdd(const CGeoVertex& p) { return FindOrAddAt(p) >= 0 ? 1 : 0; }
    // The number (in the order added) of the first point found equal to p; otherwise adds p
    // and answers -1.
    int FindOrAddAt(const CGeoVertex& p);
    // Makes room for n points in all.
    void Reserve(size_t n)
    {
        m_points.reserve(n);
        m_cells.Reserve(n);
    }

private:
    uint64_t Key(int64_t i, int64_t j) const;
    int64_t Cell(double v) const;
    double m_cell;
    std::vector<CGeoVertex> m_points;
    GeoChainTable m_cells; // point numbers by cell
};

// A closed ring prepared for many point-in tests; the answers equal geo_point_in_ring's.
class GeoRingIndex {
public:
    GeoRingIndex() = default;
    void Build(const std::vector<CGeoVertex>& ring);
    int Size() const { return static_cast<int>(m_ring.size()); }
    const std::vector<CGeoVertex>& Ring() const { return m_ring; }
    int IsPointIn(const CGeoVertex& p) const;
    // Sides (i, i + 1) whose box, grown by the search margin, holds (x, y).
    void SidesNear(double x, double y, std::vector<int>& out) const;

private:
    std::vector<CGeoVertex> m_ring;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
    // Sides by horizontal slab (non-horizontal sides only), for the crossing count: those of
    // slab s are m_slabSides[m_slabStart[s] .. m_slabStart[s + 1]).
    int m_slabs = 0;
    double m_slabH = 1;
    std::vector<int32_t> m_slabStart, m_slabSides;
    // Every side by grid cell, for the "side holds the point" test, stored the same way.
    int m_gx = 0, m_gy = 0;
    double m_cw = 1, m_ch = 1;
    std::vector<int32_t> m_gridStart, m_gridSides;
};
