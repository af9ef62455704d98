/*
 * Wraps a GL texture and fills it from raw pixels, decoded images, rendered text, or the PVR and
 * ETC loaders. Images go through initWithImage, which picks a pixel format, converts the pixels
 * with convertPixels when that format needs it, and uploads through initWithData. Text is drawn by
 * renderText and then either uploaded the same way or, by updateWithString, written into the
 * existing texture. Two file-wide settings apply to every texture made afterwards: the default
 * format for images with alpha and the premultiplied flag for PVR files. Each init records the
 * storage size in pixels, the content size and the fractions m_maxS and m_maxT of the storage that
 * the content covers.
 */
#include "kite/textures/KTTexture2D.h"

#include <algorithm>
#include <new>
#include <vector>

#include "kite/base/KTConfiguration.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTFrameState.h"
#include "kite/labels/KTFontDefinition.h"
#include "kite/platform/KTImage.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/shaders/KTTypes.h"
#include "kite/textures/KTTextureETC.h"
#include "kite/textures/KTTexturePVR.h"

namespace kite {

namespace {

// Format chosen for every image with alpha; updateWithString works only while it is RGBA8888.
KTTexture2DPixelFormat g_defaultAlphaPixelFormat = kKTTexture2DPixelFormat_Default;
bool g_PVRHaveAlphaPremultiplied = false;

// Indexed directly by format value, so the enum must run from RGBA8888 = 0 to PVRTC2 = 9 in this
// order.
const char* const kFormatNames[] = {"RGBA8888", "RGB888",   "RGB565", "A8",     "I8",
                                    "AI88",     "RGBA4444", "RGB5A1", "PVRTC4", "PVRTC2"};
// RGB888 is listed at 32 bits; unpackAlignmentFor uses 24 for it, because the rows convertPixels
// makes for it hold 3 bytes per pixel.
const unsigned int kFormatBits[] = {32, 32, 16, 8, 8, 16, 16, 16, 4, 2};

// GL format and type of the uploadable formats, in format order.
struct GLUpload {
    GLenum format;
    GLenum type;
};
// Only the eight uncompressed formats appear, so indexing is valid only from RGBA8888 to RGB5A1.
const GLUpload kUploads[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},            // RGBA8888
    {GL_RGB, GL_UNSIGNED_BYTE},             // RGB888
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},      // RGB565
    {GL_ALPHA, GL_UNSIGNED_BYTE},           // A8
    {GL_LUMINANCE, GL_UNSIGNED_BYTE},       // I8
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}, // AI88
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},   // RGBA4444
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},   // RGB5A1
};

bool isKnownFormat(KTTexture2DPixelFormat format) {
    return format >= kKTTexture2DPixelFormat_RGBA8888 && format <= kKTTexture2DPixelFormat_PVRTC2;
}

} // namespace

KTTexture2D::KTTexture2D()
    : m_pixelFormat(kKTTexture2DPixelFormat_Default), m_pixelsWide(0), m_pixelsHigh(0), m_name(0),
      m_maxS(0), m_maxT(0), m_hasPremultipliedAlpha(false), m_hasMipmaps(false),
      m_shaderProgram(nullptr) {}

// A name of 0 means no texture was ever made, so nothing is deleted.
KTTexture2D::~KTTexture2D() {
    if (m_shaderProgram)
        m_shaderProgram->release();
    if (m_name)
        ktGLDeleteTexture(m_name);
}

// 200 pixels of content at scale factor 2 gives 100.
KTSize KTTexture2D::getContentSize() {
    float scale = g_frameState.contentScaleFactor;
    return KTSize(m_contentSize.width / scale, m_contentSize.height / scale);
}

void KTTexture2D::setShaderProgram(KTGLProgram* program) {
    // Retaining the new program before releasing the old one keeps it alive when the same program
    // is set again.
    if (program)
        program->retain();
    if (m_shaderProgram)
        m_shaderProgram->release();
    m_shaderProgram = program;
}

const char* KTTexture2D::stringForFormat() {
    // Unknown formats give "" here and 0xFFFFFFFF from bitsPerPixelForFormat instead of reading
    // past the tables.
    return isKnownFormat(m_pixelFormat) ? kFormatNames[m_pixelFormat] : "";
}

