// A temporary folder for one test: made under the folder named by V3D_TEST_TMP when set (else
// /tmp), removed with everything in it when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cstdint>
#include <vector>
#include <system_error>

class TempDir {
public:
    TempDir()
    {
        std::string base = "/tmp";
        const char* env = std::getenv("V3D_TEST_TMP");
        if (env != nullptr && *env != '\0') {
            std::error_code ec;
            std::filesystem::create_directories(env, ec);
            base = std::filesystem::absolute(env, ec).string();
            if (ec) base = env;
        }
        std::string templ = base + "/v3dtest-XXXXXX";
        if (char* made = mkdtemp(&templ[0]))
            m_path = std::string(made) + "/";
        else
            ADD_FAILURE() << "cannot make a temporary folder under " << base;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with '/'; empty when it could not be made.
    const std::string& path() const { return m_path; }
    // The path of a file (or sub-path) inside the folder.
    std::string File(const std::string& name) const { return m_path + name; }

    // Writes the bytes as a file of the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string p = File(name);
        FILE* fp = std::fopen(p.c_str(), "wb");
        if (fp == nullptr) {
            ADD_FAILURE() << "cannot write " << p;
            return p;
        }
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
        return p;
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // The bytes of a file of the folder, "<missing>" when it cannot be opened.
    std::string Read(const std::string& name) const
    {
        std::string bytes;
        FILE* fp = std::fopen(File(name).c_str(), "rb");
        if (fp == nullptr) return "<missing>";
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.append(buf, n);
        std::fclose(fp);
        return bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

private:
    std::string m_path;
};
