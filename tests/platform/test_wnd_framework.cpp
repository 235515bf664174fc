// The document/view framework: a single-document template opening documents in a frame with
// docked bars, command routing through view, document, frame and application, views updated,
// documents stored and loaded through their archive, the save prompt, closing, and the
// failures the template reports.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/DialogTemplate.h"

namespace {

// SetUp registers a menu and a string under kIdr and nothing under kIdrNoMenu, so a template built
// on the second id cannot get a menu from its own id.
constexpr UINT kIdr = 0x7101;       // template: menu, title and document strings
constexpr UINT kIdrNoMenu = 0x7102; // a template whose frame has no menu resource
// The handlers overlap on purpose: the view and the document both map kCmdView, the document and
// the application both map kCmdDoc, only the application maps kCmdApp, and no class maps
// kCmdNobody. The name recorded therefore shows which object along the route came first.
constexpr UINT kCmdView = 0x7201, kCmdDoc = 0x7202, kCmdApp = 0x7203, kCmdNobody = 0x7204;
constexpr UINT kIddBar = 0x7301;

std::vector<std::string> g_handled; // which object took each command, in order
// Constructors raise these and destructors lower them, so a count shows whether the framework
// really deleted an object and not just its window. TearDown expects all three back at zero, which
// makes a leak in one test fail that same test.
int g_docsAlive = 0, g_viewsAlive = 0, g_framesAlive = 0;
// While set, Serialize throws between its two fields, so a store or load stops with the number
// done and the text not. Tests set it back to false right after the call under test, and SetUp
// clears it as well.
bool g_failSerialize = false;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() { ++g_docsAlive; }
    ~CTestDoc() override { --g_docsAlive; }
    int m_value = 0;
    CString m_text;
    int m_deleted = 0;
    // Brings the document back to its empty state when the framework reuses it. The open-failure
    // test depends on this: a number already read from a broken file must be gone again
    // afterwards.
    void DeleteContents() override
    {
        m_value = 0;
        m_text.Empty();
        ++m_deleted;
    }
    // Both branches must handle the number first and the text second, because the archive is read
    // back in the order it was written. The throw sits between the two fields, so a failure leaves
    // a partly written file or a partly filled document for the framework to clean up.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
            if (g_failSerialize) AfxThrowArchiveException(CArchiveException::genericException);
            ar << m_text;
        } else {
            ar >> m_value;
            if (g_failSerialize) AfxThrowArchiveException(CArchiveException::badIndex);
            ar >> m_text;
        }
    }