unsigned int KTTexture2D::bitsPerPixelForFormat() {
    return bitsPerPixelForFormat(m_pixelFormat);
}

unsigned int KTTexture2D::bitsPerPixelForFormat(KTTexture2DPixelFormat format) {
    return isKnownFormat(format) ? kFormatBits[format] : 0xFFFFFFFFu;
}

void KTTexture2D::setDefaultAlphaPixelFormat(KTTexture2DPixelFormat format) {
    g_defaultAlphaPixelFormat = format;
}

KTTexture2DPixelFormat KTTexture2D::defaultAlphaPixelFormat() {
    return g_defaultAlphaPixelFormat;
}

void KTTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    g_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool KTTexture2D::PVRImagesHavePremultipliedAlphaFlag() {
    return g_PVRHaveAlphaPremultiplied;
}

// Returns the largest of 8, 4, 2 and 1 that divides the row length in bytes, so GL reads the rows
// without padding. RGB888 at 5 pixels wide is 15 bytes and gets 1; RGBA8888 at 3 pixels wide is 12
// bytes and gets 4.
int KTTexture2D::unpackAlignmentFor(KTTexture2DPixelFormat format, unsigned int pixelsWide) {
    unsigned int bits =
        format == kKTTexture2DPixelFormat_RGB888 ? 24 : bitsPerPixelForFormat(format);
    unsigned long long bytesPerRow = (unsigned long long)pixelsWide * bits / 8;
    if (bytesPerRow % 8 == 0)
        return 8;
    if (bytesPerRow % 4 == 0)
        return 4;
    if (bytesPerRow % 2 == 0)
        return 2;
    return 1;
}

bool KTTexture2D::initWithData(const void* data, KTTexture2DPixelFormat pixelFormat,
                               unsigned int pixelsWide, unsigned int pixelsHigh,
                               const KTSize& contentSize) {
    // Must be set before glTexImage2D, which reads client memory with the current alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(pixelFormat, pixelsWide));
    glGenTextures(1, &m_name);
    ktGLBindTexture2D(m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Formats 0 to 7 upload as level 0 with internal format = format; the others upload nothing.
    if (pixelFormat >= kKTTexture2DPixelFormat_RGBA8888 &&
        pixelFormat <= kKTTexture2DPixelFormat_RGB5A1) {
        const GLUpload& upload = kUploads[pixelFormat];
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format),
                     static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh), 0,
                     upload.format, upload.type, data);
    }

    m_contentSize = contentSize;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_pixelFormat = pixelFormat;
    // Fraction of the storage that the content covers: content 100 wide in storage 128 gives
    // 0.78125; zero-size storage gives 0.
    m_maxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0;
    m_maxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0;
    // Reset here; callers that know the real value set the flag after this call.
    m_hasPremultipliedAlpha = false;
    m_hasMipmaps = false;
    setShaderProgram(KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTexture));
    return true;
}

bool KTTexture2D::initWithImage(KTImage* uiImage) {
    if (!uiImage)
        return false;
    unsigned int width = uiImage->getWidth(), height = uiImage->getHeight();
    unsigned int maxSize =
        static_cast<unsigned int>(KTConfiguration::sharedConfiguration()->getMaxTextureSize());
    // Checked before any conversion, so oversized images never reach the upload.
    if (width > maxSize || height > maxSize) {
        KTLog("image of %ux%u refused: textures are at most %u pixels on a side", width, height,
              maxSize);
        return false;
    }
    if (!uiImage->getData())
        return false;
    return initPremultipliedATextureWithImage(uiImage, width, height);
}

