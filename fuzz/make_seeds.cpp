// Writes the seed corpora of the fuzz targets into the folder given (fuzz/corpus): files the
// library writes itself (drawings, regions, one-string records, dialog templates as programs
// build them) and small hand-made cases of each format.
//
//   make_seeds OUTPUT_DIR
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzUtil.h"
#include "tests/dxf_formats/MemDrawing.h"
#include "tests/platform/BmpBytes.h"
#include "tests/platform/DialogTemplate.h"
#include "tests/render/ShxWriter.h"

namespace {

// Root of the corpora. main sets it before the first seed function runs, since Put builds its
// paths from it.
std::string g_out;

// Writes one seed as g_out/target/name, replacing a file of that name. The result of mkdir is
// ignored because the folder already exists from a target's second seed on; mkdir makes one level
// only, so g_out itself must exist.
void Put(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::string dir = g_out + "/" + target;
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty string, and so an
// empty seed rather than an error.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A name, its NUL byte and the file: the input form of the .lin and .pat targets.
std::string Named(const char* name, const std::string& file)
{
    // The NUL is appended as a char; as a string literal it would end at once and add nothing.
    return std::string(name) + '\0' + file;
}

// Builds one drawing and saves it in both text forms to the scratch folder, from where Slurp and
// Put copy it into the corpus. A failed build only prints a warning, and the seeds are still
// written.
void DxfSeeds(const std::string& tmp)
{
    const std::string pat = v3dtest::WritePatternFile(tmp + "/");
    DXF d;
    if (!v3dtest::Build(d, pat)) std::fprintf(stderr, "make_seeds: the drawing failed\n");
    d.Write_MemDxf_To_File((tmp + "/r12.dxf").c_str());
    d.Write_MemDxf_To_File2000((tmp + "/2000.dxf").c_str());
    d.Clear();
    Put("dxf", "drawing-r12.dxf", Slurp(tmp + "/r12.dxf"));
    Put("dxf", "drawing-2000.dxf", Slurp(tmp + "/2000.dxf"));
    Put("dxf", "empty-sections.dxf",
        "  0\nSECTION\n  2\nHEADER\n  9\n$LTSCALE\n 40\n2.5\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n"
        "  0\nEOF\n");
    // Flag values that do not fit an integer: 1e11 is beyond 32 bits, and nan has no integer value
    // at all. The infinite group 42 tries the same on a real number.
    Put("dxf", "vertex-flags.dxf",
        "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n1\n"
        "  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n 70\n1e11\n  0\nVERTEX\n  8\n0\n 10\n3\n 20\n4\n"
        " 70\nnan\n 42\ninf\n  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n");
    // 1e39 is above the largest float, about 3.4e38, and the text stops inside a TEXT entity
    // without ENDSEC or EOF.
    Put("dxf", "crlf-no-end.dxf",
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\nWALL\r\n 10\r\n1e39\r\n"
        " 11\r\n-0\r\n  0\r\nTEXT\r\n  1\r\n");
}

// Little-endian fields of hand-made binary drawing files.
void I32(std::string& s, int32_t v)
{
    // Shifting the unsigned value gives the low byte first on any host: 0x2A becomes 2A 00 00 00.
    for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<uint32_t>(v) >> 8 * i);
}

// Writes the float's bit pattern through I32, so 1.0f (0x3F800000) becomes 00 00 80 3F.
void F32(std::string& s, float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    I32(s, static_cast<int32_t>(u));
}

void DxbSeeds(const std::string& tmp)
{
    const std::string pat = v3dtest::WritePatternFile(tmp + "/");
    DXF d;
    if (!v3dtest::Build(d, pat)) std::fprintf(stderr, "make_seeds: the drawing failed\n");
    // A hatch of edges of every class, with source handles and a seed point.
    using B = ACAD_HATCH::HATCH_BOUNDARY_DATA;
    ACAD_HATCH* h = new ACAD_HATCH;
    h->Boundary.Edges.AddTail(new B::HATCH_LINE_EDGEDATA);
    h->Boundary.Edges.AddTail(new B::HATCH_ARC_EDGEDATA);
    h->Boundary.Edges.AddTail(new B::HATCH_ELLIPSE_EDGEDATA);
    h->Boundary.Edges.AddTail(new B::HATCH_SPLINE_EDGEDATA);
    // The counts are set by hand and must match the lists: four edges here, one source handle and
    // one seed point below.
    h->Boundary.NumEdges = 4;
    h->Boundary.NumSources = 1;
    h->Boundary.SourceHandles.Add(0x2A);
    h->NumSeeds = 1;
    h->SeedX.Add(1);
    h->SeedY.Add(2);
    d.m_EntityList.AddTail(h);
    SaveDxb(&d, (tmp + "/drawing.dxb").c_str());
    Put("dxb", "drawing.dxb", Slurp(tmp + "/drawing.dxb"));
    d.Clear();
    // The same document saved again after Clear, for a file without the drawing's content.
    SaveDxb(&d, (tmp + "/empty.dxb").c_str());
    Put("dxb", "empty.dxb", Slurp(tmp + "/empty.dxb"));

    // Version 1.0 (no member tags), an entity tag of no class, a count past the file's end.
    std::string v10(32, '\0');
    // The text is exactly 20 characters, so replacing 20 keeps the header at 32 bytes with 12 NULs
    // behind it.
    v10.replace(0, 20, "WqDxbFile Version1.0");
    F32(v10, 1.0f);
    for (int32_t n : {0, 1, 0, 0}) I32(v10, n);
    I32(v10, 2);
    // Two bytes, as the 2 written just before says; the explicit length leaves no doubt that no
    // NUL follows.
    v10 += std::string("L1", 2);
    I32(v10, 0);
    I32(v10, 0);
    I32(v10, 7);
    I32(v10, 0);
    // Three entity tags follow: a point, the unknown 42 and a polyline.
    I32(v10, 3);
    I32(v10, ACAD_POINT_TYPE);
    v10 += std::string(4, '\0');
    I32(v10, 1);
    for (int i = 0; i < 3; ++i) F32(v10, 1.0f);
    I32(v10, 42);
    I32(v10, ACAD_POLYLINE_TYPE);
    v10 += std::string(4, '\0');
    I32(v10, 1);
    for (int i = 0; i < 8; ++i) F32(v10, 0.0f);
    I32(v10, 0);
    F32(v10, 1.0f);
    // The largest 32-bit count, 2147483647, with not one byte after it: a reader that trusts it
    // would reserve or loop far beyond the data.
    I32(v10, 0x7FFFFFFF);
    Put("dxb", "version-1.0.dxb", v10);
}

void LinSeeds()
{
    // One file text serves two seeds that differ only in the name asked for. It mixes comments,
    // blanks after commas, a zero dash, an empty line inside an entry and a header without a
    // description.
    const std::string lin = ";; Line types\n;;\n*DASHED,Dashed __ __ __\nA,.5,-.25\n"
                            "*SPACED,Blank after commas\nA, .5, -.25,0\n"
                            "*BLANKLINE,An empty line\n\nA,1.0,-0.5\n*NODESC\nA,4,-4\n";
    Put("lin", "dashed.lin", Named("DASHED", lin));
    Put("lin", "nodesc.lin", Named("NODESC", lin));
    std::string many = "*MANY,Many dashes\nA";
    // Even steps add a dash of 0.2 and odd steps a gap of -0.1, giving 40 elements in 20 pairs.
    for (int i = 0; i < 40; ++i) many += i % 2 ? ",-0.1" : ",0.2";
    Put("lin", "many.lin", Named("MANY", many + "\n"));
    Put("lin", "crlf.lin", Named("X", "*X,desc\r\nA,1e30,-nan,inf\r\n"));
}

void PatSeeds()
{
    // Three seeds look up different names in this text. ANSI32, which none of them asks for,
    // stands between the others as an entry to be passed over.
    const std::string pat = "*ANSI31, ANSI Iron, Brick, Stone masonry\n45, 0,0, 0,3.175\n"
                            "*ANSI32,Steel\n45, 0,0, 0,9.525\n45, 4.49,0, 0,9.525\n"
                            ";; a comment\n*DASH,Dashed lines\n0, 0,0, 0,3.175, 3.175,-1.5875\n"
                            "*BRICK\n0,0,0,0,6.35\n90,0,0,6.35,6.35,6.35,-6.35\n";
    Put("pat", "ansi31.pat", Named("ANSI31", pat));
    Put("pat", "dash.pat", Named("DASH", pat));
    Put("pat", "brick.pat", Named("BRICK", pat));
    // Numbers beyond a float or not finite, then a pattern line that ends after its angle.
    Put("pat", "odd.pat", Named("X", "*X\n1e39,nan,inf,-0,1,2,3\n45\n"));
}

void ScannerSeeds()
{
    Put("scanner", "fields.txt", "1, 2.5, abc\t-3\n## comment\n// comment\n7,,9\n");
    // The scanner target reads just the first line as an integer list, so 1,3~5,8 goes that way
    // and the rest is scanned as fields. The last range ends at the largest int, where a counter
    // stepping past the end would overflow.
    Put("scanner", "lists.txt", "1,3~5,8\n5~3\n-2~0\t7\n2147483600~2147483647\nEND\n");
    // END is the marker the scanner target searches for, and the unit of 300 characters presses on
    // its fixed buffers.
    Put("scanner", "units.txt", ";; marker comment\nEND 1 2\nlong " + std::string(300, 'x') + "\n");
}

void OneStringSeeds(const std::string& tmp)
{
    // The loop value is both the form passed to SaveOneCString and the seed's first byte, from
    // which the target takes the form again. An ordinary, an empty and a 1100-character record are
    // written; opening with "wb" clears the scratch file between the two rounds.
    for (int binary = 0; binary < 2; ++binary) {
        const std::string path = tmp + "/one.bin";
        FILE* fp = std::fopen(path.c_str(), "wb");
        SaveOneCString(fp, CString("first record"), binary);
        SaveOneCString(fp, CString(""), binary);
        SaveOneCString(fp, CString(std::string(1100, 'y').c_str()), binary);
        std::fclose(fp);
        Put("one_string", binary ? "binary" : "text",
            std::string(1, static_cast<char>(binary)) + Slurp(path));
    }
    // The first byte selects the binary form; the four FF bytes after it are -1 when read as a
    // 32-bit integer.
    Put("one_string", "binary-negative", std::string("\x01\xff\xff\xff\xff", 5));
}

void RegionSeeds()
{
    const CFPoint pts[4] = {CFPoint(0, 0, 0), CFPoint(10, 0, 0), CFPoint(10, 5, 0),
                            CFPoint(0, 5, 0)};
    CFRegion r(pts, 4);
    r[1].c = 0.5f; // an arc edge
    CMemFile f;
    {
        // The archive buffers what it is given, so it is closed before the file's length is taken.
        CArchive ar(&f, CArchive::store);
        r.Serialize(ar);
        ar.Close();
    }
    const ULONGLONG n = f.GetLength();
    // Detach hands the buffer over to this function, which must free it. The length has to be read
    // first, as the file no longer holds the data afterwards.
    BYTE* bytes = f.Detach();
    Put("region_archive", "square", std::string(reinterpret_cast<char*>(bytes), n));
    free(bytes);
    Put("region_archive", "empty", std::string(4, '\0'));
    // A count of 3, which calls for 48 bytes of vertices, but only one float follows, 0x7F800000
    // or infinity. The length is given because the literal holds NULs.
    Put("region_archive", "short", std::string("\x03\0\0\0\0\0\x80\x7f", 8));
}

void DialogSeeds()
{
    const TemplateWriter input = InputTemplate();
    TemplateWriter info;
    info.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT, 1, 0, 400, 179, 76,
                "Info", 10, "Song");
    info.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, 0, 0, 179, 76, 32728,
              0, "RICHEDIT", "");
    TemplateWriter plain; // no font, a static and a list box by atom
    plain.Header(WS_POPUP | DS_CENTER | DS_MODALFRAME, 2, 0, 0, 60, 40, "Plain");
    plain.Item(WS_CHILD | WS_VISIBLE, 2, 2, 50, 8, 0xFFFF, 0x0082, nullptr, "Label");
    plain.Item(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 2, 12, 50, 20, 200, 0x0083, nullptr, "");
    TemplateWriter ex; // the extended form: version 1, signature 0xFFFF
    // The extended form is written field by field: after version and signature come the help id
    // and the extended style, and only then the style.
    ex.Word(1), ex.Word(0xFFFF), ex.Dword(0), ex.Dword(0);
    ex.Dword(WS_POPUP | WS_CAPTION | DS_SETFONT);
    // One item, then position 0,0 and size 80 by 40. The two zero words after that mean no menu
    // and the default class.
    ex.Word(1), ex.Word(0), ex.Word(0), ex.Word(80), ex.Word(40);
    ex.Word(0), ex.Word(0), ex.Text("Ex");
    // These fields are present only because DS_SETFONT is set: 9 points, weight 400, then 0x0100,
    // which packs italic 0 in the low byte and character set 1 in the high byte.
    ex.Word(9), ex.Word(400), ex.Word(0x0100), ex.Text("Song");
    // Items start on a 4-byte boundary; without the padding a reader would take each field from
    // the wrong place.
    ex.Align();
    ex.Dword(0), ex.Dword(0), ex.Dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    ex.Word(5), ex.Word(5), ex.Word(40), ex.Word(12), ex.Dword(IDOK);
    // 0xFFFF announces a class atom, here 0x0080 for a button. The last zero word says that no
    // creation data follows.
    ex.Word(0xFFFF), ex.Word(0x0080), ex.Text("OK"), ex.Word(0);
    const struct {
        const char* name;
        const TemplateWriter* t;
    } all[] = {{"input", &input}, {"info", &info}, {"plain", &plain}, {"extended", &ex}};
    // Both dialog targets take bare template bytes, so each template is stored twice, once for the
    // reader in memory and once for the resource path.
    for (const auto& a : all) {
        const std::string bytes(reinterpret_cast<const char*>(a.t->Get()), a.t->Bytes());
        Put("dialog_memory", a.name, bytes);
        Put("dialog_resource", a.name, bytes);
    }
}

