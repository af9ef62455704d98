#include "kite/actions/KTEaseExponentialInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseExponentialInOut* KTEaseExponentialInOut::create(KTActionInterval* action)
{
    KTEaseExponentialInOut* ease = new KTEaseExponentialInOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseExponentialInOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseExponentialInOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseExponentialInOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseExponentialInOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseExponentialInOut::update(float t)
{
    float u = t * 2.0f;
    float p = u < 1.0f ? 0.5f * powf(2.0f, 10.0f * (u - 1.0f))
                      : 0.5f * (2.0f - powf(2.0f, -10.0f * (u - 1.0f)));
    m_inner->update(p);
}

KTActionInterval* KTEaseExponentialInOut::reverse()
{
    return KTEaseExponentialInOut::create(m_inner->reverse());
}

}  // namespace kite
