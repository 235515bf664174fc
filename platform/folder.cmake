# The platform's GDI draws text with FreeType (faces found through fontconfig) and writes PNG
# snapshots with libpng. iconv comes with the C library.
pkg_check_modules(V3D_GDI REQUIRED IMPORTED_TARGET freetype2 fontconfig libpng)
target_link_libraries(Vantrel3DBIM_objects PUBLIC PkgConfig::V3D_GDI)
