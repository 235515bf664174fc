// Enhanced metafiles: made from Windows metafile bits and from their own contexts, the header,
// enumeration that rewrites records in place, fitted play, files for another converter, the way
// back to Windows metafile bits, and hostile bits refused.
#include <cstring>

#include "GdiCanvas.h"
#include "MetaTest.h"

namespace {

// A picture of 1000 x 500 logical units: a background rectangle, then a white line.
std::vector<uint8_t> Picture()
{
    HDC d = CreateMetaFile(nullptr);
    SetMapMode(d, MM_ANISOTROPIC);
    SetWindowOrgEx(d, 0, 0, nullptr);
    SetWindowExtEx(d, 1000, 500, nullptr);
    HBRUSH bg = CreateSolidBrush(RGB(0, 0, 200));
    SelectObject(d, bg);
    Rectangle(d, 0, 0, 1000, 500);
    HPEN white = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    SelectObject(d, white);
    MoveToEx(d, 0, 250, nullptr);
    LineTo(d, 1000, 250);
    DeleteObject(white);
    DeleteObject(bg);
    HMETAFILE h = CloseMetaFile(d);
    std::vector<uint8_t> b = BitsOf(h);
    DeleteMetaFile(h);
    return b;
}

HENHMETAFILE Enhanced(const std::vector<uint8_t>& wmf)
{
    METAFILEPICT mfp{MM_ANISOTROPIC, 2540, 1270, nullptr};
    return SetWinMetaFileBits((UINT)wmf.size(), wmf.data(), nullptr, &mfp);
}

TEST(Emf, HeaderFollowsThePictureDescription)
{
    std::vector<uint8_t> wmf = Picture();
    HENHMETAFILE h = Enhanced(wmf);
    ASSERT_NE(h, nullptr);
    ENHMETAHEADER head{};
    ASSERT_EQ(GetEnhMetaFileHeader(h, sizeof head, &head), sizeof head);
    EXPECT_EQ(head.iType, (DWORD)EMR_HEADER);
    EXPECT_EQ(head.dSignature, (DWORD)ENHMETA_SIGNATURE);
    EXPECT_EQ(head.rclFrame.right, 2540);
    EXPECT_EQ(head.rclFrame.bottom, 1270);
    EXPECT_EQ(head.rclBounds.right, 1000); // the picture's window
    EXPECT_EQ(head.rclBounds.bottom, 500);
    EXPECT_EQ(head.nBytes, GetEnhMetaFileBits(h, 0, nullptr));
    EXPECT_EQ(head.nHandles, 3); // the metafile itself and two objects
    // Records: header, map mode, window org and extent, brush, select, rectangle, pen, select,
    // move, line, two deletions, end.
    EXPECT_EQ(head.nRecords, 14u);
    EXPECT_EQ(GetEnhMetaFileHeader(h, 0, nullptr), sizeof head);
    EXPECT_TRUE(DeleteEnhMetaFile(h));
    EXPECT_FALSE(DeleteEnhMetaFile(h));
    // Without a picture description, the frame comes from the extent at 96 pixels per inch.
    HENHMETAFILE g = SetWinMetaFileBits((UINT)wmf.size(), wmf.data(), nullptr, nullptr);
    ASSERT_EQ(GetEnhMetaFileHeader(g, sizeof head, &head), sizeof head);
    EXPECT_EQ(head.rclFrame.right, 1000 * 2540 / 96);
    DeleteEnhMetaFile(g);
}

TEST(Emf, PlayFitsThePictureIntoTheRectangle)
{
    HENHMETAFILE h = Enhanced(Picture());
    GdiCanvas cv;
    RECT rc{10, 20, 50, 40};
    ASSERT_TRUE(PlayEnhMetaFile(cv.dc, h, &rc));
    RECT ink = cv.InkBox();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 20);
    EXPECT_NEAR(ink.right, 49, 1);
    EXPECT_NEAR(ink.bottom, 39, 1);
    EXPECT_EQ(cv.At(30, 25), RGB(0, 0, 200));
    EXPECT_EQ(cv.At(30, 30), RGB(255, 255, 255)); // the white line across the middle
    EXPECT_EQ(GetMapMode(cv.dc), MM_TEXT);        // the context as it was
    DeleteEnhMetaFile(h);
}

