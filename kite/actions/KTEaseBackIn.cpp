/*
 * Eases progress so the inner action moves back a little before moving forward.
 */
#include "kite/actions/KTEaseBackIn.h"

#include "kite/actions/KTEaseBackOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBackIn* KTEaseBackIn::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBackIn>(action);
}

KTObject* KTEaseBackIn::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseBackIn>(zone, m_inner);
}

void KTEaseBackIn::update(float t) {
    const float overshoot = 1.70158f;
    // At t = 0 this is 0 and at t = 1 it is 1. At t = 0.5 it is about -0.088, behind the start.
    float p = t * t * ((overshoot + 1.0f) * t - overshoot);
    m_inner->update(p);
}

KTActionInterval* KTEaseBackIn::reverse() {
    return KTEaseBackOut::create(m_inner->reverse());
}

} // namespace kite
