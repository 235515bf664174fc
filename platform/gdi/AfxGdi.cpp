// The class library's GDI classes over the C functions, the window's device contexts handed to
// the window system through its provider seam, and metafile recordings.
#include "platform/gdi/AfxGdi.h"

#include <algorithm>
#include <map>

#include "platform/gdi/GdiInternal.h"
#include "platform/wnd/AfxDialog.h"
#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/Clipboard.h"
#include "platform/wnd/AfxMenu.h"
#include "platform/wnd/DcProvider.h"

// Wraps raw GDI handles in C++ objects and supplies the pixels that window contexts draw on.
// Attach records a wrapper in a permanent map and FromHandle makes one in a temporary map, so a
// handle leads back to the same object; Detach takes the permanent entry out before a handle is
// deleted or released. A CDC holds an output handle and an attribute handle, usually equal: state
// changes go to both, drawing goes to the output one. At startup a static object registers
// WindowSurfaces, which gives each window a surface that outlives the contexts opened on it, so
// drawn pixels stay between paints.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

// ---- Handle maps ---------------------------------------------------------------------------
namespace {
// Wrappers by handle. Entries in the perm maps point to objects that belong to the caller and are
// not deleted through the map; entries in the temp maps were created by FromHandle and are deleted
// here, by a sweep, an Attach or a release.
struct Maps {
    std::map<HGDIOBJ, CGdiObject*> permObj;
    std::map<HGDIOBJ, CGdiObject*> tempObj;
    std::map<HDC, CDC*> permDc;
    std::map<HDC, CDC*> tempDc;
};
// Built on first use, so a wrapper constructed during static initialisation of another unit
// already finds the maps. The object is not destroyed at exit, so wrappers with static lifetime
// can still detach in their destructors.
Maps& M()
{
    static Maps* m = new Maps;
    return *m;
}

// Drops temporary wrappers whose handle no longer names a GDI object, which GetObjectType reports
// as 0. Wrappers of live handles stay, so pointers got from FromHandle remain good while the
// object itself exists.
void SweepObjects()
{
    auto& t = M().tempObj;
    for (auto it = t.begin(); it != t.end();) {
        if (::GetObjectType(it->first) == 0) {
            // The handle is cleared before the delete because the destructor would otherwise call
            // DeleteObject on it.
            it->second->m_hObject = nullptr;
            delete it->second;
            // Taking the iterator that erase returns keeps the loop valid after the current entry
            // is gone.
            it = t.erase(it);
        } else {
            ++it;
        }
    }
}
// The same sweep for device contexts; both handles are cleared so that the CDC destructor finds
// nothing to delete.
void SweepDcs()
{
    auto& t = M().tempDc;
    for (auto it = t.begin(); it != t.end();) {
        if (::GetObjectType(it->first) == 0) {
            it->second->m_hDC = it->second->m_hAttribDC = nullptr;
            delete it->second;
            it = t.erase(it);
        } else {
            ++it;
        }
    }
}

// Common body of the FromHandle functions. A permanent wrapper wins over a temporary one, so a
// handle attached to a caller's object comes back as that very object. The cast is unchecked: the
// caller must ask for the class that fits the handle.
template <class T>
T* WrapObject(HGDIOBJ h)
{
    if (!h) return nullptr;
    auto& m = M();
    auto p = m.permObj.find(h);
    if (p != m.permObj.end()) return static_cast<T*>(p->second);
    auto t = m.tempObj.find(h);
    if (t != m.tempObj.end()) return static_cast<T*>(t->second);
    // The sweep runs before the new entry goes in, so it can't remove the wrapper being made. It
    // is a threshold and not a limit: if more than 4096 handles are still live, the map goes on
    // growing.
    if (m.tempObj.size() > 4096) SweepObjects();
    CGdiObject* o = nullptr;
    // The wrapper gets the class that matches the real kind of the handle, whatever T is, so its
    // runtime class is right even when it was asked for as a plain CGdiObject.
    switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: o = new CPen; break;
    case OBJ_BRUSH: o = new CBrush; break;
    case OBJ_FONT: o = new CFont; break;
    case OBJ_BITMAP: o = new CBitmap; break;
    case OBJ_REGION: o = new CRgn; break;
    default: {
        // A system-colour brush of the window system is a brush too.
        int idx;
        if (v3d_internal::PlatformSysColorOfBrush((HBRUSH)h, &idx)) {
            o = new CBrush;
            break;
        }
        o = new CGdiObject;
    }
    }
    // The member is set directly and not through Attach, which would enter the wrapper in the
    // permanent map as if a caller owned it.
    o->m_hObject = h;
    m.tempObj[h] = o;
    return static_cast<T*>(o);
}
} // namespace

// ---- CGdiObject ----------------------------------------------------------------------------
CGdiObject::~CGdiObject()
{
    // A wrapper owns its handle: going out of scope deletes the GDI object. Call Detach first to
    // keep the handle alive.
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return WrapObject<CGdiObject>(h);
}

// The Create functions end here. A failed creation passes null, which returns FALSE and leaves the
// object holding what it held before.
BOOL CGdiObject::Attach(HGDIOBJ h)
{
    if (!h) return FALSE;
    // An earlier handle is forgotten, not deleted; call DeleteObject first if this object was its
    // last owner.
    Detach();
    m_hObject = h;
    auto& m = M();
    auto t = m.tempObj.find(h);
    if (t != m.tempObj.end()) {
        // A temporary wrapper of the same handle gives way to this one, so pointers to it from an
        // earlier FromHandle end here. Its handle is cleared first, or its destructor would delete
        // the object now being attached.
        t->second->m_hObject = nullptr;
        delete t->second;
        m.tempObj.erase(t);
    }
    m.permObj[h] = this;
    return TRUE;
}

// Gives the handle back to the caller, who must then delete it. Returns null when nothing was
// attached.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        auto& m = M();
        auto p = m.permObj.find(h);
        // The entry goes only if it names this object, since a temporary wrapper or a second
        // object may hold the same handle without being the one in the map.
        if (p != m.permObj.end() && p->second == this) m.permObj.erase(p);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detaching first removes the map entry while the handle is still valid, so a later object
    // that gets the same handle value isn't mistaken for this one.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

