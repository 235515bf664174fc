// Enhanced metafiles: 16-bit records turned into EMR records (SetWinMetaFileBits, enhanced
// metafile contexts) and back (GetWinMetaFileBits, playing), the header, enumeration with
// records the callback may change in place, handles and files.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/Gbk.h"
#include "platform/core/Memory.h"
#include "platform/wnd/Clipboard.h"
#include "platform/gdi/MetaInternal.h"

namespace v3d_internal {

namespace {

// Converts between 16-bit metafile records and EMR records and keeps enhanced metafiles as byte
// blocks behind handles. An enhanced metafile context collects 16-bit records; closing it runs
// them through WmfToEmf, where ToEmf rewrites them and Header goes in front last, once size,
// bounds and counts are known. Playing and GetWinMetaFileBits go the other way: SplitEmf cuts the
// bytes into records and ToWmf rewrites them as 16-bit ones. Both directions track object table
// entries, so records must be converted in file order. Handles are keys of one process-wide map,
// and DeleteEnhMetaFile drops the bytes.
std::map<HENHMETAFILE, std::vector<uint8_t>>& Handles()
{
    static auto* m = new std::map<HENHMETAFILE, std::vector<uint8_t>>;
    return *m;
}
// Takes over the bytes. The counter moves up by 0x10 before use, so the first handle is
// 0x454D0010, and deleting a handle doesn't put its value back into use.
HENHMETAFILE NewHandle(std::vector<uint8_t> bits)
{
    static uintptr_t next = 0x454D0000;
    HENHMETAFILE h = (HENHMETAFILE)(next += 0x10);
    Handles()[h] = std::move(bits);
    return h;
}
// The pointer goes to the vector inside the map. Adding other handles leaves it valid, as std::map
// nodes don't move, but deleting this handle ends it.
std::vector<uint8_t>* Bits(HENHMETAFILE h)
{
    auto it = Handles().find(h);
    return it == Handles().end() ? nullptr : &it->second;
}

// ---- Text between GBK and UTF-16 -----------------------------------------------------------
std::u16string ToUtf16(const std::string& gbk)
{
    std::string u8 = GbkToUtf8(gbk);
    std::u16string out;
    for (size_t i = 0; i < u8.size();) {
        unsigned char c = (unsigned char)u8[i];
        uint32_t cp = c;
        // The lead byte gives the length of the sequence, and 0x3F >> (n - 1) keeps its payload
        // bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (n > 1) cp = c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < u8.size(); ++k) cp = (cp << 6) | (u8[i + k] & 0x3F);
        i += (size_t)n;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00. One character then counts as two units, which matters where
            // text is matched with its advances.
            cp -= 0x10000;
            out.push_back((char16_t)(0xD800 + (cp >> 10)));
            out.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back((char16_t)cp);
        }
    }
    return out;
}
// n counts 16-bit units, not bytes, and the caller must have checked that 2 * n bytes are there.
// The text is built as UTF-8 first and then turned into GBK, so the length of the result can
// differ from n.
std::string FromUtf16(const uint8_t* p, size_t n)
{
    std::string u8;
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = Get16(p + 2 * i);
        // A high surrogate is joined with the next unit if that is a low one; the test on i + 1
        // keeps the read within n.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
            uint32_t lo = Get16(p + 2 * i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        if (cp < 0x80) {
            u8.push_back((char)cp);
        } else if (cp < 0x800) {
            u8.push_back((char)(0xC0 | (cp >> 6)));
            u8.push_back((char)(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            u8.push_back((char)(0xE0 | (cp >> 12)));
            u8.push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
            u8.push_back((char)(0x80 | (cp & 0x3F)));
        } else {
            u8.push_back((char)(0xF0 | (cp >> 18)));
            u8.push_back((char)(0x80 | ((cp >> 12) & 0x3F)));
            u8.push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
            u8.push_back((char)(0x80 | (cp & 0x3F)));
        }
    }
    return Utf8ToGbk(u8);
}

// ---- 16-bit records to EMR records ---------------------------------------------------------
struct EmfOut {
    std::vector<uint8_t> v;
    uint32_t records = 0;
    size_t start = 0;
    // Writes the size as 0 for now and remembers where the record starts, so that End can fill it
    // in. There is one start, so a record must be ended before the next one begins.
    void Begin(uint32_t type)
    {
        start = v.size();
        Put32(v, type);
        Put32(v, 0);
    }
    void L(long x) { Put32(v, (uint32_t)(int32_t)x); }
    // Pads the record to a multiple of four bytes, then writes its length over the placeholder at
    // byte 4. The length includes the type and size fields: two parameters give 16 bytes.
    void End()
    {
        while ((v.size() - start) % 4) v.push_back(0);
        uint32_t n = (uint32_t)(v.size() - start);
        std::memcpy(&v[start + 4], &n, 4);
        ++records;
    }
    void Simple(uint32_t type, std::initializer_list<long> ps)
    {
        Begin(type);
        for (long x : ps) L(x);
        End();
    }
    // Writes region data: a 32-byte header with the rectangle count, their byte size and the
    // bounding box, then 16 bytes per rectangle. Callers state the length beforehand as 32 + 16 *
    // count, which must stay in step with this; one rectangle makes 48.
    void Rgn(const Region& g)
    {
        RECT b = g.Box();
        Put32(v, 32);
        Put32(v, 1);
        Put32(v, (uint32_t)g.rects.size());
        Put32(v, (uint32_t)g.rects.size() * 16);
        for (long x : {b.left, b.top, b.right, b.bottom}) L(x);
        for (const RECT& q : g.rects)
            for (long x : {q.left, q.top, q.right, q.bottom}) L(x);
    }
};

// Grows a box around the points added. The flag tells an empty box from one around the point (0,
// 0), so the first point replaces the initial zeros instead of being merged with them.
struct Bounds {
    bool any = false;
    RECT r{0, 0, 0, 0};
    void Add(long x, long y)
    {
        if (!any) {
            r = RECT{(LONG)x, (LONG)y, (LONG)x, (LONG)y};
            any = true;
            return;
        }
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x);
        r.bottom = std::max<LONG>(r.bottom, y);
    }
};

struct ToEmf {
    EmfOut o;
    // A region gets no object record of its own in the EMF, so it is held here under its 16-bit
    // entry and written out in full where a record uses it.
    std::map<uint16_t, Region> regions; // region entries of the 16-bit table
    std::vector<int> kind;              // per 16-bit entry: 0 free, 1 object, 2 region
    // Logical box of what was drawn; WmfToEmf takes it as the picture's box when no window extent
    // was set.
    Bounds drawn;
    bool hasWinExt = false, hasWinOrg = false;
    // Running origins, kept so that offset records can be written as absolute ones.
    POINT winOrg{0, 0}, vpOrg{0, 0};
    SIZE winExt{1, 1};
    int handles = 0;

    // A 16-bit metafile numbers an object by the lowest free entry at its creation, and later
    // records refer to it by that number, so the first free slot must be used here too. With
    // entries 0, 1 and 2 in use and 1 deleted, the next object gets 1. EMR handles are this number
    // plus 1, since handle 0 is reserved for the metafile itself.
    int Take(int k)
    {
        for (size_t i = 0; i < kind.size(); ++i)
            if (!kind[i]) {
                kind[i] = k;
                return (int)i;
            }
        kind.push_back(k);
        return (int)kind.size() - 1;
    }
    // Two opposite corners are enough, in either order, since Bounds takes the minimum and
    // maximum.
    void Box(long l, long t, long r, long b)
    {
        drawn.Add(l, t);
        drawn.Add(r, b);
    }
    void Pt(long x, long y) { drawn.Add(x, y); }
    bool Record(const WmfRec& r);
    void Dib(uint32_t type, const WmfRec& r, size_t head, int k);
};

// head is the number of words before the DIB. k is the word with the source height, followed by
// source width, y and x and then the same four for the target, up to k + 7. Record has checked
// that head words are there, so the subtraction for n doesn't wrap. A DIB that is shorter than its
// header drops the record without failing the conversion.
void ToEmf::Dib(uint32_t, const WmfRec& r, size_t head, int k)
{
    const uint8_t* d = r.p + head * 2;
    size_t n = r.n - head * 2;
    if (n < 40) return;
    uint32_t hs = Get32(d);
    if (hs < 40 || hs > n) return;
    Box(r.S(k + 7), r.S(k + 6), r.S(k + 7) + r.S(k + 5), r.S(k + 6) + r.S(k + 4));
    o.Begin(EMR_STRETCHDIBITS);
    for (long x : {r.S(k + 7), r.S(k + 6), r.S(k + 7) + r.S(k + 5), r.S(k + 6) + r.S(k + 4)})
        o.L(x);
    for (long x : {(long)r.S(k + 7), (long)r.S(k + 6), (long)r.S(k + 3), (long)r.S(k + 2),
                   (long)r.S(k + 1), (long)r.S(k)})
        o.L(x);
    // The DIB starts at byte 80, after 8 bytes of type and size and 18 parameters of 4 bytes. With
    // a 40-byte header the offset of the bits is 120.
    o.L(80);
    o.L((long)hs);
    o.L(80 + (long)hs);
    o.L((long)(n - hs));
    o.L(DIB_RGB_COLORS);
    o.L((long)r.D(0));
    o.L(r.S(k + 5));
    o.L(r.S(k + 4));
    o.v.insert(o.v.end(), d, d + n);
    o.End();
}

// Rewrites one 16-bit record. Its parameters lie in reverse order, y before x and bottom before
// left, while EMR records put x first, so the indexes run backwards. False stops the whole
// conversion; it is returned for a record that is too short or names an unknown entry. A record
// kind without a case is skipped and counts as success.
bool ToEmf::Record(const WmfRec& r)
{
    size_t w = r.Words();
    // Counts 16-bit words, so a 32-bit value such as a colour takes two of them.
    auto need = [&](size_t k) { return w >= k; };
    switch (r.fn) {
    case META_SAVEDC: o.Simple(EMR_SAVEDC, {}); return true;
    case META_RESTOREDC:
        if (!need(1)) return false;
        o.Simple(EMR_RESTOREDC, {r.S(0)});
        return true;
    case META_SETMAPMODE:
    case META_SETBKMODE:
    case META_SETROP2:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETTEXTALIGN: {
        if (!need(1)) return false;
        uint32_t t = r.fn == META_SETMAPMODE          ? EMR_SETMAPMODE
                     : r.fn == META_SETBKMODE         ? EMR_SETBKMODE
                     : r.fn == META_SETROP2           ? EMR_SETROP2
                     : r.fn == META_SETPOLYFILLMODE   ? EMR_SETPOLYFILLMODE
                     : r.fn == META_SETSTRETCHBLTMODE ? EMR_SETSTRETCHBLTMODE
                                                      : EMR_SETTEXTALIGN;
        o.Simple(t, {(long)r.U(0)});
        return true;
    }
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
        if (!need(2)) return false;
        o.Simple(r.fn == META_SETBKCOLOR ? EMR_SETBKCOLOR : EMR_SETTEXTCOLOR, {(long)r.D(0)});
        return true;
    // An EMR record can't move the origin by an offset, so winOrg holds the running value and is
    // written in full: origin (10, 5) and offset (3, -2) give (13, 3).
    case META_SETWINDOWORG:
    case META_OFFSETWINDOWORG:
        if (!need(2)) return false;
        if (r.fn == META_SETWINDOWORG)
            winOrg = POINT{r.S(1), r.S(0)};
        else
            winOrg = POINT{winOrg.x + r.S(1), winOrg.y + r.S(0)};
        hasWinOrg = true;
        o.Simple(EMR_SETWINDOWORGEX, {winOrg.x, winOrg.y});
        return true;
    case META_SETWINDOWEXT:
        if (!need(2)) return false;
        winExt = SIZE{r.S(1), r.S(0)};
        // From here on the picture's box comes from the window instead of from what was drawn.
        hasWinExt = true;
        o.Simple(EMR_SETWINDOWEXTEX, {winExt.cx, winExt.cy});
        return true;
    // Kept as a running value like the window origin, but the viewport doesn't enter the picture's
    // box.
    case META_SETVIEWPORTORG:
    case META_OFFSETVIEWPORTORG:
        if (!need(2)) return false;
        if (r.fn == META_SETVIEWPORTORG)
            vpOrg = POINT{r.S(1), r.S(0)};
        else
            vpOrg = POINT{vpOrg.x + r.S(1), vpOrg.y + r.S(0)};
        o.Simple(EMR_SETVIEWPORTORGEX, {vpOrg.x, vpOrg.y});
        return true;
    case META_SETVIEWPORTEXT:
        if (!need(2)) return false;
        o.Simple(EMR_SETVIEWPORTEXTEX, {r.S(1), r.S(0)});
        return true;
    case META_MOVETO:
    case META_LINETO:
        if (!need(2)) return false;
        // A move counts towards the drawn box even if no line follows it.
        Pt(r.S(1), r.S(0));
        o.Simple(r.fn == META_MOVETO ? EMR_MOVETOEX : EMR_LINETO, {r.S(1), r.S(0)});
        return true;
    case META_SETPIXEL:
        if (!need(4)) return false;
        // The colour fills words 0 and 1, so y is word 2 and x word 3.
        Pt(r.S(3), r.S(2));
        o.Simple(EMR_SETPIXELV, {r.S(3), r.S(2), (long)r.D(0)});
        return true;
    case META_RECTANGLE:
    case META_ELLIPSE:
    case META_INTERSECTCLIPRECT:
    case META_EXCLUDECLIPRECT: {
        if (!need(4)) return false;
        uint32_t t = r.fn == META_RECTANGLE           ? EMR_RECTANGLE
                     : r.fn == META_ELLIPSE           ? EMR_ELLIPSE
                     : r.fn == META_INTERSECTCLIPRECT ? EMR_INTERSECTCLIPRECT
                                                      : EMR_EXCLUDECLIPRECT;
        // Clip rectangles draw nothing, so they stay out of the drawn box.
        if (t == EMR_RECTANGLE || t == EMR_ELLIPSE) Box(r.S(3), r.S(2), r.S(1), r.S(0));
        o.Simple(t, {r.S(3), r.S(2), r.S(1), r.S(0)});
        return true;
    }
    case META_ROUNDRECT:
        if (!need(6)) return false;
        // Words 0 and 1 are the height and width of the corner ellipse, which is why the rectangle
        // starts at word 2.
        Box(r.S(5), r.S(4), r.S(3), r.S(2));
        o.Simple(EMR_ROUNDRECT, {r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0)});
        return true;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        if (!need(8)) return false;
        // The drawn box gets the whole rectangle of the ellipse, not just the part the arc covers.
        // Words 0 to 3 hold the end and start points and don't widen it.
        Box(r.S(7), r.S(6), r.S(5), r.S(4));
        o.Simple(r.fn == META_ARC   ? EMR_ARC
                 : r.fn == META_PIE ? EMR_PIE
                                    : EMR_CHORD,
                 {r.S(7), r.S(6), r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0)});
        return true;
    case META_OFFSETCLIPRGN:
        if (!need(2)) return false;
        o.Simple(EMR_OFFSETCLIPRGN, {r.S(1), r.S(0)});
        return true;
    case META_POLYLINE:
    case META_POLYGON:
    case META_POLYPOLYGON: {
        if (!need(1)) return false;
        size_t nPoly = r.fn == META_POLYPOLYGON ? r.U(0) : 1, total = 0;
        // The points begin after the count word or, for several polygons, after the number of
        // polygons and one count for each: two polygons put them at word 3. This is compared with
        // w before the counts are read.
        size_t at = r.fn == META_POLYPOLYGON ? 1 + nPoly : 1;
        if (at > w) return false;
        std::vector<uint32_t> counts;
        for (size_t i = 0; i < nPoly; ++i) {
            counts.push_back(r.fn == META_POLYPOLYGON ? r.U(1 + i) : r.U(0));
            total += counts.back();
        }
        // The sum of the counts is tested before the points are read. A triangle needs 1 + 2 * 3 =
        // 7 words.
        if (at + 2 * total > w) return false;
        // The box for this record's own bounds field; Pt merges the same points into the box of
        // the whole drawing.
        Bounds b;
        for (size_t i = 0; i < total; ++i) {
            b.Add(r.S(at + 2 * i), r.S(at + 2 * i + 1));
            Pt(r.S(at + 2 * i), r.S(at + 2 * i + 1));
        }
        o.Begin(r.fn == META_POLYLINE  ? EMR_POLYLINE
                : r.fn == META_POLYGON ? EMR_POLYGON
                                       : EMR_POLYPOLYGON);
        for (long x : {b.r.left, b.r.top, b.r.right, b.r.bottom}) o.L(x);
        // Several polygons are written as their number, the total of points, the counts and then
        // the points in one run.
        if (r.fn == META_POLYPOLYGON) {
            o.L((long)nPoly);
            o.L((long)total);
            for (uint32_t c : counts) o.L((long)c);
        } else {
            o.L((long)total);
        }
        for (size_t i = 0; i < total; ++i) {
            o.L(r.S(at + 2 * i));
            o.L(r.S(at + 2 * i + 1));
        }
        o.End();
        return true;
    }
    case META_CREATEPENINDIRECT:
        if (!need(5)) return false;
        // Take claims the entry as the list is built, so the handle matches the creation order.
        // The fourth value, the y part of the pen width, is written as 0.
        o.Simple(EMR_CREATEPEN, {Take(1) + 1, (long)r.U(0), r.S(1), 0, (long)r.D(3)});
        return true;
    case META_CREATEBRUSHINDIRECT:
        if (!need(4)) return false;
        o.Simple(EMR_CREATEBRUSHINDIRECT, {Take(1) + 1, (long)r.U(0), (long)r.D(1), (long)r.U(3)});
        return true;
    case META_DIBCREATEPATTERNBRUSH: {
        // Two words precede the DIB, so it starts at byte 4. A block that doesn't fit fails the
        // conversion, unlike in Dib, as a skipped brush would shift the entry numbers of objects
        // made later.
        if (!need(2) || r.n < 4 + 40) return false;
        const uint8_t* d = r.p + 4;
        size_t n = r.n - 4;
        uint32_t hs = Get32(d);
        if (hs < 40 || hs > n) return false;
        o.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
        o.L(Take(1) + 1);
        o.L(DIB_RGB_COLORS);
        // The header goes to byte 32, after 8 bytes of type and size and six parameters; the bits
        // follow hs bytes further on.
        o.L(32);
        o.L((long)hs);
        o.L(32 + (long)hs);
        o.L((long)(n - hs));
        o.v.insert(o.v.end(), d, d + n);
        o.End();
        return true;
    }
    case META_CREATEFONTINDIRECT: {
        // Nine words cover five 16-bit metrics and eight single-byte fields. The face name behind
        // them may be short or absent.
        if (!need(9)) return false;
        o.Begin(EMR_EXTCREATEFONTINDIRECTW);
        o.L(Take(1) + 1);
        for (size_t i = 0; i < 5; ++i) o.L(r.S(i));
        const uint8_t* b = r.p + 10;
        size_t left = r.n - 10;
        for (size_t i = 0; i < 8; ++i) o.v.push_back(i < left ? b[i] : 0);
        std::string face;
        // Stops at the terminator, at the end of the record or after LF_FACESIZE bytes, whichever
        // comes first.
        for (size_t i = 8; i < left && i < 8 + LF_FACESIZE && b[i]; ++i) face.push_back((char)b[i]);
        std::u16string f16 = ToUtf16(face);
        // The field has a fixed length, so a short name is filled up with zeros and a long one is
        // cut, with the last unit kept as the terminator.
        f16.resize(LF_FACESIZE, 0);
        f16[LF_FACESIZE - 1] = 0;
        for (char16_t c : f16) Put16(o.v, c);
        o.End();
        return true;
    }
    case META_CREATEREGION: {
        Region g;
        if (!RegionOf(r, &g)) return false;
        // No EMR record is written. The region still takes an entry, of kind 2, so that objects
        // created later get the right numbers.
        regions[(uint16_t)Take(2)] = std::move(g);
        return true;
    }
    case META_SELECTOBJECT:
    case META_DELETEOBJECT: {
        if (!need(1)) return false;
        uint16_t i = r.U(0);
        // An entry that is out of range or free names an object that doesn't exist at this point,
        // which fails the conversion.
        if (i >= kind.size() || !kind[i]) return false;
        if (kind[i] == 1)
            o.Simple(r.fn == META_SELECTOBJECT ? EMR_SELECTOBJECT : EMR_DELETEOBJECT, {i + 1});
        else if (r.fn == META_SELECTOBJECT) {
            // Selecting a region means clipping to it, so it is written as a clip record with the
            // region's data. Deleting one writes nothing, as the EMF has no handle for it.
            o.Begin(EMR_EXTSELECTCLIPRGN);
            o.L((long)(32 + 16 * regions[i].rects.size()));
            o.L(RGN_COPY);
            o.Rgn(regions[i]);
            o.End();
        }
        if (r.fn == META_DELETEOBJECT) {
            // Frees the entry for the next Take, in step with the numbering of the 16-bit records.
            kind[i] = 0;
            regions.erase(i);
        }
        return true;
    }
    case META_SELECTCLIPREGION:
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_INVERTREGION:
    case META_PAINTREGION: {
        if (!need(1)) return false;
        uint16_t i = r.U(0);
        auto it = regions.find(i);
        if (it == regions.end()) return false;
        const Region& g = it->second;
        // Length of what Rgn writes further down, needed before it: two rectangles give 64 bytes.
        size_t cb = 32 + 16 * g.rects.size();
        RECT b = g.Box();
        if (r.fn != META_SELECTCLIPREGION) Box(b.left, b.top, b.right, b.bottom);
        if (r.fn == META_SELECTCLIPREGION) {
            o.Begin(EMR_EXTSELECTCLIPRGN);
            o.L((long)cb);
            o.L(RGN_COPY);
        } else {
            o.Begin(r.fn == META_FILLREGION     ? EMR_FILLRGN
                    : r.fn == META_FRAMEREGION  ? EMR_FRAMERGN
                    : r.fn == META_INVERTREGION ? EMR_INVERTRGN
                                                : EMR_PAINTRGN);
            for (long x : {b.left, b.top, b.right, b.bottom}) o.L(x);
            o.L((long)cb);
            if (r.fn == META_FILLREGION || r.fn == META_FRAMEREGION) {
                // A false return here leaves a begun record in o. WmfToEmf then gives up before it
                // assigns its output, so the fragment goes no further.
                if (!need(r.fn == META_FRAMEREGION ? 4 : 2)) return false;
                uint16_t br = r.U(1);
                // The brush must be an entry of kind 1; the entry of a region is refused.
                if (br >= kind.size() || kind[br] != 1) return false;
                o.L(br + 1);
                if (r.fn == META_FRAMEREGION) {
                    // Word 2 is the height of the frame's stroke and word 3 its width; the EMR
                    // record puts the width first.
                    o.L(r.S(3));
                    o.L(r.S(2));
                }
            }
        }
        o.Rgn(g);
        o.End();
        return true;
    }
    case META_TEXTOUT:
    case META_EXTTEXTOUT: {
        int x, y;
        uint16_t len, opts = 0;
        size_t at;
        // Right and bottom below left and top make an empty rectangle, which is written when the
        // record carries none.
        RECT rc{0, 0, -1, -1};
        if (r.fn == META_TEXTOUT) {
            if (!need(1)) return false;
            len = r.U(0);
            at = 1;
            // The text is padded to whole words, with y and x behind it: 5 bytes take 3 words, so
            // y is word 4, x is word 5 and the record needs 6 words.
            if (at + (len + 1u) / 2 + 2 > w) return false;
            y = r.S(at + (len + 1u) / 2);
            x = r.S(at + (len + 1u) / 2 + 1);
        } else {
            if (!need(4)) return false;
            y = r.S(0);
            x = r.S(1);
            len = r.U(2);
            opts = r.U(3);
            at = 4;
            // The rectangle is present when one of these options is set, and it moves the text
            // from word 4 to word 8.
            if (opts & (ETO_OPAQUE | ETO_CLIPPED)) {
                if (!need(8)) return false;
                rc = RECT{r.S(4), r.S(5), r.S(6), r.S(7)};
                at = 8;
            }
            if (at + (len + 1u) / 2 > w) return false;
        }
        std::string s(reinterpret_cast<const char*>(r.p + 2 * at), len);
        size_t dxAt = at + (len + 1u) / 2;
        // Advances are optional. They are taken as present if one word for each byte of text still
        // fits behind the string.
        bool hasDx = r.fn == META_EXTTEXTOUT && dxAt + len <= w;
        std::u16string t = ToUtf16(s);
        std::vector<long> dx;
        if (hasDx) // one advance per character: a double-byte character adds its two
            for (size_t i = 0; i < len;) {
                int cl = GbkCharLen(s.data() + i, s.data() + len);
                long a = r.S(dxAt + i) + (cl == 2 ? r.S(dxAt + i + 1) : 0);
                dx.push_back(a);
                i += (size_t)cl;
            }
        // Advances must match the UTF-16 units one to one. Text whose conversion gives another
        // count, for example through a surrogate pair, is written without them.
        if (dx.size() != t.size()) dx.clear();
        Pt(x, y);
        o.Begin(EMR_EXTTEXTOUTW);
        // The bounds get just the reference point, since the extent of the text isn't measured
        // here.
        for (long v : {x, y, x, y}) o.L(v);
        o.L(1); // compatible graphics mode
        // The two scale fields are floats, so the bit pattern of 1.0 is copied into an integer for
        // Put32.
        float one = 1.0f;
        uint32_t f;
        std::memcpy(&f, &one, 4);
        Put32(o.v, f);
        Put32(o.v, f);
        o.L(x);
        o.L(y);
        o.L((long)t.size());
        // The string starts at byte 76, after 8 + 17 * 4 bytes, and the advances at the next
        // multiple of four: 3 characters are 6 bytes, rounded up to 8, which gives 84. The padding
        // loop further down must arrive at the same offset.
        size_t strOff = 76, dxOff = strOff + ((t.size() * 2 + 3) & ~(size_t)3);
        o.L((long)strOff);
        o.L(opts);
        for (long v : {rc.left, rc.top, rc.right, rc.bottom}) o.L(v);
        // An offset of 0 means that there are no advances; ToWmf tests for it as well.
        o.L(dx.empty() ? 0 : (long)dxOff);
        for (char16_t c : t) Put16(o.v, c);
        while ((o.v.size() - o.start) % 4) o.v.push_back(0);
        for (long a : dx) o.L(a);
        o.End();
        return true;
    }
    case META_PATBLT:
        if (!need(6)) return false;
        Box(r.S(5), r.S(4), r.S(5) + r.S(3), r.S(4) + r.S(2));
        // There is no pattern blit among the EMR records, so it becomes a bit blit whose fields
        // after the raster operation are zero apart from the transform.
        o.Begin(EMR_BITBLT);
        for (long x : {r.S(5), r.S(4), r.S(5) + r.S(3), r.S(4) + r.S(2)}) o.L(x);
        for (long x : {(long)r.S(5), (long)r.S(4), (long)r.S(3), (long)r.S(2), (long)r.D(0)})
            o.L(x);
        // The loop starts at parameter 9, so i = 2 and i = 5 are parameters 11 and 14, the
        // diagonal terms of the source transform. 0x3F800000 is the bit pattern of the float 1.0.
        for (int i = 0; i < 15; ++i) o.L(i == 2 || i == 5 ? 0x3F800000 : 0); // identity form
        o.End();
        return true;
    case META_STRETCHDIB:
        if (!need(11)) return false;
        // Words 0 and 1 hold the raster operation and word 2 the colour usage, so the source
        // height is word 3 and the DIB starts at word 11.
        Dib(EMR_STRETCHDIBITS, r, 11, 3);
        return true;
    case META_DIBSTRETCHBLT:
        if (!need(10)) return false;
        // This record has no usage word, so the coordinates and the DIB sit one word earlier.
        Dib(EMR_STRETCHDIBITS, r, 10, 2);
        return true;
    default: return true; // not carried over
    }
}

