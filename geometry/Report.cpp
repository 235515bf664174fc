#include "geometry/Report.h"

#include <cstdio>

void geometry_message_box(const char* text) {
    // No window system here: the box's text goes to the standard error stream.
    std::fprintf(stderr, "%s\n", text);
}
