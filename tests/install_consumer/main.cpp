// An outside program built against the installed library, with the test-support header a host's
// own tests use.
#include <Vantrel3DBIM.h>
#include <Vantrel3DBIMTest.h>

#include <cstdio>

// The package carries the execution character set: a Chinese character is two GBK bytes.
static_assert(sizeof("中") == 3, "narrow strings are GBK");

int main()
{
    CString s;
    s.Format("%s %s", "consumer", "ok");
    CArray<int, int> values;
    values.Add(3);
    values.Add(4);
    if (values.GetSize() != 2 || values[1] != 4 || s.GetLength() != 11) return 1;
    // The headless clock of the test drivers.
    const ULONGLONG start = PlatformGetClock();
    PlatformAdvanceClock(25);
    if (PlatformGetClock() != start + 25) return 1;
    std::printf("%s\n", s.GetString());
    return 0;
}
