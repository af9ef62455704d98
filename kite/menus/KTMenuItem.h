#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/nodes/KTNodeRGBA.h"

namespace kite {

// Callback of a menu item: a member function of the target taking the activated item.
typedef void (KTObject::*SEL_MenuHandler)(KTObject*);
#define menu_selector(_SELECTOR) static_cast<kite::SEL_MenuHandler>(&_SELECTOR)

// A node that calls a member function of a target when activated by a menu.
class KTMenuItem : public KTNodeRGBA {
public:
    KTMenuItem();
    ~KTMenuItem() override;

    static KTMenuItem* create();
    static KTMenuItem* create(KTObject* target, SEL_MenuHandler selector);
    bool initWithTarget(KTObject* target, SEL_MenuHandler selector);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void registerScriptTapHandler(int handler);
    virtual void unregisterScriptTapHandler();
    virtual bool isEnabled() { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool isSelected() { return m_selected; }

    int getScriptTapHandler() const { return m_scriptTapHandler; }
    void setTarget(KTObject* target, SEL_MenuHandler selector);

    // The item's box in its parent's space, without scale or rotation.
    KTRect rect();

protected:
    bool m_selected = false;
    bool m_enabled = false;
    KTObject* m_listener = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    int m_scriptTapHandler = 0;
};

} // namespace kite
