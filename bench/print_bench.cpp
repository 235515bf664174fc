// Printing and preview: a generated report (a heading, formatted paragraphs and a table on each
// page) printed at 300 dpi on A4 to PNG files, the next page of its preview at the start, the
// middle and the end of the document, and the peak memory of a job of 10 and of 100 pages
// (which must not grow with the page count); the same for an RTF report in a rich-edit view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Vantrel3DBIMTest.h"

namespace {

UINT g_pages = 100;

class CReportDoc : public CDocument {
    DECLARE_DYNCREATE(CReportDoc)
};
IMPLEMENT_DYNCREATE(CReportDoc, CDocument)

// Each page: a bold heading, eight paragraphs of body text in two fonts and colours, and a
// table of 12 rows and 5 columns with ruled cells.
class CReportView : public CView {
    DECLARE_DYNCREATE(CReportView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(g_pages);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        const int ppi = pDC->GetDeviceCaps(LOGPIXELSY);
        const CRect r = pInfo->m_rectDraw;
        const int left = r.left + ppi * 3 / 4, right = r.right - ppi * 3 / 4;
        int y = r.top + ppi * 3 / 4;
        CFont heading, body, bodyBold;
        heading.CreateFont(-ppi * 20 / 72, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                           "黑体");
        body.CreateFont(-ppi * 10 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                        "宋体");
        bodyBold.CreateFont(-ppi * 10 / 72, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                            "宋体");
        CFont* old = pDC->SelectObject(&heading);
        CString text;
        text.Format("第 %u 章  桩基承载力计算书", pInfo->m_nCurPage);
        pDC->TextOut(left, y, text);
        y += ppi * 32 / 72;
        const int line = ppi * 15 / 72;
        for (int p = 0; p < 8; ++p) {
            for (int l = 0; l < 3; ++l) {
                pDC->SelectObject(l == 0 ? &bodyBold : &body);
                pDC->SetTextColor(l == 0 ? RGB(0, 0, 128) : RGB(0, 0, 0));
                text.Format("%d.%d 单桩竖向极限承载力标准值 Quk = %.2f kN, 侧阻 qsik = %d kPa, "
                            "端阻 qpk = %d kPa (段 %d)",
                            p + 1, l + 1, 1234.5 + pInfo->m_nCurPage * 3.25 + p, 40 + p * 5,
                            2200 + l * 100, l);
                pDC->TextOut(left, y, text);
                y += line;
            }
            y += line / 2;
        }
        // The table.
        pDC->SelectObject(&body);
        pDC->SetTextColor(RGB(0, 0, 0));
        const int rows = 12, cols = 5, rowH = ppi * 20 / 72;
        const int colW = (right - left) / cols;
        CPen pen(PS_SOLID, std::max(1, ppi / 150), RGB(0, 0, 0));
        CPen* oldPen = pDC->SelectObject(&pen);
        for (int row = 0; row <= rows; ++row) {
            pDC->MoveTo(left, y + row * rowH);
            pDC->LineTo(left + cols * colW, y + row * rowH);
        }
        for (int col = 0; col <= cols; ++col) {
            pDC->MoveTo(left + col * colW, y);
            pDC->LineTo(left + col * colW, y + rows * rowH);
        }
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                if (row == 0)
                    text.Format("土层 %d", col + 1);
                else
                    text.Format("%.3f", row * 1.25 + col * 0.5 + pInfo->m_nCurPage);
                pDC->TextOut(left + col * colW + ppi / 20, y + row * rowH + ppi / 30, text);
            }
        pDC->SelectObject(oldPen);
        pDC->SelectObject(old);
    }
};
IMPLEMENT_DYNCREATE(CReportView, CView)

