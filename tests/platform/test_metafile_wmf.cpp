// Windows metafiles: the records of each call, the header, the object table, 16-bit clipping,
// playing onto a memory context, files read by other programs, and hostile bits refused.
#include <cstring>
#include <functional>

#include "GdiCanvas.h"
#include "MetaTest.h"
#include "tests/common/Pil.h"

namespace {

// Checks Windows metafiles in both directions: the words written for each GDI call, and the pixels
// that come out when the records are played. Record runs a drawing function on a metafile context,
// closes it into a handle, and returns the handle's bytes, which the tests split with RecordsOf or
// load again through SetMetaFileBitsEx. With a path the metafile goes to that file as well, and
// the file outlives the deleted handle. The play tests compare or probe GdiCanvas pixels, and Bits
// assembles malformed input by hand to show that it is refused at loading or at playing.
std::vector<uint8_t> Record(const std::function<void(HDC)>& draw, const char* path = nullptr)
{
    HDC mdc = CreateMetaFile(path);
    EXPECT_NE(mdc, nullptr);
    draw(mdc);
    HMETAFILE h = CloseMetaFile(mdc);
    EXPECT_NE(h, nullptr);
    std::vector<uint8_t> b = BitsOf(h);
    DeleteMetaFile(h);
    return b;
}

// One GDI call with the function number and the parameter words it must produce, in the order they
// stand in the record.
struct CallCase {
    const char* name;
    std::function<void(HDC)> draw;
    uint16_t fn;
    std::vector<int16_t> params;
};

TEST(WmfWrite, EachCallBecomesItsRecord)
{
    const POINT tri[3] = {{1, 2}, {30, 4}, {5, 60}};
    const POINT two[5] = {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}};
    const INT counts[2] = {3, 2};
    // Scalar arguments are mostly stored last to first: LineTo(7, 8) gives {8, 7}. Point lists
    // keep their order after a count. A 32-bit value is stored low word first, so RGB(1, 2, 3),
    // which is 0x00030201, becomes 0x0201, 0x0003, and PATCOPY, 0x00F00021, becomes 0x0021,
    // 0x00F0. Text is packed two bytes to a word with the first character in the low byte, and an
    // odd length is padded with zero: "abc" takes two words. TA_CENTER | TA_BASELINE is 6 + 24 =
    // 30.
    const CallCase cases[] = {
        {"MoveTo", [](HDC d) { MoveToEx(d, 3, -4, nullptr); }, META_MOVETO, {-4, 3}},
        {"LineTo", [](HDC d) { LineTo(d, 7, 8); }, META_LINETO, {8, 7}},
        {"Rectangle", [](HDC d) { Rectangle(d, 1, 2, 3, 4); }, META_RECTANGLE, {4, 3, 2, 1}},
        {"Ellipse", [](HDC d) { Ellipse(d, -1, -2, 30, 40); }, META_ELLIPSE, {40, 30, -2, -1}},
        {"RoundRect",
         [](HDC d) { RoundRect(d, 0, 0, 50, 40, 6, 8); },
         META_ROUNDRECT,
         {8, 6, 40, 50, 0, 0}},
        {"Arc",
         [](HDC d) { Arc(d, 0, 0, 20, 20, 20, 10, 0, 10); },
         META_ARC,
         {10, 0, 10, 20, 20, 20, 0, 0}},
        {"Chord",
         [](HDC d) { Chord(d, 0, 0, 20, 20, 20, 10, 0, 10); },
         META_CHORD,
         {10, 0, 10, 20, 20, 20, 0, 0}},
        {"Pie",
         [](HDC d) { Pie(d, 0, 0, 20, 20, 20, 10, 0, 10); },
         META_PIE,
         {10, 0, 10, 20, 20, 20, 0, 0}},
        {"Polyline", [&](HDC d) { Polyline(d, tri, 3); }, META_POLYLINE, {3, 1, 2, 30, 4, 5, 60}},
        {"Polygon", [&](HDC d) { Polygon(d, tri, 3); }, META_POLYGON, {3, 1, 2, 30, 4, 5, 60}},
        {"PolyPolygon",
         [&](HDC d) { PolyPolygon(d, two, counts, 2); },
         META_POLYPOLYGON,
         {2, 3, 2, 0, 0, 10, 0, 10, 10, 20, 20, 30, 20}},
        {"SetPixel",
         [](HDC d) { SetPixel(d, 5, 6, RGB(1, 2, 3)); },
         META_SETPIXEL,
         {0x0201, 0x0003, 6, 5}},
        {"PatBlt",
         [](HDC d) { PatBlt(d, 1, 2, 30, 40, PATCOPY); },
         META_PATBLT,
         {0x0021, 0x00F0, 40, 30, 2, 1}},
        {"MapMode", [](HDC d) { SetMapMode(d, MM_ANISOTROPIC); }, META_SETMAPMODE, {8}},
        {"WindowOrg", [](HDC d) { SetWindowOrgEx(d, -5, 7, nullptr); }, META_SETWINDOWORG, {7, -5}},
        {"WindowExt",
         [](HDC d) { SetWindowExtEx(d, 1000, -500, nullptr); },
         META_SETWINDOWEXT,
         {-500, 1000}},
        {"ViewportOrg",
         [](HDC d) { SetViewportOrgEx(d, 9, 10, nullptr); },
         META_SETVIEWPORTORG,
         {10, 9}},
        {"ViewportExt",
         [](HDC d) { SetViewportExtEx(d, 640, 480, nullptr); },
         META_SETVIEWPORTEXT,
         {480, 640}},
        {"BkColor",
         [](HDC d) { SetBkColor(d, RGB(0x11, 0x22, 0x33)); },
         META_SETBKCOLOR,
         {0x2211, 0x0033}},
        {"TextColor",
         [](HDC d) { SetTextColor(d, RGB(0xFF, 0, 0x80)); },
         META_SETTEXTCOLOR,
         {0x00FF, 0x0080}},
        {"BkMode", [](HDC d) { SetBkMode(d, TRANSPARENT); }, META_SETBKMODE, {1}},
        {"TextAlign",
         [](HDC d) { SetTextAlign(d, TA_CENTER | TA_BASELINE); },
         META_SETTEXTALIGN,
         {30}},
        {"ROP2", [](HDC d) { SetROP2(d, R2_XORPEN); }, META_SETROP2, {7}},
        {"FillMode", [](HDC d) { SetPolyFillMode(d, WINDING); }, META_SETPOLYFILLMODE, {2}},
        {"StretchMode", [](HDC d) { SetStretchBltMode(d, HALFTONE); }, META_SETSTRETCHBLTMODE, {4}},
        {"SaveDC", [](HDC d) { SaveDC(d); }, META_SAVEDC, {}},
        {"IntersectClip",
         [](HDC d) { IntersectClipRect(d, 1, 2, 3, 4); },
         META_INTERSECTCLIPRECT,
         {4, 3, 2, 1}},
        {"ExcludeClip",
         [](HDC d) { ExcludeClipRect(d, 1, 2, 3, 4); },
         META_EXCLUDECLIPRECT,
         {4, 3, 2, 1}},
        {"OffsetClip", [](HDC d) { OffsetClipRgn(d, 5, -6); }, META_OFFSETCLIPRGN, {-6, 5}},
        {"TextOut",
         [](HDC d) { TextOut(d, 10, 20, "abc", 3); },
         META_TEXTOUT,
         {3, 'a' | ('b' << 8), 'c', 20, 10}},
        {"ExtTextOut",
         [](HDC d) {
             // The rectangle is stored left, top, right, bottom, unlike the reversed scalars. It
             // stands between the options and the string, and the spacing array comes last with
             // one word per byte of text.
             RECT rc{1, 2, 3, 4};
             INT dx[2] = {7, 8};
             ExtTextOut(d, 10, 20, ETO_CLIPPED, &rc, "ab", 2, dx);
         },
         META_EXTTEXTOUT,
         {20, 10, 2, ETO_CLIPPED, 1, 2, 3, 4, 'a' | ('b' << 8), 7, 8}},
        // Coordinates beyond the 16-bit range are clipped, never wrapped.
        {"Clipped",
         [](HDC d) { Rectangle(d, -70000, 40000, 65536, -32769); },
         META_RECTANGLE,
         {-32768, 32767, 32767, -32768}},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MetaRecord16> recs = RecordsOf(Record(c.draw));
        // Exactly the call's own record and the end record: a context that wrote default settings
        // first would fail here.
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(recs[0].fn, c.fn);
        // In the clipped case the right edge 65536 must become 32767. Plain truncation to 16 bits
        // would give 0 and move the edge to the origin.
        EXPECT_EQ(recs[0].params, c.params);
        EXPECT_EQ(recs[1].fn, META_EOF);
    }
}

