// Writing Windows metafiles: the records a metafile context makes of the calls it is given,
// the object table, the header, and the handles and files of finished metafiles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "platform/gdi/MetaInternal.h"
#include "platform/wnd/DcProvider.h"
#include "platform/wnd/WinUser.h"

namespace v3d_internal {

namespace {
// The recorders of open metafile contexts. MetaDeleteObject needs the list because it is given an
// object and no context. The pointers do not own: NewMetaDc adds them and EndMetaDc removes them
// before letting the context go.
std::set<WmfRecorder*>& Recorders()
{
    static auto* s = new std::set<WmfRecorder*>;
    return *s;
}
// The bits of finished metafiles by handle. A map keeps its elements in place, so a pointer from
// MetaBits survives the adding and deleting of other handles.
std::map<HMETAFILE, std::vector<uint8_t>>& Handles()
{
    static auto* m = new std::map<HMETAFILE, std::vector<uint8_t>>;
    return *m;
}
// Gives null for a context that is no metafile or is suspended; the recording functions below then
// write nothing.
WmfRecorder* Rec(Dc& dc)
{
    WmfRecorder* r = dc.wmf.get();
    return r && r->suspend == 0 ? r : nullptr;
}
} // namespace

// Packs bytes into words with the first byte low, and fills an odd end with zero: 41 42 43 (hex)
// become 0x4241 and 0x0043.
void WmfRecorder::Bytes(const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; i += 2)
        body.push_back((uint16_t)(b[i] | (i + 1 < n ? b[i + 1] << 8 : 0)));
}
// Writes the finished length into the record's first two words, low word first. The length is in
// words and counts the size and function too: a record with one parameter has 4. As start holds a
// single position, one record must be ended before the next begins.
void WmfRecorder::End()
{
    uint32_t size = (uint32_t)(body.size() - start);
    body[start] = (uint16_t)size;
    body[start + 1] = (uint16_t)(size >> 16);
    maxRecord = std::max(maxRecord, size);
}
// Gives -1 when h is not in the table. Free entries are null, so h itself must not be null;
// MetaRectBrush tests dc.st.hBrush for this reason.
int WmfRecorder::Slot(HGDIOBJ h) const
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == h) return (int)i;
    return -1;
}
// Picks the lowest free entry, the one Player::Add will use for the same creation record. It does
// not reserve it: the caller must fill the entry before asking again. The table never shrinks, so
// its final size is the object count the header needs.
int WmfRecorder::FreeSlot()
{
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i]) return (int)i;
    table.push_back(nullptr);
    return (int)table.size() - 1;
}

// Recording pauses while such an object lives. A counter is used so that pauses can nest, and the
// destructor takes back exactly one step.
MetaSuspend::MetaSuspend(Dc& d) : dc(d)
{
    if (dc.wmf) ++dc.wmf->suspend;
}
MetaSuspend::~MetaSuspend()
{
    if (dc.wmf) --dc.wmf->suspend;
}

bool MetaActive(const Dc& dc)
{
    return dc.wmf && dc.wmf->suspend == 0;
}

// Writes one word per parameter, in the order given. Callers must use the order of the record, not
// of the call: for LineTo, y comes before x, as Player::Play reads them.
void MetaRecord(Dc& dc, uint16_t fn, std::initializer_list<long> params)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    r->Begin(fn);
    for (long v : params) r->W(v);
    r->End();
}

// A colour takes two words, so it cannot go through MetaRecord, which writes one word per value.
void MetaColor(Dc& dc, uint16_t fn, COLORREF c)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    r->Begin(fn);
    r->D(c);
    r->End();
}

