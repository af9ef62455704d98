// PNG encoding for the platform contract's ktWritePNGFile.

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "kite/base/KTLog.h"
#include "kite/platform/KTPlatform.h"

namespace kite {

namespace {

// The libpng write callback appends each chunk to the std::string set as the io pointer, so the
// whole PNG is built in memory before any file is written.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered, so there is nothing to flush.
void flushNothing(png_structp) {}

bool encode(std::string& out, const unsigned char* rgba, int width, int height, bool bottomUp) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // png_destroy_write_struct accepts null structures, so one cleanup covers both creation
    // failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Rows are only re-pointed, not copied: with bottomUp and height 3, output rows 0, 1 and 2
        // read source rows 2, 1 and 0.
        const int src = bottomUp ? height - 1 - y : y;
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<size_t>(src) * stride);
    }
    // With no custom handlers, libpng's default error path prints the message and longjmps here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool ktWritePNGFile(const std::string& path, const unsigned char* rgba, int width, int height,
                    bool bottomUp) {
    // Invalid arguments fail before any encoding work.
    if (path.empty() || !rgba || width <= 0 || height <= 0) {
        KTLog("PNG: nothing to write to %s", path.empty() ? "(no path)" : path.c_str());
        return false;
    }
    std::string bytes;
    if (!encode(bytes, rgba, width, height, bottomUp)) {
        KTLog("PNG: encoding %s failed", path.c_str());
        return false;
    }
    // Only fully encoded bytes reach the atomic write, so an encoding failure never touches the
    // file.
    return ktWriteFileAtomically(path, bytes);
}

} // namespace kite
