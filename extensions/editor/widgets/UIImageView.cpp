/*
 * Implements an image widget backed by one renderer node, either a plain KTSprite or a
 * KTScale9Sprite. loadTexture records the file and its kind, loads it, caches the loaded content
 * size and refits. imageTextureScaleChangedWithSize does the fit: it scales a plain sprite, or
 * gives a nine-slice one a preferred size. Switching nine-slice mode replaces the renderer and
 * reloads from the stored record, so the file name and cap insets must stay in the members.
 */
#include "extensions/editor/widgets/UIImageView.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

static kite::extension::ObjectFactory::TInfo s_imageViewType("ImageView",
                                                             &ImageView::createInstance);

ImageView* ImageView::create() {
    return ktCreate<ImageView>();
}

kite::KTObject* ImageView::createInstance() {
    return create();
}

void ImageView::initRenderer() {
    m_imageRenderer = KTSprite::create();
    KTNode::addChild(m_imageRenderer, -1, -1);
}

std::string ImageView::getDescription() const {
    return "ImageView";
}

Widget* ImageView::createCloneInstance() {
    return create();
}

void ImageView::loadTexture(const char* fileName, int texType) {
    if (!fileName || !*fileName)
        return;
    m_textureFile = fileName;
    m_imageTexType = texType;
    loadImageRenderer(m_imageRenderer, m_scale9Enabled, fileName, texType, m_capInsets);
    // Cached before the fit, so getContentSize reports the image's natural size.
    m_imageTextureSize = m_imageRenderer->getContentSize();
    imageTextureScaleChangedWithSize();
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_imageRenderer);
}

void ImageView::imageTextureScaleChangedWithSize() {
    if (m_ignoreSize) {
        // With the size ignored and nine-slice on, both the size and the renderer are left as they
        // are.
        if (!m_scale9Enabled) {
            m_imageRenderer->setScale(1.0f);
            // A plain sprite at scale 1 makes the widget match its texture: a 64x32 texture sets
            // m_size to 64x32.
            m_size = m_imageTextureSize;
        }
        return;
    }
    if (m_scale9Enabled)
        setImagePreferredSize(m_imageRenderer, m_size);
    else
        scaleImageToSize(m_imageRenderer, m_imageRenderer->getContentSize(), m_size);
}

void ImageView::setScale9Enabled(bool able) {
    if (able == m_scale9Enabled)
        return;
    m_scale9Enabled = able;
    // The old renderer is removed and cleaned up before its replacement of the other kind is made.
    KTNode::removeChild(m_imageRenderer, true);
    m_imageRenderer = createImageRenderer(able);
    // Copied because loadTexture reassigns m_textureFile from the pointer it is given.
    std::string name = m_textureFile;
    loadTexture(name.c_str(), m_imageTexType);
    KTNode::addChild(m_imageRenderer, -1, -1);
    // Receives the new mode and the last value that ignoreContentAdaptWithSize accepted.
    switchIgnoreSizeForScale9(able, m_prevIgnoreSize);
    // Reapplies the stored insets to the new renderer. A plain sprite ignores them.
    setCapInsets(m_capInsets);
}

void ImageView::setCapInsets(const KTRect& capInsets) {
    m_capInsets = capInsets;
    if (m_scale9Enabled)
        setImageCapInsets(m_imageRenderer, capInsets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // In nine-slice mode a request to ignore the size is refused, and m_prevIgnoreSize keeps its
    // old value.
    if (m_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    m_prevIgnoreSize = ignore;
}

void ImageView::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    if (m_imageRenderer)
        m_imageRenderer->setAnchorPoint(pt);
}

const KTSize& ImageView::getContentSize() const {
    // The loaded texture's natural size, not m_size.
    return m_imageTextureSize;
}

KTNode* ImageView::getVirtualRenderer() {
    return m_imageRenderer;
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    imageTextureScaleChangedWithSize();
}

void ImageView::updateTextureColor() {
    updateColorToRenderer(m_imageRenderer);
}

void ImageView::updateTextureOpacity() {
    updateOpacityToRenderer(m_imageRenderer);
}

void ImageView::updateTextureRGBA() {
    updateRGBAToRenderer(m_imageRenderer);
}

void ImageView::updateFlippedX() {
    flipImageX(m_imageRenderer, m_scale9Enabled, m_flippedX);
}

void ImageView::updateFlippedY() {
    flipImageY(m_imageRenderer, m_scale9Enabled, m_flippedY);
}

void ImageView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ImageView*>(widget);
    if (!model)
        return;
    // Set first, because setScale9Enabled hands it to switchIgnoreSizeForScale9.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    setScale9Enabled(model->m_scale9Enabled);
    // Loaded again because setScale9Enabled returns early when the mode already matches, and
    // otherwise it reloads this widget's own file.
    loadTexture(model->m_textureFile.c_str(), model->m_imageTexType);
    setCapInsets(model->m_capInsets);
}

} // namespace kite::ui
