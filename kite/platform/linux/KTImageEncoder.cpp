#include "kite/platform/linux/KTImageEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "kite/base/KTLog.h"

namespace kite {

namespace {

bool encode(FILE* file, const unsigned char* rgba, int width, int height, bool bottomUp) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        int src = bottomUp ? height - 1 - y : y;
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<size_t>(src) * stride);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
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

bool ktWritePNGFile(const char* path, const unsigned char* rgba, int width, int height,
                    bool bottomUp) {
    if (!path || !*path || !rgba || width <= 0 || height <= 0) {
        KTLog("PNG: nothing to write to %s", path ? path : "(no path)");
        return false;
    }
    const std::string temp = std::string(path) + ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        KTLog("PNG: cannot open %s for writing", temp.c_str());
        return false;
    }
    bool ok = encode(file, rgba, width, height, bottomUp);
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path) != 0)
        ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        KTLog("PNG: failed writing %s", path);
    }
    return ok;
}

} // namespace kite
