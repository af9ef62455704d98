#include "kite/actions/KTEaseElasticInOut.h"

#include <cmath>

#include "kite/base/KTMacros.h"

namespace kite {

KTEaseElasticInOut* KTEaseElasticInOut::create(KTActionInterval* action)
{
    return create(action, 0.3f);
}

KTEaseElasticInOut* KTEaseElasticInOut::create(KTActionInterval* action, float period)
{
    KTEaseElasticInOut* ease = new KTEaseElasticInOut();
    if (!ease->initWithAction(action, period)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseElasticInOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseElasticInOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseElasticInOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseElasticInOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()), m_period);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseElasticInOut::update(float t)
{
    float p = t;
    if (t != 0.0f && t != 1.0f) {
        if (m_period == 0.0f)
            m_period = 0.3f * 1.5f;
        float u = t * 2.0f - 1.0f;
        float s = m_period / 4.0f;
        if (u < 0.0f)
            p = -0.5f * powf(2.0f, 10.0f * u) * sinf((u - s) * (3.1415927f * 2.0f) / m_period);
        else
            p = 0.5f * powf(2.0f, -10.0f * u) * sinf((u - s) * (3.1415927f * 2.0f) / m_period) + 1.0f;
    }
    m_inner->update(p);
}

KTActionInterval* KTEaseElasticInOut::reverse()
{
    return KTEaseElasticInOut::create(m_inner->reverse(), m_period);
}

}  // namespace kite
