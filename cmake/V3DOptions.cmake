# Compile options shared by the library, its tests, benchmarks and examples.
function(v3d_compile_options target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra
        -fexec-charset=GBK
        -ffp-contract=off)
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
endfunction()
