/*
 * Drives a progress timer's percentage linearly between two values over the action's duration.
 * Non-timer targets are accepted and left untouched. Reversal swaps the two ends.
 */
#include "kite/actions/KTProgressFromTo.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTProgressTimer.h"

namespace kite {

KTProgressFromTo* KTProgressFromTo::create(float duration, float fromPercentage,
                                           float toPercentage) {
    return ktCreateWith<KTProgressFromTo>([&](KTProgressFromTo* action) {
        return action->initWithDuration(duration, fromPercentage, toPercentage);
    });
}

bool KTProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!KTActionInterval::initWithDuration(duration))
        return false;
    // Both ends are stored only when the base init succeeds.
    m_to = toPercentage;
    m_from = fromPercentage;
    return true;
}

KTObject* KTProgressFromTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTProgressFromTo* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTProgressFromTo*>(zone->m_copyObject);
    } else {
        copy = new KTProgressFromTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The copy gets the same duration and ends through its own init.
    copy->initWithDuration(m_duration, m_from, m_to);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTProgressFromTo::startWithTarget(KTNode* target) {
    // Adds nothing to the base start; the start value comes from m_from, not from the timer's
    // current percentage.
    KTActionInterval::startWithTarget(target);
}

void KTProgressFromTo::update(float time) {
    // Only progress timers have a percentage; on any other node the action does nothing.
    if (KTProgressTimer* timer = dynamic_cast<KTProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * time);
}

KTActionInterval* KTProgressFromTo::reverse() {
    // Swapping the ends plays the same change backwards over the same duration.
    return KTProgressFromTo::create(m_duration, m_to, m_from);
}

} // namespace kite
