/*
 * Makes its target visible as an instant action. update ignores progress and sets visibility
 * whenever it has a target. Copies carry no state beyond the base, and reverse gives a hide
 * action.
 */
#include "kite/actions/KTShow.h"

#include "kite/actions/KTHide.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTShow::KTShow() = default;
KTShow::~KTShow() = default;

KTShow* KTShow::create() {
    // The new object is autoreleased, so a caller that keeps it must retain it.
    KTShow* action = new KTShow();
    action->autorelease();
    return action;
}

KTObject* KTShow::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTShow* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTShow*>(zone->m_copyObject);
    } else {
        copy = new KTShow();
        zone = newZone = new KTZone(copy);
    }
    KTActionInstant::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTShow::update(float) {
    if (m_target)
        m_target->setVisible(true);
}

KTFiniteTimeAction* KTShow::reverse() {
    return KTHide::create();
}

} // namespace kite