// Builds the header as a record of its own and inserts it before the finished ones. Offsets in EMR
// records count from the start of their record, so moving the records back leaves them valid.
// bytes and records must already include the header, and v must hold the other records in full.
void Header(std::vector<uint8_t>& v, const RECT& bounds, const RECT& frame, uint32_t bytes,
            uint32_t records, int handles, const std::u16string& desc)
{
    EmfOut h;
    h.Begin(EMR_HEADER);
    for (long x : {bounds.left, bounds.top, bounds.right, bounds.bottom}) h.L(x);
    for (long x : {frame.left, frame.top, frame.right, frame.bottom}) h.L(x);
    h.L(ENHMETA_SIGNATURE);
    h.L(0x10000);
    h.L((long)bytes);
    h.L((long)records);
    Put16(h.v, (uint32_t)handles);
    Put16(h.v, 0);
    // The length counts 16-bit units, with the terminators from WmfToEmf included. The text
    // follows the 108 fixed bytes of the header.
    h.L(desc.empty() ? 0 : (long)desc.size());
    h.L(desc.empty() ? 0 : 108);
    h.L(0);
    int sw = ScreenWidth(), sh = ScreenHeight();
    h.L(sw);
    h.L(sh);
    // Screen size in millimetres at 96 pixels to the inch: 1920 pixels give 1920 * 254 / 960 =
    // 508. The last two fields repeat it in micrometres, here 508000.
    h.L(sw * 254 / 960);
    h.L(sh * 254 / 960);
    h.L(0); // no pixel format
    h.L(0);
    h.L(0); // not OpenGL
    h.L(sw * 254000 / 960);
    h.L(sh * 254000 / 960);
    for (char16_t c : desc) Put16(h.v, c);
    h.End();
    v.insert(v.begin(), h.v.begin(), h.v.end());
}

} // namespace

