// Internal: reference counting and interface queries shared by the platform's COM objects.
#pragma once

#include <atomic>

#include "platform/com/ObjBase.h"

namespace v3d_internal {

// An object of one interface (and IUnknown); made with a count of 1, deleted at 0.
template <class Itf, const IID* Id>
class ComObject : public Itf {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == *Id) {
            *ppv = static_cast<Itf*>(this);
            this->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG n = --m_refs;
        if (n == 0) delete this;
        return n;
    }

protected:
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace v3d_internal
