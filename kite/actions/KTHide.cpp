/*
 * An instant action that hides its target node when it runs. Its reverse is a show action. Copies
 * go through the zone so that a subclass can pass in its own object to fill.
 */
#include "kite/actions/KTHide.h"

#include "kite/actions/KTShow.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTHide::KTHide() = default;
KTHide::~KTHide() = default;

KTHide* KTHide::create() {
    KTHide* action = new KTHide();
    action->autorelease();
    return action;
}

KTObject* KTHide::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTHide* copy = nullptr;
    // If the zone already carries a copy, it is filled. Otherwise a new copy and a temporary zone
    // are made, and the zone is deleted before returning.
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTHide*>(zone->m_copyObject);
    } else {
        copy = new KTHide();
        zone = newZone = new KTZone(copy);
    }
    KTActionInstant::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

// The time value is ignored, because an instant action makes its whole change in one step.
void KTHide::update(float) {
    if (m_target)
        m_target->setVisible(false);
}

KTFiniteTimeAction* KTHide::reverse() {
    return KTShow::create();
}

} // namespace kite
