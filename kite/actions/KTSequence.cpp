/*
 * Chains two finite-time actions so the second runs after the first; longer chains are built as
 * nested pairs through ktChainActions. The duration is the sum of both, and startWithTarget turns
 * the first action's share into the split point m_split. update maps overall progress into one
 * child's own progress, finishing or rewinding children as progress crosses the split. m_last
 * records the child that ran most recently, -1 before any, so stop only reaches that child. Both
 * children are retained and deep-copied.
 */
#include "kite/actions/KTSequence.h"

#include "kite/actions/KTActionSupport.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTSequence::KTSequence() = default;

KTSequence::~KTSequence() {
    KT_SAFE_RELEASE(m_actions[0]);
    KT_SAFE_RELEASE(m_actions[1]);
}

KTSequence* KTSequence::createWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two) {
    return ktCreateWith<KTSequence>(
        [&](KTSequence* seq) { return seq->initWithTwoActions(one, two); });
}

KTSequence* KTSequence::create(KTFiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    KTSequence* seq = createWithVariableList(action1, args);
    va_end(args);
    return seq;
}

KTSequence* KTSequence::createWithVariableList(KTFiniteTimeAction* action1, va_list args) {
    return ktChainActions<KTSequence>(action1, args);
}

KTSequence* KTSequence::create(KTArray* actions) {
    return ktChainActions<KTSequence>(actions);
}

bool KTSequence::initWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two) {
    // The duration is read from both, so a missing action cannot make a sequence.
    if (!one || !two)
        return false;
    initWithDuration(one->getDuration() + two->getDuration());
    one->retain();
    two->retain();
    // Retaining the new pair before releasing the old keeps re-initialisation with the same
    // actions from freeing them.
    KT_SAFE_RELEASE(m_actions[0]);
    KT_SAFE_RELEASE(m_actions[1]);
    m_actions[0] = one;
    m_actions[1] = two;
    return true;
}

KTObject* KTSequence::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTSequence* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTSequence*>(zone->m_copyObject);
    } else {
        copy = new KTSequence();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithTwoActions(static_cast<KTFiniteTimeAction*>(m_actions[0]->copy()->autorelease()),
                             static_cast<KTFiniteTimeAction*>(m_actions[1]->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTSequence::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // Durations 1 and 3 give a split of 0.25. Resetting m_last marks that no child has run in this
    // start.
    m_split = m_actions[0]->getDuration() / m_duration;
    m_last = -1;
}

void KTSequence::stop() {
    if (m_last != -1)
        m_actions[m_last]->stop();
    KTActionInterval::stop();
}

void KTSequence::update(float t) {
    int found = 0;
    float newT = 0.0f;

    // Progress is rescaled into the chosen child: with a split of 0.25, t = 0.1 gives 0.4 in the
    // first and t = 0.625 gives 0.5 in the second. The guards cover a zero-length first action
    // (split 0) and a zero-length second one (split 1).
    if (t < m_split) {
        found = 0;
        newT = m_split != 0.0f ? t / m_split : 1.0f;
    } else {
        found = 1;
        newT = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
    }

    if (found == 1) {
        // Entering the second child must first finish the first one, so its end state is applied
        // before the second begins.
        if (m_last == -1) {
            // The first action was skipped over: run it through to its end.
            m_actions[0]->startWithTarget(m_target);
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    } else if (m_last == 1) {
        // Played backwards past the split.
        m_actions[1]->update(0.0f);
        m_actions[1]->stop();
    }

    // An instant action reports done at once: run it only once.
    if (found == m_last && m_actions[found]->isDone())
        return;

    // A child is started only when it takes over from the other, so repeated updates within one
    // child do not restart it.
    if (found != m_last)
        m_actions[found]->startWithTarget(m_target);

    m_actions[found]->update(newT);
    m_last = found;
}

KTActionInterval* KTSequence::reverse() {
    KTFiniteTimeAction* two = m_actions[1]->reverse();
    KTFiniteTimeAction* one = m_actions[0]->reverse();
    // The order is swapped as well as each child reversed, so A then B becomes reverse of B, then
    // reverse of A.
    return createWithTwoActions(two, one);
}

} // namespace kite
