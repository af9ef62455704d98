/*
 * Runs an inner interval action again and again with no end. The wrapper retains the inner action
 * and releases it on destruction. Each step forwards time to it, and when it finishes, the wrapper
 * restarts it and carries the overshoot into the next pass so no time is lost. Copies deep-copy
 * the inner action.
 */
#include "kite/actions/KTRepeatForever.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTRepeatForever::KTRepeatForever() = default;

KTRepeatForever::~KTRepeatForever() {
    KT_SAFE_RELEASE(m_innerAction);
}

KTRepeatForever* KTRepeatForever::create(KTActionInterval* action) {
    return ktCreateWith<KTRepeatForever>(
        [&](KTRepeatForever* repeat) { return repeat->initWithAction(action); });
}

bool KTRepeatForever::initWithAction(KTActionInterval* action) {
    // A null inner action makes init fail.
    if (!action)
        return false;
    setInnerAction(action);
    return true;
}

void KTRepeatForever::setInnerAction(KTActionInterval* action) {
    // Skipping self-assignment avoids releasing the action before it is retained again.
    if (m_innerAction == action)
        return;
    // The new action is retained before the old one is released, so the pair stays valid even if
    // they share an owner.
    KT_SAFE_RETAIN(action);
    KT_SAFE_RELEASE(m_innerAction);
    m_innerAction = action;
}

KTObject* KTRepeatForever::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTRepeatForever* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTRepeatForever*>(zone->m_copyObject);
    } else {
        copy = new KTRepeatForever();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The inner action is copied and autoreleased, and the copy's init retains it, so each
    // repeater owns its own inner action.
    copy->initWithAction(static_cast<KTActionInterval*>(m_innerAction->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTRepeatForever::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void KTRepeatForever::step(float dt) {
    m_innerAction->step(dt);
    if (m_innerAction->isDone()) {
        // The overshoot past the end. For example, duration 1 and elapsed 1.2 give 0.2 to carry
        // into the next pass.
        float diff = m_innerAction->getElapsed() - m_innerAction->getDuration();
        m_innerAction->startWithTarget(m_target);
        // The restart's first tick applies progress 0; the overshoot then carries on.
        m_innerAction->step(0.0f);
        m_innerAction->step(diff);
    }
}

bool KTRepeatForever::isDone() {
    // Always false, so this action only ends when it is stopped from outside.
    return false;
}

KTActionInterval* KTRepeatForever::reverse() {
    // If the inner action has no reverse, that null makes init fail.
    return KTRepeatForever::create(m_innerAction->reverse());
}

} // namespace kite
