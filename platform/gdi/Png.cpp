// PNG snapshots of what the GDI drew (8-bit RGB), written and read with libpng.
#include <png.h>

#include <cstdio>

#include "platform/gdi/GdiInternal.h"

namespace {

// Writes a width x height 8-bit RGB image whose rows fill(y, row) puts out, at a zlib level
// (-1: the library's default).
template <class Fill>
bool WriteRgbPng(const char* path, int width, int height, int level, Fill fill)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    std::vector<png_byte> row((size_t)width * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    if (level >= 0) {
        png_set_compression_level(png, level);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fill(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

void PutRgb(png_byte* out, uint32_t p)
{
    out[0] = (png_byte)(p >> 16);
    out[1] = (png_byte)(p >> 8);
    out[2] = (png_byte)p;
}

} // namespace

bool v3d_internal::WriteSurfacePng(const Surface& s, const char* path, int level)
{
    if (!path || s.width <= 0 || s.height <= 0) return false;
    return WriteRgbPng(path, s.width, s.height, level, [&](int y, png_byte* row) {
        for (int x = 0; x < s.width; ++x) PutRgb(row + (size_t)x * 3, s.Get(x, y));
    });
}

bool PlatformGdiWritePng(const GdiImage& img, const char* path)
{
    if (!path || img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < (size_t)img.width * img.height)
        return false;
    return WriteRgbPng(path, img.width, img.height, -1, [&](int y, png_byte* row) {
        const uint32_t* src = &img.pixels[(size_t)y * img.width];
        for (int x = 0; x < img.width; ++x) PutRgb(row + (size_t)x * 3, src[x]);
    });
}

bool PlatformGdiReadPng(const char* path, GdiImage* img)
{
    if (!path || !img) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    int w = (int)png_get_image_width(png, info), h = (int)png_get_image_height(png, info);
    if (png_get_channels(png, info) != 3 || w <= 0 || h <= 0 || (long)w * h > (1L << 28)) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    row.resize(png_get_rowbytes(png, info));
    img->width = w;
    img->height = h;
    img->pixels.assign((size_t)w * h, 0);
    for (int y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < w; ++x)
            img->pixels[(size_t)y * w + x] = ((uint32_t)row[(size_t)x * 3] << 16) |
                                             ((uint32_t)row[(size_t)x * 3 + 1] << 8) |
                                             row[(size_t)x * 3 + 2];
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

bool PlatformGdiSnapshot(HDC hdc, const char* path)
{
    GdiImage img;
    return PlatformGdiCapture(hdc, &img) && PlatformGdiWritePng(img, path);
}

bool PlatformGdiSnapshotBitmap(HBITMAP hbm, const char* path)
{
    GdiImage img;
    return PlatformGdiCaptureBitmap(hbm, &img) && PlatformGdiWritePng(img, path);
}