TEST(WmfWrite, HeaderAndObjectTable)
{
    std::vector<uint8_t> b = Record([](HDC d) {
        HPEN p1 = CreatePen(PS_DASH, 3, RGB(255, 0, 0));
        HBRUSH br = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
        HGDIOBJ oldPen = SelectObject(d, p1);
        SelectObject(d, br);
        Rectangle(d, 0, 0, 10, 10);
        SelectObject(d, p1); // selected again: no second creation
        // The stock pen was never created in this metafile, so restoring it writes a creation
        // record before the selection. Entries 0 and 1 are in use by then, so it takes entry 2.
        SelectObject(d, oldPen);
        DeleteObject(p1); // its entry (0) is freed...
        HPEN p2 = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
        SelectObject(d, p2); // ...and taken by the next object
        LineTo(d, 5, 5);
        DeleteObject(p2);
        DeleteObject(br);
    });
    std::vector<MetaRecord16> r = RecordsOf(b);
    std::vector<uint16_t> fns;
    for (auto& x : r) fns.push_back(x.fn);
    const std::vector<uint16_t> want = {
        META_CREATEPENINDIRECT, META_SELECTOBJECT, META_CREATEBRUSHINDIRECT,
        META_SELECTOBJECT,      META_RECTANGLE,    META_SELECTOBJECT,
        META_CREATEPENINDIRECT, META_SELECTOBJECT, META_DELETEOBJECT,
        META_CREATEPENINDIRECT, META_SELECTOBJECT, META_LINETO,
        META_DELETEOBJECT,      META_DELETEOBJECT, META_EOF};
    // An assertion rather than an expectation, because the checks below index into the records up
    // to r[13].
    ASSERT_EQ(fns, want);
    // A pen is its style, its width as an x and y pair with y unused, and its colour low word
    // first: RGB(255, 0, 0) gives 0x00FF, 0.
    EXPECT_EQ(r[0].params, (std::vector<int16_t>{PS_DASH, 3, 0, 0x00FF, 0}));
    EXPECT_EQ(r[1].params, (std::vector<int16_t>{0}));
    // A brush is its style, its colour in two words, and its hatch. RGB(0, 0, 255) is 0x00FF0000,
    // so the low word is 0 and the high word 0x00FF.
    EXPECT_EQ(r[2].params, (std::vector<int16_t>{BS_HATCHED, 0, 0x00FF, HS_CROSS}));
    EXPECT_EQ(r[3].params, (std::vector<int16_t>{1}));
    EXPECT_EQ(r[5].params, (std::vector<int16_t>{0}));  // p1 again
    EXPECT_EQ(r[7].params, (std::vector<int16_t>{2}));  // the stock pen takes entry 2
    EXPECT_EQ(r[8].params, (std::vector<int16_t>{0}));  // p1 deleted
    EXPECT_EQ(r[10].params, (std::vector<int16_t>{0})); // p2 in the freed entry
    EXPECT_EQ(r[12].params, (std::vector<int16_t>{0}));
    // The brush goes from entry 1. No deletion is written for the stock pen's entry 2.
    EXPECT_EQ(r[13].params, (std::vector<int16_t>{1}));

    // Header: type, header size, version, size in words, objects, largest record.
    EXPECT_EQ(Le16(b, 0), 1);
    EXPECT_EQ(Le16(b, 2), 9);
    EXPECT_EQ(Le16(b, 4), 0x0300);
    // The size field counts 16-bit words and includes the header itself.
    EXPECT_EQ(Le32(b, 6) * 2, b.size());
    // Four objects are created, but p2 reuses entry 0, so the table needs only three entries.
    EXPECT_EQ(Le16(b, 10), 3);
    EXPECT_EQ(Le32(b, 12), 8u); // a pen creation: 3 + 5 words
    EXPECT_EQ(Le16(b, 16), 0);
}

