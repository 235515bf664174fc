// The library's popup menus and the toolbar whose icons they show.
#include <cstdlib>
#include <cstring>

#include "foundation/Module.h"
#include "resources/Resources.h"

namespace {

// Writes a standard menu template: a header, then items (flags, id, text) and popups (flags,
// text), MF_END on the last entry of each level.
class MenuWriter {
public:
    // The header of a standard template is two words: version 0, and 0 extra bytes before the
    // first entry.
    MenuWriter() { Word(0), Word(0); }
    // A popup entry carries no id word, unlike an item. The entries written after it belong to it
    // until one is written with last set; the next entry is then back on the level of the popup
    // itself.
    MenuWriter& Popup(const char* text, bool last = false)
    {
        Word((WORD)(MF_POPUP | (last ? MF_END : 0)));
        Text(text);
        return *this;
    }
    MenuWriter& Item(WORD id, const char* text, bool last = false)
    {
        Word(last ? MF_END : 0);
        Word(id);
        Text(text);
        return *this;
    }
    // An entry with id 0, empty text and no flags is what the menu loader takes for a separator.
    MenuWriter& Separator() { return Item(0, ""); }
    std::vector<unsigned char> bytes;

private:
    MenuWriter& Word(WORD w)
    {
        // Low byte first, as Windows resources store their words.
        bytes.push_back((unsigned char)(w & 0xFF));
        bytes.push_back((unsigned char)(w >> 8));
        return *this;
    }
    void Text(const char* gbk)
    {
        // With length -1 the count includes the terminating 0, so the loop below writes the
        // terminator too. When the conversion fails, the one zero element still ends the string
        // and the entries after it stay readable.
        int n = ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, nullptr, 0);
        std::vector<WCHAR> w((size_t)(n > 0 ? n : 1), 0);
        if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, w.data(), n);
        for (WCHAR c : w) Word((WORD)c);
    }
};

// The nesting rests on the last arguments alone: each popup's final item closes that popup, and
// the third popup closes the top level. An entry appended to a popup must take over the true from
// the item before it, or the loader stops reading that level too early.
std::vector<unsigned char> MakeMenu()
{
    MenuWriter m;
    m.Popup("Catch")
        .Item(57000, "节点")
        .Item(57002, "中点")
        .Item(57003, "三分点")
        .Item(56997, "背景网点", true);
    m.Popup("dxfbuton")
        .Item(32737, "取    消")
        .Item(32732, "全    屏")
        .Item(32733, "开窗放大")
        .Item(32734, "平移显示")
        .Item(32735, "缩    放")
        .Item(32757, "旋    转")
        .Item(32736, "恢复前屏")
        .Separator()
        .Item(32731, "存为DXF文件")
        .Item(57023, "在独立窗口中查看")
        .Item(32758, "自动全屏显示")
        .Item(57040, "打印...", true);
    m.Popup("TableWnd", true)
        .Item(57031, "新增")
        .Item(57035, "删除")
        .Item(57032, "插入")
        .Separator()
        .Item(57034, "拷贝")
        .Item(57033, "粘贴", true);
    return m.bytes;
}

// The toolbar's buttons; 0 is a gap.
const WORD kButtons[] = {32737, 32732, 32733, 32734, 32735, 32736, 57019, 32731,
                         32758, 57040, 0,     57031, 57035, 57032, 57034, 57033};
// Must equal the number of nonzero entries in kButtons (15 of 16) and the number of blocks in
// MakeIconStrip. A larger block count would make Pixel write outside the strip's cells.
const int kIcons = 15;

std::vector<unsigned char> MakeToolbar()
{
    std::vector<unsigned char> b;
    auto word = [&](WORD w) {
        b.push_back((unsigned char)(w & 0xFF));
        b.push_back((unsigned char)(w >> 8));
    };
    // Toolbar template: version, button width and height, entry count, then the ids. The 20 x 20
    // size has to match the cells of the icon strip. The gap counts as an entry, so the count is
    // 16 and the template takes 40 bytes.
    word(1);
    word(20);
    word(20);
    word((WORD)(sizeof kButtons / sizeof kButtons[0]));
    for (WORD id : kButtons) word(id);
    return b;
}

