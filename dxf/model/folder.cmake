# The DXF line reader takes lines straight from a C stream's read buffer where the C library's
# stream layout is known (the GNU C library's FILE fields); elsewhere it uses the portable calls.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cstdio>
int main()
{
    FILE* fp = stdin;
    char* p = fp->_IO_read_ptr;
    p = fp->_IO_read_end;
    p = fp->_IO_read_base;
    p = fp->_IO_write_ptr;
    p = fp->_IO_write_base;
    return static_cast<int>(fp->_offset) + fp->_flags + fp->_mode + (p != nullptr);
}
]=] V3D_HAVE_GLIBC_STREAM_BUFFER)
# The whole library is compiled with the same choice, as the line reader's inline path is used by
# the pair reader and the document reader too.
if(V3D_HAVE_GLIBC_STREAM_BUFFER)
    target_compile_definitions(Vantrel3DBIM_objects PRIVATE V3D_HAVE_GLIBC_STREAM_BUFFER=1)
endif()