int CGdiObject::GetObject(int n, LPVOID p) const
{
    return m_hObject ? ::GetObject(m_hObject, n, p) : 0;
}
UINT CGdiObject::GetObjectType() const
{
    return m_hObject ? ::GetObjectType(m_hObject) : 0;
}
BOOL CGdiObject::CreateStockObject(int i)
{
    return Attach(::GetStockObject(i));
}

CPen::CPen(int s, int w, COLORREF c)
{
    CreatePen(s, w, c);
}
CPen::CPen(int s, int w, const LOGBRUSH* lb, int n, const DWORD* st)
{
    CreatePen(s, w, lb, n, st);
}
CPen* CPen::FromHandle(HPEN h)
{
    return WrapObject<CPen>(h);
}
BOOL CPen::CreatePen(int s, int w, COLORREF c)
{
    return Attach(::CreatePen(s, w, c));
}
BOOL CPen::CreatePen(int s, int w, const LOGBRUSH* lb, int n, const DWORD* st)
{
    return Attach(::ExtCreatePen((DWORD)s, (DWORD)w, lb, (DWORD)n, st));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN p)
{
    return Attach(::CreatePenIndirect(p));
}

CBrush::CBrush(COLORREF c)
{
    CreateSolidBrush(c);
}
CBrush::CBrush(int i, COLORREF c)
{
    CreateHatchBrush(i, c);
}
CBrush::CBrush(CBitmap* b)
{
    CreatePatternBrush(b);
}
CBrush* CBrush::FromHandle(HBRUSH h)
{
    return WrapObject<CBrush>(h);
}
BOOL CBrush::CreateSolidBrush(COLORREF c)
{
    return Attach(::CreateSolidBrush(c));
}
BOOL CBrush::CreateHatchBrush(int i, COLORREF c)
{
    return Attach(::CreateHatchBrush(i, c));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb)
{
    return Attach(::CreateBrushIndirect(lb));
}
BOOL CBrush::CreatePatternBrush(CBitmap* b)
{
    return b ? Attach(::CreatePatternBrush((HBITMAP)b->m_hObject)) : FALSE;
}
// Makes a new solid brush from the colour as it is now, so this object owns its handle like any
// other brush. A later change of the system colour doesn't reach it.
BOOL CBrush::CreateSysColorBrush(int i)
{
    return Attach(::CreateSolidBrush(::GetSysColor(i)));
}

CFont* CFont::FromHandle(HFONT h)
{
    return WrapObject<CFont>(h);
}
BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    return Attach(::CreateFontIndirect(lf));
}
BOOL CFont::CreateFont(int h, int w, int e, int o, int wt, BYTE i, BYTE u, BYTE s, BYTE cs, BYTE op,
                       BYTE cp, BYTE q, BYTE pf, LPCTSTR face)
{
    return Attach(::CreateFont(h, w, e, o, wt, i, u, s, cs, op, cp, q, pf, face));
}
// The size is in tenths of a point, so 90 asks for 9 points. It travels in lfHeight, which
// CreatePointFontIndirect reads in that unit.
BOOL CFont::CreatePointFont(int size, LPCTSTR face, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = size;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long
    // name is cut and still ends in a zero.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}
// Reads lfHeight as tenths of a point and works on a copy, leaving the caller's structure as it
// was. At 96 pixels an inch a value of 120 gives 96 * 120 / 720 = 16 device pixels, and lfHeight
// becomes -16 in a context that maps one to one.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* pDC)
{
    if (!lf) return FALSE;
    LOGFONT l = *lf;
    // The attribute context is preferred because the size has to match the mapping that
    // measurements use; without a context the screen is borrowed and released below.
    HDC hdc = pDC ? (pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC) : nullptr;
    HDC screen = nullptr;
    if (!hdc) hdc = screen = ::GetDC(nullptr);
    // Tenths of a point to device pixels, then to logical units of the context.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), l.lfHeight, 720)};
    // Converting the origin too and subtracting it removes any window or viewport offset, which
    // would otherwise be added to the height.
    POINT org{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &org, 1);
    // A negative height asks GDI for character height without internal leading. The absolute value
    // comes first because a mapping whose y axis points up makes the difference negative already.
    l.lfHeight = -std::abs((int)(pt.y - org.y));
    if (screen) ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&l);
}

CBitmap* CBitmap::FromHandle(HBITMAP h)
{
    return WrapObject<CBitmap>(h);
}
BOOL CBitmap::CreateBitmap(int w, int h, UINT p, UINT b, const void* bits)
{
    return Attach(::CreateBitmap(w, h, p, b, bits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bm)
{
    return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits)
              : FALSE;
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int w, int h)
{
    return pDC ? Attach(::CreateCompatibleBitmap(pDC->m_hDC, w, h)) : FALSE;
}
DWORD CBitmap::SetBitmapBits(DWORD n, const void* p)
{
    return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, n, p);
}
DWORD CBitmap::GetBitmapBits(DWORD n, LPVOID p) const
{
    return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)n, p);
}

