/*
 * Draws, measures and loads bitmaps by three separate routes. The combo box keeps bitmap resource
 * ids as item data, and its methods forward to the v3d_internal functions, which load the resource
 * again when an item is measured or fully drawn. DrawBMP and GetBMPWH let the system loader read a
 * file into a LoadedBmp that lives for one call. CDibImage parses the file itself: LoadBmp checks
 * the headers, Create makes the DIB section, and GetRowBits gives the place each row is read into.
 * Create and LoadBmp both begin with Free, so earlier pixel pointers end there.
 */
#include "tables/DibImage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "tables/TablesInternal.h"

// ---- Bitmap combo items --------------------------------------------------------------------

namespace v3d_internal {

// The item becomes as tall as its bitmap; if the resource cannot be loaded, the height passed in
// stays.
void MeasureBitmapItem(LPMEASUREITEMSTRUCT mis)
{
    CBitmap bmp;
    BITMAP bm{};
    if (bmp.LoadBitmap((UINT)mis->itemData) && bmp.GetBitmap(&bm))
        mis->itemHeight = (UINT)bm.bmHeight;
}

int CompareBitmapItems(LPCOMPAREITEMSTRUCT cis)
{
    // Comparing rather than subtracting avoids overflow. Id 0xFFFFFFFF reads as -1 and so sorts
    // before id 1.
    int a = (int)(int32_t)cis->itemData1, b = (int)(int32_t)cis->itemData2;
    return a < b ? -1 : (a > b ? 1 : 0);
}

static void DrawItemFrame(CDC* dc, const RECT& r, COLORREF colour)
{
    CPen pen(PS_SOLID, 2, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->MoveTo(r.left + 1, r.bottom - 1);
    dc->LineTo(r.right, r.bottom - 1);
    dc->LineTo(r.right, r.top);
    // The pen has to leave the DC before its destructor deletes it.
    dc->SelectObject(old);
}

void DrawBitmapItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->SetBkColor(0xC0C0C0);
    if ((int)(int32_t)dis->itemData <= 0) return;
    const RECT& r = dis->rcItem;
    // Only a full draw paints the picture. A mere selection change repaints the frame alone, on
    // top of what is already there.
    if (dis->itemAction & ODA_DRAWENTIRE) {
        dc->FillSolidRect(&r, 0xFFFFFF);
        CBitmap bmp;
        BITMAP bm{};
        if (bmp.LoadBitmap((UINT)dis->itemData) && bmp.GetBitmap(&bm)) {
            CDC mem;
            mem.CreateCompatibleDC(dc);
            CBitmap* old = mem.SelectObject(&bmp);
            dc->BitBlt(r.left, r.top, bm.bmWidth, bm.bmHeight, &mem, 1, 1, SRCCOPY);
            mem.SelectObject(old);
        }
    }
    // COLORREF is 0x00BBGGRR, so the selected frame is blue. An unselected item needs the white
    // frame only on a selection change, to wipe out the blue; a full draw has just filled it
    // white.
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    if (selected && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        DrawItemFrame(dc, r, 0xFF0000);
    else if (!selected && (dis->itemAction & ODA_SELECT))
        DrawItemFrame(dc, r, 0xFFFFFF);
}

BOOL EraseBitmapCombo(CWnd* box, CDC* pDC)
{
    CRect rc;
    box->GetClientRect(&rc);
    pDC->FillSolidRect(&rc, 0xC0C0C0);
    return TRUE;
}

} // namespace v3d_internal

int CBitmapComBox::AddBitmapItem(DWORD id)
{
    // Without stored strings the combo box keeps the LPARAM itself as item data, which is how the
    // id comes back in the measure, draw and compare calls. A negative result means the item was
    // not added.
    return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)id);
}

void CBitmapComBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    v3d_internal::MeasureBitmapItem(lpMeasureItemStruct);
}

void CBitmapComBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    v3d_internal::DrawBitmapItem(lpDrawItemStruct);
}

int CBitmapComBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    return v3d_internal::CompareBitmapItems(lpCompareItemStruct);
}

BOOL CBitmapComBox::OnEraseBkgnd(CDC* pDC)
{
    return v3d_internal::EraseBitmapCombo(this, pDC);
}

// ---- BMP files through the system loader ---------------------------------------------------

namespace {

// Owns both handles for one call. They must be selected out of any DC before this object goes out
// of scope.
struct LoadedBmp {
    HBITMAP bmp = nullptr;
    HPALETTE pal = nullptr;
    ~LoadedBmp()
    {
        if (pal) ::DeleteObject(pal);
        if (bmp) ::DeleteObject(bmp);
    }
};

bool LoadBmpFile(const char* path, LoadedBmp& out)
{
    if (!path) return false;
    // LR_CREATEDIBSECTION keeps the file's own colour depth and table, which the depth test and
    // GetDIBColorTable below rely on.
    out.bmp = (HBITMAP)::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0,
                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    if (!out.bmp) return false;
    BITMAP bm{};
    ::GetObject(out.bmp, sizeof bm, &bm);
    HDC screen = ::GetDC(nullptr);
    // Above 8 bits per pixel there is no full colour table to copy, so a halftone palette stands
    // in.
    if (bm.bmPlanes * bm.bmBitsPixel > 8) {
        out.pal = ::CreateHalftonePalette(screen);
    } else {
        // LOGPALETTE already holds one entry, so this has room for the 256 that are used.
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
        LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        RGBQUAD table[256]{};
        HDC mem = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(mem, out.bmp);
        // The colour table can only be read while the section is selected into a DC.
        UINT n = ::GetDIBColorTable(mem, 0, 256, table);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        // Entries past the file's own colours become black: a table of 16 fills 0 to 15 and blanks
        // 16 to 255.
        for (UINT i = 0; i < 256; ++i) {
            PALETTEENTRY& e = lp->palPalEntry[i];
            e.peRed = i < n ? table[i].rgbRed : 0;
            e.peGreen = i < n ? table[i].rgbGreen : 0;
            e.peBlue = i < n ? table[i].rgbBlue : 0;
            e.peFlags = 0;
        }
        out.pal = ::CreatePalette(lp);
    }
    ::ReleaseDC(nullptr, screen);
    return true;
}

} // namespace

void DrawBMP(const char* path, CDC* dc, CRect rect)
{
    LoadedBmp b;
    if (!dc || !LoadBmpFile(path, b)) return;
    HDC mem = ::CreateCompatibleDC(dc->m_hDC);
    HGDIOBJ oldBmp = ::SelectObject(mem, b.bmp);
    HPALETTE oldPal = b.pal ? ::SelectPalette(dc->m_hDC, b.pal, FALSE) : nullptr;
    // The palette must be realized before the blit for its colours to apply on a palette display.
    if (b.pal) ::RealizePalette(dc->m_hDC);
    ::BitBlt(dc->m_hDC, rect.left + 1, rect.top + 1, rect.right - rect.left,
             rect.bottom - rect.top - 1, mem, 0, 0, SRCCOPY);
    if (oldPal) ::SelectPalette(dc->m_hDC, oldPal, FALSE);
    ::SelectObject(mem, oldBmp);
    ::DeleteDC(mem);
}

void GetBMPWH(const char* path, int& width, int& height)
{
    // Cleared first, so that each failing path reports 0 x 0.
    width = height = 0;
    LoadedBmp b;
    if (!LoadBmpFile(path, b)) return;
    BITMAP bm{};
    if (::GetObject(b.bmp, sizeof bm, &bm)) {
        width = bm.bmWidth;
        height = bm.bmHeight;
    }
}

// ---- CDibImage -----------------------------------------------------------------------------

