/*
 * Writes marker-enclosed blocks to a text stream, either on a line of their own or in-line.
 * ColorText goes through MorvekScript_Text, which joins the style head and the text in one string
 * and passes it to write_inline_block.
 */
#include "foundation/Script.h"
#include "foundation/OutOfMemory.h"

#include <string>

namespace {

int write_inline_block(FILE* file, const char* body)
{
    // The markers are arguments of %s, so all their percent signs reach the file as they stand.
    std::fprintf(file, "%s%s%s", MORVEK_SCRIPT_BEGIN, body, MORVEK_SCRIPT_END);
    return 1;
}

} // namespace

int MorvekScript(FILE* file, const char* body)
{
    // A null file still answers 1 here, while MorvekScript_Text answers 0.
    if (!file) return 1;
    std::fprintf(file, "\n%s%s%s\n", MORVEK_SCRIPT_BEGIN, body ? body : "", MORVEK_SCRIPT_END);
    return 1;
}

int MorvekScript_Text(FILE* file, const char* text, DWORD colour, float height)
try {
    if (!file) return 0;
    // The body is built at whatever length the text needs.
    char head[128];
    std::snprintf(head, sizeof head, "TextStyle=%11d %9.3f", static_cast<int>(colour),
                  static_cast<double>(height));
    std::string body(head);
    body += text ? text : "";
    return write_inline_block(file, body.c_str());
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("MorvekScript_Text");
    return 0;
}

int ColorText(FILE* file, const char* text, int ok)
{
    MorvekScript_Text(file, text, ok ? 0 : 255, 1.0f);
    return 1;
}
