/*
 * Stores the period only once the base ease init has succeeded.
 */
#include "kite/actions/KTEaseElastic.h"

namespace kite {

bool KTEaseElastic::initWithAction(KTActionInterval* action, float period) {
    if (!KTActionEase::initWithAction(action))
        return false;
    m_period = period;
    return true;
}

} // namespace kite