// A 20 x 20 cell of the icon strip, drawn with a few strokes.
class Icon {
public:
    Icon(std::vector<unsigned char>& dib, int cell) : m_dib(dib), m_x0(cell * 20) {}
    void Pixel(int x, int y, COLORREF c)
    {
        // Clipping to the cell keeps a stroke from running into the neighbouring icon or out of
        // the buffer.
        if (x < 0 || x >= 20 || y < 0 || y >= 20) return;
        // rows bottom-up, 24-bit, stride of 20 * kIcons * 3 bytes (a multiple of 4)
        size_t row = (size_t)(19 - y), stride = (size_t)20 * kIcons * 3;
        // The 40 skips the bitmap header. In cell 1, pixel (2, 18) lies in stored row 1 at column
        // 22, thus at byte 40 + 900 + 66 = 1006. The three bytes go in blue, green, red order, as
        // a 24-bit DIB expects.
        unsigned char* p = m_dib.data() + 40 + row * stride + (size_t)(m_x0 + x) * 3;
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    }
    void Line(int x1, int y1, int x2, int y2, COLORREF c)
    {
        // Bresenham's line with both ends drawn; dy is kept negative, so one error term serves
        // every slope. From (3, 10) to (8, 5), dx is 5, dy is -5 and err is 0: each pass meets
        // both conditions below and steps diagonally.
        int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1,
            sy = y1 < y2 ? 1 : -1, err = dx + dy;
        for (;;) {
            Pixel(x1, y1, c);
            if (x1 == x2 && y1 == y2) break;
            // e2 is taken once, before err changes, so that both tests judge the same position.
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x1 += sx;
            if (e2 <= dx) err += dx, y1 += sy;
        }
    }
    void Frame(int l, int t, int r, int btm, COLORREF c)
    {
        Line(l, t, r, t, c), Line(r, t, r, btm, c), Line(r, btm, l, btm, c), Line(l, btm, l, t, c);
    }
    void Fill(int l, int t, int r, int btm, COLORREF c)
    {
        // All four bounds are inclusive: Fill(9, 4, 10, 15) paints 2 columns and 12 rows.
        for (int y = t; y <= btm; ++y) Line(l, y, r, y, c);
    }
    void Circle(int cx, int cy, int rad, COLORREF c)
    {
        // With the radii used here, 3 and 5, neighbouring samples lie at most half a pixel apart,
        // so the 64 steps leave no gaps.
        for (int a = 0; a < 64; ++a) {
            double t = a * 6.283185307 / 64;
            Pixel(cx + (int)(rad * __builtin_cos(t) + 0.5),
                  cy + (int)(rad * __builtin_sin(t) + 0.5), c);
        }
    }

private:
    std::vector<unsigned char>& m_dib;
    int m_x0;
};