protected:
    afx_msg void OnDocCmd() { g_handled.push_back("doc"); }
    // Records a name that no test expects: it would show up only if kCmdView got past the view,
    // which handles the same command.
    afx_msg void OnViewCmdInDoc() { g_handled.push_back("doc-view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(kCmdView, &CTestDoc::OnViewCmdInDoc)
ON_COMMAND(kCmdDoc, &CTestDoc::OnDocCmd)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestView() { ++g_viewsAlive; }
    ~CTestView() override { --g_viewsAlive; }
    struct Update {
        CView* sender;
        LPARAM hint;
        CObject* pHint;
    };
    // One entry for each OnUpdate call, in order, so tests can check who sent an update and with
    // which hints, and also that a view got none.
    std::vector<Update> updates;
    int initialUpdates = 0;
    void OnDraw(CDC*) override {}
    // Counts the call and then hands it on, since the base version is what sends the view its
    // first OnUpdate. The updates list of a view opened by the template is therefore not empty
    // when a test starts.
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        updates.push_back(Update{pSender, lHint, pHint});
    }

protected:
    afx_msg void OnViewCmd() { g_handled.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(kCmdView, &CTestView::OnViewCmd)
END_MESSAGE_MAP()

// A frame with a toolbar at the top and a status bar at the bottom.
class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CTestFrame() { ++g_framesAlive; }
    ~CTestFrame() override { --g_framesAlive; }
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    std::vector<short> wheel;

protected:
    // The base class goes first, because it creates the view from the creation context. A return
    // of -1 from any step makes the window creation fail. The toolbar and status bar made here
    // precede any bar a test adds, which gives them the full width in the layout.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        // The 0 is a separator and takes up an index of its own, so the count passed is 5 and
        // kCmdApp sits at index 3, not 2. Tests look positions up with CommandToIndex for that
        // reason.
        static const UINT buttons[] = {kCmdView, 0, kCmdDoc, kCmdApp, kCmdNobody};
        static const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR};
        if (!m_toolBar.Create(this) || !m_toolBar.SetButtons(buttons, 5)) return -1;
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(panes, 2)) return -1;
        return 0;
    }
    afx_msg BOOL OnMouseWheel(UINT, short zDelta, CPoint)
    {
        // The signed delta is kept so that the direction can be checked, and TRUE reports the
        // message as handled.
        wheel.push_back(zDelta);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("FrameworkTest") {}

protected:
    afx_msg void OnAppCmd() { g_handled.push_back("app"); }
    // Would record "app-doc" only if kCmdDoc got past the document, so its absence from the
    // results shows that the document is asked before the application.
    afx_msg void OnDocCmdInApp() { g_handled.push_back("app-doc"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(kCmdDoc, &CTestApp::OnDocCmdInApp)
ON_COMMAND(kCmdApp, &CTestApp::OnAppCmd)
END_MESSAGE_MAP()

// A one-item menu template.
std::vector<WORD> OneItemMenu()
{
    // A standard menu template in 16-bit words: version 0 and header offset 0, then a single item
    // with MF_END marking it as the last, the id 1, and the text "x" with its terminator.
    return {0, 0, MF_END, 1, 'x', 0};
}

// Gives each test a fresh application holding one single-document template, and checks afterwards
// that no frame, view or document survived. The template belongs to the application once added, so
// tests must not delete pTemplate themselves.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        g_handled.clear();
        g_failSerialize = false;
        HMODULE host = AfxGetInstanceHandle();
        std::vector<WORD> menu = OneItemMenu();
        // The size is in bytes while the vector counts words, hence the doubling: 6 words make 12
        // bytes.
        PlatformRegisterResource(host, RT_MENU, MAKEINTRESOURCE(kIdr), 0, menu.data(),
                                 (DWORD)(menu.size() * 2));
        // The parts are separated by line breaks and found by position: window title, document
        // name, an empty name for File New, filter text, extension. The empty third part must
        // stay, or the filter and the extension would move up one place. Tests see the parts in
        // the title "报告 - 测试" and in the added ".tst".
        PlatformRegisterString(host, kIdr, "测试\n报告\n\n测试文件 (*.tst)\n.tst\n");
        // The constructor makes this object the current application, which the next line checks
        // before the template is added to it.
        app = new CTestApp;
        ASSERT_EQ(AfxGetApp(), app);
        pTemplate = new CSingleDocTemplate(kIdr, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                           RUNTIME_CLASS(CTestView));
        app->AddDocTemplate(pTemplate);
    }
    void TearDown() override
    {
        // The hooks go first because many of them capture locals of the test body by reference,
        // and those are gone by now. A prompt raised while the windows are torn down must not
        // reach them.
        PlatformSetMessageBoxHook(nullptr);
        PlatformSetModalHook(nullptr);
        PlatformResetWindows(); // frames, views and documents go with their windows
        EXPECT_EQ(g_framesAlive, 0);
        EXPECT_EQ(g_viewsAlive, 0);
        EXPECT_EQ(g_docsAlive, 0);
        delete app; // and the templates with the application
        AfxSetMainWnd(nullptr);
        PlatformUnregisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(kIdr), 0);
    }
    // A null path asks for a new, untitled document. The cast holds because pTemplate was built
    // with CTestDoc, and a failed open comes back as null, which callers check before using the
    // result.
    CTestDoc* OpenNew() { return static_cast<CTestDoc*>(pTemplate->OpenDocumentFile(nullptr)); }
    // Goes from the document to its first view and from there to the frame, and gives null when
    // there is no view. The cast is right only for templates that use CTestFrame; the owned-frame
    // test below has a plain CFrameWnd and calls GetParentFrame on the view instead.
    static CTestFrame* FrameOf(CDocument* pDoc)
    {
        POSITION pos = pDoc->GetFirstViewPosition();
        return pos ? static_cast<CTestFrame*>(pDoc->GetNextView(pos)->GetParentFrame()) : nullptr;
    }
    static CTestView* ViewOf(CDocument* pDoc)
    {
        POSITION pos = pDoc->GetFirstViewPosition();
        return pos ? static_cast<CTestView*>(pDoc->GetNextView(pos)) : nullptr;
    }
    // Converts through screen coordinates, so that bars and views can be compared in the client
    // coordinates of the same frame.
    static CRect RectIn(CWnd* w, CWnd* parent)
    {
        CRect r;
        w->GetWindowRect(&r);
        parent->ScreenToClient(&r);
        return r;
    }
    CTestApp* app = nullptr;
    CSingleDocTemplate* pTemplate = nullptr;
};