// Coordinates in the form of CoordReader: sixteenths as little-endian 16-bit counts.
void Coord(std::string& s, double v)
{
    // Ten becomes 160, bytes A0 00. Anything finer than a sixteenth is cut off, and v must lie
    // from -2048 to below 2048 to fit 16 bits.
    const int16_t c = static_cast<int16_t>(v * 16);
    s += static_cast<char>(c & 0xFF);
    s += static_cast<char>((c >> 8) & 0xFF);
}

void GeometrySeeds()
{
    const double square[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // An L shape with an inward corner at (5, 5), so that not every vertex can be cut off as an
    // ear.
    const double ell[][2] = {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}};
    const double hole[][2] = {{3, 3}, {3, 6}, {6, 6}, {6, 3}};
    // The first byte is the vertex count, and must agree with the number of points appended below.
    std::string sq(1, 4), l(1, 6);
    for (const auto& p : square) Coord(sq, p[0]), Coord(sq, p[1]);
    for (const auto& p : ell) Coord(l, p[0]), Coord(l, p[1]);
    Put("polygon", "square", sq);
    Put("polygon", "ell", l);
    std::string inf(1, 3);
    // Three vertices of four bytes each; the x of the second is 0x7FFF, the largest 16-bit count.
    inf += std::string("\0\0\0\0\xff\x7f\0\0\0\x01\x01\x01", 12);
    Put("polygon", "infinite", inf);
    // Boundary, hole and inner point counts, in the order the mesher target reads them; the points
    // must follow in that order too.
    std::string m = {4, 4, 1};
    for (const auto& p : square) Coord(m, p[0]), Coord(m, p[1]);
    // Scaling by 1.5 puts the hole's corners at 2 and 4, inside the square and exact in
    // sixteenths. The inner point (8, 8) then lies outside the hole.
    for (const auto& p : hole) Coord(m, p[0] / 1.5), Coord(m, p[1] / 1.5);
    Coord(m, 8), Coord(m, 8);
    Put("mesher", "square-hole", m);
    std::string m2 = {6, 0, 0};
    for (const auto& p : ell) Coord(m2, p[0]), Coord(m2, p[1]);
    Put("mesher", "ell", m2);
}

