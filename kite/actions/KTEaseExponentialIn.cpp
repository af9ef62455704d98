/*
 * Feeds the inner action a power of 2 that rises steeply near the end; its reverse is an
 * exponential-out.
 */
#include "kite/actions/KTEaseExponentialIn.h"

#include <cmath>

#include "kite/actions/KTEaseExponentialOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseExponentialIn* KTEaseExponentialIn::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseExponentialIn>(action);
}

KTObject* KTEaseExponentialIn::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseExponentialIn>(zone, m_inner);
}

void KTEaseExponentialIn::update(float t) {
    // t = 0 is special-cased because 2^-10 - 0.001 would be slightly negative.
    float p = t == 0.0f ? 0.0f : powf(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
    m_inner->update(p);
}

KTActionInterval* KTEaseExponentialIn::reverse() {
    return KTEaseExponentialOut::create(m_inner->reverse());
}

} // namespace kite
