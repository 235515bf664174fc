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
// A refusal is either reported (code 301; reported(answer, text, k) checks the answer and the
// text of the report's message box), or met in a platform collection (CMemoryException), or
// absorbed by a fallback that gives the answer of a run with memory enough.
template <class Make, class Op, class Reported>
void SweepAllocationsReported(Make make, Op op, Reported reported)
{
    const int savedCode = QV_ERROR_CODE;
    const int full = op(*make());
    int reports = 0;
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
        ++reports;
        EXPECT_EQ(QV_ERROR_CODE, 301) << "allocation " << k;
        ASSERT_FALSE(PlatformMessageBoxLog().empty()) << "allocation " << k;
        reported(answer, PlatformMessageBoxLog().back().text, k);
    }
    EXPECT_GT(reports, 0);
    QV_ERROR_CODE = savedCode;
}

// The sweep of an operation whose every report is "Out of memery in <where>" with the answer
// `failed`.
template <class Make, class Op>
void SweepAllocations(Make make, Op op, int failed, const std::string& where)
{
    SweepAllocationsReported(make, op, [&](int answer, const std::string& text, long k) {
        EXPECT_EQ(answer, failed) << "allocation " << k;
        EXPECT_EQ(text, "Out of memery in " + where) << "allocation " << k;
    });
}

} // namespace v3dtest
