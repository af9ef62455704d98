/*
 * Waits for its duration and changes nothing on the target.
 */
#include "kite/actions/KTDelayTime.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTDelayTime* KTDelayTime::create(float d) {
    return ktCreateWith<KTDelayTime>(
        [&](KTDelayTime* action) { return action->initWithDuration(d); });
}

KTObject* KTDelayTime::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTDelayTime* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTDelayTime*>(zone->m_copyObject);
    } else {
        copy = new KTDelayTime();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

// Does nothing at any progress.
void KTDelayTime::update(float) {}

// The reverse is a new delay of the same length.
KTActionInterval* KTDelayTime::reverse() {
    return KTDelayTime::create(m_duration);
}

} // namespace kite
