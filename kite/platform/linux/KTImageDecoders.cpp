/*
 * Decodes PNG, JPEG, TIFF and WebP data held in memory into packed 8-bit RGBA bitmaps allocated
 * with new[], and chooses among the first three by file signature. Each decoder feeds its library
 * from the caller's buffer, rejects sides of 0 or above 65535 before allocating, and on success
 * hands the pixels to the KTDecodedImage. The PNG and JPEG paths use the libraries' setjmp/longjmp
 * error handling, so buffers freed after a jump are volatile locals. PNG alpha is premultiplied
 * here and TIFF alpha comes premultiplied from libtiff. JPEG output is opaque, and WebP output
 * keeps straight alpha.
 */
#include "kite/platform/linux/KTImageDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include "kite/base/KTLog.h"

namespace kite {

namespace {

// 65535 per side caps a bitmap at 65535*65535*4 = 17,179,344,900 bytes.
const unsigned kMaxSide = 65535;

bool sizeAllowed(const char* kind, unsigned long width, unsigned long height) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        KTLog("%s image of %lux%lu refused: each side must be 1 to %u pixels", kind, width, height,
              kMaxSide);
        return false;
    }
    return true;
}

unsigned char* allocatePixels(unsigned width, unsigned height) {
    // The product is taken in size_t because 65535*65535*4 exceeds 32 bits. nothrow yields null
    // instead of throwing, so decoders can report the failure.
    unsigned char* pixels = new (std::nothrow) unsigned char[size_t(width) * height * 4];
    if (!pixels)
        KTLog("out of memory for a %ux%u image", width, height);
    return pixels;
}

// Hands the finished bitmap over; every decoder leaves alpha premultiplied.
bool deliver(KTDecodedImage& out, unsigned char* pixels, unsigned width, unsigned height,
             bool hasAlpha) {
    out.pixels = pixels;
    out.width = width;
    out.height = height;
    out.hasAlpha = hasAlpha;
    // Opaque bitmaps are marked not premultiplied, because there is no alpha to apply.
    out.premultiplied = hasAlpha;
    return true;
}

// ---- PNG ----

struct PngSource {
    const unsigned char* data;
    size_t length;
    // Advanced only by pngRead after its bounds check, so it never passes length.
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing against the remaining length avoids overflow in offset + count. png_error jumps
    // away and does not return.
    if (count > source->length - source->offset)
        png_error(png, "file is truncated");
    memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void pngError(png_structp png, png_const_charp message) {
    KTLog("PNG decode failed: %s", message);
    // libpng requires that an error callback never return, so this jumps back to the setjmp in
    // ktDecodePNG.
    png_longjmp(png, 1);
}

// Warnings are dropped silently.
void pngWarning(png_structp, png_const_charp) {}

} // namespace

void ktPremultiplyRGBA(unsigned char* pixels, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, pixels += 4) {
        unsigned a = pixels[3];
        if (a == 255)
            continue;
        // Rounded to the nearest value: a colour byte of 200 with alpha 128 gives (25600 + 127) /
        // 255 = 100. Fully opaque pixels are skipped because they would not change.
        pixels[0] = static_cast<unsigned char>((pixels[0] * a + 127) / 255);
        pixels[1] = static_cast<unsigned char>((pixels[1] * a + 127) / 255);
        pixels[2] = static_cast<unsigned char>((pixels[2] * a + 127) / 255);
    }
}

