// COM: initialisation per thread, the class registry, error information and _com_error.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/com/ComObject.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

bool operator==(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool PlatformGuidFromString(const char* s, GUID* g)
{
    if (!s || !g || std::strlen(s) != 38) return false;
    unsigned v[11];
    char tail = 0;
    // The length of 38 covers two braces, four hyphens and 32 digits. The final %c is there to
    // find nothing, so success is exactly 11 conversions; a twelfth means extra text.
    if (std::sscanf(s, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%c", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &tail) != 11)
        return false;
    g->Data1 = v[0];
    g->Data2 = (WORD)v[1];
    g->Data3 = (WORD)v[2];
    for (int i = 0; i < 8; ++i) g->Data4[i] = (BYTE)v[3 + i];
    return true;
}

std::string PlatformGuidToString(REFGUID g)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  (unsigned)g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

namespace v3d_internal {
namespace {
// Orders by the bytes in memory, not by numeric value; the map needs only a consistent strict
// order, and this one agrees with operator==.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const
    {
        return std::memcmp(&a, &b, sizeof(GUID)) < 0;
    }
};
struct Registry {
    std::mutex lock;
    std::map<GUID, PFN_COMCREATE, GuidLess> classes;
};
Registry& Reg()
{
    // Never deleted, so the registry can still be used by code that runs while static objects are
    // being destroyed.
    static auto* r = new Registry;
    return *r;
}
// Per-thread state: the number of open initialisations, the mode they share, and an error object
// on which the thread owns one reference.
thread_local int t_initCount = 0;
thread_local DWORD t_mode = 0;
thread_local IErrorInfo* t_error = nullptr;

// Keeps its own copies of the texts, with null stored as empty. The private destructor leaves
// Release as the way to end an object.
class ErrorInfo final : public ComObject<IErrorInfo, &IID_IErrorInfo> {
public:
    ErrorInfo(REFGUID iid, const char* source, const char* desc)
        : m_iid(iid), m_source(source ? source : ""), m_desc(desc ? desc : "")
    {}
    HRESULT GetGUID(GUID* g) override { return g ? (*g = m_iid, S_OK) : E_POINTER; }
    HRESULT GetSource(std::string* s) override { return s ? (*s = m_source, S_OK) : E_POINTER; }
    HRESULT GetDescription(std::string* s) override { return s ? (*s = m_desc, S_OK) : E_POINTER; }

private:
    ~ErrorInfo() override = default;
    GUID m_iid;
    std::string m_source, m_desc;
};

void DefaultHandler(HRESULT hr, IErrorInfo* info)
{
    // The exception takes a reference of its own, so the caller still owns, and must release, the
    // one it passed in.
    throw _com_error(hr, info, true);
}
PFN_COMERRORHANDLER g_handler = &DefaultHandler;
} // namespace
} // namespace v3d_internal

using namespace v3d_internal;

IErrorInfo* PlatformComMakeErrorInfo(REFGUID iid, const char* source, const char* description)
{
    return new ErrorInfo(iid, source, description);
}

HRESULT SetErrorInfo(DWORD, IErrorInfo* info)
{
    // The new object is held before the old one is released; setting the same object again could
    // otherwise destroy it. The caller keeps its own reference.
    if (info) info->AddRef();
    if (t_error) t_error->Release();
    t_error = info;
    return S_OK;
}

HRESULT GetErrorInfo(DWORD, IErrorInfo** out)
{
    if (!out) return E_POINTER;
    *out = t_error;
    // The thread's reference moves to the caller without an AddRef, so the caller must release it,
    // and a second call finds nothing.
    t_error = nullptr;
    return *out ? S_OK : S_FALSE;
}

HRESULT CoInitializeEx(LPVOID, DWORD mode)
{
    // Nested calls must ask for the same mode. A refused call is not counted and must not be
    // paired with CoUninitialize, whereas one answered with S_FALSE is counted and needs its pair.
    if (t_initCount > 0 && mode != t_mode) return RPC_E_CHANGED_MODE;
    t_mode = mode;
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    // Surplus calls are ignored; the call that closes the last initialisation also drops the
    // thread's pending error object.
    if (t_initCount > 0 && --t_initCount == 0) SetErrorInfo(0, nullptr);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD ctx, REFIID riid, LPVOID* ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (t_initCount == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!(ctx & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    PFN_COMCREATE create = nullptr;
    {
        // The lock covers only the lookup. The creator runs after it is released, so it may use
        // the registry itself without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> g(Reg().lock);
        auto it = Reg().classes.find(clsid);
        if (it != Reg().classes.end()) create = it->second;
    }
    if (!create) return REGDB_E_CLASSNOTREG;
    return create(riid, ppv);
}

HRESULT PlatformComRegisterClass(REFCLSID clsid, PFN_COMCREATE create)
{
    if (!create) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(Reg().lock);
    // Registering a class again replaces its creator.
    Reg().classes[clsid] = create;
    return S_OK;
}

HRESULT PlatformComUnregisterClass(REFCLSID clsid)
{
    std::lock_guard<std::mutex> g(Reg().lock);
    return Reg().classes.erase(clsid) ? S_OK : S_FALSE;
}

bool PlatformComIsRegistered(REFCLSID clsid)
{
    std::lock_guard<std::mutex> g(Reg().lock);
    return Reg().classes.count(clsid) != 0;
}

// ---- _com_error ----------------------------------------------------------------------------
_com_error::_com_error(HRESULT hr, IErrorInfo* info, bool addRef) : m_hr(hr), m_info(info)
{
    // Without addRef the exception takes over the caller's reference, which the destructor later
    // releases.
    if (m_info && addRef) m_info->AddRef();
}
_com_error::_com_error(const _com_error& o) : m_hr(o.m_hr), m_info(o.m_info)
{
    // The cached message is not copied; the copy builds its own when asked.
    if (m_info) m_info->AddRef();
}
_com_error& _com_error::operator=(const _com_error& o)
{
    if (this != &o) {
        // Held before the old object is released, because both errors may share the same one.
        if (o.m_info) o.m_info->AddRef();
        if (m_info) m_info->Release();
        m_hr = o.m_hr;
        m_info = o.m_info;
        // The cached text belongs to the old code and has to be rebuilt for the new one.
        m_message.clear();
    }
    return *this;
}
_com_error::~_com_error()
{
    if (m_info) m_info->Release();
}
IErrorInfo* _com_error::ErrorInfo() const
{
    if (m_info) m_info->AddRef();
    return m_info;
}
std::string _com_error::Description() const
{
    std::string s;
    // Without error information the text stays empty.
    if (m_info) m_info->GetDescription(&s);
    return s;
}
std::string _com_error::Source() const
{
    std::string s;
    if (m_info) m_info->GetSource(&s);
    return s;
}
const char* _com_error::ErrorMessage() const
{
    // Built on first use and cached, so the returned pointer lasts until this error is assigned to
    // or destroyed.
    if (m_message.empty()) {
        switch (m_hr) {
        case S_OK: m_message = "The operation completed successfully."; break;
        case E_FAIL: m_message = "Unspecified error"; break;
        case E_NOTIMPL: m_message = "Not implemented"; break;
        case E_NOINTERFACE: m_message = "No such interface supported"; break;
        case E_POINTER: m_message = "Invalid pointer"; break;
        case E_OUTOFMEMORY: m_message = "Ran out of memory"; break;
        case E_INVALIDARG: m_message = "The parameter is incorrect."; break;
        case REGDB_E_CLASSNOTREG: m_message = "Class not registered"; break;
        case CO_E_NOTINITIALIZED: m_message = "CoInitialize has not been called."; break;
        default: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "Unknown error 0x%08X", (unsigned)m_hr);
            m_message = buf;
        }
        }
    }
    return m_message.c_str();
}

// The handler is one for the whole process, not one per thread.
void _set_com_error_handler(PFN_COMERRORHANDLER h)
{
    g_handler = h ? h : &DefaultHandler;
}
void _com_raise_error(HRESULT hr, IErrorInfo* info)
{
    // A replacement handler may return instead of throwing, and control then goes back to the code
    // that raised the error.
    g_handler(hr, info);
}
void _com_issue_error(HRESULT hr)
{
    _com_raise_error(hr, nullptr);
}
void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID)
{
    // Releases the fetched reference whether the handler returns or throws. With the default
    // handler an object handed over with a count of 1 rises to 2 in the exception and falls back
    // to 1 as the stack unwinds.
    struct Held {
        IErrorInfo* p = nullptr;
        ~Held()
        {
            if (p) p->Release();
        }
    } info;
    if (punk) GetErrorInfo(0, &info.p);
    _com_raise_error(hr, info.p);
}
