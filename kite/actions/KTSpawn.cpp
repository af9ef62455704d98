/*
 * Runs two finite-time actions side by side on one target; longer groups are built as nested pairs
 * through ktChainActions. The duration is the longer of the two. The shorter child is wrapped in a
 * sequence ending in a delay, so both children span the same length and update can pass the same
 * progress to both. Start and stop are forwarded to both children, and copies deep-copy the
 * stored, already padded children.
 */
#include "kite/actions/KTSpawn.h"

#include "kite/actions/KTActionSupport.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTSpawn::KTSpawn() = default;

KTSpawn::~KTSpawn() {
    KT_SAFE_RELEASE(m_one);
    KT_SAFE_RELEASE(m_two);
}

KTSpawn* KTSpawn::createWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two) {
    return ktCreateWith<KTSpawn>(
        [&](KTSpawn* spawn) { return spawn->initWithTwoActions(one, two); });
}

KTSpawn* KTSpawn::create(KTFiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    KTSpawn* spawn = createWithVariableList(action1, args);
    va_end(args);
    return spawn;
}

KTSpawn* KTSpawn::createWithVariableList(KTFiniteTimeAction* action1, va_list args) {
    return ktChainActions<KTSpawn>(action1, args);
}

KTSpawn* KTSpawn::create(KTArray* actions) {
    return ktChainActions<KTSpawn>(actions);
}

bool KTSpawn::initWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two) {
    if (!one || !two)
        return false;
    float d1 = one->getDuration();
    float d2 = two->getDuration();
    initWithDuration(d1 > d2 ? d1 : d2);

    KTFiniteTimeAction* first = one;
    KTFiniteTimeAction* second = two;
    // Durations 2 and 0.5 pad the second child with a 1.5 delay; equal durations need no padding.
    if (d1 > d2)
        second = KTSequence::createWithTwoActions(two, KTDelayTime::create(d1 - d2));
    else if (d1 < d2)
        first = KTSequence::createWithTwoActions(one, KTDelayTime::create(d2 - d1));

    // Retaining before releasing the old children keeps re-initialisation with the same actions
    // from freeing them.
    first->retain();
    second->retain();
    KT_SAFE_RELEASE(m_one);
    KT_SAFE_RELEASE(m_two);
    m_one = first;
    m_two = second;
    return true;
}

KTObject* KTSpawn::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTSpawn* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTSpawn*>(zone->m_copyObject);
    } else {
        copy = new KTSpawn();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The stored children already have equal lengths, so running init again on their copies adds
    // no further padding.
    copy->initWithTwoActions(static_cast<KTFiniteTimeAction*>(m_one->copy()->autorelease()),
                             static_cast<KTFiniteTimeAction*>(m_two->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTSpawn::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void KTSpawn::stop() {
    m_one->stop();
    m_two->stop();
    KTActionInterval::stop();
}

void KTSpawn::update(float t) {
    if (m_one)
        m_one->update(t);
    if (m_two)
        m_two->update(t);
}

KTActionInterval* KTSpawn::reverse() {
    // The stored children are reversed, including any padding sequence, and a sequence's reverse
    // swaps its order.
    return createWithTwoActions(m_one->reverse(), m_two->reverse());
}

} // namespace kite