std::vector<unsigned char> MakeIconStrip()
{
    const int w = 20 * kIcons, h = 20;
    // 300 x 20 pixels of 3 bytes after the header make 18040 bytes. Filling with 0xC0 gives every
    // pixel the light grey background; the header copy then overwrites the first 40 bytes.
    std::vector<unsigned char> dib(40 + (size_t)w * h * 3, 0xC0);
    BITMAPINFOHEADER bih{};
    bih.biSize = 40;
    bih.biWidth = w;
    // A positive height means rows stored bottom-up, which Pixel relies on when it flips y. There
    // is no file header in front, because a bitmap resource starts at its info header.
    bih.biHeight = h;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    std::memcpy(dib.data(), &bih, 40);
    const COLORREF ink = RGB(0, 0, 0), blue = RGB(0, 0, 160), red = RGB(192, 0, 0),
                   green = RGB(0, 128, 0), white = RGB(255, 255, 255), grey = RGB(128, 128, 128);
    // Each block below takes the next cell, so the blocks must follow the order of the nonzero ids
    // in kButtons. The gap takes no cell: 57031 is entry 11 there, counted from 0, but its icon is
    // cell 10.
    int cell = 0;
    { // 32737 cancel: a cross
        Icon i(dib, cell++);
        i.Line(4, 4, 15, 15, red), i.Line(5, 4, 16, 15, red);
        i.Line(15, 4, 4, 15, red), i.Line(16, 4, 5, 15, red);
    }
    { // 32732 full extent: a frame with arrows to its corners
        Icon i(dib, cell++);
        i.Frame(2, 2, 17, 17, blue);
        i.Line(6, 6, 13, 13, ink), i.Line(13, 6, 6, 13, ink);
    }
    { // 32733 window zoom: a dotted window and a plus
        Icon i(dib, cell++);
        for (int k = 2; k <= 17; k += 2) i.Pixel(k, 3, ink), i.Pixel(k, 16, ink);
        for (int k = 3; k <= 16; k += 2) i.Pixel(2, k, ink), i.Pixel(17, k, ink);
        i.Line(6, 9, 13, 9, blue), i.Line(9, 6, 9, 13, blue);
    }
    { // 32734 pan: four arrows
        Icon i(dib, cell++);
        i.Line(10, 2, 10, 17, ink), i.Line(2, 10, 17, 10, ink);
        i.Line(10, 2, 7, 5, ink), i.Line(10, 2, 13, 5, ink);
        i.Line(10, 17, 7, 14, ink), i.Line(10, 17, 13, 14, ink);
        i.Line(2, 10, 5, 7, ink), i.Line(2, 10, 5, 13, ink);
        i.Line(17, 10, 14, 7, ink), i.Line(17, 10, 14, 13, ink);
    }
    { // 32735 zoom: a magnifier
        Icon i(dib, cell++);
        i.Circle(8, 8, 5, blue);
        i.Line(12, 12, 17, 17, ink), i.Line(12, 13, 16, 17, ink);
    }
    { // 32736 previous view: an arrow back
        Icon i(dib, cell++);
        i.Line(3, 10, 16, 10, green), i.Line(3, 10, 8, 5, green), i.Line(3, 10, 8, 15, green);
    }
    { // 57019: a window
        Icon i(dib, cell++);
        i.Frame(3, 4, 16, 15, ink);
        i.Fill(4, 5, 15, 6, blue);
    }
    { // 32731 save: a disk
        Icon i(dib, cell++);
        i.Fill(3, 3, 16, 16, blue);
        i.Fill(6, 3, 13, 7, white);
        i.Fill(5, 11, 14, 16, grey);
    }
    { // 32758 lock: a padlock
        Icon i(dib, cell++);
        i.Circle(10, 7, 3, ink);
        i.Fill(5, 9, 15, 16, RGB(200, 160, 0));
    }
    { // 57040 print: a printer
        Icon i(dib, cell++);
        // Later shapes cover earlier ones, so each fill comes before its frame and the outgoing
        // sheet is drawn last, over the body.
        i.Fill(6, 3, 13, 7, white), i.Frame(6, 3, 13, 7, ink);
        i.Fill(3, 8, 16, 14, grey), i.Frame(3, 8, 16, 14, ink);
        i.Fill(6, 13, 13, 17, white), i.Frame(6, 13, 13, 17, ink);
    }
    { // 57031 add a row: a plus
        Icon i(dib, cell++);
        i.Fill(9, 4, 10, 15, green), i.Fill(4, 9, 15, 10, green);
    }
    { // 57035 delete a row: a minus
        Icon i(dib, cell++);
        i.Fill(4, 9, 15, 10, red);
    }
    { // 57032 insert a row: a line with an arrow into it
        Icon i(dib, cell++);
        i.Line(3, 12, 16, 12, ink);
        i.Line(10, 3, 10, 10, blue), i.Line(10, 10, 7, 7, blue), i.Line(10, 10, 13, 7, blue);
    }
    { // 57034 copy: two sheets
        Icon i(dib, cell++);
        // The back sheet goes first, so that the front one hides its overlapping corner.
        i.Fill(3, 3, 11, 12, white), i.Frame(3, 3, 11, 12, ink);
        i.Fill(8, 7, 16, 16, white), i.Frame(8, 7, 16, 16, ink);
    }
    { // 57033 paste: a board with a sheet
        Icon i(dib, cell++);
        i.Fill(3, 4, 14, 17, RGB(160, 110, 40)), i.Fill(7, 2, 10, 5, grey);
        i.Fill(8, 8, 16, 17, white), i.Frame(8, 8, 16, 17, ink);
    }
    return dib;
}

struct RegisterMenuResources {
    RegisterMenuResources()
    {
        HMODULE m = V3dLibraryModule();
        const auto& menu = V3dPopupMenuTemplate();
        PlatformRegisterResource(m, RT_MENU, MAKEINTRESOURCE(IDR_V3D_POPUPMENUS),
                                 V3D_RESOURCE_LANGUAGE, menu.data(), (DWORD)menu.size());
        const auto& tb = V3dMenuIconsToolbar();
        // The toolbar and the bitmap share one id; their resource types keep them apart.
        PlatformRegisterResource(m, RT_TOOLBAR, MAKEINTRESOURCE(IDR_V3D_MENUICONS),
                                 V3D_RESOURCE_LANGUAGE, tb.data(), (DWORD)tb.size());
        const auto& bmp = V3dMenuIconsBitmap();
        PlatformRegisterResource(m, RT_BITMAP, MAKEINTRESOURCE(IDR_V3D_MENUICONS),
                                 V3D_RESOURCE_LANGUAGE, bmp.data(), (DWORD)bmp.size());
    }
};
// Constructing this object registers the three resources during static initialization. The
// accessors build their bytes on first call, so this does not depend on another global being
// ready.
RegisterMenuResources g_registerMenuResources;

} // namespace

const std::vector<unsigned char>& V3dPopupMenuTemplate()
{
    // Built once and kept until the program ends, so the reference, and the data pointer given at
    // registration, stay valid while it runs.
    static const std::vector<unsigned char> bytes = MakeMenu();
    return bytes;
}

const std::vector<unsigned char>& V3dMenuIconsToolbar()
{
    static const std::vector<unsigned char> bytes = MakeToolbar();
    return bytes;
}

const std::vector<unsigned char>& V3dMenuIconsBitmap()
{
    static const std::vector<unsigned char> bytes = MakeIconStrip();
    return bytes;
}
