// The POLYLINE record with its vertices. R12: a POLYLINE header, one VERTEX record per vertex
// and SEQEND. AC1015: one LWPOLYLINE record, which the reader takes back as well.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "dxf/model/Entity.h"

namespace v3d_internal {
struct DxfPolylineAccess; // the document's own vertex appends and copies (RecordCopy.h)
}

class V3D_API ACAD_POLYLINE : public ACAD_ENTITY {
public:
    // One vertex of a polyline: a plain record without member tags.
    class ACAD_VERTEX {
    public:
        ACAD_VERTEX();
        ~ACAD_VERTEX();
        ACAD_VERTEX(const ACAD_VERTEX& src) = default;
        ACAD_VERTEX& operator=(const ACAD_VERTEX& src) = default;
        V3D_DXF_RECORD_STORAGE

        void Ini();
        // Reads a VERTEX record; a record without 40 or 41 keeps the widths the vertex had.
        int Read(FILE* fp);
        int Write(FILE* fp);
        int Write2000(FILE* fp);

        char m_Layer[ACAD_NAME_SIZE]; // 8
        char m_LType[ACAD_NAME_SIZE]; // 6
        int m_Color;                  // 62
        uint32_t m_Handle;            // 5 (AC1015 only)
        float x, y, z;                // 10, 20, 30
        float StartWidth;             // 40
        float EndWidth;               // 41
        float Bulge;                  // 42
        int Flag;                     // 70

    private:
        friend class ACAD_POLYLINE;
        // The groups of a VERTEX record whose opening pair in has read.
        void ReadGroups(DxfPairReader& in);
    };

    ACAD_POLYLINE();
    // A copy as operator= makes it: separate vertices, a handle of its own, no owning document.
    // When memory is short for the vertices it reports "Out of memery in
    // ACAD_POLYLINE::ACAD_POLYLINE" (301) and holds the header and no vertices.
    ACAD_POLYLINE(ACAD_POLYLINE& src);
    ~ACAD_POLYLINE() override;

    // Resets the record and deletes its vertices.
    void Ini();
    // Deep copies of the source's vertices; the target keeps a new handle of its own.
    // operator= leaves the owning document null, Copy takes the source's. When memory is short
    // for the vertices they report "Out of memery in ACAD_POLYLINE::operator=" (or ::Copy, 301)
    // and the target holds the header and no vertices.
    void operator=(ACAD_POLYLINE& src);
    void Copy(ACAD_POLYLINE* src);

    // Reads a POLYLINE with its VERTEX records up to SEQEND, or an LWPOLYLINE record.
    int Read(FILE* fp) override;
    int Write(FILE* fp) override;
    int Write2000(FILE* fp) override;
    ACAD_Entity_Type GetType() override { return ACAD_POLYLINE_TYPE; }

    // Reads one LWPOLYLINE record (the stream at its "  0" line).
    int ReadLWPolyline(FILE* fp);

    // The renderer's geometry operations (with the renderer). Segment i runs from vertex i to
    // vertex i + 1, straight or, with a bulge, a circular arc; a closed polyline (flags & 1) has
    // a last segment back to the first vertex. A curve-fitted polyline (flags & 2) draws only
    // its fitted vertices (flags & 1), a spline-fitted one (flags & 4) only its spline vertices
    // (flags & 8). Transfer negates the bulges when the transform turns the plane over.
    V3D_ENTITY_DRAWING
    // The polyline's own x and y, as stored, against the region: mode != 0 every segment
    // inside, mode 0 some segment inside or crossing.
    int HitTest(const CFRegion& region, int mode);
    void Draw3D_Opengl() override;
    CFPoint Get_Max_Point() override;
    CFPoint Get_Min_Point() override;
    int Transfer(float* R, float* T, float* S) override;

    // Vertex access in list order.
    int GetVertexCount() const { return static_cast<int>(m_Vertex.GetCount()); }
    // Appends a heap copy of v; when memory is short it reports "Out of memery in
    // ACAD_POLYLINE::AddVertex" (301) and appends nothing.
    void AddVertex(const ACAD_VERTEX& v);

    float x1, y1, z1;  // first point (the second 10/20/30 of the header)
    float x2, y2, z2;  // second point (the third 10/20/30 of the header)
    float StartWidth;  // 40, default start width of the vertices
    float EndWidth;    // 41, default end width of the vertices
    int Flag;          // 70
    CPtrList m_Vertex; // ACAD_VERTEX*, owned
    float LTScale;     // 48

private:
    friend struct v3d_internal::DxfPolylineAccess;
    // AddVertex and Copy without the report: false when memory is short (the copy then
    // holds no vertices).
    bool AppendVertex(const ACAD_VERTEX& v);
    bool TryCopy(ACAD_POLYLINE& src);
    void DeleteVertices();
    // A vertex as a new one is: one kept from an earlier reading of this record, reset, or a
    // new one.
    ACAD_VERTEX* FreshVertex();
    // Keeps a vertex no longer in the list for reuse, or deletes it.
    void KeepOrDelete(ACAD_VERTEX* p);
    bool CopyFrom(ACAD_POLYLINE& src);
    // The source's fields without its vertices.
    void CopyHeader(ACAD_POLYLINE& src);
    int ReadR12(DxfPairReader& in);
    int ReadLW(DxfPairReader& in);

    // Vertices of the record's earlier contents, kept for reuse (owned; a bounded number, so a
    // record read over and over does not allocate every vertex again).
    std::vector<ACAD_VERTEX*> m_Spare;
};
