#include "kite/actions/KTEaseExponentialIn.h"

#include <cmath>

#include "kite/actions/KTEaseExponentialOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseExponentialIn* KTEaseExponentialIn::create(KTActionInterval* action)
{
    KTEaseExponentialIn* ease = new KTEaseExponentialIn();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseExponentialIn::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseExponentialIn* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseExponentialIn*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseExponentialIn();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseExponentialIn::update(float t)
{
    float p = t == 0.0f ? 0.0f : powf(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
    m_inner->update(p);
}

KTActionInterval* KTEaseExponentialIn::reverse()
{
    return KTEaseExponentialOut::create(m_inner->reverse());
}

}  // namespace kite
