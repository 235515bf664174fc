// Reading and playing Windows metafiles. The bits come from files and are checked as outside
// input: the header, every record's size against what is left, each function's parameter count,
// counts of points, characters and scans, object-table indices and DIB sizes. A bad record ends
// the play.
#include <algorithm>
#include <cstring>

#include "platform/gdi/MetaInternal.h"

namespace v3d_internal {

// Fills out with records that point into data, so data must outlive them. Returns true only when
// an EOF record is reached. On a bad or missing record the ones found before it stay in out:
// PlayMetaFile still draws those, while SetMetaFileBitsEx and EnumMetaFile refuse the whole
// metafile.
bool SplitWmf(const uint8_t* data, size_t size, std::vector<WmfRec>* out, int* nObjects)
{
    out->clear();
    *nObjects = 0;
    // The header takes 18 bytes, which is also why hsize must be 9: it is counted in 16-bit words.
    if (!data || size < 18) return false;
    uint16_t type = Get16(data), hsize = Get16(data + 2), version = Get16(data + 4);
    if ((type != 1 && type != 2) || hsize != 9 || (version != 0x0100 && version != 0x0300))
        return false;
    *nObjects = Get16(data + 10);
    size_t at = 18;
    while (at + 6 <= size) {
        uint32_t words = Get32(data + at);
        uint16_t fn = Get16(data + at + 4);
        // Record sizes are in words and include the three words of size and function, so a smaller
        // value would make r.n wrap below zero, and 0 would never advance. The remainder is halved
        // instead of doubling words, which could overflow. A size of 5 means 10 bytes, 4 of them
        // parameters.
        if (words < 3 || (size_t)words > (size - at) / 2) return false;
        // The EOF record is not put into out, and bytes after it are ignored.
        if (fn == META_EOF) return true;
        WmfRec r;
        r.fn = fn;
        r.p = data + at + 6;
        r.n = (size_t)words * 2 - 6;
        out->push_back(r);
        at += (size_t)words * 2;
    }
    return false; // no EOF record: truncated
}

// Adds the record's rectangles to g by union, so g should come in empty. On false it may already
// hold the scans read before the bad one.
bool RegionOf(const WmfRec& r, Region* g)
{
    // Eleven fixed words come first, with the number of scans in word 5. Each scan is then a
    // count, top, bottom, that many x values, and the count once more.
    if (r.Words() < 11) return false;
    size_t words = r.Words(), at = 11;
    for (uint16_t i = 0, scans = r.U(5); i < scans; ++i) {
        if (at + 3 > words) return false;
        uint16_t count = r.U(at);
        // The count is of x values, which come in left and right pairs, so an odd one is bad. The
        // last + 1 is the repeated count. One scan with one span has count 2 and ends at 11 + 3 +
        // 2 + 1 = 17 words.
        if (count % 2 || at + 3 + count + 1 > words) return false;
        for (uint16_t k = 0; k < count; k += 2)
            *g = Combine(
                *g, Region::FromRect(r.S(at + 3 + k), r.S(at + 1), r.S(at + 4 + k), r.S(at + 2)),
                RGN_OR);
        at += 3 + count + 1;
    }
    return true;
}

namespace {

// Parameter words each function needs at least (0: none; -1: not known, skipped).
int MinWords(uint16_t fn)
{
    // These minimums cover the fixed words that Play reads without a further check. Anything of
    // variable length, such as points, characters, scans and bitmaps, is checked again where it is
    // read. A function added to Play needs an entry here too, or it is skipped.
    switch (fn) {
    case META_SAVEDC:
    case META_REALIZEPALETTE:
    case META_SETRELABS: return 0;
    case META_SETBKMODE:
    case META_SETMAPMODE:
    case META_SETROP2:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETTEXTCHAREXTRA:
    case META_RESTOREDC:
    case META_INVERTREGION:
    case META_PAINTREGION:
    case META_SELECTCLIPREGION:
    case META_SELECTOBJECT:
    case META_SETTEXTALIGN:
    case META_DELETEOBJECT:
    case META_POLYGON:
    case META_POLYLINE:
    case META_POLYPOLYGON:
    case META_TEXTOUT: return 1;
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
    case META_FILLREGION: return 2;
    case META_CREATEBRUSHINDIRECT: return 4;
    case META_SETPIXEL:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_FRAMEREGION:
    case META_EXTTEXTOUT: return 4;
    case META_CREATEPENINDIRECT: return 5;
    case META_ROUNDRECT:
    case META_PATBLT: return 6;
    case META_ARC:
    case META_PIE:
    case META_CHORD: return 8;
    case META_CREATEFONTINDIRECT: return 9;
    // Ten words are also the whole length of the form without a bitmap, so the DIB cannot be
    // demanded here.
    case META_DIBSTRETCHBLT: return 10;
    case META_CREATEREGION: return 11;
    case META_STRETCHDIB: return 11;
    case META_DIBCREATEPATTERNBRUSH: return 2;
    default: return -1;
    }
}

// A DIB at p (n bytes): header and pixel bits, checked.
bool CheckDib(const uint8_t* p, size_t n, const BITMAPINFO** bmi, const uint8_t** bits)
{
    // The fields below are read at fixed offsets of a 40-byte BITMAPINFOHEADER.
    if (n < 40) return false;
    uint32_t hs = Get32(p);
    int32_t w = (int32_t)Get32(p + 4), h = (int32_t)Get32(p + 8);
    uint16_t bpp = Get16(p + 14);
    uint32_t comp = Get32(p + 16);
    // A negative height is a top-down bitmap and is allowed. INT32_MIN is refused because it has
    // no positive 32-bit counterpart for the later use of abs.
    if (hs < 40 || hs > n || w <= 0 || h == 0 || h == INT32_MIN || comp != BI_RGB) return false;
    // With 24 or 32 bits and BI_RGB there is no colour table, so the pixels start right after the
    // header, at hs.
    if (bpp != 24 && bpp != 32) return false;
    uint64_t ah = (uint64_t)(h < 0 ? -(int64_t)h : h);
    if ((uint64_t)w * ah > (1u << 26)) return false;
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3, so 12
    // bytes.
    uint64_t stride = (((uint64_t)w * bpp + 31) / 32) * 4;
    // hs was found to be at most n above, so the subtraction cannot wrap.
    if (stride * ah > n - hs) return false;
    *bmi = reinterpret_cast<const BITMAPINFO*>(p);
    *bits = p + hs;
    return true;
}

// The state of one play. PlayWmfRecords sets it up, hands it the records in order and cleans up
// afterwards. With fit set, the mapping mode and viewport records are passed over, so the mapping
// the caller prepared stays in force.
struct Player {
    HDC hdc;
    bool fit;
    // A record names an object by its index here; null marks a free entry. The size comes from the
    // header and does not grow.
    std::vector<HGDIOBJ> objs;
    std::vector<bool> created; // objects this play made (deleted at its end)
    int base = 0;              // the save level of the context when the play began
    // Holds the copies made by Aligned. It is cleared before each record, so such a pointer is
    // good for the current record only.
    std::vector<std::vector<uint8_t>> aligned;

