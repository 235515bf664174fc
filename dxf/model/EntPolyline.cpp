/*
 * Keeps a polyline with its vertices and converts it between two file shapes: a POLYLINE header
 * followed by VERTEX records and SEQEND, or a single LWPOLYLINE record. Read looks at the opening
 * name and hands over to ReadR12 or ReadLW; Write and Write2000 put out one shape each. The
 * polyline owns its vertices through raw pointers, held either in the list m_Vertex or, once
 * dropped, in m_Spare for reuse, and both must be freed. Copies go through CopyHeader and
 * AppendVertex, while Take moves the vertices out of the source.
 */
#include "dxf/model/EntPolyline.h"

#include <cstring>
#include <new>

#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/RecordCopy.h"
#include "foundation/Foundation.h"
#include "foundation/OutOfMemory.h"
#include "platform/core/NumConv.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

typedef ACAD_POLYLINE::ACAD_VERTEX Vertex;

V3D_DXF_RECORD_STORAGE_OF(Vertex)

namespace {

// A vertex has no member tags. Its flags (70) are read as a real number below, and its true
// colour (420) replaces the index colour.
using VertexGroup = DxfGroup<Vertex>;
const VertexGroup kVertexGroups[] = {
    VertexGroup::Real(" 10", &Vertex::x, 6, 6),
    VertexGroup::Real(" 20", &Vertex::y, 6, 6),
    VertexGroup::Real(" 30", &Vertex::z, 6, 6),
    VertexGroup::Int(" 70", &Vertex::Flag, kBothForms, false),
    VertexGroup::Real(" 40", &Vertex::StartWidth, 6, 6),
    VertexGroup::Real(" 41", &Vertex::EndWidth, 6, 6),
    VertexGroup::Real(" 42", &Vertex::Bulge, 6, 6),
};
const DxfEntityForm kVertexForm = {"VERTEX", "AcDbVertex", true};

void WriteVertex(DxfOut& out, Vertex& v, bool ac1015)
{
    DxfWriteEntityOpening(out, v, kVertexForm, ac1015);
    if (ac1015) out.Text("100", "AcDb2dVertex");
    DxfWriteGroups(out, v, kVertexGroups, ac1015);
}

} // namespace

// ---- ACAD_VERTEX ----------------------------------------------------------------------------

Vertex::ACAD_VERTEX()
{
    // FreshVertex repeats this clearing and the Ini call on a reused vertex, so a change here has
    // to be made there too.
    memset(m_Layer, 0, sizeof m_Layer);
    memset(m_LType, 0, sizeof m_LType);
    Ini();
}

Vertex::~ACAD_VERTEX() {}

void Vertex::Ini()
{
    DxfSetText(m_Layer, "0");
    DxfSetText(m_LType, "BYLAYER");
    m_Color = -1;
    m_Handle = ACAD_ENTITY::NewHandle();
    x = y = z = 0;
    StartWidth = EndWidth = 0;
    Bulge = 0;
    Flag = 0;
}

int Vertex::Read(FILE* fp)
{
    // Widths set by the caller before Read survive the reset and act as defaults: with StartWidth
    // preset to 0.5, a VERTEX without group 40 ends with 0.5.
    const float w0 = StartWidth, w1 = EndWidth;
    Ini();
    StartWidth = w0;
    EndWidth = w1;
    DxfPairReader in(fp);
    if (!in.Open("VERTEX")) return 0;
    ReadGroups(in);
    return 1;
}

void Vertex::ReadGroups(DxfPairReader& in)
{
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (DxfReadCommonGroup(*this, c, v) || DxfReadGroup(*this, kVertexGroups, c, v)) continue;
        if (c.Is(" 70")) {
            // The flags are a real number truncated toward zero.
            Flag = v3d_internal::to_int_clamped<int>(v.ToDouble());
        } else if (c.Is("420")) {
            // A negative number leaves the colour as it is. Of the rest only the low 24 bits
            // count: 33554687 is 0x020000FF and gives 0x0000FF.
            const long long rgb = strtoll(v.c_str(), nullptr, 10);
            if (rgb >= 0)
                m_Color = DxfColorFromTrueColor(static_cast<unsigned int>(rgb & 0xFFFFFF), m_Color);
        }
    }
}

