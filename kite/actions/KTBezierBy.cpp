/*
 * Moves the target along a cubic Bezier curve from its start position. Each update adds the
 * curve's offset to the start, after shifting the start by however far the target was moved since
 * this action last placed it, so other moves running at the same time add up.
 */
#include "kite/actions/KTBezierBy.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTBezierBy* KTBezierBy::create(float duration, const _ktBezierConfig& config) {
    return ktCreateWith<KTBezierBy>(
        [&](KTBezierBy* action) { return action->initWithDuration(duration, config); });
}

bool KTBezierBy::initWithDuration(float duration, const _ktBezierConfig& config) {
    KTActionInterval::initWithDuration(duration);
    m_config = config;
    return true;
}

KTObject* KTBezierBy::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTBezierBy* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTBezierBy*>(zone->m_copyObject);
    } else {
        copy = new KTBezierBy();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->KTBezierBy::initWithDuration(m_duration, m_config);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTBezierBy::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

// These are the cubic Bezier weights; the start-point term is dropped because the curve starts at
// the origin. At t = 0.5 the weights are 0.375, 0.375 and 0.125.
void KTBezierBy::update(float t) {
    if (m_target) {
        // The curve starts at (0, 0).
        float s = 1.0f - t;
        float a = 3.0f * s * s * t;
        float b = 3.0f * s * t * t;
        float c = t * t * t;
        float x = a * m_config.controlPoint_1.x + b * m_config.controlPoint_2.x +
                  c * m_config.endPosition.x;
        float y = a * m_config.controlPoint_1.y + b * m_config.controlPoint_2.y +
                  c * m_config.endPosition.y;

        const KTPoint& current = m_target->getPosition();
        // For example, if another action moved the target by (5, 0) since the last update, the
        // start moves by (5, 0) too.
        m_startPosition = m_startPosition + (current - m_previousPosition);
        KTPoint newPosition = m_startPosition + KTPoint(x, y);
        m_target->setPosition(newPosition);
        m_previousPosition = newPosition;
    }
}

// Runs from the end back to the start: the end is negated, and the control points are swapped and
// made relative to the old end.
KTActionInterval* KTBezierBy::reverse() {
    _ktBezierConfig r;
    r.endPosition = -m_config.endPosition;
    r.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
    r.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
    return KTBezierBy::create(m_duration, r);
}

} // namespace kite