// 16-bit metafile bits to enhanced ones. frame: the picture frame in 0.01 mm (null: from the
// drawing's extent at 96 pixels to the inch).
bool WmfToEmf(const uint8_t* data, size_t size, const RECT* frame, const std::string& desc,
              std::vector<uint8_t>* out)
{
    std::vector<WmfRec> recs;
    int n = 0;
    if (!SplitWmf(data, size, &recs, &n)) return false;
    ToEmf c;
    // One converter sees the records in order, because object entries, origins and bounds build up
    // from record to record. One bad record rejects the metafile and leaves out unchanged.
    for (const WmfRec& r : recs)
        if (!c.Record(r)) return false;
    // The end record takes 20 bytes: type, size and three parameters, the last of which repeats
    // that length.
    c.o.Simple(EMR_EOF, {0, 16, 20});
    // The picture's logical box: its window when it sets one, else what it draws.
    RECT b = c.drawn.any ? c.drawn.r : RECT{0, 0, 0, 0};
    // A negative extent puts the far edge before the origin, hence the swaps: origin (0, 100) with
    // extent (200, -100) gives the box 0, 0, 200, 100.
    if (c.hasWinExt) {
        POINT org = c.hasWinOrg ? c.winOrg : POINT{0, 0};
        b = RECT{org.x, org.y, org.x + c.winExt.cx, org.y + c.winExt.cy};
        if (b.left > b.right) std::swap(b.left, b.right);
        if (b.top > b.bottom) std::swap(b.top, b.bottom);
    }
    // An inch is 2540 hundredths of a millimetre, so an edge at 96 units lands at 2540.
    RECT fr = frame ? *frame
                    : RECT{b.left * 2540 / 96, b.top * 2540 / 96, b.right * 2540 / 96,
                           b.bottom * 2540 / 96};
    std::u16string d16;
    if (!desc.empty()) {
        d16 = ToUtf16(desc);
        d16.push_back(0);
        d16.push_back(0);
    }
    // Must equal the length that Header produces, padding included. A description of two
    // characters has 4 units with its terminators, or 8 bytes, which gives 116.
    uint32_t headBytes = 108 + (uint32_t)((d16.size() * 2 + 3) & ~(size_t)3);
    // The header counts itself in both totals. The number of handles is one above the table size
    // because handle 0 is reserved.
    Header(c.o.v, b, fr, headBytes + (uint32_t)c.o.v.size(), c.o.records + 1,
           (int)c.kind.size() + 1, d16);
    *out = std::move(c.o.v);
    return true;
}

