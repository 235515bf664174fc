// dxfconv: reads a text DXF file into a memory drawing, prints a short summary of it (tables,
// blocks, entities by type) and saves it as R12 and as DXF 2000. Without an input file it
// builds a small sample drawing through the writer interface and does the same with it.
//
//   dxfconv [-o OUTPUT] [-p PICTURE.png] [INPUT.dxf]
//
// The two files are OUTPUT-r12.dxf and OUTPUT-2000.dxf (OUTPUT defaults to the input's name
// without ".dxf", or "dxfconv-sample" for the sample drawing). With -p the drawing is also
// drawn in plan view, fitted to a picture of 1600 x 1130 pixels on white, into PICTURE.png. The library reports through
// message boxes and its information window; both are headless here, so the program answers
// every box and prints it, and prints what the information window received, as UTF-8.
// Exit status: 0 done, 1 a read or write failed, 2 wrong arguments.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Vantrel3DBIM.h"
#include "platform/core/Gbk.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"

namespace {

std::string Utf8(const char* gbk)
{
    return GbkToUtf8(std::string(gbk ? gbk : ""));
}

// Every message box of the library: printed and answered with its default button.
void InstallReportHook()
{
    PlatformSetMessageBoxHook([](const MessageBoxRecord& box) {
        const UINT icon = PlatformMessageBoxIcon(box.type);
        const char* kind = icon == MB_ICONERROR     ? "error"
                           : icon == MB_ICONWARNING ? "warning"
                                                    : "note";
        std::string text = Utf8(box.text.c_str());
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        fprintf(stderr, "dxfconv: [%s] %s\n", kind, text.c_str());
        return PlatformMessageBoxDefaultAnswer(box.type);
    });
}

// Prints what the information window received since the last call.
void FlushInformationWindow()
{
    static size_t shown = 0;
    CDlgPrompt* dlg = GetQvxxWindow();
    if (dlg == nullptr || !dlg->m_RichEdit.GetSafeHwnd()) return;
    CString text;
    dlg->m_RichEdit.GetWindowText(text);
    std::string all(static_cast<const char*>(text));
    if (all.size() < shown) shown = 0; // the window was emptied
    std::string fresh = all.substr(shown);
    shown = all.size();
    std::string out;
    for (char c : fresh)
        if (c != '\r') out += c;
    if (out.empty()) return;
    if (out.back() != '\n') out += '\n';
    fprintf(stderr, "%s", Utf8(out.c_str()).c_str());
}

const char* TypeName(ACAD_Entity_Type t)
{
    static const char* const names[] = {"POINT",  "LINE",      "TEXT",  "CIRCLE",
                                        "ARC",    "POLYLINE",  "SOLID", "3DFACE",
                                        "INSERT", "DIMENSION", "HATCH"};
    return (t >= 0 && t <= ACAD_HATCH_TYPE) ? names[t] : "other";
}

template <class Rec>
void PrintTable(const char* title, const Rec* recs, int count)
{
    printf("  %-17s %4d", title, count);
    const int shown = count < 8 ? count : 8;
    for (int i = 0; i < shown; ++i) printf("%s%s", i ? ", " : "  ", Utf8(recs[i].m_Name).c_str());
    if (count > shown) printf(", ...");
    printf("\n");
}

void PrintSummary(DXF& d)
{
    printf("Tables:\n");
    PrintTable("line types", d.m_pLType, d.m_pLType ? d.m_Num[DXF_TABLE_LTYPE] : 0);
    PrintTable("layers", d.m_pLayer, d.m_pLayer ? d.m_Num[DXF_TABLE_LAYER] : 0);
    PrintTable("text styles", d.m_pStyle, d.m_pStyle ? d.m_Num[DXF_TABLE_STYLE] : 0);
    PrintTable("dimension styles", d.m_pDimStyle, d.m_pDimStyle ? d.m_Num[DXF_TABLE_DIMSTYLE] : 0);
    printf("Blocks: %d\n", static_cast<int>(d.m_BlockList.GetCount()));
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr;) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(d.m_BlockList.GetNext(pos));
        printf("  %-20s %6d entities\n", Utf8(b->Name).c_str(),
               static_cast<int>(b->Entities.GetCount()));
    }
    std::map<std::string, int> byType;
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr;)
        ++byType[TypeName(static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos))->GetType())];
    printf("Entities: %d\n", static_cast<int>(d.m_EntityList.GetCount()));
    for (const auto& kv : byType) printf("  %-10s %8d\n", kv.first.c_str(), kv.second);
}

