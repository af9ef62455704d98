#include "kite/actions/KTEaseBackIn.h"

#include "kite/actions/KTEaseBackOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBackIn* KTEaseBackIn::create(KTActionInterval* action)
{
    KTEaseBackIn* ease = new KTEaseBackIn();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseBackIn::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseBackIn* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseBackIn*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseBackIn();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseBackIn::update(float t)
{
    const float overshoot = 1.70158f;
    float p = t * t * ((overshoot + 1.0f) * t - overshoot);
    m_inner->update(p);
}

KTActionInterval* KTEaseBackIn::reverse()
{
    return KTEaseBackOut::create(m_inner->reverse());
}

}  // namespace kite
