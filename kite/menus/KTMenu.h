#pragma once

#include <cstdarg>

#include "kite/nodes/KTLayerRGBA.h"

namespace kite {

class KTArray;
class KTMenuItem;

// Touch priority of menus: asked before ordinary layers (0).
constexpr int kKTMenuHandlerPriority = -128;

enum ktMenuState {
    kKTMenuStateWaiting = 0,
    kKTMenuStateTrackingTouch = 1,
};

// A window-sized layer of menu items: selects the item under a touch as it begins, follows the
// finger from item to item and activates the item under it when the touch ends.
class KTMenu : public KTLayerRGBA {
public:
    KTMenu();
    ~KTMenu() override;

    static KTMenu* create();
    // A null-terminated list of items.
    static KTMenu* create(KTMenuItem* item, ...);
    static KTMenu* createWithArray(KTArray* items);
    static KTMenu* createWithItem(KTMenuItem* item);
    static KTMenu* createWithItems(KTMenuItem* firstItem, va_list args);

    bool init() override;
    bool initWithArray(KTArray* items);

    virtual bool isEnabled() { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }

    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    void removeChild(KTNode* child, bool cleanup) override;
    using KTNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

    bool ktTouchBegan(KTTouch* touch, KTEvent* event) override;
    void ktTouchMoved(KTTouch* touch, KTEvent* event) override;
    void ktTouchEnded(KTTouch* touch, KTEvent* event) override;
    void ktTouchCancelled(KTTouch* touch, KTEvent* event) override;
    void registerWithTouchDispatcher() override;
    // Moves this running menu to another touch priority (dialogs lift their menus above them).
    void setHandlerPriority(int priority);

    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

    int getState() const { return m_state; }
    KTMenuItem* getSelectedItem() { return m_selectedItem; }

protected:
    KTMenuItem* itemForTouch(KTTouch* touch);

    bool m_enabled = false;
    int m_state = kKTMenuStateWaiting;
    KTMenuItem* m_selectedItem = nullptr;
};

} // namespace kite
