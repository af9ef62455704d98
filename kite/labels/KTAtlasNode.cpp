/*
 * Sets up a node that draws a number of equal cells from one texture held in a KTTextureAtlas,
 * using the node's colour and opacity. Init loads the texture, sizes the grid, picks blend and
 * premultiply settings from the texture's alpha, and looks up the u_color uniform. draw either
 * hands the quads to the shared renderer with the colour in a vertex-colour twin program, or sets
 * the uniform and draws the atlas itself. setColor, setOpacity and setOpacityModifyRGB keep
 * m_colorUnmodified as the colour before opacity is multiplied in.
 */
#include "kite/labels/KTAtlasNode.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

KTAtlasNode::KTAtlasNode() = default;

KTAtlasNode::~KTAtlasNode() {
    KT_SAFE_RELEASE(m_textureAtlas);
}

KTAtlasNode* KTAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender) {
    return ktCreateWith<KTAtlasNode>([&](KTAtlasNode* node) {
        return node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender);
    });
}

bool KTAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth,
                                   unsigned int tileHeight, unsigned int itemsToRender) {
    // A null tile name skips the cache and fails with the log line below.
    KTTexture2D* texture = tile ? KTTextureCache::sharedTextureCache()->addImage(tile) : nullptr;
    if (!texture) {
        KTLog("character map %s could not be loaded", tile ? tile : "(null)");
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool KTAtlasNode::initWithTexture(KTTexture2D* texture, unsigned int tileWidth,
                                  unsigned int tileHeight, unsigned int itemsToRender) {
    // Every later step reads the texture and divides by the cell size.
    if (!texture || tileWidth == 0 || tileHeight == 0) {
        KTLog("atlas node needs a texture and a cell size above zero");
        return false;
    }
    m_itemWidth = tileWidth;
    m_itemHeight = tileHeight;
    m_colorUnmodified = ktWHITE;
    m_opacityModifyRGB = true;
    m_blendFunc = kKTBlendFuncPremultiplied;

    // The reference from new is released once setTextureAtlas has stored the atlas. On a failed
    // init it is released right away.
    KTTextureAtlas* atlas = new KTTextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        atlas->release();
        return false;
    }
    setTextureAtlas(atlas);
    atlas->release();

    // Premultiplied textures keep the premultiplied blend function and let opacity scale the
    // colour. Other textures blend by plain alpha and leave the colour alone.
    if (!texture->hasPremultipliedAlpha())
        m_blendFunc = kKTBlendFuncAlpha;
    m_opacityModifyRGB = texture->hasPremultipliedAlpha();

    calculateItemGrid();
    // The drawn count starts at itemsToRender, the same capacity asked of the atlas.
    m_quadsToDraw = itemsToRender;

    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTexture_uColor));
    // Stays -1 without a program; draw returns early in that case anyway.
    m_uniformColor = m_shaderProgram ? m_shaderProgram->getUniformLocationForName("u_color") : -1;
    return true;
}

// Cells per row and column, rounded down: a 256x128 texture with 16x32 cells gives 16 per row and
// 4 per column. A zero cell size or no texture gives 0 and 0, avoiding the division.
void KTAtlasNode::calculateItemGrid() {
    KTTexture2D* texture = m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
    if (!texture || m_itemWidth == 0 || m_itemHeight == 0) {
        m_itemsPerRow = m_itemsPerColumn = 0;
        return;
    }
    KTSize size =
        m_ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    m_itemsPerColumn = static_cast<unsigned int>(size.height / m_itemHeight);
    m_itemsPerRow = static_cast<unsigned int>(size.width / m_itemWidth);
}

void KTAtlasNode::setTextureAtlas(KTTextureAtlas* textureAtlas) {
    if (textureAtlas != m_textureAtlas)
        KT_SAFE_ASSIGN_RETAIN(m_textureAtlas, textureAtlas);
}

KTTexture2D* KTAtlasNode::getTexture() {
    return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
}

// Keeps the blend and premultiply settings in line with the new texture, with a null texture
// counted as not premultiplied. Without an atlas nothing changes.
void KTAtlasNode::setTexture(KTTexture2D* texture) {
    if (!m_textureAtlas)
        return;
    m_textureAtlas->setTexture(texture);
    bool premultiplied = texture && texture->hasPremultipliedAlpha();
    if (!premultiplied)
        m_blendFunc = kKTBlendFuncAlpha;
    m_opacityModifyRGB = premultiplied;
}

void KTAtlasNode::draw() {
    if (!m_shaderProgram || !m_textureAtlas)
        return;
    if (KTGLProgram* program = m_shaderProgram->getVertexColorTwin()) {
        // The colour goes into the vertices instead of the uniform, so the node joins the
        // renderer's batch.
        KTTexture2D* texture = m_textureAtlas->getTexture();
        // Clamped to the atlas capacity: asking for 10 quads from an atlas of 8 draws 8.
        const unsigned int count = m_quadsToDraw < m_textureAtlas->getCapacity()
                                       ? m_quadsToDraw
                                       : m_textureAtlas->getCapacity();
        // Opacity travels in the alpha byte of the vertex colour.
        const ktColor4B color{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b,
                              m_displayedOpacity};
        KTRenderer::getInstance()->drawQuads(m_textureAtlas->peekQuads(), count,
                                             texture ? texture->getName() : 0, program, m_blendFunc,
                                             &color);
        return;
    }
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    ktGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    // Colour bytes are scaled to 0..1 for the uniform, so 128 becomes about 0.502.
    GLfloat color[4] = {m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f,
                        m_displayedColor.b / 255.0f, m_displayedOpacity / 255.0f};
    m_shaderProgram->setUniformLocationWith4fv(m_uniformColor, color, 1);
    m_textureAtlas->drawNumberOfQuads(m_quadsToDraw, 0);
}

// With premultiplying on, the stored node colour is already scaled by opacity, so the colour as
// set is returned instead.
const ktColor3B& KTAtlasNode::getColor() {
    if (m_opacityModifyRGB)
        return m_colorUnmodified;
    return KTNodeRGBA::getColor();
}

void KTAtlasNode::setColor(const ktColor3B& color) {
    ktColor3B tmp = color;
    m_colorUnmodified = color;
    if (m_opacityModifyRGB) {
        // Premultiplies by the displayed opacity: red 200 at opacity 128 becomes 200*128/255 = 100
        // after truncation.
        tmp.r = static_cast<uint8_t>(tmp.r * m_displayedOpacity / 255);
        tmp.g = static_cast<uint8_t>(tmp.g * m_displayedOpacity / 255);
        tmp.b = static_cast<uint8_t>(tmp.b * m_displayedOpacity / 255);
    }
    KTNodeRGBA::setColor(tmp);
}

// Re-applies the unscaled colour so the stored colour follows the new opacity.
void KTAtlasNode::setOpacity(unsigned char opacity) {
    KTNodeRGBA::setOpacity(opacity);
    if (m_opacityModifyRGB)
        setColor(m_colorUnmodified);
}

void KTAtlasNode::setOpacityModifyRGB(bool value) {
    // Read before the switch, so the colour is taken in the old mode and stored again in the new
    // one.
    ktColor3B oldColor = getColor();
    m_opacityModifyRGB = value;
    setColor(oldColor);
}

} // namespace kite
