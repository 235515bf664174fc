// COM for in-process components: GUIDs, result codes, IUnknown, the per-thread initialisation,
// a class registry that CoCreateInstance creates from, error information, and the COM support
// library's _com_error with the process's replaceable error handler.
//
// Classes are entered by their servers (a module's DllRegisterServer calls
// PlatformComRegisterClass); nothing is kept between runs. Strings of error information are GBK.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

typedef LONG HRESULT;
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)
#define SELFREG_E_CLASS ((HRESULT)0x80040201L)

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)
#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
V3D_API bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b)
{
    return !(a == b);
}
inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return a == b;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" both ways (false for a text of another form).
V3D_API bool PlatformGuidFromString(const char* text, GUID* guid);
V3D_API std::string PlatformGuidToString(REFGUID guid);

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
extern V3D_API const IID IID_IUnknown;

// Error information of the last failing call on the thread.
struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* pGUID) = 0;
    virtual HRESULT GetSource(std::string* pSource) = 0;
    virtual HRESULT GetDescription(std::string* pDescription) = 0;

protected:
    ~IErrorInfo() = default;
};
extern V3D_API const IID IID_IErrorInfo;
// A new error information object (reference count 1).
V3D_API IErrorInfo* PlatformComMakeErrorInfo(REFGUID iid, const char* source,
                                             const char* description);
// Sets (or with null clears) the thread's error information; the object is held.
V3D_API HRESULT SetErrorInfo(DWORD dwReserved, IErrorInfo* perrinfo);
// Hands over the thread's error information (S_FALSE and null when there is none) and clears it.
V3D_API HRESULT GetErrorInfo(DWORD dwReserved, IErrorInfo** pperrinfo);

V3D_API HRESULT CoInitialize(LPVOID pvReserved);
V3D_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
V3D_API void CoUninitialize();
// CO_E_NOTINITIALIZED on a thread without COM, REGDB_E_CLASSNOTREG for a class not registered,
// CLASS_E_NOAGGREGATION with an outer object.
V3D_API HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext,
                                 REFIID riid, LPVOID* ppv);

// The class registry: a creator makes a new object and queries it for the interface.
typedef HRESULT (*PFN_COMCREATE)(REFIID riid, void** ppv);
V3D_API HRESULT PlatformComRegisterClass(REFCLSID rclsid, PFN_COMCREATE pfnCreate);
V3D_API HRESULT PlatformComUnregisterClass(REFCLSID rclsid);
V3D_API bool PlatformComIsRegistered(REFCLSID rclsid);

// The COM support library's error: a result code and the error information that came with it.
class V3D_API _com_error {
public:
    explicit _com_error(HRESULT hr, IErrorInfo* perrinfo = nullptr, bool fAddRef = false);
    _com_error(const _com_error& other);
    _com_error& operator=(const _com_error& other);
    ~_com_error();
    HRESULT Error() const { return m_hr; }
    IErrorInfo* ErrorInfo() const; // a new reference, or null
    std::string Description() const;
    std::string Source() const;
    // "Unspecified error" and the like; "Unknown error 0x%08X" for other codes.
    const char* ErrorMessage() const;

private:
    HRESULT m_hr;
    IErrorInfo* m_info;
    mutable std::string m_message;
};

// Called for a failed result with its error information; the default raises _com_error.
typedef void (*PFN_COMERRORHANDLER)(HRESULT hr, IErrorInfo* perrinfo);
V3D_API void _set_com_error_handler(PFN_COMERRORHANDLER pHandler); // null: the default again
V3D_API void _com_raise_error(HRESULT hr, IErrorInfo* perrinfo = nullptr);
V3D_API void _com_issue_error(HRESULT hr);
// Takes the thread's error information (when the object supports it) and calls the handler.
V3D_API void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid);
