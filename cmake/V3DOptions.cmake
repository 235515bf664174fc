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
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
