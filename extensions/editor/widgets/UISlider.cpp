/*
 * Implements a horizontal slider from three layers: a track image, a progress image growing from
 * the track's left end, and a ball node holding normal, pressed and disabled sprites, one shown at
 * a time. Texture loads and size changes go through the two rescale methods, which set m_barLength
 * and then call setPercent, the one place that positions the ball and sizes the progress image.
 * Touches map local x to a percent, apply it and notify the listener.
 */
#include "extensions/editor/widgets/UISlider.h"

#include <algorithm>

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"
#include "kite/input/KTTouch.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

// Static TInfo pairing the name "Slider" with createInstance.
static kite::extension::ObjectFactory::TInfo s_sliderType("Slider", &Slider::createInstance);

Slider* Slider::create() {
    return ktCreate<Slider>();
}

kite::KTObject* Slider::createInstance() {
    return create();
}

bool Slider::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

// Z values -3, -2 and -1 stack the bar, the progress image and the ball container in that order.
// The left-middle anchor makes a narrower progress image shrink toward the left end.
void Slider::initRenderer() {
    m_barRenderer = KTSprite::create();
    m_progressBarRenderer = KTSprite::create();
    m_progressBarRenderer->setAnchorPoint(KTPoint(0.0f, 0.5f));
    KTNode::addChild(m_barRenderer, -3, -1);
    KTNode::addChild(m_progressBarRenderer, -2, -1);
    m_slidBallNormalRenderer = KTSprite::create();
    m_slidBallPressedRenderer = KTSprite::create();
    m_slidBallPressedRenderer->setVisible(false);
    m_slidBallDisabledRenderer = KTSprite::create();
    m_slidBallDisabledRenderer->setVisible(false);
    m_slidBallRenderer = KTNode::create();
    m_slidBallRenderer->addChild(m_slidBallNormalRenderer);
    m_slidBallRenderer->addChild(m_slidBallPressedRenderer);
    m_slidBallRenderer->addChild(m_slidBallDisabledRenderer);
    KTNode::addChild(m_slidBallRenderer, -1, -1);
}

std::string Slider::getDescription() const {
    return "Slider";
}

Widget* Slider::createCloneInstance() {
    return create();
}

