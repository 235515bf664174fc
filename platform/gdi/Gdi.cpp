// GDI objects and device contexts: handles, stock objects, attributes, mapping, clipping and the
// C functions that turn calls into records for the raster.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/MetaInternal.h"
#include "platform/wnd/DcProvider.h"
#include "platform/wnd/WinUser.h"

namespace v3d_internal {

namespace {
// Objects and contexts take their handle values from one shared counter, so a handle found in one
// map is not expected in the other and GetObjectType can probe both. Objects are held by shared
// pointer: erasing an entry ends the handle, while the object lives on for as long as a context
// still holds it. Contexts have one owner, so erasing an entry destroys the Dc.
struct Tables {
    std::map<uintptr_t, ObjPtr> objects;
    std::map<uintptr_t, std::unique_ptr<Dc>> dcs;
    uintptr_t next = 0x47000000;
    // Filled on first request by Stock(); the index is the GetStockObject constant, so slots run
    // from 0 to 19.
    HGDIOBJ stock[20] = {};
};
// Built on first use, so calls made during static initialisation elsewhere find the tables ready.
Tables& T()
{
    static Tables* t = new Tables; // outlives every global object that may still draw
    return *t;
}
constexpr size_t kMaxLog = 20000; // records kept per context; the older half goes first
} // namespace

// At least 1, because CreateDC allocates a surface of this size.
int ScreenWidth()
{
    return std::max(1, GetSystemMetrics(SM_CXSCREEN));
}
int ScreenHeight()
{
    return std::max(1, GetSystemMetrics(SM_CYSCREEN));
}

// Hands back a shared pointer, so the caller's object stays valid even if the handle is deleted
// meanwhile. An unknown or null handle gives null.
ObjPtr Lookup(HGDIOBJ h)
{
    auto it = T().objects.find((uintptr_t)h);
    return it == T().objects.end() ? nullptr : it->second;
}

// The counter is advanced before use in steps of 16, so the first handle is 0x47000010 and a null
// handle is not produced.
HGDIOBJ AddObject(ObjPtr o)
{
    uintptr_t id = (T().next += 0x10);
    T().objects[id] = std::move(o);
    return (HGDIOBJ)id;
}

// The pointer is borrowed from the table: other contexts may come and go without moving it, but it
// dangles once FreeDc has run for this handle.
Dc* GetDc(HDC h)
{
    auto it = T().dcs.find((uintptr_t)h);
    return it == T().dcs.end() ? nullptr : it->second.get();
}

static HGDIOBJ Stock(int i);

// Gives a new context its default pen, brush and font. Both the handle and the object pointer must
// be set, as MakeRecord compares the handle with the stock ones but reads the attributes through
// the pointer. Surface and bounds are left for the caller, since they depend on the kind of
// context.
Dc* NewDc(DcKind kind)
{
    auto dc = std::make_unique<Dc>();
    uintptr_t id = (T().next += 0x10);
    dc->handle = (HDC)id;
    dc->kind = kind;
    dc->st.hPen = Stock(BLACK_PEN);
    dc->st.pen = Lookup(dc->st.hPen);
    dc->st.hBrush = Stock(WHITE_BRUSH);
    dc->st.brush = Lookup(dc->st.hBrush);
    dc->st.hFont = Stock(SYSTEM_FONT);
    dc->st.font = Lookup(dc->st.hFont);
    Dc* p = dc.get();
    T().dcs[id] = std::move(dc);
    return p;
}

void FreeDc(HDC h)
{
    Dc* dc = GetDc(h);
    if (!dc) return;
    // An open print job is ended while the Dc still exists, since EndPrintJob works on it.
    if (dc->kind == DcKind::Printer && dc->inDoc) EndPrintJob(*dc, false);
    // Releases the bitmap, so that it can be selected into another context or deleted afterwards.
    if (dc->st.bitmap && dc->st.bitmap->selectedInto == h) dc->st.bitmap->selectedInto = nullptr;
    T().dcs.erase((uintptr_t)h);
}

// Builds a stock object the first time it is asked for and returns the same handle from then on.
// An index out of range, or one without a case below such as 9, gives null and caches nothing.
static HGDIOBJ Stock(int i)
{
    if (i < 0 || i >= 20) return nullptr;
    // A reference into the cache, so the assignment at the end of the function fills the slot
    // itself.
    HGDIOBJ& s = T().stock[i];
    if (s) return s;
    auto o = std::make_shared<Obj>();
    o->stock = true;
    auto solid = [&](COLORREF c) {
        o->type = OBJ_BRUSH;
        o->brush = LOGBRUSH{BS_SOLID, c, 0};
    };
    auto pen = [&](UINT style, COLORREF c) {
        o->type = OBJ_PEN;
        o->pen = LOGPEN{style, POINT{1, 0}, c};
    };
    auto font = [&](LONG h, const char* face, BYTE cs) {
        o->type = OBJ_FONT;
        o->font.lfHeight = h;
        o->font.lfWeight = FW_NORMAL;
        o->font.lfCharSet = cs;
        std::strncpy(o->font.lfFaceName, face, LF_FACESIZE - 1);
    };
    switch (i) {
    case WHITE_BRUSH: solid(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: solid(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: solid(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: solid(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: solid(0); break;
    case NULL_BRUSH:
        o->type = OBJ_BRUSH;
        o->brush = LOGBRUSH{BS_NULL, 0, 0};
        break;
    // This colour is only a starting value: the object is shared by all contexts, and MakeRecord
    // replaces the colour with the context's own dcBrushColor. DC_PEN works the same way.
    case DC_BRUSH: solid(RGB(255, 255, 255)); break;
    case WHITE_PEN: pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: pen(PS_SOLID, 0); break;
    case NULL_PEN: pen(PS_NULL, 0); break;
    case DC_PEN: pen(PS_SOLID, 0); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        font(16, "Courier New", ANSI_CHARSET);
        o->font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    // A negative height asks for a character height, here 12, while a positive one such as the 16
    // above asks for a cell height.
    case ANSI_VAR_FONT: font(-12, "Arial", ANSI_CHARSET); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        font(16, "System", GB2312_CHARSET);
        o->font.lfWeight = FW_BOLD;
        break;
    case DEFAULT_GUI_FONT: font(-12, "\xCB\xCE\xCC\xE5", GB2312_CHARSET); break; // the Song face
    case DEFAULT_PALETTE: o->type = OBJ_PAL; break;
    default: return nullptr;
    }
    s = AddObject(o);
    return s;
}

// One white pixel shared by every new memory context. It is stored with 32 bits but flagged mono,
// so GetObject and GetDeviceCaps report 1 bit per pixel. The stock flag exempts it from the rule
// that a bitmap may be selected into only one context.
HGDIOBJ StockBitmap()
{
    static HGDIOBJ h = nullptr;
    if (!h) {
        auto o = std::make_shared<Obj>();
        o->type = OBJ_BITMAP;
        o->stock = true;
        o->surface = std::make_shared<Surface>();
        o->surface->Allocate(1, 1, 32, false);
        o->surface->mono = true;
        o->surface->Put(0, 0, 0xFFFFFF);
        h = AddObject(o);
    }
    return h;
}

// ---- Mapping -------------------------------------------------------------------------------
static long Round(double v)
{
    // Halves go up, towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2.
    return (long)std::floor(v + 0.5);
}

// Device coordinates are kept within +-2^29, so that sums of two of them stay in an int.
static int DeviceRange(double v)
{
    const double lim = (double)(1 << 29);
    // The limit is applied while the value is still a double, because converting a double that
    // does not fit an int is undefined. The cast itself cuts towards zero, so callers that need
    // rounding do it beforehand.
    return (int)(v < -lim ? -lim : v > lim ? lim : v);
}

// Computes (logical - winOrg) * vpExt / winExt + vpOrg, in doubles so the products cannot overflow
// an int. With MM_LOMETRIC at 96 dpi and zero origins, the point (127, 127) becomes (48, -48), as
// 127 * 96 / 254 is 48 and the y extent is negative. The window extents are divisors and must not
// be zero.
void ToDevice(const Dc& dc, int& x, int& y)
{
    const DcState& s = dc.st;
    if (s.mapMode == MM_TEXT) {
        x = DeviceRange((double)x - s.winOrg.x + s.vpOrg.x);
        y = DeviceRange((double)y - s.winOrg.y + s.vpOrg.y);
        return;
    }
    x = DeviceRange(std::floor(((double)x - s.winOrg.x) * s.vpExt.cx / s.winExt.cx + 0.5) +
                    (double)s.vpOrg.x);
    y = DeviceRange(std::floor(((double)y - s.winOrg.y) * s.vpExt.cy / s.winExt.cy + 0.5) +
                    (double)s.vpOrg.y);
}

// The inverse of ToDevice, with the viewport extents as divisors. A round trip need not return the
// same value: in MM_LOMETRIC at 96 dpi the logical x of 1 is 0.38 of a pixel, rounds to 0 and
// comes back as 0.
void ToLogical(const Dc& dc, int& x, int& y)
{
    const DcState& s = dc.st;
    if (s.mapMode == MM_TEXT) {
        x = DeviceRange((double)x - s.vpOrg.x + s.winOrg.x);
        y = DeviceRange((double)y - s.vpOrg.y + s.winOrg.y);
        return;
    }
    x = DeviceRange(std::floor(((double)x - s.vpOrg.x) * s.winExt.cx / s.vpExt.cx + 0.5) +
                    (double)s.winOrg.x);
    y = DeviceRange(std::floor(((double)y - s.vpOrg.y) * s.winExt.cy / s.vpExt.cy + 0.5) +
                    (double)s.winOrg.y);
}

// Scales a length, so the origins play no part. The sign follows the extents, which is why callers
// that need a size take the absolute value. In MM_LOMETRIC at 96 dpi a length of 10 gives 3.78,
// rounded to 4.
int ScaleX(const Dc& dc, int v)
{
    if (dc.st.mapMode == MM_TEXT) return v;
    return DeviceRange(std::floor((double)v * dc.st.vpExt.cx / dc.st.winExt.cx + 0.5));
}
int ScaleY(const Dc& dc, int v)
{
    if (dc.st.mapMode == MM_TEXT) return v;
    return DeviceRange(std::floor((double)v * dc.st.vpExt.cy / dc.st.winExt.cy + 0.5));
}

// Sets the extents so that one inch of logical units spans one inch of device dots: 1440 twips map
// to 600 dots on a 600 dpi printer. The viewport's y extent is negative because y grows upwards in
// these modes. In the other modes the extents stay untouched.
static void FixedExtents(Dc& dc)
{
    DcState& s = dc.st;
    const bool printer = dc.kind == DcKind::Printer;
    const int resX = printer ? dc.dpi : 96, resY = printer ? dc.dpiY : 96;
    int unitsPerInch = 0;
    switch (s.mapMode) {
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    default: return;
    }
    s.winExt = SIZE{unitsPerInch, unitsPerInch};
    s.vpExt = SIZE{resX, -resY};
}

// ---- Records -------------------------------------------------------------------------------
Region EffectiveClip(const Dc& dc)
{
    // Starts from the whole drawing area and can only shrink from there. A null clip pointer means
    // no restriction, unlike an empty region, which leaves nothing to draw on.
    Region g = Region::FromRect(dc.bounds.left, dc.bounds.top, dc.bounds.right, dc.bounds.bottom);
    if (dc.sysClip) g = Combine(g, *dc.sysClip, RGN_AND);
    if (dc.st.clip) g = Combine(g, *dc.st.clip, RGN_AND);
    return g;
}

// Copies the drawing attributes by value, so later changes to the context do not alter a record
// kept in the log. Pen width and font size are converted to device units here, with the mapping in
// force at the time of the call.
GdiRecord MakeRecord(Dc& dc, GdiOp op)
{
    GdiRecord r;
    r.op = op;
    const DcState& s = dc.st;
    if (s.pen) {
        r.pen = s.pen->pen;
        // The stock DC_PEN object is common to all contexts, so the context's own colour goes into
        // the copy, not into the object.
        if (s.hPen == Stock(DC_PEN)) r.pen.lopnColor = s.dcPenColor;
        // Widths 0 and 1 pass unscaled, and wider pens never fall below one pixel: in MM_LOMETRIC
        // at 96 dpi a width of 20 becomes 8, while 2 gives 0.76 and becomes 1.
        if (r.pen.lopnWidth.x > 1)
            r.pen.lopnWidth.x = std::max(1, std::abs(ScaleX(dc, r.pen.lopnWidth.x)));
    }
    if (s.brush) {
        r.brush = s.brush->brush;
        if (s.hBrush == Stock(DC_BRUSH)) r.brush.lbColor = s.dcBrushColor;
    }
    if (s.font) {
        r.font = s.font->font;
        r.font.lfHeight = ScaleY(dc, r.font.lfHeight);
        // The sign of lfHeight tells character height from cell height, so a flip caused by the y
        // axis must be undone. In MM_LOMETRIC at 96 dpi a height of -42 scales to 16 and is turned
        // back to -16.
        if (s.mapMode != MM_TEXT && dc.st.vpExt.cy * (long)dc.st.winExt.cy < 0)
            r.font.lfHeight = -r.font.lfHeight;
        r.font.lfWidth = std::abs(ScaleX(dc, r.font.lfWidth));
    }
    r.rop2 = s.rop2;
    r.fillMode = s.fillMode;
    r.stretchMode = s.stretchMode;
    r.bkMode = s.bkMode;
    r.bkColor = s.bkColor;
    r.textColor = s.textColor;
    r.textAlign = s.textAlign;
    r.brushOrg = s.brushOrg;
    // Only the clip selected by the program goes into the record. The system clip and the bounds
    // stay with the context, where EffectiveClip combines all three.
    if (s.clip) {
        r.hasClip = true;
        r.clip = s.clip->rects;
        r.clipBox = s.clip->Box();
    }
    return r;
}

// Logs the record first and then rasterises it, so the log also holds records that are never
// drawn. Metafile and information contexts stop at the log.
void Execute(Dc& dc, const GdiRecord& rec)
{
    if (dc.logging) {
        // Dropping 10000 records at once keeps the cost low: erasing one from the front for each
        // new record would shift the whole log every time.
        if (dc.log.size() >= kMaxLog) dc.log.erase(dc.log.begin(), dc.log.begin() + kMaxLog / 2);
        dc.log.push_back(rec);
    }
    if (dc.surface && dc.kind != DcKind::Metafile && dc.kind != DcKind::Info) {
        // Outside a page a printer has nothing to draw on, so the record is kept in the log at
        // most.
        if (dc.kind == DcKind::Printer && !dc.inPage) return;
        RasterExecute(dc, rec);
    }
}

// The common exit of the drawing functions below. The record is passed on by reference and copied
// only if the context logs.
void Submit(Dc& dc, GdiRecord&& rec)
{
    Execute(dc, rec);
}

} // namespace v3d_internal

using namespace v3d_internal;

// ---- Contexts ------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc)
{
    // A null handle is allowed and asks for a context compatible with the screen, whereas a handle
    // that is not in the table makes the call fail.
    Dc* base = hdc ? GetDc(hdc) : nullptr;
    if (hdc && !base) return nullptr;
    Dc* dc = NewDc(DcKind::Memory);
    if (base && base->kind == DcKind::Printer) {
        dc->dpi = base->dpi;
        dc->dpiY = base->dpiY;
    }
    // Until the program selects a bitmap of its own, drawing is confined to this single pixel.
    // selectedInto is left alone because the stock bitmap serves many contexts at once.
    dc->st.hBitmap = StockBitmap();
    dc->st.bitmap = Lookup(dc->st.hBitmap);
    dc->surface = dc->st.bitmap->surface;
    dc->bounds = RECT{0, 0, 1, 1};
    return dc->handle;
}

static bool IsDisplayName(LPCSTR s)
{
    return s && (strcasecmp(s, "DISPLAY") == 0);
}

// The display is chosen by either name or by giving neither. It gets a newly allocated surface of
// screen size, so each such context draws into its own pixels. Every other name leads to a printer
// context, with init read as its DEVMODE. The output name is ignored.
HDC CreateDC(LPCSTR drv, LPCSTR dev, LPCSTR, const void* init)
{
    if (IsDisplayName(drv) || IsDisplayName(dev) || (!drv && !dev)) {
        Dc* dc = NewDc(DcKind::Screen);
        dc->surface = std::make_shared<Surface>();
        dc->surface->Allocate(ScreenWidth(), ScreenHeight(), 32, false);
        dc->bounds = RECT{0, 0, ScreenWidth(), ScreenHeight()};
        return dc->handle;
    }
    return NewPrinterDc(static_cast<const DEVMODE*>(init))->handle;
}

// Creates a full context and then turns a screen one into an Info context, which Execute does not
// draw to. A printer keeps its kind, because GetDeviceCaps needs it to report page size and
// resolution.
HDC CreateIC(LPCSTR drv, LPCSTR dev, LPCSTR out, const void* init)
{
    HDC h = CreateDC(drv, dev, out, init);
    if (Dc* dc = GetDc(h)) {
        if (dc->kind == DcKind::Screen) dc->kind = DcKind::Info;
        dc->logging = true;
    }
    return h;
}

BOOL DeleteDC(HDC hdc)
{
    // FreeDc ignores unknown handles without telling, so the check for the return value has to be
    // made here.
    if (!GetDc(hdc)) return FALSE;
    FreeDc(hdc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    // DC_OR provides the local dc used below; its second argument is what the function returns
    // when the handle is not a context.
    DC_OR(hdc, 0);
    bool printer = dc->kind == DcKind::Printer;
    int w = printer ? dc->bounds.right : ScreenWidth();
    int h = printer ? dc->bounds.bottom : ScreenHeight();
    int dpi = printer ? dc->dpi : 96, dpiY = printer ? dc->dpiY : 96;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY:
        return printer ? DT_RASPRINTER : dc->kind == DcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
    // Millimetres from pixels: 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508.
    case HORZSIZE: return (int)std::lround(w * 25.4 / dpi);
    case VERTSIZE: return (int)std::lround(h * 25.4 / dpiY);
    case HORZRES: return w;
    case VERTRES: return h;
    case PHYSICALWIDTH: return printer ? dc->pageSize.cx : 0;
    case PHYSICALHEIGHT: return printer ? dc->pageSize.cy : 0;
    case PHYSICALOFFSETX: return printer ? dc->origin.x : 0;
    case PHYSICALOFFSETY: return printer ? dc->origin.y : 0;
    // A new memory context reports 1 here, as the stock bitmap is monochrome, and changes once
    // another bitmap is selected.
    case BITSPIXEL: return (dc->surface && dc->surface->mono) ? 1 : 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel, 50.9 rounded up.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dpi;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    default: return 0;
    }
}

// Pushes a copy of the state and returns its level, counted from 1. The copy shares ownership of
// the selected objects, so they stay usable after DeleteObject. Surface and bounds are not part of
// DcState, and RestoreDC has to set them again for a bitmap.
int SaveDC(HDC hdc)
{
    DC_OR(hdc, 0);
    MetaRecord(*dc, META_SAVEDC, {});
    dc->saved.push_back(dc->st);
    return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int n)
{
    DC_OR(hdc, FALSE);
    int count = (int)dc->saved.size();
    // Negative levels count back from the latest save: with three saved states, -1 means level 3
    // and -2 means level 2.
    if (n < 0) n = count + 1 + n;
    if (n <= 0 || n > count) return FALSE;
    // The metafile receives the relative form whatever the caller used: level 2 of 3 is written as
    // 2 - 1 - 3 = -2.
    MetaRecord(*dc, META_RESTOREDC, {n - 1 - count});
    DcState s = dc->saved[(size_t)n - 1];
    // Drops the restored level together with all later ones, so restoring level 2 of 3 leaves just
    // level 1.
    dc->saved.resize((size_t)n - 1);
    // A bitmap restored into a memory context must still exist and be free.
    if (dc->kind == DcKind::Memory && s.bitmap != dc->st.bitmap) {
        if (dc->st.bitmap) dc->st.bitmap->selectedInto = nullptr;
        if (s.bitmap) {
            s.bitmap->selectedInto = hdc;
            // Drawing goes through the surface and bounds, so they must follow the restored bitmap
            // or output would still land in the previous one.
            dc->surface = s.bitmap->surface;
            dc->bounds = RECT{0, 0, dc->surface->width, dc->surface->height};
        }
    }
    dc->st = s;
    return TRUE;
}

HGDIOBJ GetStockObject(int i)
{
    return Stock(i);
}

// The object's type picks the slot. Handle and pointer are replaced together, and the previous
// handle is returned so the caller can put it back. For a region the result is the code from
// SelectClipRgn, not a handle. An unknown handle gives null and changes nothing.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DC_OR(hdc, nullptr);
    ObjPtr o = Lookup(h);
    if (!o) return nullptr;
    DcState& s = dc->st;
    HGDIOBJ prev = nullptr;
    MetaSelectObject(*dc, h, *o);
    switch (o->type) {
    case OBJ_PEN:
        prev = s.hPen;
        s.hPen = h;
        s.pen = o;
        return prev;
    case OBJ_BRUSH:
        prev = s.hBrush;
        s.hBrush = h;
        s.brush = o;
        return prev;
    case OBJ_FONT:
        prev = s.hFont;
        s.hFont = h;
        s.font = o;
        return prev;
    case OBJ_BITMAP: {
        if (dc->kind != DcKind::Memory) return nullptr;
        // A bitmap may be selected into one context at a time, though selecting it again into the
        // same one is allowed. Stock bitmaps are exempt.
        if (o->selectedInto && o->selectedInto != hdc && !o->stock) return nullptr;
        prev = s.hBitmap;
        // The old bitmap is released before the new one is claimed. In the reverse order,
        // selecting the same bitmap again would leave it marked as free.
        if (s.bitmap && !s.bitmap->stock) s.bitmap->selectedInto = nullptr;
        s.hBitmap = h;
        s.bitmap = o;
        if (!o->stock) o->selectedInto = hdc;
        // The surface is shared with the bitmap object, so drawing in the context changes the
        // bitmap itself.
        dc->surface = o->surface;
        dc->bounds = RECT{0, 0, o->surface->width, o->surface->height};
        return prev;
    }
    case OBJ_REGION: return (HGDIOBJ)(intptr_t)SelectClipRgn(hdc, (HRGN)h);
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DC_OR(hdc, nullptr);
    switch (type) {
    case OBJ_PEN: return dc->st.hPen;
    case OBJ_BRUSH: return dc->st.hBrush;
    case OBJ_FONT: return dc->st.hFont;
    case OBJ_BITMAP: return dc->st.hBitmap;
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ h)
{
    ObjPtr o = Lookup(h);
    if (!o) return FALSE;
    // Stock objects are never removed, yet the call reports success, so programs may delete
    // whatever GetStockObject gave them.
    if (o->stock) return TRUE;
    // A bitmap still selected into a memory context cannot be deleted (as on Windows); other
    // selected objects stay usable by the contexts that hold them until deselected.
    if (o->type == OBJ_BITMAP && o->selectedInto && GetDc(o->selectedInto)) return FALSE;
    // The metafile side is told while the handle is still registered.
    MetaDeleteObject(h);
    T().objects.erase((uintptr_t)h);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ h)
{
    if (ObjPtr o = Lookup(h)) return o->type;
    if (Dc* dc = GetDc((HDC)h))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC
               : dc->kind == DcKind::Metafile
                   ? (dc->wmf && dc->wmf->enhanced ? OBJ_ENHMETADC : OBJ_METADC)
                   : OBJ_DC;
    return 0;
}

// With a null buffer the needed size is returned; a buffer that is too small gets nothing and the
// result is 0.
int GetObject(HANDLE h, int c, LPVOID pv)
{
    ObjPtr o = Lookup(h);
    if (!o) return 0;
    auto put = [&](const void* src, int n) {
        if (!pv) return n;
        if (c < n) return 0;
        std::memcpy(pv, src, (size_t)n);
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: return put(&o->pen, (int)sizeof(LOGPEN));
    case OBJ_BRUSH: return put(&o->brush, (int)sizeof(LOGBRUSH));
    case OBJ_FONT: return put(&o->font, (int)sizeof(LOGFONT));
    case OBJ_BITMAP: {
        BITMAP bm{};
        const Surface& s = *o->surface;
        bm.bmWidth = s.width;
        bm.bmHeight = s.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = (WORD)(s.mono ? 1 : s.bpp);
        // Monochrome rows are reported as padded to 16 bits: a width of 17 takes two words, so 4
        // bytes.
        bm.bmWidthBytes = s.mono ? ((s.width + 15) / 16) * 2 : s.stride;
        // Only a DIB section exposes its pixels; for other bitmaps the pointer is null.
        bm.bmBits = o->dib ? s.bits : nullptr;
        // The larger structure is given only if the buffer has room for it. A size query with a
        // null buffer therefore answers with the size of BITMAP, even for a DIB section.
        if (o->dib && pv && c >= (int)sizeof(DIBSECTION)) {
            // a DIB section tells its header too
            DIBSECTION ds{};
            ds.dsBm = bm;
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = s.width;
            // A positive height marks rows stored from the bottom up, a negative one rows from the
            // top down.
            ds.dsBmih.biHeight = s.bottomUp ? s.height : -s.height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = (WORD)s.bpp;
            ds.dsBmih.biCompression = BI_RGB;
            ds.dsBmih.biSizeImage = (DWORD)(s.stride * s.height);
            ds.dsBmih.biClrUsed = (DWORD)o->colors.size();
            return put(&ds, (int)sizeof(DIBSECTION));
        }
        return put(&bm, (int)sizeof(BITMAP));
    }
    case OBJ_PAL: {
        WORD n = (WORD)o->palette.size();
        return put(&n, (int)sizeof(WORD));
    }
    default: return 0;
    }
}

// Generates a setter and getter pair. For TextAlign it makes SetTextAlign, which writes
// META_SETTEXTALIGN, stores the value and returns the old one, and GetTextAlign. Values are not
// checked, so attributes with a fixed set of modes have hand-written setters instead.
#define STATE_SETTER(Name, Meta, field, Type)                                                      \
    Type Set##Name(HDC hdc, Type v)                                                                \
    {                                                                                              \
        DC_OR(hdc, (Type)0);                                                                       \
        MetaRecord(*dc, META_SET##Meta, {(long)v});                                                \
        Type old = (Type)dc->st.field;                                                             \
        dc->st.field = v;                                                                          \
        return old;                                                                                \
    }                                                                                              \
    Type Get##Name(HDC hdc)                                                                        \
    {                                                                                              \
        DC_OR(hdc, (Type)0);                                                                       \
        return (Type)dc->st.field;                                                                 \
    }

COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    // Failure is CLR_INVALID, as 0 would be black, a valid colour.
    DC_OR(hdc, CLR_INVALID);
    MetaColor(*dc, META_SETBKCOLOR, c);
    COLORREF old = dc->st.bkColor;
    dc->st.bkColor = c;
    return old;
}
COLORREF GetBkColor(HDC hdc)
{
    DC_OR(hdc, CLR_INVALID);
    return dc->st.bkColor;
}
COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    DC_OR(hdc, CLR_INVALID);
    MetaColor(*dc, META_SETTEXTCOLOR, c);
    COLORREF old = dc->st.textColor;
    dc->st.textColor = c;
    return old;
}
COLORREF GetTextColor(HDC hdc)
{
    DC_OR(hdc, CLR_INVALID);
    return dc->st.textColor;
}
int SetBkMode(HDC hdc, int m)
{
    DC_OR(hdc, 0);
    // Invalid modes are refused before the metafile call, so they are not recorded. The setters
    // for the raster operation, fill mode and mapping mode follow the same order.
    if (m != OPAQUE && m != TRANSPARENT) return 0;
    MetaRecord(*dc, META_SETBKMODE, {m});
    int old = dc->st.bkMode;
    dc->st.bkMode = m;
    return old;
}
STATE_SETTER(TextAlign, TEXTALIGN, textAlign, UINT)
int GetBkMode(HDC hdc)
{
    DC_OR(hdc, 0);
    return dc->st.bkMode;
}
int SetROP2(HDC hdc, int r)
{
    DC_OR(hdc, 0);
    if (r < R2_BLACK || r > R2_WHITE) return 0;
    MetaRecord(*dc, META_SETROP2, {r});
    int old = dc->st.rop2;
    dc->st.rop2 = r;
    return old;
}
int GetROP2(HDC hdc)
{
    DC_OR(hdc, 0);
    return dc->st.rop2;
}
int SetPolyFillMode(HDC hdc, int m)
{
    DC_OR(hdc, 0);
    if (m != ALTERNATE && m != WINDING) return 0;
    MetaRecord(*dc, META_SETPOLYFILLMODE, {m});
    int old = dc->st.fillMode;
    dc->st.fillMode = m;
    return old;
}
int GetPolyFillMode(HDC hdc)
{
    DC_OR(hdc, 0);
    return dc->st.fillMode;
}
STATE_SETTER(StretchBltMode, STRETCHBLTMODE, stretchMode, int)
int SetArcDirection(HDC hdc, int d)
{
    DC_OR(hdc, 0);
    // The direction is only stored here; ArcRecord reads it when an arc is drawn.
    if (d != AD_CLOCKWISE && d != AD_COUNTERCLOCKWISE) return 0;
    int old = dc->st.arcDir;
    dc->st.arcDir = d;
    return old;
}
int GetArcDirection(HDC hdc)
{
    DC_OR(hdc, 0);
    return dc->st.arcDir;
}
int SetTextCharacterExtra(HDC hdc, int e)
{
    // 0 is an ordinary spacing, so failure needs a value that no sensible spacing has.
    DC_OR(hdc, (int)0x80000000);
    MetaRecord(*dc, META_SETTEXTCHAREXTRA, {e});
    int old = dc->st.charExtra;
    dc->st.charExtra = e;
    return old;
}
// The colour shows only in records made while the stock DC_BRUSH is selected, and it is remembered
// until then.
COLORREF SetDCBrushColor(HDC hdc, COLORREF c)
{
    DC_OR(hdc, CLR_INVALID);
    COLORREF old = dc->st.dcBrushColor;
    dc->st.dcBrushColor = c;
    return old;
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c)
{
    DC_OR(hdc, CLR_INVALID);
    COLORREF old = dc->st.dcPenColor;
    dc->st.dcPenColor = c;
    return old;
}

// MM_TEXT resets the extents to one to one and the fixed modes compute theirs. MM_ISOTROPIC and
// MM_ANISOTROPIC keep the extents of the previous mode until the program sets its own. The origins
// survive every change of mode.
int SetMapMode(HDC hdc, int m)
{
    DC_OR(hdc, 0);
    if (m < MM_TEXT || m > MM_ANISOTROPIC) return 0;
    MetaRecord(*dc, META_SETMAPMODE, {m});
    int old = dc->st.mapMode;
    dc->st.mapMode = m;
    if (m == MM_TEXT) {
        dc->st.winExt = SIZE{1, 1};
        dc->st.vpExt = SIZE{1, 1};
    } else if (m != MM_ISOTROPIC && m != MM_ANISOTROPIC) {
        FixedExtents(*dc);
    }
    return old;
}
int GetMapMode(HDC hdc)
{
    DC_OR(hdc, 0);
    return dc->st.mapMode;
}

static void Isotropic(Dc& dc)
{
    DcState& s = dc.st;
    if (s.mapMode != MM_ISOTROPIC) return;
    // Keep one unit the same size on both axes: shrink the larger viewport extent.
    double sx = std::fabs((double)s.vpExt.cx / s.winExt.cx),
           sy = std::fabs((double)s.vpExt.cy / s.winExt.cy);
    // With a window of 100 by 100 and a viewport of 200 by 100 the scales are 2 and 1, so the
    // viewport's x extent is cut to 1 * 100 = 100. The sign is put back separately, so the
    // direction of the axis is kept.
    if (sx > sy) {
        long v = Round(sy * std::abs(s.winExt.cx));
        s.vpExt.cx = (LONG)(s.vpExt.cx < 0 ? -v : v);
    } else if (sy > sx) {
        long v = Round(sx * std::abs(s.winExt.cy));
        s.vpExt.cy = (LONG)(s.vpExt.cy < 0 ? -v : v);
    }
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    // Metafile records hold their parameters in reverse order, hence y before x here and in the
    // calls below.
    MetaRecord(*dc, META_SETWINDOWORG, {y, x});
    if (p) *p = dc->st.winOrg;
    dc->st.winOrg = POINT{x, y};
    return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_SETVIEWPORTORG, {y, x});
    if (p) *p = dc->st.vpOrg;
    dc->st.vpOrg = POINT{x, y};
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_OFFSETWINDOWORG, {y, x});
    if (p) *p = dc->st.winOrg;
    dc->st.winOrg.x += x;
    dc->st.winOrg.y += y;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_OFFSETVIEWPORTORG, {y, x});
    if (p) *p = dc->st.vpOrg;
    dc->st.vpOrg.x += x;
    dc->st.vpOrg.y += y;
    return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE p)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_SETWINDOWEXT, {y, x});
    if (p) *p = dc->st.winExt;
    // Outside the two free modes the extents are fixed by the mode: the call succeeds and reports
    // the current extent but changes nothing.
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    // Extents serve as divisors in ToDevice and ToLogical, so zero is refused.
    if (x == 0 || y == 0) return FALSE;
    dc->st.winExt = SIZE{x, y};
    Isotropic(*dc);
    return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE p)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_SETVIEWPORTEXT, {y, x});
    if (p) *p = dc->st.vpExt;
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->st.vpExt = SIZE{x, y};
    // In isotropic mode this may shrink the viewport extent just set, and a later SetWindowExtEx
    // starts from the shrunken value. Programs should therefore set the window extent first.
    Isotropic(*dc);
    return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.winOrg;
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.vpOrg;
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.winExt;
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.vpExt;
    return TRUE;
}
BOOL LPtoDP(HDC hdc, LPPOINT pts, int c)
{
    DC_OR(hdc, FALSE);
    for (int i = 0; i < c; ++i) {
        // The conversion works on int references while POINT holds LONG members, so it goes
        // through locals and writes the result back in place.
        int x = pts[i].x, y = pts[i].y;
        ToDevice(*dc, x, y);
        pts[i] = POINT{x, y};
    }
    return TRUE;
}
BOOL DPtoLP(HDC hdc, LPPOINT pts, int c)
{
    DC_OR(hdc, FALSE);
    for (int i = 0; i < c; ++i) {
        int x = pts[i].x, y = pts[i].y;
        ToLogical(*dc, x, y);
        pts[i] = POINT{x, y};
    }
    return TRUE;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}

