/*
 * Drives one fade step by step: the caller passes the elapsed fraction, and the subclass hooks
 * apply the value to a target retained for the modifier's lifetime.
 */
#include "audio/backend/KAPropertyModifier.h"

#include "kite/base/KTObject.h"

namespace KiteAudio {

KAPropertyModifier::KAPropertyModifier(kite::KTObject* target, int interpolationType,
                                       float startVal, float endVal)
    : m_interpolator(interpolationType, startVal, endVal), m_startValue(startVal),
      m_endValue(endVal), m_target(target) {
    if (m_target)
        m_target->retain();
}

KAPropertyModifier::~KAPropertyModifier() {
    if (m_target)
        m_target->release();
}

void KAPropertyModifier::modify(float t) {
    // Any t of 1 or more, or not a number, sets the exact end value, and stopTarget runs on every
    // such call when enabled.
    if (t < 1.0f) {
        setTargetProperty(m_interpolator.interpolate(t));
        return;
    }
    setTargetProperty(m_endValue);
    if (m_stopTargetWhenComplete)
        stopTarget();
}

void KAPropertyModifier::setStartValue(float v) {
    m_startValue = v;
    m_interpolator.setStart(v);
}

void KAPropertyModifier::setEndValue(float v) {
    m_endValue = v;
    m_interpolator.setEnd(v);
}

} // namespace KiteAudio
