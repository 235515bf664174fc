// The C runtime's clock and time calls, on the platform clock.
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

// ---- Time ----------------------------------------------------------------------------------

namespace {
// Supplies the runtime's time calls from one millisecond clock, v3d_now_ms, which asks the source
// held here or, when that is null, the system clock. _ftime64 and v3d_time both read it, so an
// installed source moves them together.
std::atomic<v3d_time_source> g_timeSource{nullptr};
}

v3d_time_source v3d_set_time_source(v3d_time_source source)
{
    // Returns the previous source, so a caller can restore it later.
    return g_timeSource.exchange(source);
}

int64_t v3d_now_ms(void)
{
    if (v3d_time_source src = g_timeSource.load()) return src();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void _ftime64(struct __timeb64* tb)
{
    if (tb == nullptr) return;
    int64_t ms = v3d_now_ms();
    int64_t sec = ms / 1000;
    int64_t rem = ms % 1000;
    // Rounds down before 1970: -1 ms becomes second -1 and 999 ms.
    if (rem < 0) {
        rem += 1000;
        --sec;
    }
    tb->time = sec;
    tb->millitm = static_cast<unsigned short>(rem);
    time_t t = static_cast<time_t>(sec);
    struct tm lt;
    if (localtime_r(&t, &lt) != nullptr) {
        // tm_gmtoff includes daylight time, which is taken out here. The field counts minutes west
        // of UTC, so UTC+8 gives -480.
        long offset = lt.tm_gmtoff - (lt.tm_isdst > 0 ? 3600 : 0);
        tb->timezone = static_cast<short>(-offset / 60);
        tb->dstflag = static_cast<short>(lt.tm_isdst > 0 ? 1 : 0);
    } else {
        tb->timezone = 0;
        tb->dstflag = 0;
    }
}

__time64_t v3d_time(__time64_t* out)
{
    int64_t ms = v3d_now_ms();
    // Rounds down as _ftime64 does: -1 ms gives -1.
    __time64_t t = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    if (out) *out = t;
    return t;
}

struct tm* _localtime64(const __time64_t* t)
{
    // One buffer per thread; the next call on that thread overwrites it.
    static thread_local struct tm result;
    if (t == nullptr) return nullptr;
    time_t tt = static_cast<time_t>(*t);
    return localtime_r(&tt, &result);
}
