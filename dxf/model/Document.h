// DXF: the drawing document. It holds the tables (line types, layers, text styles, dimension
// styles), the entity and block lists, one reusable record of each entity class, the table
// capacities and the state of the one DXF text file it reads or writes.
//
// Mode: -1 until the first opening, 1 while reading (a file or a memory document), 0 while
// writing. Close, Clear and ClearAllEntity leave it alone, so Set_MaxNum_of_Tables works only
// on a document that was never opened (or whose last start failed for want of memory).
//
// Memory mode (m_bMemDxf): 1 keeps the entities and blocks in the lists, 0 streams every entity
// the writer interface gets to the file. The memory-mode openings set it to 1 and the file-mode
// openings (New, Open) set it back to 0, so a document used in memory can be used for files
// again.
//
// Table arrays: plain arrays made with array new, each at least as long as the table's
// capacity (m_TableLen holds the real length); index 0 .. count - 1 are in use. Whoever adds a
// record compares the count with the real length, not with the capacity alone.
//
// The quadtree indexes the entities of the list; whatever empties the entity list deletes it,
// and the renderer drops it when it finds the list changed.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/Platform.h"
#include "foundation/Foundation.h"
#include "dxf/model/Block.h"
#include "dxf/model/DimStyle.h"
#include "dxf/model/EntCircle.h"
#include "dxf/model/EntDimension.h"
#include "dxf/model/EntPolyline.h"
#include "dxf/model/EntSimple.h"
#include "dxf/model/EntText.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/Insert.h"
#include "dxf/model/Tables.h"

class CDC;
class CWqQuadTree;

// Table indices of the capacity, count and length arrays.
enum {
    DXF_TABLE_LTYPE = 0,
    DXF_TABLE_LAYER = 1,
    DXF_TABLE_STYLE = 2,
    DXF_TABLE_DIMSTYLE = 3,
};

class V3D_API DXF {
public:
    DXF();
    virtual ~DXF();
    DXF(const DXF&) = delete;
    DXF& operator=(const DXF&) = delete;

    // Extremes over every entity of a memory document, with this document as owner: the
    // entity's own extreme points, or for the classes that have none (texts, circles, arcs,
    // inserts, dimensions, hatches) its plan extent at its elevation. (0, 0, 0) for a file
    // document; (-1e10, -1e10, -1e10) and (1e10, 1e10, 1e10) for an empty one.
    virtual CFPoint Get_Max_Point();
    virtual CFPoint Get_Min_Point();

    // Closes the file (writing nothing to it) and frees the tables, entities, blocks and the
    // quadtree built over the entities.
    void Clear();
    // Frees the entities, the blocks and the quadtree; the tables and the file stay.
    void ClearAllEntity();
    // Capacities of the line-type, layer, text-style and dimension-style tables. Only before
    // the first opening (else 0 with a message); values below 1 are reported and taken as 1.
    int Set_MaxNum_of_Tables(int32_t nLType, int32_t nLayer, int32_t nStyle, int32_t nDimStyle);

    // Replaces the four table arrays with arrays of the given record counts, each made at least
    // as long as its capacity; the counts are set to the given values. 0 (arrays and counts
    // unchanged) when the memory for them cannot be had.
    int AllocTables(int nLType, int nLayer, int nStyle, int nDimStyle);

    // The identifier that the memory-mode writers give every entity they append.
    void SetCurEntityID(int id) { m_CurEntityID = id; }

    // Reading and writing files, the writer interface and drawing are provided by the DXF
    // reader and writers and by the drawing renderer.
    int Open(const char* path);
    int New(const char* path);
    int Open_MemDxf();
    int New_MemDxf();
    // Ends a file being written in file mode ("  0"/"ENDSEC", "  0"/"EOF") and closes it: 1,
    // or 0 with a report when the file could not be written whole. Nothing (1) otherwise.
    int Close();
    ACAD_Entity_Type Read_One_Entity();

