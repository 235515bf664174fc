# Compile options shared by the library, its tests, benchmarks and examples.
function(v3d_compile_options target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wformat=2
        -ffp-contract=off)
    # The fuzz build uses clang, which has no GBK execution character set: literals stay UTF-8
    # there, which the byte-oriented readers under fuzzing do not depend on.
    if(NOT V3D_FUZZ)
        target_compile_options(${target} PRIVATE -fexec-charset=GBK)
    endif()
    if(V3D_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(V3D_SANITIZE)
        # GCC's "undefined" leaves out float-cast-overflow: name it, so that a real value out of
        # an integer's range that reaches a plain cast stops the run.
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
            -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    endif()
    if(V3D_FUZZ)
        # Coverage for libFuzzer in the library and the targets; the targets link the fuzzer's
        # main (fuzz/CMakeLists.txt). Clang's "undefined" includes float-cast-overflow.
        target_compile_options(${target} PRIVATE
            -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
            -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
