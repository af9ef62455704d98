/*
 * Implements a three-state button widget with a title label drawn above its images. Normal,
 * pressed and disabled each keep a StateImage holding the renderer, file, texture type, cap
 * insets, natural size and resting scale. loadState loads an image and fits it through fitState,
 * which runs again whenever the widget size changes. Switching scale9 recreates all three
 * renderers and reloads their files. The press callbacks choose which renderer is visible and,
 * when enabled, animate a small zoom relative to the stored resting scales.
 */
#include "extensions/editor/widgets/UIButton.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

// Static registration, so a reader can create a Button through the object factory by the name
// "Button".
static kite::extension::ObjectFactory::TInfo s_buttonType("Button", &Button::createInstance);

namespace {
// Seconds for each press zoom.
constexpr float kZoomDuration = 0.05f;
// Added to a resting scale while pressed, so a scale of 1.0 becomes 1.1.
constexpr float kZoomOffset = 0.1f;
} // namespace

Button* Button::create() {
    return ktCreate<Button>();
}

kite::KTObject* Button::createInstance() {
    return create();
}

bool Button::init() {
    if (!Widget::init())
        return false;
    // Buttons take touches by default.
    setTouchEnabled(true);
    return true;
}

void Button::initRenderer() {
    m_normal.renderer = KTSprite::create();
    m_pressed.renderer = KTSprite::create();
    m_disabled.renderer = KTSprite::create();
    m_titleRenderer = KTLabelTTF::create();
    // The images sit at z −2, under the title at −1.
    KTNode::addChild(m_normal.renderer, -2, -1);
    KTNode::addChild(m_pressed.renderer, -2, -1);
    KTNode::addChild(m_disabled.renderer, -2, -1);
    KTNode::addChild(m_titleRenderer, -1, -1);
}

std::string Button::getDescription() const {
    return "Button";
}

Widget* Button::createCloneInstance() {
    return create();
}

// Images

void Button::loadTextures(const char* normal, const char* selected, const char* disabled,
                          int texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const char* normal, int texType) {
    loadState(m_normal, normal, texType);
}

void Button::loadTexturePressed(const char* selected, int texType) {
    loadState(m_pressed, selected, texType);
}

void Button::loadTextureDisabled(const char* disabled, int texType) {
    loadState(m_disabled, disabled, texType);
}

void Button::loadState(StateImage& state, const char* name, int texType) {
    // A null or empty name leaves that state untouched, including its previous file. Reloads from
    // an unset fileName therefore do nothing.
    if (!name || !*name)
        return;
    state.fileName = name;
    state.texType = texType;
    loadImageRenderer(state.renderer, m_scale9Enabled, name, texType, state.capInsets);
    state.textureSize = state.renderer->getContentSize();
    // Only the normal image may set the widget size, and the disabled image keeps no resting scale
    // because no zoom uses it.
    fitState(state, &state == &m_normal, &state != &m_disabled);
    // The new image content needs the widget's anchor, flips and colour applied again.
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(state.renderer);
    state.loaded = true;
}

void Button::fitState(StateImage& state, bool normal, bool keepsScale) {
    KTNode* renderer = state.renderer;
    if (m_ignoreSize) {
        if (m_scale9Enabled)
            return;
        renderer->setScale(1.0f);
        if (keepsScale)
            state.scaleX = state.scaleY = 1.0f;
        if (normal)
            m_size = state.textureSize;
        return;
    }
    if (m_scale9Enabled) {
        // A scale9 image is stretched to the widget size instead of scaled, so its resting scale
        // is 1.
        setImagePreferredSize(renderer, m_size);
        if (keepsScale)
            state.scaleX = state.scaleY = 1.0f;
        return;
    }
    // A texture with no area cannot be scaled to the widget size, so it stays at scale 1 and keeps
    // its old resting scale.
    if (state.textureSize.width <= 0.0f || state.textureSize.height <= 0.0f) {
        renderer->setScale(1.0f);
        return;
    }
    scaleImageToSize(renderer, state.textureSize, m_size);
    if (keepsScale) {
        // The resting scale is read back from whatever scaleImageToSize set, and the press zoom
        // adds to it.
        state.scaleX = renderer->getScaleX();
        state.scaleY = renderer->getScaleY();
    }
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    fitState(m_normal, true, true);
    fitState(m_pressed, false, true);
    // The disabled image is refit but records no resting scale.
    fitState(m_disabled, false, false);
}

