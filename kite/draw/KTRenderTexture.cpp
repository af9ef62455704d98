/*
 * Renders into a texture through its own frame buffer. Initialisation sizes the texture in pixels,
 * attaches it and an optional depth-stencil buffer, then wraps the texture in a child sprite that
 * shows it in the scene. begin and end must be called in pairs: begin pushes both matrix stacks,
 * sets a viewport and projection sized to the texture, and binds the frame buffer; end flushes
 * queued quads, rebinds the earlier frame buffer and pops the stacks. saveToFile reads the frame
 * buffer back.
 */
#include "kite/draw/KTRenderTexture.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "kite/base/KTConfiguration.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/effects/KTGridBase.h"
#include "kite/math/GL/matrix.h"
#include "kite/math/mat4.h"
#include "kite/platform/KTPlatform.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"

namespace kite {

namespace {
bool hasQCOM() {
    return KTConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM");
}
} // namespace

KTRenderTexture::KTRenderTexture() = default;

KTRenderTexture::~KTRenderTexture() {
    KT_SAFE_RELEASE(m_sprite);
    KT_SAFE_RELEASE(m_textureCopy);
    if (m_FBO)
        glDeleteFramebuffers(1, &m_FBO);
    if (m_depthRenderBuffer)
        glDeleteRenderbuffers(1, &m_depthRenderBuffer);
}

KTRenderTexture* KTRenderTexture::create(int w, int h) {
    return ktCreateWith<KTRenderTexture>([&](KTRenderTexture* rt) {
        return rt->initWithWidthAndHeight(w, h, kKTTexture2DPixelFormat_RGBA8888, 0);
    });
}

bool KTRenderTexture::initWithWidthAndHeight(int w, int h, KTTexture2DPixelFormat format,
                                             GLuint depthStencilFormat) {
    // Sizes are given in points and scaled to pixels; for example, 100 x 50 at scale 2 becomes 200
    // x 100.
    const float scale = KTDirector::sharedDirector()->getContentScaleFactor();
    w = static_cast<int>(static_cast<float>(w) * scale);
    h = static_cast<int>(static_cast<float>(h) * scale);
    if (w <= 0 || h <= 0) {
        KTLog("render texture: size %d x %d is empty", w, h);
        return false;
    }
    ktFlushQuads();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);

    // Without NPOT support each side is raised to the next power of two, so 200 x 100 becomes 256
    // x 128. The texture's content size stays w x h, so only that part is used.
    unsigned int powW = static_cast<unsigned int>(w);
    unsigned int powH = static_cast<unsigned int>(h);
    if (!KTConfiguration::sharedConfiguration()->supportsNPOT()) {
        powW = ktNextPOT(powW);
        powH = ktNextPOT(powH);
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 &&
        (powW > static_cast<unsigned int>(maxSize) || powH > static_cast<unsigned int>(maxSize))) {
        KTLog("render texture: %u x %u is above the GPU's limit %d", powW, powH, maxSize);
        return false;
    }
    // Zeroed pixels make the texture start transparent black; the buffer uses 4 bytes per pixel
    // whatever the format.
    void* data = std::calloc(static_cast<size_t>(powW) * powH, 4);
    if (!data)
        return false;

    m_pixelFormat = format;
    KTTexture2D* texture = new KTTexture2D();
    texture->initWithData(data, format, powW, powH,
                          KTSize(static_cast<float>(w), static_cast<float>(h)));
    m_texture = texture;

    // The render buffer and frame buffer bindings saved here are put back before the failure check
    // below, so they are restored on both success and failure.
    GLint oldRBO = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

    // When the extension is present, a second texture of the same size is made; begin attaches it
    // and clears it before switching the attachment back to m_texture.
    if (hasQCOM()) {
        m_textureCopy = new KTTexture2D();
        m_textureCopy->initWithData(data, format, powW, powH,
                                    KTSize(static_cast<float>(w), static_cast<float>(h)));
    }

