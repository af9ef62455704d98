/*
 * Moves a node by a fixed offset spread over its duration. startWithTarget records the start
 * position. Each update places the node at start + delta·t, after first shifting the start by
 * whatever others moved the node since the last frame. KTMoveTo reuses this with a delta it
 * computes at start.
 */
#include "kite/actions/KTMoveBy.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTMoveBy* KTMoveBy::create(float duration, const KTPoint& deltaPosition) {
    return ktCreateWith<KTMoveBy>(
        [&](KTMoveBy* action) { return action->initWithDuration(duration, deltaPosition); });
}

bool KTMoveBy::initWithDuration(float duration, const KTPoint& deltaPosition) {
    KTActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

KTObject* KTMoveBy::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTMoveBy* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTMoveBy*>(zone->m_copyObject);
    } else {
        copy = new KTMoveBy();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->KTMoveBy::initWithDuration(m_duration, m_positionDelta);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTMoveBy::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // The last-written position is set equal to the start, so the first frame finds no outside
    // movement.
    m_previousPosition = m_startPosition = target->getPosition();
}

void KTMoveBy::update(float t) {
    if (m_target) {
        const KTPoint& current = m_target->getPosition();
        // For example, with start (10,0), delta (100,0) and t = 0.5, the node goes to (60,0). If
        // something else pushed it 5 in x since the last frame, the start becomes (15,0) and the
        // node goes to (65,0).
        m_startPosition = m_startPosition + (current - m_previousPosition);
        KTPoint newPosition = m_startPosition + m_positionDelta * t;
        m_target->setPosition(newPosition);
        // Stored so the next frame can tell this action's own change apart from outside changes.
        m_previousPosition = newPosition;
    }
}

KTActionInterval* KTMoveBy::reverse() {
    return KTMoveBy::create(m_duration, -m_positionDelta);
}

} // namespace kite