// Follows one OpenDocumentFile call through everything it should leave behind: the links between
// document, view, frame, template and application, then the title, then the geometry.
TEST_F(FrameworkTest, TemplateOpensADocumentInAFrameWithItsBarsAndView)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(pDoc->IsKindOf(RUNTIME_CLASS(CTestDoc)));
    EXPECT_EQ(pDoc->GetDocTemplate(), pTemplate);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetTitle()), "报告"); // the document name of the strings
    CTestFrame* pFrame = FrameOf(pDoc);
    CTestView* pView = ViewOf(pDoc);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pFrame->GetActiveView(), pView);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    EXPECT_EQ(pView->GetDocument(), pDoc);
    EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(pView->initialUpdates, 1);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_EQ(app->m_pMainWnd, pFrame);
    EXPECT_EQ(AfxGetMainWnd(), pFrame);
    EXPECT_NE(pFrame->GetMenu(), nullptr);
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(std::string(title), "报告 - 测试");

    // the toolbar along the top, the status bar along the bottom, the view in between
    CRect client;
    pFrame->GetClientRect(&client);
    // The bars take 22 + 20 = 42 pixels, so a client area higher than 100 leaves the view a real
    // height and keeps the rectangles below meaningful.
    ASSERT_GT(client.Height(), 100);
    CRect tb = RectIn(&pFrame->m_toolBar, pFrame), sb = RectIn(&pFrame->m_statusBar, pFrame),
          view = RectIn(pView, pFrame);
    EXPECT_EQ(tb, CRect(0, 0, client.right, 22));
    EXPECT_EQ(sb, CRect(0, client.bottom - 20, client.right, client.bottom));
    EXPECT_EQ(view, CRect(0, 22, client.right, client.bottom - 20));

    // a resized frame lays out again; a hidden bar gives its room to the view
    pFrame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    // The resize lays the bars out by itself, so only the client size has to be read again. Hiding
    // the toolbar is followed by an explicit RecalcLayout, after which the view starts at 0
    // instead of 22 and still stops 20 above the bottom for the status bar.
    pFrame->GetClientRect(&client);
    EXPECT_EQ(RectIn(&pFrame->m_statusBar, pFrame).top, client.bottom - 20);
    pFrame->m_toolBar.ShowWindow(SW_HIDE);
    pFrame->RecalcLayout();
    EXPECT_EQ(RectIn(pView, pFrame), CRect(0, 0, client.right, client.bottom - 20));
}

TEST_F(FrameworkTest, BarsDockAtEverySideInCreationOrder)
{
    // a dialog bar from a template on the left, a second toolbar on the right
    TemplateWriter t;
    t.Header(WS_CHILD, 0, 0, 0, 30, 50, "");
    PlatformRegisterResource(AfxGetInstanceHandle(), RT_DIALOG, MAKEINTRESOURCE(kIddBar), 0,
                             t.Get(), t.Bytes());
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    auto* left = new CDialogBar;
    ASSERT_TRUE(left->Create(pFrame, kIddBar, WS_VISIBLE | CBRS_LEFT, AFX_IDW_DIALOGBAR));
    auto* right = new CToolBar;
    ASSERT_TRUE(right->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, AFX_IDW_TOOLBAR + 1));
    pFrame->RecalcLayout();
    CRect client;
    pFrame->GetClientRect(&client);
    // Dialog templates are measured in units that depend on the font, so the width in pixels is
    // read from the bar and not written as a constant.
    const int w = left->m_sizeDefault.cx;
    ASSERT_GT(w, 0);
    // top and bottom bars came first and span the width; the side bars fill the height between
    EXPECT_EQ(RectIn(left, pFrame), CRect(0, 22, w, client.bottom - 20));
    // An upright toolbar is 23 wide, whereas the one along the top is 22 high. The view gets what
    // is left on all four sides.
    EXPECT_EQ(RectIn(right, pFrame),
              CRect(client.right - 23, 22, client.right, client.bottom - 20));
    EXPECT_EQ(RectIn(ViewOf(pDoc), pFrame), CRect(w, 22, client.right - 23, client.bottom - 20));
    // The test made these two bars with new and has to destroy and delete them itself. The
    // template resource goes too, so that it does not stay registered for later tests.
    left->DestroyWindow();
    right->DestroyWindow();
    delete left;
    delete right;
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_DIALOG, MAKEINTRESOURCE(kIddBar), 0);
}

