/*
 * Applies the rate power to each half of the run, mirrored about t = 0.5; reversing keeps the same
 * rate.
 */
#include "kite/actions/KTEaseInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseInOut* KTEaseInOut::create(KTActionInterval* action, float rate) {
    return ktCreateEase<KTEaseInOut>(action, rate);
}

KTObject* KTEaseInOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseInOut>(zone, m_inner, m_rate);
}

void KTEaseInOut::update(float t) {
    float u = t * 2.0f;
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    float p = u < 1.0f ? 0.5f * powf(u, m_rate) : 1.0f - 0.5f * powf(2.0f - u, m_rate);
    m_inner->update(p);
}

KTActionInterval* KTEaseInOut::reverse() {
    return KTEaseInOut::create(m_inner->reverse(), m_rate);
}

} // namespace kite
