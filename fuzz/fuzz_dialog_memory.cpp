// Dialog templates in memory: the template reader on the input's bytes, then, for a template it
// takes, the dialog made from it (modeless and modal, shown and painted once).
#include "fuzz/FuzzUtil.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    // A copy on a 4-byte boundary, as a template in memory is.
    std::vector<uint32_t> words((size + 3) / 4 + 1, 0);
    if (size) std::memcpy(words.data(), data, size);
    auto* tpl = reinterpret_cast<const DLGTEMPLATE*>(words.data());
    DialogTemplateInfo info;
    // A template in memory has no size: the dialog manager reads it as far as it says. Only a
    // template that lies wholly within the input is handed on.
    if (size && PlatformParseDialogTemplate(tpl, size, &info)) {
        fuzz::ShowPaintDestroy(::CreateDialogIndirectParam(nullptr, tpl, nullptr, nullptr, 0));
        ::DialogBoxIndirectParam(nullptr, tpl, nullptr, nullptr, 0);
    }
    PlatformResetWindows();
    fuzz::AfterInput();
    return 0;
}