// SHX fonts in the input form of fuzz_shx: a form byte (0 text font, 1 big font, 2 both with the
// text font's 2-byte length first), then the files.
void ShxSeeds()
{
    const std::string text = v3dtest::TextFont(v3dtest::SampleTextGlyphs(), 8);
    const std::string big = v3dtest::BigFont(v3dtest::SampleBigGlyphs(), 16);
    Put("shx", "text", std::string(1, '\0') + text);
    Put("shx", "big", std::string(1, '\1') + big);
    std::string both(1, '\2');
    // Low byte first, as the target rebuilds it. Two bytes hold the length only while the text
    // font is shorter than 65536 bytes.
    both += static_cast<char>(text.size() & 0xFF);
    both += static_cast<char>((text.size() >> 8) & 0xFF);
    Put("shx", "both", both + text + big);
    // A glyph whose strokes run to the end of the data, and an index that claims too much.
    Put("shx", "unterminated",
        std::string(1, '\0') + v3dtest::TextFont({{'A', "A", {1, 0x40, 9, 1, 1}}}, 0));
    std::string claims = text;
    // Together with the next byte this makes the little-endian word 0x7530, or 30000. The change
    // is made on a copy, since text is still needed unaltered.
    claims[28] = '\x30';
    claims[29] = '\x75';
    Put("shx", "too-many-entries", std::string(1, '\0') + claims);
    // Big-font codes outside the GB2312 rows.
    Put("shx", "low-codes",
        std::string(1, '\1') + v3dtest::BigFont({{0x4141, "LOW", {1, 0x40, 0}},
                                                 {0xA1FF, "FF", {1, 0x40, 0}},
                                                 {0xB0A1, "OK", {1, 0x44, 0}}},
                                                0));
}

