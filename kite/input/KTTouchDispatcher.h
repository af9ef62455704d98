#pragma once

#include <vector>

#include "kite/base/KTObject.h"
#include "kite/input/EGLTouchDelegate.h"

namespace kite {

class KTEvent;
class KTSet;
class KTTouchDelegate;
class KTTouchHandler;

enum {
    KTTOUCHBEGAN = 0,
    KTTOUCHMOVED = 1,
    KTTOUCHENDED = 2,
    KTTOUCHCANCELLED = 3,
    ktTouchMax = 4,
};

// Hands the touch sets of the GL view to the registered delegates: targeted handlers first in
// ascending priority (the newest first among equals), then standard handlers with what the
// targeted ones left. Registrations changed during a dispatch take effect after it.
class KTTouchDispatcher : public KTObject, public EGLTouchDelegate {
public:
    KTTouchDispatcher();
    ~KTTouchDispatcher() override;

    bool init();

    bool isDispatchEvents() const { return m_dispatchEvents; }
    void setDispatchEvents(bool dispatchEvents) { m_dispatchEvents = dispatchEvents; }

    void addStandardDelegate(KTTouchDelegate* delegate, int priority);
    void addTargetedDelegate(KTTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(KTTouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, KTTouchDelegate* delegate);

    void touches(KTSet* touches, KTEvent* event, unsigned int index);
    void touchesBegan(KTSet* touches, KTEvent* event) override;
    void touchesMoved(KTSet* touches, KTEvent* event) override;
    void touchesEnded(KTSet* touches, KTEvent* event) override;
    void touchesCancelled(KTSet* touches, KTEvent* event) override;

    KTTouchHandler* findHandler(KTTouchDelegate* delegate);
    bool isLocked() const { return m_locked; }
    unsigned int targetedHandlerCount() const {
        return static_cast<unsigned int>(m_targetedHandlers.size());
    }
    unsigned int standardHandlerCount() const {
        return static_cast<unsigned int>(m_standardHandlers.size());
    }

protected:
    void forceRemoveDelegate(KTTouchDelegate* delegate);
    // Adds now, or after the dispatch in progress.
    void addHandler(KTTouchHandler* handler, std::vector<KTTouchHandler*>& array);
    void forceAddHandler(KTTouchHandler* handler, std::vector<KTTouchHandler*>& array);
    void forceRemoveAllDelegates();
    void rearrangeHandlers(std::vector<KTTouchHandler*>& array);
    static KTTouchHandler* findHandler(std::vector<KTTouchHandler*>& array,
                                       KTTouchDelegate* delegate);
    static void clear(std::vector<KTTouchHandler*>& array);

    std::vector<KTTouchHandler*> m_targetedHandlers; // each retained
    std::vector<KTTouchHandler*> m_standardHandlers; // each retained
    bool m_locked = false;
    bool m_toAdd = false;
    bool m_toRemove = false;
    std::vector<KTTouchHandler*> m_handlersToAdd;     // each retained
    std::vector<KTTouchDelegate*> m_handlersToRemove; // not retained
    bool m_toQuit = false;
    bool m_dispatchEvents = true;
};

} // namespace kite
