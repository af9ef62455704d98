/*
 * Maps progress through half a cosine wave so it is slow at both ends; reversing keeps this ease.
 */
#include "kite/actions/KTEaseSineInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseSineInOut* KTEaseSineInOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseSineInOut>(action);
}

KTObject* KTEaseSineInOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseSineInOut>(zone, m_inner);
}

void KTEaseSineInOut::update(float t) {
    // t = 0, 0.5 and 1 give about 0, 0.5 and 1, as the cosine runs through 1, 0 and -1.
    float p = -0.5f * (cosf(3.1415927f * t) - 1.0f);
    m_inner->update(p);
}

KTActionInterval* KTEaseSineInOut::reverse() {
    return KTEaseSineInOut::create(m_inner->reverse());
}

} // namespace kite
