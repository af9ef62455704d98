#include "kite/actions/KTEaseOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseOut* KTEaseOut::create(KTActionInterval* action, float rate)
{
    KTEaseOut* ease = new KTEaseOut();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()), m_rate);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseOut::update(float t)
{
    float p = powf(t, 1.0f / m_rate);
    m_inner->update(p);
}

KTActionInterval* KTEaseOut::reverse()
{
    return KTEaseOut::create(m_inner->reverse(), 1.0f / m_rate);
}

}  // namespace kite