// Moves the last n entities of the drawing's list into a new block of the block list.
void MakeBlock(DXF& d, const char* name, int n)
{
    ACAD_BLOCK* b = new ACAD_BLOCK;
    DxfCopyText(b->Name, name);
    CPtrList moved;
    for (int i = 0; i < n && !d.m_EntityList.IsEmpty(); ++i)
        moved.AddHead(d.m_EntityList.RemoveTail());
    while (!moved.IsEmpty()) b->Entities.AddTail(moved.RemoveHead());
    d.m_BlockList.AddTail(b);
}

void Insert(DXF& d, const char* block, float x, float y, float scale, float angle)
{
    ACAD_INSERT* in = new ACAD_INSERT;
    DxfCopyText(in->BlockName, block);
    DxfCopyText(in->m_Layer, "SYMBOL");
    in->x = x, in->y = y, in->z = 0;
    in->XScale = in->YScale = scale;
    in->Angle = angle;
    in->m_EntityID = d.m_CurEntityID;
    d.m_EntityList.AddTail(in);
}

// A hatch pattern file with the one pattern the sample uses; removed by the caller.
std::string WritePattern()
{
    char path[] = "/tmp/dxfconv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    const char text[] = "*ANSI31, ANSI Iron, Brick, Stone masonry\n45, 0,0, 0,3.175\n";
    const bool ok = write(fd, text, sizeof text - 1) == static_cast<ssize_t>(sizeof text - 1);
    close(fd);
    return ok ? path : "";
}

