// What only the shared library shows: this executable links libVantrel3DBIM.so like a host.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "Vantrel3DBIM.h"

TEST(SharedLibrary, HostRandIsTheCLibrarys)
{
    // The process's own rand is the C library's, untouched by the library's generator.
    srand(1);
    int c1 = rand();
    v3d_srand(1);
    v3d_rand();
    srand(1);
    EXPECT_EQ(rand(), c1);
    EXPECT_NE(c1, 41);
    // The library binds rand for itself only: the process's symbol is not the library's.
    Dl_info info;
    ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "rand"), &info), 0);
    EXPECT_EQ(std::string(info.dli_fname).find("Vantrel3DBIM"), std::string::npos)
        << info.dli_fname;
}

TEST(SharedLibrary, ExportsTheApiAndNotTheInternals)
{
    void* lib = dlopen(V3D_SHARED_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << dlerror();
    // A marked function and a marked global are reachable by name.
    EXPECT_NE(dlsym(lib, "_Z8v3d_randv"), nullptr); // v3d_rand()
    EXPECT_NE(dlsym(lib, "G_bDispQVXX"), nullptr);
    // The library's own rand is hidden: looking it up in the library finds the C library's.
    Dl_info info;
    ASSERT_NE(dladdr(dlsym(lib, "rand"), &info), 0);
    EXPECT_EQ(std::string(info.dli_fname).find("Vantrel3DBIM"), std::string::npos);
    dlclose(lib);
}
