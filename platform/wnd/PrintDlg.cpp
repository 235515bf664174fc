// The print dialog and the page-setup dialog as modal dialogs built from templates made here,
// the printer's DEVMODE and DEVNAMES blocks, and the class library's wrappers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Memory.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/wnd/AfxDlgs.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/CommDlgInternal.h"
#include "platform/wnd/PlatformTest.h"
#include "platform/wnd/WinLists.h"

namespace v3d_internal {
namespace {

// ---- The printer's blocks ------------------------------------------------------------------

HGLOBAL NewDevNames()
{
    // One block holds the DEVNAMES header and then the three strings with their terminators; the
    // offsets count bytes from the start of the block. Names of 8, 5 and 4 characters start at 0,
    // 9 and 15 bytes past the header and end at 20.
    const PlatformPrinterSettings& s = PrinterSettings();
    const std::string names[3] = {s.driverName, s.deviceName, s.portName};
    size_t bytes = sizeof(DEVNAMES);
    for (const std::string& n : names) bytes += n.size() + 1;
    // GHND makes the block movable and zeroed; whoever receives the handle has to free it.
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(h));
    if (!dn) return h;
    char* base = reinterpret_cast<char*>(dn);
    // Same order as names: driver, device, port. The loop pairs the two arrays by index.
    WORD* offsets[3] = {&dn->wDriverOffset, &dn->wDeviceOffset, &dn->wOutputOffset};
    size_t at = sizeof(DEVNAMES);
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = (WORD)at;
        std::memcpy(base + at, names[i].c_str(), names[i].size() + 1);
        at += names[i].size() + 1;
    }
    dn->wDefault = DN_DEFAULTPRN;
    GlobalUnlock(h);
    return h;
}

bool UsableDevMode(HGLOBAL h)
{
    // The helpers copy a whole DEVMODE, so a shorter block must not be read or written as one.
    return h && GlobalSize(h) >= sizeof(DEVMODE);
}

bool UsableDevNames(HGLOBAL h)
{
    // Strictly larger than the header, since at least one byte of text has to follow it.
    return h && GlobalSize(h) > sizeof(DEVNAMES);
}

// A name of a DEVNAMES block, read no further than the block.
std::string DevName(HGLOBAL h, int which)
{
    // which is 0 for the driver, 1 for the device and 2 for the port. An unusable block gives an
    // empty name, and callers put a default in its place.
    if (!UsableDevNames(h)) return std::string();
    const size_t size = GlobalSize(h);
    const auto* dn = static_cast<const DEVNAMES*>(GlobalLock(h));
    if (!dn) return std::string();
    const WORD at = which == 0   ? dn->wDriverOffset
                    : which == 1 ? dn->wDeviceOffset
                                 : dn->wOutputOffset;
    std::string out;
    // An offset that points into the header or beyond the block gives an empty name. A string
    // without a terminator ends with the block, as strnlen gets the bytes that remain.
    if (at >= sizeof(DEVNAMES) && at < size) {
        const char* p = reinterpret_cast<const char*>(dn) + at;
        out.assign(p, strnlen(p, size - at));
    }
    GlobalUnlock(h);
    return out;
}

// The caller's blocks, or new ones for the printer where they are missing or too small.
void EnsureBlocks(HGLOBAL* hDevMode, HGLOBAL* hDevNames)
{
    // A block that is too small is freed and its handle replaced, so copies of the old handle kept
    // elsewhere are no longer valid. The new block stays with the caller.
    if (!UsableDevMode(*hDevMode)) {
        if (*hDevMode) GlobalFree(*hDevMode);
        *hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
        if (auto* dm = static_cast<DEVMODE*>(GlobalLock(*hDevMode))) {
            PrinterDevMode(dm);
            GlobalUnlock(*hDevMode);
        }
    }
    // Judged apart from the DEVMODE: a usable block of one kind is kept while the other is made.
    if (!UsableDevNames(*hDevNames)) {
        if (*hDevNames) GlobalFree(*hDevNames);
        *hDevNames = NewDevNames();
    }
}

DEVMODE ReadDevMode(HGLOBAL h)
{
    // The printer's own settings come first, so a missing, short or unlockable block still gives a
    // filled structure.
    DEVMODE dm;
    PrinterDevMode(&dm);
    if (UsableDevMode(h)) {
        if (const auto* p = static_cast<const DEVMODE*>(GlobalLock(h))) {
            dm = *p;
            GlobalUnlock(h);
        }
    }
    return dm;
}

