/*
 * Sets the opacity of a target that has the colour interface from progress, rising to 255, and
 * reverses into a fade-out of the same duration; other targets are left untouched.
 */
#include "kite/actions/KTFadeIn.h"

#include "kite/actions/KTFadeOut.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

KTFadeIn* KTFadeIn::create(float d) {
    return ktCreateWith<KTFadeIn>([&](KTFadeIn* action) { return action->initWithDuration(d); });
}

KTObject* KTFadeIn::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTFadeIn* copy = nullptr;
    // Reuses a copy already in the zone; otherwise makes one plus a temporary zone, and only that
    // temporary zone is deleted here.
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTFadeIn*>(zone->m_copyObject);
    } else {
        copy = new KTFadeIn();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);

    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTFadeIn::update(float t) {
    // Eased progress outside 0..1 wraps in the byte rather than clamping.
    if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(m_target))
        rgba->setOpacity(static_cast<unsigned char>(static_cast<int>(255.0f * t)));
}

KTActionInterval* KTFadeIn::reverse() {
    return KTFadeOut::create(m_duration);
}

} // namespace kite