// ---- Objects -------------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF c)
{
    // Custom dash patterns lie above this limit and need ExtCreatePen, which accepts the dash
    // array.
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    auto o = std::make_shared<Obj>();
    o->type = OBJ_PEN;
    // A negative width becomes 0, which MakeRecord leaves unscaled.
    o->pen = LOGPEN{(UINT)style, POINT{std::max(0, width), 0}, c};
    return (HPEN)AddObject(o);
}
HPEN CreatePenIndirect(const LOGPEN* p)
{
    return p ? CreatePen((int)p->lopnStyle, p->lopnWidth.x, p->lopnColor) : nullptr;
}
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD cStyle, const DWORD* pstyle)
{
    if (!lb) return nullptr;
    auto o = std::make_shared<Obj>();
    o->type = OBJ_PEN;
    UINT st = style & PS_STYLE_MASK;
    // Cosmetic pens are one unit wide whatever the caller asks.
    if ((style & PS_TYPE_MASK) == PS_COSMETIC) width = 1;
    // End cap and join bits stay in the stored style, so whoever reads it has to mask with
    // PS_STYLE_MASK to get the dash style.
    o->pen = LOGPEN{style & (PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK), POINT{(LONG)width, 0},
                    lb->lbStyle == BS_NULL ? 0 : lb->lbColor};
    if (lb->lbStyle == BS_NULL) o->pen.lopnStyle = PS_NULL;
    // At most 16 dash entries are kept, and only for a user style.
    if (st == PS_USERSTYLE && pstyle)
        for (DWORD i = 0; i < cStyle && i < 16; ++i) o->userStyle.push_back(pstyle[i]);
    return (HPEN)AddObject(o);
}
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb) return nullptr;
    // The value is unsigned, so a negative index passed to CreateHatchBrush becomes huge and is
    // refused here too.
    if (lb->lbStyle == BS_HATCHED && lb->lbHatch > HS_DIAGCROSS) return nullptr;
    auto o = std::make_shared<Obj>();
    o->type = OBJ_BRUSH;
    o->brush = *lb;
    if (lb->lbStyle == BS_PATTERN) {
        ObjPtr b = Lookup((HGDIOBJ)lb->lbHatch);
        if (!b || b->type != OBJ_BITMAP) return nullptr;
        // Copying the Surface alone would leave its bits pointing at the bitmap's memory. The
        // pixels are therefore copied into own and bits is redirected to them, after which the
        // bitmap can be redrawn or deleted without changing the brush.
        o->pattern = std::make_shared<Surface>(*b->surface);
        o->pattern->own.assign(b->surface->bits,
                               b->surface->bits + (size_t)b->surface->stride * b->surface->height);
        o->pattern->bits = o->pattern->own.data();
    }
    return (HBRUSH)AddObject(o);
}
HBRUSH CreateSolidBrush(COLORREF c)
{
    LOGBRUSH lb{BS_SOLID, c, 0};
    return CreateBrushIndirect(&lb);
}
HBRUSH CreateHatchBrush(int h, COLORREF c)
{
    LOGBRUSH lb{BS_HATCHED, c, (ULONG_PTR)h};
    return CreateBrushIndirect(&lb);
}
HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    LOGBRUSH lb{BS_PATTERN, 0, (ULONG_PTR)hbm};
    return CreateBrushIndirect(&lb);
}
HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf) return nullptr;
    auto o = std::make_shared<Obj>();
    o->type = OBJ_FONT;
    o->font = *lf;
    // The caller's face name may fill the whole array, so the terminator is forced.
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return (HFONT)AddObject(o);
}
HFONT CreateFont(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline,
                 DWORD strike, DWORD cs, DWORD outp, DWORD clip, DWORD q, DWORD pf, LPCSTR face)
{
    LOGFONT lf{};
    lf.lfHeight = h;
    lf.lfWidth = w;
    lf.lfEscapement = esc;
    lf.lfOrientation = orient;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)italic;
    lf.lfUnderline = (BYTE)underline;
    lf.lfStrikeOut = (BYTE)strike;
    lf.lfCharSet = (BYTE)cs;
    lf.lfOutPrecision = (BYTE)outp;
    lf.lfClipPrecision = (BYTE)clip;
    lf.lfQuality = (BYTE)q;
    lf.lfPitchAndFamily = (BYTE)pf;
    // The structure starts zeroed and one byte less than the array is copied, so a long name is
    // cut and still terminated.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// ---- Drawing front ends --------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.cur;
    MetaRecord(*dc, META_MOVETO, {y, x});
    // The current position is kept in logical units and mapped only when used, so a change of
    // mapping between MoveToEx and LineTo moves the start of the line.
    dc->st.cur = POINT{x, y};
    return TRUE;
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p)
{
    DC_OR(hdc, FALSE);
    if (p) *p = dc->st.cur;
    return TRUE;
}
BOOL LineTo(HDC hdc, int x, int y)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_LINETO, {y, x});
    GdiRecord r = MakeRecord(*dc, GdiOp::Line);
    // Needs the old current position, so the update has to come after this line.
    r.points = {DevPoint(*dc, dc->st.cur.x, dc->st.cur.y), DevPoint(*dc, x, y)};
    dc->st.cur = POINT{x, y};
    Submit(*dc, std::move(r));
    return TRUE;
}
// Common path of the polyline and polygon functions. counts gives the points of each figure, and
// apt must hold their sum, one figure after the other. All counts are checked before anything is
// recorded or drawn.
static BOOL PolyRecord(HDC hdc, GdiOp op, const POINT* apt, const int* counts, int nFigures,
                       bool closed)
{
    DC_OR(hdc, FALSE);
    if (!apt || nFigures <= 0) return FALSE;
    GdiRecord r = MakeRecord(*dc, op);
    size_t total = 0;
    for (int i = 0; i < nFigures; ++i) {
        if (counts[i] < (closed ? 2 : 2)) return FALSE;
        r.counts.push_back(counts[i]);
        total += (size_t)counts[i];
    }
    for (size_t i = 0; i < total; ++i) r.points.push_back(DevPoint(*dc, apt[i].x, apt[i].y));
    // The metafile gets the logical points as passed, while the raster record holds device points.
    MetaPoly(*dc,
             op == GdiOp::Polyline ? META_POLYLINE
             : nFigures == 1       ? META_POLYGON
                                   : META_POLYPOLYGON,
             apt, counts, nFigures);
    Submit(*dc, std::move(r));
    return TRUE;
}
BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    return PolyRecord(hdc, GdiOp::Polyline, apt, &cpt, 1, false);
}
BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    DC_OR(hdc, FALSE);
    if (!apt || cpt == 0) return FALSE;
    // The current position becomes the first point, so three points passed in give a line of four.
    std::vector<POINT> pts{dc->st.cur};
    pts.insert(pts.end(), apt, apt + cpt);
    int n = (int)pts.size();
    BOOL ok = PolyRecord(hdc, GdiOp::Polyline, pts.data(), &n, 1, false);
    dc->st.cur = apt[cpt - 1];
    // A polyline record does not move the current position on playback, so an explicit move
    // follows it.
    if (ok) MetaRecord(*dc, META_MOVETO, {apt[cpt - 1].y, apt[cpt - 1].x});
    return ok;
}
// Each figure is submitted as its own record, so a bad count ends the call after the earlier
// figures have been drawn.
BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz)
{
    if (!asz) return FALSE;
    std::vector<int> c(asz, asz + csz);
    size_t at = 0;
    for (DWORD i = 0; i < csz; ++i) {
        if (!PolyRecord(hdc, GdiOp::Polyline, apt + at, &c[i], 1, false)) return FALSE;
        at += asz[i];
    }
    return TRUE;
}
BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    return PolyRecord(hdc, GdiOp::Polygon, apt, &cpt, 1, true);
}
BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz)
{
    return asz ? PolyRecord(hdc, GdiOp::Polygon, apt, asz, csz, true) : FALSE;
}

