/*
 * Draws a layer as one coloured quad. m_squareVertices holds the four corners, sized from the
 * content size. m_squareColors holds one RGBA float colour per corner, taken from the displayed
 * colour and opacity. Any change to colour, opacity or size rewrites these arrays. draw sends them
 * to GL as client-side vertex arrays, using the position-colour shader and the layer's blend
 * function.
 */
#include "kite/nodes/KTLayerColor.h"

#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"

namespace kite {

KTLayerColor::KTLayerColor() = default;
KTLayerColor::~KTLayerColor() = default;

KTLayerColor* KTLayerColor::create() {
    return ktCreate<KTLayerColor>();
}

KTLayerColor* KTLayerColor::create(const ktColor4B& color, float width, float height) {
    return ktCreateWith<KTLayerColor>(
        [&](KTLayerColor* layer) { return layer->initWithColor(color, width, height); });
}

KTLayerColor* KTLayerColor::create(const ktColor4B& color) {
    return ktCreateWith<KTLayerColor>(
        [&](KTLayerColor* layer) { return layer->initWithColor(color); });
}

bool KTLayerColor::init() {
    KTSize s = KTDirector::sharedDirector()->getWinSize();
    // The default layer is fully transparent black covering the window.
    return initWithColor(ktColor4B{0, 0, 0, 0}, s.width, s.height);
}

bool KTLayerColor::initWithColor(const ktColor4B& color, float width, float height) {
    if (!KTLayer::init())
        return false;
    // Standard alpha blending for colours that are not premultiplied.
    m_blendFunc.src = GL_SRC_ALPHA;
    m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    m_displayedColor.r = m_realColor.r = color.r;
    m_displayedColor.g = m_realColor.g = color.g;
    m_displayedColor.b = m_realColor.b = color.b;
    m_displayedOpacity = m_realOpacity = color.a;
    // Zeroing every corner leaves corner 0 at the origin; setContentSize below fills in the other
    // three.
    for (auto& v : m_squareVertices)
        v = ktVertex2F{0.0f, 0.0f};
    updateColor();
    // Must come after the zeroing above. The override writes the corners before calling the base
    // setter, which returns early when the size has not changed, such as the window size
    // KTLayer::init already set.
    setContentSize(KTSize(width, height));
    setShaderProgram(KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionColor));
    return true;
}

bool KTLayerColor::initWithColor(const ktColor4B& color) {
    KTSize s = KTDirector::sharedDirector()->getWinSize();
    initWithColor(color, s.width, s.height);
    return true;
}

ktBlendFunc KTLayerColor::getBlendFunc() {
    return m_blendFunc;
}

void KTLayerColor::setBlendFunc(ktBlendFunc blendFunc) {
    m_blendFunc = blendFunc;
}

void KTLayerColor::setContentSize(const KTSize& size) {
    // Corners run lower-left, lower-right, upper-left, upper-right, the order a four-vertex
    // triangle strip needs to cover the rectangle; e.g. 100 by 50 gives (0,0), (100,0), (0,50),
    // (100,50).
    m_squareVertices[1].x = size.width;
    m_squareVertices[2].y = size.height;
    m_squareVertices[3].x = size.width;
    m_squareVertices[3].y = size.height;
    KTLayerRGBA::setContentSize(size);
}

void KTLayerColor::changeWidthAndHeight(float w, float h) {
    setContentSize(KTSize(w, h));
}

void KTLayerColor::changeWidth(float w) {
    setContentSize(KTSize(w, m_contentSize.height));
}

void KTLayerColor::changeHeight(float h) {
    setContentSize(KTSize(m_contentSize.width, h));
}

void KTLayerColor::updateColor() {
    for (auto& c : m_squareColors) {
        // Every corner gets the same colour, scaled from 0..255 to 0..1; e.g. r 255 becomes 1.0
        // and opacity 128 about 0.5.
        c.r = m_displayedColor.r / 255.0f;
        c.g = m_displayedColor.g / 255.0f;
        c.b = m_displayedColor.b / 255.0f;
        c.a = m_displayedOpacity / 255.0f;
    }
}

void KTLayerColor::draw() {
    if (!m_shaderProgram)
        return;
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();

    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position | kKTVertexAttribFlag_Color);
    // A stride of 0 means tightly packed data: two floats per position and four per colour, read
    // from the member arrays each frame.
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);

    ktGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g_uNumberOfDraws++;
}

void KTLayerColor::setColor(const ktColor3B& color) {
    // updateColor is virtual, so a gradient subclass recomputes all four corners here rather than
    // copying one colour.
    KTLayerRGBA::setColor(color);
    updateColor();
}

void KTLayerColor::setOpacity(unsigned char opacity) {
    KTLayerRGBA::setOpacity(opacity);
    updateColor();
}

} // namespace kite