int Vertex::Write(FILE* fp)
{
    DxfOut out(fp);
    WriteVertex(out, *this, false);
    return 1;
}

int Vertex::Write2000(FILE* fp)
{
    DxfOut out(fp);
    WriteVertex(out, *this, true);
    return 1;
}

// ---- ACAD_POLYLINE --------------------------------------------------------------------------

ACAD_POLYLINE::ACAD_POLYLINE() : m_Vertex(10)
{
    Ini();
}

ACAD_POLYLINE::ACAD_POLYLINE(ACAD_POLYLINE& src) : ACAD_ENTITY(), m_Vertex(10)
{
    Ini();
    try {
        if (!CopyFrom(src)) ReportOutOfMemory("ACAD_POLYLINE::ACAD_POLYLINE");
    } catch (...) {
        // The destructor does not run for an object whose construction fails.
        DeleteVertices();
        // DeleteVertices may only have moved the vertices into m_Spare, so the spares are freed
        // after it.
        for (Vertex* p : m_Spare) delete p;
        m_Spare.clear();
        throw;
    }
}

ACAD_POLYLINE::~ACAD_POLYLINE()
{
    while (!m_Vertex.IsEmpty()) delete static_cast<Vertex*>(m_Vertex.RemoveHead());
    for (Vertex* p : m_Spare) delete p;
}

namespace {
const size_t kMaxSpareVertices = 256;
} // namespace

void ACAD_POLYLINE::KeepOrDelete(Vertex* p)
{
    // Room is reserved once, on the first vertex dropped. If that fails the capacity stays 0 and
    // the vertex is deleted below, so dropping vertices works even when memory is short. With room
    // for exactly 256, clearing 300 vertices keeps 256 and deletes 44.
    if (m_Spare.capacity() == 0) {
        try {
            m_Spare.reserve(kMaxSpareVertices);
        } catch (...) {}
    }
    // Within the reserved room only: keeping a vertex never allocates.
    if (m_Spare.size() < m_Spare.capacity())
        m_Spare.push_back(p);
    else
        delete p;
}

// Leaves the list empty. A pointer to one of these vertices must not be used afterwards: it may be
// deleted or handed out again as a different vertex.
void ACAD_POLYLINE::DeleteVertices()
{
    while (!m_Vertex.IsEmpty()) KeepOrDelete(static_cast<Vertex*>(m_Vertex.RemoveHead()));
}

// Gives a vertex in the state of a new one, from the spares if there are any. It belongs to the
// caller until it is put in the list.
Vertex* ACAD_POLYLINE::FreshVertex()
{
    if (m_Spare.empty()) return new Vertex;
    Vertex* p = m_Spare.back();
    m_Spare.pop_back();
    memset(p->m_Layer, 0, sizeof p->m_Layer);
    memset(p->m_LType, 0, sizeof p->m_LType);
    p->Ini();
    return p;
}

void ACAD_POLYLINE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    x1 = y1 = z1 = 0;
    x2 = y2 = z2 = 0; // a coordinate group the file leaves out means 0
    StartWidth = EndWidth = 0;
    Flag = 0;
    LTScale = 1.0f;
    DeleteVertices();
}

void ACAD_POLYLINE::AddVertex(const ACAD_VERTEX& v)
{
    if (!AppendVertex(v)) ReportOutOfMemory("ACAD_POLYLINE::AddVertex");
}

bool ACAD_POLYLINE::AppendVertex(const ACAD_VERTEX& v)
{
    Vertex* p;
    if (m_Spare.empty()) {
        p = new (std::nothrow) Vertex(v);
        if (p == nullptr) return false;
    } else {
        p = m_Spare.back();
        m_Spare.pop_back();
        *p = v;
    }
    DxfAppendOwned(m_Vertex, p);
    return true;
}