// The sample: an A3 frame with a title block, a beam elevation with axes, columns drawn as a
// block inserted three times, a hatched section, a curved edge and labels.
bool BuildSample(DXF& d)
{
    if (!d.New_MemDxf()) return false;
    float dash[2] = {12.0f, -3.0f}, center[4] = {20.0f, -3.0f, 3.0f, -3.0f};
    bool ok = d.Add_LType("DASHED", "Dashed __ __ __", 2, 15.0f, dash, 1.0f) != nullptr;
    ok = ok && d.Add_LType("CENTER", "Center ____ _ ____", 4, 29.0f, center, 1.0f) != nullptr;
    ok = ok && d.Add_Layer("FRAME", 7, "CONTINUOUS") != nullptr;
    ok = ok && d.Add_Layer("BEAM", 1, "CONTINUOUS") != nullptr;
    ok = ok && d.Add_Layer("AXIS", 5, "CENTER") != nullptr;
    ok = ok && d.Add_Layer("SYMBOL", 3, "CONTINUOUS") != nullptr;
    ok = ok && d.Add_Layer("TEXT", 2, "CONTINUOUS") != nullptr;
    ok = ok && d.Add_Layer("HATCH", 8, "CONTINUOUS") != nullptr;
    ok = ok && d.Add_STyle("HZ", "txt", "hztxt", 0.0f, 0.75f) != nullptr;
    if (!ok) return false;
    d.Write_Tables();

    // The frame: sheet edge, inner frame (a closed polyline) and title block.
    float fx[4] = {0, 420, 420, 0}, fy[4] = {0, 0, 297, 297}, fz[4] = {}, fb[4] = {}, fw[4] = {};
    ok = d.Write_Pline(4, fx, fy, fz, fb, 1, fw, fw, 1.0f, "FRAME", "BYLAYER", "BYLAYER");
    float ix[4] = {25, 410, 410, 25}, iy[4] = {10, 10, 287, 287}, iw[4] = {0.7f, 0.7f, 0.7f, 0.7f};
    ok = ok && d.Write_Pline(4, ix, iy, fz, fb, 1, iw, iw, 1.0f, "FRAME", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Line(230, 10, 0, 230, 50, 0, 1.0f, "FRAME", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Line(230, 50, 0, 410, 50, 0, 1.0f, "FRAME", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Line(230, 30, 0, 410, 30, 0, 1.0f, "FRAME", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Text(235, 36, 0, 7.0f, 0, "框架梁 KL-1 立面图", "HZ", "TEXT", "BYLAYER",
                            "BYLAYER");
    ok = ok && d.Write_Text(235, 16, 0, 3.5f, 0, "Scale 1:50   Sheet 1/1", "STANDARD", "TEXT",
                            "BYLAYER", "BYLAYER");

    // The column symbol block: a square with its diagonals, drawn through the writers and moved
    // into the block.
    ok =
        ok && d.Write_Solid(-4, -4, 0, 4, -4, 0, -4, 4, 0, 4, 4, 0, "SYMBOL", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Line(-6, -6, 0, 6, 6, 0, 1.0f, "SYMBOL", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Line(-6, 6, 0, 6, -6, 0, 1.0f, "SYMBOL", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Circle(0, 0, 0, 8.5f, 1.0f, "SYMBOL", "BYLAYER", "BYLAYER");
    if (!ok) return false;
    MakeBlock(d, "COLUMN", 4);

    // The beam between three axes, the columns inserted on the axes.
    ok = d.Write_Line(60, 160, 0, 360, 160, 0, 1.0f, "BEAM", "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Line(60, 200, 0, 360, 200, 0, 1.0f, "BEAM", "BYLAYER", "BYLAYER");
    for (int i = 0; i < 3; ++i) {
        const float x = 60.0f + 150.0f * i;
        ok = ok && d.Write_Line(x, 120, 0, x, 240, 0, 0.5f, "AXIS", "BYLAYER", "BYLAYER");
        ok = ok && d.Write_Circle(x, 255, 0, 8, 1.0f, "AXIS", "BYLAYER", "CONTINUOUS");
        char label[4] = {static_cast<char>('1' + i), '\0'};
        ok = ok &&
             d.Write_Text(x - 2, 252, 0, 5.0f, 0, label, "STANDARD", "TEXT", "BYLAYER", "BYLAYER");
        Insert(d, "COLUMN", x, 180, 1.5f, i == 1 ? 45.0f : 0.0f);
    }
    // A haunch drawn as an arc and a bulged polyline, and the hatched section beside it.
    ok = ok && d.Write_Arc(210, 160, 0, 30, 180, 360, 1.0f, "BEAM", "BYLAYER", "BYLAYER");
    float hx[3] = {60, 100, 140}, hy[3] = {120, 100, 120}, hb[3] = {0.4f, 0.4f, 0};
    ok = ok && d.Write_Pline(3, hx, hy, fz, hb, 0, fw, fw, 1.0f, "BEAM", "4", "BYLAYER");
    ok = ok &&
         d.Write_Pline(300, 100, 0, 360, 100, 0, 1.0f, 1.0f, 1.0f, "BEAM", "BYLAYER", "BYLAYER");
    const std::string pattern = WritePattern();
    CArray<float, float> bx, by, bb;
    const float sx[4] = {60, 100, 100, 60}, sy[4] = {30, 30, 80, 80};
    for (int i = 0; i < 4; ++i) {
        bx.Add(sx[i]);
        by.Add(sy[i]);
        bb.Add(0.0f);
        ok = ok && d.Write_Line(sx[i], sy[i], 0, sx[(i + 1) % 4], sy[(i + 1) % 4], 0, 1.0f, "BEAM",
                                "BYLAYER", "BYLAYER");
    }
    ok = ok && d.Write_Hatch(bx, by, bb, pattern.c_str(), "ANSI31", 0.0f, 1.0f, false, false, 0,
                             "HATCH", "BYLAYER");
    if (!pattern.empty()) remove(pattern.c_str());
    ok = ok && d.Write_Text(60, 20, 0, 3.5f, 0, "Section 1-1  300x600", "STANDARD", "TEXT",
                            "BYLAYER", "BYLAYER");
    ok = ok && d.Write_Point(210, 180, 0, "AXIS");
    return ok;
}

// The drawing in plan view, its extent fitted with a margin into a white picture of w x h
// pixels, saved as a PNG file.
bool DrawToPng(DXF& d, const std::string& path, int w, int h)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    if (bmp == nullptr) return false;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, bmp);
    PlatformGdiSetLogging(dc.m_hDC, false);
    RECT all{0, 0, w, h};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc.m_hDC, &all, white);
    ::DeleteObject(white);
    dc.SetBkColor(RGB(255, 255, 255));

    const CFRect ext = d.GetFRect();
    const float ew = std::max(ext.Width(), 1e-3f), eh = std::max(ext.Height(), 1e-3f);
    const float scale = 0.95f * std::min(w / ew, h / eh);
    const float cx = (ext.x1 + ext.x2) / 2, cy = (ext.y1 + ext.y2) / 2;
    CFCoor view;
    view.Init(CFPoint(cx - w / 2.0f / scale, cy + h / 2.0f / scale, 0), scale, 1);
    d.Draw(&dc, &view, CRect(0, 0, w, h));
    const bool ok = PlatformGdiSnapshot(dc.m_hDC, path.c_str());
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(bmp);
    return ok;
}

long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void Usage()
{
    fprintf(stderr, "usage: dxfconv [-o OUTPUT] [-p PICTURE.png] [INPUT.dxf]\n"
                    "  reads INPUT.dxf (or builds a sample drawing), prints a summary,\n"
                    "  writes OUTPUT-r12.dxf and OUTPUT-2000.dxf and, with -p, draws the\n"
                    "  drawing into PICTURE.png\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::string input, output, picture;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (strcmp(argv[i], "-p") == 0 && i + 1 < argc) {
            picture = argv[++i];
        } else if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            Usage();
            return 0;
        } else if (argv[i][0] == '-' || !input.empty()) {
            Usage();
            return 2;
        } else {
            input = argv[i];
        }
    }
    if (output.empty()) {
        output = input.empty() ? "dxfconv-sample" : input;
        const size_t n = output.size();
        if (n > 4 && strcasecmp(output.c_str() + n - 4, ".dxf") == 0) output.resize(n - 4);
    }

    InstallReportHook();
    DXF doc;
    bool ok;
    if (input.empty()) {
        printf("Building the sample drawing\n");
        ok = BuildSample(doc);
        if (!ok) fprintf(stderr, "dxfconv: the sample drawing could not be built\n");
    } else {
        printf("Reading %s\n", input.c_str());
        fflush(stdout);
        if (access(input.c_str(), R_OK) != 0) {
            fprintf(stderr, "dxfconv: %s cannot be opened: %s\n", input.c_str(), strerror(errno));
            return 1;
        }
        ok = doc.Open_MemDxf() && doc.Read_FileDxf_To_Mem(input.c_str()) == 1;
        FlushInformationWindow();
        if (!ok) fprintf(stderr, "dxfconv: %s could not be read whole\n", input.c_str());
    }
    FlushInformationWindow();
    if (!ok && doc.m_EntityList.IsEmpty()) return 1;
    PrintSummary(doc);

    const std::string r12 = output + "-r12.dxf", r2000 = output + "-2000.dxf";
    const struct {
        const std::string& path;
        const char* form;
        bool ac1015;
    } saves[] = {{r12, "R12", false}, {r2000, "DXF 2000", true}};
    for (const auto& s : saves) {
        fflush(stdout);
        const int written = s.ac1015 ? doc.Write_MemDxf_To_File2000(s.path.c_str())
                                     : doc.Write_MemDxf_To_File(s.path.c_str());
        FlushInformationWindow();
        if (written) {
            printf("Wrote %s (%s, %ld bytes)\n", s.path.c_str(), s.form, FileSize(s.path));
        } else {
            fprintf(stderr, "dxfconv: %s could not be written\n", s.path.c_str());
            ok = false;
        }
    }
    if (!picture.empty()) {
        fflush(stdout);
        if (DrawToPng(doc, picture, 1600, 1130)) {
            printf("Drew %s (1600 x 1130 pixels)\n", picture.c_str());
        } else {
            fprintf(stderr, "dxfconv: %s could not be written\n", picture.c_str());
            ok = false;
        }
        FlushInformationWindow();
    }
    return ok ? 0 : 1;
}