// A frame with a view of the given class on the document, printing to a folder of its own.
struct Scene {
    std::string folder;
    CFrameWnd* frame = nullptr;
    CView* view = nullptr;
    Scene(CDocument* doc, CRuntimeClass* viewClass)
    {
        PlatformResetWindows();
        PlatformResetPrinter();
        char tmpl[] = "/tmp/v3dprint-XXXXXX";
        folder = mkdtemp(tmpl) ? std::string(tmpl) + "/" : std::string("/tmp/");
        PlatformSetPrinterOutputFolder(folder.c_str());
        AfxGetApp()->SelectPrinter(nullptr, nullptr);
        doc->SetTitle("计算书");
        frame = new CFrameWnd;
        CCreateContext ctx;
        ctx.m_pNewViewClass = viewClass;
        ctx.m_pCurrentDoc = doc;
        frame->Create(nullptr, "打印", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1280, 1000), nullptr,
                      nullptr, 0, &ctx);
        frame->InitialUpdateFrame(doc, TRUE);
        view = frame->GetActiveView();
        PlatformPumpMessages();
    }
    ~Scene()
    {
        PlatformResetWindows();
        AfxGetApp()->SelectPrinter(nullptr, nullptr);
        PlatformResetPrinter();
        std::error_code ec;
        if (folder != "/tmp/") std::filesystem::remove_all(folder, ec);
    }
    void Print() { frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT); }
};

struct ReportScene : Scene {
    explicit ReportScene(UINT pages)
        : Scene((g_pages = pages, new CReportDoc), RUNTIME_CLASS(CReportView))
    {}
};

// The pages of the last job and the time per page.
void CountPages(benchmark::State& state, int expected)
{
    const PlatformPrintJob job = PlatformLastPrintJob();
    if (!job.completed || (expected > 0 ? job.pages != expected : job.pages < 2))
        state.SkipWithError("job incomplete");
    state.counters["pages"] = job.pages;
    state.counters["ms_per_page"] =
        benchmark::Counter((double)job.pages * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The next page of the scene's preview, painted, from page n.
void PreviewNextPage(benchmark::State& state, Scene& scene)
{
    scene.frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    auto* preview = dynamic_cast<CPreviewView*>(scene.frame->GetActiveView());
    if (!preview) {
        state.SkipWithError("no preview");
        return;
    }
    const UINT from = (UINT)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        preview->SetCurrentPage(from, TRUE);
        preview->UpdateWindow();
        state.ResumeTiming();
        scene.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        preview->UpdateWindow();
    }
    if (preview->GetCurrentPage() != from + 1) state.SkipWithError("the page did not change");
}

// The peak resident size since the last reset, in kilobytes.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_Print(benchmark::State& state)
{
    ReportScene scene((UINT)state.range(0));
    for (auto _ : state) scene.Print();
    CountPages(state, (int)state.range(0));
}
BENCHMARK(BM_Print)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// Peak memory while a job of n pages prints (the page being drawn is the largest thing).
void BM_PrintPeakMemory(benchmark::State& state)
{
    ReportScene scene((UINT)state.range(0));
    long peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = PeakKb();
        scene.Print();
        peak = PeakKb();
        state.counters["rss_before_kb"] = (double)before;
    }
    state.counters["max_rss_kb"] = (double)peak;
}
BENCHMARK(BM_PrintPeakMemory)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// The next page of the preview, painted, from page n.
void BM_PreviewNextPage(benchmark::State& state)
{
    ReportScene scene(100);
    PreviewNextPage(state, scene);
}
BENCHMARK(BM_PreviewNextPage)->Arg(1)->Arg(50)->Arg(98)->Unit(benchmark::kMillisecond);

// The same report as an RTF document in a rich-edit view, printed by FormatRange: a heading,
// twelve paragraphs in two fonts and colours and a ruled table of 12 rows and 5 columns per
// chapter; 127 chapters make about 100 pages (the count is the layout's, reported as "pages").
// The document itself takes memory in proportion to its length (a rich edit keeps a format per
// byte), so the job's own memory is the peak above what was resident before it started.
class CBenchRichDoc : public CRichEditDoc {
    DECLARE_DYNCREATE(CBenchRichDoc)
public:
    CRichEditCntrItem* CreateClientItem(REOBJECT* preo) const override
    {
        return new CRichEditCntrItem(preo, const_cast<CBenchRichDoc*>(this));
    }
};
IMPLEMENT_DYNCREATE(CBenchRichDoc, CRichEditDoc)

