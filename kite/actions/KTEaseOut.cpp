/*
 * Raises progress to one over the rate before passing it on; reversing uses the reciprocal rate.
 */
#include "kite/actions/KTEaseOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseOut* KTEaseOut::create(KTActionInterval* action, float rate) {
    return ktCreateEase<KTEaseOut>(action, rate);
}

KTObject* KTEaseOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseOut>(zone, m_inner, m_rate);
}

void KTEaseOut::update(float t) {
    // With rate 2, t = 0.25 gives the square root, 0.5.
    float p = powf(t, 1.0f / m_rate);
    m_inner->update(p);
}

KTActionInterval* KTEaseOut::reverse() {
    return KTEaseOut::create(m_inner->reverse(), 1.0f / m_rate);
}

} // namespace kite
