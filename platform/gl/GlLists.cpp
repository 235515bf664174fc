// Display lists that replay whole in feedback and selection mode.
//
// The system's OpenGL (Mesa 22) keeps the primitives compiled one after another into a list as
// one run and replays the run as one draw. In feedback and selection mode such a draw passes
// only its first primitive on (a list picked with GL_SELECT loses the hits of all the others),
// and a run of primitives of different kinds crashes there. Each primitive compiled into a
// list is therefore followed by a call of list 0, which can never be defined and so does
// nothing, but ends the run: every primitive becomes a run of its own. For this glNewList,
// glEndList and glEnd are taken over here and passed on to the system's OpenGL; the library is
// linked before OpenGL, so its own lists, the hosts' and GLU's are all compiled this way.
#include <dlfcn.h>

#include <GL/gl.h>

#include "platform/core/Export.h"

namespace v3d_internal {
namespace {

thread_local bool t_compiling = false;

// An entry point of the system's OpenGL.
template <typename Fn>
Fn Real(const char* name)
{
    void* lib = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* p = lib ? dlsym(lib, name) : nullptr;
    if (!p) p = dlsym(RTLD_NEXT, name);
    return reinterpret_cast<Fn>(p);
}

} // namespace
} // namespace v3d_internal

using namespace v3d_internal;

extern "C" {

V3D_API void glNewList(GLuint list, GLenum mode)
{
    static auto real = Real<void (*)(GLuint, GLenum)>("glNewList");
    if (!real) return;
    real(list, mode);
    GLint index = 0;
    glGetIntegerv(GL_LIST_INDEX, &index);
    t_compiling = index != 0;
}

V3D_API void glEndList(void)
{
    static auto real = Real<void (*)()>("glEndList");
    if (real) real();
    t_compiling = false;
}

V3D_API void glEnd(void)
{
    static auto real = Real<void (*)()>("glEnd");
    if (!real) return;
    real();
    if (t_compiling) glCallList(0);
}

} // extern "C"