// Metafiles as the library writes them: a scene of every kind of record through a metafile
// context, its placeable form, the enhanced metafiles made from it and by an enhanced context,
// and cut or unterminated copies.
std::string Bits16(HMETAFILE h)
{
    // The first call, without a buffer, returns the size and the second fills the string. The
    // handle is used up here: it is deleted, and the caller must not touch it again.
    std::string b(GetMetaFileBitsEx(h, 0, nullptr), '\0');
    GetMetaFileBitsEx(h, static_cast<UINT>(b.size()), &b[0]);
    DeleteMetaFile(h);
    return b;
}
// As Bits16 does for an enhanced metafile, deleting the handle as well.
std::string Bits32(HENHMETAFILE h)
{
    std::string b(GetEnhMetaFileBits(h, 0, nullptr), '\0');
    GetEnhMetaFileBits(h, static_cast<UINT>(b.size()), reinterpret_cast<BYTE*>(&b[0]));
    DeleteEnhMetaFile(h);
    return b;
}
// Draws into whichever context it is given, so that the same calls are recorded once as a Windows
// metafile and once as an enhanced one.
void MetaScene(HDC d)
{
    // The mapping mode comes first because a window extent is ignored in the fixed modes.
    SetMapMode(d, MM_ANISOTROPIC);
    SetWindowExtEx(d, 100, 100, nullptr);
    SetBkMode(d, TRANSPARENT);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 255, 255));
    HBRUSH br = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    // The negative height asks for a character height of 12, and 900 tenths of a degree turn the
    // text upright. The face name is in GB2312 bytes, matching the character set.
    HFONT f = CreateFont(-12, 0, 900, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                         "\xCB\xCE\xCC\xE5");
    SelectObject(d, pen);
    SelectObject(d, br);
    SelectObject(d, f);
    Rectangle(d, 0, 0, 100, 100);
    MoveToEx(d, 0, 0, nullptr);
    LineTo(d, 99, 99);
    const POINT pts[6] = {{1, 1}, {50, 5}, {20, 40}, {60, 60}, {90, 60}, {70, 90}};
    // Splits the six points into two triangles.
    const INT counts[2] = {3, 3};
    PolyPolygon(d, pts, counts, 2);
    Polyline(d, pts, 6);
    Ellipse(d, 10, 10, 40, 30);
    RoundRect(d, 50, 10, 90, 40, 8, 8);
    Pie(d, 10, 50, 40, 80, 40, 65, 10, 65);
    Chord(d, 50, 50, 80, 80, 80, 65, 50, 65);
    Arc(d, 0, 0, 100, 100, 100, 50, 0, 50);
    SetPixel(d, 5, 5, RGB(1, 2, 3));
    TextOut(d, 10, 10, "Wq", 2);
    RECT rc{0, 0, 50, 20};
    INT dx[4] = {6, 6, 6, 6};
    // The literal is split because "\xCE" followed by "ab" would be read as one long hex escape.
    // The length 4 and the four advances in dx count bytes, so the double-byte character takes two
    // of them.
    ExtTextOut(d, 5, 80, ETO_OPAQUE | ETO_CLIPPED, &rc,
               "\xCB\xCE"
               "ab",
               4, dx);
    HRGN rg = CreateRectRgn(0, 0, 30, 30);
    HRGN r2 = CreateEllipticRgn(20, 20, 60, 60);
    CombineRgn(rg, rg, r2, RGN_OR);
    FillRgn(d, rg, br);
    FrameRgn(d, rg, br, 2, 2);
    InvertRgn(d, rg);
    // From here on drawing is clipped to the union of the rectangle and the ellipse.
    SelectClipRgn(d, rg);
    // Red, green, blue and white as 0x00RRGGBB. The height of 2 is positive, so the first two
    // pixels form the lower row.
    uint32_t px[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    StretchDIBits(d, 0, 0, 20, 20, 0, 0, 2, 2, px, &bi, DIB_RGB_COLORS, SRCCOPY);
    PatBlt(d, 0, 0, 10, 10, PATINVERT);
    SaveDC(d);
    IntersectClipRect(d, 0, 0, 50, 50);
    // -1 returns to the latest SaveDC, which drops the narrower clip set in between.
    RestoreDC(d, -1);
    DeleteObject(pen);
    DeleteObject(br);
    DeleteObject(f);
    DeleteObject(rg);
    DeleteObject(r2);
}
void MetafileSeeds()
{
    HDC d = CreateMetaFile(nullptr);
    MetaScene(d);
    std::string wmf = Bits16(CloseMetaFile(d));
    Put("wmf", "scene.wmf", wmf);
    // The 22-byte placeable header: the key with its low word first, a box from 0,0 to 100,100 and
    // 96 units to the inch. On a little-endian host it starts with D7 CD C6 9A, the bytes the
    // target tests for before skipping it.
    uint16_t w[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 96, 0, 0, 0};
    // The last word is the XOR of the ten before it: 0xCDD7 ^ 0x9AC6 is 0x5711, the two 100s
    // cancel out, and 96 makes it 0x5771.
    for (int i = 0; i < 10; ++i) w[10] ^= w[i];
    Put("wmf", "placeable.wmf", std::string(reinterpret_cast<const char*>(w), 22) + wmf);
    Put("wmf", "cut.wmf", wmf.substr(0, wmf.size() / 2));
    // The closing record is three words long, so cutting 6 bytes removes just that record.
    Put("wmf", "no-end.wmf", wmf.substr(0, wmf.size() - 6));
    // Extents in hundredths of a millimetre: 2540 is one inch each way.
    METAFILEPICT mfp{MM_ANISOTROPIC, 2540, 2540, nullptr};
    std::string emf = Bits32(SetWinMetaFileBits(
        static_cast<UINT>(wmf.size()), reinterpret_cast<const BYTE*>(wmf.data()), nullptr, &mfp));
    Put("emf", "scene.emf", emf);
    Put("emf", "cut.emf", emf.substr(0, emf.size() / 2));
    RECT frame{0, 0, 2540, 1270};
    HDC e = CreateEnhMetaFile(nullptr, nullptr, &frame, "seed");
    MetaScene(e);
    Put("emf", "context.emf", Bits32(CloseEnhMetaFile(e)));
}

} // namespace

