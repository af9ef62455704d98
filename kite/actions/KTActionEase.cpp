/*
 * Holds a retained inner interval action, takes its duration from it, and forwards start, stop and
 * each progress value to it. As a result, the inner action follows whatever progress the ease's
 * own step computes.
 */
#include "kite/actions/KTActionEase.h"

#include "kite/base/KTMacros.h"

namespace kite {

KTActionEase::KTActionEase() = default;

KTActionEase::~KTActionEase() {
    KT_SAFE_RELEASE(m_inner);
}

KTActionEase* KTActionEase::create(KTActionInterval* action) {
    return ktCreateEase<KTActionEase>(action);
}

bool KTActionEase::initWithAction(KTActionInterval* action) {
    // The duration is read from the inner action, so there must be one.
    if (!action)
        return false;
    initWithDuration(action->getDuration());
    action->retain();
    // Retaining the new action before releasing the old one keeps this correct when the same
    // action is set again.
    KT_SAFE_RELEASE(m_inner);
    m_inner = action;
    return true;
}

KTObject* KTActionEase::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTActionEase* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTActionEase*>(zone->m_copyObject);
    } else {
        copy = new KTActionEase();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The inner action is copied, not shared, so the two eases can run on different nodes;
    // autorelease leaves initWithAction's retain as the owning one.
    copy->initWithAction(static_cast<KTActionInterval*>(m_inner->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTActionEase::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void KTActionEase::stop() {
    m_inner->stop();
    KTActionInterval::stop();
}

void KTActionEase::update(float t) {
    m_inner->update(t);
}

KTActionInterval* KTActionEase::reverse() {
    return KTActionEase::create(m_inner->reverse());
}

KTActionInterval* KTActionEase::getInnerAction() {
    return m_inner;
}

} // namespace kite
