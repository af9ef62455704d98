#include "kite/actions/KTEaseBounceInOut.h"

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBounceInOut* KTEaseBounceInOut::create(KTActionInterval* action)
{
    KTEaseBounceInOut* ease = new KTEaseBounceInOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseBounceInOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseBounceInOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseBounceInOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseBounceInOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseBounceInOut::update(float t)
{
    float p = t < 0.5f ? 0.5f * (1.0f - bounceTime(1.0f - t * 2.0f))
                       : 0.5f * bounceTime(t * 2.0f - 1.0f) + 0.5f;
    m_inner->update(p);
}

KTActionInterval* KTEaseBounceInOut::reverse()
{
    return KTEaseBounceInOut::create(m_inner->reverse());
}

}  // namespace kite
