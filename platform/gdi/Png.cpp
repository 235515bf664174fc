// PNG snapshots of what the GDI drew (8-bit RGB), written and read with libpng.
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiInternal.h"

namespace {

// Writes a width x height 8-bit RGB image whose rows fill(y, row) puts out, at a zlib level
// (-1: the library's default).
template <class Fill>
bool WriteRgbPng(const char* path, int width, int height, int level, Fill fill)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    // The three null arguments leave libpng's own error handling in place: it reports the error,
    // then jumps to the buffer set below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // Made before the jump point, so that an error coming back there still finds it whole and the
    // return frees it.
    std::vector<png_byte> row((size_t)width * 3);
    // setjmp gives 0 at first; an error in a later libpng call lands here again with another
    // value. Whatever was written by then stays on disk, so callers must go by the result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    if (level >= 0) {
        // Pages are mostly paper: runs compress well without filtering.
        png_set_compression_level(png, level);
        // Z_RLE looks only for repeats of the byte just before, which is quick and does well on
        // long even runs.
        png_set_compression_strategy(png, Z_RLE);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // One buffer serves the rows in turn, so fill has to set all width * 3 bytes or the row
        // above shows through.
        fill(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing puts out what stdio still holds, and a full disk may show only here, so the close
    // decides the result.
    return std::fclose(f) == 0;
}

// Takes 0x00RRGGBB and ignores the top byte: 0x123456 goes out as the bytes 12, 34, 56.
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
        // Only this layout may be read as four plain bytes; other surfaces go through Get, which
        // knows their pixel size.
        if (s.bpp == 32 && !s.mono) {
            // B, G, R, A bytes to R, G, B
            const uint8_t* src = s.Row(y);
            for (int x = 0; x < s.width; ++x, src += 4, row += 3) {
                row[0] = src[2];
                row[1] = src[1];
                row[2] = src[0];
            }
            return;
        }
        for (int x = 0; x < s.width; ++x) PutRgb(row + (size_t)x * 3, s.Get(x, y));
    });
}

bool PlatformGdiWritePng(const GdiImage& img, const char* path)
{
    // The pixel count is checked before the rows are indexed, with the product taken in size_t.
    if (!path || img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < (size_t)img.width * img.height)
        return false;
    return WriteRgbPng(path, img.width, img.height, -1, [&](int y, png_byte* row) {
        const uint32_t* src = &img.pixels[(size_t)y * img.width];
        for (int x = 0; x < img.width; ++x) PutRgb(row + (size_t)x * 3, src[x]);
    });
}

namespace v3d_internal {
namespace {

// A reading place in memory that the caller owns; it must stay in place until the decoding ends.
struct PngSource {
    const unsigned char* p;
    size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return but jumps to the decoder's jump point, so the copy below never
    // reads past the end.
    if (n > src->left) png_error(png, "short");
    std::memcpy(out, src->p, n);
    src->p += n;
    src->left -= n;
}

} // namespace

// Decodes into 0x00RRGGBB pixels, top row first. On failure the sizes are left alone, while the
// pixels may already have been replaced, so nothing may be used unless the result is true.
bool PngDecode(const unsigned char* data, size_t size, size_t maxPixels, int* pw, int* ph,
               std::vector<uint32_t>* pixels)
{
    // The size test comes first because the signature check reads eight bytes. Nothing is taken
    // from the source here, so png_read_info still meets the signature itself.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngSource src{data, size};
    // made before the jump point: a failure inside libpng comes back past them
    std::vector<png_byte> row;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, ReadFromMemory);
    png_read_info(png, info);
    // Palette, grey, 16-bit and transparent pictures are all turned into three 8-bit channels, so
    // the loop below needs to know just one layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Has to follow the requests above and precede the questions below: channels and row bytes are
    // then those of the converted rows.
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The limit is tested before the big buffers are made, in 64 bits so that the product cannot
    // wrap.
    if (png_get_channels(png, info) != 3 || w == 0 || h == 0 ||
        (unsigned long long)w * h > maxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // the whole picture at once, so that interlaced files are put together too
    const size_t stride = png_get_rowbytes(png, info);
    row.resize(stride * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = row.data() + stride * y;
    png_read_image(png, rows.data());
    pixels->assign((size_t)w * h, 0);
    for (png_uint_32 y = 0; y < h; ++y)
        for (png_uint_32 x = 0; x < w; ++x) {
            const png_byte* px = rows[y] + (size_t)x * 3;
            (*pixels)[(size_t)y * w + x] = ((uint32_t)px[0] << 16) | ((uint32_t)px[1] << 8) | px[2];
        }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *pw = (int)w;
    *ph = (int)h;
    return true;
}

} // namespace v3d_internal

bool PlatformGdiReadPng(const char* path, GdiImage* img)
{
    if (!path || !img) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    // At most 2^28 pixels are accepted. An empty file ends in the decoder's size test.
    return v3d_internal::PngDecode(bytes.data(), bytes.size(), (size_t)1 << 28, &img->width,
                                   &img->height, &img->pixels);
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