TEST(WmfWrite, FontRegionsAndBitmaps)
{
    std::vector<uint8_t> b = Record([](HDC d) {
        // GBK face name (the Song face), character set 134, escapement 900.
        HFONT f = CreateFont(-24, 0, 900, 900, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                             "\xCB\xCE\xCC\xE5");
        SelectObject(d, f);
        HRGN rg = CreateRectRgn(0, 0, 10, 20);
        HRGN r2 = CreateRectRgn(30, 0, 40, 20);
        // The two rectangles cover the same rows, so their union is a single scan with two spans,
        // which the region record below relies on.
        CombineRgn(rg, rg, r2, RGN_OR);
        HBRUSH br = CreateSolidBrush(RGB(9, 8, 7));
        FillRgn(d, rg, br);
        SelectClipRgn(d, rg);
        uint32_t px[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
        BITMAPINFO bi{};
        bi.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        StretchDIBits(d, 0, 0, 20, 20, 0, 0, 2, 2, px, &bi, DIB_RGB_COLORS, SRCCOPY);
        DeleteObject(br);
        DeleteObject(rg);
        DeleteObject(r2);
        DeleteObject(f);
    });
    std::vector<MetaRecord16> r = RecordsOf(b);
    ASSERT_GE(r.size(), 10u);
    ASSERT_EQ(r[0].fn, META_CREATEFONTINDIRECT);
    const std::vector<int16_t>& fp = r[0].params;
    // That is 10 + 8 + 32 = 50 bytes, or 25 words. The face starts at byte 18, which is word 9.
    ASSERT_EQ(fp.size(), 25u); // 5 words, 8 bytes, 32 bytes of face
    EXPECT_EQ(fp[0], -24);
    EXPECT_EQ(fp[2], 900);
    EXPECT_EQ(fp[4], FW_BOLD);
    // The byte fields start at word 5 with italic and underline. Word 6 holds strike-out in its
    // low byte and the character set in its high byte.
    EXPECT_EQ((uint16_t)fp[6] >> 8, GB2312_CHARSET); // charset: the fourth byte
    EXPECT_EQ((uint16_t)fp[9], 0xCECB);              // the face's first bytes, as GBK
    EXPECT_EQ((uint16_t)fp[10], 0xE5CC);
    // The fill: brush, region, fill, then both temporary entries freed.
    EXPECT_EQ(r[2].fn, META_CREATEBRUSHINDIRECT);
    EXPECT_EQ(r[3].fn, META_CREATEREGION);
    const std::vector<int16_t>& rp = r[3].params;
    // Words 0 to 6 are fixed fields, 7 to 10 the bounds, and the scans follow from word 11.
    EXPECT_EQ(rp[1], 6);                                             // region object
    EXPECT_EQ(rp[5], 1);                                             // one scan
    EXPECT_EQ(std::vector<int16_t>(rp.begin() + 7, rp.begin() + 11), // bounds
              (std::vector<int16_t>{0, 0, 40, 20}));
    // The scan reads: 4 x values, rows 0 to 20, spans 0 to 10 and 30 to 40, then the count 4
    // again. The count is of x values, not of spans.
    EXPECT_EQ(std::vector<int16_t>(rp.begin() + 11, rp.end()),
              (std::vector<int16_t>{4, 0, 20, 0, 10, 30, 40, 4}));
    EXPECT_EQ(r[4].fn, META_FILLREGION);
    // The region's entry comes first, then the brush's. The font still holds entry 0, so the brush
    // got 1 and the region 2.
    EXPECT_EQ(r[4].params, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(r[5].fn, META_DELETEOBJECT);
    EXPECT_EQ(r[6].fn, META_DELETEOBJECT);
    EXPECT_EQ(r[8].fn, META_SELECTCLIPREGION);
    EXPECT_EQ(r[10].fn, META_STRETCHDIB);
    const std::vector<int16_t>& sp = r[10].params;
    // The raster operation comes first, low word before high word, then the colour usage. The
    // source height, width, y and x follow, then the same four for the destination, so 2, 2 is the
    // source size and 20, 20 the destination size.
    EXPECT_EQ(std::vector<int16_t>(sp.begin(), sp.begin() + 11),
              (std::vector<int16_t>{0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 0, 0}));
    // The 40-byte header is 20 words and the four 32-bit pixels are 8. A 32-bit bitmap brings no
    // colour table.
    EXPECT_EQ(sp.size(), 11u + 20 + 8); // header 40 bytes, 16 bytes of pixels
}

// The scene both drawn directly and played from a metafile.
void Scene(HDC d)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    HBRUSH br = CreateSolidBrush(RGB(0, 120, 0));
    // The previous pen and brush are kept so that they can be selected again at the end, before
    // the new ones are deleted; an object should not be deleted while a context still uses it.
    HGDIOBJ op = SelectObject(d, pen), ob = SelectObject(d, br);
    Rectangle(d, 4, 4, 30, 20);
    Ellipse(d, 34, 4, 60, 30);
    const POINT tri[3] = {{5, 60}, {30, 35}, {55, 60}};
    // With the null brush the triangle is drawn as an outline only and does not paint over what
    // lies beneath it.
    SelectObject(d, GetStockObject(NULL_BRUSH));
    Polygon(d, tri, 3);
    MoveToEx(d, 0, 63, nullptr);
    LineTo(d, 63, 32);
    SetTextColor(d, RGB(0, 0, 255));
    SetBkMode(d, TRANSPARENT);
    TextOut(d, 6, 22, "Wq", 2);
    SelectObject(d, op);
    SelectObject(d, ob);
    DeleteObject(pen);
    DeleteObject(br);
}

TEST(WmfPlay, MatchesDirectDrawing)
{
    GdiCanvas direct, played;
    Scene(direct.dc);
    HDC mdc = CreateMetaFile(nullptr);
    Scene(mdc);
    HMETAFILE h = CloseMetaFile(mdc);
    ASSERT_TRUE(PlayMetaFile(played.dc, h));
    // A comparison yields 0 or 1, so the sum counts differing pixels. Up to 8 of the 64 * 64 =
    // 4096 may differ.
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differ += direct.At(x, y) != played.At(x, y);
    EXPECT_LE(differ, 8) << "pixels that differ";
    // Two blank canvases would also agree, so this makes sure that the scene was really drawn.
    EXPECT_GT(played.InkCount(), 800);
    // The play leaves the context as it found it.
    EXPECT_EQ(GetTextColor(played.dc), RGB(0, 0, 0));
    DeleteMetaFile(h);
}

TEST(WmfPlay, FilesRoundTripAndCopy)
{
    std::string path = TmpPath("wmf_roundtrip.wmf"), copy = TmpPath("wmf_copy.wmf");
    // Record deletes its handle before returning, so the next call has to read the metafile back
    // from the file.
    std::vector<uint8_t> mem = Record(Scene, path.c_str());
    HMETAFILE h = GetMetaFile(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BitsOf(h), mem);
    HMETAFILE c = CopyMetaFile(h, copy.c_str());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ReadText(copy), ReadText(path));
    HMETAFILE s = SetMetaFileBitsEx((UINT)mem.size(), mem.data());
    // One canvas plays the copy made through the file and the other plays the bytes held in
    // memory. Both hold the same records, so here the pixels must match exactly.
    GdiCanvas a, b;
    EXPECT_TRUE(PlayMetaFile(a.dc, c));
    EXPECT_TRUE(PlayMetaFile(b.dc, s));
    EXPECT_EQ(a.Image().pixels, b.Image().pixels);
    for (HMETAFILE x : {h, c, s}) EXPECT_TRUE(DeleteMetaFile(x));
    // The loop above has already deleted h, and a second deletion must report failure.
    EXPECT_FALSE(DeleteMetaFile(h));
    EXPECT_EQ(GetMetaFile(TmpPath("no-such.wmf").c_str()), nullptr);
    EXPECT_EQ(CreateMetaFile("/no-such-folder/x.wmf"), nullptr);
}