// ---- EMR records to 16-bit records ---------------------------------------------------------
namespace {

// A view into the metafile's bytes, valid as long as they aren't moved or freed. Parameter i lies
// at byte 8 + 4 * i, behind type and size. L and D don't check the index, so the record's length
// has to be tested first.
struct EmrRec {
    uint32_t type, size;
    const uint8_t* p; // the whole record
    int32_t L(size_t i) const { return (int32_t)Get32(p + 8 + 4 * i); }
    uint32_t D(size_t i) const { return Get32(p + 8 + 4 * i); }
    size_t Params() const { return (size - 8) / 4; }
};

// Cuts the metafile into the records between header and end record. True means that the end record
// was reached. On failure out keeps the records found before the bad spot, and head is filled if
// the header itself passed; PlayEnhMetaFile uses both to play a damaged metafile in part.
bool SplitEmf(const uint8_t* data, size_t size, std::vector<EmrRec>* out, ENHMETAHEADER* head)
{
    out->clear();
    if (!data || size < 88) return false;
    uint32_t t = Get32(data), n = Get32(data + 4);
    if (t != EMR_HEADER || n < 88 || n > size || Get32(data + 40) != ENHMETA_SIGNATURE)
        return false;
    // Zeroed first, so fields that a shorter header lacks read as 0.
    if (head) {
        std::memset(head, 0, sizeof *head);
        std::memcpy(head, data, std::min<size_t>(sizeof *head, n));
    }
    size_t at = n;
    while (at + 8 <= size) {
        uint32_t type = Get32(data + at), sz = Get32(data + at + 4);
        // A size of at least 8 makes the loop advance, and comparing with size - at avoids a sum
        // that could wrap.
        if (sz < 8 || sz % 4 || sz > size - at) return false;
        if (type == EMR_EOF) return true;
        out->push_back(EmrRec{type, sz, data + at});
        at += sz;
    }
    return false;
}

struct ToWmf {
    WmfRecorder w;
    std::map<uint32_t, int> slot; // EMF handle index -> 16-bit entry

