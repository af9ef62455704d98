/*
 * Eases both ends: the first half pulls back before moving forward, and the second half overshoots
 * before settling.
 */
#include "kite/actions/KTEaseBackInOut.h"

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBackInOut* KTEaseBackInOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBackInOut>(action);
}

KTObject* KTEaseBackInOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseBackInOut>(zone, m_inner);
}

void KTEaseBackInOut::update(float t) {
    const float overshoot = 1.70158f * 1.525f;
    float u = t * 2.0f;
    float p;
    // u is progress doubled. For example, at t = 0.25 the result is about -0.1; at t = 0.5 the
    // second branch gives exactly 0.5, and at t = 1 it gives exactly 1.
    if (u < 1.0f) {
        p = 0.5f * u * u * ((overshoot + 1.0f) * u - overshoot);
    } else {
        float v = u - 2.0f;
        p = 0.5f * v * v * ((overshoot + 1.0f) * v + overshoot) + 1.0f;
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseBackInOut::reverse() {
    return KTEaseBackInOut::create(m_inner->reverse());
}

} // namespace kite