CRgn* CRgn::FromHandle(HRGN h)
{
    return WrapObject<CRgn>(h);
}
BOOL CRgn::CreateRectRgn(int a, int b, int c, int d)
{
    return Attach(::CreateRectRgn(a, b, c, d));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r)
{
    return Attach(::CreateRectRgnIndirect(r));
}
BOOL CRgn::CreateEllipticRgn(int a, int b, int c, int d)
{
    return Attach(::CreateEllipticRgn(a, b, c, d));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r)
{
    return Attach(::CreateEllipticRgnIndirect(r));
}
BOOL CRgn::CreatePolygonRgn(const POINT* p, int n, int m)
{
    return Attach(::CreatePolygonRgn(p, n, m));
}
BOOL CRgn::CreatePolyPolygonRgn(const POINT* p, const INT* c, int n, int m)
{
    return Attach(::CreatePolyPolygonRgn(p, c, n, m));
}
BOOL CRgn::CreateRoundRectRgn(int a, int b, int c, int d, int e, int f)
{
    return Attach(::CreateRoundRectRgn(a, b, c, d, e, f));
}
// GDI stores the result in the region this object already holds, so one must have been created
// before the call, even an empty one. The return value is the kind of region that results.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    return ::CombineRgn((HRGN)m_hObject, a ? (HRGN)a->m_hObject : nullptr,
                        b ? (HRGN)b->m_hObject : nullptr, mode);
}
// RGN_COPY reads just the first source, which is why the second can be null. This object still
// needs a region of its own to receive the copy.
int CRgn::CopyRgn(const CRgn* src)
{
    return CombineRgn(src, nullptr, RGN_COPY);
}
BOOL CRgn::EqualRgn(const CRgn* r) const
{
    return r && ::EqualRgn((HRGN)m_hObject, (HRGN)r->m_hObject);
}
int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn((HRGN)m_hObject, x, y);
}
int CRgn::GetRgnBox(LPRECT r) const
{
    return ::GetRgnBox((HRGN)m_hObject, r);
}
BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion((HRGN)m_hObject, x, y);
}
BOOL CRgn::RectInRegion(LPCRECT r) const
{
    return ::RectInRegion((HRGN)m_hObject, r);
}
void CRgn::SetRectRgn(int a, int b, int c, int d)
{
    ::SetRectRgn((HRGN)m_hObject, a, b, c, d);
}

// ---- CDC -----------------------------------------------------------------------------------
CDC::~CDC()
{
    // Contexts got from a window must be released and not deleted, so the derived window classes
    // detach in their own destructors and this test then finds null.
    if (m_hDC) DeleteDC();
}

// Looks up in the same order as WrapObject. The new wrapper uses h for both output and attributes;
// it is temporary, and a context from CWnd::GetDC loses it in ReleaseDC.
CDC* CDC::FromHandle(HDC h)
{
    if (!h) return nullptr;
    auto& m = M();
    auto p = m.permDc.find(h);
    if (p != m.permDc.end()) return p->second;
    auto t = m.tempDc.find(h);
    if (t != m.tempDc.end()) return t->second;
    if (m.tempDc.size() > 256) SweepDcs();
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    m.tempDc[h] = dc;
    return dc;
}

// Despite the name, wrappers whose handles are still valid survive; just those of dead handles go.
// Contexts are swept before objects.
void CDC::DeleteTempMap()
{
    SweepDcs();
    SweepObjects();
}

BOOL CDC::Attach(HDC h)
{
    if (!h) return FALSE;
    // With both handles equal, the paired setters below make one call instead of two.
    m_hDC = m_hAttribDC = h;
    auto& m = M();
    auto t = m.tempDc.find(h);
    if (t != m.tempDc.end()) {
        t->second->m_hDC = t->second->m_hAttribDC = nullptr;
        delete t->second;
        m.tempDc.erase(t);
    }
    m.permDc[h] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h) {
        auto& m = M();
        auto p = m.permDc.find(h);
        if (p != m.permDc.end() && p->second == this) m.permDc.erase(p);
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

BOOL CDC::CreateDC(LPCTSTR d, LPCTSTR n, LPCTSTR o, const void* i)
{
    if (!Attach(::CreateDC(d, n, o, i))) return FALSE;
    // A printer context made here is printing (its pages are kept as images).
    if (::GetDeviceCaps(m_hDC, TECHNOLOGY) == DT_RASPRINTER) m_bPrinting = TRUE;
    return TRUE;
}
BOOL CDC::CreateIC(LPCTSTR d, LPCTSTR n, LPCTSTR o, const void* i)
{
    return Attach(::CreateIC(d, n, o, i));
}
BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}
BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    // The handle leaves the map before it is destroyed, as in CGdiObject::DeleteObject.
    HDC h = Detach();
    return ::DeleteDC(h);
}

int CDC::GetDeviceCaps(int i) const
{
    return ::GetDeviceCaps(Attr(), i);
}
// Saves both contexts when they differ and returns the level of the output one. RestoreDC passes a
// single number to both, so their save stacks must be kept in step: don't save or restore one of
// them alone.
int CDC::SaveDC()
{
    int n = 0;
    if (m_hAttribDC && m_hAttribDC != m_hDC) n = ::SaveDC(m_hAttribDC);
    if (m_hDC) n = ::SaveDC(m_hDC);
    return n;
}
BOOL CDC::RestoreDC(int n)
{
    BOOL ok = TRUE;
    if (m_hAttribDC && m_hAttribDC != m_hDC) ok = ::RestoreDC(m_hAttribDC, n);
    // The call stands before the && so that the output context is restored even when the attribute
    // context failed.
    if (m_hDC) ok = ::RestoreDC(m_hDC, n) && ok;
    return ok;
}

// The pattern of the paired setters. Equal handles must be served once: a second selection into
// the same context would return the object just selected as the old one, and the caller could no
// longer put the real one back. With two contexts the attribute context's old object is returned.
HGDIOBJ CDC::SelectObject(HGDIOBJ h)
{
    HGDIOBJ old = nullptr;
    if (m_hDC && m_hDC != m_hAttribDC) old = ::SelectObject(m_hDC, h);
    if (m_hAttribDC) old = ::SelectObject(m_hAttribDC, h);
    return old;
}
// The typed versions wrap the old handle, so the result may be a temporary wrapper; it is meant
// for selecting back later. A null pointer selects a null handle.
CPen* CDC::SelectObject(CPen* p)
{
    return CPen::FromHandle((HPEN)SelectObject(p ? p->m_hObject : nullptr));
}
CBrush* CDC::SelectObject(CBrush* p)
{
    return CBrush::FromHandle((HBRUSH)SelectObject(p ? p->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* p)
{
    return CFont::FromHandle((HFONT)SelectObject(p ? p->m_hObject : nullptr));
}
CBitmap* CDC::SelectObject(CBitmap* p)
{
    return CBitmap::FromHandle((HBITMAP)SelectObject(p ? p->m_hObject : nullptr));
}
// Regions are the exception: selecting one sets the clip and returns the kind of region, not the
// previous object.
int CDC::SelectObject(CRgn* p)
{
    return SelectClipRgn(p);
}
CGdiObject* CDC::SelectObject(CGdiObject* p)
{
    return CGdiObject::FromHandle(SelectObject(p ? p->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int i)
{
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(i)));
}
// The current objects are read from the output context, unlike the getters further down, which go
// through Attr().
CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN));
}
CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH));
}
CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

