// PNG snapshots of what the GDI drew (8-bit RGB), written and read with libpng.
#include <png.h>

#include <cstdio>

#include "platform/gdi/GdiInternal.h"

bool PlatformGdiWritePng(const GdiImage& img, const char* path)
{
    if (!path || img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < (size_t)img.width * img.height)
        return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    std::vector<png_byte> row((size_t)img.width * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)img.width, (png_uint_32)img.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = img.pixels[(size_t)y * img.width + x];
            row[(size_t)x * 3] = (png_byte)(p >> 16);
            row[(size_t)x * 3 + 1] = (png_byte)(p >> 8);
            row[(size_t)x * 3 + 2] = (png_byte)p;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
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