void Button::setStateCapInsets(StateImage& state, const KTRect& capInsets) {
    state.capInsets = capInsets;
    if (m_scale9Enabled)
        setImageCapInsets(state.renderer, capInsets);
}

void Button::setCapInsets(const KTRect& capInsets) {
    setCapInsetsNormal(capInsets);
    setCapInsetsPressed(capInsets);
    setCapInsetsDisabled(capInsets);
}

void Button::setCapInsetsNormal(const KTRect& capInsets) {
    setStateCapInsets(m_normal, capInsets);
}

void Button::setCapInsetsPressed(const KTRect& capInsets) {
    setStateCapInsets(m_pressed, capInsets);
}

void Button::setCapInsetsDisabled(const KTRect& capInsets) {
    setStateCapInsets(m_disabled, capInsets);
}

void Button::setScale9Enabled(bool able) {
    if (able == m_scale9Enabled)
        return;
    // Until setBright runs at the end, a bright button's getVirtualRenderer returns null.
    m_brightStyle = BRIGHT_NONE;
    m_scale9Enabled = able;
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled}) {
        // Old renderers are removed with cleanup before replacements are made in the requested
        // scale9 mode.
        KTNode::removeChild(state->renderer, true);
        state->renderer = createImageRenderer(able);
    }
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled}) {
        // Copied because loadState overwrites state.fileName while reading the name it was given.
        std::string name = state->fileName;
        loadState(*state, name.c_str(), state->texType);
    }
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled})
        KTNode::addChild(state->renderer, -2, -1);
    // Reapplies the ignore-size choice that ignoreContentAdaptWithSize last recorded in
    // m_prevIgnoreSize.
    switchIgnoreSizeForScale9(able, m_prevIgnoreSize);
    // The new renderers start without cap insets, so the stored insets are pushed again.
    setCapInsetsNormal(m_normal.capInsets);
    setCapInsetsPressed(m_pressed.capInsets);
    setCapInsetsDisabled(m_disabled.capInsets);
    setBright(m_bright);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    // Ignoring size is refused while scale9 is on, and m_prevIgnoreSize keeps its earlier value.
    if (m_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    m_prevIgnoreSize = ignore;
}

const KTSize& Button::getContentSize() const {
    // Always the normal image's natural size, whichever state is showing.
    return m_normal.textureSize;
}

KTNode* Button::getVirtualRenderer() {
    // Disabled takes priority over the bright style.
    if (!m_bright)
        return m_disabled.renderer;
    switch (m_brightStyle) {
        case BRIGHT_NORMAL:
            return m_normal.renderer;
        case BRIGHT_HIGHLIGHT:
            return m_pressed.renderer;
        default:
            return nullptr;
    }
}

void Button::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled}) {
        if (state->renderer)
            state->renderer->setAnchorPoint(pt);
    }
    if (m_titleRenderer)
        m_titleRenderer->setPosition(
            KTPoint(m_size.width * (0.5f - pt.x), m_size.height * (0.5f - pt.y)));
}

// Press looks

void Button::onPressStateChangedToNormal() {
    m_normal.renderer->setVisible(true);
    m_pressed.renderer->setVisible(false);
    m_disabled.renderer->setVisible(false);
    // With a pressed image, the normal image zooms back to its resting scale and the pressed one
    // resets at once. Without a pressed image, the normal image just snaps back. When zoom is
    // disabled, scales are not touched.
    if (m_pressed.loaded) {
        if (!m_pressedActionEnabled)
            return;
        m_normal.renderer->stopAllActions();
        m_pressed.renderer->stopAllActions();
        m_normal.renderer->runAction(
            KTScaleTo::create(kZoomDuration, m_normal.scaleX, m_normal.scaleY));
        m_pressed.renderer->setScaleX(m_pressed.scaleX);
        m_pressed.renderer->setScaleY(m_pressed.scaleY);
        return;
    }
    m_normal.renderer->stopAllActions();
    m_normal.renderer->setScaleX(m_normal.scaleX);
    m_normal.renderer->setScaleY(m_normal.scaleY);
}

