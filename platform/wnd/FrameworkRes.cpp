// The framework's own string resources.
#include "platform/wnd/AfxFrame.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

HMODULE FrameworkResourceModule()
{
    static HMODULE module = [] {
        HMODULE m = PlatformRegisterModule("V3DFRAMEWORKRES");
        struct Entry {
            UINT id;
            const char* text;
        };
        static const Entry strings[] = {
            {AFX_IDS_IDLEMESSAGE, "就绪"},
            {AFX_IDS_UNTITLED, "无标题"},
            {AFX_IDS_SAVEFILE, "另存为"},
            {AFX_IDS_SAVEFILECOPY, "另存副本为"},
            {AFX_IDS_OPENFILE, "打开"},
            {AFX_IDS_ALLFILTER, "所有文件 (*.*)"},
            {AFX_IDP_INVALID_FILENAME, "无效的文件名。"},
            {AFX_IDP_FAILED_TO_OPEN_DOC, "打开文档失败。"},
            {AFX_IDP_FAILED_TO_SAVE_DOC, "保存文档失败。"},
            {AFX_IDP_ASK_TO_SAVE, "是否将更改保存到 %1?"},
            {AFX_IDP_FAILED_TO_CREATE_DOC, "创建空文档失败。"},
            {AFX_IDP_COMMAND_FAILURE, "命令失败。"},
        };
        for (const Entry& e : strings) PlatformRegisterString(m, e.id, e.text);
        // owned by the module state's chain for the life of the process
        auto* lib = new CDynLinkLibrary(m, m);
        lib->m_bSystem = TRUE;
        return m;
    }();
    return module;
}

namespace {
// linked while the library's globals are built, so that the strings are there from the start
[[maybe_unused]] const HMODULE g_frameworkModule = FrameworkResourceModule();
} // namespace

} // namespace v3d_internal