TEST(WmfPlay, PlaceableFileReadElsewhere)
{
    V3D_REQUIRE_PIL();
    std::vector<uint8_t> bits = Record([](HDC d) {
        SetMapMode(d, MM_ANISOTROPIC);
        SetWindowExtEx(d, 1000, 500, nullptr);
        Rectangle(d, 0, 0, 1000, 500);
    });
    std::string path = TmpPath("placeable.wmf");
    // The placeable header gives the bounds and 1000 units per inch. A picture of 1000 x 500 units
    // is thus 1 x 0.5 inch, which Pillow reports as 72 x 36 pixels at 72 per inch.
    ASSERT_TRUE(WriteFileBytes(path, Placeable(bits, 0, 0, 1000, 500, 1000)));
    std::string out = RunCapture("/usr/bin/python3 -c \"from PIL import Image; im = "
                                 "Image.open('" +
                                 path + "'); print(im.info['wmf_bbox'], im.size)\" 2>&1");
    EXPECT_EQ(out, "(0, 0, 1000, 500) (72, 36)\n");
    // The records after the header are what was written.
    std::vector<uint8_t> file;
    std::string text = ReadText(path);
    // The placeable header is 22 bytes long and is not part of the metafile bits, so it is dropped
    // before they are compared and loaded.
    file.assign(text.begin() + 22, text.end());
    EXPECT_EQ(file, bits);
    // Read as a reader of placeable files does: the records after the header play.
    HMETAFILE h = SetMetaFileBitsEx((UINT)file.size(), file.data());
    ASSERT_NE(h, nullptr);
    GdiCanvas cv;
    // The map mode comes first because the viewport extent is ignored under MM_TEXT. The records
    // supply the window extent of 1000 x 500 and the caller the viewport of 40 x 20, so the two
    // together scale the rectangle to the canvas.
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetViewportExtEx(cv.dc, 40, 20, nullptr);
    EXPECT_TRUE(PlayMetaFile(cv.dc, h));
    SetMapMode(cv.dc, MM_TEXT);
    RECT ink = cv.InkBox();
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.top, 0);
    // The right edge of a rectangle is exclusive, so a width of 40 pixels ends at 39, with one
    // pixel allowed for rounding.
    EXPECT_NEAR(ink.right, 39, 1);
    EXPECT_NEAR(ink.bottom, 19, 1);
    DeleteMetaFile(h);
}

