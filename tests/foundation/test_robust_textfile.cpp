#include <gtest/gtest.h>

#include <cstdio>

#include "Vantrel3DBIM.h"

// A buffer too small to take a character cannot read the file on; the reader gives up at once
// instead of reading empty lines for ever.
TEST(RobustTextFile, BuffersWithoutRoomEndTheRead)
{
    for (const char* marker : {static_cast<const char*>(nullptr), ";;"}) {
        for (int size : {1, 0, -3}) {
            FILE* f = std::tmpfile();
            ASSERT_NE(f, nullptr);
            std::fputs("first\nsecond\n", f);
            std::rewind(f);
            char buf[8] = "x";
            int calls = 0;
            while (calls < 5 && fgets_skip_comment(buf, size, f, marker)) ++calls;
            EXPECT_EQ(calls, 0) << size;
            if (size == 1) {
                EXPECT_EQ(buf[0], '\0');
            }
            std::fclose(f);
        }
    }
}