    // ---- Drawing, extents and hit tests (the drawing renderer) ----
    // Union of the entities' extents; (0, 0, 0, 0) for an empty document.
    CFRect GetFRect();
    // The same in the two-angle projection with the view angles a and b (radians).
    CFRect GetFRect3D(float a, float b);
    // Indexes the entities by their extents in a new quadtree (depth and looseness from
    // G_cCADPlatOption). An entity the tree cannot hold (an extent on the root's border, or
    // not a number) is kept in a list of its own that every quadtree draw and hit test takes
    // in. The tree goes whenever the entity list is found changed (another length, head or
    // tail entity) and the draws and hit tests walk the list again until the next call.
    void CreateQuadTree();
    // Width of a text in drawing units in this document's text style (none: the shape fonts):
    // bytes x height x |width factor| x 27 / 35 for a style drawn in TrueType, else the shape
    // fonts' width (0 without them). With the renderer.
    float GetTextWidth(const char* text, float height, float widthFactor, const char* style);
    // Plan view of a memory document: stores pCoor as the current view transform, then draws
    // as the form without it.
    void Draw(CDC* pDC, CFCoor* pCoor, CRect rect);
    // Plan view through the current view transform, clipped to rect (pixels; all four sides 0:
    // everything). With a quadtree the nodes that meet rect grown by the culling margin are
    // drawn (level of detail by the settings); without one the entities whose extents meet the
    // view. Texts on an opaque background are drawn after everything else.
    void Draw(CDC* pDC, CRect rect);
    // Two-angle view of a memory document, every entity in list order.
    void Draw3D(CDC* pDC, CFCoor* pCoor, float a, float b);
    // OpenGL output of a memory document in the current context; texts are drawn through the
    // shape font's lists when pDC is given.
    void Draw3D_Opengl(CDC* pDC);
    // Mode 1: whether every entity hits the region (window selection), else whether any does
    // (crossing selection); the region in the coordinates of the projection a, b. A document
    // with a quadtree tests, in plan view, the entities of the nodes that meet the region's
    // box; with no such entity it answers 0 in both modes.
    int HitTest(const CFRegion& region, int mode, float a, float b);
    int HitTest(const CFRect& rect, int mode, float a, float b);

    // ---- Text DXF reader (R12 and later text files) ----
    // Whole file into this memory document (after Open_MemDxf): tables, blocks and entities.
    // 1 when the file was read to its end; a record that fails is reported and passed over.
    int Read_FileDxf_To_Mem(const char* path);
    int Read_FileDxf_To_Mem(FILE* fp); // the stream is not kept and not closed
    // Positions the file just after the name line of the section; 1 when found.
    int Find_Start_Head();
    int Find_Start_Tables();
    int Find_Start_Blocks();
    int Find_Start_Entities();
    int Read_Head();      // $LTSCALE
    int Read_Tables();    // LTYPE, LAYER, STYLE and DIMSTYLE tables
    int Read_One_Table(); // after its "  0"/"TABLE" pair
    int Read_One_Block(); // into m_Block; 1 when one was read

    // ---- Writer interface: tables, sections and blocks ----
    // Explicit line type (at most 30 dashes); a name already present gives its record.
    ACAD_LTYPE* Add_LType(const char* name, const char* description, int numDashes,
                          float patternLength, float* dashes, float scale);
    // Line type from a .lin file.
    ACAD_LTYPE* Add_LType(const char* linFile, const char* name);
    ACAD_LAYER* Add_Layer(const char* name, int color, const char* ltype);
    ACAD_STYLE* Add_STyle(const char* name, const char* fontFile, const char* bigFontFile,
                          float fixedHeight, float widthFactor);
    ACAD_STYLE* Add_TrueType_STyle(const char* name, const char* fontFile, float fixedHeight,
                                   float widthFactor);
    ACAD_DIMSTYLE* Add_DimStyle(const char* name, float dimdle, float dimexe, float dimexo,
                                float dimgap, float dimasz, int dimdec, const char* textStyle,
                                float dimtxt, const char* arrowBlock, float dimscale, float dimlfac,
                                float dimrnd, int dimclrt);
    int Write_Tables();
    int Begin_AllBlocks();
    int End_AllBlocks();
    // Block header; flags 1 (anonymous) for a name beginning with '*', else 0. text2 is not
    // used; text1 is kept for callers that pass it.
    int Begin_OneBlock(const char* name, float x, float y, float z, const char* layer,
                       const char* text1, const char* text2);
    int End_OneBlock();
    int Begin_Entity();
    int End_Entity();