// Adds to the present list, so callers run Ini first. src must be another object: appending to the
// list being walked would never reach its end. On false the header is copied and the list is
// empty.
bool ACAD_POLYLINE::CopyFrom(ACAD_POLYLINE& src)
{
    CopyHeader(src);
    for (POSITION pos = src.m_Vertex.GetHeadPosition(); pos != nullptr;) {
        if (!AppendVertex(*static_cast<Vertex*>(src.m_Vertex.GetNext(pos)))) {
            DeleteVertices(); // no copy with part of the vertices
            return false;
        }
    }
    return true;
}

// Leaves out the handle and the document: the copy keeps the handle from its own reset, and
// callers that want the document set m_pDXF themselves.
void ACAD_POLYLINE::CopyHeader(ACAD_POLYLINE& src)
{
    DxfCopyText(m_Layer, src.m_Layer);
    DxfCopyText(m_LType, src.m_LType);
    m_Color = src.m_Color;
    x1 = src.x1, y1 = src.y1, z1 = src.z1;
    x2 = src.x2, y2 = src.y2, z2 = src.z2;
    StartWidth = src.StartWidth;
    EndWidth = src.EndWidth;
    Flag = src.Flag;
    LTScale = src.LTScale;
    m_bSelected = src.m_bSelected;
    m_EntityID = src.m_EntityID;
    m_XData = src.m_XData;
}

// Returns null with src untouched if the new record cannot be allocated. On success the caller
// owns the result, and src keeps its header fields but has no vertices.
ACAD_POLYLINE* v3d_internal::DxfPolylineAccess::Take(ACAD_POLYLINE& src)
{
    // As DxfCopyEntity's copy: a new record, reset (drawing the handle a copy draws), the
    // source's fields and owning document; then the vertices, each in one list at a time.
    ACAD_POLYLINE* p = new (std::nothrow) ACAD_POLYLINE;
    if (p == nullptr) return nullptr;
    p->Ini();
    p->CopyHeader(src);
    p->m_pDXF = src.m_pDXF;
    try {
        while (!src.m_Vertex.IsEmpty()) {
            // Added to the new list before it leaves the old one: if AddTail fails, the vertex is
            // still owned by src.
            p->m_Vertex.AddTail(src.m_Vertex.GetHead());
            src.m_Vertex.RemoveHead();
        }
    } catch (CMemoryException*) {
        delete p; // a vertex list that could not grow
        throw;
    }
    return p;
}

void ACAD_POLYLINE::operator=(ACAD_POLYLINE& src)
{
    // Ini would empty the very list that is to be copied.
    if (this == &src) return;
    Ini();
    if (!CopyFrom(src)) ReportOutOfMemory("ACAD_POLYLINE::operator=");
}

void ACAD_POLYLINE::Copy(ACAD_POLYLINE* src)
{
    if (src != nullptr && !TryCopy(*src)) ReportOutOfMemory("ACAD_POLYLINE::Copy");
}

// Unlike the assignment operator it takes the source's document too, even when it returns false
// because vertices could not be allocated.
bool ACAD_POLYLINE::TryCopy(ACAD_POLYLINE& src)
{
    if (&src == this) return true;
    Ini();
    const bool whole = CopyFrom(src);
    m_pDXF = src.m_pDXF;
    return whole;
}

int ACAD_POLYLINE::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_POLYLINE::Read", [&]() -> int {
        Ini();
        DxfPairReader in(fp);
        // Read by hand because Open accepts one name and here either shape may follow. On a return
        // of 0 the polyline is already reset.
        const bool haveCode = in.code.ReadCode(fp);
        in.value.Read(fp);
        if (!haveCode || !in.code.Is("  0")) return 0;
        if (in.value.Is("POLYLINE")) return ReadR12(in);
        if (in.value.Is("LWPOLYLINE")) return ReadLW(in);
        return 0;
    });
}