    // Takes ownership of h and puts it in the lowest free entry. WmfRecorder::FreeSlot picks
    // entries the same way, and the indices in later records depend on that. A null h, from a
    // failed creation, ends the play.
    bool Add(HGDIOBJ h)
    {
        if (!h) return false;
        for (size_t i = 0; i < objs.size(); ++i)
            if (!objs[i]) {
                objs[i] = h;
                return true;
            }
        DeleteObject(h); // the table is full: the file lied about its object count
        return false;
    }
    // An index past the table and an empty entry both give null, which Play treats as a bad
    // record.
    HGDIOBJ Get(uint16_t i) const { return i < objs.size() ? objs[i] : nullptr; }

    // A copy with 4-byte alignment, so that the DIB header may be read as a structure.
    const uint8_t* Aligned(const uint8_t* p, size_t n)
    {
        aligned.emplace_back(p, p + n);
        // Resizing may move the bytes, so the address is taken only after it.
        aligned.back().resize(n + 4);
        return aligned.back().data();
    }

    // Makes an empty region handle and then moves the decoded rectangles into its object. The
    // caller owns the handle; null means the record was bad.
    HRGN Region(const WmfRec& r)
    {
        v3d_internal::Region g;
        if (!RegionOf(r, &g)) return nullptr;
        HRGN h = CreateRectRgn(0, 0, 0, 0);
        if (ObjPtr o = Lookup(h)) o->rgn = std::move(g);
        return h;
    }

