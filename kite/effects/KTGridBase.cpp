/*
 * Sets up a grid's render target and draws through it. initWithSize makes or takes a texture,
 * attaches a grabber to it, works out the cell step and has the subclass build its mesh. Each
 * frame, beforeDraw saves the director's projection, switches to a pixel-sized orthographic
 * projection and starts rendering into the texture. afterDraw ends that rendering, restores the
 * saved projection, reapplies the target's camera around its anchor point and blits the mesh with
 * the texture bound. The texture, grabber, shader program and saved projection are the state these
 * steps share.
 */
#include "kite/effects/KTGridBase.h"

#include <cstdlib>

#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/effects/KTGrabber.h"
#include "kite/math/GL/matrix.h"
#include "kite/math/mat4.h"
#include "kite/nodes/KTCamera.h"
#include "kite/nodes/KTNode.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/shaders/KTTypes.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

KTGridBase::~KTGridBase() {
    KT_SAFE_RELEASE(m_texture);
    KT_SAFE_RELEASE(m_grabber);
}

bool KTGridBase::initWithSize(const KTSize& gridSize) {
    KTDirector* director = KTDirector::sharedDirector();
    const KTSize win = director->getWinSizeInPixels();
    const unsigned int powW = ktNextPOT(static_cast<uint32_t>(win.width));
    const unsigned int powH = ktNextPOT(static_cast<uint32_t>(win.height));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A zero side fails. So does a side above the reported maximum texture size, but the maximum
    // is compared only when the query returned a positive value.
    if (powW == 0 || powH == 0 ||
        (maxSize > 0 && (powW > static_cast<unsigned int>(maxSize) ||
                         powH > static_cast<unsigned int>(maxSize)))) {
        KTLog("grid: a texture of %u x %u cannot be made", powW, powH);
        return false;
    }
    // Four zeroed bytes per RGBA pixel. The buffer is freed as soon as the texture has been
    // initialised from it.
    void* data = std::calloc(static_cast<size_t>(powW) * powH, 4);
    if (!data)
        return false;
    KTTexture2D* texture = new KTTexture2D();
    texture->initWithData(data, kKTTexture2DPixelFormat_RGBA8888, powW, powH, win);
    std::free(data);
    const bool ok = initWithSize(gridSize, texture, false);
    // The other overload retains the texture, so this creation reference is dropped whatever the
    // result.
    texture->release();
    return ok;
}

bool KTGridBase::initWithSize(const KTSize& gridSize, KTTexture2D* texture, bool flipped) {
    m_active = false;
    m_reuseGrid = 0;
    m_gridSize = gridSize;
    // Retaining before releasing keeps the texture alive when the one passed in is the one already
    // held.
    KT_SAFE_RETAIN(texture);
    KT_SAFE_RELEASE(m_texture);
    m_texture = texture;
    m_isTextureFlipped = flipped;
    // The fields above are reset before this check, so a failed call still leaves the grid
    // inactive and holding the new texture.
    if (!m_texture || gridSize.width < 1 || gridSize.height < 1)
        return false;
    const KTSize texSize = m_texture->getContentSize();
    // The step is the cell size in points: a 480 x 320 content size over a 16 x 10 grid gives 30 x
    // 32.
    m_step = KTPoint(texSize.width / m_gridSize.width, texSize.height / m_gridSize.height);
    KT_SAFE_RELEASE(m_grabber);
    m_grabber = new KTGrabber();
    if (!m_grabber->grab(m_texture))
        return false;
    m_shaderProgram = KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTexture);
    // Called last so the subclass builds its mesh from the final step, texture and flip flag.
    calculateVertexPoints();
    return true;
}

void KTGridBase::setActive(bool active) {
    m_active = active;
    // Turning the grid off sets the director's projection again to its current value, which
    // replaces the matrices set2DProjection loaded.
    if (!active && KTDirector::hasSharedDirector()) {
        KTDirector* director = KTDirector::sharedDirector();
        director->setProjection(director->getProjection());
    }
}

void KTGridBase::setTextureFlipped(bool flipped) {
    // The mesh is rebuilt only on a change, because the texture coordinates depend on the flag.
    if (m_isTextureFlipped != flipped) {
        m_isTextureFlipped = flipped;
        calculateVertexPoints();
    }
}

bool KTGridBase::contains(const KTPoint& pos, int extra) const {
    const int x = static_cast<int>(pos.x);
    const int y = static_cast<int>(pos.y);
    // extra raises only the upper bounds. With a grid 3 wide, extra 1 accepts x up to 3, while
    // extra 0 stops at 2. Negative positions fail, and fractions are truncated, so x = 2.7 counts
    // as 2.
    return pos.x >= 0 && pos.y >= 0 && x < static_cast<int>(m_gridSize.width) + extra &&
           y < static_cast<int>(m_gridSize.height) + extra;
}

void KTGridBase::drawMesh(const void* vertices, const void* texCoords,
                          const unsigned short* indices) {
    // Each cell is two triangles of three indices, so a 4 x 3 grid draws 72 indices.
    const int cells = static_cast<int>(m_gridSize.width * m_gridSize.height);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position | kKTVertexAttribFlag_TexCoords);
    // With no array buffer bound, the attribute pointers below are read as client memory
    // addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kKTVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawElements(GL_TRIANGLES, cells * 6, GL_UNSIGNED_SHORT, indices);
    ++g_uNumberOfDraws;
}

void KTGridBase::set2DProjection() {
    KTDirector* director = KTDirector::sharedDirector();
    const KTSize size = director->getWinSizeInPixels();
    // Quads already queued are flushed first, so they draw under the projection they were made
    // for.
    ktFlushQuads();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLLoadIdentity();
    mxMat4 ortho;
    mxMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1, 1);
    mxGLMultMatrix(&ortho);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLLoadIdentity();
    ktSetProjectionMatrixDirty();
}

void KTGridBase::beforeDraw() {
    KTDirector* director = KTDirector::sharedDirector();
    // Saved so that afterDraw can put it back.
    m_directorProjection = director->getProjection();
    set2DProjection();
    m_grabber->beforeRender(m_texture);
}

void KTGridBase::afterDraw(KTNode* target) {
    m_grabber->afterRender(m_texture);
    KTDirector::sharedDirector()->setProjection(m_directorProjection);
    // The camera is reapplied only when dirty, shifted to the anchor point so that it pivots
    // around it.
    if (target->getCamera()->isDirty()) {
        const KTPoint offset = target->getAnchorPointInPoints();
        mxGLTranslatef(offset.x, offset.y, 0);
        target->getCamera()->locate();
        mxGLTranslatef(-offset.x, -offset.y, 0);
    }
    ktGLBindTexture2D(m_texture->getName());
    blit();
}

} // namespace kite
