#pragma once

#include "kite/base/KTObject.h"
#include "kite/platform/KTGL.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

// One row of the PVR pixel-layout table.
struct ktPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    KTTexture2DPixelFormat ktPixelFormat;
};

struct ktPVRMipmap {
    const unsigned char* address;
    unsigned int len;
};

// Parses a PVR file (version 2 or 3, plain, gzip or KTZ) into mipmap levels and uploads them.
// Used for one load: KTTexture2D takes the GL name over.
class KTTexturePVR : public KTObject {
public:
    static constexpr unsigned int kMaxMipmaps = 16;

    KTTexturePVR();
    ~KTTexturePVR() override;

    // On false the object has released itself.
    bool initWithContentsOfFile(const char* path);

    // Parsers over data in memory; the levels point into it. Every length is checked against
    // the data given.
    bool unpackPVRv2Data(const unsigned char* data, unsigned int length);
    bool unpackPVRv3Data(const unsigned char* data, unsigned int length);
    bool createGLTexture();

    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    const ktPVRMipmap& getMipmap(unsigned int i) const { return m_asMipmaps[i]; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    GLuint getName() const { return m_uName; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    bool isRetainName() const { return m_bRetainName; }
    void setRetainName(bool retain) { m_bRetainName = retain; }
    KTTexture2DPixelFormat getFormat() const { return m_eFormat; }
    const ktPVRTexturePixelFormatInfo* getFormatInfo() const { return m_pPixelFormatInfo; }

    KTTexturePVR(const KTTexturePVR&) = delete;
    KTTexturePVR& operator=(const KTTexturePVR&) = delete;

private:
    // Records the levels from data[offset .. end) for the chosen format; false past the table.
    bool readLevels(const unsigned char* data, unsigned int offset, unsigned int end,
                    unsigned int levelLimit);

    ktPVRMipmap m_asMipmaps[kMaxMipmaps];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    bool m_bRetainName;
    KTTexture2DPixelFormat m_eFormat;
    const ktPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
    // Which table row the format is: decides the block rules.
    int m_iFormatRow;
};

} // namespace kite
