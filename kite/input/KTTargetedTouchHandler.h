#pragma once

#include "kite/input/KTTouchHandler.h"

namespace kite {

class KTSet;

// Registration of a delegate that claims single touches; a swallowing one hides the touches it
// claims from every handler after it.
class KTTargetedTouchHandler : public KTTouchHandler {
public:
    KTTargetedTouchHandler();
    ~KTTargetedTouchHandler() override;

    static KTTargetedTouchHandler* handlerWithDelegate(KTTouchDelegate* delegate, int priority,
                                                       bool swallow);
    using KTTouchHandler::initWithDelegate;
    bool initWithDelegate(KTTouchDelegate* delegate, int priority, bool swallow);

    bool isSwallowsTouches() const { return m_swallowsTouches; }
    void setSwallowsTouches(bool swallow) { m_swallowsTouches = swallow; }
    KTSet* getClaimedTouches() const { return m_claimedTouches; }

protected:
    bool m_swallowsTouches = false;
    KTSet* m_claimedTouches = nullptr;
};

} // namespace kite
