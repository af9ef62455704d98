/*
 * Passes the shared bounce curve straight to the inner action, so the bounces settle at the end;
 * reversing gives a bounce-in over the reversed inner action.
 */
#include "kite/actions/KTEaseBounceOut.h"

#include "kite/actions/KTEaseBounceIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBounceOut* KTEaseBounceOut::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBounceOut>(action);
}

KTObject* KTEaseBounceOut::copyWithZone(KTZone* zone) {
    return ktCopyEase<KTEaseBounceOut>(zone, m_inner);
}

void KTEaseBounceOut::update(float t) {
    // bounceTime(0) = 0 and bounceTime(1) ≈ 1, so the ends match.
    float p = bounceTime(t);
    m_inner->update(p);
}

KTActionInterval* KTEaseBounceOut::reverse() {
    return KTEaseBounceIn::create(m_inner->reverse());
}

} // namespace kite
