/*
 * An instant action that removes its target from its parent when it runs. A flag chosen at
 * creation decides whether the node is also cleaned up. The flag is carried through copies and
 * reversal.
 */
#include "kite/actions/KTRemoveSelf.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTRemoveSelf::KTRemoveSelf() = default;
KTRemoveSelf::~KTRemoveSelf() = default;

KTRemoveSelf* KTRemoveSelf::create(bool isNeedCleanUp) {
    return ktCreateWith<KTRemoveSelf>(
        [&](KTRemoveSelf* action) { return action->init(isNeedCleanUp); });
}

bool KTRemoveSelf::init(bool isNeedCleanUp) {
    // This init cannot fail, so create only fails where allocation does.
    m_isNeedCleanUp = isNeedCleanUp;
    return true;
}

KTObject* KTRemoveSelf::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTRemoveSelf* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTRemoveSelf*>(zone->m_copyObject);
    } else {
        copy = new KTRemoveSelf();
        zone = newZone = new KTZone(copy);
    }
    KTActionInstant::copyWithZone(zone);
    // The copy gets the same cleanup flag.
    copy->init(m_isNeedCleanUp);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTRemoveSelf::update(float) {
    // The manager's entry keeps the node alive until this step has returned.
    if (m_target)
        m_target->removeFromParentAndCleanup(m_isNeedCleanUp);
}

// Removal cannot be undone, so the "reverse" is another removal with the same flag.
KTFiniteTimeAction* KTRemoveSelf::reverse() {
    return KTRemoveSelf::create(m_isNeedCleanUp);
}

} // namespace kite
