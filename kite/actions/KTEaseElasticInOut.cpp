/*
 * Splits progress into an elastic-in half and an elastic-out half around t = 0.5, each scaled to
 * half the range; reversing keeps this ease and its period.
 */
#include "kite/actions/KTEaseElasticInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseElasticInOut* KTEaseElasticInOut::create(KTActionInterval* action) {
    return create(action, 0.3f);
}

KTEaseElasticInOut* KTEaseElasticInOut::create(KTActionInterval* action, float period) {
    return ktCreateEase<KTEaseElasticInOut>(action, period);
}

KTObject* KTEaseElasticInOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseElasticInOut>(zone, m_inner, m_period);
}

void KTEaseElasticInOut::update(float t) {
    float p = t;
    if (t != 0.0f && t != 1.0f) {
        // A zero period becomes 0.45 on the first mid-run update and stays in m_period, so later
        // reads and reverses see 0.45.
        if (m_period == 0.0f)
            m_period = 0.3f * 1.5f;
        float u = t * 2.0f - 1.0f;
        float s = m_period / 4.0f;
        // t = 0.5 gives u = 0, so 0.5 * sin(-pi/2) + 1 = 0.5.
        if (u < 0.0f)
            p = -0.5f * powf(2.0f, 10.0f * u) * sinf((u - s) * (3.1415927f * 2.0f) / m_period);
        else
            p = 0.5f * powf(2.0f, -10.0f * u) * sinf((u - s) * (3.1415927f * 2.0f) / m_period) +
                1.0f;
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseElasticInOut::reverse() {
    return KTEaseElasticInOut::create(m_inner->reverse(), m_period);
}

} // namespace kite
