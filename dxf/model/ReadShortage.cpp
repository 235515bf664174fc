/*
 * Counts the reading scopes open on each thread, so nested operations stay open until the
 * outermost ends.
 */
#include "dxf/model/ReadShortage.h"

namespace {
thread_local int t_readingDepth = 0;
}

v3d_internal::DxfReadingScope::DxfReadingScope()
{
    ++t_readingDepth;
}

v3d_internal::DxfReadingScope::~DxfReadingScope()
{
    --t_readingDepth;
}

bool v3d_internal::DxfReadingScope::Open()
{
    return t_readingDepth > 0;
}