    // Returns false only when the lengths do not fit the record; the result of the drawing call is
    // ignored. The plain form has the string before y and x, the other form has it after them.
    bool Text(const WmfRec& r, bool plain)
    {
        size_t words = r.Words();
        if (plain) {
            uint16_t len = r.U(0);
            // Characters are padded to whole words: 5 characters take 3 words, so y is word 4 and
            // x is word 5.
            size_t sw = (len + 1u) / 2;
            if (1 + sw + 2 > words) return false;
            std::string s(reinterpret_cast<const char*>(r.p + 2), len);
            return TextOut(hdc, r.S(2 + sw), r.S(1 + sw), s.data(), (int)len), true;
        }
        int y = r.S(0), x = r.S(1);
        uint16_t len = r.U(2), opts = r.U(3);
        size_t at = 4;
        RECT rc{};
        // The four rectangle words are in the record only when one of these options is set, and
        // they shift everything behind them.
        bool withRect = (opts & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (withRect) {
            if (at + 4 > words) return false;
            rc = RECT{r.S(at), r.S(at + 1), r.S(at + 2), r.S(at + 3)};
            at += 4;
        }
        size_t sw = (len + 1u) / 2;
        if (at + sw > words) return false;
        std::string s(reinterpret_cast<const char*>(r.p + 2 * at), len);
        at += sw;
        std::vector<INT> dx;
        // The spacing is optional and has no flag of its own: it is taken only when a full set of
        // len values follows the string. Otherwise a null pointer is passed.
        if (at + len <= words)
            for (size_t i = 0; i < len; ++i) dx.push_back(r.S(at + i));
        ExtTextOut(hdc, x, y, opts, withRect ? &rc : nullptr, s.data(), len,
                   dx.empty() ? nullptr : dx.data());
        return true;
    }

    // Reads n points starting at word at. Points are stored x first, unlike the y-first order of
    // the records with fixed fields.
    bool Points(const WmfRec& r, size_t at, size_t n, std::vector<POINT>* pts)
    {
        if (at + 2 * n > r.Words()) return false;
        pts->resize(n);
        for (size_t i = 0; i < n; ++i) (*pts)[i] = POINT{r.S(at + 2 * i), r.S(at + 2 * i + 1)};
        return true;
    }

    bool Play(const WmfRec& r);
};

// Returns false for a bad record or an object that could not be made; a failing drawing call does
// not stop the play. Fixed parameters are stored in the reverse of the call's order: a rectangle
// is bottom, right, top, left, so its left is word 3.
bool Player::Play(const WmfRec& r)
{
    int need = MinWords(r.fn);
    if (need < 0) return true; // a record this platform does not draw
    if (r.Words() < (size_t)need) return false;
    switch (r.fn) {
    case META_SAVEDC: SaveDC(hdc); return true;
    case META_RESTOREDC: {
        int n = r.S(0);
        int level = (int)GetDc(hdc)->saved.size();
        // A negative n counts back from the current level, a positive one up from the level at the
        // start of the play. With base 3 and level 5, -1 gives 5 and 1 gives 4.
        int target = n < 0 ? level + 1 + n : base + n;
        // A target at or below base is ignored, since it would discard the state PlayWmfRecords
        // restores at the end.
        if (target > base && target <= level) RestoreDC(hdc, target);
        return true;
    }
    case META_REALIZEPALETTE:
    case META_SETRELABS: return true;
    case META_SETBKMODE: SetBkMode(hdc, r.S(0)); return true;
    case META_SETMAPMODE:
        if (!fit) SetMapMode(hdc, r.S(0));
        return true;
    case META_SETROP2: SetROP2(hdc, r.S(0)); return true;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc, r.S(0)); return true;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, r.S(0)); return true;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(hdc, r.S(0)); return true;
    case META_SETTEXTALIGN: SetTextAlign(hdc, r.U(0)); return true;
    case META_SETBKCOLOR: SetBkColor(hdc, r.D(0)); return true;
    case META_SETTEXTCOLOR: SetTextColor(hdc, r.D(0)); return true;
    // Window records are applied even with fit set: they describe the picture's own coordinates,
    // while the viewport belongs to the caller.
    case META_SETWINDOWORG: SetWindowOrgEx(hdc, r.S(1), r.S(0), nullptr); return true;
    case META_SETWINDOWEXT: SetWindowExtEx(hdc, r.S(1), r.S(0), nullptr); return true;
    case META_OFFSETWINDOWORG: OffsetWindowOrgEx(hdc, r.S(1), r.S(0), nullptr); return true;
    case META_SETVIEWPORTORG:
        if (!fit) SetViewportOrgEx(hdc, r.S(1), r.S(0), nullptr);
        return true;
    case META_SETVIEWPORTEXT:
        if (!fit) SetViewportExtEx(hdc, r.S(1), r.S(0), nullptr);
        return true;
    case META_OFFSETVIEWPORTORG:
        if (!fit) OffsetViewportOrgEx(hdc, r.S(1), r.S(0), nullptr);
        return true;
    case META_LINETO: LineTo(hdc, r.S(1), r.S(0)); return true;
    case META_MOVETO: MoveToEx(hdc, r.S(1), r.S(0), nullptr); return true;
    case META_OFFSETCLIPRGN: OffsetClipRgn(hdc, r.S(1), r.S(0)); return true;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(hdc, r.S(3), r.S(2), r.S(1), r.S(0)); return true;
    case META_INTERSECTCLIPRECT:
        IntersectClipRect(hdc, r.S(3), r.S(2), r.S(1), r.S(0));
        return true;
    case META_ELLIPSE: Ellipse(hdc, r.S(3), r.S(2), r.S(1), r.S(0)); return true;
    case META_RECTANGLE: Rectangle(hdc, r.S(3), r.S(2), r.S(1), r.S(0)); return true;
    case META_ROUNDRECT:
        RoundRect(hdc, r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0));
        return true;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        auto fn = r.fn == META_ARC ? &Arc : r.fn == META_PIE ? &Pie : &Chord;
        fn(hdc, r.S(7), r.S(6), r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0));
        return true;
    }
    // The colour fills words 0 and 1, which moves y and x up to 2 and 3.
    case META_SETPIXEL: SetPixel(hdc, r.S(3), r.S(2), r.D(0)); return true;
    case META_PATBLT: PatBlt(hdc, r.S(5), r.S(4), r.S(3), r.S(2), r.D(0)); return true;
    case META_POLYGON:
    case META_POLYLINE: {
        std::vector<POINT> pts;
        uint16_t n = r.U(0);
        if (!Points(r, 1, n, &pts)) return false;
        // Too few points to draw is not an error, so the play goes on.
        if (n < 2) return true;
        if (r.fn == META_POLYGON)
            Polygon(hdc, pts.data(), n);
        else
            Polyline(hdc, pts.data(), n);
        return true;
    }
    case META_POLYPOLYGON: {
        uint16_t nPoly = r.U(0);
        // The counts must lie inside the record before they are read and summed.
        if (1 + (size_t)nPoly > r.Words()) return false;
        std::vector<INT> counts(nPoly);
        size_t total = 0;
        for (uint16_t i = 0; i < nPoly; ++i) {
            counts[i] = r.U(1 + i);
            total += (size_t)counts[i];
        }
        std::vector<POINT> pts;
        if (!Points(r, 1 + nPoly, total, &pts)) return false;
        if (nPoly == 0) return true;
        // One figure with fewer than two points drops the whole record, but the play continues.
        for (INT c : counts)
            if (c < 2) return true;
        PolyPolygon(hdc, pts.data(), counts.data(), nPoly);
        return true;
    }
    case META_TEXTOUT: return Text(r, true);
    case META_EXTTEXTOUT: return Text(r, false);
    case META_SELECTOBJECT: {
        HGDIOBJ h = Get(r.U(0));
        if (!h) return false;
        SelectObject(hdc, h);
        return true;
    }
    case META_DELETEOBJECT: {
        uint16_t i = r.U(0);
        HGDIOBJ h = Get(i);
        if (!h) return false;
        DeleteObject(h);
        // Emptying the entry lets the next created object take this index, as the writer expects.
        objs[i] = nullptr;
        return true;
    }
    case META_SELECTCLIPREGION: {
        HGDIOBJ h = Get(r.U(0));
        // An index may name an object of another type, so the type is tested before the cast.
        if (!h || GetObjectType(h) != OBJ_REGION) return false;
        SelectClipRgn(hdc, (HRGN)h);
        return true;
    }
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_INVERTREGION:
    case META_PAINTREGION: {
        HGDIOBJ rg = Get(r.U(0));
        if (!rg || GetObjectType(rg) != OBJ_REGION) return false;
        if (r.fn == META_INVERTREGION) return InvertRgn(hdc, (HRGN)rg), true;
        if (r.fn == META_PAINTREGION) return PaintRgn(hdc, (HRGN)rg), true;
        // Only the fill and frame records have a brush, in word 1. The frame record adds height
        // and width in words 2 and 3, so the two other functions must return before this.
        HGDIOBJ br = Get(r.U(1));
        if (!br || GetObjectType(br) != OBJ_BRUSH) return false;
        if (r.fn == META_FILLREGION)
            FillRgn(hdc, (HRGN)rg, (HBRUSH)br);
        else
            FrameRgn(hdc, (HRGN)rg, (HBRUSH)br, r.S(3), r.S(2));
        return true;
    }
    case META_CREATEPENINDIRECT:
        // The width is stored as a point, so word 2 is its unused y and the colour starts at word
        // 3. A negative width becomes 0.
        return Add(CreatePen((int)(r.U(0) & 0xFF0F), std::max<int>(0, r.S(1)), r.D(3)));
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH lb{r.U(0), r.D(1), r.U(3)};
        // This record has no room for a bitmap, so pattern and higher styles fall back to a solid
        // brush.
        if (lb.lbStyle == BS_PATTERN || lb.lbStyle > BS_HATCHED) lb.lbStyle = BS_SOLID;
        return Add(CreateBrushIndirect(&lb));
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONT lf{};
        lf.lfHeight = r.S(0);
        lf.lfWidth = r.S(1);
        lf.lfEscapement = r.S(2);
        lf.lfOrientation = r.S(3);
        lf.lfWeight = r.S(4);
        const uint8_t* b = r.p + 10;
        size_t left = r.n - 10;
        BYTE* fields[8] = {&lf.lfItalic,  &lf.lfUnderline,     &lf.lfStrikeOut,
                           &lf.lfCharSet, &lf.lfOutPrecision,  &lf.lfClipPrecision,
                           &lf.lfQuality, &lf.lfPitchAndFamily};
        for (size_t i = 0; i < 8; ++i) *fields[i] = i < left ? b[i] : 0;
        // lf starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
        // terminated.
        if (left > 8)
            std::memcpy(lf.lfFaceName, b + 8, std::min<size_t>(left - 8, LF_FACESIZE - 1));
        return Add(CreateFontIndirect(&lf));
    }
    case META_CREATEREGION: {
        HRGN h = Region(r);
        return h ? Add(h) : false;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        const BITMAPINFO* bmi;
        const uint8_t* bits;
        // The first two words, 4 bytes, come before the DIB and are not read.
        const uint8_t* p = Aligned(r.p + 4, r.n - 4);
        if (!CheckDib(p, r.n - 4, &bmi, &bits)) return false;
        void* px = nullptr;
        HBITMAP bm = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &px, nullptr, 0);
        if (!bm || !px) return false;
        const BITMAPINFOHEADER& h = bmi->bmiHeader;
        // This is the size CheckDib compared with the record, so the copy stays within both
        // buffers.
        std::memcpy(px, bits,
                    (((size_t)h.biWidth * h.biBitCount + 31) / 32) * 4 *
                        (size_t)std::abs(h.biHeight));
        HBRUSH br = CreatePatternBrush(bm);
        DeleteObject(bm);
        return Add(br);
    }
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT: {
        bool sd = r.fn == META_STRETCHDIB;
        // The STRETCHDIB record has one more word after the raster operation, which moves all
        // later fields by one; k allows for the same shift.
        size_t head = sd ? 11 : 10;
        DWORD rop = r.D(0);
        int k = sd ? 3 : 2;        // the first of srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst
        if (r.n < head * 2 + 40) { // the form without a bitmap: a pattern blit
            if (sd || r.Words() < 10) return false;
            // The destination is taken from the end of the record: its last four words are height,
            // width, y and x.
            PatBlt(hdc, r.S(r.Words() - 1), r.S(r.Words() - 2), r.S(r.Words() - 3),
                   r.S(r.Words() - 4), rop);
            return true;
        }
        const BITMAPINFO* bmi;
        const uint8_t* bits;
        const uint8_t* p = Aligned(r.p + head * 2, r.n - head * 2);
        if (!CheckDib(p, r.n - head * 2, &bmi, &bits)) return false;
        StretchDIBits(hdc, r.S(k + 7), r.S(k + 6), r.S(k + 5), r.S(k + 4), r.S(k + 3), r.S(k + 2),
                      r.S(k + 1), r.S(k), bits, bmi, DIB_RGB_COLORS, rop);
        return true;
    }
    default: return true;
    }
}

} // namespace