// The fix-up a viewer does once per picture: a pen of the background colour gets its
// complement, and the first rectangle is moved out of sight.
int FixUp(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM data)
{
    auto* r = const_cast<ENHMETARECORD*>(rec);
    bool* first = reinterpret_cast<bool*>(data);
    if (r->iType == EMR_CREATEPEN && (r->dParm[4] & 0xFFFFFF) == RGB(255, 255, 255))
        r->dParm[4] ^= 0xFFFFFF;
    if (r->iType == EMR_RECTANGLE && *first) {
        for (int i = 0; i < 4; ++i) r->dParm[i] = (DWORD)-100000;
        *first = false;
    }
    return r->iType != EMR_EOF;
}

TEST(Emf, EnumerationRewritesRecordsForLaterPlays)
{
    HENHMETAFILE h = Enhanced(Picture());
    GdiCanvas screen;
    bool first = true;
    RECT rc{0, 0, 64, 32};
    EnumEnhMetaFile(screen.dc, h, &FixUp, &first, &rc); // the procedure ends it at the end record
    EXPECT_FALSE(first);
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        GdiCanvas cv;
        ASSERT_TRUE(PlayEnhMetaFile(cv.dc, h, &rc));
        EXPECT_EQ(cv.At(30, 8), RGB(255, 255, 255)); // no background rectangle
        EXPECT_EQ(cv.At(30, 16), RGB(0, 0, 0));      // the pen now black
    }
    // A procedure returning 0 stops the enumeration.
    int calls = 0;
    auto stop = [](HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM n) {
        return ++*reinterpret_cast<int*>(n) < 3 ? 1 : 0;
    };
    EXPECT_FALSE(EnumEnhMetaFile(nullptr, h, stop, &calls, nullptr));
    EXPECT_EQ(calls, 3);
    DeleteEnhMetaFile(h);
}

TEST(Emf, ContextFilesAndTheWayBack)
{
    std::string path = TmpPath("picture.emf");
    CMetaFileDC meta;
    RECT frame{0, 0, 5080, 2540};
    ASSERT_TRUE(meta.CreateEnhanced(nullptr, path.c_str(), &frame, "wq"));
    EXPECT_EQ(GetObjectType(meta.m_hDC), (DWORD)OBJ_ENHMETADC);
    CBrush red;
    red.CreateSolidBrush(RGB(255, 0, 0));
    meta.SelectObject(&red);
    meta.Rectangle(0, 0, 100, 50);
    meta.MoveTo(0, 60);
    meta.LineTo(200, 60);
    meta.TextOut(10, 70, "Wq", 2);
    meta.SelectStockObject(WHITE_BRUSH);
    HENHMETAFILE h = meta.CloseEnhanced();
    ASSERT_NE(h, nullptr);
    HENHMETAFILE f = GetEnhMetaFile(path.c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GetEnhMetaFileBits(f, 0, nullptr), GetEnhMetaFileBits(h, 0, nullptr));
    ENHMETAHEADER head{};
    GetEnhMetaFileHeader(f, sizeof head, &head);
    EXPECT_EQ(head.rclFrame.right, 5080);
    EXPECT_EQ(head.rclBounds.right, 200); // what was drawn
    HENHMETAFILE c = CopyEnhMetaFile(f, nullptr);
    ASSERT_NE(c, nullptr);

    // The way back: Windows metafile bits that draw the same.
    UINT n = GetWinMetaFileBits(h, 0, nullptr, MM_ANISOTROPIC, nullptr);
    ASSERT_GT(n, 18u);
    std::vector<uint8_t> wmf(n);
    ASSERT_EQ(GetWinMetaFileBits(h, n, wmf.data(), MM_ANISOTROPIC, nullptr), n);
    std::vector<MetaRecord16> recs = RecordsOf(wmf);
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(recs[0].fn, META_SETMAPMODE);
    EXPECT_EQ(recs[2].fn, META_SETWINDOWEXT);
    EXPECT_EQ(recs[2].params, (std::vector<int16_t>{70, 200})); // from the bounds
    bool text = false;
    for (auto& r : recs) text |= r.fn == META_EXTTEXTOUT;
    EXPECT_TRUE(text);
    HMETAFILE back = SetMetaFileBitsEx(n, wmf.data());
    ASSERT_NE(back, nullptr);
    GdiCanvas a(200, 100);
    EXPECT_TRUE(PlayMetaFile(a.dc, back));
    EXPECT_EQ(a.At(50, 25), RGB(255, 255, 255)); // the window maps onto the default viewport
    DeleteMetaFile(back);
    for (HENHMETAFILE x : {h, f, c}) DeleteEnhMetaFile(x);

    if (!HaveProgram("/usr/bin/emf2svg-conv"))
        GTEST_SKIP() << "emf2svg-conv (emf2svg) is not installed";
    std::string svg = TmpPath("picture.svg");
    RunCapture("/usr/bin/emf2svg-conv -i " + path + " -o " + svg + " 2>&1");
    std::string s = ReadText(svg);
    EXPECT_NE(s.find("<svg"), std::string::npos) << s;
    EXPECT_NE(s.find("#FF0000"), std::string::npos) << s; // the red rectangle's fill
    EXPECT_NE(s.find("[Wq]"), std::string::npos) << s;
    EXPECT_NE(s.find("x=\"0.0000\" y=\"0.0000\" width=\"100.0000\" height=\"50.0000\""),
              std::string::npos)
        << s;
}