// SendMessage returns only after the command has been handled, so the record is complete when it
// is compared. Three names for four commands show that each handled command ran once and that
// kCmdNobody ran nothing.
TEST_F(FrameworkTest, CommandsGoToViewThenDocumentThenFrameThenApplication)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    // each command is taken by the first object along the route that handles it
    pFrame->SendMessage(WM_COMMAND, kCmdView);
    pFrame->SendMessage(WM_COMMAND, kCmdDoc);
    pFrame->SendMessage(WM_COMMAND, kCmdApp);
    pFrame->SendMessage(WM_COMMAND, kCmdNobody);
    EXPECT_EQ(g_handled, (std::vector<std::string>{"view", "doc", "app"}));

    // a toolbar click reaches the same route
    g_handled.clear();
    CRect item;
    // The rectangle is in the toolbar's client coordinates, the same ones the click on the toolbar
    // window uses.
    pFrame->m_toolBar.GetItemRect(pFrame->m_toolBar.CommandToIndex(kCmdApp), &item);
    PlatformClick(pFrame->m_toolBar.m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
    EXPECT_EQ(g_handled, std::vector<std::string>{"app"});

    // the idle update enables what someone along the route handles and disables the rest
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    for (UINT id : {kCmdView, kCmdDoc, kCmdApp})
        EXPECT_FALSE(pFrame->m_toolBar.GetButtonStyle(pFrame->m_toolBar.CommandToIndex(id)) &
                     TBBS_DISABLED)
            << id;
    EXPECT_TRUE(pFrame->m_toolBar.GetButtonStyle(pFrame->m_toolBar.CommandToIndex(kCmdNobody)) &
                TBBS_DISABLED);
}

TEST_F(FrameworkTest, UpdateAllViewsSkipsTheSender)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    CTestView* first = ViewOf(pDoc);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
    context.m_pCurrentDoc = pDoc;
    // The second view needs a child id of its own, since the first already has AFX_IDW_PANE_FIRST.
    // The context ties it to the same document. CreateView sends no initial update, so its updates
    // list starts empty, while that of the first view has to be cleared below.
    auto* second = static_cast<CTestView*>(pFrame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDocument(), pDoc);
    first->updates.clear();
    CObject* hint = pDoc;
    pDoc->UpdateAllViews(first, 7, hint);
    EXPECT_TRUE(first->updates.empty());
    ASSERT_EQ(second->updates.size(), 1u);
    EXPECT_EQ(second->updates[0].sender, first);
    EXPECT_EQ(second->updates[0].hint, 7);
    EXPECT_EQ(second->updates[0].pHint, hint);
    // With no sender nobody is skipped: the first view goes from 0 entries to 1 and the second
    // from 1 to 2.
    pDoc->UpdateAllViews(nullptr);
    EXPECT_EQ(first->updates.size(), 1u);
    EXPECT_EQ(second->updates.size(), 2u);

    // one view going leaves the document to the other
    second->DestroyWindow();
    EXPECT_EQ(g_viewsAlive, 1);
    EXPECT_EQ(g_docsAlive, 1);
    POSITION pos = pDoc->GetFirstViewPosition();
    EXPECT_EQ(pDoc->GetNextView(pos), first);
    // The position is null after one step, so the destroyed view has left the document's list.
    EXPECT_EQ(pos, nullptr);
}

TEST_F(FrameworkTest, ClosingTheFrameDestroysViewAndDocument)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    // The handle is saved because closing deletes the frame object, and pFrame must not be used
    // after WM_CLOSE.
    HWND hFrame = pFrame->m_hWnd;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(g_framesAlive, 0);
    EXPECT_EQ(g_viewsAlive, 0);
    EXPECT_EQ(g_docsAlive, 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    POSITION pos = pTemplate->GetFirstDocPosition();
    EXPECT_EQ(pos, nullptr);

    // destroying the window directly takes the document with its last view too
    pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    FrameOf(pDoc)->DestroyWindow();
    EXPECT_EQ(g_docsAlive, 0);
    EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr);
}

