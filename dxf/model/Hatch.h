// Hatch (HATCH): a boundary filled solid or with families of parallel, possibly dashed lines.
//
// A hatch keeps one boundary path, either a closed polyline with optional bulges or a list of
// edges (lines, circular and elliptic arcs, splines), with the handles of the objects it was
// made from, and its pattern-definition lines. Every part reads and writes its own groups; the
// counts that the writers announce always equal the values they write.
#pragma once

#include "dxf/model/Entity.h"
#include "platform/Platform.h"

namespace v3d_internal {
struct DxfHatchAccess; // the document's own hatch copies (RecordCopy.h)
}

class V3D_API ACAD_HATCH : public ACAD_ENTITY {
public:
    // One boundary path (groups 92 ... 330).
    class HATCH_BOUNDARY_DATA {
    public:
        // The polyline form of a path (groups 72, 73, 93, 10, 20, 42).
        class HATCH_POLYLINE_DATA {
        public:
            HATCH_POLYLINE_DATA();
            ~HATCH_POLYLINE_DATA();
            HATCH_POLYLINE_DATA(const HATCH_POLYLINE_DATA&) = delete;
            void operator=(const HATCH_POLYLINE_DATA& src);

            void Ini();
            // Reads 73, 93 and the vertices up to the path's 97 group (or the next path or
            // record); the vertex count becomes the number of vertices read.
            int Read(FILE* fp);
            int Write(FILE* fp);
            int Write2000(FILE* fp);
            // Sets the vertex count to the vertices present (bulges missing behind a set
            // has-bulge flag are straight edges).
            void Normalize();

            int HasBulge;               // 72
            int IsClosed;               // 73
            int NumVertices;            // 93
            CArray<float, float> x;     // 10
            CArray<float, float> y;     // 20
            CArray<float, float> Bulge; // 42

        private:
            int WriteForm(FILE* fp, int decimals);
        };

        // An edge of an edge path. The path owns its edges and deletes them through this base.
        class HATCH_EDGE_DATA {
        public:
            HATCH_EDGE_DATA() : EdgeType(0) {}
            // Reads the edge's groups from just after its 72 pair up to the next edge, the
            // path's 97 group, or the next path or record (the stream is left before it).
            virtual int Read(FILE* fp);
            virtual int Write(FILE* fp);
            virtual int Write2000(FILE* fp);
            // 0 line, 1 circular arc, 2 elliptic arc, 3 spline; 4 for this base.
            virtual int GetEdgeType();
            virtual ~HATCH_EDGE_DATA();

            int EdgeType; // the 72 code the edge writes: 1 line, 2 arc, 3 ellipse, 4 spline

            // Reads the next data pair of the edge; false (stream left before it) at the end.
            static bool NextEdgePair(FILE* fp, DxfLine& code, DxfLine& value);
        };

        class HATCH_LINE_EDGEDATA : public HATCH_EDGE_DATA {
        public:
            HATCH_LINE_EDGEDATA();
            void Ini();
            int Read(FILE* fp) override;
            int Write(FILE* fp) override;
            int Write2000(FILE* fp) override;
            int GetEdgeType() override { return 0; }
            ~HATCH_LINE_EDGEDATA() override;

            float x1, y1; // start: 10, 20
            float x2, y2; // end: 11, 21
        };

        class HATCH_ARC_EDGEDATA : public HATCH_EDGE_DATA {
        public:
            HATCH_ARC_EDGEDATA();
            void Ini();
            int Read(FILE* fp) override;
            int Write(FILE* fp) override;
            int Write2000(FILE* fp) override;
            int GetEdgeType() override { return 1; }
            ~HATCH_ARC_EDGEDATA() override;

            float x, y;          // centre: 10, 20
            float Radius;        // 40
            float StartAngle;    // 50
            float EndAngle;      // 51
            unsigned char IsCCW; // 73
        };

        class HATCH_ELLIPSE_EDGEDATA : public HATCH_EDGE_DATA {
        public:
            HATCH_ELLIPSE_EDGEDATA();
            void Ini();
            int Read(FILE* fp) override;
            int Write(FILE* fp) override;
            int Write2000(FILE* fp) override;
            int GetEdgeType() override { return 2; }
            ~HATCH_ELLIPSE_EDGEDATA() override;

