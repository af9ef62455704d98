/*
 * Drives the inner action with a decaying sine that overshoots 1 and settles; the period is passed
 * on when copying or when reversing into an elastic-in.
 */
#include "kite/actions/KTEaseElasticOut.h"

#include <cmath>

#include "kite/actions/KTEaseElasticIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseElasticOut* KTEaseElasticOut::create(KTActionInterval* action) {
    return create(action, 0.3f);
}

KTEaseElasticOut* KTEaseElasticOut::create(KTActionInterval* action, float period) {
    return ktCreateEase<KTEaseElasticOut>(action, period);
}

KTObject* KTEaseElasticOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseElasticOut>(zone, m_inner, m_period);
}

void KTEaseElasticOut::update(float t) {
    float p = t;
    // The guard keeps the end exact: at t = 1 the formula with a 0.3 period would give about
    // 1.0005.
    if (t != 0.0f && t != 1.0f) {
        float s = m_period / 4.0f;
        p = powf(2.0f, -10.0f * t) * sinf((t - s) * (3.1415927f * 2.0f) / m_period) + 1.0f;
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseElasticOut::reverse() {
    return KTEaseElasticIn::create(m_inner->reverse(), m_period);
}

} // namespace kite