// Null or empty names keep the current texture. The name and type are stored so setScale9Enabled
// and copySpecialProperties can reload them. Both rescales follow because the new image can change
// m_barLength.
void Slider::loadBarTexture(const char* fileName, int texType) {
    if (!fileName || !*fileName)
        return;
    m_textureFile = fileName;
    m_barTexType = texType;
    loadImageRenderer(m_barRenderer, m_scale9Enabled, fileName, texType, KTRectZero);
    // The cap insets are applied by their own setter, not here.
    if (m_scale9Enabled)
        setImageCapInsets(m_barRenderer, KTRectZero);
    updateRGBAToRenderer(m_barRenderer);
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

// The image's natural size is kept in m_progressBarTextureSize, which setPercent crops by fraction
// when scale9 is off.
void Slider::loadProgressBarTexture(const char* fileName, int texType) {
    if (!fileName || !*fileName)
        return;
    m_progressBarTextureFile = fileName;
    m_progressBarTexType = texType;
    loadImageRenderer(m_progressBarRenderer, m_scale9Enabled, fileName, texType, KTRectZero);
    if (m_scale9Enabled)
        setImageCapInsets(m_progressBarRenderer, KTRectZero);
    updateRGBAToRenderer(m_progressBarRenderer);
    m_progressBarRenderer->setAnchorPoint(KTPoint(0.0f, 0.5f));
    m_progressBarTextureSize = m_progressBarRenderer->getContentSize();
    progressBarRendererScaleChangedWithSize();
}

// Each loader skips a null or empty name on its own, so one empty name leaves only that state's
// image as it was.
void Slider::loadBallTextures(const char* normal, const char* pressed, const char* disabled,
                              int texType) {
    loadBallTextureNormal(normal, texType);
    loadBallTexturePressed(pressed, texType);
    loadBallTextureDisabled(disabled, texType);
}

// fileName and kind are the member fields of one ball state, written only for a non-empty name;
// ball images never use scale9.
void Slider::loadBall(KTSprite* ball, std::string& fileName, int& kind, const char* name,
                      int texType) {
    if (!name || !*name)
        return;
    fileName = name;
    kind = texType;
    loadImageRenderer(ball, false, name, texType, KTRectZero);
    updateRGBAToRenderer(ball);
}

void Slider::loadBallTextureNormal(const char* normal, int texType) {
    loadBall(m_slidBallNormalRenderer, m_slidBallNormalTextureFile, m_ballNTexType, normal,
             texType);
}

void Slider::loadBallTexturePressed(const char* pressed, int texType) {
    loadBall(m_slidBallPressedRenderer, m_slidBallPressedTextureFile, m_ballPTexType, pressed,
             texType);
}

void Slider::loadBallTextureDisabled(const char* disabled, int texType) {
    loadBall(m_slidBallDisabledRenderer, m_slidBallDisabledTextureFile, m_ballDTexType, disabled,
             texType);
}

// Replaces both bar renderers with ones of the new kind and reloads them from the stored names and
// types. The names are copied to locals because the loaders reassign those members. The stored cap
// insets are reapplied, since the fresh renderers have none.
void Slider::setScale9Enabled(bool able) {
    if (able == m_scale9Enabled)
        return;
    m_scale9Enabled = able;
    KTNode::removeChild(m_barRenderer, true);
    KTNode::removeChild(m_progressBarRenderer, true);
    m_barRenderer = createImageRenderer(able);
    m_progressBarRenderer = createImageRenderer(able);
    std::string bar = m_textureFile;
    std::string progress = m_progressBarTextureFile;
    loadBarTexture(bar.c_str(), m_barTexType);
    loadProgressBarTexture(progress.c_str(), m_progressBarTexType);
    KTNode::addChild(m_barRenderer, -3, -1);
    KTNode::addChild(m_progressBarRenderer, -2, -1);
    switchIgnoreSizeForScale9(able, m_prevIgnoreSize);
    setCapInsetsBar(m_capInsetsBarRenderer);
    setCapInsetsProgressBar(m_capInsetsProgressBarRenderer);
}

// The insets are always stored but applied only under scale9; setScale9Enabled replays them when
// scale9 is turned on later.
void Slider::setCapInsetsBar(const KTRect& capInsets) {
    m_capInsetsBarRenderer = capInsets;
    if (m_scale9Enabled)
        setImageCapInsets(m_barRenderer, capInsets);
}

void Slider::setCapInsetsProgressBar(const KTRect& capInsets) {
    m_capInsetsProgressBarRenderer = capInsets;
    if (m_scale9Enabled)
        setImageCapInsets(m_progressBarRenderer, capInsets);
}

// Example: m_barLength 200 and percent 25 give fraction 0.25 and distance 50, so the ball sits at
// x = -100 + 50 = -50. With scale9 the progress width becomes 50; otherwise a 160-wide progress
// texture is cropped to 40.
void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    m_percent = percent;
    const float fraction = percent / 100.0f;
    const float distance = m_barLength * fraction;
    m_slidBallRenderer->setPosition(KTPoint(-m_barLength / 2.0f + distance, 0.0f));
    if (m_scale9Enabled) {
        setImagePreferredSize(m_progressBarRenderer,
                              KTSize(distance, m_progressBarTextureSize.height));
        return;
    }
    auto* sprite = static_cast<KTSprite*>(m_progressBarRenderer);
    KTRect rect = sprite->getTextureRect();
    rect.size.width = m_progressBarTextureSize.width * fraction;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

// Inverse of setPercent's ball placement: with m_barLength 200, px 0 gives 50 and px -150 gives
// -25, which setPercent then clamps.
float Slider::getPercentAtPosition(float px) {
    // A slider without length has no position to map.
    if (m_barLength <= 0.0f)
        return 0.0f;
    return (px + m_barLength / 2.0f) / m_barLength * 100.0f;
}

void Slider::addEventListenerSlider(kite::KTObject* target, SEL_SlidPercentChangedEvent selector) {
    m_sliderEventListener = target;
    m_sliderEventSelector = selector;
}

// Needs both a target and a selector; setPercent alone never fires it.
void Slider::percentChangedEvent() {
    if (m_sliderEventListener && m_sliderEventSelector)
        (m_sliderEventListener->*m_sliderEventSelector)(this, SLIDER_PERCENTCHANGED);
}

// On a hit the slider jumps to the touch start point. The int cast truncates, so 49.9 becomes 49.
bool Slider::onTouchBegan(KTTouch* touch, KTEvent* event) {
    bool pass = Widget::onTouchBegan(touch, event);
    if (m_hitted) {
        KTPoint local = convertToNodeSpace(m_touchStartPos);
        setPercent(static_cast<int>(getPercentAtPosition(local.x)));
        percentChangedEvent();
    }
    return pass;
}

// Fires on every move, even when the percent is unchanged. setPercent then replaces the raw ball x
// with the clamped percent's spot, so the ball never stays past either end.
void Slider::onTouchMoved(KTTouch* touch, KTEvent* event) {
    m_touchMovePos = touch->getLocation();
    KTPoint local = convertToNodeSpace(m_touchMovePos);
    m_slidBallRenderer->setPosition(KTPoint(local.x, 0.0f));
    setPercent(static_cast<int>(getPercentAtPosition(local.x)));
    percentChangedEvent();
}

void Slider::onTouchEnded(KTTouch* touch, KTEvent* event) {
    Widget::onTouchEnded(touch, event);
}

void Slider::onTouchCancelled(KTTouch* touch, KTEvent* event) {
    Widget::onTouchCancelled(touch, event);
}

// In ignore-size mode the widget size and m_barLength come from the bar image; otherwise the bar
// is fitted to m_size. A zero-sized non-scale9 image resets the scale and returns before
// setPercent, so the ball stays where it was.
void Slider::barRendererScaleChangedWithSize() {
    if (m_ignoreSize) {
        m_barRenderer->setScale(1.0f);
        m_size = m_barRenderer->getContentSize();
        m_barLength = m_size.width;
    } else {
        m_barLength = m_size.width;
        if (m_scale9Enabled) {
            setImagePreferredSize(m_barRenderer, m_size);
        } else {
            KTSize content = m_barRenderer->getContentSize();
            if (content.width <= 0.0f || content.height <= 0.0f) {
                m_barRenderer->setScale(1.0f);
                return;
            }
            scaleImageToSize(m_barRenderer, content, m_size);
        }
    }
    setPercent(m_percent);
}

// With scale9 the stretched size replaces m_progressBarTextureSize, which gives setPercent the new
// height. The final position is the bar's left end, -m_barLength/2, so the bar rescale must run
// first.
void Slider::progressBarRendererScaleChangedWithSize() {
    if (!m_ignoreSize) {
        if (m_scale9Enabled) {
            setImagePreferredSize(m_progressBarRenderer, m_size);
            m_progressBarTextureSize = m_progressBarRenderer->getContentSize();
        } else {
            if (m_progressBarTextureSize.width <= 0.0f || m_progressBarTextureSize.height <= 0.0f) {
                m_progressBarRenderer->setScale(1.0f);
                return;
            }
            scaleImageToSize(m_progressBarRenderer, m_progressBarTextureSize, m_size);
        }
    } else if (!m_scale9Enabled) {
        // Without a progress image there is nothing to scale (and nothing to divide by).
        scaleImageToSize(m_progressBarRenderer, m_progressBarTextureSize, m_size);
    }
    m_progressBarRenderer->setPosition(KTPoint(-m_barLength * 0.5f, 0.0f));
    setPercent(m_percent);
}

// The bar goes first because it sets m_barLength, which the progress rescale reads.
void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

// Ignoring is refused under scale9. Accepted choices go to m_prevIgnoreSize for setScale9Enabled
// to restore.
void Slider::ignoreContentAdaptWithSize(bool ignore) {
    if (m_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    m_prevIgnoreSize = ignore;
}

const KTSize& Slider::getContentSize() const {
    return m_barRenderer->getContentSize();
}

KTNode* Slider::getVirtualRenderer() {
    return m_barRenderer;
}

// Shows only the sprite passed in and hides the other two.
void Slider::showBall(KTSprite* visible) {
    m_slidBallNormalRenderer->setVisible(visible == m_slidBallNormalRenderer);
    m_slidBallPressedRenderer->setVisible(visible == m_slidBallPressedRenderer);
    m_slidBallDisabledRenderer->setVisible(visible == m_slidBallDisabledRenderer);
}

void Slider::onPressStateChangedToNormal() {
    showBall(m_slidBallNormalRenderer);
}

void Slider::onPressStateChangedToPressed() {
    showBall(m_slidBallPressedRenderer);
}

void Slider::onPressStateChangedToDisabled() {
    showBall(m_slidBallDisabledRenderer);
}

// Covers the bar, the progress image and all three ball sprites, but not the ball container.
void Slider::updateTextureColor() {
    for (KTNode* node :
         {m_barRenderer, m_progressBarRenderer, static_cast<KTNode*>(m_slidBallNormalRenderer),
          static_cast<KTNode*>(m_slidBallPressedRenderer),
          static_cast<KTNode*>(m_slidBallDisabledRenderer)})
        updateColorToRenderer(node);
}

void Slider::updateTextureOpacity() {
    for (KTNode* node :
         {m_barRenderer, m_progressBarRenderer, static_cast<KTNode*>(m_slidBallNormalRenderer),
          static_cast<KTNode*>(m_slidBallPressedRenderer),
          static_cast<KTNode*>(m_slidBallDisabledRenderer)})
        updateOpacityToRenderer(node);
}

void Slider::updateTextureRGBA() {
    for (KTNode* node :
         {m_barRenderer, m_progressBarRenderer, static_cast<KTNode*>(m_slidBallNormalRenderer),
          static_cast<KTNode*>(m_slidBallPressedRenderer),
          static_cast<KTNode*>(m_slidBallDisabledRenderer)})
        updateRGBAToRenderer(node);
}

// Non-sliders are ignored. m_prevIgnoreSize is copied before setScale9Enabled reads it, and scale9
// is set before the textures because it replaces the renderers. The percent comes last so the ball
// uses the final bar length.
void Slider::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Slider*>(widget);
    if (!model)
        return;
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    setScale9Enabled(model->m_scale9Enabled);
    loadBarTexture(model->m_textureFile.c_str(), model->m_barTexType);
    loadProgressBarTexture(model->m_progressBarTextureFile.c_str(), model->m_progressBarTexType);
    loadBallTextureNormal(model->m_slidBallNormalTextureFile.c_str(), model->m_ballNTexType);
    loadBallTexturePressed(model->m_slidBallPressedTextureFile.c_str(), model->m_ballPTexType);
    loadBallTextureDisabled(model->m_slidBallDisabledTextureFile.c_str(), model->m_ballDTexType);
    setPercent(model->m_percent);
}

} // namespace kite::ui