// Setters go to both contexts; getters ask the attribute context.
COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(Attr());
}
COLORREF CDC::SetBkColor(COLORREF c)
{
    // CLR_INVALID is what the caller gets when there is no context at all, so it can't be taken
    // for a real colour.
    COLORREF old = CLR_INVALID;
    if (m_hDC && m_hDC != m_hAttribDC) old = ::SetBkColor(m_hDC, c);
    if (m_hAttribDC) old = ::SetBkColor(m_hAttribDC, c);
    return old;
}
// Builds a setter from the part of its name after Set: BkMode yields CDC::SetBkMode, which calls
// ::SetBkMode. The output context is set first and the attribute context second, so with two
// contexts the old value comes from the attribute one. Without a context the result is 0.
#define DC_SET(Ret, Name, Arg)                                                                     \
    Ret CDC::Set##Name(Arg v)                                                                      \
    {                                                                                              \
        Ret old = 0;                                                                               \
        if (m_hDC && m_hDC != m_hAttribDC) old = ::Set##Name(m_hDC, v);                            \
        if (m_hAttribDC) old = ::Set##Name(m_hAttribDC, v);                                        \
        return old;                                                                                \
    }
DC_SET(int, BkMode, int)
DC_SET(COLORREF, TextColor, COLORREF)
DC_SET(UINT, TextAlign, UINT)
DC_SET(int, ROP2, int)
DC_SET(int, PolyFillMode, int)
DC_SET(int, StretchBltMode, int)
DC_SET(int, ArcDirection, int)
DC_SET(int, TextCharacterExtra, int)
int CDC::GetBkMode() const
{
    return ::GetBkMode(Attr());
}
COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(Attr());
}
UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(Attr());
}
int CDC::GetROP2() const
{
    return ::GetROP2(Attr());
}
int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(Attr());
}
int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(Attr());
}
int CDC::GetArcDirection() const
{
    return ::GetArcDirection(Attr());
}
// Set on the output context alone, since the origin matters to brush drawing and not to measuring.
CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(Attr());
}
int CDC::SetMapMode(int m)
{
    int old = 0;
    if (m_hDC && m_hDC != m_hAttribDC) old = ::SetMapMode(m_hDC, m);
    if (m_hAttribDC) old = ::SetMapMode(m_hAttribDC, m);
    return old;
}
// Like DC_SET for calls that take a point and hand back the previous one. The test for equal
// handles matters most for the offset functions: with one shared context, OffsetViewportOrg(5, 0)
// has to move the origin by 5, and a second call would make it 10.
#define DC_PT(Name, Fn)                                                                            \
    CPoint CDC::Name(int x, int y)                                                                 \
    {                                                                                              \
        POINT p{0, 0};                                                                             \
        if (m_hDC && m_hDC != m_hAttribDC) ::Fn(m_hDC, x, y, &p);                                  \
        if (m_hAttribDC) ::Fn(m_hAttribDC, x, y, &p);                                              \
        return CPoint(p);                                                                          \
    }
DC_PT(SetViewportOrg, SetViewportOrgEx)
DC_PT(OffsetViewportOrg, OffsetViewportOrgEx)
DC_PT(SetWindowOrg, SetWindowOrgEx)
DC_PT(OffsetWindowOrg, OffsetWindowOrgEx)
#define DC_SZ(Name, Fn)                                                                            \
    CSize CDC::Name(int x, int y)                                                                  \
    {                                                                                              \
        SIZE s{0, 0};                                                                              \
        if (m_hDC && m_hDC != m_hAttribDC) ::Fn(m_hDC, x, y, &s);                                  \
        if (m_hAttribDC) ::Fn(m_hAttribDC, x, y, &s);                                              \
        return CSize(s);                                                                           \
    }
DC_SZ(SetViewportExt, SetViewportExtEx)
DC_SZ(SetWindowExt, SetWindowExtEx)
CPoint CDC::GetViewportOrg() const
{
    POINT p{0, 0};
    ::GetViewportOrgEx(Attr(), &p);
    return CPoint(p);
}
CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(Attr(), &p);
    return CPoint(p);
}
CSize CDC::GetViewportExt() const
{
    SIZE s{0, 0};
    ::GetViewportExtEx(Attr(), &s);
    return CSize(s);
}
CSize CDC::GetWindowExt() const
{
    SIZE s{0, 0};
    ::GetWindowExtEx(Attr(), &s);
    return CSize(s);
}
void CDC::DPtoLP(LPPOINT p, int n) const
{
    ::DPtoLP(Attr(), p, n);
}
// A RECT is four LONGs laid out as two points, left-top and right-bottom, so both corners are
// converted in place. The result isn't normalised: with a y axis that points up, top and bottom
// can swap order.
void CDC::DPtoLP(LPRECT r) const
{
    ::DPtoLP(Attr(), reinterpret_cast<LPPOINT>(r), 2);
}
// A size has no position, so it is converted as the distance between two points. With a viewport
// origin of (10, 10) and no scaling, (0, 0) becomes (-10, -10) and (100, 50) becomes (90, 40); the
// difference is again 100 by 50. An axis that runs the other way gives a negative extent.
void CDC::DPtoLP(LPSIZE s) const
{
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    ::DPtoLP(Attr(), p, 2);
    s->cx = p[1].x - p[0].x;
    s->cy = p[1].y - p[0].y;
}
void CDC::LPtoDP(LPPOINT p, int n) const
{
    ::LPtoDP(Attr(), p, n);
}
void CDC::LPtoDP(LPRECT r) const
{
    ::LPtoDP(Attr(), reinterpret_cast<LPPOINT>(r), 2);
}
// The reverse of DPtoLP for a size, with the same subtraction to cancel the origins.
void CDC::LPtoDP(LPSIZE s) const
{
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    ::LPtoDP(Attr(), p, 2);
    s->cx = p[1].x - p[0].x;
    s->cy = p[1].y - p[0].y;
}