    // Parameters are written as given, so callers pass them in the 16-bit order, y before x.
    void Rec(uint16_t fn, std::initializer_list<long> ps)
    {
        w.Begin(fn);
        for (long x : ps) w.W(x);
        w.End();
    }
    void Color(uint16_t fn, uint32_t c)
    {
        w.Begin(fn);
        w.D(c);
        w.End();
    }
    // Maps an EMF handle index to the entry that the 16-bit player will give the object, so it
    // must run right before the record that creates it. If the index is still in use, the old
    // object is deleted first. That writes a record, which is why callers call Take before Begin.
    int Take(uint32_t ih)
    {
        auto it = slot.find(ih);
        if (it != slot.end()) { // a handle index used again without being deleted
            Rec(META_DELETEOBJECT, {it->second});
            w.table[(size_t)it->second] = nullptr;
        }
        int s = w.FreeSlot();
        // A marker that keeps the entry taken, not a real object; null marks a free entry.
        w.table[(size_t)s] = (HGDIOBJ)(uintptr_t)(ih + 1);
        slot[ih] = s;
        return s;
    }
    // A region record from RGNDATA at p (n bytes): its temporary entry, or -1.
    int Region(const uint8_t* p, size_t n)
    {
        if (n < 32) return -1;
        // The count is compared with (n - 32) / 16 instead of being multiplied, so a huge one
        // can't wrap past the check. A block of 48 bytes allows one rectangle.
        uint32_t count = Get32(p + 8);
        if (Get32(p) < 32 || count > (n - 32) / 16) return -1;
        v3d_internal::Region g;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* q = p + 32 + 16 * i;
            // The rectangles are united one by one, so they may overlap or come in a different
            // order.
            g = Combine(g,
                        v3d_internal::Region::FromRect((int32_t)Get32(q), (int32_t)Get32(q + 4),
                                                       (int32_t)Get32(q + 8),
                                                       (int32_t)Get32(q + 12)),
                        RGN_OR);
        }
        return RegionEntry(g);
    }
    int RegionEntry(const v3d_internal::Region& g);
    bool Record(const EmrRec& r);
};

// Writes the record that creates the region and claims the entry it will get. The caller must
// delete the entry after use, as Record does with free.
int ToWmf::RegionEntry(const v3d_internal::Region& g)
{
    WriteRegion(w, g);
    int s = w.FreeSlot();
    w.table[(size_t)s] = (HGDIOBJ)(uintptr_t)-1;
    return s;
}