namespace {

// Pictures above this many pixels are refused (as the system loader does).
constexpr int64_t kMaxDibPixels = int64_t(1) << 26;

// Assembles a little-endian number bytewise, whatever the alignment: 36 00 00 00 gives 54.
uint32_t U32(const unsigned char* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

} // namespace

CDibImage::CDibImage()
{
    ::GdiFlush();
}

CDibImage::~CDibImage()
{
    Free();
}

void CDibImage::Free()
{
    // The section owns the pixel memory, so m_pBits and pointers from GetRowBits end with it.
    // Calling this again does nothing.
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nBytesPerPixel = m_nStride = 0;
}

bool CDibImage::Create(int width, int height, int bytesPerPixel)
{
    Free();
    if (width <= 0 || height == 0 || bytesPerPixel < 1 || bytesPerPixel > 4) return false;
    // Widened before negating, because the lowest int has no positive counterpart. A negative
    // height makes a top-down section and stays negative in m_nHeight.
    int64_t rows = height < 0 ? -(int64_t)height : height;
    // Rounds up to a multiple of 4: 5 pixels of 3 bytes take 15 bytes, so the stride is 16.
    int64_t stride = ((int64_t)width * bytesPerPixel + 3) / 4 * 4;
    if ((int64_t)width * rows > kMaxDibPixels || stride > INT32_MAX) return false;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!mem) return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nBytesPerPixel = bytesPerPixel;
    m_nStride = (int)stride;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = (WORD)(8 * bytesPerPixel);
    bi.bmiHeader.biCompression = BI_RGB;
    m_hBitmap = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    ::DeleteDC(mem);
    if (!m_hBitmap) {
        m_pBits = nullptr;
        return false;
    }
    return true;
}

// Rows count in storage order, so row 3 at stride 16 starts at byte 48. The caller keeps y within
// the picture; only a missing section gives null.
void* CDibImage::GetRowBits(int y)
{
    if (!m_pBits) return nullptr;
    return static_cast<unsigned char*>(m_pBits) + (size_t)m_nStride * (size_t)y;
}

bool CDibImage::LoadBmp(const char* path)
{
    Free();
    if (!path) return false;
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return false;
    bool ok = false;
    unsigned char fh[14], ih[40];
    // Runs once; a break leaves ok false and still reaches fclose.
    do {
        if (std::fread(fh, 1, 14, fp) != 14 || fh[0] != 'B' || fh[1] != 'M') break;
        if (std::fread(ih, 1, 40, fp) != 40) break;
        uint32_t offset = U32(fh + 10);
        int32_t width = (int32_t)U32(ih + 4), height = (int32_t)U32(ih + 8);
        int bits = ih[14] | ih[15] << 8;
        if (bits != 24 && bits != 32) break;
        // The header is outside input: a size that is not positive, or a picture beyond the
        // pixel limit, is refused before anything is made.
        if (width <= 0 || height == 0) break;
        int64_t rows = height < 0 ? -(int64_t)height : (int64_t)height;
        if ((int64_t)width * rows > kMaxDibPixels) break;
        int bpp = bits / 8;
        // Top-down files are stored bottom-up, as every other file, with a positive height.
        if (!Create(width, (int)rows, bpp)) break;
        if (std::fseek(fp, (long)offset, SEEK_SET) != 0) break;
        size_t used = (size_t)width * (size_t)bpp;
        // The file pads its rows as Create does, so the padding to skip is the stride less the
        // used bytes: 16 - 15 = 1.
        long skip = (long)m_nStride - (long)used;
        bool rowsOk = true;
        for (int64_t y = 0; y < rows && rowsOk; ++y) {
            // The first row of a top-down file is the picture's top and goes last: with 10 rows,
            // row 0 lands in row 9.
            int64_t dest = height < 0 ? rows - 1 - y : y;
            if (std::fread(GetRowBits((int)dest), 1, used, fp) != used)
                rowsOk = false;
            else if (skip > 0 && std::fseek(fp, skip, SEEK_CUR) != 0)
                rowsOk = false;
        }
        ok = rowsOk;
    } while (false);
    std::fclose(fp);
    return ok;
}