// Copies a rectangle of device pixels into a 24-bit DIB: a 40-byte header, then the rows. Pixels
// outside the surface come out black, and an empty size becomes 1 by 1, so the result is never
// without pixels.
std::vector<uint8_t> DibOfSurface(const Surface& s, int x, int y, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Each row is rounded up to four bytes: 5 pixels are 120 bits, (120 + 31) / 32 = 4, so 16
    // bytes with one of padding.
    int stride = ((w * 24 + 31) / 32) * 4;
    std::vector<uint8_t> v;
    v.reserve(40 + (size_t)stride * h);
    Put32(v, 40);
    Put32(v, (uint32_t)w);
    Put32(v, (uint32_t)h);
    Put16(v, 1);
    Put16(v, 24);
    Put32(v, BI_RGB);
    Put32(v, (uint32_t)(stride * h));
    Put32(v, 3780);
    Put32(v, 3780);
    Put32(v, 0);
    Put32(v, 0);
    // The height was written as positive, which means bottom-up, so the last row goes first.
    for (int row = h - 1; row >= 0; --row) {
        size_t at = v.size();
        for (int col = 0; col < w; ++col) {
            int sx = x + col, sy = y + row;
            uint32_t px = s.Inside(sx, sy) ? s.Get(sx, sy) : 0;
            // A 24-bit DIB stores blue, green, red, so the lowest byte of px becomes blue.
            v.push_back((uint8_t)px);
            v.push_back((uint8_t)(px >> 8));
            v.push_back((uint8_t)(px >> 16));
        }
        v.resize(at + (size_t)stride, 0);
    }
    return v;
}

// The creation record of a pen, brush or font.
static void WriteCreate(WmfRecorder& r, const Obj& o)
{
    // Each case begins a record and leaves it open; the one End after the switch closes it.
    switch (o.type) {
    case OBJ_PEN:
        r.Begin(META_CREATEPENINDIRECT);
        r.U((uint16_t)o.pen.lopnStyle);
        r.W(o.pen.lopnWidth.x);
        // The width is stored as a point, and this is its y, which the player skips.
        r.W(0);
        r.D(o.pen.lopnColor & 0xFFFFFF);
        break;
    case OBJ_BRUSH:
        // A pattern brush without a surface falls through to the plain record below and is written
        // as solid.
        if (o.brush.lbStyle == BS_PATTERN && o.pattern) {
            r.Begin(META_DIBCREATEPATTERNBRUSH);
            r.U(6); // a DIB pattern
            r.U(DIB_RGB_COLORS);
            std::vector<uint8_t> dib =
                DibOfSurface(*o.pattern, 0, 0, o.pattern->width, o.pattern->height);
            r.Bytes(dib.data(), dib.size());
            break;
        }
        r.Begin(META_CREATEBRUSHINDIRECT);
        r.U((uint16_t)(o.brush.lbStyle == BS_PATTERN ? BS_SOLID : o.brush.lbStyle));
        r.D(o.brush.lbColor & 0xFFFFFF);
        r.U((uint16_t)(o.brush.lbStyle == BS_HATCHED ? o.brush.lbHatch : 0));
        break;
    default: { // font
        const LOGFONT& f = o.font;
        r.Begin(META_CREATEFONTINDIRECT);
        r.W(f.lfHeight);
        r.W(f.lfWidth);
        r.W(f.lfEscapement);
        r.W(f.lfOrientation);
        r.W(f.lfWeight);
        // These eight bytes must keep the order in which the player fills its font fields.
        uint8_t b[8 + LF_FACESIZE] = {f.lfItalic,  f.lfUnderline,     f.lfStrikeOut,
                                      f.lfCharSet, f.lfOutPrecision,  f.lfClipPrecision,
                                      f.lfQuality, f.lfPitchAndFamily};
        std::memcpy(b + 8, f.lfFaceName, LF_FACESIZE);
        // Ends the name even when the font's own name fills the array.
        b[8 + LF_FACESIZE - 1] = 0;
        r.Bytes(b, sizeof b);
        break;
    }
    }
    r.End();
}

