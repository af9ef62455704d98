/*
 * Implements a text widget around one KTLabelTTF. Every setter that changes the text, font, area
 * or alignment pushes the change to the renderer and then calls labelScaleChangedWithSize. That
 * fit either lets the text set the widget size, or lays the text out in the widget size and stores
 * the scale that fills it. The press hooks reuse the stored scale and add a fixed offset while
 * pressed, when touch scaling is on.
 */
#include "extensions/editor/widgets/UILabel.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelTTF.h"

namespace kite::ui {

static kite::extension::ObjectFactory::TInfo s_labelType("Label", &Label::createInstance);

Label* Label::create() {
    return ktCreate<Label>();
}

kite::KTObject* Label::createInstance() {
    return create();
}

bool Label::init() {
    return Widget::init();
}

void Label::initRenderer() {
    m_labelRenderer = KTLabelTTF::create();
    KTNode::addChild(m_labelRenderer, -1, -1);
}

std::string Label::getDescription() const {
    return "Label";
}

Widget* Label::createCloneInstance() {
    return create();
}

void Label::setText(const std::string& text) {
    m_labelRenderer->setString(text.c_str());
    labelScaleChangedWithSize();
}

const char* Label::getStringValue() {
    return m_labelRenderer->getString();
}

void Label::setFontSize(int size) {
    // The int is kept for getFontSize, while the renderer takes a float.
    m_fontSize = size;
    m_labelRenderer->setFontSize(static_cast<float>(size));
    labelScaleChangedWithSize();
}

void Label::setFontName(const std::string& name) {
    m_fontName = name;
    m_labelRenderer->setFontName(name.c_str());
    labelScaleChangedWithSize();
}

void Label::setTextAreaSize(const KTSize& size) {
    m_labelRenderer->setDimensions(size);
    labelScaleChangedWithSize();
}

void Label::setTextHorizontalAlignment(int alignment) {
    m_labelRenderer->setHorizontalAlignment(alignment);
    labelScaleChangedWithSize();
}

void Label::setTextVerticalAlignment(int alignment) {
    m_labelRenderer->setVerticalAlignment(alignment);
    labelScaleChangedWithSize();
}

void Label::labelScaleChangedWithSize() {
    if (m_ignoreSize) {
        // Zero dimensions let the text take its natural size, which then becomes the widget size.
        // The stored normal scale resets to 1.
        m_labelRenderer->setDimensions(KTSizeZero);
        m_labelRenderer->setScale(1.0f);
        m_size = m_labelRenderer->getContentSize();
        m_normalScaleValueX = m_normalScaleValueY = 1.0f;
        return;
    }
    m_labelRenderer->setDimensions(m_size);
    // For example, an m_size of 200x50 with content of 100x50 gives scales 2 and 1.
    KTSize content = m_labelRenderer->getContentSize();
    // Text with no content leaves the renderer at scale 1 and keeps the previous stored normal
    // scale.
    if (content.width <= 0.0f || content.height <= 0.0f) {
        m_labelRenderer->setScale(1.0f);
        return;
    }
    m_normalScaleValueX = m_size.width / content.width;
    m_normalScaleValueY = m_size.height / content.height;
    m_labelRenderer->setScaleX(m_normalScaleValueX);
    m_labelRenderer->setScaleY(m_normalScaleValueY);
}

void Label::onSizeChanged() {
    Widget::onSizeChanged();
    labelScaleChangedWithSize();
}

void Label::onPressStateChangedToNormal() {
    // With touch scaling off, both press hooks do nothing.
    if (!m_touchScaleChangeEnabled)
        return;
    m_labelRenderer->setScaleX(m_normalScaleValueX);
    m_labelRenderer->setScaleY(m_normalScaleValueY);
}

void Label::onPressStateChangedToPressed() {
    if (!m_touchScaleChangeEnabled)
        return;
    // The offset is added, not multiplied: with the default of 0.5, a normal scale of 2 becomes
    // 2.5 while pressed.
    m_labelRenderer->setScaleX(m_normalScaleValueX + m_onSelectedScaleOffset);
    m_labelRenderer->setScaleY(m_normalScaleValueY + m_onSelectedScaleOffset);
}

void Label::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    if (m_labelRenderer)
        m_labelRenderer->setAnchorPoint(pt);
}

const KTSize& Label::getContentSize() const {
    return m_labelRenderer->getContentSize();
}

KTNode* Label::getVirtualRenderer() {
    return m_labelRenderer;
}

void Label::updateTextureColor() {
    updateColorToRenderer(m_labelRenderer);
}

void Label::updateTextureOpacity() {
    updateOpacityToRenderer(m_labelRenderer);
}

void Label::updateTextureRGBA() {
    updateRGBAToRenderer(m_labelRenderer);
}

void Label::updateFlippedX() {
    m_labelRenderer->setFlipX(m_flippedX);
}

void Label::updateFlippedY() {
    m_labelRenderer->setFlipY(m_flippedY);
}

void Label::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Label*>(widget);
    if (!model)
        return;
    setFontName(model->m_fontName);
    // The font size is read from the model's renderer and truncated to an int.
    setFontSize(static_cast<int>(model->m_labelRenderer->getFontSize()));
    setText(model->getStringValue());
    setTouchScaleChangeEnabled(model->m_touchScaleChangeEnabled);
    setTextHorizontalAlignment(model->m_labelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(model->m_labelRenderer->getVerticalAlignment());
    setTextAreaSize(model->m_labelRenderer->getDimensions());
}

} // namespace kite::ui
