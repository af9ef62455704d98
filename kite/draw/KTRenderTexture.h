#pragma once

#include "kite/nodes/KTNode.h"
#include "kite/platform/KTGL.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

class KTSprite;

// A node owning an off-screen frame buffer whose colour attachment is a texture: what is drawn
// between begin and end lands in the texture, and its sprite shows it in the scene.
class KTRenderTexture : public KTNode {
public:
    KTRenderTexture();
    ~KTRenderTexture() override;

    // RGBA8888, no depth or stencil; null when the texture or frame buffer cannot be made.
    static KTRenderTexture* create(int w, int h);

    bool initWithWidthAndHeight(int w, int h, KTTexture2DPixelFormat format,
                                GLuint depthStencilFormat = 0);

    virtual KTSprite* getSprite() { return m_sprite; }
    virtual void setSprite(KTSprite* sprite);

    void begin();
    void end();
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil,
                        GLbitfield flags);
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);

    // Writes the texture's content, upright, as a PNG file (written aside and renamed into
    // place). False when reading back or writing fails.
    bool saveToFile(const char* path);

    void visit() override;
    void draw() override;

    GLuint getFrameBuffer() const { return m_FBO; }

protected:
    GLuint m_FBO = 0;
    GLuint m_depthRenderBuffer = 0;
    GLint m_oldFBO = 0;
    KTTexture2D* m_texture = nullptr;
    KTTexture2D* m_textureCopy = nullptr;
    KTTexture2DPixelFormat m_pixelFormat = kKTTexture2DPixelFormat_RGBA8888;
    KTSprite* m_sprite = nullptr;
};

} // namespace kite
