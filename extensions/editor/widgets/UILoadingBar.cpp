/*
 * Implements a progress bar drawn by one child renderer, which is a sprite, or a nine-slice image
 * when scale9 is enabled. The filled length is m_percent of m_totalLength. A sprite is cut through
 * its texture rectangle, and a nine-slice image is resized through its preferred size. Size
 * changes, texture loads and direction changes all reposition the renderer, so its anchored edge
 * sits at the bar's left or right end.
 */
#include "extensions/editor/widgets/UILoadingBar.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

// Registers the LoadingBar name with the object factory, so readers can build one by name.
static kite::extension::ObjectFactory::TInfo s_loadingBarType("LoadingBar",
                                                              &LoadingBar::createInstance);

LoadingBar* LoadingBar::create() {
    return ktCreate<LoadingBar>();
}

kite::KTObject* LoadingBar::createInstance() {
    return create();
}

void LoadingBar::initRenderer() {
    m_barRenderer = KTSprite::create();
    KTNode::addChild(m_barRenderer, -1, -1);
    // Anchored at its left middle, so cutting the texture shortens the bar from the right.
    m_barRenderer->setAnchorPoint(KTPoint(0.0f, 0.5f));
}

std::string LoadingBar::getDescription() const {
    return "LoadingBar";
}

Widget* LoadingBar::createCloneInstance() {
    return create();
}

// Anchor and mirroring that keep the cut part at the filling edge.
void LoadingBar::applyDirectionLook() {
    if (m_barType == LoadingBarTypeLeft) {
        m_barRenderer->setAnchorPoint(KTPoint(0.0f, 0.5f));
        if (!m_scale9Enabled)
            static_cast<KTSprite*>(m_barRenderer)->setFlipX(false);
    } else if (m_barType == LoadingBarTypeRight) {
        m_barRenderer->setAnchorPoint(KTPoint(1.0f, 0.5f));
        if (!m_scale9Enabled)
            static_cast<KTSprite*>(m_barRenderer)->setFlipX(true);
    }
}

void LoadingBar::setDirection(int direction) {
    if (direction == m_barType)
        return;
    m_barType = direction;
    // The renderer is placed half the total length from the bar's origin: with a total length of
    // 200 it sits at x = 100 when filling from the right and at -100 when filling from the left.
    if (direction == LoadingBarTypeRight)
        m_barRenderer->setPosition(KTPoint(m_totalLength * 0.5f, 0.0f));
    else if (direction == LoadingBarTypeLeft)
        m_barRenderer->setPosition(KTPoint(-m_totalLength * 0.5f, 0.0f));
    applyDirectionLook();
}

void LoadingBar::loadTexture(const char* texture, int texType) {
    // A null or empty name leaves the current texture in place.
    if (!texture || !*texture)
        return;
    m_renderBarTexType = texType;
    m_textureFile = texture;
    loadImageRenderer(m_barRenderer, m_scale9Enabled, texture, texType, m_capInsets);
    updateRGBAToRenderer(m_barRenderer);
    // The unscaled texture size is kept for cutting the sprite and for scaling it to the widget.
    m_barRendererTextureSize = m_barRenderer->getContentSize();
    applyDirectionLook();
    barRendererScaleChangedWithSize();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled)
        return;
    // Switching kind replaces the renderer: the old one is removed, and a new one of the chosen
    // kind reloads the stored texture. Size mode, cap insets and percent are then applied again to
    // the new renderer.
    m_scale9Enabled = enabled;
    KTNode::removeChild(m_barRenderer, true);
    m_barRenderer = createImageRenderer(enabled);
    // Copied into a local before it is passed to loadTexture, which assigns m_textureFile.
    std::string name = m_textureFile;
    loadTexture(name.c_str(), m_renderBarTexType);
    KTNode::addChild(m_barRenderer, -1, -1);
    switchIgnoreSizeForScale9(enabled, m_prevIgnoreSize);
    setCapInsets(m_capInsets);
    setPercent(m_percent);
}