TEST(WmfPlay, OtherRendererDrawsTheFile)
{
    if (!HaveProgram("/usr/bin/wmf2svg")) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    std::string path = TmpPath("scene.wmf"), svg = TmpPath("scene.svg");
    std::vector<uint8_t> bits = Record([](HDC d) {
        SetMapMode(d, MM_ANISOTROPIC);
        SetWindowExtEx(d, 200, 100, nullptr);
        HBRUSH br = CreateSolidBrush(RGB(255, 0, 0));
        SelectObject(d, br);
        Rectangle(d, 10, 10, 90, 90);
        Ellipse(d, 110, 10, 190, 90);
        MoveToEx(d, 0, 95, nullptr);
        LineTo(d, 200, 95);
        TextOut(d, 120, 50, "Wq", 2);
        DeleteObject(br);
    });
    ASSERT_TRUE(WriteFileBytes(path, Placeable(bits, 0, 0, 200, 100, 96)));
    RunCapture("/usr/bin/wmf2svg -o " + svg + " " + path + " 2>&1");
    std::string s = ReadText(svg);
    ASSERT_FALSE(s.empty());
    if (HaveProgram("/usr/bin/wmf2gd")) // kept for people to look at
        RunCapture("/usr/bin/wmf2gd -t png -o " + TmpPath("scene-wmf2gd.png") + " " + path +
                   " 2>&1");
    // The rectangle in the left half, red; the ellipse centred in the right half; the text.
    EXPECT_NE(s.find("<rect"), std::string::npos) << s;
    EXPECT_NE(s.find("<ellipse"), std::string::npos) << s;
    EXPECT_NE(s.find("Wq"), std::string::npos) << s;
    EXPECT_NE(s.find("fill:red"), std::string::npos) << s;
    // Returns the first value of the attribute that follows the given text, or -1 when it is not
    // found. The added 2 skips the equals sign and the opening quote.
    auto num = [&](const std::string& after, const std::string& attr) {
        size_t at = s.find(after);
        at = s.find(attr + "=\"", at);
        return at == std::string::npos ? -1.0 : std::atof(s.c_str() + at + attr.size() + 2);
    };
    double w = num("<svg", "width");
    ASSERT_GT(w, 0);
    // Positions are compared with the drawing's own width, so the test does not depend on the
    // scale the converter chose. The ellipse runs from 110 to 190 in a window of 200, so its
    // centre 150 lies at 0.75 of the width.
    EXPECT_LT(num("<rect", "x"), w / 2);
    EXPECT_NEAR(num("<ellipse", "cx"), w * 0.75, w * 0.02);
}