TEST_F(FrameworkTest, StatusBarShowsTheIdleMessageAndTexts)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    // Pumping runs the idle work that puts the ready message into the first pane.
    PlatformPumpMessages();
    EXPECT_EQ(std::string(pFrame->m_statusBar.GetPaneText(0)), "就绪");
    pFrame->SetMessageText("第 1 页");
    EXPECT_EQ(std::string(pFrame->m_statusBar.GetPaneText(0)), "第 1 页");
    EXPECT_EQ(std::string(pFrame->m_statusBar.GetPaneText(1)), "");
    // a string resource gives its part before the line break; the answer is the previous id
    PlatformRegisterString(AfxGetInstanceHandle(), kCmdApp, "应用命令\n提示");
    // The text set above came without a string id, so the previous id is 0. The next call then
    // answers with kCmdApp, the id set here.
    EXPECT_EQ(pFrame->SendMessage(WM_SETMESSAGESTRING, kCmdApp), 0);
    EXPECT_EQ(std::string(pFrame->m_statusBar.GetPaneText(0)), "应用命令");
    EXPECT_EQ((UINT)pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE), kCmdApp);
    EXPECT_EQ(std::string(pFrame->m_statusBar.GetPaneText(0)), "就绪");
}

TEST_F(FrameworkTest, WindowsKeepTheIconsTheyAreGiven)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    HICON small = ::LoadIcon(nullptr, IDI_APPLICATION), big = ::LoadIcon(nullptr, IDI_EXCLAMATION);
    EXPECT_EQ(pFrame->SendMessage(WM_GETICON, ICON_SMALL), 0);
    // WM_SETICON answers with the icon it replaces, so the first setting of each size gives 0 and
    // the last line, which removes the small icon, gives that icon back.
    EXPECT_EQ(pFrame->SendMessage(WM_SETICON, ICON_BIG, (LPARAM)big), 0);
    EXPECT_EQ((HICON)pFrame->SendMessage(WM_GETICON, ICON_SMALL2), big); // the big one stands in
    EXPECT_EQ(pFrame->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)small), 0);
    EXPECT_EQ((HICON)pFrame->SendMessage(WM_GETICON, ICON_SMALL), small);
    EXPECT_EQ((HICON)pFrame->SendMessage(WM_GETICON, ICON_BIG), big);
    EXPECT_EQ((HICON)pFrame->SendMessage(WM_SETICON, ICON_SMALL, 0), small);
}

// The view has no wheel handler, so the message must be passed up to its parent frame. Two turns
// in opposite directions check that the sign and the order survive the trip.
TEST_F(FrameworkTest, TheWheelOverTheViewReachesTheFrame)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    CTestView* pView = ViewOf(pDoc);
    PlatformWheel(pView->m_hWnd, 10, 10, -WHEEL_DELTA);
    PlatformWheel(pView->m_hWnd, 10, 10, WHEEL_DELTA);
    EXPECT_EQ(pFrame->wheel, (std::vector<short>{-WHEEL_DELTA, WHEEL_DELTA}));
}

TEST_F(FrameworkTest, OneTimeSetUpOfADocumentManager)
{
    auto* manager = new CDocManager;
    // A null template adds nothing to the list; the call only ends the static set-up phase, which
    // the flag below shows. This manager is separate from the one in the application.
    manager->AddDocTemplate(nullptr);
    EXPECT_EQ(manager->GetFirstDocTemplatePosition(), nullptr);
    EXPECT_FALSE(CDocManager::bStaticInit);
    delete manager;
}

TEST_F(FrameworkTest, DocumentsStoreAndLoadThroughTheirArchive)
{
    TempDir dir;
    const std::string path = dir.File("报告.tst");
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_value = 42;
    pDoc->m_text = "一二三";
    pDoc->SetModifiedFlag();
    ASSERT_TRUE(pDoc->DoSave(path.c_str()));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetPathName()), path);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "报告.tst");
    EXPECT_EQ(dir.Read("报告.tst.~tmp"), "<missing>");
    // Kept to compare with the file after the failed save further down.
    const std::string stored = dir.Read("报告.tst");

    // opening it again reuses the one document: emptied, loaded, not modified
    pDoc->m_value = 1;
    pDoc->m_text = "x";
    // Asking the template itself always loads the file, whereas the application gives back a
    // document already open under that path. The fields were changed without setting the modified
    // flag, so no save question comes first.
    EXPECT_EQ(pTemplate->OpenDocumentFile(path.c_str()), pDoc);
    EXPECT_EQ(pDoc->m_value, 42);
    EXPECT_EQ(std::string(pDoc->m_text), "一二三");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_TRUE(PlatformMessageBoxLog().empty());

    // a save that fails half-way reports it and leaves the file as it was
    pDoc->m_value = 7;
    pDoc->SetModifiedFlag();
    // The store now throws after the number 7 has been written. Had it gone straight into the
    // target, the comparison with the stored bytes would fail, and a leftover temporary file would
    // show as well.
    g_failSerialize = true;
    EXPECT_FALSE(pDoc->OnSaveDocument(path.c_str()));
    g_failSerialize = false;
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxLog()[0].text, "保存文档失败。");
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(dir.Read("报告.tst"), stored);
    EXPECT_EQ(dir.Read("报告.tst.~tmp"), "<missing>");

    // a name that cannot be made
    PlatformClearMessageBoxLog();
    EXPECT_FALSE(pDoc->OnSaveDocument(dir.File("no/such/folder.tst").c_str()));
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxLog()[0].text, "无效的文件名。");
}

