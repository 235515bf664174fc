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
// The quadtree indexes the entities of the list; whatever empties the entity list deletes it.
#pragma once

#include <cstdio>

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

class DXF {
public:
    DXF();
    virtual ~DXF();
    DXF(const DXF&) = delete;
    DXF& operator=(const DXF&) = delete;

    // Extremes over the LINE, 3DFACE and POLYLINE entities of a memory document, each asked
    // through its own extreme point with this document as owner; (0, 0, 0) for a file document.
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
    void Close();
    ACAD_Entity_Type Read_One_Entity();
    void CreateQuadTree();
    void Draw(CDC* pDC, CFCoor* pCoor, CRect rect);

    char m_Line1[300];          // scratch line buffers of the document-level readers
    char m_Line2[300];
    int m_bMemDxf;              // 1 memory mode, 0 file mode
    char m_FileName[300];       // path of the file being read or written
    FILE* m_fp;                 // the open DXF file, owned
    int m_Mode;                 // -1 never opened, 1 reading, 0 writing
    int m_MaxNum[4];            // capacities: line types, layers, text styles, dimension styles
    int m_DimBlockNum;          // number of the last anonymous dimension block ("*D%d")
    CFCoor* m_pCoor;            // transform of the last draw, not owned
    CWqQuadTree* m_pQuadTree;   // index of the entities, owned
    CPtrList m_EntityList;      // ACAD_ENTITY*, owned
    CPtrList m_BlockList;       // ACAD_BLOCK*, owned
    int m_Num[4];               // records in use in the four tables
    ACAD_LTYPE* m_pLType;       // owned arrays of the four tables
    ACAD_LAYER* m_pLayer;
    ACAD_STYLE* m_pStyle;
    ACAD_DIMSTYLE* m_pDimStyle;
    ACAD_BLOCK m_Block;         // reusable records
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
    float m_LTScale;            // $LTSCALE: multiplies every dash length
    int m_CurEntityID;          // id given to the entities the memory-mode writers append
    int m_TableLen[4];          // real lengths of the four table arrays

private:
    void FreeTables();
    void DeleteQuadTree();
};