TEST(Stretch, HalftoneAveragesAndColourOnColourPicks)
{
    // The source's top left 2 x 2 pixels are a checkerboard of red and blue, which makes an
    // averaged pixel differ from any picked one.
    GdiCanvas src(4, 4), half(4, 4), pick(4, 4);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 255));
    SetPixel(src.dc, 0, 1, RGB(0, 0, 255));
    SetPixel(src.dc, 1, 1, RGB(255, 0, 0));
    struct Case {
        GdiCanvas* dst;
        int mode;
    } cases[] = {{&half, HALFTONE}, {&pick, COLORONCOLOR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetStretchBltMode(c.dst->dc, c.mode);
        EXPECT_EQ(GetStretchBltMode(c.dst->dc), c.mode);
        ASSERT_TRUE(StretchBlt(c.dst->dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY));
        // Enlarging copies pixels in both modes.
        ASSERT_TRUE(StretchBlt(c.dst->dc, 2, 0, 2, 2, src.dc, 0, 0, 1, 1, SRCCOPY));
        // This is the far corner of the 2 x 2 block enlarged from the single red pixel. That block
        // starts at x = 2, so it leaves the shrunken pixel at (0, 0) untouched.
        EXPECT_EQ(c.dst->At(3, 1), RGB(255, 0, 0));
    }
    // Two red and two blue pixels average 127.5 in each of these channels, which is expected to
    // round up to 128.
    EXPECT_EQ(half.At(0, 0), RGB(128, 0, 128));
    COLORREF p = pick.At(0, 0);
    // Which of the source pixels is picked is left open, but it has to be an unmixed colour.
    EXPECT_TRUE(p == RGB(255, 0, 0) || p == RGB(0, 0, 255));
}

