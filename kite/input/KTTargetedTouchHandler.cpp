/*
 * Builds handlers for delegates that claim single touches. The base init stores the delegate and
 * priority. Each handler then gets its own empty set of claimed touches, which the dispatcher
 * fills and empties, plus the swallow flag.
 */
#include "kite/input/KTTargetedTouchHandler.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTSet.h"

namespace kite {

KTTargetedTouchHandler::KTTargetedTouchHandler() = default;

KTTargetedTouchHandler::~KTTargetedTouchHandler() {
    if (m_claimedTouches)
        m_claimedTouches->release();
}

KTTargetedTouchHandler* KTTargetedTouchHandler::handlerWithDelegate(KTTouchDelegate* delegate,
                                                                    int priority, bool swallow) {
    return ktCreateWith<KTTargetedTouchHandler>([&](KTTargetedTouchHandler* handler) {
        return handler->initWithDelegate(delegate, priority, swallow);
    });
}

bool KTTargetedTouchHandler::initWithDelegate(KTTouchDelegate* delegate, int priority,
                                              bool swallow) {
    if (!KTTouchHandler::initWithDelegate(delegate, priority))
        return false;
    // Created only after the base init succeeds and released by the destructor. The dispatcher
    // reads it in every phase after began.
    m_claimedTouches = new KTSet();
    m_swallowsTouches = swallow;
    return true;
}

} // namespace kite
