// An outside program built against the installed library.
#include <Vantrel3DBIM.h>

#include <cstdio>

int main()
{
    CString s;
    s.Format("%s %s", "consumer", "ok");
    CArray<int, int> values;
    values.Add(3);
    values.Add(4);
    if (values.GetSize() != 2 || values[1] != 4 || s.GetLength() != 11) return 1;
    std::printf("%s\n", s.GetString());
    return 0;
}
