#include "kite/actions/KTEaseExponentialOut.h"

#include <cmath>

#include "kite/actions/KTEaseExponentialIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseExponentialOut* KTEaseExponentialOut::create(KTActionInterval* action)
{
    KTEaseExponentialOut* ease = new KTEaseExponentialOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseExponentialOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseExponentialOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseExponentialOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseExponentialOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseExponentialOut::update(float t)
{
    float p = t == 1.0f ? 1.0f : 1.0f - powf(2.0f, -10.0f * t);
    m_inner->update(p);
}

KTActionInterval* KTEaseExponentialOut::reverse()
{
    return KTEaseExponentialIn::create(m_inner->reverse());
}

}  // namespace kite
