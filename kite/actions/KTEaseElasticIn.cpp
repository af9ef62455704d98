/*
 * Drives the inner action with a decaying sine that grows toward the end; the period is passed on
 * when copying or when reversing into an elastic-out.
 */
#include "kite/actions/KTEaseElasticIn.h"

#include <cmath>

#include "kite/actions/KTEaseElasticOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseElasticIn* KTEaseElasticIn::create(KTActionInterval* action) {
    return create(action, 0.3f);
}

KTEaseElasticIn* KTEaseElasticIn::create(KTActionInterval* action, float period) {
    return ktCreateEase<KTEaseElasticIn>(action, period);
}

KTObject* KTEaseElasticIn::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseElasticIn>(zone, m_inner, m_period);
}

void KTEaseElasticIn::update(float t) {
    float p = t;
    // The ends pass through as they are; at t = 0 the formula would give about -0.0005, not 0.
    if (t != 0.0f && t != 1.0f) {
        float s = m_period / 4.0f;
        float u = t - 1.0f;
        p = -powf(2.0f, 10.0f * u) * sinf((u - s) * (3.1415927f * 2.0f) / m_period);
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseElasticIn::reverse() {
    return KTEaseElasticOut::create(m_inner->reverse(), m_period);
}

} // namespace kite
