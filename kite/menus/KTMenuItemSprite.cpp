/*
 * Implements a menu item that shows one of up to three child images. Each setter puts its image in
 * as a tagged child through replaceImage, and the normal image also sets the item's content size.
 * updateImagesVisibility shows the disabled image when the item is disabled and has one, and the
 * normal image otherwise; selected and unselected switch between the normal and selected images,
 * showing the normal one when there is no selected image.
 */
#include "kite/menus/KTMenuItemSprite.h"

#include "kite/base/KTCreator.h"

namespace kite {

KTMenuItemSprite::KTMenuItemSprite() = default;
KTMenuItemSprite::~KTMenuItemSprite() = default;

KTMenuItemSprite* KTMenuItemSprite::create(KTNode* normalSprite, KTNode* selectedSprite,
                                           KTNode* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

KTMenuItemSprite* KTMenuItemSprite::create(KTNode* normalSprite, KTNode* selectedSprite,
                                           KTObject* target, SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

KTMenuItemSprite* KTMenuItemSprite::create(KTNode* normalSprite, KTNode* selectedSprite,
                                           KTNode* disabledSprite, KTObject* target,
                                           SEL_MenuHandler selector) {
    return ktCreateWith<KTMenuItemSprite>([&](KTMenuItemSprite* item) {
        return item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target,
                                          selector);
    });
}

// The normal image is set first so the later setters can reject it as a duplicate.
bool KTMenuItemSprite::initWithNormalSprite(KTNode* normalSprite, KTNode* selectedSprite,
                                            KTNode* disabledSprite, KTObject* target,
                                            SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_normalImage)
        setContentSize(m_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void KTMenuItemSprite::setNormalImage(KTNode* image) {
    if (image == m_normalImage)
        return;
    // Once set, the normal image gives the item its size; it is only ever replaced by another.
    if (!image && m_normalImage)
        return;
    replaceImage(m_normalImage, image, kKTNormalTag);
    if (m_normalImage)
        setContentSize(m_normalImage->getContentSize());
    updateImagesVisibility();
}

// The normal image may not double as the selected one, so one node is never added twice as a
// child.
void KTMenuItemSprite::setSelectedImage(KTNode* image) {
    if (image == m_normalImage || image == m_selectedImage)
        return;
    replaceImage(m_selectedImage, image, kKTSelectedTag);
    updateImagesVisibility();
}

void KTMenuItemSprite::setDisabledImage(KTNode* image) {
    if (image == m_normalImage || image == m_disabledImage)
        return;
    replaceImage(m_disabledImage, image, kKTDisableTag);
    updateImagesVisibility();
}

// The new image is added before the old one is removed; the setters have already made sure the two
// differ.
void KTMenuItemSprite::replaceImage(KTNode*& slot, KTNode* image, int tag) {
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(KTPointZero);
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
}

// The selected image is always hidden here, since only selected shows it; for example, a disabled
// item with no disabled image keeps showing its normal image.
void KTMenuItemSprite::updateImagesVisibility() {
    bool showDisabled = !m_enabled && m_disabledImage;
    if (m_normalImage)
        m_normalImage->setVisible(!showDisabled);
    if (m_selectedImage)
        m_selectedImage->setVisible(false);
    if (m_disabledImage)
        m_disabledImage->setVisible(showDisabled);
}

// With no normal image nothing is shown or hidden.
void KTMenuItemSprite::selected() {
    KTMenuItem::selected();
    if (!m_normalImage)
        return;
    if (m_disabledImage)
        m_disabledImage->setVisible(false);
    if (m_selectedImage) {
        m_normalImage->setVisible(false);
        m_selectedImage->setVisible(true);
    } else {
        m_normalImage->setVisible(true);
    }
}

void KTMenuItemSprite::unselected() {
    KTMenuItem::unselected();
    if (!m_normalImage)
        return;
    m_normalImage->setVisible(true);
    if (m_selectedImage)
        m_selectedImage->setVisible(false);
    if (m_disabledImage)
        m_disabledImage->setVisible(false);
}

// Redraws only when the state changes, since updateImagesVisibility would also hide a selected
// image that is showing.
void KTMenuItemSprite::setEnabled(bool enabled) {
    if (m_enabled != enabled) {
        KTMenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

} // namespace kite
