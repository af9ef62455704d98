/*
 * Runs an action over a set duration. Elapsed time is zero on the first step after start and then
 * grows by each frame's dt. It is turned into a progress clamped to 0..1 and passed to update.
 * isDone compares elapsed with duration, and the interval itself has no reverse.
 */
#include "kite/actions/KTActionInterval.h"

#include <cfloat>

namespace kite {

KTActionInterval::KTActionInterval() = default;
KTActionInterval::~KTActionInterval() = default;

bool KTActionInterval::initWithDuration(float d) {
    m_duration = d;
    // Keeps the ratio in step finite.
    if (m_duration == 0.0f)
        m_duration = FLT_EPSILON;
    m_elapsed = 0.0f;
    m_firstTick = true;
    return true;
}

KTObject* KTActionInterval::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTActionInterval* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTActionInterval*>(zone->m_copyObject);
    } else {
        copy = new KTActionInterval();
        zone = newZone = new KTZone(copy);
    }
    KTFiniteTimeAction::copyWithZone(zone);
    copy->initWithDuration(m_duration);
    delete newZone;
    return copy;
}

bool KTActionInterval::isDone() {
    return m_elapsed >= m_duration;
}

void KTActionInterval::startWithTarget(KTNode* target) {
    KTFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_firstTick = true;
}

void KTActionInterval::step(float dt) {
    // The first step after start counts as time zero and ignores its dt. For example, duration 2
    // stepped with 0.5 gives progress 0, 0.25, 0.5, 0.75, then 1, when isDone turns true.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    float ratio = m_elapsed / (m_duration > FLT_EPSILON ? m_duration : FLT_EPSILON);
    float progress;
    // Negative or NaN ratios fall to 0 and anything from 1 upward is 1.
    if (ratio > 0.0f && ratio < 1.0f)
        progress = ratio;
    else if (ratio >= 1.0f)
        progress = 1.0f;
    else
        progress = 0.0f;
    this->update(progress);
}

KTActionInterval* KTActionInterval::reverse() {
    return nullptr;
}

} // namespace kite
