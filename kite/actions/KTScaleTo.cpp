/*
 * Scales a node to absolute X and Y factors. startWithTarget reads the node's scales and stores
 * end minus start per axis, and update sets start plus that delta times progress. A start of 1 and
 * an end of 3 gives 2 at t = 0.5. The scale-by subclass shares these fields and replaces only the
 * delta.
 */
#include "kite/actions/KTScaleTo.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTScaleTo* KTScaleTo::create(float duration, float s) {
    return create(duration, s, s);
}

KTScaleTo* KTScaleTo::create(float duration, float sx, float sy) {
    return ktCreateWith<KTScaleTo>(
        [&](KTScaleTo* action) { return action->initWithDuration(duration, sx, sy); });
}

// The one-factor form applies the same factor to both axes.
bool KTScaleTo::initWithDuration(float duration, float s) {
    return initWithDuration(duration, s, s);
}

bool KTScaleTo::initWithDuration(float duration, float sx, float sy) {
    KTActionInterval::initWithDuration(duration);
    m_endScaleX = sx;
    m_endScaleY = sy;
    return true;
}

KTObject* KTScaleTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTScaleTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTScaleTo*>(zone->m_copyObject);
    } else {
        copy = new KTScaleTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // Only duration and end factors are copied; start and delta are recomputed when the copy
    // starts.
    copy->initWithDuration(m_duration, m_endScaleX, m_endScaleY);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTScaleTo::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
    m_deltaX = m_endScaleX - m_startScaleX;
    m_deltaY = m_endScaleY - m_startScaleY;
}

void KTScaleTo::update(float t) {
    if (m_target) {
        m_target->setScaleX(m_startScaleX + m_deltaX * t);
        m_target->setScaleY(m_startScaleY + m_deltaY * t);
    }
}

} // namespace kite