// Yes saves and lets the caller go on, No goes on without saving and leaves the document modified,
// and Cancel returns FALSE so that the caller must stop.
TEST_F(FrameworkTest, SaveModifiedAsksYesNoOrCancel)
{
    TempDir dir;
    const std::string path = dir.File("a.tst");
    struct Case {
        int answer;
        BOOL result;
        bool saved;
    };
    const Case cases[] = {{IDYES, TRUE, true}, {IDNO, TRUE, false}, {IDCANCEL, FALSE, false}};
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    // With a path set, Yes can save at once; an untitled document would open the file dialog, and
    // no modal hook is there to answer it.
    pDoc->SetPathName(path.c_str());
    for (const Case& c : cases) {
        dir.Write("a.tst", "old"); // an existing, writable file is saved over without a dialog
        PlatformClearMessageBoxLog();
        PlatformSetMessageBoxHook([&](const MessageBoxRecord&) { return c.answer; });
        pDoc->m_value = 5;
        pDoc->SetModifiedFlag();
        EXPECT_EQ(pDoc->SaveModified(), c.result) << c.answer;
        ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxLog()[0].text, "是否将更改保存到 a.tst?");
        EXPECT_EQ(PlatformMessageBoxLog()[0].type & MB_TYPEMASK, (UINT)MB_YESNOCANCEL);
        EXPECT_EQ(dir.Read("a.tst") != "old", c.saved) << c.answer;
        EXPECT_EQ(pDoc->IsModified(), !c.saved) << c.answer;
    }
    // an unmodified document asks nothing
    pDoc->SetModifiedFlag(FALSE);
    PlatformClearMessageBoxLog();
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_TRUE(PlatformMessageBoxLog().empty());
}

TEST_F(FrameworkTest, SavingAnUntitledDocumentAsksForAName)
{
    TempDir dir;
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag();
    PlatformSetMessageBoxHook([](const MessageBoxRecord&) { return IDYES; });
    const std::string typed = dir.File("new");
    PlatformSetModalHook([&](HWND hDlg) { PlatformAnswerFileDialog(hDlg, typed.c_str()); });
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_EQ(PlatformMessageBoxLog()[0].text, "是否将更改保存到 报告?");
    // the template's extension is added to the typed name
    EXPECT_EQ(std::string(pDoc->GetPathName()), typed + ".tst");
    EXPECT_NE(dir.Read("new.tst"), "<missing>");
    EXPECT_FALSE(pDoc->IsModified());

    // a copy saved while the application has no document manager still gets its dialog
    CDocManager* manager = app->m_pDocManager;
    // The manager is taken away only for this one save. It must be back before TearDown deletes
    // the application, so that the manager and its templates are deleted along with it.
    app->m_pDocManager = nullptr;
    const std::string copy = dir.File("copy.tst");
    PlatformSetModalHook([&](HWND hDlg) { PlatformAnswerFileDialog(hDlg, copy.c_str()); });
    // The null path brings up the dialog, and FALSE saves a copy without making the new file the
    // document's own.
    EXPECT_TRUE(pDoc->DoSave(nullptr, FALSE));
    app->m_pDocManager = manager;
    EXPECT_NE(dir.Read("copy.tst"), "<missing>");
    EXPECT_EQ(std::string(pDoc->GetPathName()), typed + ".tst"); // a copy keeps the path
}

