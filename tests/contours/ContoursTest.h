// Shared helpers of the value-field tests: fields built on small nets, the points of traced
// lines, and the matplotlib peer that contours the same nets.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "contours/ContoursInternal.h"
#include "tests/builder/BuilderTest.h"
#include "tests/common/Ezdxf.h"
#include "tests/contours/GridNet.h"

namespace v3dtest {

// Points of the traced line l.
inline std::vector<CDengGaoDian> Line(CChang& c, int l)
{
    auto* a = static_cast<CDengGaoDianArray*>(c.m_arrayDGX[l]);
    return std::vector<CDengGaoDian>(a->GetData(), a->GetData() + a->GetSize());
}

inline bool Near(float a, float b, float tol = 1e-5f)
{
    return std::fabs(a - b) <= tol;
}

// Fixture: reports accepted and counted, a 2D builder ready (BuilderTest).
class ContoursTest : public BuilderTest {
protected:
    int Errors() const { return QV_ERROR_CODE; }
};

inline bool MatplotlibAvailable()
{
    static const int available = [] {
        std::string out;
        return RunCommand(std::string(PythonPath()) + " -c 'import matplotlib.tri'", out) == 0;
    }();
    return available == 1;
}

inline std::string TricontourScript()
{
    return std::string(V3D_TEST_DATA_DIR) + "/contours/tricontour.py";
}

} // namespace v3dtest

#define V3D_REQUIRE_MATPLOTLIB()                                                                   \
    do {                                                                                           \
        if (!::v3dtest::MatplotlibAvailable())                                                     \
            GTEST_SKIP() << "python3-matplotlib is not installed (/usr/bin/python3 cannot import " \
                            "matplotlib.tri)";                                                     \
    } while (0)
