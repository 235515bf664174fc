// The library's random-number generator.
#include "platform/core/RuntimeCompat.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// ---- Random numbers ------------------------------------------------------------------------

namespace {
// Drawn for every record a document makes: a plain value in the initial-exec model.
thread_local uint32_t t_randState __attribute__((tls_model("initial-exec"))) = 1;
}

int v3d_rand(void)
{
    t_randState = t_randState * 214013u + 2531011u;
    return static_cast<int>((t_randState >> 16) & 0x7FFFu);
}

void v3d_srand(unsigned seed)
{
    t_randState = seed;
}

// The library's own rand/srand: hidden, so they bind every call made inside the shared library
// and are invisible to the host process.
extern "C" __attribute__((visibility("hidden"))) int rand(void) noexcept;
extern "C" __attribute__((visibility("hidden"))) void srand(unsigned seed) noexcept;
extern "C" int rand(void) noexcept
{
    return v3d_rand();
}
extern "C" void srand(unsigned seed) noexcept
{
    v3d_srand(seed);
}