// The entry of an object in the table, written (with its creation record) when not there yet.
static int Entry(WmfRecorder& r, HGDIOBJ h, const Obj& o)
{
    int slot = r.Slot(h);
    if (slot >= 0) return slot;
    // Both this creation record and the choice of entry must come before the caller begins its own
    // record. The player puts the object into its lowest free entry, which is what FreeSlot
    // returns here. If entry 1 of three was freed, the next object becomes 1 on both sides.
    WriteCreate(r, o);
    slot = r.FreeSlot();
    r.table[(size_t)slot] = h;
    return slot;
}

void MetaSelectObject(Dc& dc, HGDIOBJ h, const Obj& o)
{
    WmfRecorder* r = Rec(dc);
    // Other objects, such as bitmaps and regions, leave no record when selected.
    if (!r || (o.type != OBJ_PEN && o.type != OBJ_BRUSH && o.type != OBJ_FONT)) return;
    int slot = Entry(*r, h, o);
    r->Begin(META_SELECTOBJECT);
    r->U((uint16_t)slot);
    r->End();
}

// The delete record and the cleared entry belong together: with only one of them, the indices here
// and in the player would drift apart.
static void FreeEntry(WmfRecorder& r, int slot)
{
    r.Begin(META_DELETEOBJECT);
    r.U((uint16_t)slot);
    r.End();
    r.table[(size_t)slot] = nullptr;
}

// Every open recorder that knows h frees its entry, suspended or not. If the entry stayed, a later
// object given the same handle value would be taken for the old one.
void MetaDeleteObject(HGDIOBJ h)
{
    for (WmfRecorder* r : Recorders()) {
        int slot = r->Slot(h);
        if (slot >= 0) FreeEntry(*r, slot);
    }
}

// pts holds the points of all figures one after another, and counts the number in each. Two
// figures of 3 and 4 points give 1 + 2 + 14 = 17 parameter words.
void MetaPoly(Dc& dc, uint16_t fn, const POINT* pts, const int* counts, int nFigures)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    size_t total = 0;
    for (int i = 0; i < nFigures; ++i) total += (size_t)counts[i];
    r->Begin(fn);
    if (fn == META_POLYPOLYGON) {
        r->U((uint16_t)nFigures);
        for (int i = 0; i < nFigures; ++i) r->U((uint16_t)counts[i]);
    } else {
        r->U((uint16_t)total);
    }
    for (size_t i = 0; i < total; ++i) {
        r->W(pts[i].x);
        r->W(pts[i].y);
    }
    r->End();
}

// A region object: bands of equal top and bottom with their spans.
void WriteRegion(WmfRecorder& r, const Region& g)
{
    struct Band {
        int top, bottom;
        std::vector<std::pair<int, int>> spans;
    };
    std::vector<Band> bands;
    for (const RECT& q : g.rects) {
        // Spans join the last band only, so this relies on the rectangles being listed band by
        // band. Rectangles of one band that were apart in the list would become separate bands.
        if (bands.empty() || bands.back().top != q.top || bands.back().bottom != q.bottom)
            bands.push_back(Band{q.top, q.bottom, {}});
        bands.back().spans.emplace_back(q.left, q.right);
    }
    // Eleven fixed words, then for each band its count, top, bottom and repeated count, plus two
    // per span. A single rectangle needs 11 + 4 + 2 = 17, the length RegionOf checks for.
    size_t words = 11, maxScan = 0;
    for (const Band& b : bands) {
        words += 4 + 2 * b.spans.size();
        maxScan = std::max(maxScan, b.spans.size());
    }
    RECT box = g.Box();
    r.Begin(META_CREATEREGION);
    r.U(0);
    r.U(6);
    r.D(0);
    // The size field has 16 bits and is capped for large regions; RegionOf goes by the scan count
    // and does not read it.
    r.U((uint16_t)std::min<size_t>(words * 2, 0xFFFF));
    r.U((uint16_t)bands.size());
    r.U((uint16_t)maxScan);
    r.W(box.left);
    r.W(box.top);
    r.W(box.right);
    r.W(box.bottom);
    for (const Band& b : bands) {
        // Counts x values, not spans, so it is twice the number of spans; it is repeated after
        // them.
        r.U((uint16_t)(2 * b.spans.size()));
        r.W(b.top);
        r.W(b.bottom);
        for (auto& s : b.spans) {
            r.W(s.first);
            r.W(s.second);
        }
        r.U((uint16_t)(2 * b.spans.size()));
    }
    r.End();
}

