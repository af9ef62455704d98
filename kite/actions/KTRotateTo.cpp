/*
 * Rotates a node to absolute X and Y angles. startWithTarget reduces the node's current rotation
 * with fmod by 360 and stores the destination minus that start, passed through ktShortTurn, as the
 * per-axis difference. update then moves linearly from start by difference times progress. Only
 * the destination is copied, since start and difference depend on the node at start time.
 */
#include "kite/actions/KTRotateTo.h"

#include <cmath>

#include "kite/actions/KTActionSupport.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

// The one-angle form sets the same destination on both axes.
KTRotateTo* KTRotateTo::create(float duration, float deltaAngle) {
    return ktCreateWith<KTRotateTo>([&](KTRotateTo* action) {
        return action->initWithDuration(duration, deltaAngle, deltaAngle);
    });
}

bool KTRotateTo::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    KTActionInterval::initWithDuration(duration);
    m_dstAngleX = deltaAngleX;
    m_dstAngleY = deltaAngleY;
    return true;
}

KTObject* KTRotateTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTRotateTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTRotateTo*>(zone->m_copyObject);
    } else {
        copy = new KTRotateTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_dstAngleX, m_dstAngleY);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTRotateTo::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // fmod keeps the sign of the rotation, so 390 becomes 30 and -30 stays -30; update at t = 0
    // writes this reduced start back to the node.
    m_startAngleX = std::fmod(target->getRotationX(), 360.0f);
    m_diffAngleX = ktShortTurn(m_dstAngleX - m_startAngleX);
    m_startAngleY = std::fmod(target->getRotationY(), 360.0f);
    m_diffAngleY = ktShortTurn(m_dstAngleY - m_startAngleY);
}

void KTRotateTo::update(float t) {
    if (m_target) {
        m_target->setRotationX(m_startAngleX + m_diffAngleX * t);
        m_target->setRotationY(m_startAngleY + m_diffAngleY * t);
    }
}

} // namespace kite
