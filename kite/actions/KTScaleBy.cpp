/*
 * Scales a node by factors relative to its scale at start, reusing the scale-to code with the
 * factors stored in the end-scale fields. After the base start computes an absolute delta,
 * startWithTarget replaces it with start times factor minus start. A start of 2 and a factor of
 * 1.5 gives a delta of 1, ending at 3.
 */
#include "kite/actions/KTScaleBy.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTScaleBy* KTScaleBy::create(float duration, float s) {
    return create(duration, s, s);
}

KTScaleBy* KTScaleBy::create(float duration, float sx, float sy) {
    return ktCreateWith<KTScaleBy>(
        [&](KTScaleBy* action) { return action->initWithDuration(duration, sx, sy); });
}

KTObject* KTScaleBy::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTScaleBy* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTScaleBy*>(zone->m_copyObject);
    } else {
        copy = new KTScaleBy();
        zone = newZone = new KTZone(copy);
    }
    KTScaleTo::copyWithZone(zone);
    // The qualified call runs the scale-to init, so the factors go straight into the end-scale
    // fields.
    copy->KTScaleTo::initWithDuration(m_duration, m_endScaleX, m_endScaleY);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTScaleBy::startWithTarget(KTNode* target) {
    KTScaleTo::startWithTarget(target);
    m_deltaX = m_startScaleX * m_endScaleX - m_startScaleX;
    m_deltaY = m_startScaleY * m_endScaleY - m_startScaleY;
}

KTActionInterval* KTScaleBy::reverse() {
    // Reciprocal factors undo the scaling: a factor of 2 reverses to 0.5.
    return KTScaleBy::create(m_duration, 1.0f / m_endScaleX, 1.0f / m_endScaleY);
}

} // namespace kite
