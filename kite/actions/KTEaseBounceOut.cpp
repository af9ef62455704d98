#include "kite/actions/KTEaseBounceOut.h"

#include "kite/actions/KTEaseBounceIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBounceOut* KTEaseBounceOut::create(KTActionInterval* action)
{
    KTEaseBounceOut* ease = new KTEaseBounceOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseBounceOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseBounceOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseBounceOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseBounceOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseBounceOut::update(float t)
{
    float p = bounceTime(t);
    m_inner->update(p);
}

KTActionInterval* KTEaseBounceOut::reverse()
{
    return KTEaseBounceIn::create(m_inner->reverse());
}

}  // namespace kite
