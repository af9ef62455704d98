#include "kite/actions/KTRepeat.h"

#include <cmath>

#include "kite/actions/KTActionInstant.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTRepeat::KTRepeat() = default;

KTRepeat::~KTRepeat() {
    KT_SAFE_RELEASE(m_innerAction);
}

KTRepeat* KTRepeat::create(KTFiniteTimeAction* action, unsigned int times) {
    return ktCreateWith<KTRepeat>(
        [&](KTRepeat* repeat) { return repeat->initWithAction(action, times); });
}

bool KTRepeat::initWithAction(KTFiniteTimeAction* action, unsigned int times) {
    if (!action)
        return false;
    initWithDuration(action->getDuration() * static_cast<float>(times));
    m_times = times;
    setInnerAction(action);
    m_actionInstant = dynamic_cast<KTActionInstant*>(action) != nullptr;
    m_total = 0;
    return true;
}

void KTRepeat::setInnerAction(KTFiniteTimeAction* action) {
    if (m_innerAction == action)
        return;
    KT_SAFE_RETAIN(action);
    KT_SAFE_RELEASE(m_innerAction);
    m_innerAction = action;
}

KTObject* KTRepeat::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTRepeat* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTRepeat*>(zone->m_copyObject);
    } else {
        copy = new KTRepeat();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithAction(static_cast<KTFiniteTimeAction*>(m_innerAction->copy()->autorelease()),
                         m_times);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTRepeat::startWithTarget(KTNode* target) {
    m_total = 0;
    m_nextDt = m_innerAction->getDuration() / m_duration;
    KTActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void KTRepeat::stop() {
    m_innerAction->stop();
    KTActionInterval::stop();
}

void KTRepeat::update(float t) {
    // At the end the splits may have added up to a little more than 1 in float: the last
    // repetition must still complete there.
    if (t < m_nextDt && t < 1.0f) {
        m_innerAction->update(std::fmod(t * static_cast<float>(m_times), 1.0f));
        return;
    }

    float share = m_innerAction->getDuration() / m_duration;
    while (t > m_nextDt && m_total < m_times) {
        m_innerAction->update(1.0f);
        m_total++;
        m_innerAction->stop();
        // The splits may also add up to a little less than 1: the last repetition then ends
        // here and must not be started (and run) once more.
        if (m_total == m_times)
            return;
        m_innerAction->startWithTarget(m_target);
        m_nextDt += share;
    }

    // The last repetition may end exactly on the boundary.
    if (t >= 1.0f && m_total < m_times)
        m_total++;

    // An instant action has already run once per repetition above.
    if (m_actionInstant)
        return;

    if (m_total == m_times) {
        m_innerAction->update(1.0f);
        m_innerAction->stop();
    } else {
        m_innerAction->update(t - (m_nextDt - share));
    }
}

bool KTRepeat::isDone() {
    return m_total == m_times;
}

KTActionInterval* KTRepeat::reverse() {
    return KTRepeat::create(m_innerAction->reverse(), m_times);
}

} // namespace kite