    // ---- Memory writers: a memory document saved whole as a text DXF file, R12 or AC1015.
    // 1 when the file was written whole; 0 for a file document, a file that cannot be created
    // (no report) or one that could not be written whole (reported). Handles are renumbered.
    int Write_MemDxf_To_File(const char* path);
    int Write_MemDxf_To_File2000(const char* path);

    // ---- Entity writers: file mode writes at once and answers the reusable record; memory
    // mode appends a heap copy (with the current entity id) and answers it. Null after a
    // report when a name is not in its table or the file cannot be written.
    ACAD_POINT* Write_Point(float x, float y, float z, const char* layer);
    ACAD_LINE* Write_Line(float x1, float y1, float z1, float x2, float y2, float z2, float ltScale,
                          const char* layer, const char* color, const char* ltype);
    ACAD_TEXT* Write_Text(float x, float y, float z, float height, float angle, const char* text,
                          const char* style, const char* layer, const char* color,
                          const char* ltype);
    ACAD_CIRCLE* Write_Circle(float x, float y, float z, float r, float ltScale, const char* layer,
                              const char* color, const char* ltype);
    ACAD_ARC* Write_Arc(float x, float y, float z, float r, float startAngle, float endAngle,
                        float ltScale, const char* layer, const char* color, const char* ltype);
    ACAD_POLYLINE* Write_Pline(float x1, float y1, float z1, float x2, float y2, float z2,
                               float startWidth, float endWidth, float ltScale, const char* layer,
                               const char* color, const char* ltype);
    ACAD_POLYLINE* Write_Pline(int n, float* x, float* y, float* z, float* bulge, int flags,
                               float* startWidth, float* endWidth, float ltScale, const char* layer,
                               const char* color, const char* ltype);
    ACAD_SOLID* Write_Solid(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                            float y3, float z3, float x4, float y4, float z4, const char* layer,
                            const char* color, const char* ltype);
    ACAD_3DFACE* Write_3DFace(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                              float y3, float z3, float x4, float y4, float z4, const char* layer,
                              const char* color, const char* ltype);
    ACAD_HATCH* Write_Hatch(CArray<float, float>& x, CArray<float, float>& y,
                            CArray<float, float>& bulge, const char* patFile, const char* patName,
                            float angle, float scale, bool doubleFlag, bool associative,
                            int hatchStyle, const char* layer, const char* color);

    // ---- Dimensions: DIMENSION entities with their anonymous blocks ("*D<n>") ----
    // Adds a DIMENSION (memory mode: a heap copy in the entity list; file mode: see the writer)
    // and builds its block. Null after a report when the layer or line type is not in its
    // table.
    ACAD_DIMENSION* Write_Dimension(const char* dimStyle, float x10, float y10, float z10,
                                    float x11, float y11, float z11, float x12, float y12,
                                    float z12, int type, const char* text, float x13, float y13,
                                    float z13, float x14, float y14, float z14, float x15,
                                    float y15, float z15, float x16, float y16, float z16,
                                    float leaderLen, float angle, float blockScale, float scale2,
                                    const char* textPos, const char* layer, const char* color,
                                    const char* ltype);
    // The block of a dimension by its type (0, 1 linear, 4 radius, 5 angular): 1 when a block
    // was appended to the block list, else 0.
    int Write_DimVirtualBlock(const ACAD_DIMENSION* dim);
    int Write_LengthDimVirtualBlock(const ACAD_DIMENSION* dim);
    int Write_RadiusDimVirtualBlock(const ACAD_DIMENSION* dim);
    int Write_AngularDimVirtualBlock(const ACAD_DIMENSION* dim);
    // Distance of (px, py) from the line through (x1, y1) and (x2, y2), or through (x0, y0)
    // with the direction angle (radians).
    float get_dist_point_line(float x1, float y1, float x2, float y2, float px, float py);
    float get_dist_point_line(float x0, float y0, float angle, float px, float py);
    // Whether (px, py) lies on the left of, or on, the directed line.
    bool get_ChiCunJieXian_Left(float x0, float y0, float angle, float px, float py);
    // Insertion point (x, y) of a left-and-baseline text in the dimension frame and its angle
    // (degrees) for the text position code ("TC", "TL", "TR", "BC", "BL", "BR"); any other code
    // leaves the text at the frame origin.
    void Cal_Text_Position(const ACAD_DIMSTYLE* style, float blockScale, const char* textPos,
                           float length, float angle, float textWidth, int unused, float& x,
                           float& y, float& textAngle);
    // Arrow block: a tick (lineWidth > 0.000001) or a dot of the given size. 1 when added; 0
    // when the name is in use or the layer or line type is unknown.
    int Write_DimBlock(const char* name, float lineWidth, float size, float unused, int flags,
                       float baseX, float baseY, float baseZ, const char* layer, const char* color,
                       const char* ltype);

