/*
 * Passes the text straight to AfxMessageBox, whose answer is dropped.
 */
#include "geometry/Report.h"

#include "platform/Platform.h"

void geometry_message_box(const char* text)
{
    AfxMessageBox(text, MB_OK);
}
