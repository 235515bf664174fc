// The binary drawing files: the byte stream both directions share, the field tables of the
// records, and the save/load context that moves each record's fields, in one order, to or from
// the stream.
//
// Every field is little-endian and follows the one before it without a gap. A saving stream
// buffers the bytes and writes them to its file; a loading stream walks the whole file held
// in memory, so that every count and length is checked against the bytes left before anything
// is made for it. The first fault of a loading stream stops it: every later read gives zeros,
// and the routines leave their loops at the next check of Ok().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dxf/model/Document.h"

namespace v3d_internal {

class DxbStream {
public:
    // A stream that saves into fp (not closed here).
    explicit DxbStream(FILE* fp);
    // A stream that loads from size bytes at data (not copied; they must outlive the stream).
    DxbStream(const uint8_t* data, size_t size);
    DxbStream(const DxbStream&) = delete;
    DxbStream& operator=(const DxbStream&) = delete;

    bool Loading() const { return m_in != nullptr; }
    // false once a loading stream met a fault (or a saving stream could not write).
    bool Ok() const { return m_fault.empty(); }
    const std::string& Fault() const { return m_fault; }
    // Records the first fault; later ones are not kept.
    void Fail(const char* what);
    // A fault for want of memory.
    void FailNoMemory();
    bool OutOfMemory() const { return m_noMemory; }
    // Bytes a loading stream has not read yet.
    size_t Left() const { return m_size - m_pos; }

    void Int(int32_t& v);
    void UInt(uint32_t& v);
    void Float(float& v);
    void Byte(unsigned char& v);
    void U16(uint16_t& v);
    // A length and that many bytes; loading, the bytes that do not fit the field of cap bytes
    // (terminator included) are passed over, and a double-byte character is never split.
    void Str(char* field, size_t cap);
    template <size_t N>
    void Str(char (&field)[N])
    {
        Str(field, N);
    }
    // The count of a list whose elements take at least minBytes each. Saving writes n. Loading
    // reads it; a negative count becomes 0, one above most becomes most, and a count whose
    // elements cannot fit in the bytes left is a fault (n becomes 0 and the answer false).
    bool Count(int32_t& n, size_t minBytes, int32_t most = INT32_MAX);

    // Saving: writes what is buffered; false (and a fault) when the file refused it.
    bool Flush();

private:
    void Move(void* p, size_t n); // n bytes of a field, little-endian
    const uint8_t* Take(size_t n);

    FILE* m_out = nullptr;
    std::vector<uint8_t> m_buf; // saving: bytes not yet written
    const uint8_t* m_in = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    std::string m_fault;
    bool m_noMemory = false;
};

// The kinds of field a record moves: a 32-bit integer, a float, a byte, a counted string, a
// point (three floats) and a name the file holds as its index in one of the document's tables.
enum class DxbKind : unsigned char { Int, Float, Byte, Str, Point, Index };

// One field of a record's table: its kind and the member (three members for a point). A record
// whose fields come in one order lists them once in a table that both directions walk; counted
// lists and fields that depend on the version or on other fields are moved by hand beside it.
template <class R>
struct DxbField {
    DxbKind kind;
    int R::*i;
    float R::*f[3];
    unsigned char R::*b;
    char* (*text)(R&); // Str, Index: the char array member
    size_t size;       // its size, terminator included
    int table;         // Index: the table looked up

