/*
 * Stores the rate only once the base ease init has succeeded.
 */
#include "kite/actions/KTEaseRateAction.h"

namespace kite {

bool KTEaseRateAction::initWithAction(KTActionInterval* action, float rate) {
    if (!KTActionEase::initWithAction(action))
        return false;
    m_rate = rate;
    return true;
}

} // namespace kite
