#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/platform/KTGL.h"

namespace kite {

class KTImage;
class KTGLProgram;
struct _ktFontDefinition;

typedef enum {
    kKTTexture2DPixelFormat_RGBA8888 = 0,
    kKTTexture2DPixelFormat_RGB888,
    kKTTexture2DPixelFormat_RGB565,
    kKTTexture2DPixelFormat_A8,
    kKTTexture2DPixelFormat_I8,
    kKTTexture2DPixelFormat_AI88,
    kKTTexture2DPixelFormat_RGBA4444,
    kKTTexture2DPixelFormat_RGB5A1,
    kKTTexture2DPixelFormat_PVRTC4,
    kKTTexture2DPixelFormat_PVRTC2,
    kKTTexture2DPixelFormat_Default = kKTTexture2DPixelFormat_RGBA8888,
} KTTexture2DPixelFormat;

// One GL texture with its size, the part covered by content, its pixel format,
// whether its colours are premultiplied and the program that draws it.
class KTTexture2D : public KTObject {
public:
    KTTexture2D();
    ~KTTexture2D() override;

    // Uploads pixels (may be null) of the given format; always true.
    bool initWithData(const void* data, KTTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const KTSize& contentSize);
    bool initWithImage(KTImage* uiImage);
    bool initWithString(const char* text, _ktFontDefinition* textDefinition);
    bool initWithPVRFile(const char* file);
    bool initWithETCFile(const char* file);

    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    virtual KTTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    virtual GLuint getName() { return m_uName; }
    virtual GLfloat getMaxS() { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points (pixels divided by the content scale factor).
    virtual KTSize getContentSize();
    virtual KTGLProgram* getShaderProgram() { return m_pShaderProgram; }
    virtual void setShaderProgram(KTGLProgram* program);

    const KTSize& getContentSizeInPixels() { return m_tContentSize; }
    bool hasPremultipliedAlpha() { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() { return m_bHasMipmaps; }

    // "RGBA8888", "RGB565", ...; "" for an unknown value.
    const char* stringForFormat();
    unsigned int bitsPerPixelForFormat();
    static unsigned int bitsPerPixelForFormat(KTTexture2DPixelFormat format);

    static void setDefaultAlphaPixelFormat(KTTexture2DPixelFormat format);
    static KTTexture2DPixelFormat defaultAlphaPixelFormat();
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlphaFlag();

    // Converts 8-bit RGBA (or RGB when hasAlpha is false) pixels to the format;
    // null when the pixels are uploaded as they are. The result is new[]-allocated.
    static unsigned char* convertPixels(const unsigned char* pixels, unsigned int pixelCount,
                                        bool hasAlpha, KTTexture2DPixelFormat format);
    // GL_UNPACK_ALIGNMENT for a row of the given width in the format.
    static int unpackAlignmentFor(KTTexture2DPixelFormat format, unsigned int pixelsWide);

    KTTexture2D(const KTTexture2D&) = delete;
    KTTexture2D& operator=(const KTTexture2D&) = delete;

private:
    bool initPremultipliedATextureWithImage(KTImage* image, unsigned int pixelsWide,
                                            unsigned int pixelsHigh);

    KTTexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    KTSize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    KTGLProgram* m_pShaderProgram;
};

} // namespace kite