// A temporary entry: the region's creation record, its entry (freed by the caller).
static int TempRegion(WmfRecorder& r, const Region& g)
{
    WriteRegion(r, g);
    int slot = r.FreeSlot();
    // The value -1 marks the entry as taken without tying it to a handle. Without it the next
    // FreeSlot would return the same entry.
    r.table[(size_t)slot] = (HGDIOBJ)(uintptr_t)-1;
    return slot;
}

// The entry of a brush handle given to a region or rectangle call, with whether it is temporary.
static int BrushEntry(WmfRecorder& r, HBRUSH hbr, bool* temp)
{
    *temp = false;
    // A brush already in the table is used as it is and must not be freed by the caller.
    int slot = r.Slot(hbr);
    if (slot >= 0) return slot;
    Obj o;
    o.type = OBJ_BRUSH;
    int idx = 0;
    // A system colour brush is written as a solid brush of the colour's present value, so later
    // changes of the system colours do not reach the metafile.
    if (PlatformSysColorOfBrush(hbr, &idx)) {
        o.brush = LOGBRUSH{BS_SOLID, GetSysColor(idx), 0};
    } else if (ObjPtr b = Lookup(hbr)) {
        o = *b;
    } else {
        return -1;
    }
    WriteCreate(r, o);
    slot = r.FreeSlot();
    // The entry is not kept under hbr, so Slot will not find it again; the caller must free it
    // when temp is set.
    r.table[(size_t)slot] = (HGDIOBJ)(uintptr_t)-1;
    *temp = true;
    return slot;
}

// Writes the objects the call needs, then the call, then frees the temporary entries. The sizes w
// and h are used only for a frame.
void MetaRegion(Dc& dc, uint16_t fn, const Region& g, HBRUSH hbr, int w, int h)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    bool tempBrush = false;
    int brush = -1;
    if (fn == META_FILLREGION || fn == META_FRAMEREGION) {
        // The brush comes first, so an unknown one returns before a region has been written and
        // its entry taken.
        brush = BrushEntry(*r, hbr, &tempBrush);
        if (brush < 0) return;
    }
    int rgn = TempRegion(*r, g);
    r->Begin(fn);
    r->U((uint16_t)rgn);
    if (brush >= 0) r->U((uint16_t)brush);
    if (fn == META_FRAMEREGION) {
        // Height goes before width, as Player::Play reads them.
        r->W(h);
        r->W(w);
    }
    r->End();
    FreeEntry(*r, rgn);
    if (tempBrush) FreeEntry(*r, brush);
}

void MetaClipRegion(Dc& dc, const Region* g)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    // No clip is written as a clip of the whole coordinate range.
    Region all = Region::FromRect(-32768, -32768, 32767, 32767);
    int rgn = TempRegion(*r, g ? *g : all);
    r->Begin(META_SELECTCLIPREGION);
    r->U((uint16_t)rgn);
    r->End();
    // The entry can go at once, since selecting a clip region makes the context use a copy of it.
    FreeEntry(*r, rgn);
}

void MetaSetPixel(Dc& dc, int x, int y, COLORREF c)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    r->Begin(META_SETPIXEL);
    r->D(c);
    r->W(y);
    r->W(x);
    r->End();
}

// Also serves MetaRectBrush, and MetaBlit when there is no source surface.
void MetaPatBlt(Dc& dc, int x, int y, int w, int h, DWORD rop)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    r->Begin(META_PATBLT);
    r->D(rop);
    r->W(h);
    r->W(w);
    r->W(y);
    r->W(x);
    r->End();
}