// BMP files of every header and depth the loader takes: a colour table of four entries, RLE8
// and RLE4 runs with deltas, 16-bit fields, a V5 header with alpha, a top-down file, a core
// header, 24 and 32 bits; and one that claims more rows than it holds.
std::string Str(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}
void BmpSeeds()
{
    using v3dtest::Bytes;
    using v3dtest::File;
    const auto table4 = [] {
        Bytes t;
        // Four entries in the order blue, green, red, reserved: black, red, green and blue. They
        // take 16 bytes, the figure passed to File with each picture that uses them.
        t.Raw({0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});
        return t;
    };
    Bytes rle8 = table4();
    // First row: two pixels of 1, one of 2, one of 3, then end of line. Second row: 0,3 starts
    // three literal pixels 3, 2, 1, with a zero to reach an even length; 0,1 ends the bitmap.
    rle8.Raw({2, 1, 1, 2, 1, 3, 0, 0, 0, 3, 3, 2, 1, 0, 0, 0, 0, 1});
    Put("bmp", "rle8", Str(File(4, 2, 8, 1 /* BI_RLE8 */, rle8, 16, 40, 4)));
    Bytes rle4 = table4();
    // Three pixels 1, 2, 1 from the nibbles of 0x12, a delta of one to the right, then one pixel
    // of 3: five in all, the width.
    rle4.Raw({3, 0x12, 0, 2, 1, 0, 1, 0x30, 0, 1});
    Put("bmp", "rle4", Str(File(5, 1, 4, 2 /* BI_RLE4 */, rle4, 16, 40, 4)));
    Bytes f565;
    // The three colour masks take the 12 bytes ahead of the pixels, which are red, green, blue and
    // white.
    f565.U32(0xF800).U32(0x07E0).U32(0x001F).U16(0xF800).U16(0x07E0).U16(0x001F).U16(0xFFFF);
    Put("bmp", "rgb565", Str(File(4, 1, 16, 3 /* BI_BITFIELDS */, f565, 12)));
    Bytes v5;
    v5.U32(0x80FF0000).U32(0xFF00FF00);
    std::vector<uint8_t> f = File(2, 1, 32, 3, v5, 0, 124);
    const uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // In the longer header the masks are part of the header itself, right after its first 40
    // bytes, so they are patched in at offset 54 of the file, low byte first.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) f[14 + 40 + 4 * i + k] = (uint8_t)(masks[i] >> (8 * k));
    Put("bmp", "v5alpha", Str(f));
    Bytes top;
    // Each row has 6 bytes of pixels and 2 of padding. The negative height makes red and green the
    // top row.
    top.Raw({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
    Put("bmp", "topdown", Str(File(2, -2, 24, 0, top, 0)));
    Bytes core;
    // The core form is built by hand: its palette entries have three bytes, so the pixels start at
    // 14 + 12 + 768 = 794.
    core.Raw({'B', 'M'}).U32(0).U32(0).U32(14 + 12 + 256 * 3);
    core.U32(12).U16(3).U16(1).U16(1).U16(8);
    for (unsigned i = 0; i < 256; ++i) core.Raw({i, 0, 255 - i});
    core.Raw({0, 255, 7, 0});
    Put("bmp", "core", Str(core.v));
    Bytes px4 = table4();
    px4.Raw({0x12, 0x30, 0, 0});
    Put("bmp", "4bit", Str(File(3, 1, 4, 0, px4, 16, 40, 4)));
    Bytes px24;
    px24.Raw({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0});
    Put("bmp", "24bit", Str(File(3, 1, 24, 0, px24, 0)));
    Bytes px32;
    px32.U32(0xFF0000).U32(0x00FF00);
    Put("bmp", "32bit", Str(File(2, 1, 32, 0, px32, 0)));
    // A thousand rows of 12 bytes are claimed and one is present. At 4000 pixels the file stays
    // under the BMP target's limit and does reach the loader.
    Put("bmp", "short-rows", Str(File(4, 1000, 24, 0, px24, 0)));
}

// Pictures for CDibImage: 24- and 32-bit files with row padding, bit fields, a larger header,
// top-down rows, and refusals (8 bits, a negative width, rows missing, a size beyond the limit).
void DibSeeds()
{
    using v3dtest::Bytes;
    using v3dtest::File;
    Bytes pad;
    // Two rows of three pixels, each 9 bytes filled up to a stride of 12.
    pad.Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0});
    Put("dib", "24bit-padded", Str(File(3, 2, 24, 0, pad, 0)));
    Put("dib", "24bit-topdown", Str(File(3, -2, 24, 0, pad, 0)));
    Bytes px32;
    px32.U32(0xFF0000).U32(0x00FF00).U32(0x0000FF).U32(0xFFFFFF);
    Put("dib", "32bit", Str(File(2, 2, 32, 0, px32, 0)));
    Put("dib", "32bit-v5", Str(File(2, 2, 32, 0, px32, 0, 124)));
    Bytes fields;
    fields.U32(0xFF0000).U32(0xFF00).U32(0xFF).U32(0xFF0000).U32(0x00FF00);
    Put("dib", "32bit-bitfields", Str(File(2, 1, 32, 3, fields, 12)));
    Put("dib", "8bit", Str(File(2, 2, 8, 0, pad, 0)));
    Put("dib", "negative-width", Str(File(-3, 2, 24, 0, pad, 0)));
    // Forty rows of 12 bytes would need 480 bytes, where 24 are given.
    Put("dib", "rows-missing", Str(File(3, 40, 24, 0, pad, 0)));
    // Each side is 2^30, so a row of 4-byte pixels is 2^32 bytes, which wraps to 0 in 32 bits;
    // size checks need wider arithmetic.
    Put("dib", "huge", Str(File(0x40000000, -0x40000000, 32, 0, px32, 0)));
}

