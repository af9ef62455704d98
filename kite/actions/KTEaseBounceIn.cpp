#include "kite/actions/KTEaseBounceIn.h"

#include "kite/actions/KTEaseBounceOut.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTEaseBounceIn* KTEaseBounceIn::create(KTActionInterval* action)
{
    KTEaseBounceIn* ease = new KTEaseBounceIn();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// A copy starts afresh from the inner action's copy: the tag is not carried over.
KTObject* KTEaseBounceIn::copyWithZone(KTZone* zone)
{
    KTZone* newZone = nullptr;
    KTEaseBounceIn* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTEaseBounceIn*>(zone->m_pCopyObject);
    } else {
        copy = new KTEaseBounceIn();
        newZone = new KTZone(copy);
    }
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTEaseBounceIn::update(float t)
{
    float p = 1.0f - bounceTime(1.0f - t);
    m_inner->update(p);
}

KTActionInterval* KTEaseBounceIn::reverse()
{
    return KTEaseBounceOut::create(m_inner->reverse());
}

}  // namespace kite
