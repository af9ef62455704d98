/*
 * Drives the inner action with a back-out curve that passes 1 and comes back to it; reversing
 * gives a back-in ease over the reversed inner action.
 */
#include "kite/actions/KTEaseBackOut.h"

#include "kite/actions/KTEaseBackIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBackOut* KTEaseBackOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBackOut>(action);
}

KTObject* KTEaseBackOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseBackOut>(zone, m_inner);
}

void KTEaseBackOut::update(float t) {
    const float overshoot = 1.70158f;
    float u = t - 1.0f;
    // t = 0.5 gives u = -0.5 and 0.25 * 0.35079 + 1 ≈ 1.088, past the end.
    float p = u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    m_inner->update(p);
}

KTActionInterval* KTEaseBackOut::reverse() {
    return KTEaseBackIn::create(m_inner->reverse());
}

} // namespace kite
