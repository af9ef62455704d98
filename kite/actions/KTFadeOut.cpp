/*
 * Sets the opacity of a target that has the colour interface from progress, falling from 255 to 0,
 * and reverses into a fade-in of the same duration; other targets are left untouched.
 */
#include "kite/actions/KTFadeOut.h"

#include "kite/actions/KTFadeIn.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

KTFadeOut* KTFadeOut::create(float d) {
    return ktCreateWith<KTFadeOut>([&](KTFadeOut* action) { return action->initWithDuration(d); });
}

KTObject* KTFadeOut::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTFadeOut* copy = nullptr;
    // Reuses a copy already in the zone; otherwise makes one plus a temporary zone, and only that
    // temporary zone is deleted here.
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTFadeOut*>(zone->m_copyObject);
    } else {
        copy = new KTFadeOut();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);

    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTFadeOut::update(float t) {
    // Eased progress outside 0..1 wraps in the byte rather than clamping.
    if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(m_target))
        rgba->setOpacity(static_cast<unsigned char>(static_cast<int>((1.0f - t) * 255.0f)));
}

KTActionInterval* KTFadeOut::reverse() {
    return KTFadeIn::create(m_duration);
}

} // namespace kite
