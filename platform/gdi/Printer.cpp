// The printer: its settings, printer contexts made from them and a DEVMODE, and the pages of a
// job, kept in memory or written to PNG files one at a time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Gbk.h"
#include "platform/core/RuntimeCompat.h"
#include "platform/gdi/GdiInternal.h"

namespace v3d_internal {
namespace {

// Made at first use and never deleted, so it stays valid while other static objects are torn down.
// Printer contexts copy what they need from it when they are made, so a change affects later
// contexts only.
PlatformPrinterSettings& Settings()
{
    static PlatformPrinterSettings* s = new PlatformPrinterSettings;
    return *s;
}

// One record, overwritten whenever a job ends or is aborted.
PlatformPrintJob& LastJob()
{
    static PlatformPrintJob* j = new PlatformPrintJob;
    return *j;
}

// Null for a code that is not in the table; NewPrinterDc then falls back to the printer's own
// paper.
const PaperInfo* PaperOf(short code)
{
    for (const PaperInfo& p : Papers())
        if (p.code == code) return &p;
    return nullptr;
}

int Round(double v)
{
    return (int)std::lround(v);
}

// An inch is 254 tenths of a millimetre: 2100 at 600 dpi is 4960.6, so 4961 pixels. Never less
// than one pixel.
int PixelsOf(int tenthsMm, int dpi)
{
    return std::max(1, Round(tenthsMm * (double)dpi / 254.0));
}

// The way back, rounded: 4961 pixels at 600 dpi give 2100 again.
int TenthsOf(int pixels, int dpi)
{
    return Round(pixels * 254.0 / dpi);
}

// A file name from a document name (the folder stays the bytes it was given, as every path
// does): GBK to UTF-8, characters a file name cannot hold (folder
// separators, control characters, the ones other systems refuse) become '_'.
std::string PageFileStem(const std::string& doc)
{
    std::string utf8 = GbkToUtf8(doc);
    std::string out;
    for (unsigned char c : utf8) {
        // The control character test comes first and also catches 0, which strchr would find at
        // the end of its list. Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay whole:
        // "a/b:c" becomes "a_b_c".
        if (c < 0x20 || std::strchr("/\\:*?\"<>|", c)) c = '_';
        out += (char)c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    if (out.empty() || out == "." || out == "..") out = "document";
    // The limit counts bytes. If byte 120 is inside a sequence, the cut moves back to its lead
    // byte and that character is dropped whole.
    if (out.size() > 120) {
        size_t cut = 120; // not inside a UTF-8 sequence
        while (cut > 0 && ((unsigned char)out[cut] & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

} // namespace

const PlatformPrinterSettings& PrinterSettings()
{
    return Settings();
}

const std::vector<PaperInfo>& Papers()
{
    // Sizes are in tenths of a millimetre, upright. PaperOf hands out pointers into this list, so
    // it must not change once made.
    static const std::vector<PaperInfo>* papers = new std::vector<PaperInfo>{
        {DMPAPER_A4, 2100, 2970, "A4"},       {DMPAPER_A3, 2970, 4200, "A3"},
        {DMPAPER_A5, 1480, 2100, "A5"},       {DMPAPER_B4, 2570, 3640, "B4 (JIS)"},
        {DMPAPER_B5, 1820, 2570, "B5 (JIS)"}, {DMPAPER_LETTER, 2159, 2794, "Letter"},
        {DMPAPER_LEGAL, 2159, 3556, "Legal"},
    };
    return *papers;
}

Dc* NewPrinterDc(const DEVMODE* dm)
{
    const PlatformPrinterSettings& s = Settings();
    int dpiX = s.dpiX, dpiY = s.dpiY;
    // Only a positive quality is a resolution; the negative values are quality grades and leave
    // the printer's own dpi. Without a y resolution the x value counts for both axes.
    if (dm && (dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0) {
        dpiX = dm->dmPrintQuality;
        dpiY = (dm->dmFields & DM_YRESOLUTION) && dm->dmYResolution > 0 ? dm->dmYResolution : dpiX;
    }
    // The sheet: the printer's own paper (exact pixels, scaled to the resolution) unless the
    // DEVMODE names another.
    int w = Round(s.paperWidth * (double)dpiX / s.dpiX);
    int h = Round(s.paperHeight * (double)dpiY / s.dpiY);
    if (dm) {
        int tw = 0, tl = 0;
        // A width and length given together win over the paper code; one of them alone is ignored.
        if ((dm->dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) == (DM_PAPERWIDTH | DM_PAPERLENGTH) &&
            dm->dmPaperWidth > 0 && dm->dmPaperLength > 0) {
            tw = dm->dmPaperWidth;
            tl = dm->dmPaperLength;
        } else if ((dm->dmFields & DM_PAPERSIZE) && PaperOf(dm->dmPaperSize)) {
            tw = PaperOf(dm->dmPaperSize)->width;
            tl = PaperOf(dm->dmPaperSize)->length;
        }
        // PrinterDevMode reports the paper in rounded tenths, which may not lead back to the same
        // pixels: 4960 at 600 dpi is reported as 2100, and that makes 4961. Recognising the
        // printer's own sheet keeps its exact size.
        const bool own =
            tw == TenthsOf(s.paperWidth, s.dpiX) && tl == TenthsOf(s.paperHeight, s.dpiY);
        if (tw > 0 && !own) {
            w = PixelsOf(tw, dpiX);
            h = PixelsOf(tl, dpiY);
        }
    }
    int ox = Round(s.offsetX * (double)dpiX / s.dpiX),
        oy = Round(s.offsetY * (double)dpiY / s.dpiY);
    short orientation = s.orientation;
    // Any other orientation value leaves the printer's setting.
    if (dm && (dm->dmFields & DM_ORIENTATION) &&
        (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE))
        orientation = dm->dmOrientation;
    if (orientation == DMORIENT_LANDSCAPE) {
        // The sheet turns; the resolutions go with the device's axes.
        std::swap(w, h);
        std::swap(ox, oy);
        w = Round(w * (double)dpiY / dpiX);
        h = Round(h * (double)dpiX / dpiY);
        std::swap(dpiX, dpiY);
    }
    FitSurfaceSize(&w, &h);
    // The margin is taken off on both sides, so it is held below half the sheet: a width of 10
    // allows at most 4, which leaves 2 pixels to print on.
    ox = std::clamp(ox, 0, (w - 1) / 2);
    oy = std::clamp(oy, 0, (h - 1) / 2);
    Dc* dc = NewDc(DcKind::Printer);
    dc->dpi = dpiX;
    dc->dpiY = dpiY;
    dc->pageSize = SIZE{w, h};
    // Drawing coordinates start at the printable corner; the painter adds this origin to reach the
    // pixel on the sheet.
    dc->origin = POINT{ox, oy};
    dc->bounds = RECT{0, 0, w - 2 * ox, h - 2 * oy};
    return dc;
}

void PrinterDevMode(DEVMODE* dm)
{
    if (!dm) return;
    const PlatformPrinterSettings& s = Settings();
    std::memset(dm, 0, sizeof *dm);
    std::snprintf(dm->dmDeviceName, sizeof dm->dmDeviceName, "%s", s.deviceName.c_str());
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = (WORD)sizeof(DEVMODE);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                   DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    dm->dmOrientation = s.orientation;
    dm->dmPaperSize = s.paperSize;
    // The fields are shorts, so larger values are held at 32767 rather than wrapping.
    dm->dmPaperWidth = (short)std::min(32767, TenthsOf(s.paperWidth, s.dpiX));
    dm->dmPaperLength = (short)std::min(32767, TenthsOf(s.paperHeight, s.dpiY));
    dm->dmScale = 100;
    dm->dmCopies = 1;
    dm->dmPrintQuality = (short)std::min(32767, s.dpiX);
    dm->dmYResolution = (short)std::min(32767, s.dpiY);
    dm->dmColor = DMCOLOR_COLOR;
}

// The pages stay in the context, so they can still be fetched after the job until StartDoc clears
// them.
void EndPrintJob(Dc& dc, bool completed)
{
    PlatformPrintJob& job = LastJob();
    job.document = dc.docName;
    job.completed = completed;
    job.pages = (int)dc.pages.size();
    job.files = dc.pageFiles;
    job.sheet = dc.pageSize;
    dc.inDoc = dc.inPage = false;
}

} // namespace v3d_internal

using namespace v3d_internal;

// The lower limits matter because NewPrinterDc divides by the resolutions and needs a sheet of at
// least one pixel.
void PlatformSetPrinter(const PlatformPrinterSettings& settings)
{
    PlatformPrinterSettings s = settings;
    s.dpiX = std::max(1, s.dpiX);
    s.dpiY = std::max(1, s.dpiY);
    s.paperWidth = std::max(1, s.paperWidth);
    s.paperHeight = std::max(1, s.paperHeight);
    s.offsetX = std::max(0, s.offsetX);
    s.offsetY = std::max(0, s.offsetY);
    if (s.orientation != DMORIENT_LANDSCAPE) s.orientation = DMORIENT_PORTRAIT;
    Settings() = s;
}

PlatformPrinterSettings PlatformGetPrinter()
{
    return Settings();
}

void PlatformResetPrinter()
{
    Settings() = PlatformPrinterSettings();
}

void PlatformSetPrinterPage(int w, int h, int dpi)
{
    // Works on a copy of the current settings, so offsets, orientation and output folder are kept.
    PlatformPrinterSettings s = Settings();
    s.paperWidth = std::max(1, w);
    s.paperHeight = std::max(1, h);
    s.dpiX = s.dpiY = std::max(1, dpi);
    // The paper counts as A4 only on an exact match: 4961 x 7016 at 600 dpi does, one pixel more
    // or less makes it DMPAPER_USER.
    s.paperSize = s.paperWidth == PixelsOf(2100, s.dpiX) && s.paperHeight == PixelsOf(2970, s.dpiY)
                      ? DMPAPER_A4
                      : DMPAPER_USER;
    Settings() = s;
}

void PlatformSetPrinterOutputFolder(const char* folder)
{
    Settings().outputFolder = folder ? folder : "";
}

PlatformPrintJob PlatformLastPrintJob()
{
    return LastJob();
}

// ---- Jobs and pages ------------------------------------------------------------------------
int StartDoc(HDC hdc, const DOCINFO* di)
{
    DC_OR(hdc, SP_ERROR);
    // One job at a time for each context, and only on a printer context.
    if (dc->kind != DcKind::Printer || dc->inDoc) return SP_ERROR;
    dc->inDoc = true;
    dc->pages.clear();
    dc->pageFiles.clear();
    dc->docName = di && di->lpszDocName ? di->lpszDocName : "";
    // The folder is fixed for the whole job; changing the setting meanwhile affects the next one.
    dc->outputFolder = Settings().outputFolder;
    return 1;
}

int StartPage(HDC hdc)
{
    DC_OR(hdc, SP_ERROR);
    if (dc->kind != DcKind::Printer || !dc->inDoc || dc->inPage) return SP_ERROR;
    // Each page gets a surface of its own, because finished pages may be kept by pointer in the
    // list.
    dc->surface = std::make_shared<Surface>();
    dc->surface->Allocate(dc->pageSize.cx, dc->pageSize.cy, 32, false, 0xFF); // white paper
    // A page's log starts empty, so a long job keeps no more records than its longest page.
    dc->log.clear();
    dc->inPage = true;
    return 1;
}

int EndPage(HDC hdc)
{
    DC_OR(hdc, SP_ERROR);
    if (!dc->inPage) return SP_ERROR;
    // Cleared before the writing, so a page whose file fails is closed all the same and EndDoc
    // does not try it again.
    dc->inPage = false;
    if (dc->outputFolder.empty()) {
        // Both lists grow together, since PlatformPrinterPage uses one index for the two.
        dc->pages.push_back(dc->surface);
        dc->pageFiles.emplace_back();
        return 1;
    }
    char number[32];
    // Numbered by the pages finished so far, from 0001. A page that failed was not counted, so the
    // next one takes its number.
    std::snprintf(number, sizeof number, "-%04d.png", (int)dc->pages.size() + 1);
    std::string path = v3d_normalize_path(dc->outputFolder.c_str());
    if (path.back() != '/') path += '/';
    path += PageFileStem(dc->docName) + number;
    // Fast compression: a page is mostly paper, and a job's time goes into writing it.
    const bool written = WriteSurfacePng(*dc->surface, path.c_str(), 1);
    // Dropped whether or not the writing worked, so a job written to files holds no finished
    // page's pixels.
    dc->surface.reset();
    if (!written) return SP_ERROR;
    // The null pointer says that this page has to be read back from its file.
    dc->pages.push_back(nullptr);
    dc->pageFiles.push_back(path);
    return 1;
}

int EndDoc(HDC hdc)
{
    DC_OR(hdc, SP_ERROR);
    if (!dc->inDoc) return SP_ERROR;
    int result = 1;
    // A page still open is ended first, so that the job record below counts it too.
    if (dc->inPage && EndPage(hdc) < 0) result = SP_ERROR;
    EndPrintJob(*dc, result > 0);
    return result;
}

int AbortDoc(HDC hdc)
{
    DC_OR(hdc, SP_ERROR);
    // Pages already finished, and their files, are kept; only the page being drawn is lost.
    // Without a job this still succeeds.
    if (dc->inDoc) EndPrintJob(*dc, false);
    dc->surface.reset();
    return 1;
}

int PlatformPrinterPageCount(HDC hdc)
{
    DC_OR(hdc, 0);
    return (int)dc->pages.size();
}

bool PlatformPrinterPage(HDC hdc, int index, GdiImage* img)
{
    DC_OR(hdc, false);
    if (!img || index < 0 || index >= (int)dc->pages.size()) return false;
    // Pages in memory are copied from their surface, the others are read back from the PNG.
    if (const Surface* s = dc->pages[(size_t)index].get()) {
        SurfaceImage(*s, 0, 0, s->width, s->height, img);
        return true;
    }
    return PlatformGdiReadPng(dc->pageFiles[(size_t)index].c_str(), img);
}