TEST_F(FrameworkTest, ClosingAModifiedDocumentAsksFirst)
{
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    CTestFrame* pFrame = FrameOf(pDoc);
    pDoc->SetModifiedFlag();
    PlatformSetMessageBoxHook([](const MessageBoxRecord&) { return IDCANCEL; });
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_framesAlive, 1); // cancelled: everything stays
    EXPECT_EQ(g_docsAlive, 1);
    PlatformSetMessageBoxHook([](const MessageBoxRecord&) { return IDNO; });
    // The cancelled close left the document modified, so this second one asks again, which makes
    // two boxes in the log.
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_framesAlive, 0);
    EXPECT_EQ(g_viewsAlive, 0);
    EXPECT_EQ(g_docsAlive, 0);
    EXPECT_EQ(PlatformMessageBoxLog().size(), 2u);
}

TEST_F(FrameworkTest, OpenFailuresPromptAndRestoreTheDocument)
{
    TempDir dir;
    const std::string missing = dir.File("missing.tst");

    // without a document: the new document and frame go again
    EXPECT_EQ(pTemplate->OpenDocumentFile(missing.c_str()), nullptr);
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxLog()[0].text, "打开文档失败。");
    EXPECT_EQ(g_docsAlive, 0);
    EXPECT_EQ(g_framesAlive, 0);
    EXPECT_TRUE(PlatformAllWindows().empty());

    // a reused document the failure did not touch keeps its contents and modified flag
    CTestDoc* pDoc = OpenNew();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_value = 3;
    pDoc->SetModifiedFlag();
    // Two kinds of box appear here: the question about saving the changes gets No, so that the
    // open goes ahead, and the error message that follows gets OK.
    PlatformSetMessageBoxHook([](const MessageBoxRecord& r) {
        return (r.type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
    });
    EXPECT_EQ(pTemplate->OpenDocumentFile(missing.c_str()), nullptr);
    // The missing file is noticed before the document is emptied, so the value 3 and the modified
    // flag are both still there.
    EXPECT_EQ(pDoc->m_value, 3);
    EXPECT_TRUE(pDoc->IsModified());

    // a load that fails half-way leaves a new, empty document
    pDoc->SetModifiedFlag(FALSE);
    // The explicit length keeps the zero bytes, at which a plain C string would end. The file
    // holds one whole number and no text, and the load throws right after reading that number.
    const std::string bad = dir.Write("bad.tst", std::string("\x05\0\0\0", 4));
    g_failSerialize = true;
    EXPECT_EQ(pTemplate->OpenDocumentFile(bad.c_str()), nullptr);
    g_failSerialize = false;
    EXPECT_EQ(PlatformMessageBoxLog().back().text, "打开文档失败。");
    EXPECT_EQ(g_docsAlive, 1);
    // The number had already been read, so a 0 here means the document was emptied again after the
    // failure.
    EXPECT_EQ(pDoc->m_value, 0);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_EQ(std::string(pDoc->GetTitle()), "报告");
    EXPECT_EQ(ViewOf(pDoc)->GetDocument(), pDoc);
}

TEST_F(FrameworkTest, CreationFailuresPrompt)
{
    // a document class that cannot be made, a frame without its menu resource
    CSingleDocTemplate noDoc(kIdr, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CTestFrame),
                             RUNTIME_CLASS(CTestView));
    CSingleDocTemplate noFrame(kIdrNoMenu, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                               RUNTIME_CLASS(CTestView));
    for (CSingleDocTemplate* t : {&noDoc, &noFrame}) {
        PlatformClearMessageBoxLog();
        EXPECT_EQ(t->OpenDocumentFile(nullptr), nullptr);
        ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxLog()[0].text, "创建空文档失败。");
        EXPECT_EQ(g_docsAlive, 0);
        EXPECT_EQ(g_framesAlive, 0);
        EXPECT_EQ(t->GetFirstDocPosition(), nullptr);
    }
    // with no template at all, File New says so too
    CDocManager empty;
    PlatformClearMessageBoxLog();
    empty.OnFileNew();
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxLog()[0].text, "创建空文档失败。");
}

TEST_F(FrameworkTest, ADocumentOutlivesADeletedTemplate)
{
    auto* t = new CSingleDocTemplate(kIdr, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                     RUNTIME_CLASS(CTestView));
    CDocument* pDoc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    // This template was never added to the application, so the test deletes it. Its open document
    // must lose its pointer to it, or closing the frame afterwards would reach into freed memory.
    delete t;
    EXPECT_EQ(pDoc->GetDocTemplate(), nullptr);
    FrameOf(pDoc)->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_docsAlive, 0);
}

