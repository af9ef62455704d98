/*
 * Raises progress to the rate before passing it on; reversing uses the reciprocal rate.
 */
#include "kite/actions/KTEaseIn.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseIn* KTEaseIn::create(KTActionInterval* action, float rate) {
    return ktCreateEase<KTEaseIn>(action, rate);
}

KTObject* KTEaseIn::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseIn>(zone, m_inner, m_rate);
}

void KTEaseIn::update(float t) {
    // With rate 2, t = 0.5 gives 0.25, so the start is slow.
    float p = powf(t, m_rate);
    m_inner->update(p);
}

KTActionInterval* KTEaseIn::reverse() {
    return KTEaseIn::create(m_inner->reverse(), 1.0f / m_rate);
}

} // namespace kite
