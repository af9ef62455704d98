#include "kite/actions/KTEaseBackOut.h"

#include "kite/actions/KTEaseBackIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBackOut* KTEaseBackOut::create(KTActionInterval* action)
{
    KTEaseBackOut* ease = new KTEaseBackOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseBackOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseBackOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseBackOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseBackOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseBackOut::update(float t)
{
    const float overshoot = 1.70158f;
    float u = t - 1.0f;
    float p = u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    m_inner->update(p);
}

KTActionInterval* KTEaseBackOut::reverse()
{
    return KTEaseBackIn::create(m_inner->reverse());
}

}  // namespace kite
