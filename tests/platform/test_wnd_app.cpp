// The application object: the default object, the profile kept in a file per application in
// the profile folder (surviving a new application object), and cursors set and read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"

namespace {

// Gives each test reset window state and a profile folder of its own, so that no test reads
// settings another one wrote.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        // The fixture does not create "profiles/sub", so the first profile write also has to cope
        // with a folder that may not be there yet.
        PlatformSetProfileFolder((dir.path() + "profiles/sub").c_str());
    }
    void TearDown() override
    {
        // Runs before dir is destroyed, so the setting no longer names this test's folder by then.
        PlatformSetProfileFolder(nullptr);
        PlatformResetWindows();
    }
    TempDir dir;
};

TEST_F(AppTest, DefaultObjectWhenTheHostMadeNone)
{
    CWinApp* def = AfxGetApp();
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->m_pszAppName, AfxGetAppName());
    {
        // Constructing the object makes it the current application, and the end of the block has
        // to bring back the very same default object.
        CWinApp host("宿主程序");
        EXPECT_EQ(AfxGetApp(), &host) << "the host's object replaces the default one";
        EXPECT_STREQ(AfxGetApp()->m_pszProfileName, "宿主程序.INI");
    }
    EXPECT_EQ(AfxGetApp(), def);
}

TEST_F(AppTest, ProfileSurvivesANewApplicationObject)
{
    // Zero bytes in the middle and at the end, and 0xFF, show that the data is stored with its
    // length and not as text.
    BYTE margins[] = {0x10, 0x00, 0xFF, 0x7F, 0x00};
    {
        CWinApp app("计算程序");
        EXPECT_TRUE(app.WriteProfileInt("WqPrint", "Copies", -3));
        EXPECT_TRUE(app.WriteProfileString("WqPrint", "Printer", "激光 打印机"));
        EXPECT_TRUE(app.WriteProfileBinary("WqPrint", "PageMargin", margins, sizeof margins));
        EXPECT_TRUE(app.WriteProfileString("Other", "Gone", "x"));
        // A null value removes the entry, and a null entry name, as for "Drop" below, removes the
        // whole section.
        EXPECT_TRUE(app.WriteProfileString("Other", "Gone", nullptr));
        EXPECT_TRUE(app.WriteProfileString("Drop", "a", "1"));
        EXPECT_TRUE(app.WriteProfileString("Drop", nullptr, nullptr));
        // An entry takes one line and a section name stands in brackets, so a line break in a
        // value or a ']' in a section name would garble the file and is refused.
        EXPECT_FALSE(app.WriteProfileString("Bad", "entry", "two\nlines"));
        EXPECT_FALSE(app.WriteProfileString("Bad]", "entry", "x"));
    }
    // The first object is gone by now, so what this one returns must come from the file.
    CWinApp again("计算程序");
    std::string path = again.GetProfilePath().GetString();
    EXPECT_EQ(path, dir.path() + "profiles/sub/计算程序.INI");
    struct IntCase {
        const char* section;
        const char* entry;
        int def;
        int want;
    };
    // The removed entries give back the caller's default, just like one that was never written.
    const IntCase ints[] = {{"WqPrint", "Copies", 0, -3},
                            {"wqprint", "copies", 0, -3}, // names without case
                            {"WqPrint", "Missing", 7, 7},
                            {"Other", "Gone", 5, 5},
                            {"Drop", "a", 9, 9}};
    for (const IntCase& c : ints)
        EXPECT_EQ((int)again.GetProfileInt(c.section, c.entry, c.def), c.want) << c.entry;
    EXPECT_EQ(again.GetProfileString("WqPrint", "Printer"), "激光 打印机");
    EXPECT_EQ(again.GetProfileString("WqPrint", "None", "默认"), "默认");
    BYTE* data = nullptr;
    UINT n = 0;
    ASSERT_TRUE(again.GetProfileBinary("WqPrint", "PageMargin", &data, &n));
    ASSERT_EQ(n, sizeof margins);
    EXPECT_EQ(std::memcmp(data, margins, n), 0);
    // The call allocates the buffer and the caller owns it, to be released with delete[].
    delete[] data;
    EXPECT_FALSE(again.GetProfileBinary("WqPrint", "Printer", &data, &n)) << "not binary";
    // data still held the released pointer, so the failing call itself must have set it to null.
    EXPECT_EQ(data, nullptr);

    CWinApp other("另一程序");
    EXPECT_EQ((int)other.GetProfileInt("WqPrint", "Copies", 1), 1) << "a file per application";
}

TEST_F(AppTest, ProfileNameCannotLeaveTheFolder)
{
    CWinApp app("x");
    // Only the last part of the name is used, so "../../escape.ini" ends up as "escape.ini" inside
    // the profile folder.
    app.m_pszProfileName = "../../escape.ini";
    EXPECT_EQ(std::string(app.GetProfilePath().GetString()),
              dir.path() + "profiles/sub/escape.ini");
}

TEST_F(AppTest, CursorsSetAndRead)
{
    const BYTE group[] = {0, 0, 2, 0, 1, 0}; // a cursor group header, enough for the registry
    HINSTANCE host = AfxGetInstanceHandle();
    PlatformRegisterResource(host, RT_GROUP_CURSOR, MAKEINTRESOURCE(32739), 0, group, sizeof group);
    CWinApp app("cursors");
    // A cursor with the resource it must trace back to; a null module stands for the system's own
    // cursors.
    struct Case {
        HCURSOR cursor;
        HMODULE module;
        UINT id;
    };
    const Case cases[] = {
        {app.LoadStandardCursor(IDC_ARROW), nullptr, 32512},
        {app.LoadStandardCursor(IDC_CROSS), nullptr, 32515},
        {app.LoadCursor(32739), host, 32739},
        {::LoadCursor(nullptr, IDC_HAND), nullptr, 32649},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.cursor, nullptr) << c.id;
        SetCursor(c.cursor);
        EXPECT_EQ(PlatformCurrentCursor(), c.cursor);
        // Starts as a value that is not null, so that a null module in the result was really
        // written by the call.
        HMODULE m = reinterpret_cast<HMODULE>(1);
        UINT id = 0;
        ASSERT_TRUE(PlatformCursorResource(PlatformCurrentCursor(), &m, &id));
        EXPECT_EQ(m, c.module);
        EXPECT_EQ(id, c.id);
    }
    EXPECT_EQ(app.LoadCursor(32740), nullptr) << "no such resource";
    EXPECT_EQ(app.LoadCursor(32739), app.LoadCursor(32739)) << "one handle per resource";
    // Takes the entry out again, so that it does not outlast the local array it was registered
    // from.
    PlatformUnregisterResource(host, RT_GROUP_CURSOR, MAKEINTRESOURCE(32739), 0);
}

} // namespace
