/*
 * Skews a node to absolute X and Y angles. startWithTarget reduces the node's current skews with
 * fmod and takes end minus start, passed through ktShortTurn, as the per-axis delta. update then
 * moves linearly from start by delta times progress. Only duration and end angles are copied;
 * everything else is recomputed at each start.
 */
#include "kite/actions/KTSkewTo.h"

#include <cmath>

#include "kite/actions/KTActionSupport.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTSkewTo* KTSkewTo::create(float duration, float skewX, float skewY) {
    return ktCreateWith<KTSkewTo>(
        [&](KTSkewTo* action) { return action->initWithDuration(duration, skewX, skewY); });
}

bool KTSkewTo::initWithDuration(float duration, float skewX, float skewY) {
    KTActionInterval::initWithDuration(duration);
    m_endSkewX = skewX;
    m_endSkewY = skewY;
    return true;
}

KTObject* KTSkewTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTSkewTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTSkewTo*>(zone->m_copyObject);
    } else {
        copy = new KTSkewTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_endSkewX, m_endSkewY);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTSkewTo::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // X wraps at 180 degrees, Y at 360.
    m_startSkewX = std::fmod(target->getSkewX(), 180.0f);
    // The delta is taken from the reduced start, so it is the reduced start that update
    // interpolates from.
    m_deltaX = ktShortTurn(m_endSkewX - m_startSkewX);
    m_startSkewY = std::fmod(target->getSkewY(), 360.0f);
    m_deltaY = ktShortTurn(m_endSkewY - m_startSkewY);
}

void KTSkewTo::update(float t) {
    if (m_target) {
        // At t = 0 this writes the reduced start back to the node, so an X skew of 200 becomes 20.
        m_target->setSkewX(m_startSkewX + m_deltaX * t);
        m_target->setSkewY(m_startSkewY + m_deltaY * t);
    }
}

} // namespace kite
