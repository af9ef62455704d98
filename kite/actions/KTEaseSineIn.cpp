/*
 * Maps progress through a quarter cosine so it starts slowly; its reverse is a sine-out over the
 * reversed inner action.
 */
#include "kite/actions/KTEaseSineIn.h"

#include <cmath>

#include "kite/actions/KTEaseSineOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseSineIn* KTEaseSineIn::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseSineIn>(action);
}

KTObject* KTEaseSineIn::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseSineIn>(zone, m_inner);
}

void KTEaseSineIn::update(float t) {
    // t = 0.5 gives 1 - cos(pi/4) ≈ 0.293.
    float p = 1.0f - cosf(t * (3.1415927f / 2.0f));
    m_inner->update(p);
}

KTActionInterval* KTEaseSineIn::reverse() {
    return KTEaseSineOut::create(m_inner->reverse());
}

} // namespace kite