// Rewrites one EMR record, turning the x-first parameters back into the reversed 16-bit order.
// False means that the record is too short or inconsistent, or names an unknown object. In the
// one-line cases need guards the comma expression, so a short record writes nothing. Kinds without
// a case are skipped with success.
bool ToWmf::Record(const EmrRec& r)
{
    size_t n = r.Params();
    auto need = [&](size_t k) { return n >= k; };
    // A region entry lives for a single use: it is created, named by one record and deleted. That
    // way the object table doesn't grow with the number of region records.
    auto free = [&](int s) {
        Rec(META_DELETEOBJECT, {s});
        w.table[(size_t)s] = nullptr;
    };
    switch (r.type) {
    case EMR_SAVEDC: Rec(META_SAVEDC, {}); return true;
    case EMR_RESTOREDC: return need(1) && (Rec(META_RESTOREDC, {r.L(0)}), true);
    case EMR_SETMAPMODE: return need(1) && (Rec(META_SETMAPMODE, {r.L(0)}), true);
    case EMR_SETBKMODE: return need(1) && (Rec(META_SETBKMODE, {r.L(0)}), true);
    case EMR_SETROP2: return need(1) && (Rec(META_SETROP2, {r.L(0)}), true);
    case EMR_SETPOLYFILLMODE: return need(1) && (Rec(META_SETPOLYFILLMODE, {r.L(0)}), true);
    case EMR_SETSTRETCHBLTMODE: return need(1) && (Rec(META_SETSTRETCHBLTMODE, {r.L(0)}), true);
    case EMR_SETTEXTALIGN: return need(1) && (Rec(META_SETTEXTALIGN, {r.L(0)}), true);
    case EMR_SETBKCOLOR: return need(1) && (Color(META_SETBKCOLOR, r.D(0)), true);
    case EMR_SETTEXTCOLOR: return need(1) && (Color(META_SETTEXTCOLOR, r.D(0)), true);
    case EMR_SETWINDOWORGEX: return need(2) && (Rec(META_SETWINDOWORG, {r.L(1), r.L(0)}), true);
    case EMR_SETWINDOWEXTEX: return need(2) && (Rec(META_SETWINDOWEXT, {r.L(1), r.L(0)}), true);
    case EMR_SETVIEWPORTORGEX: return need(2) && (Rec(META_SETVIEWPORTORG, {r.L(1), r.L(0)}), true);
    case EMR_SETVIEWPORTEXTEX: return need(2) && (Rec(META_SETVIEWPORTEXT, {r.L(1), r.L(0)}), true);
    case EMR_MOVETOEX: return need(2) && (Rec(META_MOVETO, {r.L(1), r.L(0)}), true);
    case EMR_LINETO: return need(2) && (Rec(META_LINETO, {r.L(1), r.L(0)}), true);
    case EMR_OFFSETCLIPRGN: return need(2) && (Rec(META_OFFSETCLIPRGN, {r.L(1), r.L(0)}), true);
    case EMR_SETPIXELV:
        if (!need(3)) return false;
        w.Begin(META_SETPIXEL);
        w.D(r.D(2));
        w.W(r.L(1));
        w.W(r.L(0));
        w.End();
        return true;
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        if (!need(4)) return false;
        uint16_t fn = r.type == EMR_RECTANGLE           ? META_RECTANGLE
                      : r.type == EMR_ELLIPSE           ? META_ELLIPSE
                      : r.type == EMR_INTERSECTCLIPRECT ? META_INTERSECTCLIPRECT
                                                        : META_EXCLUDECLIPRECT;
        Rec(fn, {r.L(3), r.L(2), r.L(1), r.L(0)});
        return true;
    }
    case EMR_ROUNDRECT:
        return need(6) &&
               (Rec(META_ROUNDRECT, {r.L(5), r.L(4), r.L(3), r.L(2), r.L(1), r.L(0)}), true);
    case EMR_ARC:
    case EMR_PIE:
    case EMR_CHORD:
        if (!need(8)) return false;
        Rec(r.type == EMR_ARC   ? META_ARC
            : r.type == EMR_PIE ? META_PIE
                                : META_CHORD,
            {r.L(7), r.L(6), r.L(5), r.L(4), r.L(3), r.L(2), r.L(1), r.L(0)});
        return true;
    case EMR_POLYLINE:
    case EMR_POLYGON: {
        if (!need(5)) return false;
        uint32_t c = r.D(4);
        // The bounds are parameters 0 to 3 and the count is parameter 4, so 3 points need 11
        // parameters. The 16-bit record has one word for the count, hence the limit of 0xFFFF.
        if (c > (n - 5) / 2 || c > 0xFFFF) return false;
        w.Begin(r.type == EMR_POLYLINE ? META_POLYLINE : META_POLYGON);
        w.U((uint16_t)c);
        for (uint32_t i = 0; i < 2 * c; ++i) w.W(r.L(5 + i));
        w.End();
        return true;
    }
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE: {
        if (!need(6)) return false;
        uint32_t np = r.D(4), total = r.D(5);
        // np is tested before it is subtracted, so n - 6 - np can't wrap.
        if (np > n - 6 || total > (n - 6 - np) / 2 || np > 0xFFFF) return false;
        // Added up in 64 bits, so counts that would wrap in 32 bits can't match the total by
        // chance. Equality with total is what keeps the loops below inside the record.
        uint64_t sum = 0;
        for (uint32_t i = 0; i < np; ++i) sum += r.D(6 + i);
        if (sum != total) return false;
        if (r.type == EMR_POLYPOLYGON) {
            w.Begin(META_POLYPOLYGON);
            w.U((uint16_t)np);
            for (uint32_t i = 0; i < np; ++i) w.U((uint16_t)r.D(6 + i));
            for (uint32_t i = 0; i < 2 * total; ++i) w.W(r.L(6 + np + i));
            w.End();
            return true;
        }
        // The 16-bit format has no record for several polylines, so each becomes a META_POLYLINE
        // of its own while at walks along the shared run of points.
        size_t at = 6 + np;
        for (uint32_t i = 0; i < np; ++i) {
            uint32_t c = r.D(6 + i);
            w.Begin(META_POLYLINE);
            w.U((uint16_t)c);
            for (uint32_t k = 0; k < 2 * c; ++k) w.W(r.L(at + k));
            w.End();
            at += 2 * c;
        }
        return true;
    }
    case EMR_CREATEPEN: {
        if (!need(5)) return false;
        Take(r.D(0));
        w.Begin(META_CREATEPENINDIRECT);
        w.U((uint16_t)r.D(1));
        w.W(r.L(2));
        w.W(0);
        w.D(r.D(4));
        w.End();
        return true;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (!need(4)) return false;
        Take(r.D(0));
        w.Begin(META_CREATEBRUSHINDIRECT);
        w.U((uint16_t)r.D(1));
        w.D(r.D(2));
        w.U((uint16_t)r.D(3));
        w.End();
        return true;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        if (!need(6)) return false;
        uint32_t offBmi = r.D(2), cbBmi = r.D(3), offBits = r.D(4), cbBits = r.D(5);
        // Offsets count from the start of the record and sizes are compared by subtraction, so
        // large values can't wrap. The bits must follow the header directly because both are
        // copied in one run.
        if (offBmi > r.size || cbBmi > r.size - offBmi || offBits > r.size ||
            cbBits > r.size - offBits || offBits != offBmi + cbBmi)
            return false;
        Take(r.D(0));
        w.Begin(META_DIBCREATEPATTERNBRUSH);
        w.U(6);
        w.U(DIB_RGB_COLORS);
        w.Bytes(r.p + offBmi, (size_t)cbBmi + cbBits);
        w.End();
        return true;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        // That is 104 bytes: type, size and handle, then 28 bytes of font metrics and 64 of face
        // name.
        if (r.size < 12 + 92) return false;
        Take(r.D(0));
        w.Begin(META_CREATEFONTINDIRECT);
        for (size_t i = 1; i <= 5; ++i) w.W(r.L(i));
        // Zeroed so that the name stays terminated, as at most 31 bytes of it are copied behind
        // the 8 metric bytes.
        uint8_t b[8 + LF_FACESIZE] = {};
        std::memcpy(b, r.p + 32, 8);
        const uint8_t* f = r.p + 40;
        size_t len = 0;
        while (len < LF_FACESIZE && Get16(f + 2 * len)) ++len;
        std::string face = FromUtf16(f, len);
        std::memcpy(b + 8, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
        w.Bytes(b, sizeof b);
        w.End();
        return true;
    }
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT: {
        if (!need(1)) return false;
        uint32_t ih = r.D(0);
        if (ih & 0x80000000) { // a stock object
            if (r.type == EMR_DELETEOBJECT) return true;
            return true;
        }
        auto it = slot.find(ih);
        if (it == slot.end()) return false;
        Rec(r.type == EMR_SELECTOBJECT ? META_SELECTOBJECT : META_DELETEOBJECT, {it->second});
        // Clearing the table entry and the mapping together lets the next creation use the entry
        // again, in step with the delete record just written.
        if (r.type == EMR_DELETEOBJECT) {
            w.table[(size_t)it->second] = nullptr;
            slot.erase(it);
        }
        return true;
    }
    case EMR_EXTSELECTCLIPRGN: {
        if (!need(2)) return false;
        uint32_t cb = r.D(0);
        // Region data start at byte 16, after two parameters; need has confirmed those, so the
        // subtraction can't wrap.
        if (cb > r.size - 16) return false;
        // The 16-bit record has to name a region entry, so empty region data are replaced by one
        // rectangle over the range of 16-bit coordinates.
        int s = cb ? Region(r.p + 16, cb)
                   : RegionEntry(v3d_internal::Region::FromRect(-32768, -32768, 32767, 32767));
        if (s < 0) return false;
        Rec(META_SELECTCLIPREGION, {s});
        free(s);
        return true;
    }
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: {
        // Number of 32-bit values before the region data, type and size included: bounds and byte
        // count make 7, a brush makes 8, and a frame's width and height make 10. Params leaves out
        // the first two, hence head - 2.
        size_t head = r.type == EMR_FILLRGN ? 8 : r.type == EMR_FRAMERGN ? 10 : 7;
        if (!need(head - 2)) return false;
        uint32_t cb = r.D(4);
        if (cb > r.size - head * 4) return false;
        int brush = -1;
        if (r.type == EMR_FILLRGN || r.type == EMR_FRAMERGN) {
            auto it = slot.find(r.D(5));
            if (it == slot.end()) return false;
            brush = it->second;
        }
        // The region is written as a record of its own, so it must be done before Begin opens the
        // one that uses it.
        int s = Region(r.p + head * 4, cb);
        if (s < 0) return false;
        uint16_t fn = r.type == EMR_FILLRGN     ? META_FILLREGION
                      : r.type == EMR_FRAMERGN  ? META_FRAMEREGION
                      : r.type == EMR_INVERTRGN ? META_INVERTREGION
                                                : META_PAINTREGION;
        w.Begin(fn);
        w.U((uint16_t)s);
        if (brush >= 0) w.U((uint16_t)brush);
        if (fn == META_FRAMEREGION) {
            // Parameter 7 is the height and 6 the width; the 16-bit record takes the height first.
            w.W(r.L(7));
            w.W(r.L(6));
        }
        w.End();
        free(s);
        return true;
    }
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA: {
        if (r.size < 76) return false;
        int32_t x = r.L(7), y = r.L(8);
        uint32_t nc = r.D(9), off = r.D(10), opts = r.D(11), offDx = r.D(16);
        size_t cw = r.type == EMR_EXTTEXTOUTW ? 2 : 1;
        // nc counts characters, so the bytes left after the offset are divided by the character
        // width before the comparison.
        if (off > r.size || nc > (r.size - off) / cw) return false;
        std::string s = cw == 2 ? FromUtf16(r.p + off, nc)
                                : std::string(reinterpret_cast<const char*>(r.p + off), nc);
        std::vector<long> dx;
        // Advances that don't fit into the record are ignored instead of failing it, so the text
        // itself is still carried over.
        if (offDx && offDx <= r.size && nc <= (r.size - offDx) / 4) {
            // per 16-bit character; a double-byte character's advance goes on its lead byte
            size_t k = 0;
            for (size_t i = 0; i < s.size() && k < nc;) {
                int cl = GbkCharLen(s.data() + i, s.data() + s.size());
                dx.push_back((int32_t)Get32(r.p + offDx + 4 * k++));
                // The 16-bit record has one advance for each byte, so the trail byte gets 0. ToEmf
                // adds the two up again on the way back.
                if (cl == 2) dx.push_back(0);
                i += (size_t)cl;
            }
            if (dx.size() != s.size()) dx.clear();
        }
        bool withRect = (opts & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        w.Begin(META_EXTTEXTOUT);
        w.W(y);
        w.W(x);
        w.U((uint16_t)std::min<size_t>(s.size(), 0x7FFF));
        w.U((uint16_t)opts);
        if (withRect)
            for (size_t i = 12; i < 16; ++i) w.W(r.L(i));
        w.Bytes(s.data(), std::min<size_t>(s.size(), 0x7FFF));
        for (long a : dx) w.W(a);
        w.End();
        return true;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS: {
        if (r.type == EMR_STRETCHDIBITS) {
            if (!need(18)) return false;
            // Header and bits may lie apart in an EMR record, so their ranges are checked
            // separately, and the two are then written one behind the other.
            uint32_t offBmi = r.D(10), cbBmi = r.D(11), offBits = r.D(12), cbBits = r.D(13);
            if (offBmi > r.size || cbBmi > r.size - offBmi || offBits > r.size ||
                cbBits > r.size - offBits || cbBmi < 40)
                return false;
            w.Begin(META_STRETCHDIB);
            w.D(r.D(15));
            w.U(DIB_RGB_COLORS);
            // Source height, width, y and x, then the same four for the target, which is the order
            // that ToEmf::Dib reads.
            for (long v : {r.L(9), r.L(8), r.L(7), r.L(6), r.L(17), r.L(16), r.L(5), r.L(4)})
                w.W(v);
            w.Bytes(r.p + offBmi, 40); // the header without a colour table
            w.Bytes(r.p + offBits, cbBits);
            w.End();
            return true;
        }
        if (!need(9)) return false;
        // A blit without a source bitmap is a pattern blit; one with a source keeps its DIB.
        size_t bmiAt = r.type == EMR_BITBLT ? 19 : 21;
        uint32_t offBmi = n > bmiAt ? r.D(bmiAt - 2) : 0;
        if (!offBmi) {
            w.Begin(META_PATBLT);
            w.D(r.D(8));
            for (long v : {r.L(7), r.L(6), r.L(5), r.L(4)}) w.W(v);
            w.End();
            return true;
        }
        uint32_t cbBmi = r.D(bmiAt - 1), offBits = r.D(bmiAt), cbBits = r.D(bmiAt + 1);
        if (!need(bmiAt + 2) || offBmi > r.size || cbBmi > r.size - offBmi || cbBmi < 40 ||
            offBits > r.size || cbBits > r.size - offBits)
            return false;
        int32_t sw = r.type == EMR_STRETCHBLT ? r.L(19) : r.L(6);
        int32_t sh = r.type == EMR_STRETCHBLT ? r.L(20) : r.L(7);
        w.Begin(META_DIBSTRETCHBLT);
        w.D(r.D(8));
        for (long v : {(long)sh, (long)sw, (long)r.L(10), (long)r.L(9), (long)r.L(7), (long)r.L(6),
                       (long)r.L(5), (long)r.L(4)})
            w.W(v);
        w.Bytes(r.p + offBmi, 40);
        w.Bytes(r.p + offBits, cbBits);
        w.End();
        return true;
    }
    default: return true; // not carried over
    }
}

// out is assigned after the last record has converted, so a false return leaves it unchanged.
bool EmfToWmf(const std::vector<uint8_t>& emf, int mapMode, bool window, std::vector<uint8_t>* out)
{
    std::vector<EmrRec> recs;
    ENHMETAHEADER h;
    if (!SplitEmf(emf.data(), emf.size(), &recs, &h)) return false;
    ToWmf c;
    if (window) { // the picture's box as the window, for mapping modes with extents
        c.Rec(META_SETMAPMODE, {mapMode});
        // Written before the picture's own records, so a window record inside the picture still
        // takes over from these.
        c.Rec(META_SETWINDOWORG, {h.rclBounds.top, h.rclBounds.left});
        c.Rec(META_SETWINDOWEXT, {(long)h.rclBounds.bottom - h.rclBounds.top,
                                  (long)h.rclBounds.right - h.rclBounds.left});
    }
    for (const EmrRec& r : recs)
        if (!c.Record(r)) return false;
    *out = FinishWmf(c.w);
    return true;
}

} // namespace

} // namespace v3d_internal

