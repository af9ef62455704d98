#include "kite/actions/KTEaseSineIn.h"

#include <cmath>

#include "kite/actions/KTEaseSineOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseSineIn* KTEaseSineIn::create(KTActionInterval* action)
{
    KTEaseSineIn* ease = new KTEaseSineIn();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseSineIn::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseSineIn* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseSineIn*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseSineIn();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseSineIn::update(float t)
{
    float p = 1.0f - cosf(t * (3.1415927f / 2.0f));
    m_inner->update(p);
}

KTActionInterval* KTEaseSineIn::reverse()
{
    return KTEaseSineOut::create(m_inner->reverse());
}

}  // namespace kite
