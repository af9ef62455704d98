#include "kite/actions/KTEaseSineOut.h"

#include <cmath>

#include "kite/actions/KTEaseSineIn.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseSineOut* KTEaseSineOut::create(KTActionInterval* action)
{
    KTEaseSineOut* ease = new KTEaseSineOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseSineOut::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseSineOut* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseSineOut*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseSineOut();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseSineOut::update(float t)
{
    float p = sinf(t * (3.1415927f / 2.0f));
    m_inner->update(p);
}

KTActionInterval* KTEaseSineOut::reverse()
{
    return KTEaseSineIn::create(m_inner->reverse());
}

}  // namespace kite