            float x, y;           // centre: 10, 20
            float MajorX, MajorY; // end of the major axis: 11, 21
            float Ratio;          // minor to major: 40
            float StartAngle;     // 50
            float EndAngle;       // 51
            unsigned char IsCCW;  // 73
        };

        // A spline edge with all its knots and control points (weights are not kept).
        class HATCH_SPLINE_EDGEDATA : public HATCH_EDGE_DATA {
        public:
            HATCH_SPLINE_EDGEDATA();
            void Ini();
            int Read(FILE* fp) override;
            int Write(FILE* fp) override;
            int Write2000(FILE* fp) override;
            int GetEdgeType() override { return 3; }
            ~HATCH_SPLINE_EDGEDATA() override;

            int Degree;                 // 94
            float Rational;             // 73
            float Periodic;             // 74
            int NumKnots;               // 95
            int NumCtrlPoints;          // 96
            CArray<float, float> Knots; // 40
            CArray<float, float> CtrlX; // 10, one per control point
            CArray<float, float> CtrlY; // 20, one per control point

        private:
            int WriteForm(FILE* fp, int decimals);
        };

        HATCH_BOUNDARY_DATA();
        ~HATCH_BOUNDARY_DATA();
        HATCH_BOUNDARY_DATA(const HATCH_BOUNDARY_DATA&) = delete;
        // Deep copy: the target's edges and handles are replaced, the edges keep their order.
        void operator=(const HATCH_BOUNDARY_DATA& src);

        void Ini();
        // Reads one path, from just after the hatch's 91 pair, up to the end of its source
        // handles (or the hatch's 75 group, the next path or the next record). The counts
        // become the numbers of edges and handles read.
        int Read(FILE* fp);
        int Write(FILE* fp);
        int Write2000(FILE* fp);
        void DeleteEdges();

        int PathFlags;                    // 92; bit 2: polyline form
        int NumEdges;                     // 93 of an edge path
        int NumSources;                   // 97
        CArray<long, long> SourceHandles; // 330, decimal
        HATCH_POLYLINE_DATA Polyline;
        CPtrList Edges; // HATCH_EDGE_DATA*, owned

    private:
        int WriteForm(FILE* fp, bool ac1015);
        void ReadEdges(FILE* fp);
        void ReadSources(FILE* fp);
    };

    // One pattern-definition line (groups 53, 43, 44, 45, 46, 79, 49), in drawing values.
    class HATCH_PATTERN_DATA {
    public:
        HATCH_PATTERN_DATA();
        HATCH_PATTERN_DATA(const HATCH_PATTERN_DATA& src);
        ~HATCH_PATTERN_DATA();
        HATCH_PATTERN_DATA& operator=(const HATCH_PATTERN_DATA& src);

        void Ini();
        // Reads one line up to the next line's 53, the seed points (98), extended data or the
        // next record; the dash count becomes the number of dashes read.
        int Read(FILE* fp);
        int Write(FILE* fp);
        int Write2000(FILE* fp);

        float Angle;                 // 53, degrees
        float BaseX, BaseY;          // 43, 44
        float OffsetX, OffsetY;      // 45, 46
        int NumDashes;               // 79
        CArray<float, float> Dashes; // 49: >0 dash, <0 gap, 0 dot

    private:
        int WriteForm(FILE* fp, int decimals);
    };

    ACAD_HATCH();
    ACAD_HATCH(const ACAD_HATCH& src);
    ~ACAD_HATCH() override;
    // Copies everything but the owning document and the handle; the target's pattern lines,
    // path edges and handles are replaced, and everything keeps its order.
    void operator=(const ACAD_HATCH& src);
    // The same as the assignment, but the entity id and the selected flag stay as they are.
    // When memory runs short the copy constructor, the assignment and Copy report "Out of
    // memery in ACAD_HATCH::ACAD_HATCH" (::operator=, ::Copy; 301) and the hatch keeps its
    // other members with an empty boundary path and no pattern lines.
    void Copy(const ACAD_HATCH* src);

    void Ini();
    int Read(FILE* fp) override;
    int Write(FILE* fp) override;
    int Write2000(FILE* fp) override;
    ACAD_Entity_Type GetType() override { return ACAD_HATCH_TYPE; }

