#include "kite/actions/KTEaseSineInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseSineInOut* KTEaseSineInOut::create(KTActionInterval* action)
{
    KTEaseSineInOut* ease = new KTEaseSineInOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseSineInOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseSineInOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseSineInOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseSineInOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseSineInOut::update(float t)
{
    float p = -0.5f * (cosf(3.1415927f * t) - 1.0f);
    m_inner->update(p);
}

KTActionInterval* KTEaseSineInOut::reverse()
{
    return KTEaseSineInOut::create(m_inner->reverse());
}

}  // namespace kite