    static constexpr DxbField Int(int R::*m)
    {
        return {DxbKind::Int, m, {}, nullptr, nullptr, 0, 0};
    }
    static constexpr DxbField Float(float R::*m)
    {
        return {DxbKind::Float, nullptr, {m, nullptr, nullptr}, nullptr, nullptr, 0, 0};
    }
    static constexpr DxbField Byte(unsigned char R::*m)
    {
        return {DxbKind::Byte, nullptr, {}, m, nullptr, 0, 0};
    }
    static constexpr DxbField Point(float R::*x, float R::*y, float R::*z)
    {
        return {DxbKind::Point, nullptr, {x, y, z}, nullptr, nullptr, 0, 0};
    }
    template <auto M>
    static constexpr DxbField Str()
    {
        return {DxbKind::Str, nullptr, {}, nullptr, &TextOf<M>, sizeof(std::declval<R&>().*M), 0};
    }
    template <auto M>
    static constexpr DxbField Index(int table)
    {
        return {DxbKind::Index, nullptr, {}, nullptr, &TextOf<M>, sizeof(std::declval<R&>().*M),
                table};
    }

private:
    template <auto M>
    static char* TextOf(R& r)
    {
        return r.*M;
    }
};

// The bytes the fields of a table take at the least (empty strings).
template <class R, size_t N>
constexpr size_t DxbMinBytes(const DxbField<R> (&fields)[N])
{
    size_t n = 0;
    for (const DxbField<R>& f : fields) {
        switch (f.kind) {
        case DxbKind::Byte: n += 1; break;
        case DxbKind::Index: n += 2; break;
        case DxbKind::Point: n += 12; break;
        default: n += 4; break; // an integer, a float, a string's length
        }
    }
    return n;
}

// The save/load context: the document and the format version, with the routines that move a
// record's fields through the stream in either direction (its field table, and by hand what
// the table cannot state: counted lists, version-dependent fields). Loading, a routine
// fills a record made with its defaults; the name fields of entities are taken from the
// document's tables by index, so the tables must be loaded first. Each routine answers
// s.Ok().
class DxbContext {
public:
    DxbContext(DXF* doc, float version) : m_pDXF(doc), m_Version(version) {}

    DXF* m_pDXF;
    float m_Version;

    // The line type's record (the layer, style and dimension style records are their field
    // tables alone).
    int LType(DxbStream& s, ACAD_LTYPE& r);
    // A block header with its entity list.
    int Block(DxbStream& s, ACAD_BLOCK& b);
    // An entity count and that many entity records: saving from list, loading appended to it.
    int EntityList(DxbStream& s, CPtrList& list);
    // One entity record: the type tag, the common part and the body. Loading, the new entity
    // (null for a tag outside the entity classes) is answered in made.
    int Entity(DxbStream& s, ACAD_ENTITY* e, ACAD_ENTITY*& made);
    int Common(DxbStream& s, ACAD_ENTITY& e);
    // A name field that the file holds as its index in one of the document's tables.
    void Index(DxbStream& s, char* name, size_t cap, int table);
    // The fields of a table, in table order.
    template <class R, size_t N>
    int Fields(DxbStream& s, R& r, const DxbField<R> (&fields)[N]);

    // An entity's body after its common part: its field table, or for the classes with lists
    // the routines below.
    int Body(DxbStream& s, ACAD_ENTITY& e);
    int Polyline(DxbStream& s, ACAD_POLYLINE& e);
    int Dimension(DxbStream& s, ACAD_DIMENSION& e);
    int Hatch(DxbStream& s, ACAD_HATCH& e);
    int Boundary(DxbStream& s, ACAD_HATCH::HATCH_BOUNDARY_DATA& b);
    int PolyPath(DxbStream& s, ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_POLYLINE_DATA& p);
    // One edge record: saving the edge e, loading a new edge appended to the boundary.
    int Edge(DxbStream& s, ACAD_HATCH::HATCH_BOUNDARY_DATA& b,
             ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_EDGE_DATA* e);
    int PatternLine(DxbStream& s, ACAD_HATCH::HATCH_PATTERN_DATA& p);

private:
    // The last record found by name in each table, tried first by the next look-up.
    int m_lastIndex[3] = {0, 0, 0};
};

template <class R, size_t N>
int DxbContext::Fields(DxbStream& s, R& r, const DxbField<R> (&fields)[N])
{
    for (const DxbField<R>& f : fields) {
        switch (f.kind) {
        case DxbKind::Int: s.Int(r.*f.i); break;
        case DxbKind::Float: s.Float(r.*f.f[0]); break;
        case DxbKind::Byte: s.Byte(r.*f.b); break;
        case DxbKind::Str: s.Str(f.text(r), f.size); break;
        case DxbKind::Point:
            s.Float(r.*f.f[0]);
            s.Float(r.*f.f[1]);
            s.Float(r.*f.f[2]);
            break;
        case DxbKind::Index: Index(s, f.text(r), f.size, f.table); break;
        }
    }
    return s.Ok();
}

// A new entity of the class whose type tag is given, with its defaults; null for tags outside
// the entity classes or when memory is short.
ACAD_ENTITY* DxbNewEntity(int32_t tag);

} // namespace v3d_internal
