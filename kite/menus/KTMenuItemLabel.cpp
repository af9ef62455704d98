/*
 * Implements a label menu item that zooms its label while selected and recolours it while
 * disabled. Selection and unselection run a short tagged scale action, and m_originalScale records
 * the resting scale so a zoom that is interrupted part way still returns to it. Activation stops
 * any zoom and snaps back to that scale before calling the target.
 */
#include "kite/menus/KTMenuItemLabel.h"

#include "kite/base/KTCreator.h"
#include "kite/nodes/KTRGBAProtocol.h"

#include "kite/actions/KTScaleTo.h"

namespace kite {

namespace {

// The tag lets selected, unselected and activate find and stop a zoom that is still running.
void zoomTo(KTNode* item, float scale) {
    KTAction* zoom = KTScaleTo::create(0.1f, scale);
    zoom->setTag(kKTZoomActionTag);
    item->runAction(zoom);
}

} // namespace

KTMenuItemLabel::KTMenuItemLabel() = default;
KTMenuItemLabel::~KTMenuItemLabel() = default;

KTMenuItemLabel* KTMenuItemLabel::create(KTNode* label, KTObject* target,
                                         SEL_MenuHandler selector) {
    return ktCreateWith<KTMenuItemLabel>(
        [&](KTMenuItemLabel* item) { return item->initWithLabel(label, target, selector); });
}

KTMenuItemLabel* KTMenuItemLabel::create(KTNode* label) {
    return create(label, nullptr, nullptr);
}

bool KTMenuItemLabel::initWithLabel(KTNode* label, KTObject* target, SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    m_originalScale = 1.0f;
    m_colorBackup = ktWHITE;
    setDisabledColor(ktColor3B{126, 126, 126});
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The new label is added before the old one is removed; a null label drops the old one but keeps
// the content size. The zero anchor places the label at the item's lower-left corner, filling its
// box.
void KTMenuItemLabel::setLabel(KTNode* label) {
    if (label == m_label)
        return;
    if (label) {
        addChild(label);
        label->setAnchorPoint(KTPointZero);
        setContentSize(label->getContentSize());
    }
    if (m_label)
        removeChild(m_label, true);
    m_label = label;
}

// Stopping the zoom and restoring the scale first means the callback sees the item at rest.
void KTMenuItemLabel::activate() {
    if (!m_enabled)
        return;
    stopAllActions();
    setScale(m_originalScale);
    KTMenuItem::activate();
}

void KTMenuItemLabel::selected() {
    if (!m_enabled)
        return;
    KTMenuItem::selected();
    // A zoom still running means the current scale is mid-animation, so the saved resting scale is
    // kept; at rest, a scale of 1.0 is saved and the item zooms to 1.2.
    if (KTAction* zooming = getActionByTag(kKTZoomActionTag))
        stopAction(zooming);
    else
        m_originalScale = getScale();
    zoomTo(this, m_originalScale * 1.2f);
}

void KTMenuItemLabel::unselected() {
    if (!m_enabled)
        return;
    KTMenuItem::unselected();
    stopActionByTag(kKTZoomActionTag);
    zoomTo(this, m_originalScale);
}

// The colour only changes when the enabled state actually changes and the label has a colour; the
// colour before disabling is saved and restored on enabling.
void KTMenuItemLabel::setEnabled(bool enabled) {
    if (m_enabled != enabled) {
        if (auto* rgba = dynamic_cast<KTRGBAProtocol*>(m_label)) {
            if (enabled) {
                rgba->setColor(m_colorBackup);
            } else {
                m_colorBackup = rgba->getColor();
                rgba->setColor(m_disabledColor);
            }
        }
    }
    KTMenuItem::setEnabled(enabled);
}

} // namespace kite
