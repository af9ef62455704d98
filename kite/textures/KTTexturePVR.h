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

    unsigned int getNumberOfMipmaps() const { return m_numberOfMipmaps; }
    const ktPVRMipmap& getMipmap(unsigned int i) const { return m_asMipmaps[i]; }
    unsigned int getWidth() const { return m_width; }
    unsigned int getHeight() const { return m_height; }
    GLuint getName() const { return m_name; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_forcePremultipliedAlpha; }
    bool isRetainName() const { return m_retainName; }
    void setRetainName(bool retain) { m_retainName = retain; }
    KTTexture2DPixelFormat getFormat() const { return m_format; }
    const ktPVRTexturePixelFormatInfo* getFormatInfo() const { return m_pixelFormatInfo; }

    KTTexturePVR(const KTTexturePVR&) = delete;
    KTTexturePVR& operator=(const KTTexturePVR&) = delete;

private:
    // Records the levels from data[offset .. end) for the chosen format; false past the table.
    bool readLevels(const unsigned char* data, unsigned int offset, unsigned int end,
                    unsigned int levelLimit);

    ktPVRMipmap m_asMipmaps[kMaxMipmaps];
    unsigned int m_numberOfMipmaps;
    unsigned int m_width;
    unsigned int m_height;
    GLuint m_name;
    bool m_hasAlpha;
    bool m_hasPremultipliedAlpha;
    bool m_forcePremultipliedAlpha;
    bool m_retainName;
    KTTexture2DPixelFormat m_format;
    const ktPVRTexturePixelFormatInfo* m_pixelFormatInfo;
    // Which table row the format is: decides the block rules.
    int m_formatRow;
};

} // namespace kite