int ACAD_POLYLINE::ReadLWPolyline(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_POLYLINE::ReadLWPolyline", [&]() -> int {
        Ini();
        DxfPairReader in(fp);
        if (!in.Open("LWPOLYLINE")) return 0;
        return ReadLW(in);
    });
}

int ACAD_POLYLINE::ReadR12(DxfPairReader& in)
{
    FILE* fp = in.File();
    // Header: up to the next "  0" line (the first VERTEX, or the SEQEND of an empty polyline).
    int n10 = 0, n20 = 0, n30 = 0;
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (c.Is("  8"))
            v.CopyTo(m_Layer);
        else if (c.Is("  6"))
            v.CopyTo(m_LType);
        else if (c.Code() == 48)
            LTScale = v.ToFloat();
        else if (c.Code() == 62)
            m_Color = v.ToInt();
        else if (c.Is(" 10")) {
            // Counts repeats of one code: the first 10 is ignored, the second gives x1 and the
            // third x2, so values 0, 3, 7 give x1 = 3 and x2 = 7. Groups 20 and 30 follow the same
            // count.
            ++n10;
            if (n10 == 2)
                x1 = v.ToFloat();
            else if (n10 == 3)
                x2 = v.ToFloat();
        } else if (c.Is(" 20")) {
            ++n20;
            if (n20 == 2)
                y1 = v.ToFloat();
            else if (n20 == 3)
                y2 = v.ToFloat();
        } else if (c.Is(" 30")) {
            ++n30;
            if (n30 == 2)
                z1 = v.ToFloat();
            else if (n30 == 3)
                z2 = v.ToFloat();
        } else if (c.Is(" 40"))
            StartWidth = v.ToFloat();
        else if (c.Is(" 41"))
            EndWidth = v.ToFloat();
        else if (c.Is(" 70"))
            Flag = v.ToInt();
        else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    // Vertices up to SEQEND, which is consumed. Any other record ends the sequence too (its
    // SEQEND is missing): the stream is left at its "  0" line.
    for (;;) {
        const long pos = DxfTell(fp);
        // NextAny also delivers pairs with code 0, at which Next stops. A file ending without
        // SEQEND still counts as read.
        if (!in.NextAny()) return 1;
        if (in.code.Code() != 0) continue;
        if (in.value.Is("SEQEND")) return 1;
        if (!in.value.Is("VERTEX")) {
            if (pos >= 0) DxfSeek(fp, pos);
            return 1;
        }
        // The vertex's opening pair is read: its groups follow. A fresh vertex is as a vertex's
        // own reader resets it but for the handle, drawn again as that reset draws it.
        Vertex* p = FreshVertex();
        p->m_Handle = ACAD_ENTITY::NewHandle();
        // The header's widths are the defaults, so they go in after the reset and before the
        // vertex's own groups 40 and 41 can replace them.
        p->StartWidth = StartWidth;
        p->EndWidth = EndWidth;
        try {
            p->ReadGroups(in);
        } catch (...) {
            delete p; // no one's vertex yet
            throw;
        }
        DxfAppendOwned(m_Vertex, p);
    }
}

