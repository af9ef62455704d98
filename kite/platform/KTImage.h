/*
 * Declares KTImage, a bitmap object whose init methods set the width, height, bit depth and alpha
 * flags and the pixel buffer it owns. getDataLen works out the byte count from the sides rather
 * than storing it. Copying is deleted, since two copies would delete[] the same buffer.
 */
#pragma once

#include <cstdint>

#include "kite/base/KTObject.h"

namespace kite {

// A decoded bitmap: 8-bit RGBA pixels, rows top to bottom.
class KTImage : public KTObject {
public:
    // Only kFmtWebp and kFmtRawData change the path taken; the other values all reach the
    // signature decoder.
    enum EImageFormat { kFmtJpg = 0, kFmtPng, kFmtTiff, kFmtWebp, kFmtRawData, kFmtUnKnown };

    // Low nibble horizontal (1 left, 2 right, 3 centre), high nibble vertical
    // (1 top, 2 bottom, 3 centre).
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        // For example, 0x12 has high nibble 1 (top) and low nibble 2 (right).
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    KTImage();
    ~KTImage() override;

    // The PNG default only means the data is not treated as WebP or raw; the decoder still goes by
    // the content.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown,
                           int nWidth = 0, int nHeight = 0, int nBitsPerComponent = 8);
    bool initWithString(const char* pText, int nWidth = 0, int nHeight = 0,
                        ETextAlign eAlignMask = kAlignCenter, const char* pFontName = nullptr,
                        int nSize = 0);
    bool initWithStringShadowStroke(const char* pText, int nWidth = 0, int nHeight = 0,
                                    ETextAlign eAlignMask = kAlignCenter,
                                    const char* pFontName = nullptr, int nSize = 0,
                                    float textTintR = 1, float textTintG = 1, float textTintB = 1,
                                    bool shadow = false, float shadowOffsetX = 0,
                                    float shadowOffsetY = 0, float shadowOpacity = 0,
                                    float shadowBlur = 0, bool stroke = false, float strokeR = 1,
                                    float strokeG = 1, float strokeB = 1, float strokeSize = 1);

    virtual unsigned short getWidth() { return m_width; }
    virtual unsigned short getHeight() { return m_height; }
    virtual int getBitsPerComponent() { return m_bitsPerComponent; }

    unsigned char* getData() { return m_data; }
    // For example, 100x50 gives 20000. It trusts m_width and m_height, so they must match the
    // buffer in m_data.
    int getDataLen() { return m_width * m_height * 4; }
    bool hasAlpha() { return m_hasAlpha; }
    bool isPremultipliedAlpha() { return m_preMulti; }

    // These fields are public, so anyone who writes them must keep them in step with m_data.
    unsigned short m_width;
    unsigned short m_height;
    int m_bitsPerComponent;
    // Owned and deleted[] by the destructor; null until an init succeeds.
    unsigned char* m_data;
    bool m_hasAlpha;
    // Set by text rendering and by the decoder's report; raw data leaves it as it was.
    bool m_preMulti;

protected:
    bool initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight, int nBitsPerComponent);
    bool initWithWebpData(void* pData, int nDataLen);
    bool initWithDecodedData(const unsigned char* pData, int nDataLen, EImageFormat eFmt);

    // Deleted because a copy would share m_data and both copies would delete[] it.
    KTImage(const KTImage&) = delete;
    KTImage& operator=(const KTImage&) = delete;
};

} // namespace kite