bool ktDecodePNG(const unsigned char* data, size_t length, KTDecodedImage& out) {
    // Checking the 8-byte signature first lets non-PNG data fail before any libpng structures are
    // created.
    if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) {
        KTLog("PNG decode failed: not a PNG file");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source = {data, length, 0};
    // Declared volatile so that values assigned after setjmp are still valid when a longjmp lands
    // there.
    unsigned char* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    // Every png_error raised below, including the out-of-memory and layout checks, lands here and
    // frees whatever was allocated.
    if (setjmp(png_jmpbuf(png))) {
        delete[] pixels;
        delete[] rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool hasTRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // A tRNS chunk gives palette, grey and RGB images transparency, so it counts as alpha.
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTRNS;
    if (!sizeAllowed("PNG", width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // Together these transforms reduce every colour type to 8-bit RGBA: palette to RGB, low-depth
    // grey to 8 bits, tRNS to alpha, 16 bits stripped to 8, grey widened to RGB, and an opaque
    // 0xFF filler for images without alpha.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTRNS)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // This lets png_read_image merge interlaced passes into the full row table.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Guards the buffer: the transforms must yield exactly 4 bytes per pixel, or the rows would
    // overrun.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row layout");

    pixels = allocatePixels(width, height);
    rows = new (std::nothrow) png_bytep[height];
    if (!pixels || !rows)
        png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + size_t(y) * width * 4;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;

    // libpng delivers straight alpha, so premultiplication happens here.
    if (hasAlpha)
        ktPremultiplyRGBA(pixels, size_t(width) * height);
    return deliver(out, pixels, width, height, hasAlpha);
}

// ---- JPEG ----

namespace {

struct JpegError {
    // The manager must stay the first member, because the callbacks cast cinfo->err back to
    // JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool damaged = false; // a warning said image data is missing or garbled
};

void jpegErrorExit(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    // format_message turns the current message code into text. libjpeg requires that error_exit
    // never return, hence the longjmp.
    cinfo->err->format_message(cinfo, message);
    KTLog("JPEG decode failed: %s", message);
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// The library pads a stream that ends early (or a garbled one) and only warns; those warnings
// make the picture a failure. Others (stray bytes, unknown JFIF revision, odd scan order) are
// ignored.
void jpegWarning(j_common_ptr cinfo, int level) {
    // libjpeg calls emit_message with level -1 for warnings; other levels are trace messages and
    // are ignored.
    if (level != -1)
        return;
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
            reinterpret_cast<JpegError*>(cinfo->err)->damaged = true;
            break;
        default:
            break;
    }
}

} // namespace

bool ktDecodeJPEG(const unsigned char* data, size_t length, KTDecodedImage& out) {
    // Only very short input is rejected here; other non-JPEG data fails inside libjpeg through
    // jpegErrorExit.
    if (!data || length < 3) {
        KTLog("JPEG decode failed: not a JPEG file");
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegErrorExit;
    error.mgr.emit_message = jpegWarning;
    unsigned char* volatile pixels = nullptr;
    if (setjmp(error.jump)) {
        delete[] pixels;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The memory source reads the caller's buffer in place, so data must stay valid until
    // decompression ends.
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAllowed("JPEG", cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The library converts CMYK and YCCK only to CMYK; those become RGB below.
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // JCS_EXT_RGBA, a libjpeg-turbo colour space, writes 4 bytes per pixel with alpha 255. CMYK
    // output also has 4 components, so both layouts fill the same buffer.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    // Guards the 4-bytes-per-pixel buffer layout against any other output.
    if (cinfo.output_components != 4) {
        KTLog("JPEG decode failed: unsupported colour layout");
        longjmp(error.jump, 1);
    }
    unsigned width = cinfo.output_width, height = cinfo.output_height;
    pixels = allocatePixels(width, height);
    if (!pixels)
        longjmp(error.jump, 1);
    // One scanline per call is written straight into its place in the bitmap.
    while (cinfo.output_scanline < height) {
        JSAMPROW row = pixels + size_t(cinfo.output_scanline) * width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cmyk) {
        // Adobe's files store the four values inverted (255 is no ink).
        bool inverted = cinfo.saw_Adobe_marker;
        unsigned char* p = pixels;
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i, p += 4) {
            unsigned c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            // After inversion each channel is scaled by k: an Adobe pixel stored as 255,0,255,255
            // gives R=255, G=0, B=255, which is magenta.
            p[0] = static_cast<unsigned char>((c * k + 127) / 255);
            p[1] = static_cast<unsigned char>((m * k + 127) / 255);
            p[2] = static_cast<unsigned char>((y * k + 127) / 255);
            p[3] = 255;
        }
    }
    // The flag is read before jpeg_finish_decompress, so only warnings raised while the scanlines
    // were read count.
    bool truncated = error.damaged;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        KTLog("JPEG decode failed: data is truncated or damaged");
        delete[] pixels;
        return false;
    }
    return deliver(out, pixels, width, height, false);
}

// ---- TIFF ----

namespace {

struct TiffSource {
    const unsigned char* data;
    toff_t length;
    // tiffSeek never sets this beyond length.
    toff_t offset;
};

tsize_t tiffRead(thandle_t handle, tdata_t buffer, tsize_t size) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    // A read at or past the end returns 0, which libtiff treats as end of data.
    if (size <= 0 || source->offset >= source->length)
        return 0;
    toff_t count = static_cast<toff_t>(size);
    // A read that would cross the end is shortened to the bytes that remain.
    if (count > source->length - source->offset)
        count = source->length - source->offset;
    memcpy(buffer, source->data + source->offset, count);
    source->offset += count;
    return static_cast<tsize_t>(count);
}

tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) {
    // The stream is opened read-only, so any write reports failure.
    return -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR ? source->offset : whence == SEEK_END ? source->length : 0;
    toff_t target = base + offset;
    // A target past the end fails with -1 and leaves the offset unchanged.
    if (target > source->length)
        return static_cast<toff_t>(-1);
    source->offset = target;
    return target;
}

int tiffClose(thandle_t) {
    return 0;
}

toff_t tiffSize(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->length;
}

int tiffMap(thandle_t, tdata_t*, toff_t*) {
    // Returning 0 declines mapping, so libtiff reads through tiffRead.
    return 0;
}

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

void tiffErrorHandler(const char* module, const char* format, va_list args) {
    char message[512];
    // vsnprintf truncates longer messages to the 511 characters the buffer holds.
    vsnprintf(message, sizeof(message), format, args);
    KTLog("TIFF decode failed: %s", message);
}

void tiffWarningHandler(const char*, const char*, va_list) {}

} // namespace

bool ktDecodeTIFF(const unsigned char* data, size_t length, KTDecodedImage& out) {
    // The libtiff handlers are process-wide, so they are installed once, on the first call.
    static bool handlersSet = false;
    if (!handlersSet) {
        TIFFSetErrorHandler(tiffErrorHandler);
        TIFFSetWarningHandler(tiffWarningHandler);
        handlersSet = true;
    }
    if (!data || length < 8) {
        KTLog("TIFF decode failed: not a TIFF file");
        return false;
    }
    TiffSource source = {data, static_cast<toff_t>(length), 0};
    // In "rm", the 'm' tells libtiff not to memory-map, so every read goes through tiffRead.
    TIFF* tiff = TIFFClientOpen("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                tiffSize, tiffMap, tiffUnmap);
    if (!tiff)
        return false;
    uint32_t width = 0, height = 0;
    uint16_t extraSamples = 0;
    uint16_t* sampleInfo = nullptr;
    // A missing dimension leaves 0, which sizeAllowed then refuses.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // The defaulted query gives 0 extra samples when the tag is absent. Any extra sample is taken
    // as alpha.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraSamples, &sampleInfo);
    if (!sizeAllowed("TIFF", width, height)) {
        TIFFClose(tiff);
        return false;
    }
    unsigned char* pixels = allocatePixels(width, height);
    if (!pixels) {
        TIFFClose(tiff);
        return false;
    }
    // The RGBA interface hands back associated (premultiplied) alpha. It stops at the first
    // damaged strip or tile; going on would report a garbled picture as decoded.
    bool ok = TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(pixels),
                                        ORIENTATION_TOPLEFT, 1) != 0;
    TIFFClose(tiff);
    if (!ok) {
        delete[] pixels;
        return false;
    }
    // Packed ABGR words: on a little-endian machine the bytes are R, G, B, A.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    uint32_t* word = reinterpret_cast<uint32_t*>(pixels);
    for (size_t i = 0; i < size_t(width) * height; ++i)
        word[i] = __builtin_bswap32(word[i]);
#endif
    return deliver(out, pixels, width, height, extraSamples > 0);
}

bool ktDecodeImageBySignature(const unsigned char* data, size_t length, KTDecodedImage& out) {
    // PNG is recognised by its 8-byte signature, JPEG by FF D8 FF, and TIFF by "II" followed by 42
    // in little-endian or "MM" followed by 42 in big-endian. WebP is not tried here.
    if (data && length >= 8 && png_sig_cmp(data, 0, 8) == 0)
        return ktDecodePNG(data, length, out);
    if (data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ktDecodeJPEG(data, length, out);
    if (data && length >= 4 &&
        ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
         (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        return ktDecodeTIFF(data, length, out);
    KTLog("image decode failed: unknown image format");
    return false;
}

bool ktDecodeWebP(const unsigned char* data, size_t length, KTDecodedImage& out) {
    WebPDecoderConfig config;
    // WebPInitDecoderConfig fails when the library's ABI version does not match the header's.
    if (!data || !WebPInitDecoderConfig(&config))
        return false;
    // WebPGetFeatures reads only the header, which gives the size before any allocation.
    if (WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK) {
        KTLog("WebP decode failed: not a WebP image");
        return false;
    }
    int width = config.input.width, height = config.input.height;
    // Applies the same side limit as sizeAllowed, but checked on ints because WebP reports signed
    // sizes.
    if (width <= 0 || height <= 0 || width > int(kMaxSide) || height > int(kMaxSide)) {
        KTLog("WebP image of %dx%d refused", width, height);
        return false;
    }
    size_t stride = size_t(width) * 4;
    size_t size = stride * size_t(height);
    unsigned char* pixels = new (std::nothrow) unsigned char[size];
    if (!pixels)
        return false;
    config.output.colorspace = MODE_RGBA;
    // With external memory, libwebp decodes into this buffer and allocates none of its own, so the
    // caller's delete[] is the only release needed.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = size;
    if (WebPDecode(data, length, &config) != VP8_STATUS_OK) {
        KTLog("WebP decode failed: data is damaged or truncated");
        delete[] pixels;
        return false;
    }
    out.pixels = pixels;
    out.width = unsigned(width);
    out.height = unsigned(height);
    out.hasAlpha = config.input.has_alpha != 0;
    // MODE_RGBA is libwebp's straight-alpha layout, so the bitmap is not premultiplied.
    out.premultiplied = false;
    return true;
}

} // namespace kite
