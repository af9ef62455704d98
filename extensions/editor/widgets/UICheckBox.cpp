/*
 * Implements the check box. Five sprites are created once in initRenderer, indexed by the k*
 * constants and stacked as children. The press-state hooks show or hide them, while the front
 * cross also follows the selection. Each loader stores the file name and texture kind in its slot,
 * loads the sprite and refits it, so cloning can replay the load from those records. A touch that
 * ends while the box is focused flips the selection and then calls the registered listener with
 * the new state. Colour, opacity and flip changes go to all five sprites alike.
 */
#include "extensions/editor/widgets/UICheckBox.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/widgets/UIImageRenderer.h"
#include "kite/base/KTCreator.h"
#include "kite/input/KTTouch.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

// A static TInfo pairs the type name "CheckBox" with createInstance at start-up.
static kite::extension::ObjectFactory::TInfo s_checkBoxType("CheckBox", &CheckBox::createInstance);

CheckBox* CheckBox::create() {
    return ktCreate<CheckBox>();
}

kite::KTObject* CheckBox::createInstance() {
    return create();
}

bool CheckBox::init() {
    if (!Widget::init())
        return false;
    // m_isSelected starts true, so this call is not the early-return case: it clears the flag and
    // hides the cross sprite. That sprite must already exist at this point.
    setSelectedState(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::initRenderer() {
    for (Image& image : m_images) {
        image.sprite = KTSprite::create();
        // Each sprite starts empty and is added with the same arguments, so which one shows is
        // decided only by its visibility.
        KTNode::addChild(image.sprite, -1, -1);
    }
}

std::string CheckBox::getDescription() const {
    return "CheckBox";
}

Widget* CheckBox::createCloneInstance() {
    return create();
}

void CheckBox::loadTextures(const char* backGround, const char* backGroundSelected,
                            const char* cross, const char* backGroundDisabled,
                            const char* frontCrossDisabled, int texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadTextureBackGround(const char* name, int texType) {
    loadImage(kBackGround, name, texType);
}

void CheckBox::loadTextureBackGroundSelected(const char* name, int texType) {
    loadImage(kBackGroundSelected, name, texType);
}

void CheckBox::loadTextureFrontCross(const char* name, int texType) {
    loadImage(kFrontCross, name, texType);
}

void CheckBox::loadTextureBackGroundDisabled(const char* name, int texType) {
    loadImage(kBackGroundDisabled, name, texType);
}

void CheckBox::loadTextureFrontCrossDisabled(const char* name, int texType) {
    loadImage(kCrossDisabled, name, texType);
}

void CheckBox::loadImage(int index, const char* name, int texType) {
    // A null or empty name returns before the slot is touched, so the earlier image and its record
    // stay as they were.
    if (!name || !*name)
        return;
    Image& image = m_images[index];
    image.fileName = name;
    image.texType = texType;
    // Always loaded as a plain sprite with no cap insets, because check boxes have no nine-slice
    // mode.
    loadImageRenderer(image.sprite, false, name, texType, KTRectZero);
    fitImage(index);
    // Reapplying the anchor, the flips and the colour brings the new sprite in line with the
    // widget's current settings.
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(image.sprite);
}

void CheckBox::fitImage(int index) {
    KTSprite* sprite = m_images[index].sprite;
    // While the content size is ignored, every sprite keeps scale 1 and only the background sets
    // the widget size. For example, a 40x40 background makes m_size 40x40 even if the cross is
    // 30x30.
    if (m_ignoreSize) {
        sprite->setScale(1.0f);
        if (index == kBackGround)
            m_size = sprite->getContentSize();
        return;
    }
    // Otherwise each sprite is stretched per axis: a 40x40 image in an 80x60 widget gets scales 2
    // and 1.5.
    scaleImageToSize(sprite, sprite->getContentSize(), m_size);
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    // 5 is the number of image slots. Adding a slot means changing this loop and the one in
    // copySpecialProperties.
    for (int i = 0; i < 5; ++i)
        fitImage(i);
}

void CheckBox::setSelectedState(bool selected) {
    // Setting the current state again returns early, so the cross is only touched on a real
    // change.
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    m_images[kFrontCross].sprite->setVisible(selected);
}

void CheckBox::addEventListenerCheckBox(kite::KTObject* target, SEL_SelectedStateEvent selector) {
    m_checkBoxEventListener = target;
    m_checkBoxEventSelector = selector;
}

void CheckBox::notify(CheckBoxEventType event) {
    // Both the target and the selector are needed. Without a registered pair, notifications are
    // dropped.
    if (m_checkBoxEventListener && m_checkBoxEventSelector)
        (m_checkBoxEventListener->*m_checkBoxEventSelector)(this, event);
}

void CheckBox::onTouchEnded(KTTouch* touch, KTEvent* event) {
    m_touchEndPos = touch->getLocation();
    // Only a touch the widget still holds as focused toggles the box. Either way, focus is cleared
    // afterwards and the parent gets the end event.
    if (m_focused) {
        releaseUpEvent();
        // The state changes before notify, so a listener that calls getSelectedState sees the new
        // value.
        if (m_isSelected) {
            setSelectedState(false);
            notify(CHECKBOX_STATE_EVENT_UNSELECTED);
        } else {
            setSelectedState(true);
            notify(CHECKBOX_STATE_EVENT_SELECTED);
        }
    }
    setFocused(false);
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(TOUCH_EVENT_ENDED, this, m_touchEndPos);
}

void CheckBox::onPressStateChangedToNormal() {
    m_images[kBackGround].sprite->setVisible(true);
    m_images[kBackGroundSelected].sprite->setVisible(false);
    m_images[kBackGroundDisabled].sprite->setVisible(false);
    m_images[kCrossDisabled].sprite->setVisible(false);
    m_images[kFrontCross].sprite->setVisible(m_isSelected);
}

void CheckBox::onPressStateChangedToPressed() {
    m_images[kBackGround].sprite->setVisible(false);
    m_images[kBackGroundSelected].sprite->setVisible(true);
    m_images[kBackGroundDisabled].sprite->setVisible(false);
    // The front cross is left alone here, so a selected box keeps showing its cross while pressed.
    m_images[kCrossDisabled].sprite->setVisible(false);
}

void CheckBox::onPressStateChangedToDisabled() {
    m_images[kBackGround].sprite->setVisible(false);
    m_images[kBackGroundSelected].sprite->setVisible(false);
    m_images[kBackGroundDisabled].sprite->setVisible(true);
    m_images[kFrontCross].sprite->setVisible(false);
    // The disabled cross takes the place of the normal one only when the box is selected.
    if (m_isSelected)
        m_images[kCrossDisabled].sprite->setVisible(true);
}

void CheckBox::setAnchorPoint(const KTPoint& pt) {
    Widget::setAnchorPoint(pt);
    for (Image& image : m_images) {
        // The sprites may not exist yet, so each one is checked first.
        if (image.sprite)
            image.sprite->setAnchorPoint(pt);
    }
}

const KTSize& CheckBox::getContentSize() const {
    // Returns the background sprite's content size rather than m_size.
    return m_images[kBackGround].sprite->getContentSize();
}

KTNode* CheckBox::getVirtualRenderer() {
    return m_images[kBackGround].sprite;
}

void CheckBox::updateTextureColor() {
    for (Image& image : m_images)
        updateColorToRenderer(image.sprite);
}

void CheckBox::updateTextureOpacity() {
    for (Image& image : m_images)
        updateOpacityToRenderer(image.sprite);
}

void CheckBox::updateTextureRGBA() {
    for (Image& image : m_images)
        updateRGBAToRenderer(image.sprite);
}

void CheckBox::updateFlippedX() {
    for (Image& image : m_images)
        image.sprite->setFlipX(m_flippedX);
}

void CheckBox::updateFlippedY() {
    for (Image& image : m_images)
        image.sprite->setFlipY(m_flippedY);
}

void CheckBox::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<CheckBox*>(widget);
    if (!model)
        return;
    // loadImage skips empty names, so any slot the model never loaded keeps whatever this box
    // already has.
    for (int i = 0; i < 5; ++i)
        loadImage(i, model->m_images[i].fileName.c_str(), model->m_images[i].texType);
    // The selection is copied last. The listener pair is not copied.
    setSelectedState(model->m_isSelected);
}

} // namespace kite::ui