using namespace v3d_internal;

// Opens a context that collects 16-bit records. Frame and description are put aside in the
// recorder until CloseEnhMetaFile converts them. frameGiven tells a passed rectangle from none, in
// which case the frame is derived from the drawing.
HDC CreateEnhMetaFile(HDC, LPCSTR name, const RECT* rc, LPCSTR desc)
{
    HDC h = NewMetaDc(name, true);
    if (Dc* dc = GetDc(h)) {
        if (rc) dc->wmf->frame = *rc;
        dc->wmf->frameGiven = rc != nullptr;
        if (desc) dc->wmf->description = desc;
    }
    return h;
}

// Ends the recording, converts it and, when a path was given, writes the file before a handle is
// made. If a step fails the result is null and the recording can't be closed a second time, as the
// context has already ended.
HENHMETAFILE CloseEnhMetaFile(HDC hdc)
{
    std::shared_ptr<WmfRecorder> rec = EndMetaDc(hdc, true);
    if (!rec) return nullptr;
    std::vector<uint8_t> wmf = FinishWmf(*rec), emf;
    if (!WmfToEmf(wmf.data(), wmf.size(), rec->frameGiven ? &rec->frame : nullptr, rec->description,
                  &emf))
        return nullptr;
    if (!rec->path.empty() && !WriteWholeFile(rec->path.c_str(), emf)) return nullptr;
    return NewHandle(std::move(emf));
}

// Splits the bytes just to check them, then stores a copy, so the caller keeps its buffer. A bad
// record or a missing end record gives null.
HENHMETAFILE SetEnhMetaFileBits(UINT n, const BYTE* pb)
{
    std::vector<EmrRec> recs;
    if (!SplitEmf(pb, n, &recs, nullptr)) return nullptr;
    return NewHandle(std::vector<uint8_t>(pb, pb + n));
}

HENHMETAFILE GetEnhMetaFile(LPCSTR name)
{
    std::vector<uint8_t> bits;
    // The size has to fit the UINT that SetEnhMetaFileBits takes.
    if (!ReadWholeFile(name, &bits) || bits.size() > 0xFFFFFFFFu) return nullptr;
    return SetEnhMetaFileBits((UINT)bits.size(), bits.data());
}

// Makes a second handle with its own bytes and also writes them to the file when a name is given.
// A record changed through EnumEnhMetaFile in one metafile isn't seen in the other.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE h, LPCSTR name)
{
    std::vector<uint8_t>* b = Bits(h);
    if (!b) return nullptr;
    std::vector<uint8_t> copy = *b;
    if (name && !WriteWholeFile(name, copy)) return nullptr;
    return NewHandle(std::move(copy));
}

// Ends the pointers obtained through Bits, so a callback mustn't delete the metafile that is being
// enumerated.
BOOL DeleteEnhMetaFile(HENHMETAFILE h)
{
    return Handles().erase(h) ? TRUE : FALSE;
}

