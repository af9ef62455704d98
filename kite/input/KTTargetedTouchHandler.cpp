#include "kite/input/KTTargetedTouchHandler.h"

#include "kite/base/KTSet.h"

namespace kite {

KTTargetedTouchHandler::KTTargetedTouchHandler() = default;

KTTargetedTouchHandler::~KTTargetedTouchHandler() {
    if (m_claimedTouches)
        m_claimedTouches->release();
}

KTTargetedTouchHandler* KTTargetedTouchHandler::handlerWithDelegate(KTTouchDelegate* delegate,
                                                                    int priority, bool swallow) {
    KTTargetedTouchHandler* handler = new KTTargetedTouchHandler();
    if (handler->initWithDelegate(delegate, priority, swallow)) {
        handler->autorelease();
        return handler;
    }
    delete handler;
    return nullptr;
}

bool KTTargetedTouchHandler::initWithDelegate(KTTouchDelegate* delegate, int priority,
                                              bool swallow) {
    if (!KTTouchHandler::initWithDelegate(delegate, priority))
        return false;
    m_claimedTouches = new KTSet();
    m_swallowsTouches = swallow;
    return true;
}

} // namespace kite
