/*
 * Moves a node along parabolic hops over its duration while adding a straight offset.
 * startWithTarget records where the node begins. Each update then works out the arc height from
 * the fraction within the current hop and places the node relative to that start. Any movement
 * made by others since the last frame is added to the start, so several moves can add up. Reversal
 * keeps the hops and negates the offset.
 */
#include "kite/actions/KTJumpBy.h"

#include <cmath>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTJumpBy* KTJumpBy::create(float duration, const KTPoint& position, float height,
                           unsigned int jumps) {
    return ktCreateWith<KTJumpBy>([&](KTJumpBy* action) {
        return action->initWithDuration(duration, position, height, jumps);
    });
}

bool KTJumpBy::initWithDuration(float duration, const KTPoint& position, float height,
                                unsigned int jumps) {
    // The base init result is not checked, so this init always reports success.
    KTActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_jumps = jumps;
    return true;
}

KTObject* KTJumpBy::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTJumpBy* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTJumpBy*>(zone->m_copyObject);
    } else {
        copy = new KTJumpBy();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_delta, m_height, m_jumps);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTJumpBy::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // Both positions start equal, so the first update sees no outside movement.
    m_previousPosition = m_startPosition = target->getPosition();
}

void KTJumpBy::update(float t) {
    if (m_target) {
        // frac runs from 0 to 1 within each hop. For example, with 2 jumps at t = 0.25, frac =
        // fmod(0.5, 1) = 0.5, the top of the first hop.
        float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
        // 4·frac·(1−frac) is 0 at each end of a hop and 1 in the middle, so the peak is exactly
        // m_height. With 0 jumps, frac stays 0 and there is no arc.
        float y = m_height * 4.0f * frac * (1.0f - frac);
        y += m_delta.y * t;
        float x = m_delta.x * t;

        const KTPoint& current = m_target->getPosition();
        // Any displacement applied by another action or by direct code since the previous frame
        // moves the base, so it is kept rather than overwritten.
        m_startPosition = m_startPosition + (current - m_previousPosition);
        KTPoint newPosition = m_startPosition + KTPoint(x, y);
        m_target->setPosition(newPosition);
        m_previousPosition = newPosition;
    }
}

KTActionInterval* KTJumpBy::reverse() {
    return KTJumpBy::create(m_duration, -m_delta, m_height, m_jumps);
}

} // namespace kite
