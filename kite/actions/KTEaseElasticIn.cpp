#include "kite/actions/KTEaseElasticIn.h"

#include <cmath>

#include "kite/actions/KTEaseElasticOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseElasticIn* KTEaseElasticIn::create(KTActionInterval* action)
{
    return create(action, 0.3f);
}

KTEaseElasticIn* KTEaseElasticIn::create(KTActionInterval* action, float period)
{
    KTEaseElasticIn* ease = new KTEaseElasticIn();
    if (!ease->initWithAction(action, period)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseElasticIn::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseElasticIn* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseElasticIn*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseElasticIn();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()), m_period);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseElasticIn::update(float t)
{
    float p = t;
    if (t != 0.0f && t != 1.0f) {
        float s = m_period / 4.0f;
        float u = t - 1.0f;
        p = -powf(2.0f, 10.0f * u) * sinf((u - s) * (3.1415927f * 2.0f) / m_period);
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseElasticIn::reverse()
{
    return KTEaseElasticOut::create(m_inner->reverse(), m_period);
}

}  // namespace kite