// Without a buffer it returns the full size. A short buffer gets the first n bytes and the result
// is the number copied, so a caller must compare it with the full size to notice a cut.
UINT GetEnhMetaFileBits(HENHMETAFILE h, UINT n, LPBYTE data)
{
    std::vector<uint8_t>* b = Bits(h);
    if (!b) return 0;
    if (!data) return (UINT)b->size();
    UINT k = (UINT)std::min<size_t>(n, b->size());
    std::memcpy(data, b->data(), k);
    return k;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE h, UINT n, LPENHMETAHEADER out)
{
    std::vector<uint8_t>* b = Bits(h);
    if (!b) return 0;
    if (!out) return (UINT)sizeof(ENHMETAHEADER);
    ENHMETAHEADER head;
    std::vector<EmrRec> recs;
    // Called for filling head; the list of records isn't used here.
    SplitEmf(b->data(), b->size(), &recs, &head);
    UINT k = std::min<UINT>(n, (UINT)sizeof head);
    std::memcpy(out, &head, k);
    return k;
}

HENHMETAFILE SetWinMetaFileBits(UINT n, const BYTE* bits, HDC, const METAFILEPICT* mfp)
{
    RECT frame{};
    bool given = false;
    // In these two modes the extents are sizes in 0.01 mm, the unit of the frame. Zero or negative
    // ones give no size, so WmfToEmf works out the frame from the picture.
    if (mfp && (mfp->mm == MM_ANISOTROPIC || mfp->mm == MM_ISOTROPIC) && mfp->xExt > 0 &&
        mfp->yExt > 0) {
        frame = RECT{0, 0, mfp->xExt, mfp->yExt};
        given = true;
    }
    std::vector<uint8_t> emf;
    if (!WmfToEmf(bits, n, given ? &frame : nullptr, "", &emf)) return nullptr;
    return NewHandle(std::move(emf));
}

UINT GetWinMetaFileBits(HENHMETAFILE h, UINT cb, LPBYTE out, INT mapMode, HDC)
{
    std::vector<uint8_t>* b = Bits(h);
    std::vector<uint8_t> wmf;
    // The picture's window is added for the two modes with free extents. For the others the
    // records go out without it and mapMode has no effect.
    bool window = mapMode == MM_ANISOTROPIC || mapMode == MM_ISOTROPIC;
    if (!b || !EmfToWmf(*b, mapMode, window, &wmf)) return 0;
    if (!out) return (UINT)wmf.size();
    // A buffer that is too small gets nothing at all, unlike in GetEnhMetaFileBits, which copies a
    // part.
    if (cb < wmf.size()) return 0;
    std::memcpy(out, wmf.data(), wmf.size());
    return (UINT)wmf.size();
}

// Converts the metafile to 16-bit records and plays those with its bounds mapped onto rc. TRUE
// needs both a full conversion and successful playing; a damaged metafile is still drawn up to the
// bad record, with FALSE as the result.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE h, const RECT* rc)
{
    std::vector<uint8_t>* b = Bits(h);
    if (!b || !rc || !GetDc(hdc)) return FALSE;
    std::vector<uint8_t> wmf;
    ENHMETAHEADER head;
    std::vector<EmrRec> recs;
    if (!SplitEmf(b->data(), b->size(), &recs, &head)) {
        // If a record was found, the header had passed and head is filled, so playing can go on.
        // Without one there is nothing to draw.
        if (recs.empty()) return FALSE;
    }
    bool whole = EmfToWmf(*b, MM_ANISOTROPIC, false, &wmf);
    if (!whole) { // play what converts: the records before the bad one
        // EmfToWmf hands out nothing on failure, so the conversion runs again here and stops at
        // the first record that fails.
        ToWmf c;
        for (const EmrRec& r : recs)
            if (!c.Record(r)) break;
        wmf = FinishWmf(c.w);
    }
    // The picture's box goes onto the rectangle; the picture's own window records may change
    // the window, its viewport records are not used.
    int saved = SaveDC(hdc);
    // The bounds come from the file: they are taken within the 16-bit range of the records.
    RECTL bx = head.rclBounds;
    for (LONG* v : {&bx.left, &bx.top, &bx.right, &bx.bottom})
        *v = std::clamp<LONG>(*v, -32768, 32767);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, bx.left, bx.top, nullptr);
    // An extent of 0 can't be mapped, so 1 is the least. With bounds from 0 to 200 and a rectangle
    // from 50 to 150, x = 100 lands at 50 + 100 * 100 / 200 = 100.
    SetWindowExtEx(hdc, std::max<LONG>(1, bx.right - bx.left),
                   std::max<LONG>(1, bx.bottom - bx.top), nullptr);
    SetViewportOrgEx(hdc, rc->left, rc->top, nullptr);
    int vw = rc->right - rc->left, vh = rc->bottom - rc->top;
    // A negative size is passed on and mirrors the picture; 0 is replaced by 1.
    SetViewportExtEx(hdc, vw ? vw : 1, vh ? vh : 1, nullptr);
    std::vector<WmfRec> wrecs;
    int nObj = 0;
    SplitWmf(wmf.data(), wmf.size(), &wrecs, &nObj);
    bool ok = PlayWmfRecords(hdc, wrecs, nObj, true);
    // No return lies between SaveDC and this call, so the context gets its state back whether
    // playing worked or not.
    RestoreDC(hdc, saved);
    return ok && whole;
}

BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE h, ENHMFENUMPROC proc, LPVOID param, const RECT*)
{
    std::vector<uint8_t>* b = Bits(h);
    if (!b || !proc) return FALSE;
    ENHMETAHEADER head;
    std::vector<EmrRec> recs;
    if (!SplitEmf(b->data(), b->size(), &recs, &head)) return FALSE;
    // One slot for each handle that the header announces and at least one, so that the table isn't
    // empty; the slots start as null.
    std::vector<HGDIOBJ> table((size_t)std::max<WORD>(1, head.nHandles), nullptr);
    auto* ht = reinterpret_cast<HANDLETABLE*>(table.data());
    int nh = (int)table.size();
    // The header, the records and the end record, as they lie in the metafile's own bytes.
    // Each is copied to an aligned buffer for the procedure and copied back afterwards.
    std::vector<uint32_t> buf;
    auto call = [&](uint8_t* at, size_t size) {
        buf.assign((size + 3) / 4, 0);
        std::memcpy(buf.data(), at, size);
        int go =
            proc(hdc, ht, reinterpret_cast<const ENHMETARECORD*>(buf.data()), nh, (LPARAM)param);
        // Type and size aren't copied back, so the procedure can't move the record boundaries that
        // the walk relies on. What it changes behind them stays in the metafile.
        std::memcpy(at + 8, reinterpret_cast<uint8_t*>(buf.data()) + 8, size - 8);
        return go != 0;
    };
    uint8_t* base = b->data();
    if (!call(base, Get32(base + 4))) return FALSE;
    // The records were cut before the first call and point into the metafile's own bytes, so the
    // offset from its start gives the place to write back to. The walk ends with FALSE at the
    // first 0 from the procedure.
    for (const EmrRec& r : recs)
        if (!call(base + (r.p - b->data()), r.size)) return FALSE;
    // SplitEmf leaves the end record out of the list, so its place is worked out: right behind the
    // last record, or behind the header if there are none.
    size_t end =
        recs.empty() ? Get32(base + 4) : (size_t)(recs.back().p - b->data()) + recs.back().size;
    if (end + 8 <= b->size()) return call(base + end, Get32(base + end + 4)) ? TRUE : FALSE;
    return TRUE;
}

// ---- The clipboard's metafile formats --------------------------------------------------------
namespace v3d_internal {
namespace {
// The metafile goes first, as its handle is stored in the block. The block is freed even if it
// can't be locked.
void ReleasePict(HANDLE h)
{
    if (auto* p = static_cast<METAFILEPICT*>(GlobalLock(h))) {
        DeleteMetaFile(p->hMF);
        GlobalUnlock(h);
    }
    GlobalFree(h);
}
// The constructor of the single instance registers the release functions during static
// initialisation, so no other code has to call it.
struct ClipboardFormats {
    ClipboardFormats()
    {
        // CF_METAFILEPICT is a memory block holding a METAFILEPICT whose metafile the
        // clipboard owns too; CF_ENHMETAFILE an enhanced metafile handle.
        PlatformSetClipboardReleaser(CF_METAFILEPICT, &ReleasePict);
        PlatformSetClipboardReleaser(CF_ENHMETAFILE,
                                     [](HANDLE h) { DeleteEnhMetaFile((HENHMETAFILE)h); });
    }
} g_clipboardFormats;
} // namespace
} // namespace v3d_internal
