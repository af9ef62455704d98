#include "kite/actions/KTEaseElasticOut.h"

#include <cmath>

#include "kite/actions/KTEaseElasticIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseElasticOut* KTEaseElasticOut::create(KTActionInterval* action)
{
    return create(action, 0.3f);
}

KTEaseElasticOut* KTEaseElasticOut::create(KTActionInterval* action, float period)
{
    KTEaseElasticOut* ease = new KTEaseElasticOut();
    if (!ease->initWithAction(action, period)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseElasticOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseElasticOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseElasticOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseElasticOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()), m_period);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseElasticOut::update(float t)
{
    float p = t;
    if (t != 0.0f && t != 1.0f) {
        float s = m_period / 4.0f;
        p = powf(2.0f, -10.0f * t) * sinf((t - s) * (3.1415927f * 2.0f) / m_period) + 1.0f;
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseElasticOut::reverse()
{
    return KTEaseElasticIn::create(m_inner->reverse(), m_period);
}

}  // namespace kite