// A played picture may scale 16-bit coordinates far beyond the device: the raster works on the
// device's rows only (a shape of millions of rows used to be built whole).
TEST(WmfPlay, HugeScaledShapesCostTheDeviceOnly)
{
    std::vector<uint8_t> bits = Record([](HDC d) {
        HBRUSH br = CreateSolidBrush(RGB(0, 0, 255));
        SelectObject(d, br);
        Ellipse(d, -30000, -30000, 30000, 30000);
        const POINT tri[3] = {{-32768, -32768}, {32767, -32768}, {0, 32767}};
        Polygon(d, tri, 3);
        RoundRect(d, -32000, -32000, 32000, 32000, 30000, 30000);
        DeleteObject(br);
    });
    HMETAFILE h = SetMetaFileBitsEx((UINT)bits.size(), bits.data());
    GdiCanvas cv;
    // The records set no mapping of their own, so the context's applies. One logical unit becomes
    // 300 pixels, which turns the ellipse's radius of 30000 into 9,000,000 pixels, and the
    // viewport origin puts the shapes' middle at the centre of the canvas.
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowExtEx(cv.dc, 1, 1, nullptr);
    SetViewportExtEx(cv.dc, 300, 300, nullptr);
    SetViewportOrgEx(cv.dc, 32, 32, nullptr);
    EXPECT_TRUE(PlayMetaFile(cv.dc, h));
    SetMapMode(cv.dc, MM_TEXT);
    SetViewportOrgEx(cv.dc, 0, 0, nullptr);
    // The whole canvas lies deep inside the shapes, so both its centre and its corner must have
    // the brush colour.
    EXPECT_EQ(cv.At(32, 32), RGB(0, 0, 255));
    EXPECT_EQ(cv.At(0, 63), RGB(0, 0, 255));
    DeleteMetaFile(h);
}

// Bits with a header of n objects and the given records (words of size, function, params).
std::vector<uint8_t> Bits(uint16_t nObjects, const std::vector<std::vector<uint16_t>>& recs,
                          bool eof = true)
{
    // The nine header words are type, header size, version, file size (two words), objects,
    // largest record (two words) and one unused. The largest record stays 0, and the well-formed
    // sample must play even so.
    std::vector<uint16_t> w = {1, 9, 0x0300, 0, 0, nObjects, 0, 0, 0};
    for (auto& r : recs) w.insert(w.end(), r.begin(), r.end());
    if (eof) w.insert(w.end(), {3, 0, 0});
    // Filled in last, when all records are in place. Only the low word of the size is set, so the
    // result has to stay below 65536 words.
    w[3] = (uint16_t)w.size();
    std::vector<uint8_t> b;
    // The words are written low byte first, whatever the byte order of the machine.
    for (uint16_t v : w) {
        b.push_back((uint8_t)v);
        b.push_back((uint8_t)(v >> 8));
    }
    return b;
}