int CDC::GetClipBox(LPRECT r) const
{
    return ::GetClipBox(m_hDC, r);
}
BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}
BOOL CDC::RectVisible(LPCRECT r) const
{
    return ::RectVisible(m_hDC, r);
}
// A null region removes the clip. ERROR is GDI's failure code for region calls and is what comes
// back when no context is attached.
int CDC::SelectClipRgn(CRgn* r)
{
    int k = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC) k = ::SelectClipRgn(m_hDC, r ? (HRGN)r->m_hObject : nullptr);
    if (m_hAttribDC) k = ::SelectClipRgn(m_hAttribDC, r ? (HRGN)r->m_hObject : nullptr);
    return k;
}
int CDC::SelectClipRgn(CRgn* r, int mode)
{
    int k = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC)
        k = ::ExtSelectClipRgn(m_hDC, r ? (HRGN)r->m_hObject : nullptr, mode);
    if (m_hAttribDC) k = ::ExtSelectClipRgn(m_hAttribDC, r ? (HRGN)r->m_hObject : nullptr, mode);
    return k;
}
int CDC::ExcludeClipRect(int a, int b, int c, int d)
{
    int k = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC) k = ::ExcludeClipRect(m_hDC, a, b, c, d);
    if (m_hAttribDC) k = ::ExcludeClipRect(m_hAttribDC, a, b, c, d);
    return k;
}
int CDC::IntersectClipRect(int a, int b, int c, int d)
{
    int k = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC) k = ::IntersectClipRect(m_hDC, a, b, c, d);
    if (m_hAttribDC) k = ::IntersectClipRect(m_hAttribDC, a, b, c, d);
    return k;
}
// Clip offsets accumulate, so a context that serves both roles must be moved once.
int CDC::OffsetClipRgn(int x, int y)
{
    int k = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC) k = ::OffsetClipRgn(m_hDC, x, y);
    if (m_hAttribDC) k = ::OffsetClipRgn(m_hAttribDC, x, y);
    return k;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(Attr(), &p);
    return CPoint(p);
}
// Both contexts move together, and the position returned is the one before the move.
CPoint CDC::MoveTo(int x, int y)
{
    POINT p{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC) ::MoveToEx(m_hDC, x, y, &p);
    if (m_hAttribDC) ::MoveToEx(m_hAttribDC, x, y, &p);
    return CPoint(p);
}
BOOL CDC::LineTo(int x, int y)
{
    // A separate attribute context draws nothing but has to follow the end of the line, because
    // GetCurrentPosition asks it and not the output context.
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}
BOOL CDC::Arc(int a, int b, int c, int d, int e, int f, int g, int h)
{
    return ::Arc(m_hDC, a, b, c, d, e, f, g, h);
}
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e)
{
    return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::Polyline(const POINT* p, int n)
{
    return ::Polyline(m_hDC, p, n);
}
BOOL CDC::PolyPolyline(const POINT* p, const DWORD* c, int n)
{
    return ::PolyPolyline(m_hDC, p, c, (DWORD)n);
}
BOOL CDC::Chord(int a, int b, int c, int d, int e, int f, int g, int h)
{
    return ::Chord(m_hDC, a, b, c, d, e, f, g, h);
}
BOOL CDC::Chord(LPCRECT r, POINT s, POINT e)
{
    return ::Chord(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::Pie(int a, int b, int c, int d, int e, int f, int g, int h)
{
    return ::Pie(m_hDC, a, b, c, d, e, f, g, h);
}
BOOL CDC::Pie(LPCRECT r, POINT s, POINT e)
{
    return ::Pie(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::Ellipse(int a, int b, int c, int d)
{
    return ::Ellipse(m_hDC, a, b, c, d);
}
BOOL CDC::Polygon(const POINT* p, int n)
{
    return ::Polygon(m_hDC, p, n);
}
BOOL CDC::PolyPolygon(const POINT* p, const INT* c, int n)
{
    return ::PolyPolygon(m_hDC, p, c, n);
}
BOOL CDC::Rectangle(int a, int b, int c, int d)
{
    return ::Rectangle(m_hDC, a, b, c, d);
}
BOOL CDC::RoundRect(int a, int b, int c, int d, int e, int f)
{
    return ::RoundRect(m_hDC, a, b, c, d, e, f);
}
BOOL CDC::RoundRect(LPCRECT r, POINT p)
{
    return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, p.x, p.y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF c)
{
    return ::SetPixel(m_hDC, x, y, c);
}
BOOL CDC::SetPixelV(int x, int y, COLORREF c)
{
    return ::SetPixelV(m_hDC, x, y, c);
}
COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

void CDC::FillRect(LPCRECT r, CBrush* b)
{
    ::FillRect(m_hDC, r, b ? (HBRUSH)b->m_hObject : nullptr);
}
void CDC::FrameRect(LPCRECT r, CBrush* b)
{
    ::FrameRect(m_hDC, r, b ? (HBRUSH)b->m_hObject : nullptr);
}
void CDC::InvertRect(LPCRECT r)
{
    ::InvertRect(m_hDC, r);
}
void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    // As the class library does it: an opaque ExtTextOut with no text, in the background colour.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    // The right and bottom edges are exclusive, so x = 10 and cx = 20 fill columns 10 to 29. A
    // negative cx or cy yields a rectangle with swapped edges, which Draw3dRect uses.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br)
{
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to the second colour.
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    // A width of -1 reaches back from the outer edge: for x = 10 and cx = 20 the strip lies
    // between 30 and 29, which is the last column inside the rectangle. The bottom strip works the
    // same way upwards.
    FillSolidRect(x + cx, y, -1, cy, br);
    FillSolidRect(x, y + cy, cx, -1, br);
}
// Drawn in exclusive-or mode, so a second call with the same rectangle removes the first. Callers
// must therefore pair the calls and keep the rectangle unchanged in between.
void CDC::DrawFocusRect(LPCRECT r)
{
    if (!r) return;
    int old = ::SetROP2(m_hDC, R2_XORPEN);
    HPEN pen = ::CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    HGDIOBJ op = ::SelectObject(m_hDC, pen);
    // The null brush keeps the inside untouched; Rectangle would otherwise fill it with the brush
    // now selected.
    HGDIOBJ ob = ::SelectObject(m_hDC, ::GetStockObject(NULL_BRUSH));
    // In transparent mode the gaps between the dots are left alone instead of being drawn in the
    // background colour.
    int bm = ::SetBkMode(m_hDC, TRANSPARENT);
    ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom);
    ::SetBkMode(m_hDC, bm);
    ::SelectObject(m_hDC, ob);
    ::SelectObject(m_hDC, op);
    ::DeleteObject(pen);
    ::SetROP2(m_hDC, old);
}
// The region functions return FALSE for a null region or brush without calling GDI.
BOOL CDC::FillRgn(CRgn* r, CBrush* b)
{
    return r && b && ::FillRgn(m_hDC, (HRGN)r->m_hObject, (HBRUSH)b->m_hObject);
}
BOOL CDC::FrameRgn(CRgn* r, CBrush* b, int w, int h)
{
    return r && b && ::FrameRgn(m_hDC, (HRGN)r->m_hObject, (HBRUSH)b->m_hObject, w, h);
}
BOOL CDC::InvertRgn(CRgn* r)
{
    return r && ::InvertRgn(m_hDC, (HRGN)r->m_hObject);
}
BOOL CDC::PaintRgn(CRgn* r)
{
    return r && ::PaintRgn(m_hDC, (HRGN)r->m_hObject);
}

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, w, h, rop);
}
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* s, int xs, int ys, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, w, h, s ? s->m_hDC : nullptr, xs, ys, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* s, int xs, int ys, int ws, int hs, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, w, h, s ? s->m_hDC : nullptr, xs, ys, ws, hs, rop);
}
BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* s, int xs, int ys, int ws, int hs,
                     BLENDFUNCTION bf)
{
    return ::AlphaBlend(m_hDC, x, y, w, h, s ? s->m_hDC : nullptr, xs, ys, ws, hs, bf);
}
BOOL CDC::GradientFill(TRIVERTEX* v, ULONG nv, void* m, ULONG nm, DWORD mode)
{
    return ::GradientFill(m_hDC, v, nv, m, nm, mode);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR s, int n)
{
    return ::TextOut(m_hDC, x, y, s, n);
}
BOOL CDC::TextOut(int x, int y, const CString& s)
{
    return TextOut(x, y, (LPCTSTR)s, s.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT o, LPCRECT r, LPCTSTR s, UINT n, LPINT dx)
{
    return ::ExtTextOut(m_hDC, x, y, o, r, s, n, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT o, LPCRECT r, const CString& s, LPINT dx)
{
    return ExtTextOut(x, y, o, r, (LPCTSTR)s, (UINT)s.GetLength(), dx);
}
int CDC::DrawText(LPCTSTR s, int n, LPRECT r, UINT f)
{
    return ::DrawText(m_hDC, s, n, r, f);
}
int CDC::DrawText(const CString& s, LPRECT r, UINT f)
{
    return DrawText((LPCTSTR)s, s.GetLength(), r, f);
}
// Measures with the font and mapping of the attribute context. GetOutputTextExtent asks the output
// context instead; the two differ just when the handles do.
CSize CDC::GetTextExtent(LPCTSTR s, int n) const
{
    SIZE z{0, 0};
    ::GetTextExtentPoint32(Attr(), s, n, &z);
    return CSize(z);
}
CSize CDC::GetTextExtent(const CString& s) const
{
    return GetTextExtent((LPCTSTR)s, s.GetLength());
}
CSize CDC::GetOutputTextExtent(LPCTSTR s, int n) const
{
    SIZE z{0, 0};
    ::GetTextExtentPoint32(m_hDC, s, n, &z);
    return CSize(z);
}
CSize CDC::GetOutputTextExtent(const CString& s) const
{
    return GetOutputTextExtent((LPCTSTR)s, s.GetLength());
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    return ::GetTextMetrics(Attr(), tm);
}
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC tm) const
{
    return ::GetTextMetrics(m_hDC, tm);
}
int CDC::GetTextFace(int n, LPTSTR f) const
{
    return ::GetTextFace(Attr(), n, f);
}
int CDC::GetTextFace(CString& s) const
{
    // The buffer starts zeroed, so s becomes an empty string if the call writes nothing.
    char buf[LF_FACESIZE] = {};
    int n = ::GetTextFace(Attr(), LF_FACESIZE, buf);
    s = buf;
    return n;
}

int CDC::StartDoc(LPDOCINFO d)
{
    return ::StartDoc(m_hDC, d);
}
int CDC::StartDoc(LPCTSTR name)
{
    DOCINFO d{};
    // The size field tells GDI which layout of the structure it gets; the zeroed rest means no
    // output file and the default data type.
    d.cbSize = sizeof d;
    d.lpszDocName = name;
    return ::StartDoc(m_hDC, &d);
}
int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}
int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}
int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}
int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}

