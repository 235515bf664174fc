#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/common/TempDir.h"

namespace {

int64_t g_clockMs = 0;
int64_t TestClock()
{
    return g_clockMs;
}

// Log file in a temporary folder, local time UTC, the platform clock under the test's hand.
class ReporterLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldLog = G_strLogFilePath;
        G_strLogFilePath = dir.File("log.txt").c_str();
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz) m_oldTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        m_oldClock = v3d_set_time_source(TestClock);
        g_clockMs = 1769936703250LL; // 2026-02-01 09:05:03.250
    }
    void TearDown() override
    {
        v3d_set_time_source(m_oldClock);
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        G_strLogFilePath = m_oldLog;
    }
    std::string log() const { return dir.Read("log.txt"); }

    TempDir dir;
    CString m_oldLog;
    std::string m_oldTz;
    bool m_hadTz = false;
    v3d_time_source m_oldClock = nullptr;
};

TEST_F(ReporterLogTest, LogFileModesAndSetting)
{
    tell_error2(-1111, "first %d\n", 1);
    tell_error2(7, "second %s", "x");
    EXPECT_EQ(log(), "first 1\nsecond x");
    // Written regardless of the master switch.
    G_bDispQVXX = 0;
    tell_error2(0, "|third");
    G_bDispQVXX = 1;
    EXPECT_EQ(log(), "first 1\nsecond x|third");
    tell_error2(-1111, "%s", "new");
    EXPECT_EQ(log(), "new");
    // Longer text is cut to 599 bytes.
    tell_error2(-1111, "%s", std::string(2000, 'a').c_str());
    EXPECT_EQ(log(), std::string(599, 'a'));

    // Without the global the environment variable names the file, else the temp folder.
    G_strLogFilePath = "";
    setenv("VANTREL3DBIM_LOG", dir.File("env.txt").c_str(), 1);
    EXPECT_EQ(std::string(GetQvLogFilePath()), dir.File("env.txt"));
    tell_error2(-1111, "env");
    EXPECT_EQ(dir.Read("env.txt"), "env");
    unsetenv("VANTREL3DBIM_LOG");
    char tmp[512];
    GetTempPath(sizeof tmp, tmp);
    EXPECT_EQ(std::string(GetQvLogFilePath()), std::string(tmp) + "wq_temp.txt");
    // An unwritable path is skipped silently.
    G_strLogFilePath = dir.File("no/such/folder/log.txt").c_str();
    tell_error2(0, "lost");
}

TEST_F(ReporterLogTest, StopwatchLinesAndElapsedTime)
{
    tell_error2(-1111, "%s", "");
    CSpeedBench bench(2);
    // No earlier reading: Run answers 1.0.
    EXPECT_EQ(bench.Run("r0"), 1.0);
    EXPECT_EQ(bench.Start("start"), 1);
    g_clockMs += 1500;
    EXPECT_DOUBLE_EQ(bench.Run("step"), 1.5);
    EXPECT_EQ(log(), "r0 9时5分3.250秒\t 用时　  0.000秒\n"
                     "start 9时5分3.250秒\t"
                     "step 9时5分4.750秒\t 用时　  1.500秒\n");

    // Silent mode still takes its readings: Run measures from the last one.
    CSpeedBench quiet(0);
    quiet.Start("q");
    g_clockMs += 250;
    quiet.End("q");
    g_clockMs += 2000;
    EXPECT_DOUBLE_EQ(quiet.Run("q"), 2.0);
    CSpeedBench copy(quiet);
    g_clockMs += 1000;
    EXPECT_DOUBLE_EQ(copy.Run("c"), 1.0);
    EXPECT_EQ(log().find('q'), std::string::npos);

    // A label longer than 199 bytes is cut.
    tell_error2(-1111, "%s", "");
    CSpeedBench longLabel(2);
    longLabel.Start(std::string(500, 'L').c_str());
    EXPECT_EQ(log().substr(0, 200), std::string(199, 'L') + " ");
}

} // namespace