// Value-field files: a field the library writes, and short, damaged and CR LF files.
void ChgSeeds(const std::string& tmp)
{
    CChang field;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Each of the nine cells is cut along its diagonal into two triangles, both
            // counterclockwise, whose heights are x + y. The field is thus a plane rising from 0
            // to 6.
            CFPoint c[3] = {{float(i), float(j), float(i + j)},
                            {float(i + 1), float(j), float(i + j + 1)},
                            {float(i + 1), float(j + 1), float(i + j + 2)}};
            CFPoint d[3] = {c[0], c[2], {float(i), float(j + 1), float(i + j + 1)}};
            field.AddTri(c);
            field.AddTri(d);
        }
    // One stored value is set far above those heights, though still within a float's range.
    field.m_arrayNode[4].value[1] = 1e20f;
    field.SaveData((tmp + "/net.chg").c_str());
    Put("chg", "net.chg", Slurp(tmp + "/net.chg"));
    Put("chg", "one-triangle-crlf.chg", "3,1\r\n0,0,5.5\r\n1,0,1\r\n0,1,2\r\n1,2,3\r\n");
    Put("chg", "short-lines.chg", "2,0\n1,2\n1 2\t7\n");
    Put("chg", "truncated.chg", "4,2\n0,0,1\n1,0,2\n");
    // The triangle names node 4 where the file declares three; 1,2,3 in the other seeds shows that
    // numbering starts at 1.
    Put("chg", "node-out-of-range.chg", "3,1\n0,0\n1,0\n0,1\n1,2,4\n");
    Put("chg", "degenerate.chg", "3,2\n0,0,nan\n0,0,1e30\n2,2,-1e30\n1,1,1\n1,2,3\n");
}