void WriteDevMode(HGLOBAL h, const DEVMODE& dm)
{
    // Nothing is written without a usable block, so callers that must not lose the settings run
    // EnsureBlocks first.
    if (!UsableDevMode(h)) return;
    if (auto* p = static_cast<DEVMODE*>(GlobalLock(h))) {
        *p = dm;
        GlobalUnlock(h);
    }
}

// The paper of a DEVMODE, portrait, in tenths of a millimetre.
void PaperTenths(const DEVMODE& dm, int* width, int* length)
{
    *width = dm.dmPaperWidth;
    *length = dm.dmPaperLength;
    // A listed paper code wins over the width and length fields; an unlisted one leaves them in
    // force.
    if (dm.dmFields & DM_PAPERSIZE)
        for (const PaperInfo& p : Papers())
            if (p.code == dm.dmPaperSize) {
                *width = p.width;
                *length = p.length;
            }
    // If either size is missing the paper is taken as A4, 210 x 297 mm, so that page-setup margins
    // are never compared with an empty sheet.
    if (*width <= 0 || *length <= 0) {
        *width = 2100;
        *length = 2970;
    }
}

// ---- The dialogs ---------------------------------------------------------------------------

enum class Kind { Print, PrintSetup, PageSetup };

// Carries the choices between PrintDlg or PageSetupDlg and the dialog procedure. The dialog writes
// only here, and the caller's structure is filled after IDOK, so a cancelled dialog leaves that
// structure unchanged.
struct PrintState {
    Kind kind = Kind::Print;
    // Only one of the two pointers is set: pd for the print and print-setup forms, psd for page
    // setup. Code has to look at kind before using either.
    PRINTDLG* pd = nullptr;
    PAGESETUPDLG* psd = nullptr;
    DEVMODE dm{};
    std::string device;
    bool thousandthsInch = false; // the page-setup sizes' units, else hundredths of a mm
    RECT margins{0, 0, 0, 0};     // chosen (page setup)
    WORD from = 0, to = 0, copies = 1;
    DWORD range = PD_ALLPAGES;
    bool collate = false;
    bool accepted = false; // OK taken
};

const char* Title(Kind k)
{
    return k == Kind::PageSetup ? "页面设置" : k == Kind::PrintSetup ? "打印设置" : "打印";
}

std::string IntText(long v)
{
    return std::to_string(v);
}

bool ReadInt(HWND hDlg, int id, long* out)
{
    // The whole text has to be a number: "12a" is refused because strtol stops at the 'a', and so
    // is an empty box. On failure *out keeps its value.
    const std::string t = window_text(GetDlgItem(hDlg, id));
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || !end || *end) return false;
    *out = v;
    return true;
}

