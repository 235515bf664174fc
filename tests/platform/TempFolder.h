// A temporary folder for one test, under V3D_TEST_TMP when set; removed with its contents.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a uniquely named directory on construction and deletes the whole tree on destruction, so
// files last as long as the object. Paths are formed by appending a name to m_path, which already
// ends with a slash. If the directory can't be made, the test is marked as failed and m_path stays
// empty.
class TempFolder {
public:
    TempFolder()
    {
        std::string base = "/tmp";
        if (const char* env = std::getenv("V3D_TEST_TMP")) {
            std::filesystem::create_directories(env);
            // An absolute base keeps the paths valid if the working directory changes later.
            base = std::filesystem::absolute(env).string();
        }
        // mkdtemp overwrites the six X characters in place, hence a modifiable string.
        std::string templ = base + "/platform-XXXXXX";
        if (char* made = mkdtemp(&templ[0]))
            m_path = std::string(made) + "/";
        else
            ADD_FAILURE() << "cannot make a temporary folder under " << base;
    }
    ~TempFolder()
    {
        // With an error code remove_all reports failures there instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        FILE* fp = std::fopen(file(name).c_str(), "wb");
        // The assertion returns from write alone; the calling test carries on.
        ASSERT_NE(fp, nullptr) << name;
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    std::string read(const std::string& name) const
    {
        std::string bytes;
        FILE* fp = std::fopen(file(name).c_str(), "rb");
        if (!fp) return "<missing>";
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.append(buf, n);
        std::fclose(fp);
        return bytes;
    }

private:
    std::string m_path;
};
