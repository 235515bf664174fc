// Refuses the allocations of an operation one at a time and checks the out-of-memory policy
// at each: the library's own failure is reported (code 301, "Out of memery in <where>") and
// answered with the failure value; a refusal met in a framework collection raises
// CMemoryException; a refusal a fallback absorbs changes no answer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/AllocFailure.h"

namespace v3dtest {

// For k = 0, 1, ...: makes a fresh object with every allocation granted, then runs op on it
// with the k-th allocation of op refused, until op runs to its end without meeting a refusal.
// A refusal is either reported (answer `failed`, code 301, the text naming `where`), or met in
// a platform collection (CMemoryException), or absorbed by a fallback that gives the answer of
// a run with memory enough.
template <class Make, class Op>
void SweepAllocations(Make make, Op op, int failed, const std::string& where)
{
    const int savedCode = QV_ERROR_CODE;
    const int full = op(*make());
    int reported = 0;
    for (long k = 0;; ++k) {
        ASSERT_LT(k, 100000);
        auto object = make();
        QV_ERROR_CODE = 0;
        PlatformClearMessageBoxLog();
        int answer = 0;
        long refused = 0;
        bool frameworkException = false;
        {
            v3dtest::AllocFailure fail(k);
            try {
                answer = op(*object);
            } catch (CMemoryException* e) {
                e->Delete();
                frameworkException = true;
            }
            refused = fail.Refused();
        }
        if (refused == 0) break; // ran to its end with every allocation granted
        if (frameworkException) continue;
        if (QV_ERROR_CODE == 0) {
            EXPECT_EQ(answer, full) << "allocation " << k;
            continue;
        }
        ++reported;
        EXPECT_EQ(answer, failed) << "allocation " << k;
        EXPECT_EQ(QV_ERROR_CODE, 301) << "allocation " << k;
        ASSERT_FALSE(PlatformMessageBoxLog().empty()) << "allocation " << k;
        EXPECT_EQ(PlatformMessageBoxLog().back().text, "Out of memery in " + where)
            << "allocation " << k;
    }
    EXPECT_GT(reported, 0);
    QV_ERROR_CODE = savedCode;
}

} // namespace v3dtest