std::string RtfReport(int chapters)
{
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
        "{\\f1\\fcharset134 \\'ba\\'da\\'cc\\'e5;}}{\\colortbl;\\red0\\green0\\blue128;}";
    char buf[256];
    for (int ch = 1; ch <= chapters; ++ch) {
        std::snprintf(buf, sizeof buf,
                      "\\pard\\qc\\sb240\\sa240\\f1\\fs40\\b \\'b5\\'da %d \\'d5\\'c2\\b0\\par",
                      ch);
        rtf += buf;
        for (int p = 0; p < 12; ++p) {
            std::snprintf(buf, sizeof buf,
                          "\\pard\\qj\\fi420\\sa60\\f0\\fs20{\\b\\cf1 %d.%d} \\'b5\\'a5\\'d7\\'ae"
                          "\\'b3\\'d0\\'d4\\'d8\\'c1\\'a6 Quk = %.2f kN, qsik = %d kPa, qpk = %d "
                          "kPa; ",
                          ch, p + 1, 1234.5 + ch * 3.25 + p, 40 + p * 5, 2200 + p * 100);
            rtf += buf;
            rtf += "the pile is checked for bearing, settlement and the strength of its concrete "
                   "in every layer of the soil, and the results are listed below.\\par";
        }
        for (int row = 0; row < 12; ++row) {
            rtf += "\\trowd\\trgaph60";
            for (int col = 1; col <= 5; ++col)
                rtf += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                       std::to_string(col * 1900);
            rtf += "\\pard\\intbl";
            for (int col = 0; col < 5; ++col) {
                if (row == 0)
                    std::snprintf(buf, sizeof buf, " \\'cd\\'c1\\'b2\\'e3 %d\\cell", col + 1);
                else
                    std::snprintf(buf, sizeof buf, " %.3f\\cell", row * 1.25 + col * 0.5 + ch);
                rtf += buf;
            }
            rtf += "\\row";
        }
    }
    return rtf + "}";
}

struct RtfScene : Scene {
    CRichEditView* rich = nullptr;
    explicit RtfScene(int chapters) : Scene(new CBenchRichDoc, RUNTIME_CLASS(CRichEditView))
    {
        rich = dynamic_cast<CRichEditView*>(view);
        if (!rich) return;
        const std::string rtf = RtfReport(chapters);
        std::pair<const std::string*, size_t> src(&rtf, 0);
        EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&src), 0,
                      [](DWORD_PTR c, LPBYTE b, LONG cb, LONG* got) -> DWORD {
                          auto* s = reinterpret_cast<std::pair<const std::string*, size_t>*>(c);
                          const size_t n = std::min((size_t)cb, s->first->size() - s->second);
                          std::memcpy(b, s->first->data() + s->second, n);
                          s->second += n;
                          *got = (LONG)n;
                          return 0;
                      }};
        rich->GetRichEditCtrl().StreamIn(SF_RTF, es);
        rich->m_rectMargin = CRect(1134, 1134, 1134, 1134);
        CDC prn;
        if (prn.CreateDC("WINSPOOL", PlatformGetPrinter().deviceName.c_str(), nullptr, nullptr))
            rich->OnPrinterChanged(prn);
    }
};

void BM_PrintRtf(benchmark::State& state)
{
    RtfScene scene((int)state.range(0));
    if (!scene.rich) {
        state.SkipWithError("no view");
        return;
    }
    for (auto _ : state) scene.Print();
    CountPages(state, 0);
}
BENCHMARK(BM_PrintRtf)->Arg(127)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PrintRtfPeakMemory(benchmark::State& state)
{
    RtfScene scene((int)state.range(0));
    long peak = 0, before = 0;
    for (auto _ : state) {
        ResetPeak();
        before = PeakKb();
        scene.Print();
        peak = PeakKb();
    }
    state.counters["pages"] = PlatformLastPrintJob().pages;
    state.counters["max_rss_kb"] = (double)peak;
    state.counters["job_kb"] = (double)(peak - before);
}
BENCHMARK(BM_PrintRtfPeakMemory)->Arg(13)->Arg(127)->Iterations(1)->Unit(benchmark::kSecond);

// The next page of the RTF document's preview, painted, from page n (the pages before are laid
// out once, when the preview first goes there).
void BM_PreviewNextPageRtf(benchmark::State& state)
{
    RtfScene scene(127);
    PreviewNextPage(state, scene);
}
BENCHMARK(BM_PreviewNextPageRtf)->Arg(1)->Arg(50)->Arg(98)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