TEST_F(FrameworkTest, FileNewAndFileOpenGoThroughTheApplication)
{
    TempDir dir;
    const std::string path = dir.File("b.tst");
    app->OnFileNew();
    POSITION pos = pTemplate->GetFirstDocPosition();
    auto* pDoc = static_cast<CTestDoc*>(pTemplate->GetNextDoc(pos));
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_value = 9;
    // This writes the file without giving the document its path. The open below therefore finds no
    // document under that path and really loads, bringing the 9 back over the 0.
    ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));
    pDoc->m_value = 0;
    std::string title;
    PlatformSetModalHook([&](HWND hDlg) {
        char buf[64] = {0};
        ::GetWindowText(hDlg, buf, sizeof buf);
        title = buf;
        PlatformAnswerFileDialog(hDlg, path.c_str());
    });
    app->OnFileOpen();
    EXPECT_EQ(title, "打开");
    EXPECT_EQ(pDoc->m_value, 9);
    EXPECT_EQ(std::string(pDoc->GetPathName()), path);
    // a document already open under that path is given back as it is
    pDoc->m_value = 4;
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), pDoc);
    EXPECT_EQ(pDoc->m_value, 4);
}

// A template that makes its own owned pop-up frame, as a service that opens a frame for a
// host window does.
class COwnedFrameTemplate : public CSingleDocTemplate {
public:
    // The default frame creation would fail for want of a menu under kIdrNoMenu. The override
    // below passes m_menu instead, where null means a frame without a menu.
    COwnedFrameTemplate()
        : CSingleDocTemplate(kIdrNoMenu, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                             RUNTIME_CLASS(CTestView))
    {}
    // Must be set before a document is opened, because CreateNewFrame uses it without a check.
    CWnd* m_pOwner = nullptr;
    LPCTSTR m_menu = nullptr;
    // Create builds the view while the frame window is being made and takes the view class and the
    // document from the context, so all of that has to be filled in beforehand. The icon is copied
    // afterwards, once there is a window to receive it.
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override
    {
        CCreateContext context;
        context.m_pNewViewClass = m_pViewClass;
        context.m_pCurrentDoc = pDoc;
        context.m_pNewDocTemplate = this;
        context.m_pCurrentFrame = pOther;
        auto* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
        // On failure the frame object is not deleted here, because the failed creation has already
        // disposed of it; a delete would free it twice.
        if (!pFrame->Create(nullptr, "打印", 0x81C70000, CRect(0, 0, 640, 480), m_pOwner, m_menu, 0,
                            &context))
            return nullptr;
        HICON icon = (HICON)m_pOwner->SendMessage(WM_GETICON, ICON_SMALL);
        pFrame->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
        return pFrame;
    }
};

TEST_F(FrameworkTest, AnOverriddenFrameCreationMakesAnOwnedPopupFrame)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                              200, nullptr, nullptr));
    HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
    host.SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
    COwnedFrameTemplate t;
    t.m_pOwner = &host;
    CDocument* pDoc = t.OpenDocumentFile(nullptr, TRUE);
    ASSERT_NE(pDoc, nullptr);
    CFrameWnd* pFrame = ViewOf(pDoc)->GetParentFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(::GetWindow(pFrame->m_hWnd, GW_OWNER), host.m_hWnd);
    EXPECT_EQ(pFrame->GetMenu(), nullptr);
    EXPECT_EQ((HICON)pFrame->SendMessage(WM_GETICON, ICON_SMALL), icon);
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(std::string(title), "打印"); // no document name without FWS_ADDTOTITLE
    CRect client, view;
    pFrame->GetClientRect(&client);
    ViewOf(pDoc)->GetWindowRect(&view);
    pFrame->ScreenToClient(&view);
    EXPECT_EQ(view, client); // no bars: the view fills the frame
    EXPECT_TRUE(pFrame->IsWindowVisible());

    // a menu name without a menu resource fails the creation and takes the frame object
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_docsAlive, 0);
    t.m_menu = MAKEINTRESOURCE(kIdrNoMenu);
    EXPECT_EQ(t.OpenDocumentFile(nullptr, TRUE), nullptr);
    EXPECT_EQ(PlatformMessageBoxLog().back().text, "创建空文档失败。");
    EXPECT_EQ(g_docsAlive, 0);
    // The host is a local object, so its window is destroyed explicitly before the object goes out
    // of scope. The frame it owned was closed earlier.
    host.DestroyWindow();
}

} // namespace
