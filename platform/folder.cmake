# The platform's GDI draws text with FreeType (faces found through fontconfig) and writes PNG
# snapshots with libpng. iconv comes with the C library.
pkg_check_modules(V3D_GDI REQUIRED IMPORTED_TARGET freetype2 fontconfig libpng)
target_link_libraries(Vantrel3DBIM_objects PUBLIC PkgConfig::V3D_GDI)

# OpenGL contexts come from EGL (Mesa's surfaceless platform). Hosts draw into the library's
# OpenGL windows with OpenGL and GLU themselves, so those two are part of the library's link
# interface.
pkg_check_modules(V3D_GL REQUIRED IMPORTED_TARGET egl opengl glu)
target_link_libraries(Vantrel3DBIM_objects PUBLIC PkgConfig::V3D_GL)
target_link_libraries(Vantrel3DBIM INTERFACE OpenGL GLU)