// Builds args as left, top, right, bottom in device units, followed by any extra values. Only
// rectangles and ellipses are written to the metafile here; RoundRect writes its own record first,
// as it has the corner sizes in logical units.
static BOOL BoxRecord(HDC hdc, GdiOp op, int l, int t, int r, int b, std::vector<int> extra = {})
{
    DC_OR(hdc, FALSE);
    if (op == GdiOp::Rectangle) MetaRecord(*dc, META_RECTANGLE, {b, r, t, l});
    if (op == GdiOp::Ellipse) MetaRecord(*dc, META_ELLIPSE, {b, r, t, l});
    GdiRecord rec = MakeRecord(*dc, op);
    POINT a = DevPoint(*dc, l, t), c = DevPoint(*dc, r, b);
    // The corners are sorted because the caller may swap them and a mapping may flip an axis.
    rec.args = {(int)std::min(a.x, c.x), (int)std::min(a.y, c.y), (int)std::max(a.x, c.x),
                (int)std::max(a.y, c.y)};
    rec.args.insert(rec.args.end(), extra.begin(), extra.end());
    Submit(*dc, std::move(rec));
    return TRUE;
}
BOOL Rectangle(HDC hdc, int l, int t, int r, int b)
{
    return BoxRecord(hdc, GdiOp::Rectangle, l, t, r, b);
}
BOOL Ellipse(HDC hdc, int l, int t, int r, int b)
{
    return BoxRecord(hdc, GdiOp::Ellipse, l, t, r, b);
}
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc, META_ROUNDRECT, {h, w, b, r, t, l});
    // The corner sizes are lengths, so they are scaled without origins and made positive.
    return BoxRecord(hdc, GdiOp::RoundRect, l, t, r, b,
                     {std::abs(ScaleX(*dc, w)), std::abs(ScaleY(*dc, h))});
}
static BOOL ArcRecord(HDC hdc, GdiOp op, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                      int y4)
{
    DC_OR(hdc, FALSE);
    MetaRecord(*dc,
               op == GdiOp::Arc     ? META_ARC
               : op == GdiOp::Chord ? META_CHORD
                                    : META_PIE,
               {y4, x4, y3, x3, y2, x2, y1, x1});
    GdiRecord rec = MakeRecord(*dc, op);
    POINT a = DevPoint(*dc, x1, y1), c = DevPoint(*dc, x2, y2);
    rec.args = {(int)std::min(a.x, c.x), (int)std::min(a.y, c.y), (int)std::max(a.x, c.x),
                (int)std::max(a.y, c.y)};
    // These two points only give the directions in which the arc starts and ends; they need not
    // lie on the ellipse.
    POINT s = DevPoint(*dc, x3, y3), e = DevPoint(*dc, x4, y4);
    // The direction on the device: a y-flipping mapping turns a counter-clockwise arc of the
    // logical space into a clockwise one of the device, as GDI does.
    bool flip = dc->st.mapMode != MM_TEXT && ((long)dc->st.vpExt.cx * dc->st.winExt.cx < 0) !=
                                                 ((long)dc->st.vpExt.cy * dc->st.winExt.cy < 0);
    // In MM_LOMETRIC only y is flipped, so a counter-clockwise arc gets ccw false and its points
    // are stored end first. If both axes are flipped, the direction stays as it was. The order of
    // the points is what carries the direction in the record.
    bool ccw = (dc->st.arcDir == AD_COUNTERCLOCKWISE) != flip;
    if (ccw)
        rec.points = {s, e};
    else
        rec.points = {e, s};
    Submit(*dc, std::move(rec));
    return TRUE;
}
BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ArcRecord(hdc, GdiOp::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL ArcTo(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DC_OR(hdc, FALSE);
    // A line from the current position to the arc's start, then the arc.
    double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, a = std::abs(x2 - x1) / 2.0,
           b = std::abs(y2 - y1) / 2.0;
    // Finds where the ray from the centre through the point meets the ellipse. Weighting the
    // offsets with the opposite half axes gives the ellipse parameter, not the plain angle. With
    // centre 0, half axes 20 and 10 and the point (10, 10), atan2(200, 100) leads to (8.94, 8.94),
    // rounded to (9, 9), still on the diagonal. A half axis of 0 is replaced by 1 in the weights.
    auto onEllipse = [&](int px, int py) {
        double t = std::atan2((py - cy) * (a > 0 ? a : 1), (px - cx) * (b > 0 ? b : 1));
        return POINT{(int)Round(cx + a * std::cos(t)), (int)Round(cy + b * std::sin(t))};
    };
    POINT s = onEllipse(x3, y3), e = onEllipse(x4, y4);
    if (dc->st.arcDir == AD_CLOCKWISE) std::swap(s, e);
    LineTo(hdc, s.x, s.y);
    BOOL ok = Arc(hdc, x1, y1, x2, y2, x3, y3, x4, y4);
    dc->st.cur = dc->st.arcDir == AD_CLOCKWISE ? s : e;
    if (dc->st.arcDir != AD_CLOCKWISE) dc->st.cur = e;
    return ok;
}
BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ArcRecord(hdc, GdiOp::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL Pie(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ArcRecord(hdc, GdiOp::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c)
{
    DC_OR(hdc, CLR_INVALID);
    MetaSetPixel(*dc, x, y, c);
    GdiRecord r = MakeRecord(*dc, GdiOp::SetPixel);
    POINT p = DevPoint(*dc, x, y);
    r.args = {(int)p.x, (int)p.y};
    r.color = c;
    Submit(*dc, std::move(r));
    // Without a surface there is no clip to test against, so the call counts as successful.
    if (dc->kind == DcKind::Metafile || !dc->surface) return c & 0xFFFFFF;
    // The record has been submitted by now; this test only decides the return value. The colour
    // returned is the one asked for, not one read back from the surface.
    if (!EffectiveClip(*dc).Contains(p.x, p.y)) return CLR_INVALID;
    return c & 0xFFFFFF;
}
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c)
{
    return SetPixel(hdc, x, y, c) != CLR_INVALID;
}
COLORREF GetPixel(HDC hdc, int x, int y)
{
    DC_OR(hdc, CLR_INVALID);
    if (!dc->surface || dc->kind == DcKind::Metafile) return CLR_INVALID;
    POINT p = DevPoint(*dc, x, y);
    if (!EffectiveClip(*dc).Contains(p.x, p.y)) return CLR_INVALID;
    // The clip test uses device coordinates, while the surface is addressed with the context's
    // origin added, so the bounds of the surface need their own check afterwards.
    int sx = p.x + dc->origin.x, sy = p.y + dc->origin.y;
    if (!dc->surface->Inside(sx, sy)) return CLR_INVALID;
    return ColorOf(dc->surface->Get(sx, sy) & 0xFFFFFF);
}

// The brush of FillRect and its relatives: a GDI brush, or a system-colour brush.
bool v3d_internal::BrushFor(HBRUSH hbr, LOGBRUSH* lb)
{
    // System-colour brushes are tried first and become solid brushes with the colour valid at the
    // moment of the call. Anything else must be a brush in the object table; on failure lb is left
    // unchanged.
    int idx = 0;
    if (PlatformSysColorOfBrush(hbr, &idx)) {
        *lb = LOGBRUSH{BS_SOLID, GetSysColor(idx), 0};
        return true;
    }
    ObjPtr o = Lookup(hbr);
    if (!o || o->type != OBJ_BRUSH) return false;
    *lb = o->brush;
    return true;
}

static int RectRecord(HDC hdc, GdiOp op, const RECT* rc, HBRUSH hbr)
{
    DC_OR(hdc, 0);
    if (!rc) return 0;
    GdiRecord r = MakeRecord(*dc, op);
    // The brush passed in replaces the selected one in this record only, and the context keeps its
    // own. Inverting needs no brush. A bad brush ends the call before the metafile is written.
    if (op != GdiOp::InvertRect && !BrushFor(hbr, &r.brush)) return 0;
    MetaRectBrush(*dc, *rc, op == GdiOp::InvertRect ? nullptr : hbr,
                  op == GdiOp::InvertRect ? DSTINVERT : PATCOPY, op == GdiOp::FrameRect);
    POINT a = DevPoint(*dc, rc->left, rc->top), c = DevPoint(*dc, rc->right, rc->bottom);
    r.args = {(int)std::min(a.x, c.x), (int)std::min(a.y, c.y), (int)std::max(a.x, c.x),
              (int)std::max(a.y, c.y)};
    // The context's raster operation must not influence these functions, so plain copying is set
    // in the record.
    r.rop2 = R2_COPYPEN;
    Submit(*dc, std::move(r));
    return 1;
}
int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr)
{
    return RectRecord(hdc, GdiOp::FillRect, rc, hbr);
}
int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr)
{
    return RectRecord(hdc, GdiOp::FrameRect, rc, hbr);
}
BOOL InvertRect(HDC hdc, const RECT* rc)
{
    return RectRecord(hdc, GdiOp::InvertRect, rc, nullptr);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    DC_OR(hdc, FALSE);
    MetaPatBlt(*dc, x, y, w, h, rop);
    GdiRecord r = MakeRecord(*dc, GdiOp::PatBlt);
    // Both corners are mapped instead of scaling the width, so that neighbouring areas share an
    // edge. In MM_LOMETRIC at 96 dpi, x 4 with width 4 covers pixels 2 to 3, where a scaled width
    // of 2 would reach into the area starting at 8. Negative sizes are handled by the sorting that
    // follows.
    POINT a = DevPoint(*dc, x, y), c = DevPoint(*dc, x + w, y + h);
    r.args = {(int)std::min(a.x, c.x), (int)std::min(a.y, c.y), (int)std::max(a.x, c.x),
              (int)std::max(a.y, c.y)};
    r.rop = rop;
    Submit(*dc, std::move(r));
    return TRUE;
}