TEST(WmfPlay, HostileBitsAreRefused)
{
    // A record starts with its size in words as two words, low first, then the function number.
    // Here 3 words of header and 5 of parameters make 8.
    const uint16_t pen[] = {8, 0, META_CREATEPENINDIRECT, 0, 1, 0, 0, 0};
    std::vector<uint16_t> penRec(pen, pen + 8);
    struct Bad {
        const char* name;
        std::vector<uint8_t> bits;
        bool loads; // SetMetaFileBitsEx accepts it (the play then fails)
    };
    std::vector<uint8_t> good = Bits(1, {penRec, {4, 0, META_SELECTOBJECT, 0}});
    // The end record is 6 bytes long, so cutting 5 leaves a single byte of it while the header
    // still states the full size.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
    std::vector<uint8_t> badHeader = good;
    // Byte 2 is the low half of the header size word, so 9 becomes 7.
    badHeader[2] = 7;
    // Loading refuses bits whose header or record sizes do not add up; a record of size 0 would
    // never let a walk over the records move on. Counts, handles and parameters inside a
    // well-sized record are judged only at play. The polygon claims 1000 points but has words for
    // one. The two poly-polygon counts add up to 120000, which no longer fits 16 bits, so the sum
    // must be taken in a wider type. The DIB claims 2000 x 2000 pixels of 4 bytes, or 16,000,000
    // bytes.
    const Bad cases[] = {
        {"truncated", truncated, false},
        {"header size", badHeader, false},
        {"record size 0", Bits(0, {{0, 0, META_LINETO, 1, 1}}), false},
        {"record beyond the end", Bits(0, {{200, 0, META_LINETO, 1, 1}}), false},
        {"too few parameters", Bits(0, {{4, 0, META_LINETO, 1}}), true},
        {"polygon count beyond record", Bits(0, {{6, 0, META_POLYGON, 1000, 1, 2}}), true},
        {"poly-polygon counts beyond record",
         Bits(0, {{9, 0, META_POLYPOLYGON, 2, 60000, 60000, 1, 2, 3}}), true},
        {"select of an empty entry", Bits(1, {{4, 0, META_SELECTOBJECT, 0}}), true},
        {"select beyond the table", Bits(1, {penRec, {4, 0, META_SELECTOBJECT, 40}}), true},
        {"more objects than the table", Bits(1, {penRec, penRec}), true},
        {"delete of an empty entry", Bits(2, {{4, 0, META_DELETEOBJECT, 1}}), true},
        {"text longer than record", Bits(0, {{7, 0, META_TEXTOUT, 5000, 0x4141, 0, 0}}), true},
        {"region scans beyond record",
         Bits(1, {{14, 0, META_CREATEREGION, 0, 6, 0, 0, 0, 50, 10, 0, 0, 9, 9}}), true},
        {"fill with a pen for a brush",
         Bits(2, {penRec,
                  {14, 0, META_CREATEREGION, 0, 6, 0, 0, 0, 0, 0, 0, 0, 9, 9},
                  {5, 0, META_FILLREGION, 1, 0}}),
         true},
        {"DIB larger than record", Bits(0, {{34,   0,    META_STRETCHDIB,
                                             0x20, 0xCC, 0,
                                             2,    2,    0,
                                             0,    2,    2,
                                             0,    0,    40,
                                             0,    2000, 0,
                                             2000, 0,    1,
                                             32,   0,    0,
                                             0,    0,    0,
                                             0,    0,    0,
                                             0,    0,    0,
                                             0}}),
         true},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        HMETAFILE h = SetMetaFileBitsEx((UINT)c.bits.size(), c.bits.data());
        EXPECT_EQ(h != nullptr, c.loads);
        if (!h) continue;
        GdiCanvas cv;
        // A single bad record has to make the whole play report failure, even where a valid pen
        // creation comes before it.
        EXPECT_FALSE(PlayMetaFile(cv.dc, h));
        DeleteMetaFile(h);
    }
    // The undamaged bits must load and play, which shows that the refusals above come from the
    // damage and not from the way Bits builds its data.
    HMETAFILE ok = SetMetaFileBitsEx((UINT)good.size(), good.data());
    GdiCanvas cv;
    EXPECT_TRUE(PlayMetaFile(cv.dc, ok));
    DeleteMetaFile(ok);
}

} // namespace
