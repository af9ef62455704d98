/*
 * Turns a cairo ARGB32 surface into PNG bytes held in memory. Each premultiplied pixel word is
 * first unpacked into a straight-alpha RGBA buffer. libpng then writes that buffer through a
 * callback that appends to a vector. Any libpng error jumps back to the setjmp point, which frees
 * the writer and throws.
 */
#include "tools/resgen/Png.h"

#include <png.h>
#include <stdexcept>

namespace resgen {

namespace {

// libpng calls this for each run of output bytes; the io pointer is the vector passed to
// png_set_write_fn, so the PNG grows in memory instead of in a file.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Everything already sits in the vector, so there is nothing to flush.
void flushNothing(png_structp) {}

} // namespace

std::vector<uint8_t> encodePng(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);

    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            // cairo keeps each pixel as one native 32-bit word, with alpha in the top byte and
            // colour premultiplied by alpha.
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a != 0 && a != 255) {
                // Undo the premultiply with rounding: a=128, r=64 gives (16320+64)/128 = 128; the
                // clamps cap any channel stored above its alpha.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                if (r > 255)
                    r = 255;
                if (g > 255)
                    g = 255;
                if (b > 255)
                    b = 255;
            } else if (a == 0) {
                // Fully transparent pixels get zero colour, so any leftover colour bits never
                // reach the file.
                r = g = b = 0;
            }
            dst[x * 4 + 0] = static_cast<uint8_t>(r);
            dst[x * 4 + 1] = static_cast<uint8_t>(g);
            dst[x * 4 + 2] = static_cast<uint8_t>(b);
            dst[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: cannot create writer");
    }
    // libpng longjmps here on a write error; the writer is freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: write failed");
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * w * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace resgen
