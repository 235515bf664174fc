// The outside DXF reader of the tests: python3-ezdxf under /usr/bin/python3. A test that needs
// it starts with V3D_REQUIRE_EZDXF(), which skips the test with a message when it is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace v3dtest {

inline const char* PythonPath()
{
    return "/usr/bin/python3";
}

// Runs a shell command; its exit status (-1 when it did not run or end normally) and everything
// it printed on both outputs.
inline int RunCommand(const std::string& cmd, std::string& out)
{
    out.clear();
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Whether the outside reader can be imported (asked once per test program).
inline bool EzdxfAvailable()
{
    static const int available = [] {
        std::string out;
        return RunCommand(std::string(PythonPath()) + " -c 'import ezdxf'", out) == 0 ? 1 : 0;
    }();
    return available == 1;
}

// Runs the script file with the arguments (each quoted for the shell); its exit status and
// output as RunCommand gives them.
inline int RunPythonScript(const std::string& script, std::initializer_list<std::string> args,
                           std::string& out)
{
    std::string cmd = std::string(PythonPath()) + " '" + script + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    return RunCommand(cmd, out);
}

} // namespace v3dtest

#define V3D_REQUIRE_EZDXF()                                                                        \
    do {                                                                                           \
        if (!::v3dtest::EzdxfAvailable())                                                          \
            GTEST_SKIP() << "python3-ezdxf is not installed (/usr/bin/python3 cannot import it)";  \
    } while (0)
