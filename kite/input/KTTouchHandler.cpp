/*
 * Base registration with the touch dispatcher. It stores the delegate, retaining its KTObject side
 * for the handler's lifetime, the priority used for ordering, and a selector mask that init resets
 * to zero.
 */
#include "kite/input/KTTouchHandler.h"

#include "kite/input/KTTouchDelegate.h"

namespace kite {

// A dynamic_cast across the delegate interface. A null delegate yields null, so the retain and
// release calls are skipped.
KTObject* ktTouchDelegateObject(KTTouchDelegate* delegate) {
    return dynamic_cast<KTObject*>(delegate);
}

KTTouchHandler::KTTouchHandler() = default;

KTTouchHandler::~KTTouchHandler() {
    if (KTObject* obj = ktTouchDelegateObject(m_delegate))
        obj->release();
}

bool KTTouchHandler::initWithDelegate(KTTouchDelegate* delegate, int priority) {
    setDelegate(delegate);
    m_priority = priority;
    m_enabledSelectors = 0;
    return true;
}

void KTTouchHandler::setDelegate(KTTouchDelegate* delegate) {
    // Retaining before releasing keeps a delegate that is set again alive.
    if (KTObject* obj = ktTouchDelegateObject(delegate))
        obj->retain();
    if (KTObject* old = ktTouchDelegateObject(m_delegate))
        old->release();
    m_delegate = delegate;
}

} // namespace kite
