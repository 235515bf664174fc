// The framework classes raise CMemoryException when memory runs out, as the framework does;
// std::bad_alloc never comes out of them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Platform.h"
#include "tests/common/AllocFailure.h"

namespace {

// true when op raised CMemoryException (which is then deleted).
bool RaisesMemoryException(const std::function<void()>& op)
{
    v3dtest::AllocFailure fail(0);
    try {
        op();
    } catch (CMemoryException* e) {
        e->Delete();
        return fail.Refused() > 0;
    }
    return false;
}

} // namespace

TEST(OutOfMemory, CollectionsAndStringsRaiseTheFrameworkException)
{
    CString s("short");
    EXPECT_TRUE(RaisesMemoryException([&] { s += CString('x', 4000); }));
    CArray<int, int> a;
    EXPECT_TRUE(RaisesMemoryException([&] { a.SetSize(1000); }));
    EXPECT_EQ(a.GetSize(), 0);
    CStringList list;
    EXPECT_TRUE(RaisesMemoryException([&] { list.AddTail("item"); }));
    EXPECT_EQ(list.GetCount(), 0);
    CMapStringToPtr map;
    EXPECT_TRUE(RaisesMemoryException([&] { map.SetAt("key", nullptr); }));
}