// A size of the page-setup dialog as its box shows it: millimetres with two decimals or inches
// with three.
std::string SizeText(const PrintState& s, long v)
{
    // In inches 1250 gives "1.250" and then "1.25". In millimetres 2500 gives "25.00", loses its
    // zeros down to "25." and then the point. Stripping stops at the point, so zeros of the whole
    // part survive.
    char buf[32];
    if (s.thousandthsInch)
        std::snprintf(buf, sizeof buf, "%ld.%03ld", v / 1000, std::labs(v % 1000));
    else
        std::snprintf(buf, sizeof buf, "%ld.%02ld", v / 100, std::labs(v % 100));
    std::string out = buf;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

bool ReadSize(const PrintState& s, HWND hDlg, int id, long* out)
{
    const std::string t = window_text(GetDlgItem(hDlg, id));
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Refuses empty text, trailing characters, infinities and NaN. The limit of 100000 keeps the
    // scaled value within a long: at most 100000 x 1000.
    if (t.empty() || !end || *end || !std::isfinite(v) || std::fabs(v) > 100000) return false;
    *out = std::lround(v * (s.thousandthsInch ? 1000 : 100));
    return true;
}

int PaperIndex(const DEVMODE& dm)
{
    const auto& papers = Papers();
    // Gives the position in Papers(), which is also the position in the paper box, or -1 when the
    // paper is unlisted or DM_PAPERSIZE is not set.
    for (size_t i = 0; i < papers.size(); ++i)
        if ((dm.dmFields & DM_PAPERSIZE) && papers[i].code == dm.dmPaperSize) return (int)i;
    return -1;
}

// The paper, orientation and printer boxes both setup forms have.
void InitPaper(HWND hDlg, const PrintState& s)
{
    SendDlgItemMessage(hDlg, cmb4, CB_ADDSTRING, 0, (LPARAM)s.device.c_str());
    SendDlgItemMessage(hDlg, cmb4, CB_SETCURSEL, 0, 0);
    for (const PaperInfo& p : Papers())
        SendDlgItemMessage(hDlg, cmb2, CB_ADDSTRING, 0, (LPARAM)p.name);
    int index = PaperIndex(s.dm);
    // An unlisted paper gets an entry of its own at the end. Its index equals Papers().size(),
    // which TakePaper recognises as not being in the list.
    if (index < 0) {
        SendDlgItemMessage(hDlg, cmb2, CB_ADDSTRING, 0, (LPARAM) "自定义");
        index = (int)Papers().size();
    }
    SendDlgItemMessage(hDlg, cmb2, CB_SETCURSEL, (WPARAM)index, 0);
    CheckRadioButton(hDlg, rad1, rad2, s.dm.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
}

void TakePaper(HWND hDlg, PrintState& s)
{
    const LRESULT sel = SendDlgItemMessage(hDlg, cmb2, CB_GETCURSEL, 0, 0);
    // With the custom entry or no selection the paper fields stay as they were, so opening the
    // form and pressing OK keeps an unlisted size.
    if (sel >= 0 && sel < (LRESULT)Papers().size()) {
        const PaperInfo& p = Papers()[(size_t)sel];
        s.dm.dmPaperSize = p.code;
        s.dm.dmPaperWidth = (short)p.width;
        s.dm.dmPaperLength = (short)p.length;
        s.dm.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    // Orientation is kept apart from the size: the width and length above remain those of the
    // upright sheet, and PaperSize swaps them for landscape.
    s.dm.dmOrientation =
        IsDlgButtonChecked(hDlg, rad2) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    s.dm.dmFields |= DM_ORIENTATION;
}

// The paper as oriented, in the page-setup dialog's units.
POINT PaperSize(const PrintState& s)
{
    int w = 0, l = 0;
    PaperTenths(s.dm, &w, &l);
    if (s.dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(w, l);
    // An inch is 254 tenths of a millimetre: 2100 tenths become 8268 thousandths of an inch, or
    // 21000 hundredths of a millimetre.
    auto units = [&](int tenths) {
        return (LONG)(s.thousandthsInch ? std::lround(tenths * 1000.0 / 254.0) : tenths * 10L);
    };
    return POINT{units(w), units(l)};
}

void Refuse(HWND hDlg, const PrintState& s, const std::string& text)
{
    MessageBox(hDlg, text.c_str(), Title(s.kind), MB_OK | MB_ICONWARNING);
}

bool AcceptPrint(HWND hDlg, PrintState& s)
{
    // Checks the print form and takes its values into s; on a wrong entry it tells the user and
    // returns false.
    long copies = 1;
    if (!ReadInt(hDlg, edt3, &copies) || copies < 1 || copies > 9999) {
        Refuse(hDlg, s, "份数必须在 1 到 9999 之间。");
        return false;
    }
    s.range = IsDlgButtonChecked(hDlg, rad3) == BST_CHECKED   ? PD_PAGENUMS
              : IsDlgButtonChecked(hDlg, rad2) == BST_CHECKED ? PD_SELECTION
                                                              : PD_ALLPAGES;
    // The page boxes are read only when the page range is chosen, so leftover text in them does
    // not hold up printing everything.
    if (s.range == PD_PAGENUMS) {
        long from = 0, to = 0;
        // The limits come from WORD fields, so numbers that pass the test also fit the WORD casts
        // below.
        const long lo = s.pd->nMinPage, hi = s.pd->nMaxPage;
        if (!ReadInt(hDlg, edt1, &from) || !ReadInt(hDlg, edt2, &to) || from > to || from < lo ||
            to > hi) {
            char text[96];
            std::snprintf(text, sizeof text, "页码必须在 %ld 到 %ld 之间，且起始页不大于结束页。",
                          lo, hi);
            Refuse(hDlg, s, text);
            return false;
        }
        s.from = (WORD)from;
        s.to = (WORD)to;
    }
    s.copies = (WORD)copies;
    s.collate = IsDlgButtonChecked(hDlg, chx2) == BST_CHECKED;
    return true;
}

bool AcceptPageSetup(HWND hDlg, PrintState& s)
{
    // Taken before the margins are checked, because PaperSize needs the newly chosen paper. After
    // a refusal s.dm is already changed, but the next OK takes it again and a cancel drops it.
    TakePaper(hDlg, s);
    RECT m{0, 0, 0, 0};
    long v[4] = {0, 0, 0, 0};
    // Left, top, right, bottom: the labels in RunDialog, the filling in PrintDialogProc and
    // PlatformAnswerPageSetup all keep this order.
    const int boxes[4] = {edt4, edt5, edt6, edt7};
    for (int i = 0; i < 4; ++i)
        if (!ReadSize(s, hDlg, boxes[i], &v[i]) || v[i] < 0) {
            Refuse(hDlg, s, "页边距必须是不小于 0 的数。");
            return false;
        }
    m = RECT{(LONG)v[0], (LONG)v[1], (LONG)v[2], (LONG)v[3]};
    const POINT paper = PaperSize(s);
    // Equality is refused too: on upright A4, 21000 units wide, margins of 10000 and 11000 leave
    // no width.
    if (m.left + m.right >= paper.x || m.top + m.bottom >= paper.y) {
        Refuse(hDlg, s, "页边距太大，纸上已没有可打印的地方。");
        return false;
    }
    // The minimum counts only if the caller set the flag, and it is compared directly, so it has
    // to be in the same units as the boxes.
    if (s.psd->Flags & PSD_MINMARGINS) {
        const RECT& mn = s.psd->rtMinMargin;
        if (m.left < mn.left || m.top < mn.top || m.right < mn.right || m.bottom < mn.bottom) {
            Refuse(hDlg, s, "页边距小于打印机可打印的最小页边距。");
            return false;
        }
    }
    s.margins = m;
    return true;
}

INT_PTR CALLBACK PrintDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer; the WM_COMMAND branch tests for that.
    auto* s = reinterpret_cast<PrintState*>(GetWindowLongPtr(hDlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<PrintState*>(lParam);
        SetWindowLongPtr(hDlg, DWLP_USER, lParam);
        if (s->kind != Kind::Print) {
            InitPaper(hDlg, *s);
        } else {
            SendDlgItemMessage(hDlg, cmb4, CB_ADDSTRING, 0, (LPARAM)s->device.c_str());
            SendDlgItemMessage(hDlg, cmb4, CB_SETCURSEL, 0, 0);
            const DWORD f = s->pd->Flags;
            // With several flags set, a page range goes before a selection. All pages is what
            // remains, since PD_ALLPAGES is zero and cannot be tested.
            const int checked = (f & PD_PAGENUMS) ? rad3 : (f & PD_SELECTION) ? rad2 : rad1;
            CheckRadioButton(hDlg, rad1, rad3, checked);
            EnableWindow(GetDlgItem(hDlg, rad2), !(f & PD_NOSELECTION));
            EnableWindow(GetDlgItem(hDlg, rad3), !(f & PD_NOPAGENUMS));
            SetDlgItemText(hDlg, edt1, IntText(s->pd->nFromPage).c_str());
            SetDlgItemText(hDlg, edt2, IntText(s->pd->nToPage).c_str());
            // Taken from s rather than pd, because PrintDlg has already decided whether the
            // DEVMODE or nCopies supplies the number.
            SetDlgItemText(hDlg, edt3, IntText(s->copies).c_str());
            CheckDlgButton(hDlg, chx2, s->collate ? BST_CHECKED : BST_UNCHECKED);
        }
        if (s->kind == Kind::PageSetup) {
            const RECT& m = s->margins;
            const LONG v[4] = {m.left, m.top, m.right, m.bottom};
            const int boxes[4] = {edt4, edt5, edt6, edt7};
            for (int i = 0; i < 4; ++i) SetDlgItemText(hDlg, boxes[i], SizeText(*s, v[i]).c_str());
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (!s) return FALSE;
        // The result tells whether the entries were accepted. The print-setup form has nothing to
        // refuse, so its branch takes the paper and yields true.
        return OkOrCancel(hDlg, wParam, [&] {
            if (s->kind == Kind::Print)
                s->accepted = AcceptPrint(hDlg, *s);
            else if (s->kind == Kind::PageSetup)
                s->accepted = AcceptPageSetup(hDlg, *s);
            else
                s->accepted = (TakePaper(hDlg, *s), true);
            return s->accepted;
        });
    default: return FALSE;
    }
}

INT_PTR RunDialog(HWND owner, PrintState& s)
{
    // Builds the form for s.kind and runs it modally. Both templates contain cmb4, rad1, rad2,
    // IDOK and IDCANCEL, which the dialog procedure and the test drivers count on.
    TemplateBuilder tpl;
    const DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    if (s.kind == Kind::Print) {
        // The second argument has to match the number of Item calls that follow, here 14; adding a
        // control means changing it.
        tpl.Header(kDialogStyle, 14, 260, 130, Title(s.kind));
        tpl.Item(SS_LEFT, 7, 9, 40, 10, 0xFFFF, kStatic, "名称(&N):");
        tpl.Item(list, 50, 7, 203, 80, cmb4, kCombo, "");
        // WS_GROUP starts the radio group and the next control with it, the first page box, ends
        // it. Within the group, choosing one button clears the others.
        tpl.Item(radio | WS_GROUP, 7, 30, 80, 10, rad1, kButton, "全部(&A)");
        tpl.Item(radio, 7, 44, 80, 10, rad2, kButton, "选定范围(&S)");
        tpl.Item(radio, 7, 58, 50, 10, rad3, kButton, "页码(&G)");
        tpl.Item(SS_LEFT, 60, 58, 16, 10, 0xFFFF, kStatic, "从:");
        tpl.Item(edit | WS_GROUP, 78, 56, 30, 14, edt1, kEdit, "");
        tpl.Item(SS_LEFT, 112, 58, 16, 10, 0xFFFF, kStatic, "到:");
        tpl.Item(edit, 130, 56, 30, 14, edt2, kEdit, "");
        tpl.Item(SS_LEFT, 7, 80, 40, 10, 0xFFFF, kStatic, "份数(&C):");
        tpl.Item(edit, 50, 78, 30, 14, edt3, kEdit, "");
        tpl.Item(BS_AUTOCHECKBOX | WS_TABSTOP, 90, 80, 80, 10, chx2, kButton, "逐份打印(&O)");
        tpl.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 109, 50, 14, IDOK, kButton, "确定");
        tpl.Item(WS_TABSTOP, 203, 109, 50, 14, IDCANCEL, kButton, "取消");
    } else {
        const bool margins = s.kind == Kind::PageSetup;
        // Nine controls are common to both setup forms. Page setup adds nine: four labels, four
        // boxes and the line naming the unit.
        tpl.Header(kDialogStyle, margins ? 18 : 9, 260, margins ? 150 : 100, Title(s.kind));
        tpl.Item(SS_LEFT, 7, 9, 40, 10, 0xFFFF, kStatic, "打印机(&N):");
        tpl.Item(list, 50, 7, 203, 80, cmb4, kCombo, "");
        tpl.Item(SS_LEFT, 7, 29, 40, 10, 0xFFFF, kStatic, "纸张(&Z):");
        tpl.Item(list, 50, 27, 120, 100, cmb2, kCombo, "");
        tpl.Item(SS_LEFT, 7, 49, 40, 10, 0xFFFF, kStatic, "方向:");
        tpl.Item(radio | WS_GROUP, 50, 49, 50, 10, rad1, kButton, "纵向(&O)");
        tpl.Item(radio, 105, 49, 50, 10, rad2, kButton, "横向(&A)");
        if (margins) {
            const char* labels[4] = {"左(&L):", "上(&T):", "右(&R):", "下(&B):"};
            const int boxes[4] = {edt4, edt5, edt6, edt7};
            for (int i = 0; i < 4; ++i) {
                // Two columns and two rows: i = 0 is at (7, 70), 1 at (127, 70), 2 at (7, 90) and
                // 3 at (127, 90).
                const short x = (short)(7 + (i % 2) * 120), y = (short)(70 + (i / 2) * 20);
                tpl.Item(SS_LEFT, x, (short)(y + 2), 30, 10, 0xFFFF, kStatic, labels[i]);
                tpl.Item(edit | (i == 0 ? WS_GROUP : 0), (short)(x + 35), y, 50, 14, (WORD)boxes[i],
                         kEdit, "");
            }
            tpl.Item(SS_LEFT, 7, 112, 200, 10, 0xFFFF, kStatic,
                     s.thousandthsInch ? "页边距(英寸)" : "页边距(毫米)");
        }
        const short y = margins ? 129 : 79;
        tpl.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 149, y, 50, 14, IDOK, kButton, "确定");
        tpl.Item(WS_TABSTOP, 203, y, 50, 14, IDCANCEL, kButton, "取消");
    }
    // The procedure keeps this pointer in DWLP_USER. That works because the call is modal: s
    // outlives the dialog.
    return DialogBoxIndirectParam(AfxGetInstanceHandle(), tpl.Get(), owner, PrintDialogProc,
                                  reinterpret_cast<LPARAM>(&s));
}

// A context of the kind PD_RETURNDC / PD_RETURNIC asks for.
HDC PrinterContext(HGLOBAL hDevNames, HGLOBAL hDevMode, bool info)
{
    // Both handles are only read and stay the caller's. Without a usable DEVMODE the printer's
    // settings are used, and without a driver name "winspool".
    const DEVMODE dm = ReadDevMode(hDevMode);
    const std::string driver = DevName(hDevNames, 0), device = DevName(hDevNames, 1);
    const char* drv = driver.empty() ? "winspool" : driver.c_str();
    const char* dev = device.empty() ? nullptr : device.c_str();
    return info ? CreateIC(drv, dev, nullptr, &dm) : CreateDC(drv, dev, nullptr, &dm);
}

} // namespace
} // namespace v3d_internal

using namespace v3d_internal;

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    return PrinterContext(hDevNames, hDevMode, false);
}