// Input pixels are 4 bytes each with alpha and 3 without. A null return means either that no
// conversion exists for that pair or that allocation failed, and the caller tells which. Each
// buffer is non-empty even for zero pixels.
unsigned char* KTTexture2D::convertPixels(const unsigned char* pixels, unsigned int pixelCount,
                                          bool hasAlpha, KTTexture2DPixelFormat format) {
    const size_t count = pixelCount;
    const size_t step = hasAlpha ? 4 : 3;
    switch (format) {
        case kKTTexture2DPixelFormat_RGB565: {
            uint16_t* out = new (std::nothrow) uint16_t[count ? count : 1];
            if (!out)
                return nullptr;
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* p = pixels + i * step;
                // Keeps the top 5, 6 and 5 bits of red, green and blue: (255, 128, 0) gives
                // 0xFC00.
                out[i] =
                    static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
            }
            return reinterpret_cast<unsigned char*>(out);
        }
        case kKTTexture2DPixelFormat_RGBA4444:
        case kKTTexture2DPixelFormat_RGB5A1: {
            if (!hasAlpha)
                return nullptr;
            uint16_t* out = new (std::nothrow) uint16_t[count ? count : 1];
            if (!out)
                return nullptr;
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* p = pixels + i * 4;
                // (255, 128, 0, 255) packs to 0xF80F as 4444 and to 0xFC01 as 5551; the single
                // alpha bit is set for alpha 128 and up.
                if (format == kKTTexture2DPixelFormat_RGBA4444)
                    out[i] = static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) |
                                                   ((p[2] >> 4) << 4) | (p[3] >> 4));
                else
                    out[i] = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) |
                                                   ((p[2] >> 3) << 1) | (p[3] >> 7));
            }
            return reinterpret_cast<unsigned char*>(out);
        }
        case kKTTexture2DPixelFormat_A8: {
            if (!hasAlpha)
                return nullptr;
            unsigned char* out = new (std::nothrow) unsigned char[count ? count : 1];
            if (!out)
                return nullptr;
            // Keeps only byte 3, the alpha, of each RGBA pixel.
            for (size_t i = 0; i < count; ++i)
                out[i] = pixels[i * 4 + 3];
            return out;
        }
        case kKTTexture2DPixelFormat_RGB888: {
            if (!hasAlpha)
                return nullptr;
            unsigned char* out = new (std::nothrow) unsigned char[count ? count * 3 : 1];
            if (!out)
                return nullptr;
            // Drops the fourth byte of each pixel, leaving rows of 3 bytes.
            for (size_t i = 0; i < count; ++i) {
                out[i * 3] = pixels[i * 4];
                out[i * 3 + 1] = pixels[i * 4 + 1];
                out[i * 3 + 2] = pixels[i * 4 + 2];
            }
            return out;
        }
        default:
            return nullptr;
    }
}