    glGenFramebuffers(1, &m_FBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_texture->getName(), 0);

    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_depthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(powW),
                              static_cast<GLsizei>(powH));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthRenderBuffer);
        // A combined depth-stencil format attaches the same render buffer as the stencil
        // attachment too.
        if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      m_depthRenderBuffer);
    }

    // An incomplete frame buffer would draw nowhere; callers fall back when creation fails.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status is read while the new frame buffer is still bound, since the check applies to the
    // bound one.
    m_texture->setAliasTexParameters();

    setSprite(KTSprite::createWithTexture(m_texture));
    // Drops the reference taken by new.
    m_texture->release();
    // The sprite is flipped vertically and blends with premultiplied alpha.
    m_sprite->setScaleY(-1);
    m_sprite->setBlendFunc(ktBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});

    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    std::free(data);

    // On failure the sprite is kept and later released by the destructor, but it is never added as
    // a child.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        KTLog("render texture: frame buffer of %u x %u is incomplete (0x%x)", powW, powH, status);
        return false;
    }
    addChild(m_sprite);
    return true;
}

void KTRenderTexture::setSprite(KTSprite* sprite) {
    KT_SAFE_RETAIN(sprite);
    KT_SAFE_RELEASE(m_sprite);
    m_sprite = sprite;
}

void KTRenderTexture::begin() {
    // What is queued belongs to the frame buffer bound before.
    ktFlushQuads();
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLPushMatrix();
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLPushMatrix();

    KTDirector* director = KTDirector::sharedDirector();
    director->setProjection(director->getProjection());

    const KTSize texSize = m_texture->getContentSizeInPixels();
    const KTSize winSize = director->getWinSizeInPixels();
    // Drawing covers the texture's pixels instead of the window's.
    glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));
    // The projection is scaled by the window-to-texture ratio. For example, a 960 x 640 window and
    // a 480 x 320 texture give rx = ry = 2, so the projection spans -0.5 to 0.5 on both axes.
    const float rx = winSize.width / texSize.width;
    const float ry = winSize.height / texSize.height;
    mxMat4 ortho;
    mxMat4OrthographicProjection(&ortho, -1.0f / rx, 1.0f / rx, -1.0f / ry, 1.0f / ry, -1, 1);
    mxGLMultMatrix(&ortho);

    // Saved on every begin, so end returns to whichever frame buffer was bound at this call.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);

    if (m_textureCopy) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_textureCopy->getName(), 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_texture->getName(), 0);
    }
}

// Only the buffers named in flags have their clear values replaced, cleared inside the frame
// buffer, and then restored to their old values.
void KTRenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil,
                                     GLbitfield flags) {
    begin();
    GLfloat oldColor[4] = {};
    GLfloat oldDepth = 0;
    GLint oldStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(r, g, b, a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencil);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT)
        glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (flags & GL_DEPTH_BUFFER_BIT)
        glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT)
        glClearStencil(oldStencil);
}

// Clears colour only; depth and stencil are left as they are.
void KTRenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 0, 0, GL_COLOR_BUFFER_BIT);
}

// Fills the texture with one colour and leaves the earlier frame buffer bound.
void KTRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// Flushes queued quads into the texture before switching back, then restores the director's
// viewport and pops the stacks in the order begin pushed them.
void KTRenderTexture::end() {
    ktFlushQuads();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    KTDirector::sharedDirector()->setViewport();
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLPopMatrix();
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLPopMatrix();
}

bool KTRenderTexture::saveToFile(const char* path) {
    // Reads only the content size in pixels, not the power-of-two texture size.
    const KTSize size = m_texture->getContentSizeInPixels();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    std::vector<unsigned char> pixels;
    try {
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    } catch (const std::bad_alloc&) {
        KTLog("render texture: no memory to save %s", path ? path : "");
        return false;
    }
    ktFlushQuads();
    // Drains pending GL errors so that the check after glReadPixels reports only this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    // An alignment of 1 keeps rows tightly packed at w * 4 bytes, matching the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old));
    if (glGetError() != GL_NO_ERROR) {
        KTLog("render texture: reading the pixels back failed");
        return false;
    }
    // Rows come back bottom-up, which is the image's upright orientation.
    return ktWritePNGFile(path ? path : "", pixels.data(), w, h, true);
}

// Draws the sprite but no other children; when a grid is active it wraps the drawing.
void KTRenderTexture::visit() {
    if (!m_visible)
        return;
    mxGLPushMatrix();
    const bool gridActive = m_grid && m_grid->isActive();
    if (gridActive) {
        m_grid->beforeDraw();
        transformAncestors();
    }
    transform();
    m_sprite->visit();
    draw();
    if (gridActive)
        m_grid->afterDraw(this);
    mxGLPopMatrix();
    m_orderOfArrival = 0;
}

// Empty, since the child sprite does the drawing.
void KTRenderTexture::draw() {}

} // namespace kite
