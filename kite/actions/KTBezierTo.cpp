/*
 * Follows a Bezier curve given in absolute points. startWithTarget turns them into offsets from
 * the target's start position, so the relative update of KTBezierBy moves the target.
 */
#include "kite/actions/KTBezierTo.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTBezierTo* KTBezierTo::create(float duration, const _ktBezierConfig& config) {
    return ktCreateWith<KTBezierTo>(
        [&](KTBezierTo* action) { return action->initWithDuration(duration, config); });
}

bool KTBezierTo::initWithDuration(float duration, const _ktBezierConfig& config) {
    KTActionInterval::initWithDuration(duration);
    m_toConfig = config;
    return true;
}

KTObject* KTBezierTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTBezierTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTBezierTo*>(zone->m_copyObject);
    } else {
        copy = new KTBezierTo();
        zone = newZone = new KTZone(copy);
    }
    KTBezierBy::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_toConfig);
    KT_SAFE_DELETE(newZone);
    return copy;
}

// Worked out again at each start. For example, starting at (10, 10) with an end of (50, 30) gives
// a relative end of (40, 20).
void KTBezierTo::startWithTarget(KTNode* target) {
    KTBezierBy::startWithTarget(target);
    m_config.controlPoint_1 = m_toConfig.controlPoint_1 - m_startPosition;
    m_config.controlPoint_2 = m_toConfig.controlPoint_2 - m_startPosition;
    m_config.endPosition = m_toConfig.endPosition - m_startPosition;
}

} // namespace kite
