/*
 * Fills a KTImage from an image file, from encoded bytes, from raw RGBA pixels or from rendered
 * text. A file is read whole through the shared file utilities and passed to initWithImageData.
 * That method sends WebP and raw data to their own paths and everything else to the platform
 * decoder, which picks the codec from the leading bytes. A successful path stores a new[] pixel
 * buffer in m_data, which the destructor deletes[].
 */
#include "kite/platform/KTImage.h"

#include <cstring>
#include <new>

#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTPlatform.h"

namespace kite {

namespace {
// Largest side accepted for raw data, the top of the unsigned short width and height fields.
const int kMaxSide = 65535;
} // namespace

KTImage::KTImage()
    : m_width(0), m_height(0), m_bitsPerComponent(0), m_data(nullptr), m_hasAlpha(false),
      m_preMulti(false) {}

KTImage::~KTImage() {
    delete[] m_data;
}

bool KTImage::initWithImageFile(const char* strPath, EImageFormat imageType) {
    if (!strPath)
        return false;
    KTFileUtils* files = KTFileUtils::sharedFileUtils();
    std::string fullPath = files->fullPathForFilename(strPath);
    unsigned long size = 0;
    // fullPath is already resolved, and getFileData resolves it again; an absolute path passes
    // straight through that second step.
    unsigned char* buffer = files->getFileData(fullPath.c_str(), "rb", &size);
    bool ok = false;
    if (!buffer || size == 0) {
        KTLog("cannot read image file %s", strPath);
    } else if (size > 0x7fffffffUL) {
        KTLog("image file %s is too large", strPath);
    } else {
        // Width and height of 0 mean a raw-data imageType fails the size check; any other type
        // except WebP goes to the signature decoder.
        ok = initWithImageData(buffer, static_cast<int>(size), imageType, 0, 0, 8);
        if (!ok)
            KTLog("cannot decode image file %s", fullPath.c_str());
    }
    delete[] buffer;
    return ok;
}

bool KTImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth,
                                int nHeight, int nBitsPerComponent) {
    if (!pData || nDataLen <= 0)
        return false;
    if (eFmt == kFmtWebp)
        return initWithWebpData(pData, nDataLen);
    if (eFmt == kFmtRawData)
        return initWithRawData(pData, nDataLen, nWidth, nHeight, nBitsPerComponent);
    return initWithDecodedData(static_cast<const unsigned char*>(pData), nDataLen, eFmt);
}

// The format argument is ignored, so a PNG default still loads a JPEG file.
bool KTImage::initWithDecodedData(const unsigned char* pData, int nDataLen, EImageFormat) {
    // Like the platform decoder, the content decides the codec, not the name.
    KTDecodedImage decoded;
    if (!ktDecodeImageBySignature(pData, static_cast<size_t>(nDataLen), decoded))
        return false;
    // The decoder refuses sides above 65535, so these casts keep the full value.
    m_width = static_cast<unsigned short>(decoded.width);
    m_height = static_cast<unsigned short>(decoded.height);
    m_bitsPerComponent = 8;
    m_data = decoded.pixels;
    // Set even for opaque files, because the decoder gives them alpha 255 and the buffer is always
    // RGBA.
    m_hasAlpha = true;
    m_preMulti = decoded.premultiplied;
    return true;
}

bool KTImage::initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight,
                              int nBitsPerComponent) {
    // Both sides must lie between 1 and kMaxSide so that they fit in the unsigned short fields.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide) {
        KTLog("raw image of %dx%d refused: each side must be 1 to %d pixels", nWidth, nHeight,
              kMaxSide);
        return false;
    }
    // Assumes 4 bytes per pixel whatever nBitsPerComponent says. For example, 2x3 needs 24 bytes,
    // and any extra bytes given are ignored.
    size_t size = size_t(nWidth) * size_t(nHeight) * 4;
    // Copying a full bitmap out of a shorter buffer would read past its end.
    if (nDatalen < 0 || size_t(nDatalen) < size) {
        KTLog("raw image of %dx%d refused: %d bytes given, %zu needed", nWidth, nHeight, nDatalen,
              size);
        return false;
    }
    unsigned char* pixels = new (std::nothrow) unsigned char[size];
    if (!pixels)
        return false;
    memcpy(pixels, pData, size);
    // Stored as given and not checked against the 4-byte pixel layout.
    m_bitsPerComponent = nBitsPerComponent;
    m_width = static_cast<unsigned short>(nWidth);
    m_height = static_cast<unsigned short>(nHeight);
    m_hasAlpha = true;
    m_data = pixels;
    return true;
}

bool KTImage::initWithWebpData(void* pData, int nDataLen) {
    KTDecodedImage decoded;
    if (!ktDecodeWebP(static_cast<const unsigned char*>(pData), static_cast<size_t>(nDataLen),
                      decoded))
        return false;
    m_bitsPerComponent = 8;
    // WebP output leaves m_preMulti as it was.
    m_width = static_cast<unsigned short>(decoded.width);
    m_height = static_cast<unsigned short>(decoded.height);
    m_hasAlpha = true;
    m_data = decoded.pixels;
    return true;
}

bool KTImage::initWithString(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask,
                             const char* pFontName, int nSize) {
    // The shadow and stroke options take their default values, as declared in the header.
    return initWithStringShadowStroke(pText, nWidth, nHeight, eAlignMask, pFontName, nSize);
}

bool KTImage::initWithStringShadowStroke(const char* pText, int nWidth, int nHeight,
                                         ETextAlign eAlignMask, const char* pFontName, int nSize,
                                         float textTintR, float textTintG, float textTintB,
                                         bool shadow, float shadowOffsetX, float shadowOffsetY,
                                         float shadowOpacity, float shadowBlur, bool stroke,
                                         float strokeR, float strokeG, float strokeB,
                                         float strokeSize) {
    if (!pText)
        return false;
    KTTextDefinition def;
    def.text = pText;
    def.width = nWidth;
    def.height = nHeight;
    // Every ETextAlign value fits in one byte, and the nibble code passes through unchanged.
    def.align = static_cast<unsigned char>(eAlignMask);
    def.fontName = pFontName ? pFontName : "";
    def.fontSize = nSize;
    def.fill[0] = textTintR;
    def.fill[1] = textTintG;
    def.fill[2] = textTintB;
    def.shadow = shadow;
    def.shadowOffsetX = shadowOffsetX;
    def.shadowOffsetY = shadowOffsetY;
    def.shadowBlur = shadowBlur;
    def.stroke = stroke;
    def.strokeColor[0] = strokeR;
    def.strokeColor[1] = strokeG;
    def.strokeColor[2] = strokeB;
    def.strokeSize = strokeSize;
    (void)shadowOpacity;

    KTRenderedText rendered;
    if (!ktRenderText(def, rendered))
        return false;
    m_width = static_cast<unsigned short>(rendered.width);
    m_height = static_cast<unsigned short>(rendered.height);
    m_bitsPerComponent = 8;
    m_hasAlpha = true;
    // The renderer returns premultiplied pixels.
    m_preMulti = true;
    m_data = rendered.pixels;
    return true;
}

} // namespace kite
