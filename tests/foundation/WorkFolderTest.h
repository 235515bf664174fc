// A test whose work folder (G_strWorkPath) is a temporary folder of its own; the previous work
// folder comes back afterwards, and the error code is clear on both sides.
#pragma once

#include <gtest/gtest.h>

#include "Vantrel3DBIM.h"
#include "tests/common/TempDir.h"

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldWork = G_strWorkPath;
        G_strWorkPath = dir.path().c_str();
        QV_ERROR_CODE = 0;
    }
    void TearDown() override
    {
        G_strWorkPath = m_oldWork;
        QV_ERROR_CODE = 0;
    }

    TempDir dir;
    CString m_oldWork;
};
