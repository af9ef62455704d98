/*
 * Fades a target that has the colour interface from the opacity it had when started to a fixed
 * value. startWithTarget must run before update, because it records the starting opacity. Targets
 * without the colour interface are ignored.
 */
#include "kite/actions/KTFadeTo.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

KTFadeTo* KTFadeTo::create(float duration, unsigned char opacity) {
    return ktCreateWith<KTFadeTo>(
        [&](KTFadeTo* action) { return action->initWithDuration(duration, opacity); });
}

bool KTFadeTo::initWithDuration(float duration, unsigned char opacity) {
    KTActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

KTObject* KTFadeTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTFadeTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTFadeTo*>(zone->m_copyObject);
    } else {
        copy = new KTFadeTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The copy gets this duration and target opacity; its starting opacity is recorded again when
    // it starts.
    copy->initWithDuration(m_duration, m_toOpacity);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTFadeTo::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(target))
        m_fromOpacity = rgba->getOpacity();
}

void KTFadeTo::update(float t) {
    if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(m_target)) {
        // Going from 200 to 50 at t = 0.5, diff is -150 and the result is 125; fractional results
        // are truncated.
        int diff = static_cast<int>(m_toOpacity) - static_cast<int>(m_fromOpacity);
        rgba->setOpacity(static_cast<unsigned char>(static_cast<int>(m_fromOpacity + diff * t)));
    }
}

} // namespace kite
