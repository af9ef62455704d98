#pragma once

#include "kite/input/KTTouchHandler.h"

namespace kite {

// Registration of a delegate that receives whole sets of touches.
class KTStandardTouchHandler : public KTTouchHandler {
public:
    static KTStandardTouchHandler* handlerWithDelegate(KTTouchDelegate* delegate, int priority);
};

} // namespace kite
