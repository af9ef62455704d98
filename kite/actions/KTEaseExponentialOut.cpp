/*
 * Feeds the inner action a progress that rises fast and flattens toward 1; its reverse is an
 * exponential-in.
 */
#include "kite/actions/KTEaseExponentialOut.h"

#include <cmath>

#include "kite/actions/KTEaseExponentialIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseExponentialOut* KTEaseExponentialOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseExponentialOut>(action);
}

KTObject* KTEaseExponentialOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseExponentialOut>(zone, m_inner);
}

void KTEaseExponentialOut::update(float t) {
    // Without the t = 1 case the end would be 1 - 2^-10 ≈ 0.999.
    float p = t == 1.0f ? 1.0f : 1.0f - powf(2.0f, -10.0f * t);
    m_inner->update(p);
}

KTActionInterval* KTEaseExponentialOut::reverse() {
    return KTEaseExponentialIn::create(m_inner->reverse());
}

} // namespace kite
