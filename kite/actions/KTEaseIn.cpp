#include "kite/actions/KTEaseIn.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseIn* KTEaseIn::create(KTActionInterval* action, float rate)
{
    KTEaseIn* ease = new KTEaseIn();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseIn::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseIn* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseIn*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseIn();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()), m_rate);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseIn::update(float t)
{
    float p = powf(t, m_rate);
    m_inner->update(p);
}

KTActionInterval* KTEaseIn::reverse()
{
    return KTEaseIn::create(m_inner->reverse(), 1.0f / m_rate);
}

}  // namespace kite
