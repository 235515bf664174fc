// What the 2D and 3D builders share of their drawing environment: the setters of the current
// colour, layer, text style and line type, and the one-member step of saving and restoring an
// environment.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "builder/Base_SGT.h"

namespace v3d_internal {

// One member between the environment and a saved copy: into the copy when saving, else back.
template <class T>
void MoveEnvField(bool save, T& saved, T& member)
{
    if (save)
        saved = member;
    else
        member = saved;
}
template <class T, size_t N>
void MoveEnvField(bool save, T (&saved)[N], T (&member)[N])
{
    if (save)
        memcpy(saved, member, sizeof saved);
    else
        memcpy(member, saved, sizeof member);
}

} // namespace v3d_internal

// Defines the builder's SetCurColor (text and number), SetCurLayer, SetCurStyle and SetCurLType
// on its m_szCur* fields; a name of more than 98 characters leaves the field as it was.
#define V3D_BUILDER_NAME_SETTERS(Builder)                                                          \
    void Builder::SetCurColor(const char* s)                                                       \
    {                                                                                              \
        v3d_internal::SetBuilderString(m_szCurColor, s);                                           \
    }                                                                                              \
    void Builder::SetCurColor(int n)                                                               \
    {                                                                                              \
        char buf[32];                                                                              \
        snprintf(buf, sizeof buf, "%d", n);                                                        \
        v3d_internal::SetBuilderString(m_szCurColor, buf);                                         \
    }                                                                                              \
    void Builder::SetCurLayer(const char* s)                                                       \
    {                                                                                              \
        v3d_internal::SetBuilderString(m_szCurLayer, s);                                           \
    }                                                                                              \
    void Builder::SetCurStyle(const char* s)                                                       \
    {                                                                                              \
        v3d_internal::SetBuilderString(m_szCurStyle, s);                                           \
    }                                                                                              \
    void Builder::SetCurLType(const char* s)                                                       \
    {                                                                                              \
        v3d_internal::SetBuilderString(m_szCurLType, s);                                           \
    }