// Records one of three things: a blit with the current brush when hbr is null, a one-unit frame,
// or a fill with hbr.
void MetaRectBrush(Dc& dc, const RECT& rc, HBRUSH hbr, DWORD rop, bool frame)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    if (!hbr) { // InvertRect
        MetaPatBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, rop);
        return;
    }
    if (frame) { // a frame of one unit: the region's frame
        Region g = Region::FromRect(rc.left, rc.top, rc.right, rc.bottom);
        MetaRegion(dc, META_FRAMEREGION, g, hbr, 1, 1);
        return;
    }
    // The brush is selected for a pattern blit, and the previous brush selected again.
    bool temp = false;
    int slot = BrushEntry(*r, hbr, &temp);
    if (slot < 0) return;
    auto select = [&](int s) {
        r->Begin(META_SELECTOBJECT);
        r->U((uint16_t)s);
        r->End();
    };
    int prev = dc.st.hBrush ? r->Slot(dc.st.hBrush) : -1;
    // The current brush may not have been written yet, for example when it was selected before
    // anything was recorded; it then gets its entry now, so that it can be selected again below.
    if (prev < 0 && dc.st.brush) prev = Entry(*r, dc.st.hBrush, *dc.st.brush);
    select(slot);
    MetaPatBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, rop);
    // The old brush is selected again before the temporary one is freed, so the player does not
    // delete a brush that is still selected.
    if (prev >= 0) select(prev);
    if (temp) FreeEntry(*r, slot);
}

void MetaText(Dc& dc, int x, int y, UINT options, const RECT* rc, const char* s, UINT c,
              const INT* dx, bool plain)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    // The count is limited to 32767 characters, and spacing values beyond that are left out with
    // them.
    c = std::min<UINT>(c, 0x7FFF);
    if (plain) {
        r->Begin(META_TEXTOUT);
        r->U((uint16_t)c);
        r->Bytes(s, c);
        r->W(y);
        r->W(x);
        r->End();
        return;
    }
    r->Begin(META_EXTTEXTOUT);
    r->W(y);
    r->W(x);
    r->U((uint16_t)c);
    bool withRect = rc && (options & (ETO_OPAQUE | ETO_CLIPPED));
    // Without a rectangle both options are cleared. Player::Text expects four rectangle words
    // whenever one of them is set and would otherwise read the string as coordinates.
    r->U((uint16_t)(withRect ? options : options & ~(UINT)(ETO_OPAQUE | ETO_CLIPPED)));
    if (withRect) {
        r->W(rc->left);
        r->W(rc->top);
        r->W(rc->right);
        r->W(rc->bottom);
    }
    r->Bytes(s, c);
    // One value per character. Nothing marks their presence; the reader finds out from the
    // record's length.
    if (dx)
        for (UINT i = 0; i < c; ++i) r->W(dx[i]);
    r->End();
}

// The size of the pixel rows alone, each rounded up to four bytes. abs is needed because a
// top-down bitmap has a negative height.
static size_t DibBytes(const BITMAPINFO* bmi)
{
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    size_t stride = (((size_t)h.biWidth * h.biBitCount + 31) / 32) * 4;
    return stride * (size_t)std::abs(h.biHeight);
}

void MetaStretchDib(Dc& dc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                    const void* bits, const BITMAPINFO* bmi, DWORD rop)
{
    WmfRecorder* r = Rec(dc);
    if (!r || !bits || !bmi) return;
    r->Begin(META_STRETCHDIB);
    r->D(rop);
    // This word is what sets the record apart from DIBSTRETCHBLT, and it moves the fields below by
    // one for the player.
    r->U(DIB_RGB_COLORS);
    r->W(hs);
    r->W(ws);
    r->W(ys);
    r->W(xs);
    r->W(hd);
    r->W(wd);
    r->W(yd);
    r->W(xd);
    // The pixels follow the 40 header bytes directly, where CheckDib looks for them when the
    // header gives its size as 40.
    r->Bytes(&bmi->bmiHeader, 40);
    r->Bytes(bits, DibBytes(bmi));
    r->End();
}

