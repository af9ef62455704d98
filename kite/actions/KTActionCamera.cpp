/*
 * Start goes straight to the interval base; reversing wraps this action in a time-reversed one.
 */
#include "kite/actions/KTActionCamera.h"

#include "kite/actions/KTReverseTime.h"

namespace kite {

void KTActionCamera::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
}

KTActionInterval* KTActionCamera::reverse() {
    return KTReverseTime::create(this);
}

} // namespace kite
