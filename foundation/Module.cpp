#include "foundation/Module.h"

#include <new>

#include "foundation/PromptDialog.h"

namespace {

// Owns the information window; destroys it at unload when it still exists.
struct PromptOwner {
    CDlgPrompt* window = nullptr;
    ~PromptOwner()
    {
        delete window;
        window = nullptr;
    }
};

} // namespace

// Construction order: the information window's owner first, then the three path strings.
static PromptOwner g_promptOwner;
CString G_strWorkPath;
CString G_strExePath;
CString G_strDesPath;
CString G_strLogFilePath;

int G_bDispQVXX = 1;
int QV_ERROR_CODE = 0;
int QV_OpenFileNum = 0;
CProgressCtrl* g_pQvProgress = nullptr;
CEdit* g_pQvInfo = nullptr;

CDlgPrompt*& QvPromptSlot()
{
    return g_promptOwner.window;
}

namespace {

AFX_EXTENSION_MODULE g_extModule = {FALSE, nullptr, nullptr, nullptr, nullptr};
// The host's resource handle saved while the library's own is current for an ActiveX host.
HINSTANCE g_savedResource = nullptr;
bool g_hasSavedResource = false;
bool g_ocxMode = false;

} // namespace

HMODULE V3dLibraryModule()
{
    static HMODULE module = PlatformRegisterModule("Vantrel3DBIM");
    return module;
}

AFX_EXTENSION_MODULE& V3dExtensionModule()
{
    return g_extModule;
}

BOOL V3dRawDllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        // Classes registered from here on by the library's globals are the library's own.
        AFX_MODULE_STATE* state = AfxGetModuleState();
        state->m_pClassList->MoveAllTo(state->m_classInit);
        state->m_pFactoryInit = state->m_pFactoryList;
        state->m_pFactoryList = nullptr;
    }
    return TRUE;
}

BOOL DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        AfxInitExtensionModule(g_extModule, hInstance);
        // The module state owns the link record from here on (without memory the library
        // stays out of the module chain).
        new (std::nothrow) CDynLinkLibrary(g_extModule);
    }
    return TRUE;
}

int SetForOcxUse(int use)
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (use) {
        // Only the change from off to on saves the host's handle; a second call with 1 would
        // otherwise save the library's own handle and lose the host's.
        if (!g_ocxMode) {
            g_savedResource = state->m_hCurrentResourceHandle;
            g_hasSavedResource = true;
            g_ocxMode = true;
        }
        state->m_hCurrentResourceHandle = V3dLibraryModule();
    } else {
        if (g_hasSavedResource) state->m_hCurrentResourceHandle = g_savedResource;
        g_ocxMode = false;
    }
    return 1;
}

void SetMenuMode(int mode)
{
    CKitMenu kit; // as the kit is used: its style is set through one of its objects
    (void)kit.SetMenuDrawMode(mode);
}

int GetMenuMode()
{
    return CKitMenu::GetMenuDrawMode();
}

namespace {

// Runs before every global object of the library is built.
__attribute__((constructor(101))) void library_raw_entry()
{
    V3dRawDllMain(V3dLibraryModule(), DLL_PROCESS_ATTACH, nullptr);
}

// Runs after the globals above (and those of the files linked before this one).
struct LibraryEntry {
    LibraryEntry() { DllMain(V3dLibraryModule(), DLL_PROCESS_ATTACH, nullptr); }
};
LibraryEntry g_libraryEntry;

} // namespace