bool KTTexture2D::initPremultipliedATextureWithImage(KTImage* image, unsigned int width,
                                                     unsigned int height) {
    bool hasAlpha = image->hasAlpha();
    KTTexture2DPixelFormat format;
    // Without alpha, 8 or more bits per component gets RGB888, and anything less gets RGB565.
    if (hasAlpha)
        format = g_defaultAlphaPixelFormat;
    else
        format = image->getBitsPerComponent() >= 8 ? kKTTexture2DPixelFormat_RGB888
                                                   : kKTTexture2DPixelFormat_RGB565;

    KTTexture2DPixelFormat uploadFormat = format;
    // Formats with no converter, such as RGBA8888, or RGB888 without alpha, upload the image's own
    // bytes unchanged.
    unsigned char* converted = convertPixels(image->getData(), width * height, hasAlpha, format);
    const void* upload = converted ? converted : image->getData();
    // Lists the cases where convertPixels should have made a buffer, so a null there means
    // allocation failed and no texture is made.
    bool needsConversion =
        format == kKTTexture2DPixelFormat_RGB565 ||
        (hasAlpha &&
         (format == kKTTexture2DPixelFormat_RGBA4444 || format == kKTTexture2DPixelFormat_RGB5A1 ||
          format == kKTTexture2DPixelFormat_A8 || format == kKTTexture2DPixelFormat_RGB888));
    if (needsConversion && !converted)
        return false;
    initWithData(upload, uploadFormat, width, height, KTSize(float(width), float(height)));
    // The converted copy is not needed once initWithData has uploaded it.
    delete[] converted;
    // Set after initWithData, because that call clears the flag.
    m_hasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

namespace {

// The text drawn by the platform for a font definition; null when the vertical alignment is not
// one of 0 to 2 or the rendering fails.
KTImage* renderText(const char* text, const _ktFontDefinition* textDefinition) {
    // Any m_alignment other than 0 or 1 takes the third value; the horizontal and vertical parts
    // are ORed into one ETextAlign.
    unsigned char horizontal = textDefinition->m_alignment == 0   ? 0x1
                               : textDefinition->m_alignment == 1 ? 0x3
                                                                  : 0x2;
    unsigned char vertical;
    switch (textDefinition->m_vertAlignment) {
        case 0:
            vertical = 0x10;
            break;
        case 1:
            vertical = 0x30;
            break;
        case 2:
            vertical = 0x20;
            break;
        default:
            // An unknown vertical alignment makes the whole render fail with null.
            return nullptr;
    }
    KTImage::ETextAlign align = static_cast<KTImage::ETextAlign>(vertical | horizontal);

    bool shadow = textDefinition->m_shadowEnabled;
    bool stroke = textDefinition->m_strokeEnabled;
    const ktColor3B& fill = textDefinition->m_fontFillColor;
    const ktColor3B& strokeColor = textDefinition->m_strokeColor;

    KTImage* image = new KTImage();
    // Colours go from 0-255 to 0-1, so 255 becomes 1.0; when an effect is off, its shadow
    // parameters become 0 and its stroke parameters 1. The returned image belongs to the caller,
    // who releases it.
    bool rendered = image->initWithStringShadowStroke(
        text, static_cast<int>(textDefinition->m_dimensions.width),
        static_cast<int>(textDefinition->m_dimensions.height), align,
        textDefinition->m_fontName.c_str(), textDefinition->m_fontSize, fill.r / 255.0f,
        fill.g / 255.0f, fill.b / 255.0f, shadow, shadow ? textDefinition->m_shadowOffset.width : 0,
        shadow ? textDefinition->m_shadowOffset.height : 0,
        shadow ? textDefinition->m_shadowOpacity : 0, shadow ? textDefinition->m_shadowBlur : 0,
        stroke, stroke ? strokeColor.r / 255.0f : 1, stroke ? strokeColor.g / 255.0f : 1,
        stroke ? strokeColor.b / 255.0f : 1, stroke ? textDefinition->m_strokeSize : 1);
    if (!rendered) {
        image->release();
        return nullptr;
    }
    return image;
}

// Zeros for clearing what an earlier, larger text left in a reused texture.
const unsigned char* zeroPixels(size_t bytes) {
    // Grows to the largest request seen and never shrinks, so the pointer stays valid until a
    // later, larger call.
    static std::vector<unsigned char> zeros;
    if (zeros.size() < bytes)
        zeros.assign(bytes, 0);
    return zeros.data();
}

} // namespace

bool KTTexture2D::initWithString(const char* text, _ktFontDefinition* textDefinition) {
    if (!text || !textDefinition)
        return false;
    KTImage* image = renderText(text, textDefinition);
    // The image is released either way, and by then its pixels have been uploaded.
    bool ok = image && initWithImage(image);
    if (image)
        image->release();
    return ok;
}

bool KTTexture2D::updateWithString(const char* text, _ktFontDefinition* textDefinition) {
    // Works only on an existing RGBA8888 texture without mipmaps, and only while images with alpha
    // stay RGBA8888, so the rendered bytes can be uploaded as they are.
    if (!text || !textDefinition || !m_name || m_pixelFormat != kKTTexture2DPixelFormat_RGBA8888 ||
        g_defaultAlphaPixelFormat != kKTTexture2DPixelFormat_RGBA8888 || m_hasMipmaps)
        return false;
    KTImage* image = renderText(text, textDefinition);
    if (!image)
        return false;
    const unsigned int width = image->getWidth(), height = image->getHeight();
    const unsigned int maxSize =
        static_cast<unsigned int>(KTConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (width > maxSize || height > maxSize || !image->getData()) {
        image->release();
        return false;
    }
    // Read before m_contentSize is overwritten below; these values bound what the previous text
    // covered.
    const unsigned int oldWidth = static_cast<unsigned int>(m_contentSize.width);
    const unsigned int oldHeight = static_cast<unsigned int>(m_contentSize.height);
    // In place while the text fits and still uses a fair part of the storage.
    const bool fits = width <= m_pixelsWide && height <= m_pixelsHigh &&
                      4ull * width * height >= 1ull * m_pixelsWide * m_pixelsHigh;
    ktGLBindTexture2D(m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(kKTTexture2DPixelFormat_RGBA8888, width));
    if (fits) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, image->getData());
        // What the previous text covered beyond the new one becomes transparent again: the
        // storage outside the content is always clear, as filtering at the edges expects.
        const unsigned int clearWidth = std::min(std::max(oldWidth, width), m_pixelsWide);
        const unsigned int clearHeight = std::min(std::max(oldHeight, height), m_pixelsHigh);
        // The zero buffers have no row padding, so alignment 1 matches them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (clearWidth > width)
            glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(width), 0,
                            static_cast<GLsizei>(clearWidth - width),
                            static_cast<GLsizei>(clearHeight), GL_RGBA, GL_UNSIGNED_BYTE,
                            zeroPixels(size_t(clearWidth - width) * clearHeight * 4));
        if (clearHeight > height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(height),
                            static_cast<GLsizei>(width), static_cast<GLsizei>(clearHeight - height),
                            GL_RGBA, GL_UNSIGNED_BYTE,
                            zeroPixels(size_t(width) * (clearHeight - height) * 4));
    } else {
        // The storage is reallocated at exactly the text size, so content and storage agree and
        // m_maxS and m_maxT become 1.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, image->getData());
        m_pixelsWide = width;
        m_pixelsHigh = height;
    }
    m_contentSize = KTSize(float(width), float(height));
    // In the in-place case the fractions shrink: 100 wide in storage 128 gives 0.78125.
    m_maxS = m_pixelsWide ? float(width) / float(m_pixelsWide) : 0;
    m_maxT = m_pixelsHigh ? float(height) / float(m_pixelsHigh) : 0;
    m_hasPremultipliedAlpha = image->isPremultipliedAlpha();
    image->release();
    return true;
}