// RTF: what the rich edit writes, and hand-made cases of the markup other writers use.
void RtfSeeds()
{
    HWND rich = ::CreateWindowEx(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    if (rich) {
        ::SendMessage(rich, EM_REPLACESEL, 0,
                      reinterpret_cast<LPARAM>("\xbc\xc6\xcb\xe3 A2 {x}\\y\r\n\tline"));
        CHARFORMAT cf{};
        cf.cbSize = sizeof cf;
        // Only the members named in the mask are applied. The height of 320 twips is 16 points.
        cf.dwMask = CFM_BOLD | CFM_FACE | CFM_SIZE | CFM_COLOR;
        cf.dwEffects = CFE_BOLD;
        cf.yHeight = 320;
        cf.crTextColor = RGB(255, 0, 0);
        std::strcpy(cf.szFaceName, "\xba\xda\xcc\xe5");
        cf.bCharSet = 134;
        ::SendMessage(rich, EM_SETSEL, 0, 6);
        ::SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        std::string out;
        // The lambda captures nothing, so it converts to the plain callback pointer; the string
        // reaches it through the cookie instead.
        EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0,
                      [](DWORD_PTR c, LPBYTE b, LONG n, LONG* done) -> DWORD {
                          reinterpret_cast<std::string*>(c)->append(reinterpret_cast<char*>(b),
                                                                    (size_t)n);
                          *done = n;
                          return 0;
                      }};
        ::SendMessage(rich, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
        Put("rtf", "written.rtf", out);
    }
    PlatformResetWindows();
    Put("rtf", "book.rtf",
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset134 "
        "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 "
        "Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\r\n\\plain\\f0\\fs24\\cf0\\b "
        "\\'bc\\'c6\\'cb\\'e3\\'ca\\'e9\\par\r\n\\plain\\f1\\fs20\\cf1 "
        "A\\super 2\\nosupersub  \\up6 u\\dn4 d\\tab t\\line l\\page}\r\n");
    Put("rtf", "unicode.rtf", "{\\rtf1\\uc1\\u35745?\\uc2\\u31639\\'cb\\'e3\\uc0\\u-26725 x}");
    Put("rtf", "styles.rtf",
        "{\\rtf1{\\stylesheet{\\s0\\fs20 Normal;}{\\s1\\sbasedon0\\b\\qc Heading;}"
        "{\\*\\cs2\\i Emphasis;}}\\s1 H\\par\\pard\\plain\\loch\\f0\\dbch\\af1 a\\'bc\\'c6"
        "{\\dbch\\ab \\'cb\\'e3}{\\cs2 e}}");
    Put("rtf", "paragraphs.rtf",
        "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-240\\sb120\\sa240 centred\\par\\pard\\qr right"
        "\\par\\pard\\qj\\tx1440\\tx2880 a\\tab b\\par}");
    Put("rtf", "table.rtf",
        "{\\rtf1\\trowd\\trgaph108\\trleft0\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\clbrdrb"
        "\\brdrs\\clbrdrr\\brdrs\\cellx1000\\clbrdrb\\brdrdb\\cellx2000\\pard\\intbl A\\cell "
        "B\\cell\\row\\trowd\\cellx1500\\pard\\intbl C\\cell\\row\\pard after\\par}");
    // Pictures as hex digits and as raw data. After \bin4 and its one blank come exactly four raw
    // bytes, which must not be parsed as markup.
    Put("rtf", "pictures.rtf",
        "{\\rtf1 a{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1440\\pichgoal720 "
        "010009000003220000000000050000000b0200000000050000000c0232006400030000000000}"
        "b{\\pict\\dibitmap0\\picw2\\pich1\\picwgoal300\\pichgoal150 "
        "28000000020000000100000001001800000000000800000000000000000000000000000000000000"
        "0000ff00ff0000000000}c{\\pict\\pngblip\\picw1\\pich1\\bin4 \x89PNG}d"
        "{\\*\\shppict{\\pict\\emfblip 0100}}{\\nonshppict{\\pict\\wmetafile8 00}}}");
    // The braces after \bin2 are two data bytes, not a group; a reader that counted them as one
    // would still keep its nesting balanced.
    Put("rtf", "skipped.rtf",
        "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}{\\*\\unknown b}\\bin2 {}c"
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}");
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTPUT_DIR\n");
        return 2;
    }
    fuzz::QuietReports();
    g_out = argv[1];
    mkdir(g_out.c_str(), 0755);
    // A writable array, because mkdtemp replaces the X's in place and returns a pointer to it; tmp
    // is valid as long as tmpl is.
    char tmpl[] = "/tmp/v3d_seeds_XXXXXX";
    const char* tmp = mkdtemp(tmpl);
    if (!tmp) return 1;
    DxfSeeds(tmp);
    DxbSeeds(tmp);
    LinSeeds();
    PatSeeds();
    ScannerSeeds();
    OneStringSeeds(tmp);
    RegionSeeds();
    DialogSeeds();
    GeometrySeeds();
    ShxSeeds();
    MetafileSeeds();
    BmpSeeds();
    DibSeeds();
    ChgSeeds(tmp);
    RtfSeeds();
    // Runs after the last function that takes tmp; by then Slurp and Put have copied what the
    // corpus needs out of the scratch folder.
    std::filesystem::remove_all(tmp);
    return 0;
}
