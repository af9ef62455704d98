/*
 * Wraps a finite-time action and plays it backwards over the same duration: update feeds the inner
 * action 1 - t, so overall progress 0.25 drives it at 0.75. The wrapper retains the inner action
 * in m_other and releases it on destruction or re-initialisation. Start and stop are forwarded to
 * it, start after the base and stop before it. Copies deep-copy the inner action, and reverse
 * returns a plain copy of it.
 */
#include "kite/actions/KTReverseTime.h"

#include "kite/actions/ExtraAction.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTReverseTime::KTReverseTime() = default;

KTReverseTime::~KTReverseTime() {
    KT_SAFE_RELEASE(m_other);
}

KTReverseTime* KTReverseTime::create(KTFiniteTimeAction* action) {
    return ktCreateWith<KTReverseTime>(
        [&](KTReverseTime* reverse) { return reverse->initWithAction(action); });
}

// Duration comes from the inner action. The new action is retained before the old one is released,
// so re-initialising with the same object does not free it.
bool KTReverseTime::initWithAction(KTFiniteTimeAction* action) {
    if (!action)
        return false;
    initWithDuration(action->getDuration());
    action->retain();
    KT_SAFE_RELEASE(m_other);
    m_other = action;
    return true;
}

KTObject* KTReverseTime::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTReverseTime* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTReverseTime*>(zone->m_copyObject);
    } else {
        copy = new KTReverseTime();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The inner copy is autoreleased, so the retain inside initWithAction is what keeps it alive
    // in the copy.
    copy->initWithAction(static_cast<KTFiniteTimeAction*>(m_other->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTReverseTime::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_other->startWithTarget(target);
}

void KTReverseTime::stop() {
    m_other->stop();
    KTActionInterval::stop();
}

void KTReverseTime::update(float t) {
    if (m_other)
        m_other->update(1.0f - t);
}

KTActionInterval* KTReverseTime::reverse() {
    KTFiniteTimeAction* copy = static_cast<KTFiniteTimeAction*>(m_other->copy()->autorelease());
    if (KTActionInterval* interval = dynamic_cast<KTActionInterval*>(copy))
        return interval;
    // An instant action is not an interval: give it the shape of one.
    return KTSequence::createWithTwoActions(copy, ExtraAction::create());
}

} // namespace kite