    // ---- Merging: the tables, blocks and entities of another document, the entities moved
    // (rotation, then scale, then shift). 1 when merged; 0 when a table overflowed or other is
    // this document or null.
    int InsertDxf(DXF* other, float dx, float dy, float angle, float sx, float sy);
    int InsertDxf(DXF* other, float* shift, float* rotation, float* scale);

    char m_Line1[300]; // scratch line buffers of the document-level readers
    char m_Line2[300];
    int m_bMemDxf;            // 1 memory mode, 0 file mode
    char m_FileName[300];     // path of the file being read or written
    FILE* m_fp;               // the open DXF file, owned
    int m_Mode;               // -1 never opened, 1 reading, 0 writing
    int m_MaxNum[4];          // capacities: line types, layers, text styles, dimension styles
    int m_DimBlockNum;        // number of the last anonymous dimension block ("*D%d")
    CFCoor* m_pCoor;          // transform of the last draw, not owned
    CWqQuadTree* m_pQuadTree; // index of the entities, owned
    CPtrList m_EntityList;    // ACAD_ENTITY*, owned
    CPtrList m_BlockList;     // ACAD_BLOCK*, owned
    int m_Num[4];             // records in use in the four tables
    ACAD_LTYPE* m_pLType;     // owned arrays of the four tables
    ACAD_LAYER* m_pLayer;
    ACAD_STYLE* m_pStyle;
    ACAD_DIMSTYLE* m_pDimStyle;
    ACAD_BLOCK m_Block; // reusable records
    ACAD_POINT m_Point;
    ACAD_LINE m_Line;
    ACAD_TEXT m_Text;
    ACAD_CIRCLE m_Circle;
    ACAD_ARC m_Arc;
    ACAD_POLYLINE m_Polyline;
    ACAD_SOLID m_Solid;
    ACAD_3DFACE m_3DFace;
    ACAD_INSERT m_Insert;
    ACAD_DIMENSION m_Dimension;
    ACAD_HATCH m_Hatch;
    float m_LTScale;                 // $LTSCALE: multiplies every dash length
    int m_CurEntityID;               // id given to the entities the memory-mode writers append
    int m_TableLen[4];               // real lengths of the four table arrays
    int m_WriteError = 0;            // 1 once a write failure of the open file was reported
    std::unique_ptr<char[]> m_IOBuf; // stdio buffer of m_fp when the document opened it
    DxfLine m_CodeLine;              // the current pair of the document-level readers
    DxfLine m_ValueLine;

private:
    void FreeTables();
    void DeleteQuadTree();
    // Drops the quadtree when the entity list no longer is the one it was built from.
    void CheckQuadTree();

    // The entity list as the quadtree saw it, and the entities it could not hold.
    INT_PTR m_nTreeCount = 0;
    void* m_pTreeHead = nullptr;
    void* m_pTreeTail = nullptr;
    CPtrArray m_TreeLeftOut;
};
