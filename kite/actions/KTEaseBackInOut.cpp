#include "kite/actions/KTEaseBackInOut.h"

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBackInOut* KTEaseBackInOut::create(KTActionInterval* action)
{
    KTEaseBackInOut* ease = new KTEaseBackInOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseBackInOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseBackInOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseBackInOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseBackInOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseBackInOut::update(float t)
{
    const float overshoot = 1.70158f * 1.525f;
    float u = t * 2.0f;
    float p;
    if (u < 1.0f) {
        p = 0.5f * u * u * ((overshoot + 1.0f) * u - overshoot);
    } else {
        float v = u - 2.0f;
        p = 0.5f * v * v * ((overshoot + 1.0f) * v + overshoot) + 1.0f;
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseBackInOut::reverse()
{
    return KTEaseBackInOut::create(m_inner->reverse());
}

}  // namespace kite