// Either fills in the default blocks without a dialog or shows the print or print-setup form, then
// creates a context if the flags ask for one.
BOOL PrintDlg(LPPRINTDLG pd)
{
    // Cleared first so that FALSE with error 0 means the user cancelled, while the failures below
    // set a code.
    SetCommDlgError(0);
    if (!pd || pd->lStructSize < sizeof(PRINTDLG)) {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (pd->Flags & PD_RETURNDEFAULT) {
        // Defaults are only given into empty handles, so no block of the caller's is replaced on
        // this path.
        if (pd->hDevMode || pd->hDevNames) {
            SetCommDlgError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
    } else {
        PrintState s;
        s.kind = (pd->Flags & PD_PRINTSETUP) ? Kind::PrintSetup : Kind::Print;
        s.pd = pd;
        s.dm = ReadDevMode(pd->hDevMode);
        s.device = DevName(pd->hDevNames, 1);
        if (s.device.empty()) s.device = PrinterSettings().deviceName;
        // The DEVMODE supplies the count only if the caller asked for that and the block really
        // holds one; otherwise nCopies does. A count of 0 is raised to 1.
        const bool devCopies = (pd->Flags & PD_USEDEVMODECOPIES) && (s.dm.dmFields & DM_COPIES);
        s.copies = (WORD)std::max(1, devCopies ? (int)s.dm.dmCopies : (int)pd->nCopies);
        s.collate = (pd->Flags & PD_COLLATE) != 0;
        if (RunDialog(pd->hwndOwner, s) != IDOK) return FALSE;
        if (s.kind == Kind::Print) {
            // The old bits go first, since a leftover PD_SELECTION beside a new PD_PAGENUMS would
            // report two ranges at once.
            pd->Flags = (pd->Flags & ~(DWORD)(PD_PAGENUMS | PD_SELECTION | PD_COLLATE)) | s.range |
                        (s.collate ? PD_COLLATE : 0);
            if (s.range == PD_PAGENUMS) {
                pd->nFromPage = s.from;
                pd->nToPage = s.to;
            }
            s.dm.dmCopies = (short)s.copies;
            s.dm.dmCollate = s.collate ? 1 : 0;
            s.dm.dmFields |= DM_COPIES | DM_COLLATE;
            // With PD_USEDEVMODECOPIES the number lives in dmCopies alone: 3 copies give dmCopies
            // 3 and nCopies 1, so they are not multiplied. CPrintDialog::GetCopies reads it back
            // accordingly.
            pd->nCopies = (pd->Flags & PD_USEDEVMODECOPIES) ? 1 : s.copies;
        }
        // Must precede the write, which does nothing without a block; otherwise the choices of a
        // caller who passed no DEVMODE would be lost.
        EnsureBlocks(&pd->hDevMode, &pd->hDevNames);
        WriteDevMode(pd->hDevMode, s.dm);
    }
    // Makes the blocks on the PD_RETURNDEFAULT path; after a dialog they normally exist already
    // and are kept.
    EnsureBlocks(&pd->hDevMode, &pd->hDevNames);
    pd->hDC = nullptr;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // If both flags are set, PD_RETURNDC wins and a full context is made instead of an
        // information context.
        pd->hDC = PrinterContext(pd->hDevNames, pd->hDevMode, !(pd->Flags & PD_RETURNDC));
        if (!pd->hDC) {
            SetCommDlgError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}

// Margins and paper size go in and out in the unit set by the flags: thousandths of an inch with
// PSD_INTHOUSANDTHSOFINCHES, otherwise hundredths of a millimetre.
BOOL PageSetupDlg(LPPAGESETUPDLG psd)
{
    SetCommDlgError(0);
    if (!psd || psd->lStructSize < sizeof(PAGESETUPDLG)) {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    PrintState s;
    s.kind = Kind::PageSetup;
    s.psd = psd;
    s.thousandthsInch = (psd->Flags & PSD_INTHOUSANDTHSOFINCHES) != 0;
    if (psd->Flags & PSD_RETURNDEFAULT) {
        if (psd->hDevMode || psd->hDevNames) {
            SetCommDlgError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        // Defaults fill the blocks and the paper size only; rtMargin is left as the caller had it.
        EnsureBlocks(&psd->hDevMode, &psd->hDevNames);
        s.dm = ReadDevMode(psd->hDevMode);
        psd->ptPaperSize = PaperSize(s);
        return TRUE;
    }
    s.dm = ReadDevMode(psd->hDevMode);
    s.device = DevName(psd->hDevNames, 1);
    if (s.device.empty()) s.device = PrinterSettings().deviceName;
    // Without margins given the dialog starts at 25 mm (1 inch) all round.
    const LONG fallback = s.thousandthsInch ? 1000 : 2500;
    s.margins =
        (psd->Flags & PSD_MARGINS) ? psd->rtMargin : RECT{fallback, fallback, fallback, fallback};
    // Nothing has been written to psd so far, so a cancel leaves the blocks, margins and paper
    // size alone.
    if (RunDialog(psd->hwndOwner, s) != IDOK) return FALSE;
    EnsureBlocks(&psd->hDevMode, &psd->hDevNames);
    WriteDevMode(psd->hDevMode, s.dm);
    psd->rtMargin = s.margins;
    psd->ptPaperSize = PaperSize(s);
    return TRUE;
}

// ---- Test drivers --------------------------------------------------------------------------

static PrintState* StateOf(HWND hDlg, Kind a, Kind b)
{
    auto* s = reinterpret_cast<PrintState*>(GetWindowLongPtr(hDlg, DWLP_USER));
    // The control is looked for before s->kind is read, since another dialog may keep something
    // else in DWLP_USER. Null means that this is not a form of kind a or b.
    if (!s || !GetDlgItem(hDlg, cmb4) || (s->kind != a && s->kind != b)) return nullptr;
    return s;
}

static BOOL PressOk(HWND hDlg, PrintState* s)
{
    // Reset so that an earlier true cannot be taken for this press. SendMessage returns after the
    // procedure has run, and a refused entry shows its message box within that call.
    s->accepted = false;
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    return s->accepted;
}

BOOL PlatformAnswerPrintDialog(HWND hDlg, int fromPage, int toPage, int copies)
{
    PrintState* s = StateOf(hDlg, Kind::Print, Kind::Print);
    if (!s) return FALSE;
    // A fromPage of 0 or less chooses all pages and leaves the page boxes alone; likewise copies
    // of 0 or less keeps the number shown.
    if (fromPage > 0) {
        CheckRadioButton(hDlg, rad1, rad3, rad3);
        SetDlgItemText(hDlg, edt1, IntText(fromPage).c_str());
        SetDlgItemText(hDlg, edt2, IntText(toPage).c_str());
    } else {
        CheckRadioButton(hDlg, rad1, rad3, rad1);
    }
    if (copies > 0) SetDlgItemText(hDlg, edt3, IntText(copies).c_str());
    return PressOk(hDlg, s);
}

BOOL PlatformAnswerPageSetup(HWND hDlg, const RECT* margins, short paperSize, short orientation)
{
    // Serves both setup forms. A null margins, a paperSize of 0 or an orientation of 0 leaves that
    // part of the form as it is.
    PrintState* s = StateOf(hDlg, Kind::PageSetup, Kind::PrintSetup);
    if (!s) return FALSE;
    if (paperSize) {
        const auto& papers = Papers();
        // The position in Papers() can be used as the box's index because InitPaper adds the
        // papers in that order and the box does not sort. An unknown code keeps the selection.
        for (size_t i = 0; i < papers.size(); ++i)
            if (papers[i].code == paperSize)
                SendDlgItemMessage(hDlg, cmb2, CB_SETCURSEL, (WPARAM)i, 0);
    }
    if (orientation)
        CheckRadioButton(hDlg, rad1, rad2, orientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
    // Only page setup has margin boxes. The values go through SizeText, so they are given in the
    // dialog's units.
    if (margins && s->kind == Kind::PageSetup) {
        const LONG v[4] = {margins->left, margins->top, margins->right, margins->bottom};
        const int boxes[4] = {edt4, edt5, edt6, edt7};
        for (int i = 0; i < 4; ++i) SetDlgItemText(hDlg, boxes[i], SizeText(*s, v[i]).c_str());
    }
    return PressOk(hDlg, s);
}

// ---- CPrintDialog and CPageSetupDialog -----------------------------------------------------

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd(m_pdActual)
{
    // m_pd is a reference to m_pdActual, so clearing the one clears the other. Null handles here
    // are also what GetDefaults needs.
    std::memset(&m_pdActual, 0, sizeof m_pdActual);
    m_pd.lStructSize = sizeof(PRINTDLG);
    // A setup-only dialog asks for no context of itself; the full print dialog gets one in hDC
    // through PD_RETURNDC.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? (DWORD)PD_PRINTSETUP : (DWORD)PD_RETURNDC);
    m_pd.nFromPage = m_pd.nToPage = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    // An owner set by the caller goes before the parent window given to the constructor.
    if (!m_pd.hwndOwner && m_pParentWnd) m_pd.hwndOwner = m_pParentWnd->GetSafeHwnd();
    // Failures also come back as IDCANCEL; only the common dialog error tells them from a cancel.
    return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    // PD_RETURNDEFAULT is set for this one call, so a later DoModal shows the dialog again. Once
    // the handles are filled a second call fails, because PrintDlg accepts defaults only into
    // empty ones.
    const DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    const BOOL ok = PrintDlg(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // The context is returned and also kept in m_pd.hDC; both name the same one, so it may be
    // deleted only once.
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    // PrintDlg leaves nCopies at 1 in this mode, so the real number has to come from the DEVMODE.
    // GetDevMode locks the block, hence the unlock before returning.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (const LPDEVMODE dm = GetDevMode()) {
            const int copies = dm->dmCopies;
            GlobalUnlock(m_pd.hDevMode);
            return copies;
        }
    }
    return m_pd.nCopies;
}

// Locked (as the class library does); the caller unlocks m_pd.hDevMode.
LPDEVMODE CPrintDialog::GetDevMode() const
{
    // Null for a missing or too small block; in that case nothing is locked and there is nothing
    // to unlock.
    return UsableDevMode(m_pd.hDevMode) ? static_cast<LPDEVMODE>(GlobalLock(m_pd.hDevMode))
                                        : nullptr;
}

CString CPrintDialog::GetDriverName() const
{
    return CString(DevName(m_pd.hDevNames, 0).c_str());
}
CString CPrintDialog::GetDeviceName() const
{
    return CString(DevName(m_pd.hDevNames, 1).c_str());
}
CString CPrintDialog::GetPortName() const
{
    return CString(DevName(m_pd.hDevNames, 2).c_str());
}

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    // Without PSD_MARGINS in dwFlags the zeroed margins are ignored and PageSetupDlg starts from
    // its own default.
    std::memset(&m_psd, 0, sizeof m_psd);
    m_psd.lStructSize = sizeof(PAGESETUPDLG);
    m_psd.Flags = dwFlags;
}

INT_PTR CPageSetupDialog::DoModal()
{
    if (!m_psd.hwndOwner && m_pParentWnd) m_psd.hwndOwner = m_pParentWnd->GetSafeHwnd();
    return PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
}

CSize CPageSetupDialog::GetPaperSize() const
{
    // Valid after DoModal has returned IDOK, in the units chosen by the flags and with landscape
    // already swapped.
    return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y);
}

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    // Either pointer may be null. The minimum is what the caller put into m_psd, since
    // PageSetupDlg only reads it.
    if (lpRectMargins) *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins) *lpRectMinMargins = m_psd.rtMinMargin;
}

LPDEVMODE CPageSetupDialog::GetDevMode() const
{
    // Returned locked, as in CPrintDialog: the caller unlocks m_psd.hDevMode when the pointer is
    // not null.
    return UsableDevMode(m_psd.hDevMode) ? static_cast<LPDEVMODE>(GlobalLock(m_psd.hDevMode))
                                         : nullptr;
}

CString CPageSetupDialog::GetDriverName() const
{
    return CString(DevName(m_psd.hDevNames, 0).c_str());
}
CString CPageSetupDialog::GetDeviceName() const
{
    return CString(DevName(m_psd.hDevNames, 1).c_str());
}
CString CPageSetupDialog::GetPortName() const
{
    return CString(DevName(m_psd.hDevNames, 2).c_str());
}

HDC CPageSetupDialog::CreatePrinterDC()
{
    // Unlike the print dialog's version this one keeps no copy, so the returned handle is the only
    // one and the caller has to delete the context.
    return AfxCreateDC(m_psd.hDevNames, m_psd.hDevMode);
}
