/*
 * Rotates a node by relative X and Y angles. startWithTarget records the node's current rotations,
 * and update adds each delta scaled by progress, so a start of 30 with a delta of 90 gives 75 at t
 * = 0.5. The single-angle create uses one delta for both axes. Copies carry only duration and
 * deltas, and reverse negates the deltas.
 */
#include "kite/actions/KTRotateBy.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTRotateBy* KTRotateBy::create(float duration, float deltaAngle) {
    return create(duration, deltaAngle, deltaAngle);
}

KTRotateBy* KTRotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    return ktCreateWith<KTRotateBy>([&](KTRotateBy* action) {
        return action->initWithDuration(duration, deltaAngleX, deltaAngleY);
    });
}

bool KTRotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    KTActionInterval::initWithDuration(duration);
    m_angleX = deltaAngleX;
    m_angleY = deltaAngleY;
    return true;
}

KTObject* KTRotateBy::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTRotateBy* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTRotateBy*>(zone->m_copyObject);
    } else {
        copy = new KTRotateBy();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // Start angles are not copied; they are read again when the copy starts on its own target.
    copy->initWithDuration(m_duration, m_angleX, m_angleY);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTRotateBy::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_startAngleX = target->getRotationX();
    m_startAngleY = target->getRotationY();
}

// With no target update does nothing; at t = 1 each axis lands on start plus delta.
void KTRotateBy::update(float t) {
    if (m_target) {
        m_target->setRotationX(m_startAngleX + m_angleX * t);
        m_target->setRotationY(m_startAngleY + m_angleY * t);
    }
}

KTActionInterval* KTRotateBy::reverse() {
    return KTRotateBy::create(m_duration, -m_angleX, -m_angleY);
}

} // namespace kite
