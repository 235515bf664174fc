// The framework's printing and preview resources: the preview toolbar's dialog template and the
// page texts, entered in the framework's module (Chinese, language 2052).
#include "platform/wnd/AfxFrame.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/AfxPrint.h"
#include "platform/wnd/CommDlgInternal.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {
namespace {

void RegisterPreviewResources()
{
    const HMODULE m = FrameworkResourceModule();
    PlatformRegisterString(m, AFX_IDS_ONEPAGE, "单页(&O)");
    PlatformRegisterString(m, AFX_IDS_TWOPAGE, "双页(&T)");
    PlatformRegisterString(m, AFX_IDS_PRINTPAGENUM, "第 %u 页");
    PlatformRegisterString(m, AFX_IDS_PREVIEWPAGEDESC, "第 %u 页\n第 %u-%u 页\n");
    PlatformRegisterString(m, AFX_IDP_FAILED_TO_START_PRINT, "未能开始打印。");

    // The toolbar: a row of buttons, close last (a host may put buttons of its own after it).
    struct Button {
        WORD id;
        const char* text;
    };
    const Button buttons[] = {
        {AFX_ID_PREVIEW_PRINT, "打印(&P)..."}, {AFX_ID_PREVIEW_NEXT, "下一页(&N)"},
        {AFX_ID_PREVIEW_PREV, "上一页(&V)"},   {AFX_ID_PREVIEW_NUMPAGE, "双页(&T)"},
        {AFX_ID_PREVIEW_ZOOMIN, "放大(&I)"},   {AFX_ID_PREVIEW_ZOOMOUT, "缩小(&O)"},
        {AFX_ID_PREVIEW_CLOSE, "关闭(&C)"},
    };
    const int count = (int)(sizeof buttons / sizeof buttons[0]);
    TemplateBuilder tpl;
    tpl.Header(WS_CHILD, (WORD)count, 420, 16, "");
    for (int i = 0; i < count; ++i)
        tpl.Item(BS_PUSHBUTTON | WS_TABSTOP, (short)(2 + i * 48), 2, 44, 12, buttons[i].id, kButton,
                 buttons[i].text);
    PlatformRegisterResource(m, RT_DIALOG, MAKEINTRESOURCE(AFX_IDD_PREVIEW_TOOLBAR),
                             MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), tpl.Data(),
                             tpl.Size());
}

struct Register {
    Register() { RegisterPreviewResources(); }
} g_register;

} // namespace
} // namespace v3d_internal