void LoadingBar::setCapInsets(const KTRect& capInsets) {
    m_capInsets = capInsets;
    if (m_scale9Enabled)
        setImageCapInsets(m_barRenderer, capInsets);
}

void LoadingBar::setPercent(int percent) {
    // Values outside 0 to 100, and calls made while the bar has no length, are ignored and leave
    // m_percent unchanged. For a plain sprite, 40 percent of a texture 200 wide keeps a texture
    // rectangle 80 wide from its left.
    if (percent < 0 || percent > 100 || m_totalLength <= 0.0f)
        return;
    m_percent = percent;
    const float fraction = percent / 100.0f;
    if (m_scale9Enabled) {
        setScale9Scale();
        return;
    }
    auto* sprite = static_cast<KTSprite*>(m_barRenderer);
    KTRect rect = sprite->getTextureRect();
    rect.size.width = m_barRendererTextureSize.width * fraction;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

void LoadingBar::setScale9Scale() {
    // A nine-slice bar at 50 percent of a total length of 300 is sized 150 wide at the widget's
    // height.
    const float width = m_percent / 100.0f * m_totalLength;
    setImagePreferredSize(m_barRenderer, KTSize(width, m_size.height));
}

void LoadingBar::barRendererScaleChangedWithSize() {
    // When the widget sets the size, the full length is the widget width; a plain sprite with an
    // empty texture is left at scale 1.
    if (!m_ignoreSize) {
        m_totalLength = m_size.width;
        if (m_scale9Enabled) {
            setScale9Scale();
        } else {
            if (m_barRendererTextureSize.width <= 0.0f || m_barRendererTextureSize.height <= 0.0f) {
                m_barRenderer->setScale(1.0f);
                return;
            }
            scaleImageToSize(m_barRenderer, m_barRendererTextureSize, m_size);
        }
    } else if (!m_scale9Enabled) {
        // When the content size is used, a plain bar takes its texture's width as its length and
        // its texture's size as the widget size; a nine-slice bar keeps its current length.
        m_totalLength = m_barRendererTextureSize.width;
        m_barRenderer->setScale(1.0f);
        m_size = m_barRendererTextureSize;
    }
    if (m_barType == LoadingBarTypeLeft)
        m_barRenderer->setPosition(KTPoint(-m_totalLength * 0.5f, 0.0f));
    else if (m_barType == LoadingBarTypeRight)
        m_barRenderer->setPosition(KTPoint(m_totalLength * 0.5f, 0.0f));
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    // A nine-slice bar must follow the widget size, so a request to ignore the size is refused.
    if (m_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    // Remembered so that a later scale9 switch can restore this mode.
    m_prevIgnoreSize = ignore;
}

const KTSize& LoadingBar::getContentSize() const {
    // Reports the texture size, not the widget size.
    return m_barRendererTextureSize;
}

KTNode* LoadingBar::getVirtualRenderer() {
    return m_barRenderer;
}

void LoadingBar::updateTextureColor() {
    updateColorToRenderer(m_barRenderer);
}

void LoadingBar::updateTextureOpacity() {
    updateOpacityToRenderer(m_barRenderer);
}

void LoadingBar::updateTextureRGBA() {
    updateRGBAToRenderer(m_barRenderer);
}

void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LoadingBar*>(widget);
    if (!model)
        return;
    // Copied first, so setScale9Enabled applies the model's size mode.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    setScale9Enabled(model->m_scale9Enabled);
    loadTexture(model->m_textureFile.c_str(), model->m_renderBarTexType);
    setCapInsets(model->m_capInsets);
    setPercent(model->m_percent);
    // Direction is applied last, after the texture and size have set the total length used to
    // place the renderer.
    setDirection(model->m_barType);
}

} // namespace kite::ui
