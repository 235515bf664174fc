// Shared helpers of the DXF file-format tests: a temporary folder, the reports of the library's
// reporter, and file text helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"

namespace v3dtest {

// Each test starts with a reporter that accepts reports and an empty message-box log.
class FormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        G_bDispQVXX = 1;
        tell_error(-8888, "TRUE");
        tell_error(-8899, "");
        PlatformClearMessageBoxLog();
        QV_ERROR_CODE = 0;
    }
    void TearDown() override
    {
        tell_error(-8899, "");
        PlatformResetWindows();
        QV_ERROR_CODE = 0;
    }

    // Texts of the message boxes shown since the last call (warnings and errors).
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const MessageBoxRecord& r : PlatformMessageBoxLog()) out.push_back(r.text);
        PlatformClearMessageBoxLog();
        return out;
    }
    // Text of the information window (notes of code 0), empty without a window.
    static std::string Notes()
    {
        if (!GetQvxxWindow()) return "";
        std::string t;
        if (!PlatformEditState(GetQvxxWindow()->m_RichEdit.GetSafeHwnd(), &t, nullptr, nullptr,
                               nullptr))
            return "";
        return t;
    }

    TempDir tmp;
};

// Every occurrence of a pair "code\nvalue\n" in a file text.
inline int CountPairs(const std::string& text, const std::string& code, const std::string& value)
{
    const std::string pair = code + "\n" + value + "\n";
    int n = 0;
    for (size_t p = text.find(pair); p != std::string::npos; p = text.find(pair, p + 1)) {
        if (p == 0 || text[p - 1] == '\n') ++n;
    }
    return n;
}

// The entities of a memory document in list order.
inline std::vector<ACAD_ENTITY*> Entities(DXF& d)
{
    std::vector<ACAD_ENTITY*> v;
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos)));
    return v;
}

inline std::vector<ACAD_BLOCK*> Blocks(DXF& d)
{
    std::vector<ACAD_BLOCK*> v;
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<ACAD_BLOCK*>(d.m_BlockList.GetNext(pos)));
    return v;
}

inline std::vector<ACAD_POLYLINE::ACAD_VERTEX*> Vertices(ACAD_POLYLINE& p)
{
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v;
    for (POSITION pos = p.m_Vertex.GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(p.m_Vertex.GetNext(pos)));
    return v;
}

} // namespace v3dtest
