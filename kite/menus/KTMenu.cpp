/*
 * Builds window-sized menus from items and drives selection through targeted touches. A touch that
 * begins over a visible, enabled item moves the menu from waiting to tracking and selects that
 * item; moves shift the selection to whatever item is under the finger, and the end activates the
 * selection before going back to waiting. m_selectedItem is shared by all touch handlers and is
 * cleared whenever its item leaves the menu, so removal and exit never leave the menu pointing at
 * a dropped child.
 */
#include "kite/menus/KTMenu.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/menus/KTMenuItem.h"

namespace kite {

KTMenu::KTMenu() = default;
KTMenu::~KTMenu() = default;

KTMenu* KTMenu::create() {
    return createWithArray(nullptr);
}

// The variadic items must end with a null pointer, which stops the va_arg loop in createWithItems.
KTMenu* KTMenu::create(KTMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    KTMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

// The null argument is the terminator, so this yields a menu of exactly one item.
KTMenu* KTMenu::createWithItem(KTMenuItem* item) {
    return create(item, nullptr);
}

// A null first item gives an empty menu without reading any variadic argument.
KTMenu* KTMenu::createWithItems(KTMenuItem* firstItem, va_list args) {
    KTArray* items = nullptr;
    if (firstItem) {
        items = KTArray::create();
        items->addObject(firstItem);
        for (KTMenuItem* item = va_arg(args, KTMenuItem*); item; item = va_arg(args, KTMenuItem*))
            items->addObject(item);
    }
    return createWithArray(items);
}

KTMenu* KTMenu::createWithArray(KTArray* items) {
    return ktCreateWith<KTMenu>([&](KTMenu* menu) { return menu->initWithArray(items); });
}

bool KTMenu::init() {
    return initWithArray(nullptr);
}

bool KTMenu::initWithArray(KTArray* items) {
    if (!KTLayer::init())
        return false;
    setTouchPriority(kKTMenuHandlerPriority);
    setTouchMode(kKTTouchesOneByOne);
    setTouchEnabled(true);
    m_enabled = true;

    // Window-sized and centred, ignoring the anchor: the items' coordinates are window coordinates.
    KTSize winSize = KTDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(KTPoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(KTPoint(winSize.width / 2, winSize.height / 2));

    // Items are added in array order with z-orders 0, 1, 2 and so on, each keeping its own tag.
    int z = 0;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(items, obj) {
        auto* item = static_cast<KTNode*>(obj);
        addChild(item, z++, item->getTag());
    }

    m_selectedItem = nullptr;
    m_state = kKTMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void KTMenu::addChild(KTNode* child) {
    KTLayerRGBA::addChild(child);
}

void KTMenu::addChild(KTNode* child, int zOrder) {
    KTLayerRGBA::addChild(child, zOrder);
}

void KTMenu::addChild(KTNode* child, int zOrder, int tag) {
    KTLayerRGBA::addChild(child, zOrder, tag);
}

// Clearing the selection first keeps a removed item from being unselected or activated later by
// the touch handlers.
void KTMenu::removeChild(KTNode* child, bool cleanup) {
    if (child && child == m_selectedItem)
        m_selectedItem = nullptr;
    KTLayerRGBA::removeChild(child, cleanup);
}

void KTMenu::removeAllChildrenWithCleanup(bool cleanup) {
    // The selected item is a child: it must not outlive its place in the menu here.
    m_selectedItem = nullptr;
    KTLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

// Leaving the scene mid-touch unselects the item so its look resets, and returns to waiting so the
// first touch after re-entry is accepted.
void KTMenu::onExit() {
    if (m_state == kKTMenuStateTrackingTouch) {
        if (m_selectedItem) {
            m_selectedItem->unselected();
            m_selectedItem = nullptr;
        }
        m_state = kKTMenuStateWaiting;
    }
    KTLayerRGBA::onExit();
}

void KTMenu::registerWithTouchDispatcher() {
    KTDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, getTouchPriority(), true);
}

void KTMenu::setHandlerPriority(int priority) {
    KTDirector::sharedDirector()->getTouchDispatcher()->setPriority(priority, this);
}

// Returns the first child, in array order, that is a visible, enabled menu item whose content box
// holds the touch in the item's own space, so its scale and rotation count; for a 100x40 item, a
// local point (50,20) is a hit. Children that are not menu items are skipped.
KTMenuItem* KTMenu::itemForTouch(KTTouch* touch) {
    KTPoint location = touch->getLocation();
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_children, obj) {
        auto* item = dynamic_cast<KTMenuItem*>(obj);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        KTPoint local = item->convertToNodeSpace(location);
        const KTSize& size = item->getContentSize();
        if (KTRect(0, 0, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

// Declines the touch while another is tracked, while this menu is hidden or disabled, or while any
// ancestor is hidden; it only claims touches that land on an item.
bool KTMenu::ktTouchBegan(KTTouch* touch, KTEvent* event) {
    if (m_state != kKTMenuStateWaiting || !m_visible || !m_enabled)
        return false;
    for (KTNode* c = m_parent; c; c = c->getParent())
        if (!c->isVisible())
            return false;
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem)
        return false;
    m_state = kKTMenuStateTrackingTouch;
    m_selectedItem->selected();
    return true;
}

// Moving onto empty space unselects the old item and leaves no selection, so ending the touch
// there activates nothing.
void KTMenu::ktTouchMoved(KTTouch* touch, KTEvent* event) {
    KTMenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem)
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem)
        m_selectedItem->selected();
}

void KTMenu::ktTouchEnded(KTTouch* touch, KTEvent* event) {
    if (m_selectedItem) {
        // The callback may remove the item or this menu: both stay alive until it returns.
        KTMenuItem* item = m_selectedItem;
        retain();
        item->retain();
        item->unselected();
        item->activate();
        // The state returns to waiting only after the callback has run.
        m_state = kKTMenuStateWaiting;
        item->release();
        release();
        return;
    }
    m_state = kKTMenuStateWaiting;
}

// A cancelled touch unselects without activating.
void KTMenu::ktTouchCancelled(KTTouch* touch, KTEvent* event) {
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_state = kKTMenuStateWaiting;
}

} // namespace kite
