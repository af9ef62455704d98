#include "kite/actions/KTEaseInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseInOut* KTEaseInOut::create(KTActionInterval* action, float rate)
{
    KTEaseInOut* ease = new KTEaseInOut();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseInOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseInOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseInOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseInOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()), m_rate);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseInOut::update(float t)
{
    float u = t * 2.0f;
    float p = u < 1.0f ? 0.5f * powf(u, m_rate) : 1.0f - 0.5f * powf(2.0f - u, m_rate);
    m_inner->update(p);
}

KTActionInterval* KTEaseInOut::reverse()
{
    return KTEaseInOut::create(m_inner->reverse(), m_rate);
}

}  // namespace kite