bool KTTexture2D::initWithPVRFile(const char* file) {
    KTTexturePVR* pvr = new KTTexturePVR();
    // On failure the loader has released itself.
    if (!pvr->initWithContentsOfFile(file))
        return false;
    pvr->setRetainName(true);
    m_name = pvr->getName();
    // PVR content fills its storage, hence fractions of 1.
    m_maxS = 1.0f;
    m_maxT = 1.0f;
    m_pixelsWide = pvr->getWidth();
    m_pixelsHigh = pvr->getHeight();
    m_contentSize = KTSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    // Taken from the file-wide setting, which must therefore be set before loading.
    m_hasPremultipliedAlpha = g_PVRHaveAlphaPremultiplied;
    m_pixelFormat = pvr->getFormat();
    // More than one level counts as mipmapped, which makes the filter setters pick mipmap filters.
    m_hasMipmaps = pvr->getNumberOfMipmaps() > 1;
    setShaderProgram(KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTexture));
    pvr->release();
    return true;
}

bool KTTexture2D::initWithETCFile(const char* file) {
    KTTextureETC* etc = new KTTextureETC();
    bool ok = etc->initWithFile(file);
    if (ok) {
        m_name = etc->getName();
        m_maxS = 1.0f;
        m_maxT = 1.0f;
        m_pixelsWide = etc->getWidth();
        m_pixelsHigh = etc->getHeight();
        m_contentSize = KTSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
        // ETC textures are always marked premultiplied.
        m_hasPremultipliedAlpha = true;
        setShaderProgram(
            KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTexture));
    }
    // Released on success and failure alike; on success the name has already been copied.
    etc->release();
    return ok;
}

void KTTexture2D::setAliasTexParameters() {
    ktGLBindTexture2D(m_name);
    // With mipmaps, the nearest-mipmap variant keeps sampling the levels; a texture with only
    // level 0 would be incomplete under a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void KTTexture2D::setAntiAliasTexParameters() {
    ktGLBindTexture2D(m_name);
    // The same choice as setAliasTexParameters, with linear filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace kite