TEST(Emf, ClipboardOwnsMetafilesHandedToIt)
{
    std::vector<uint8_t> wmf = Picture();
    HENHMETAFILE emf = Enhanced(wmf);
    HMETAFILE mf = SetMetaFileBitsEx((UINT)wmf.size(), wmf.data());
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(g)) = METAFILEPICT{MM_ANISOTROPIC, 2540, 1270, mf};
    GlobalUnlock(g);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_ENHMETAFILE, emf), nullptr);
    EXPECT_NE(SetClipboardData(CF_METAFILEPICT, g), nullptr);
    CloseClipboard();

    // A reader takes the picture description and its metafile from the clipboard.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), emf);
    HANDLE pict = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(pict, nullptr);
    const METAFILEPICT* p = static_cast<const METAFILEPICT*>(GlobalLock(pict));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->xExt, 2540);
    std::vector<uint8_t> bits = BitsOf(p->hMF);
    HENHMETAFILE fromPict = SetWinMetaFileBits((UINT)bits.size(), bits.data(), nullptr, p);
    GlobalUnlock(pict);
    GdiCanvas a, b;
    RECT rc{0, 0, 64, 32};
    EXPECT_TRUE(PlayEnhMetaFile(a.dc, emf, &rc));
    EXPECT_TRUE(PlayEnhMetaFile(b.dc, fromPict, &rc));
    EXPECT_EQ(a.Image().pixels, b.Image().pixels);
    DeleteEnhMetaFile(fromPict);
    // Emptying releases both metafiles.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(DeleteEnhMetaFile(emf));
    EXPECT_FALSE(DeleteMetaFile(mf));
}

std::vector<uint8_t> Emf(const std::vector<std::vector<uint32_t>>& recs)
{
    HENHMETAFILE h = Enhanced(Picture());
    std::vector<uint8_t> b(GetEnhMetaFileBits(h, 0, nullptr));
    GetEnhMetaFileBits(h, (UINT)b.size(), b.data());
    DeleteEnhMetaFile(h);
    b.resize(Le32(b, 4)); // the header only
    for (auto& r : recs)
        for (uint32_t v : r)
            for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u})
        for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
    return b;
}