    // Geometry of the polyline boundary path (the drawing renderer). The extent is that of the
    // boundary as a closed polyline with its bulges.
    CFRect GetFRect() override;
    // Screen targets only (nothing on printers and metafiles): the boundary becomes the clip
    // region and is filled solid ("SOLID" in any case) or laid with the pattern lines, each
    // family walked in floating point about the centre of the extent, at least one pixel a
    // step, over the visible part of the target only. A family whose lines lie less than a
    // pixel apart stops the pattern with a note. The clip region in force before is put back.
    void Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy) override;
    // The boundary's vertices (bulges ignored) against the pick region, in plan whatever the
    // view angles.
    int HitTest(const CFRegion& region, int mode, float a, float b) override;
    int HitTest(const CFRect& rect, int mode, float a, float b) override;
    // The boundary and the seed points through the transform (bulges change sign when it
    // turns the plane over); the pattern lines' angles, base points, offsets and dash lengths
    // follow its linear part. Answers 1.
    int Transfer(float* R, float* T, float* S) override;

    // Set and get operations.
    void setLayer(const char* layer);
    void setElevation(float e);
    void setNormal(float nx, float ny, float nz);
    void setSolidFlag(bool solid);
    void setNumBoundary(int n);
    void setAssociative(bool associative);
    void setHatchStyle(int style);
    char* layer();
    int associative();
    float elevation();
    void normal(float& nx, float& ny, float& nz);
    int solidFlag();
    int numBoundary();
    int hatchStyle();
    void boundary(int& flags, CArray<float, float>& x, CArray<float, float>& y,
                  CArray<float, float>& bulge);

    // Makes the path a closed polyline path with a bulge per vertex. 0 (nothing changed) when
    // the three arrays differ in length.
    int setBoundary(int flags, CArray<float, float>& x, CArray<float, float>& y,
                    CArray<float, float>& bulge);
    // Makes the path the four-corner polyline of the line entities whose 1-based numbers in
    // entities stand in index[0..n-1]: the meeting points of the lines, corners ordered upper
    // right, upper left, lower left, lower right. 0 (nothing changed) when the lines meet in
    // fewer than four distinct points.
    int setBoundary(int flags, int* index, int n, CPtrList* entities);

    // Pattern operations. When memory runs short they report "Out of memery in
    // ACAD_HATCH::setParttern" (::setPartternItem, ::setPatLines; 301): a look-up that had let
    // the hatch's lines go leaves it with none, never with part of the pattern.
    void setParttern(int type, const char* patFile, const char* name, float angle, float scale,
                     bool doubleFlag);
    // Looks the pattern name up in a pattern file (case-sensitive); when found, its lines,
    // scaled and turned by the hatch's pattern scale and angle, replace the hatch's lines.
    void setPartternItem(const char* patFile);
    // Appends one line with exactly these values.
    void setPatLines(float angle, float baseX, float baseY, float offsetX, float offsetY,
                     int numDashes, CArray<float, float>& dashes);
    void parttern(int& type, char* name, float& angle, float& scale, int& doubleFlag,
                  int& numLines);
    void patLines(CPtrList& lines);
    void DeletePatLines();

    float x, y, z;                    // elevation point: 10, 20, 30
    float ExtX, ExtY, ExtZ;           // extrusion direction: 210, 220, 230
    char PatternName[ACAD_NAME_SIZE]; // 2
    int SolidFlag;                    // 70
    int Associative;                  // 71
    int NumBoundary;            // 91 as read or set (the writers write the one path they hold)
    int HatchStyle;             // 75
    int PatternType;            // 76
    float PatternAngle;         // 52, degrees
    float PatternScale;         // 41
    int PatternDouble;          // 77
    int NumPatLines;            // 78, always the number of lines in PatLines
    int NumSeeds;               // 98
    CArray<float, float> SeedX; // 10 after 98
    CArray<float, float> SeedY; // 20 after 98
    HATCH_BOUNDARY_DATA Boundary;
    CPtrList PatLines; // HATCH_PATTERN_DATA*, owned

private:
    friend struct v3d_internal::DxfHatchAccess;
    // The copy constructor's work, answering in whole whether the copy is whole.
    ACAD_HATCH(const ACAD_HATCH& src, bool& whole);
    bool CopyWhole(const ACAD_HATCH& src);
    // CopyFrom, false (with an empty path and no pattern lines) when memory runs short.
    bool TryCopyFrom(const ACAD_HATCH& src);
    void CopyFrom(const ACAD_HATCH& src);
    int WriteForm(FILE* fp, bool ac1015);
    void ReadSeeds(FILE* fp, int announced);
    void ReadPatLines(FILE* fp, int announced);
};
