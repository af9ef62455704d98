/*
 * Makes an action of zero duration that is done from the start. One step calls update with full
 * progress 1, and its reverse is an autoreleased copy of itself.
 */
#include "kite/actions/KTActionInstant.h"

#include "kite/base/KTMacros.h"

namespace kite {

KTActionInstant::KTActionInstant() {
    // Zero marks it as taking no time; step ignores dt in any case.
    m_duration = 0.0f;
}

KTActionInstant::~KTActionInstant() = default;

KTObject* KTActionInstant::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTActionInstant* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTActionInstant*>(zone->m_copyObject);
    } else {
        copy = new KTActionInstant();
        zone = newZone = new KTZone(copy);
    }
    KTFiniteTimeAction::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTActionInstant::update(float) {}

bool KTActionInstant::isDone() {
    return true;
}

void KTActionInstant::step(float) {
    update(1.0f);
}

KTFiniteTimeAction* KTActionInstant::reverse() {
    return static_cast<KTFiniteTimeAction*>(copy()->autorelease());
}

} // namespace kite