// Found by fuzzing: bounds near the ends of the 32-bit range made the fitted play's mapping
// overflow, and a pen scaled past the device took minutes and gigabytes. Bounds are taken within
// the records' 16-bit range, device coordinates within +-2^29, and wide lines are made for the
// clip's rows and the steps that can reach it; stretched bitmaps and pattern blits visit only the
// clip's part of their destination.
TEST(Emf, HugeBoundsPlayWithoutOverflow)
{
    GdiCanvas cv;
    RECT rc{0, 0, 64, 64};
    // The second: a pen scaled to millions of pixels drawn along a long line.
    for (const char* name : {"found-huge-bounds.emf", "found-wide-pen.emf",
                             "found-bounds-extent.emf", "found-large-dib.emf"}) {
        SCOPED_TRACE(name);
        std::string text = ReadText(std::string(V3D_TEST_DATA_DIR) + "/metafile/" + name);
        ASSERT_FALSE(text.empty());
        HENHMETAFILE h =
            SetEnhMetaFileBits((UINT)text.size(), reinterpret_cast<const BYTE*>(text.data()));
        ASSERT_NE(h, nullptr);
        PlayEnhMetaFile(cv.dc, h, &rc);
        // The third: bounds whose extent is beyond an int, taken back to 16-bit records.
        UINT n = GetWinMetaFileBits(h, 0, nullptr, MM_ANISOTROPIC, nullptr);
        std::vector<BYTE> back(n);
        if (n) GetWinMetaFileBits(h, n, back.data(), MM_ANISOTROPIC, nullptr);
        DeleteEnhMetaFile(h);
    }
    // A wide pen far larger than the device still covers what it should.
    GdiCanvas wide;
    HPEN pen = CreatePen(PS_SOLID, 30000, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(wide.dc, pen);
    MoveToEx(wide.dc, -1000000, 32, nullptr);
    LineTo(wide.dc, 1000000, 32);
    SelectObject(wide.dc, old);
    DeleteObject(pen);
    EXPECT_EQ(wide.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(wide.At(63, 63), RGB(0, 0, 0));
    // The mapping itself: a window origin at the end of the range maps without wrapping.
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowOrgEx(cv.dc, -2000000000, 0, nullptr);
    SetViewportExtEx(cv.dc, 1000, 1000, nullptr);
    POINT p{2000000000, 0};
    LPtoDP(cv.dc, &p, 1);
    EXPECT_EQ(p.x, 1 << 29);
}

TEST(Emf, HostileBitsAreRefused)
{
    std::vector<uint8_t> good = Emf({{EMR_LINETO, 16, 5, 5}});
    std::vector<uint8_t> badSig = good;
    badSig[40] = 'X';
    std::vector<uint8_t> truncated(good.begin(), good.end() - 6);
    struct Bad {
        const char* name;
        std::vector<uint8_t> bits;
        bool loads;
    };
    const Bad cases[] = {
        {"signature", badSig, false},
        {"truncated", truncated, false},
        {"record size beyond the end", Emf({{EMR_LINETO, 4000, 5, 5}}), false},
        {"record size not a multiple of 4", Emf({{EMR_LINETO, 15, 5, 5}}), false},
        {"too few parameters", Emf({{EMR_LINETO, 12, 5}}), true},
        {"polyline count beyond record", Emf({{EMR_POLYLINE, 36, 0, 0, 0, 0, 900, 1, 1}}), true},
        {"select of an unknown handle", Emf({{EMR_SELECTOBJECT, 12, 7}}), true},
        {"region data beyond record", Emf({{EMR_PAINTRGN, 36, 0, 0, 9, 9, 5000, 32, 1}}), true},
        {"text beyond record",
         Emf({{EMR_EXTTEXTOUTW, 76, 0, 0, 0, 0, 1, 0, 0, 0, 0, 99999, 76, 0, 0, 0, 0, 0, 0}}),
         true},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        HENHMETAFILE h = SetEnhMetaFileBits((UINT)c.bits.size(), c.bits.data());
        EXPECT_EQ(h != nullptr, c.loads);
        if (!h) continue;
        GdiCanvas cv;
        RECT rc{0, 0, 64, 64};
        EXPECT_FALSE(PlayEnhMetaFile(cv.dc, h, &rc));
        EXPECT_EQ(GetWinMetaFileBits(h, 0, nullptr, MM_ANISOTROPIC, nullptr), 0u);
        DeleteEnhMetaFile(h);
    }
    HENHMETAFILE ok = SetEnhMetaFileBits((UINT)good.size(), good.data());
    ASSERT_NE(ok, nullptr);
    GdiCanvas cv;
    RECT rc{0, 0, 64, 64};
    EXPECT_TRUE(PlayEnhMetaFile(cv.dc, ok, &rc));
    DeleteEnhMetaFile(ok);
}

} // namespace

namespace {

// Deterministic damage of good files: bytes changed, runs cut out, sizes doubled. Each damaged
// copy is loaded, played, enumerated and converted; nothing may crash or read out of bounds.
TEST(Metafiles, DamagedCopiesArePlayedSafely)
{
    std::vector<uint8_t> wmf;
    {
        HDC d = CreateMetaFile(nullptr);
        HFONT f = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(d, f);
        HRGN rg = CreateRectRgn(1, 1, 9, 9);
        HBRUSH br = CreateHatchBrush(HS_CROSS, RGB(1, 2, 3));
        FillRgn(d, rg, br);
        SelectClipRgn(d, rg);
        const POINT pts[4] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
        const INT counts[2] = {2, 2};
        PolyPolygon(d, pts, counts, 2);
        RECT rc{0, 0, 20, 10};
        INT dx[2] = {5, 5};
        ExtTextOut(d, 1, 1, ETO_OPAQUE, &rc, "\xCB\xCE", 2, dx);
        uint32_t px[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
        BITMAPINFO bi{};
        bi.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        StretchDIBits(d, 0, 0, 4, 4, 0, 0, 2, 2, px, &bi, DIB_RGB_COLORS, SRCCOPY);
        Pie(d, 0, 0, 9, 9, 9, 5, 0, 5);
        DeleteObject(f);
        DeleteObject(br);
        DeleteObject(rg);
        HMETAFILE h = CloseMetaFile(d);
        wmf = BitsOf(h);
        DeleteMetaFile(h);
    }
    HENHMETAFILE e = Enhanced(wmf);
    std::vector<uint8_t> emf(GetEnhMetaFileBits(e, 0, nullptr));
    GetEnhMetaFileBits(e, (UINT)emf.size(), emf.data());
    DeleteEnhMetaFile(e);

    const char* env = std::getenv("V3D_METAFILE_ROUNDS"); // more for a longer search
    const int kRounds = env ? std::atoi(env) : 150;
    uint32_t seed = env ? (uint32_t)std::atoi(env) : 12345;
    auto next = [&]() { return seed = seed * 1103515245u + 12345u; };
    GdiCanvas cv(32, 32);
    RECT rc{0, 0, 32, 32};
    auto enumAll = [](HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM) { return 1; };
    for (int round = 0; round < kRounds; ++round) {
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<uint8_t> b = kind ? emf : wmf;
            int edits = 1 + (int)(next() % 4);
            for (int k = 0; k < edits && !b.empty(); ++k) {
                size_t at = next() % b.size();
                switch (next() % 4) {
                case 0: b[at] = (uint8_t)next(); break;
                case 1: b[at] ^= 0x80; break;
                case 2:
                    b.erase(b.begin() + (long)at,
                            b.begin() + (long)std::min(b.size(), at + 1 + next() % 8));
                    break;
                default: b[at] = 0xFF; break;
                }
            }
            if (kind == 0) {
                if (HMETAFILE h = SetMetaFileBitsEx((UINT)b.size(), b.data())) {
                    PlayMetaFile(cv.dc, h);
                    DeleteMetaFile(h);
                }
                if (HENHMETAFILE h2 =
                        SetWinMetaFileBits((UINT)b.size(), b.data(), nullptr, nullptr)) {
                    PlayEnhMetaFile(cv.dc, h2, &rc);
                    DeleteEnhMetaFile(h2);
                }
            } else if (HENHMETAFILE h = SetEnhMetaFileBits((UINT)b.size(), b.data())) {
                PlayEnhMetaFile(cv.dc, h, &rc);
                EnumEnhMetaFile(cv.dc, h, enumAll, nullptr, &rc);
                UINT n = GetWinMetaFileBits(h, 0, nullptr, MM_ANISOTROPIC, nullptr);
                std::vector<uint8_t> back(n);
                if (n) GetWinMetaFileBits(h, n, back.data(), MM_ANISOTROPIC, nullptr);
                ENHMETAHEADER head;
                GetEnhMetaFileHeader(h, sizeof head, &head);
                DeleteEnhMetaFile(h);
            }
        }
    }
    SUCCEED();
}

} // namespace
