/*
 * Moves a node to a fixed position by reusing KTMoveBy's additive stepping. The delta is
 * recomputed from the node's position each time the action starts, so one instance can be run from
 * different places.
 */
#include "kite/actions/KTMoveTo.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTMoveTo* KTMoveTo::create(float duration, const KTPoint& position) {
    return ktCreateWith<KTMoveTo>(
        [&](KTMoveTo* action) { return action->initWithDuration(duration, position); });
}

bool KTMoveTo::initWithDuration(float duration, const KTPoint& position) {
    KTActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

KTObject* KTMoveTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTMoveTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTMoveTo*>(zone->m_copyObject);
    } else {
        copy = new KTMoveTo();
        zone = newZone = new KTZone(copy);
    }
    // The zone already holds the KTMoveTo copy, so KTMoveBy fills that object instead of making a
    // KTMoveBy. It also sets the copy's delta before the end position is set below.
    KTMoveBy::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_endPosition);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTMoveTo::startWithTarget(KTNode* target) {
    KTMoveBy::startWithTarget(target);
    // Must follow the base start, which records the start position. For example, with end (100,50)
    // and the node at (40,50), the delta becomes (60,0).
    m_positionDelta = m_endPosition - target->getPosition();
}

} // namespace kite
