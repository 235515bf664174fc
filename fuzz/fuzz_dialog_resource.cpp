// Dialog templates from resources: the input is registered as a dialog resource of the
// program and made into dialogs by name (modeless and modal, through both the window calls and
// the dialog class); the resource's size bounds what is read.
#include "fuzz/FuzzUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    HMODULE host = ::GetModuleHandle(nullptr);
    const LPCTSTR id = MAKEINTRESOURCE(4242);
    if (!PlatformRegisterResource(host, RT_DIALOG, id, 2052, data, static_cast<DWORD>(size)))
        return 0;
    fuzz::ShowPaintDestroy(::CreateDialogParam(host, id, nullptr, nullptr, 0));
    ::DialogBoxParam(host, id, nullptr, nullptr, 0);
    {
        CDialog modal(id);
        modal.DoModal();
    }
    {
        CDialog modeless;
        if (modeless.Create(4242)) modeless.DestroyWindow();
    }
    PlatformUnregisterResource(host, RT_DIALOG, id, 2052);
    PlatformResetWindows();
    fuzz::AfterInput();
    return 0;
}