void Button::onPressStateChangedToPressed() {
    // With a pressed image, only that image shows and zooms up. The hidden normal image is set to
    // the same enlarged scale, so releasing animates it back down.
    if (m_pressed.loaded) {
        m_normal.renderer->setVisible(false);
        m_pressed.renderer->setVisible(true);
        m_disabled.renderer->setVisible(false);
        if (!m_pressedActionEnabled)
            return;
        m_normal.renderer->stopAllActions();
        m_pressed.renderer->stopAllActions();
        const float sx = m_pressed.scaleX + kZoomOffset;
        const float sy = m_pressed.scaleY + kZoomOffset;
        m_pressed.renderer->runAction(KTScaleTo::create(kZoomDuration, sx, sy));
        m_normal.renderer->setScaleX(sx);
        m_normal.renderer->setScaleY(sy);
        return;
    }
    // Without a pressed image, the normal image itself is enlarged by the offset as press
    // feedback.
    m_normal.renderer->setVisible(true);
    m_pressed.renderer->setVisible(true);
    m_disabled.renderer->setVisible(false);
    m_normal.renderer->stopAllActions();
    m_normal.renderer->setScaleX(m_normal.scaleX + kZoomOffset);
    m_normal.renderer->setScaleY(m_normal.scaleY + kZoomOffset);
}

void Button::onPressStateChangedToDisabled() {
    m_normal.renderer->setVisible(false);
    m_pressed.renderer->setVisible(false);
    m_disabled.renderer->setVisible(true);
    // Both scales return to rest, so no zoom carries into the disabled look.
    m_normal.renderer->setScaleX(m_normal.scaleX);
    m_normal.renderer->setScaleY(m_normal.scaleY);
    m_pressed.renderer->setScaleX(m_pressed.scaleX);
    m_pressed.renderer->setScaleY(m_pressed.scaleY);
}

// Colour and flips

void Button::updateTextureColor() {
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled})
        updateColorToRenderer(state->renderer);
}

void Button::updateTextureOpacity() {
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled})
        updateOpacityToRenderer(state->renderer);
}

void Button::updateTextureRGBA() {
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled})
        updateRGBAToRenderer(state->renderer);
}

void Button::updateFlippedX() {
    m_titleRenderer->setFlipX(m_flippedX);
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled})
        flipImageX(state->renderer, m_scale9Enabled, m_flippedX);
}

void Button::updateFlippedY() {
    m_titleRenderer->setFlipY(m_flippedY);
    for (StateImage* state : {&m_normal, &m_pressed, &m_disabled})
        flipImageY(state->renderer, m_scale9Enabled, m_flippedY);
}

// Title

void Button::setTitleText(const std::string& text) {
    m_titleRenderer->setString(text.c_str());
}

const char* Button::getTitleText() const {
    return m_titleRenderer->getString();
}

void Button::setTitleColor(const ktColor3B& color) {
    // Kept for getTitleColor, which copySpecialProperties reads from the model.
    m_titleColor = color;
    m_titleRenderer->updateDisplayedColor(color);
}

void Button::setTitleFontSize(float size) {
    m_titleRenderer->setFontSize(size);
}

float Button::getTitleFontSize() const {
    return m_titleRenderer->getFontSize();
}

void Button::setTitleFontName(const char* fontName) {
    m_titleRenderer->setFontName(fontName);
}

const char* Button::getTitleFontName() const {
    return m_titleRenderer->getFontName();
}

void Button::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Button*>(widget);
    if (!model)
        return;
    // Copied before setScale9Enabled, whose switchIgnoreSizeForScale9 call reads it.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    // Done before loading textures, because it recreates the renderers the textures load into.
    setScale9Enabled(model->m_scale9Enabled);
    loadTextureNormal(model->m_normal.fileName.c_str(), model->m_normal.texType);
    loadTexturePressed(model->m_pressed.fileName.c_str(), model->m_pressed.texType);
    loadTextureDisabled(model->m_disabled.fileName.c_str(), model->m_disabled.texType);
    setCapInsetsNormal(model->m_normal.capInsets);
    setCapInsetsPressed(model->m_pressed.capInsets);
    setCapInsetsDisabled(model->m_disabled.capInsets);
    setTitleText(model->getTitleText());
    setTitleFontName(model->getTitleFontName());
    setTitleFontSize(model->getTitleFontSize());
    setTitleColor(model->getTitleColor());
    // Zoom on press is copied last, after every image is in place.
    setPressedActionEnabled(model->m_pressedActionEnabled);
}

} // namespace kite::ui