// ---- Window contexts -----------------------------------------------------------------------
CPaintDC::CPaintDC(CWnd* w) : m_hWnd(w ? w->m_hWnd : nullptr)
{
    // BeginPaint fills m_ps, which the destructor must hand back unchanged to end the same paint.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC()
{
    // Detach comes first so that the base destructor, which runs after this one, finds no handle
    // and doesn't delete a context that EndPaint has already ended.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
// Holds the client area's context for the life of the object. The destructor's Detach both yields
// the handle to release and keeps the base class from deleting it.
CClientDC::CClientDC(CWnd* w) : m_hWnd(w ? w->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
CWindowDC::CWindowDC(CWnd* w) : m_hWnd(w ? w->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// Returns a temporary wrapper. Give it back through CWnd::ReleaseDC, which removes the wrapper
// along with the context.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC) return 0;
    // The handle is copied out now because pDC is usually the temporary wrapper deleted a few
    // lines below.
    HDC h = pDC->m_hDC;
    auto& m = M();
    auto t = m.tempDc.find(h);
    if (t != m.tempDc.end()) {
        // Cleared before the delete, or the CDC destructor would call DeleteDC on a context that
        // is yet to be released.
        t->second->m_hDC = t->second->m_hAttribDC = nullptr;
        delete t->second;
        m.tempDc.erase(t);
    }
    return ::ReleaseDC(m_hWnd, h);
}
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps)
{
    return CDC::FromHandle(::BeginPaint(m_hWnd, ps));
}
// Finds the wrapper made by BeginPaint through the handle kept in ps, so the CDC pointer is dead
// once this returns.
void CWnd::EndPaint(LPPAINTSTRUCT ps)
{
    auto& m = M();
    auto t = m.tempDc.find(ps->hdc);
    if (t != m.tempDc.end()) {
        t->second->m_hDC = t->second->m_hAttribDC = nullptr;
        delete t->second;
        m.tempDc.erase(t);
    }
    ::EndPaint(m_hWnd, ps);
}
// The window is sent the bare handle and doesn't take ownership: the CFont must live as long as
// the window uses it. Null asks for the default font.
void CWnd::SetFont(CFont* f, BOOL redraw)
{
    SendMessage(WM_SETFONT, (WPARAM)(f ? f->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const
{
    return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT));
}

// ---- Metafile contexts ---------------------------------------------------------------------
CMetaFileDC::~CMetaFileDC()
{
    if (!m_hDC) return;
    if (GetObjectType(m_hDC) == OBJ_ENHMETADC)
        DeleteEnhMetaFile(CloseEnhanced());
    else
        DeleteMetaFile(Close());
}
// One object records one metafile at a time; a second Create fails until Close has been called.
// With the attribute handle null, the paired setters still reach the recording through the output
// handle.
BOOL CMetaFileDC::Create(LPCTSTR name)
{
    if (m_hDC) return FALSE;
    HDC h = ::CreateMetaFile(name);
    if (!Attach(h)) return FALSE;
    m_hAttribDC = nullptr; // as the class library leaves it: set one with SetAttribDC
    return TRUE;
}
// Ends the recording and passes the metafile to the caller, who must delete it. The object is then
// free for another Create.
HMETAFILE CMetaFileDC::Close()
{
    if (!m_hDC) return nullptr;
    HDC h = Detach();
    return ::CloseMetaFile(h);
}
// As Create, for the enhanced format. The reference context supplies the resolution the recording
// is measured against; null means the display.
BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCTSTR name, LPCRECT lpBounds, LPCTSTR description)
{
    if (m_hDC) return FALSE;
    HDC h = ::CreateEnhMetaFile(pDCRef ? pDCRef->m_hDC : nullptr, name, lpBounds, description);
    if (!Attach(h)) return FALSE;
    m_hAttribDC = nullptr;
    return TRUE;
}
HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (!m_hDC) return nullptr;
    HDC h = Detach();
    return ::CloseEnhMetaFile(h);
}

// ---- The window system's provider ----------------------------------------------------------
namespace {
// Pixels all window surfaces together may hold (128 MB at 32 bits a pixel: four screens of
// 3840 x 2160).
constexpr long kWindowSurfacePixels = 1L << 25;

// Keeps the drawn pixels apart from the contexts: a Dc comes and goes with each GetDC or
// BeginPaint, while the surface stays in the map until WindowDestroyed. The screen has one shared
// surface, replaced when the screen size changes.
struct WindowSurfaces : v3d_internal::IDcProvider {
    std::map<HWND, std::shared_ptr<v3d_internal::Surface>> surfaces;
    std::shared_ptr<v3d_internal::Surface> screen;

    // Returns the window's surface, created or resized to the window rectangle wr. As long as the
    // size is the same, the same surface comes back with its pixels.
    std::shared_ptr<v3d_internal::Surface> SurfaceFor(HWND w, const RECT& wr)
    {
        // An empty or inverted rectangle still gets one pixel, so a surface never has a zero side.
        int cx = std::max(1, (int)(wr.right - wr.left)),
            cy = std::max(1, (int)(wr.bottom - wr.top));
        v3d_internal::FitSurfaceSize(&cx, &cy);
        // Every window has a surface of its own (child windows too): together they stay within
        // kWindowSurfacePixels, a window beyond it getting the rows that are left (at least one).
        long others = 0;
        // The window's own present surface is left out, since it is about to be kept or replaced.
        for (const auto& e : surfaces)
            if (e.first != w && e.second) others += (long)e.second->width * e.second->height;
        // Room for one full row is granted even when the budget is used up. If the others hold
        // 33,000,000 of the 33,554,432 pixels, 554,432 are left, and a window of 1920 x 1080 is
        // cut to 554,432 / 1920 = 288 rows.
        const long room = std::max(kWindowSurfacePixels - others, (long)cx);
        if ((long)cx * cy > room) cy = std::max(1, (int)(room / cx));
        auto& s = surfaces[w];
        // The comparison uses the fitted and capped size, not the window's, so a window that was
        // cut down isn't reallocated on every call.
        if (!s || s->width != cx || s->height != cy) {
            auto n = std::make_shared<v3d_internal::Surface>();
            n->Allocate(cx, cy, 32, false);
            // Every byte 0xFF makes new areas white until something paints them.
            std::fill(n->own.begin(), n->own.end(), 0xFF);
            // The part common to the old and new sizes is carried over from the top left corner,
            // so growing or shrinking a window keeps what was drawn.
            if (s)
                for (int y = 0; y < std::min(cy, s->height); ++y)
                    for (int x = 0; x < std::min(cx, s->width); ++x) n->Put(x, y, s->Get(x, y));
            s = n;
        }
        return s;
    }

    // Builds a context for a window, or for the whole screen when hWnd is null or the platform
    // can't give its rectangles. The caller must return it through ReleaseWindowDC.
    HDC AcquireWindowDC(HWND hWnd, bool clientOnly, const RECT& clip) override
    {
        v3d_internal::Dc* dc =
            v3d_internal::NewDc(hWnd ? v3d_internal::DcKind::Window : v3d_internal::DcKind::Screen);
        dc->hwnd = hWnd;
        dc->clientOnly = clientOnly;
        RECT wr{0, 0, 0, 0}, cr{0, 0, 0, 0};
        if (hWnd && v3d_internal::PlatformGetWindowScreenRects(hWnd, &wr, &cr)) {
            dc->surface = SurfaceFor(hWnd, wr);
            if (clientOnly) {
                // A client context draws on the window's full surface, shifted to where the client
                // area starts. With the window at (100, 100) and the client area at (108, 130) on
                // the screen, the origin is (8, 30), while bounds start again at 0, 0.
                dc->origin = POINT{cr.left - wr.left, cr.top - wr.top};
                dc->bounds = RECT{0, 0, cr.right - cr.left, cr.bottom - cr.top};
            } else {
                dc->bounds = RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top};
            }
        } else {
            int w = v3d_internal::ScreenWidth(), h = v3d_internal::ScreenHeight();
            if (!screen || screen->width != w || screen->height != h) {
                screen = std::make_shared<v3d_internal::Surface>();
                screen->Allocate(w, h, 32, false);
            }
            // NewDc was told Window for any non-null handle, so the kind has to be corrected when
            // a window without rectangles falls back to the screen.
            dc->kind = v3d_internal::DcKind::Screen;
            dc->surface = screen;
            dc->bounds = RECT{0, 0, w, h};
        }
        // The clip given by the window system is kept in a field of its own as a region.
        dc->sysClip = std::make_shared<v3d_internal::Region>(
            v3d_internal::Region::FromRect(clip.left, clip.top, clip.right, clip.bottom));
        return dc->handle;
    }
    // Frees the context alone; the surface stays in the map with its pixels.
    void ReleaseWindowDC(HWND, HDC hDC) override { v3d_internal::FreeDc(hDC); }
    bool FillBackground(HDC hDC, const RECT& rc, HBRUSH hBrush) override
    {
        if (!v3d_internal::GetDc(hDC)) return false;
        return ::FillRect(hDC, &rc, hBrush) != 0;
    }
    HWND WindowOfDC(HDC hDC) override
    {
        v3d_internal::Dc* dc = v3d_internal::GetDc(hDC);
        return dc ? dc->hwnd : nullptr;
    }
    // Resizes the surface at once if the window already has one. A window that has never been
    // drawn on gets its surface later, from AcquireWindowDC.
    void WindowChanged(HWND w) override
    {
        RECT wr, cr;
        if (surfaces.count(w) && v3d_internal::PlatformGetWindowScreenRects(w, &wr, &cr))
            SurfaceFor(w, wr);
        if (observer.changed) observer.changed(w);
    }
    void WindowDestroyed(HWND w) override
    {
        // The observer is told while the surface is still in the map, so it can capture the last
        // contents; after the erase that would fail.
        if (observer.destroyed) observer.destroyed(w);
        surfaces.erase(w);
    }
    v3d_internal::WindowObserver observer;
};

// Created on first use because g_install needs it during static initialisation, and left alive at
// exit so that windows destroyed late still reach a valid provider.
WindowSurfaces& Provider()
{
    static WindowSurfaces* p = new WindowSurfaces;
    return *p;
}

HFONT DialogFont(const char* face, int points)
{
    LOGFONT lf{};
    // Points become pixels at a fixed 96 to the inch: 9 points give 9 * 96 / 72 = 12, stored as
    // -12 to mean character height.
    lf.lfHeight = -::MulDiv(points, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return ::CreateFontIndirect(&lf);
}

// Its one static instance makes the registrations before main runs, so windows and dialogs find
// their contexts and fonts without an explicit call. This unit must therefore be linked into the
// program.
struct Install {
    Install()
    {
        v3d_internal::PlatformSetDcProvider(&Provider());
        PlatformRegisterMsimg32();
        PlatformSetDialogFontFactory(&DialogFont);
        // bitmaps and palettes on the clipboard are GDI objects
        PlatformSetClipboardReleaser(CF_BITMAP, [](HANDLE h) { ::DeleteObject(h); });
        PlatformSetClipboardReleaser(CF_PALETTE, [](HANDLE h) { ::DeleteObject(h); });
    }
} g_install;
} // namespace

// There is a single observer: a new one replaces the last. Either callback may be left empty, as
// both are tested before they are called.
void v3d_internal::SetWindowObserver(const WindowObserver& observer)
{
    Provider().observer = observer;
}

// Copies a window's surface row by row into img. Fails for a null img and for a window that has no
// surface yet because no context was ever opened on it. The image has the surface's size, which
// can be smaller than the window if the pixel budget cut it.
bool PlatformGdiCaptureWindow(HWND hWnd, GdiImage* img)
{
    auto it = Provider().surfaces.find(hWnd);
    if (it == Provider().surfaces.end() || !img) return false;
    const v3d_internal::Surface& s = *it->second;
    img->width = s.width;
    img->height = s.height;
    // The product is formed in size_t so that it can't overflow an int.
    img->pixels.assign((size_t)s.width * s.height, 0);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            img->pixels[(size_t)y * s.width + x] = s.Get(x, y) & 0xFFFFFF;
    return true;
}

// The menu keeps bare handles and doesn't own the bitmaps, so both CBitmap objects must outlive
// their use in the menu. A null pointer stands for no bitmap in that state.
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                               const CBitmap* pBmpChecked)
{
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags,
                                pBmpUnchecked ? (HBITMAP)pBmpUnchecked->m_hObject : nullptr,
                                pBmpChecked ? (HBITMAP)pBmpChecked->m_hObject : nullptr);
}
