/*
 * Squeezes a mirrored bounce into the first half and a plain bounce into the second, each covering
 * half the range; reversing keeps this ease.
 */
#include "kite/actions/KTEaseBounceInOut.h"

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBounceInOut* KTEaseBounceInOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBounceInOut>(action);
}

KTObject* KTEaseBounceInOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseBounceInOut>(zone, m_inner);
}

void KTEaseBounceInOut::update(float t) {
    // t = 0.5 takes the second branch, where bounceTime(0) = 0, giving exactly 0.5.
    float p = t < 0.5f ? 0.5f * (1.0f - bounceTime(1.0f - t * 2.0f))
                       : 0.5f * bounceTime(t * 2.0f - 1.0f) + 0.5f;
    m_inner->update(p);
}

KTActionInterval* KTEaseBounceInOut::reverse() {
    return KTEaseBounceInOut::create(m_inner->reverse());
}

} // namespace kite
