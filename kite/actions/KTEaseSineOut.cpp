/*
 * Maps progress through a quarter sine so it starts fast and slows at the end; its reverse is a
 * sine-in.
 */
#include "kite/actions/KTEaseSineOut.h"

#include <cmath>

#include "kite/actions/KTEaseSineIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseSineOut* KTEaseSineOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseSineOut>(action);
}

KTObject* KTEaseSineOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseSineOut>(zone, m_inner);
}

void KTEaseSineOut::update(float t) {
    // t = 0.5 gives sin(pi/4) ≈ 0.707.
    float p = sinf(t * (3.1415927f / 2.0f));
    m_inner->update(p);
}

KTActionInterval* KTEaseSineOut::reverse() {
    return KTEaseSineIn::create(m_inner->reverse());
}

} // namespace kite