int ACAD_POLYLINE::ReadLW(DxfPairReader& in)
{
    FILE* fp = in.File();
    Vertex* cur = nullptr;
    bool haveElevation = false;
    float elevation = 0;
    // Group 10 opens a vertex and the groups after it apply to that vertex. Groups 20, 40, 41 and
    // 42 ahead of the first 10 have no vertex and are dropped.
    while (in.Next()) {
        const DxfLine& c = in.code;
        const DxfLine& v = in.value;
        if (DxfReadCommonGroup(*this, c, v)) continue;
        if (c.Is(" 48"))
            LTScale = v.ToFloat();
        else if (c.Is(" 70"))
            Flag = v.ToInt();
        else if (c.Is(" 38")) {
            elevation = v.ToFloat();
            haveElevation = true;
        } else if (c.Is(" 43")) {
            StartWidth = EndWidth = v.ToFloat();
        } else if (c.Is(" 90")) {
            // The vertex count follows from the vertices themselves.
        } else if (c.Is(" 10")) {
            cur = FreshVertex();
            cur->StartWidth = StartWidth;
            cur->EndWidth = EndWidth;
            cur->x = v.ToFloat();
            DxfAppendOwned(m_Vertex, cur);
        } else if (c.Is(" 20")) {
            if (cur) cur->y = v.ToFloat();
        } else if (c.Is(" 40")) {
            if (cur) cur->StartWidth = v.ToFloat();
        } else if (c.Is(" 41")) {
            if (cur) cur->EndWidth = v.ToFloat();
        } else if (c.Is(" 42")) {
            if (cur) cur->Bulge = v.ToFloat();
        } else
            ReadExtData(c.c_str(), v.c_str(), fp);
    }
    // Applied at the end so that group 38 counts for all vertices wherever it stands in the
    // record; without it z stays 0.
    if (haveElevation) {
        for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr;)
            static_cast<Vertex*>(m_Vertex.GetNext(pos))->z = elevation;
    }
    return 1;
}

// The polyline has two shapes: R12 a header, its VERTEX records and SEQEND; AC1015 one
// LWPOLYLINE record with the vertices' groups in it. Both are written out here.
int ACAD_POLYLINE::Write(FILE* fp)
{
    {
        DxfOut out(fp);
        out.Text("  0", "POLYLINE");
        out.Text("  8", m_Layer);
        DxfWriteLTypeColor(out, m_LType, m_Color, false);
        out.Real(" 48", LTScale, 2);
        out.Text(" 66", "  1");
        // A placeholder point: it takes up the first 10, 20 and 30, which ReadR12 passes over by
        // its count.
        out.Real(" 10", 0.0, 2);
        out.Real(" 20", 0.0, 2);
        out.Real(" 30", 0.0, 2);
        out.Real(" 40", StartWidth, 2);
        out.Real(" 41", EndWidth, 2);
        out.Int(" 70", Flag);
    }
    WriteExtData(fp);
    DxfOut out(fp);
    for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr;)
        WriteVertex(out, *static_cast<Vertex*>(m_Vertex.GetNext(pos)), false);
    out.Text("  0", "SEQEND");
    return 1;
}

int ACAD_POLYLINE::Write2000(FILE* fp)
{
    {
        DxfOut out(fp);
        DxfWriteEntityHead2000(out, "LWPOLYLINE", m_Handle, m_Layer);
        DxfWriteLTypeColor(out, m_LType, m_Color, true);
        out.Real(" 48", LTScale, 6);
        out.Text("100", "AcDbPolyline");
        out.Int(" 90", GetVertexCount());
        // Only "closed" (1) and "continuous line type" (128) mean something for this record.
        out.Int(" 70", Flag & (1 | 128));
        // A z shared by all vertices is the record's elevation.
        if (!m_Vertex.IsEmpty()) {
            // Compared exactly: z values 5, 5, 5 give one group 38 of 5, while 5, 5, 6 give none
            // and the record then carries no z.
            const float z0 = static_cast<Vertex*>(m_Vertex.GetHead())->z;
            bool same = true;
            for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr && same;)
                same = static_cast<Vertex*>(m_Vertex.GetNext(pos))->z == z0;
            if (same) out.Real(" 38", z0, 6);
        }
        for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr;) {
            const Vertex* v = static_cast<Vertex*>(m_Vertex.GetNext(pos));
            // x comes first because ReadLW starts a new vertex at each group 10.
            out.Real(" 10", v->x, 6);
            out.Real(" 20", v->y, 6);
            out.Real(" 40", v->StartWidth, 6);
            out.Real(" 41", v->EndWidth, 6);
            out.Real(" 42", v->Bulge, 6);
        }
    }
    WriteExtData(fp);
    return 1;
}
