/*
 * Gives the base action. It records its target when started and clears only the current target on
 * stop. It reports itself done at once and copies only its tag, into an object a subclass placed
 * in the zone or into a new plain action.
 */
#include "kite/actions/KTAction.h"

namespace kite {

KTAction::KTAction() = default;
KTAction::~KTAction() = default;

KTObject* KTAction::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTAction* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTAction*>(zone->m_copyObject);
    } else {
        copy = new KTAction();
        newZone = new KTZone(copy);
    }
    copy->m_tag = m_tag;
    // Only the zone made here is deleted; the copy goes to the caller.
    delete newZone;
    return copy;
}

void KTAction::update(float) {}

bool KTAction::isDone() {
    return true;
}

void KTAction::startWithTarget(KTNode* target) {
    m_originalTarget = m_target = target;
}

void KTAction::stop() {
    m_target = nullptr;
}

void KTAction::step(float) {}

} // namespace kite
