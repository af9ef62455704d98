/*
 * Joins a halved exponential rise and a halved exponential approach at t = 0.5; reversing keeps
 * this ease.
 */
#include "kite/actions/KTEaseExponentialInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseExponentialInOut* KTEaseExponentialInOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseExponentialInOut>(action);
}

KTObject* KTEaseExponentialInOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseExponentialInOut>(zone, m_inner);
}

void KTEaseExponentialInOut::update(float t) {
    // t = 0 gives 0.5 * 2^-10 ≈ 0.0005, t = 0.5 gives exactly 0.5, and t = 1 gives about 0.9995.
    float u = t * 2.0f;
    float p = u < 1.0f ? 0.5f * powf(2.0f, 10.0f * (u - 1.0f))
                       : 0.5f * (2.0f - powf(2.0f, -10.0f * (u - 1.0f)));
    m_inner->update(p);
}

KTActionInterval* KTEaseExponentialInOut::reverse() {
    return KTEaseExponentialInOut::create(m_inner->reverse());
}

} // namespace kite
