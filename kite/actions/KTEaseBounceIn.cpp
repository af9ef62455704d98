/*
 * Drives the inner action with the bounce curve run backwards and flipped, so the bounces come
 * first; its reverse is a bounce-out.
 */
#include "kite/actions/KTEaseBounceIn.h"

#include "kite/actions/KTEaseBounceOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBounceIn* KTEaseBounceIn::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBounceIn>(action);
}

KTObject* KTEaseBounceIn::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseBounceIn>(zone, m_inner);
}

void KTEaseBounceIn::update(float t) {
    // t = 0 gives 1 - bounceTime(1) ≈ 0, and t = 1 gives 1 - bounceTime(0) = 1.
    float p = 1.0f - bounceTime(1.0f - t);
    m_inner->update(p);
}

KTActionInterval* KTEaseBounceIn::reverse() {
    return KTEaseBounceOut::create(m_inner->reverse());
}

} // namespace kite
