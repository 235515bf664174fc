// Resources, modules and the extension-module chain.
//
// Resources live in a registry of the platform keyed by module handle, type, name and
// language; a library registers its compiled-in resources at load (PlatformRegisterResource).
// FindResource without a language prefers Chinese (PRC, 2052), then neutral, then any language.
//
// Module handles: GetModuleHandle(NULL) / AfxGetInstanceHandle() is the host program; named
// modules (the library itself, stand-ins of system libraries, test modules) are entered with
// PlatformRegisterModule and are what LoadLibrary and GetProcAddress answer from.
//
// The module state holds the current resource handle (initially the host's) and the chain of
// CDynLinkLibrary records. Look-ups of dialogs, menus, strings, bitmaps, cursors and toolbars
// (AfxFindResourceHandle) try the current resource handle first, then each library of the
// chain in the order they were linked; run-time classes are found in the host's list first,
// then in each library's list (CRuntimeClass::FromName).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Core.h"
#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/WinUser.h"

// ---- Registry ------------------------------------------------------------------------------

// Enters (or replaces) a resource; the bytes are copied. lpType and lpName are
// MAKEINTRESOURCE values or strings (compared without case).
V3D_API BOOL PlatformRegisterResource(HMODULE hModule, LPCTSTR lpType, LPCTSTR lpName,
                                      WORD wLanguage, const void* pData, DWORD cbData);
V3D_API BOOL PlatformUnregisterResource(HMODULE hModule, LPCTSTR lpType, LPCTSTR lpName,
                                        WORD wLanguage);
// Enters one string of a string table (RT_STRING blocks of 16 UTF-16 strings are built from
// the GBK text).
V3D_API BOOL PlatformRegisterString(HMODULE hModule, UINT nID, const char* text,
                                    WORD wLanguage = MAKELANGID(LANG_CHINESE,
                                                                SUBLANG_CHINESE_SIMPLIFIED));
// Forgets every resource of a module.
V3D_API void PlatformUnregisterModuleResources(HMODULE hModule);

// A named module. Its exported entry points are looked up through GetProcAddress.
V3D_API HMODULE PlatformRegisterModule(const char* lpName);
V3D_API BOOL PlatformAddModuleExport(HMODULE hModule, const char* lpProcName, FARPROC pfn);
// Removes a module from the registry (LoadLibrary of its name fails afterwards).
V3D_API BOOL PlatformUnregisterModule(HMODULE hModule);
// The module's reference count (LoadLibrary raises it, FreeLibrary lowers it).
V3D_API int PlatformModuleRefCount(HMODULE hModule);

// ---- Module state --------------------------------------------------------------------------

class CDynLinkLibrary;
class COleObjectFactory;

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;
    COleObjectFactory* pFirstSharedFactory;
};

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    const char* m_lpszCurrentAppName = nullptr;
    BOOL m_bSystem = FALSE;
    // Run-time classes registered while the module's globals are built (the list into which
    // the IMPLEMENT_ macros enter classes) and the list moved aside by an extension library's
    // raw entry hook, with the same pair for class factories.
    CRuntimeClassList* m_pClassList = nullptr;
    CRuntimeClassList m_classInit;
    void* m_pFactoryList = nullptr;
    void* m_pFactoryInit = nullptr;
    // Linked libraries, in the order they were linked.
    CDynLinkLibrary* m_pFirstLibrary = nullptr;
};

V3D_API AFX_MODULE_STATE* AfxGetModuleState();
V3D_API AFX_MODULE_STATE* AfxGetStaticModuleState();
V3D_API HINSTANCE AfxGetInstanceHandle();
V3D_API HINSTANCE AfxGetResourceHandle();
V3D_API void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that holds the resource: the current resource handle when it has it, else the
// first library of the chain that has it, else the current resource handle.
V3D_API HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// Registers an extension library: records its module and resource handle and takes the
// run-time classes registered since the raw entry hook moved the previous ones aside (they are
// put back into the module state's list). FALSE when already initialised.
V3D_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
V3D_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// A library's link in the module chain; the module state owns it from its construction on.
class V3D_API CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    CRuntimeClassList m_classList; // the library's run-time classes
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL = nullptr;
};

// Strings from the string tables (through AfxFindResourceHandle).
V3D_API int AfxLoadString(UINT nIDString, LPTSTR lpszBuf, UINT nMaxBuf = 256);
V3D_API BOOL AfxLoadString(UINT nIDString, CString& rString);

// Initialise the rich-edit and common-control classes (always available here).
V3D_API BOOL AfxInitRichEdit();
V3D_API BOOL AfxInitRichEdit2();