// Plays records until the first bad one. Cleanup runs either way, so the context returns to its
// earlier state and the table's objects are deleted.
bool PlayWmfRecords(HDC hdc, const std::vector<WmfRec>& recs, int nObjects, bool fit)
{
    if (!GetDc(hdc)) return false;
    Player pl{hdc, fit, {}, {}, 0, {}};
    pl.objs.assign((size_t)std::max(0, nObjects), nullptr);
    pl.base = SaveDC(hdc);
    bool ok = true;
    for (const WmfRec& r : recs) {
        pl.aligned.clear();
        if (!pl.Play(r)) {
            ok = false;
            break;
        }
    }
    // Restoring to base also undoes saves the records left open. It comes before the deletions
    // because the objects may still be selected in the context.
    RestoreDC(hdc, pl.base);
    for (HGDIOBJ h : pl.objs)
        if (h) DeleteObject(h);
    return ok;
}

} // namespace v3d_internal

using namespace v3d_internal;

BOOL PlayMetaFile(HDC hdc, HMETAFILE h)
{
    const std::vector<uint8_t>* b = MetaBits(h);
    if (!b || !GetDc(hdc)) return FALSE;
    std::vector<WmfRec> recs;
    int n = 0;
    bool whole = SplitWmf(b->data(), b->size(), &recs, &n);
    // The play stands first in the condition so that the records before a truncation are drawn
    // although the result is FALSE.
    return PlayWmfRecords(hdc, recs, n, false) && whole;
}

// Unlike PlayMetaFile it calls nothing when the bits are bad. The callback gets records inside the
// stored bits, so a change it makes there stays in the metafile. A return of 0 stops the loop with
// FALSE.
BOOL EnumMetaFile(HDC hdc, HMETAFILE h, MFENUMPROC proc, LPARAM param)
{
    const std::vector<uint8_t>* b = MetaBits(h);
    if (!b || !proc) return FALSE;
    std::vector<WmfRec> recs;
    int n = 0;
    if (!SplitWmf(b->data(), b->size(), &recs, &n)) return FALSE;
    // At least one entry, so the callback gets a usable table pointer even for a metafile without
    // objects.
    std::vector<HGDIOBJ> table((size_t)std::max(1, n), nullptr);
    auto* base = const_cast<uint8_t*>(b->data());
    for (const WmfRec& r : recs) {
        // r.p points at the parameters; the record starts 6 bytes earlier, with its size and
        // function.
        auto* mr = reinterpret_cast<METARECORD*>(base + (r.p - b->data()) - 6);
        if (!proc(hdc, reinterpret_cast<HANDLETABLE*>(table.data()), mr, n, param)) return FALSE;
    }
    return TRUE;
}