// The destination stays in logical units, while the source is read now from its surface, so
// playing does not need the source context.
void MetaBlit(Dc& dc, int x, int y, int w, int h, Dc* src, int xs, int ys, int ws, int hs,
              DWORD rop)
{
    WmfRecorder* r = Rec(dc);
    if (!r) return;
    if (!src || !src->surface) {
        MetaPatBlt(dc, x, y, w, h, rop);
        return;
    }
    // The source rectangle travels as a DIB of its device pixels.
    int sx0 = xs, sy0 = ys, sx1 = xs + ws, sy1 = ys + hs;
    ToDevice(*src, sx0, sy0);
    ToDevice(*src, sx1, sy1);
    // The source mapping may flip an axis, so the corners can come out in reverse order. Going
    // from y 0 to -10 gives a height of 10 starting at -10.
    int dw = std::abs(sx1 - sx0), dh = std::abs(sy1 - sy0);
    std::vector<uint8_t> dib = DibOfSurface(*src->surface, std::min(sx0, sx1) + src->origin.x,
                                            std::min(sy0, sy1) + src->origin.y, dw, dh);
    r->Begin(META_DIBSTRETCHBLT);
    r->D(rop);
    // The same minimum of 1 as in DibOfSurface, so the source size matches the bitmap written.
    r->W(std::max(dh, 1));
    r->W(std::max(dw, 1));
    // The source origin is 0, 0 because the DIB holds just the source rectangle.
    r->W(0);
    r->W(0);
    r->W(h);
    r->W(w);
    r->W(y);
    r->W(x);
    r->Bytes(dib.data(), dib.size());
    r->End();
}

// ---- Finished metafiles --------------------------------------------------------------------
std::vector<uint8_t> FinishWmf(const WmfRecorder& rec)
{
    std::vector<uint8_t> v;
    // Header, records and the closing EOF record, in words. A metafile without records is 9 + 0 +
    // 3 = 12 words, or 24 bytes.
    uint32_t words = 9 + (uint32_t)rec.body.size() + 3;
    v.reserve((size_t)words * 2);
    Put16(v, 1); // files carry the in-memory type too, as readers expect
    Put16(v, 9);
    Put16(v, 0x0300);
    Put32(v, words);
    // The table's size is the highest number of entries in use at one time, and the player makes
    // its table this large.
    Put16(v, (uint32_t)rec.table.size());
    Put32(v, rec.maxRecord);
    Put16(v, 0);
    for (uint16_t w : rec.body) Put16(v, w);
    // The EOF record has only its size, 3 words, and its function. SplitWmf takes bits without it
    // as truncated.
    Put32(v, 3);
    Put16(v, META_EOF);
    return v;
}

HMETAFILE NewMetaHandle(std::vector<uint8_t> bits)
{
    // Handles are plain running numbers and not addresses. Deleting one does not give its number
    // back, so an old handle is not confused with a newer metafile.
    static uintptr_t next = 0x4D460000;
    HMETAFILE h = (HMETAFILE)(next += 0x10);
    Handles()[h] = std::move(bits);
    return h;
}

// The pointer is valid until the handle is deleted; an unknown handle gives null.
const std::vector<uint8_t>* MetaBits(HMETAFILE h)
{
    auto it = Handles().find(h);
    return it == Handles().end() ? nullptr : &it->second;
}

bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bits)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    // Buffered data may be written only on closing, so a failing fclose counts as a failed write.
    // The file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bits)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    bits->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bits->insert(bits->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

