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
    // Renders text again into this text texture, keeping its GL name: in place when the bitmap
    // fits its storage (the rest is cleared), else in new storage of the bitmap's size. False,
    // with the texture unchanged, when it is no plain RGBA8888 texture or rendering fails.
    bool updateWithString(const char* text, _ktFontDefinition* textDefinition);
    bool initWithPVRFile(const char* file);
    bool initWithETCFile(const char* file);

    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    virtual KTTexture2DPixelFormat getPixelFormat() { return m_pixelFormat; }
    virtual unsigned int getPixelsWide() { return m_pixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_pixelsHigh; }
    virtual GLuint getName() { return m_name; }
    virtual GLfloat getMaxS() { return m_maxS; }
    virtual void setMaxS(GLfloat maxS) { m_maxS = maxS; }
    virtual GLfloat getMaxT() { return m_maxT; }
    virtual void setMaxT(GLfloat maxT) { m_maxT = maxT; }
    // In points (pixels divided by the content scale factor).
    virtual KTSize getContentSize();
    virtual KTGLProgram* getShaderProgram() { return m_shaderProgram; }
    virtual void setShaderProgram(KTGLProgram* program);

    const KTSize& getContentSizeInPixels() { return m_contentSize; }
    bool hasPremultipliedAlpha() { return m_hasPremultipliedAlpha; }
    bool hasMipmaps() { return m_hasMipmaps; }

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

    KTTexture2DPixelFormat m_pixelFormat;
    unsigned int m_pixelsWide;
    unsigned int m_pixelsHigh;
    GLuint m_name;
    GLfloat m_maxS;
    GLfloat m_maxT;
    KTSize m_contentSize;
    bool m_hasPremultipliedAlpha;
    bool m_hasMipmaps;
    KTGLProgram* m_shaderProgram;
};

} // namespace kite
