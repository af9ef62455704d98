/*
 * Implements the base menu item, which keeps a target and member-function selector and calls it
 * when a menu activates the item. selected and unselected only flip a flag here; subclasses
 * override them to change how the item looks.
 */
#include "kite/menus/KTMenuItem.h"

#include "kite/base/KTCreator.h"

namespace kite {

KTMenuItem::KTMenuItem() = default;

KTMenuItem::~KTMenuItem() {
    unregisterScriptTapHandler();
}

KTMenuItem* KTMenuItem::create() {
    return create(nullptr, nullptr);
}

KTMenuItem* KTMenuItem::create(KTObject* target, SEL_MenuHandler selector) {
    return ktCreateWith<KTMenuItem>(
        [&](KTMenuItem* item) { return item->initWithTarget(target, selector); });
}

// Always succeeds; the centred anchor makes the position the item's centre.
bool KTMenuItem::initWithTarget(KTObject* target, SEL_MenuHandler selector) {
    setAnchorPoint(KTPoint(0.5f, 0.5f));
    m_listener = target;
    m_selector = selector;
    m_enabled = true;
    m_selected = false;
    return true;
}

void KTMenuItem::setTarget(KTObject* target, SEL_MenuHandler selector) {
    m_listener = target;
    m_selector = selector;
}

// A disabled item does nothing; the callback needs both target and selector, and receives this
// item.
void KTMenuItem::activate() {
    if (!m_enabled)
        return;
    if (m_listener && m_selector)
        (m_listener->*m_selector)(this);
    // No script engine is installed, so a tap handler never runs.
}

void KTMenuItem::selected() {
    m_selected = true;
}

void KTMenuItem::unselected() {
    m_selected = false;
}

// A new handler replaces any earlier one.
void KTMenuItem::registerScriptTapHandler(int handler) {
    unregisterScriptTapHandler();
    m_scriptTapHandler = handler;
}

void KTMenuItem::unregisterScriptTapHandler() {
    m_scriptTapHandler = 0;
}

// For position (100,50), size 40x20 and anchor (0.5,0.5) this gives (80,40,40,20).
KTRect KTMenuItem::rect() {
    return KTRect(m_position.x - m_contentSize.width * m_anchorPoint.x,
                  m_position.y - m_contentSize.height * m_anchorPoint.y, m_contentSize.width,
                  m_contentSize.height);
}

} // namespace kite