HDC NewMetaDc(LPCSTR name, bool enhanced)
{
    if (name) { // the file must be creatable now, as on Windows
        // Opening for writing also empties a file that already exists, so its old content is lost
        // here and not at closing.
        FILE* f = std::fopen(name, "wb");
        if (!f) return nullptr;
        std::fclose(f);
    }
    Dc* dc = NewDc(DcKind::Metafile);
    // The bounds reach far beyond the 16-bit coordinates a record can hold.
    dc->bounds = RECT{-0x40000000, -0x40000000, 0x40000000, 0x40000000};
    if (name) dc->metafileName = name;
    dc->wmf = std::make_shared<WmfRecorder>();
    dc->wmf->enhanced = enhanced;
    if (name) dc->wmf->path = name;
    Recorders().insert(dc->wmf.get());
    return dc->handle;
}

std::shared_ptr<WmfRecorder> EndMetaDc(HDC hdc, bool enhanced)
{
    Dc* dc = GetDc(hdc);
    // A handle of the other kind is refused and its context stays open.
    if (!dc || !dc->wmf || dc->wmf->enhanced != enhanced) return nullptr;
    // This reference keeps the recorder alive after FreeDc has let go of the context's own.
    std::shared_ptr<WmfRecorder> rec = dc->wmf;
    Recorders().erase(rec.get());
    FreeDc(hdc);
    return rec;
}

} // namespace v3d_internal

using namespace v3d_internal;

HDC CreateMetaFile(LPCSTR name)
{
    return NewMetaDc(name, false);
}

// The context is gone once its recorder has been taken, even if writing the file then fails and
// the result is null.
HMETAFILE CloseMetaFile(HDC hdc)
{
    std::shared_ptr<WmfRecorder> rec = EndMetaDc(hdc, false);
    if (!rec) return nullptr;
    std::vector<uint8_t> bits = FinishWmf(*rec);
    if (!rec->path.empty() && !WriteWholeFile(rec->path.c_str(), bits)) return nullptr;
    return NewMetaHandle(std::move(bits));
}

// Drops the bits in memory; a file written for the metafile stays.
BOOL DeleteMetaFile(HMETAFILE h)
{
    return Handles().erase(h) ? TRUE : FALSE;
}

UINT GetMetaFileBitsEx(HMETAFILE h, UINT cb, LPVOID data)
{
    const std::vector<uint8_t>* b = MetaBits(h);
    if (!b) return 0;
    // Without a buffer the call only reports the size needed. A buffer that is too small gets the
    // first cb bytes.
    if (!data) return (UINT)b->size();
    UINT n = (UINT)std::min<size_t>(cb, b->size());
    std::memcpy(data, b->data(), n);
    return n;
}

HMETAFILE SetMetaFileBitsEx(UINT cb, const BYTE* data)
{
    if (!data || cb < 18) return nullptr;
    std::vector<WmfRec> recs;
    int n = 0;
    // The record list is thrown away: the split serves only as a check, so a handle made here
    // holds bits that reach an EOF record.
    if (!SplitWmf(data, cb, &recs, &n)) return nullptr;
    return NewMetaHandle(std::vector<uint8_t>(data, data + cb));
}

HMETAFILE GetMetaFile(LPCSTR name)
{
    std::vector<uint8_t> bits;
    // The size must fit the UINT parameter below, or the cast would cut it.
    if (!ReadWholeFile(name, &bits) || bits.size() > 0xFFFFFFFFu) return nullptr;
    return SetMetaFileBitsEx((UINT)bits.size(), bits.data());
}

// The copy has its own handle and its own bits, to be deleted separately. A failed file write
// gives no handle; without a name the copy is in memory only.
HMETAFILE CopyMetaFile(HMETAFILE h, LPCSTR name)
{
    const std::vector<uint8_t>* b = MetaBits(h);
    if (!b) return nullptr;
    std::vector<uint8_t> bits = *b;
    if (name && !WriteWholeFile(name, bits)) return nullptr;
    return NewMetaHandle(std::move(bits));
}
